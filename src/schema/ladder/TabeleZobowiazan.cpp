// The liabilities tables in their 2013 shape, brought forward at every start: the credit columns of
// Rb-Z, the tables of the units listed under an Rb-Z, the seventh amount of Rb-UZ, two Rb-UZ
// positions and the templates valid from 2013-10-01. Every statement stands alone; a repeated start
// finds everything in place and adds nothing twice.

#include "KrokiDrabiny.h"
#include "KolumnyTabelSprawozdan.h"
#include "KrokiDrabinyWspolne.h"
#include "PrzerwanieAktualizacji.h"

#include "platform/db/connection/Connection.h"

using namespace drabina;

namespace {

// The order matters: the server branch of AktualizujTabeleZobowiazan derives a column's place from
// its index in this list.
const QStringList kKolumnyKP{"KP_C1", "KP_C2", "KP_C3", "KP_C4", "KP_C5", "KP_C6", "KP_C7", "KP_D1", "KP_D2"};

void DodajKolumnyKP(db::Connection* c, const QString& tabela, const QString& typ)
{
    // The interruption point is counted after an ALTER that Wykonaj reports as done, so a column
    // that could not be added does not shift the n-th change of a kill test.
    for (const QString& kol : kKolumnyKP)
        if (Wykonaj(c, QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(tabela, kol, typ)))
            PunktPrzerwaniaAktualizacji();
}

// Makes one table of units, with qv adding ID_QV and REGON_2 and bufor adding BUF_ID. The embedded
// mode takes the table from its catalogue definition, so the flags shape the server table alone.
void UtworzTabeleJednostek(KontekstAktualizacji& k, const QString& tabela, bool qv, bool bufor)
{
    db::Connection* c = k.DB_QV;
    if (!k.JestInterbase) {
        UtworzTabeleZKataloguJesliBrak(c, tabela);
        return;
    }
    const QString w = QStringLiteral(" CHARACTER SET WIN1250");
    QStringList kol{QStringLiteral("IDD INTEGER NOT NULL"), QStringLiteral("IDSPRAW INTEGER")};
    // Appended at this point, not at the end, so that ID_QV stands right after IDSPRAW in the
    // column order.
    if (qv)
        kol << QStringLiteral("ID_QV INTEGER");
    kol << QStringLiteral("ID_VEK INTEGER") << QStringLiteral("REGON VARCHAR(9)") + w;
    if (qv)
        kol << QStringLiteral("REGON_2 VARCHAR(5)") + w;
    kol << QStringLiteral("WK VARCHAR(2)") + w << QStringLiteral("PK VARCHAR(2)") + w << QStringLiteral("GK VARCHAR(2)") + w
        << QStringLiteral("GT VARCHAR(1)") + w << QStringLiteral("PT VARCHAR(1)") + w << QStringLiteral("ROK VARCHAR(2)") + w
        << QStringLiteral("KWARTAL VARCHAR(1)") + w << QStringLiteral("DAT_SKW DATE")
        << QStringLiteral("UWAGI BLOB SUB_TYPE 1 SEGMENT SIZE 80") + w << QStringLiteral("NUMER INTEGER")
        << QStringLiteral("LP VARCHAR(5)") << QStringLiteral("PARENT INTEGER NOT NULL")
        << QStringLiteral("QVREGON VARCHAR(9)") + w << QStringLiteral("QVREGON_2 VARCHAR(5)") + w
        << QStringLiteral("ID_JEDNOSTKI INTEGER") << QStringLiteral("URZAD VARCHAR(252)") + w;
    if (bufor)
        kol << QStringLiteral("BUF_ID INTEGER");
    // Constraint, index, generator and trigger names all derive from the table name, which keeps
    // them distinct among the four tables, e.g. BUF_Z2JEDNOSTKI_PRIMARY and
    // GEN_BUF_Z2JEDNOSTKI_IDD.
    kol << QStringLiteral("CONSTRAINT %1_PRIMARY PRIMARY KEY (IDD)").arg(tabela);
    Wykonaj(c, QStringLiteral("CREATE TABLE %1 (%2)").arg(tabela, kol.join(QStringLiteral(", "))));
    Wykonaj(c, QStringLiteral("CREATE INDEX %1_IDSPRAW ON %1 (IDSPRAW)").arg(tabela));
    // Created before the trigger below, which calls GEN_ID on it.
    Wykonaj(c, QStringLiteral("CREATE GENERATOR GEN_%1_IDD").arg(tabela));
    Wykonaj(c, QStringLiteral("CREATE TRIGGER TRIG_%1_BI FOR %1 ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
                              "NEW.IDD = GEN_ID(GEN_%1_IDD, 1); END")
                   .arg(tabela));
}

void DodajKolumneSerwera(db::Connection* c, const QString& tabela, const QString& pole, int pozycja)
{
    // The amount type is fixed here, so the calls differ just in table, column and place.
    DodajPoleSerwera(c, tabela, pole, QStringLiteral("DOUBLE PRECISION"), pozycja,
                     QStringLiteral("TdtmMainQV.AktualizujTabeleZobowiazan"));
}

void Wersje2013(db::Connection* c)
{
    // The old templates end on the day before the new ones begin, so the two periods neither
    // overlap nor leave a day between them. The UPDATE runs at each start and sets that end date
    // again.
    const QDate koniec(2013, 9, 30), od(2013, 10, 1);
    for (const char* w : {"qv_UZ.frf", "frUZ.frf", "qv_frSprZ.frf", "frSprZ.frf"})
        Wykonaj(c, QStringLiteral("UPDATE S_OBIEKTYWERSJE SET DATADO = ? WHERE NAZWAWERSJIOBIEKTU = ?"),
                {koniec, QString::fromLatin1(w)});
    DodajWersjeJesliBrak(c, QStringLiteral("frUZ.frf"), QStringLiteral("frUZ2013.frf"), od, kKoniecOtwarty);
    DodajWersjeJesliBrak(c, QStringLiteral("qv_UZ.frf"), QStringLiteral("qv_frUZ2013.frf"), od, kKoniecOtwarty);
    DodajWersjeJesliBrak(c, QStringLiteral("qv_frSprZ.frf"), QStringLiteral("qv_frSprZ2013.frf"), od, kKoniecOtwarty);
    DodajWersjeJesliBrak(c, QStringLiteral("frSprZ.frf"), QStringLiteral("frSprZ2013.frf"), od, kKoniecOtwarty);
}

void PozycjeUZ(db::Connection* c)
{
    const QString nazwa17 = QStringLiteral("B. Zobowiązania ogółem (B1+B2+B3+B4)");
    Wykonaj(c, QStringLiteral("UPDATE S_UNZPOZ SET NAZWA = ? WHERE ID_S_POZ = 17"), {nazwa17});
    // ROK is compared as two-digit text: rows of '12' keep the name they were saved with, rows of
    // '13' and '14' take the new one.
    Wykonaj(c, QStringLiteral("UPDATE QVUZ SET NAZWA = ? WHERE ID_S_POZ = 17 AND ROK >= '13'"), {nazwa17});
    Wykonaj(c, QStringLiteral("UPDATE UZ SET NAZWA = ? WHERE ID_S_POZ = 17 AND ROK >= '13'"), {nazwa17});
    struct Pozycja {
        int id, kolej;
        const char* kod;
        const char* nazwa;
    };
    // Both positions hang under 'B02' and are valid from 2013-10-01, the first day of the new
    // templates. KOLEJ 290 and 293 put B05 before B06.
    for (const Pozycja& p : {Pozycja{88, 290, "B05", "B3 przyjęte depozyty"}, Pozycja{89, 293, "B06", "B4 wymagalne zobowiązania"}}) {
        // A position already present is left as it is, so a later start neither doubles it nor
        // overwrites its name or dates.
        if (Wartosc(c, QStringLiteral("SELECT COUNT(*) FROM S_UNZPOZ WHERE ID_S_POZ = ?"), {p.id}).toInt() != 0)
            continue;
        // The names hold Polish letters in UTF-8 and need fromUtf8; fromLatin1 would garble
        // "przyjęte". The codes are plain ASCII, where either would do.
        Wykonaj(c,
                QStringLiteral("INSERT INTO S_UNZPOZ (ID_S_POZ, TYPSPR, KOLEJ, KOD, PARENT, NAZWA, DPOCZ, DKON, POGRUB, MNOZNIKSUM) "
                               "VALUES (?, 'UZ', ?, ?, 'B02', ?, ?, ?, 'N', 1)"),
                {p.id, p.kolej, QString::fromLatin1(p.kod), QString::fromUtf8(p.nazwa), QDate(2013, 10, 1), kKoniecOtwarty});
    }
}

// Changes the tables first, then the dictionary rows. An exception on the way leaves the remaining
// statements to the next start.
void AktualizujTabeleZobowiazan(KontekstAktualizacji& k)
{
    db::Connection* c = k.DB_QV;
    const QString typ = TypKwoty(k);
    DodajKolumnyKP(c, QStringLiteral("Z2KP"), typ);
    UtworzTabeleJednostek(k, QStringLiteral("Z2JEDNOSTKI"), false, false);
    UtworzTabeleJednostek(k, QStringLiteral("QVZ2JEDNOSTKI"), true, false);
    DodajKolumnyKP(c, QStringLiteral("QVZ2KP"), typ);
    UtworzTabeleJednostek(k, QStringLiteral("BUF_QVZ2JEDNOSTKI"), true, true);
    UtworzTabeleJednostek(k, QStringLiteral("BUF_Z2JEDNOSTKI"), false, true);
    if (!k.JestInterbase) {
        // The places 25 in UZ and 27 in QVUZ are the same as in the server branch below.
        DodajPolaDoTabeli(k, QStringLiteral("UZ"), {PoleSprawozdania{QStringLiteral("KWOTA7"), fldFLOAT, 15, 25}});
        DodajPolaDoTabeli(k, QStringLiteral("QVUZ"), {PoleSprawozdania{QStringLiteral("KWOTA7"), fldFLOAT, 15, 27}});
        // The buffer copies are read like their tables: they get the credit columns too.
        DodajKolumnyKP(c, QStringLiteral("BUF_Z2KP"), typ);
        DodajKolumnyKP(c, QStringLiteral("BUF_QVZ2KP"), typ);
    } else {
        // On the server the seventh amount goes to the same place in a table and in its buffer: 25
        // for UZ and BUF_UZ, 27 for QVUZ and BUF_QVUZ.
        DodajKolumneSerwera(c, QStringLiteral("UZ"), QStringLiteral("KWOTA7"), 25);
        DodajKolumneSerwera(c, QStringLiteral("BUF_UZ"), QStringLiteral("KWOTA7"), 25);
        DodajKolumneSerwera(c, QStringLiteral("QVUZ"), QStringLiteral("KWOTA7"), 27);
        DodajKolumneSerwera(c, QStringLiteral("BUF_QVUZ"), QStringLiteral("KWOTA7"), 27);
        // Index 0 (KP_C1) goes to place 27 and index 8 (KP_D2) to 35. Going upwards, each column
        // finds the one before it already handled.
        for (int i = 0; i < kKolumnyKP.size(); ++i)
            DodajKolumneSerwera(c, QStringLiteral("BUF_Z2KP"), kKolumnyKP[i], 27 + i);
        // The same nine columns start two places later here: KP_C1 at 29, KP_D2 at 37.
        for (int i = 0; i < kKolumnyKP.size(); ++i)
            DodajKolumneSerwera(c, QStringLiteral("BUF_QVZ2KP"), kKolumnyKP[i], 29 + i);
    }
    PozycjeUZ(c);
    Wersje2013(c);
    // The older Rb-Z printout, for the periods before the 2008 form: without it a report of 2007
    // would print through the 2010 layout.
    DodajWersjeJesliBrak(c, QStringLiteral("qv_frSprZ.frf"), QStringLiteral("qv_frSprZ_2007.frf"), QDate(2000, 1, 1), QDate(2007, 12, 31));
}

} // namespace

void ZarejestrujTabeleZobowiazan(QHash<QString, RutynaKroku>& r)
{
    r.insert(QStringLiteral("AktualizujTabeleZobowiazan"), [](KontekstAktualizacji& k) {
        // An exception skips the rest of the routine: one thrown in PozycjeUZ, for example, leaves
        // Wersje2013 undone in this start. The step still answers true.
        try {
            AktualizujTabeleZobowiazan(k);
        } catch (...) {
            // The step runs at every start; what it could not do waits for the next one.
        }
        return true;
    });
}
