// The first pass's own work: the table of units a user may see with its rights, the rights pattern
// of every report type, the partial-report column CZAST with the keys that include it, and the short
// unit name. Every statement stands alone and its failure is ignored.

#include "KrokiDrabiny.h"
#include "KrokiDrabinyWspolne.h"

#include "platform/db/connection/Connection.h"

#include <QDate>

using namespace drabina;

namespace {

const char* kPrzebiegPierwszy = "UpgradeDATAInterbase";

// A right is granted to every user who already has rights; a repeated run adds no second row.
void NadajPrawoUzytkownikom(db::Connection* c, const QString& opcja)
{
    Wykonaj(c,
            QStringLiteral("INSERT INTO RIGHTS (USERID, GRUPA, OPCJA, VAL1, OPERATOR) "
                           "SELECT DISTINCT R.USERID, 'Uprawnienia', ?, 'Tak', 'ADM' FROM RIGHTS R "
                           "WHERE NOT EXISTS (SELECT 1 FROM RIGHTS X WHERE X.USERID = R.USERID "
                           "AND X.GRUPA = 'Uprawnienia' AND X.OPCJA = ?)"),
            {opcja, opcja});
}

void DodajWzorzecPrawa(db::Connection* c, const QString& modul, const QString& opcja)
{
    if (Wartosc(c, QStringLiteral("SELECT COUNT(*) FROM RIGHPAT WHERE MODUL = ? AND OPCJA = ?"), {modul, opcja}).toInt() == 0)
        Wykonaj(c, QStringLiteral("INSERT INTO RIGHPAT (MODUL, OPCJA, VAL1) VALUES (?, ?, 'Tak')"), {modul, opcja});
}

bool Krok3_7(KontekstAktualizacji& k)
{
    db::Connection* c = k.DBi_QV;
    Wykonaj(c, QStringLiteral("CREATE TABLE RIGHTQV (USERID VARCHAR(11), ID_QV INTEGER)"));
    for (const char* opcja : {"Wszystkie QV", "Logowanie w VEK"}) {
        DodajWzorzecPrawa(c, QStringLiteral("Uprawnienia"), QString::fromUtf8(opcja));
        NadajPrawoUzytkownikom(c, QString::fromUtf8(opcja));
    }
    if (k.JestInterbase) {
        Wykonaj(c, QStringLiteral("DROP INDEX BUF_QVOBS_BUF_ID_PRIMARY"));
        Wykonaj(c, QStringLiteral("CREATE UNIQUE INDEX BUF_QVOBS_BUF_ID_PRIMARY ON BUF_QVOBS "
                                  "(ROK, OKRES, OKRES2, ID_QV, ID_VEK, BUF_ID)"));
    }
    return true;
}

bool Krok3_7_1(KontekstAktualizacji& k)
{
    db::Connection* c = k.DBi_QV;
    for (const char* typ : {"BILB", "BILJ", "BILL", "D", "F", "FJ", "N", "P", "PRBN", "PRBZ", "RB30", "RB31", "RB32",
                            "RB33", "RB34", "RB50", "RBZZ", "ST", "U", "UN", "UZ", "W", "WS", "Z", "ZS", "BILS"})
        DodajWzorzecPrawa(c, QStringLiteral("Sprawozdania"), QString::fromLatin1(typ));
    DodajWzorzecPrawa(c, QStringLiteral("Uprawnienia"), QStringLiteral("Wszystkie sprawozdania"));
    NadajPrawoUzytkownikom(c, QStringLiteral("Wszystkie sprawozdania"));
    const QDate od2008(2008, 1, 1), od2003(2003, 1, 1), do2007(2007, 12, 31);
    DodajWersjeJesliBrak(c, QStringLiteral("frSprBILJa.frf"), QStringLiteral("frSprBILJa.frf"), od2008, kKoniecOtwarty);
    DodajWersjeJesliBrak(c, QStringLiteral("frSprBILJa.frf"), QStringLiteral("frSprBILJ_06a.frf"), od2003, do2007);
    DodajWersjeJesliBrak(c, QStringLiteral("frSprBILJ_ZLa.frf"), QStringLiteral("frSprBILJ_ZLa.frf"), od2008, kKoniecOtwarty);
    DodajWersjeJesliBrak(c, QStringLiteral("frSprBILJ_ZLa.frf"), QStringLiteral("frSprBILJ_ZL_06a.frf"), od2003, do2007);
    return true;
}

struct KluczCzast {
    const char* tabela;
    const char* nazwa;
    bool glowny; // primary key, else a unique index
    const char* kolumny;
};

// The keys of the header and current-version tables rebuilt with CZAST, in the order of the step.
const KluczCzast kKluczeCzast[] = {
    {"SPRAWAKT", "SPRAWAKT_PRIMARY", true, "ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST"},
    {"SPRAWOZD", "SPRAWOZD_ROKOKRVEKTYP", false, "ROK, OKRES, OKRES2, ID_VEK, TYPSPR, PODTYP, CZAST, WERSJA"},
    {"BUF_SPRAWAKT", "BUF_SPRAWAKT_PRIMARY1", false, "BUF_ID, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST"},
    {"BUF_SPRAWOZD", "BUF_SPRAWOZD_ROKOKRVEKTYP", false,
     "BUF_ID, ROK, OKRES, OKRES2, ID_VEK, TYPSPR, PODTYP, CZAST, WERSJA"},
    {"QVSPRAWAKT", "QVSPRAWAKT_PRIMARY", true, "ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST"},
    {"QVSPRAWOZD", "QVSPRAWOZD_ROKOKRVEKTYP", false,
     "ROK, OKRES, OKRES2, ID_VEK, ID_QV, TYPSPR, PODTYP, CZAST, WERSJA"},
    {"BUF_QVSPRAWAKT", "BUF_QVSPRAWAKT_PRIMARY", true,
     "ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, BUF_ID"},
    {"BUF_QVSPRAWOZD", "BUF_QVSPRAWOZD_ROKOKRVEKTYP", false,
     "ROK, OKRES, OKRES2, ID_VEK, ID_QV, TYPSPR, PODTYP, CZAST, WERSJA, BUF_ID"},
};

bool Krok3_7_6(KontekstAktualizacji& k)
{
    db::Connection* c = k.DBi_QV;
    if (k.JestInterbase) {
        Wykonaj(c, QStringLiteral(
                       "CREATE TABLE S_SPRCZAST (CZAST INTEGER NOT NULL, NAZWA VARCHAR(255) CHARACTER SET WIN1250, "
                       "DPOCZ DATE, DKON DATE, ID_RACHUNKU VARCHAR(10) CHARACTER SET WIN1250, "
                       "NUMER_RACHUNKU VARCHAR(30) CHARACTER SET WIN1250, KOD VARCHAR(10) CHARACTER SET WIN1250, "
                       "DATAMODYFIKACJI DATE, CONSTRAINT CZAST_PK PRIMARY KEY (CZAST))"));
    }
    // Every existing version belongs to no partial report (0); the column is required from now on.
    for (const KluczCzast& klucz : kKluczeCzast) {
        const QString t = QString::fromLatin1(klucz.tabela);
        DodajKolumneWymagana(c, t, QStringLiteral("CZAST"), QStringLiteral("INTEGER"), 0);
        if (!k.JestInterbase)
            continue;
        const QString n = QString::fromLatin1(klucz.nazwa), kol = QString::fromLatin1(klucz.kolumny);
        if (klucz.glowny)
            ZamienKluczGlowny(c, n, t, kol);
        else
            ZamienIndeks(c, n, t, kol, true);
    }
    if (k.JestInterbase) {
        Wykonaj(c, QStringLiteral("CREATE TABLE SPRCZAST_QV (CZAST INTEGER NOT NULL, ID_QV INTEGER NOT NULL, "
                                  "DPOCZ DATE, DKON DATE, DATAMODYFIKACJI DATE)"));
        Wykonaj(c, QStringLiteral("CREATE UNIQUE INDEX SPRCZAST_QV_IDQV ON SPRCZAST_QV (ID_QV, CZAST)"));
        Wykonaj(c, QStringLiteral("CREATE GENERATOR GEN_S_SPRCZAST"));
        Wykonaj(c, QStringLiteral("CREATE TRIGGER CZAST_TRIG FOR S_SPRCZAST ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS "
                                  "BEGIN IF (NEW.CZAST IS NULL) THEN NEW.CZAST = GEN_ID(GEN_S_SPRCZAST, 1); "
                                  "NEW.DATAMODYFIKACJI = CURRENT_DATE; END"));
    }
    return true;
}

// The short name is filled under a working name, which becomes NAZWA_S only once every row holds
// its value: a start stopped inside the step finds no NAZWA_S and makes it whole again, and a start
// after it finds NAZWA_S and leaves the rows alone. So names edited since stay, and so do the empty
// short names of the group pseudo-units the second pass writes later in the same start: a repeated
// start ends with the rows of one start.
bool Krok3_8_1(KontekstAktualizacji& k)
{
    db::Connection* c = k.DBi_QV;
    const QString typ = k.JestInterbase ? QStringLiteral("VARCHAR(10) CHARACTER SET WIN1250") : QStringLiteral("VARCHAR(10)");
    const QString robocza = QStringLiteral("NAZWA_S_381");
    for (const auto& [tabela, zrodlo] : {std::pair{"QVDOP", "URZAD"}, std::pair{"QVOBS", "NAZWA"}}) {
        const QString t = QString::fromLatin1(tabela);
        if (!MaTabele(c, t) || MaKolumne(c, t, QStringLiteral("NAZWA_S")) || !DodajKolumne(c, t, robocza, typ))
            continue;
        const QString poczatek = k.JestInterbase ? QStringLiteral("SUBSTRING(%1 FROM 1 FOR 10)") : QStringLiteral("SUBSTR(%1, 1, 10)");
        if (!Wykonaj(c, QStringLiteral("UPDATE %1 SET %2 = %3").arg(t, robocza, poczatek.arg(QLatin1String(zrodlo)))))
            continue;
        Wykonaj(c, (k.JestInterbase ? QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TO NAZWA_S")
                                    : QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO NAZWA_S"))
                       .arg(t, robocza));
    }
    return true;
}

} // namespace

void ZarejestrujKrokiPierwszegoPrzebiegu(QHash<QString, RutynaKroku>& r)
{
    r.insert(RutynaWlasna(kPrzebiegPierwszy, "3.7"), Krok3_7);
    r.insert(RutynaWlasna(kPrzebiegPierwszy, "3.7.1"), Krok3_7_1);
    r.insert(RutynaWlasna(kPrzebiegPierwszy, "3.7.6"), Krok3_7_6);
    r.insert(RutynaWlasna(kPrzebiegPierwszy, "3.8.1"), Krok3_8_1);
}
