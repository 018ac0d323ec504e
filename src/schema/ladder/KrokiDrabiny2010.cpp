// The second pass's own work from 2010 on: the header index with the partial-report column, the
// report-parameter tables, the Rb-34 classification fix, the remark columns and the Rb-28S group
// code. The dictionary and template rows of these steps are written by the routines named after the
// step with " pozycje". Every statement stands alone and its failure is ignored unless noted.

#include "KrokiDrabiny.h"
#include "KolumnyTabelSprawozdan.h"
#include "KrokiDrabinyWspolne.h"

#include "platform/db/connection/Connection.h"

using namespace drabina;

namespace {

const char* kPrzebieg2010 = "UpgradeDATA";

bool Pozycje(const char* brama, KontekstAktualizacji& k)
{
    return UruchomRutyneAktualizacji(RutynaWlasna(kPrzebieg2010, brama) + QStringLiteral(" pozycje"), k);
}

// Paradox: the header index takes CZAST (SQLite names an index once per database, so each keeps
// its table's name).
bool Krok3_7_8(KontekstAktualizacji& k)
{
    ZamienIndeks(k.DB_QV, QStringLiteral("QVSPRAWOZD_ROKOKRVEKTYP"), QStringLiteral("QVSPRAWOZD"),
                 QStringLiteral("ROK, OKRES, OKRES2, ID_VEK, ID_QV, TYPSPR, PODTYP, CZAST, WERSJA"), true);
    if (k.WspolnaInstalacja)
        ZamienIndeks(k.DB_QV, QStringLiteral("SPRAWOZD_ROKOKRVEKTYP"), QStringLiteral("SPRAWOZD"),
                     QStringLiteral("ROK, OKRES, OKRES2, ID_VEK, TYPSPR, PODTYP, CZAST, WERSJA"), true);
    return true;
}

struct TabelaParametrow {
    const char* tabela;
    const char* klucz;
    const char* indeks;
    const char* generator;
    const char* wyzwalacz;
    bool bufor;
};

const TabelaParametrow kParametry[] = {
    {"SPRAWOZDPARAMS", "PK_SPRAWOZDPARAMS", "SPRAWOZDPARAMS_IDX", "GEN_SPRAWOZDPARAMS_ID", "SPRAWOZDPARAMS_IDD_TRIG", false},
    {"QVSPRAWOZDPARAMS", "PK_SQVPRAWOZDPARAMS", "QVSPRAWOZDPARAMS_IDX", "GEN_QVSPRAWOZDPARAMS_ID",
     "QVSPRAWOZDPARAMS_IDD_TRIG", false},
    {"BUF_SPRAWOZDPARAMS", "PK_BUF_SPRAWOZDPARAMS", "BUF_SPRAWOZDPARAMS_IDX", "GEN_BUF_SPRAWOZDPARAMS_ID",
     "BUF_SPRAWOZDPARAMS_IDD_TRIG", true},
    {"BUF_QVSPRAWOZDPARAMS", "PK_BUF_SQVPRAWOZDPARAMS", "BUF_QVSPRAWOZDPARAMS_IDX", "GEN_BUF_QVSPRAWOZDPARAMS_ID",
     "BUF_QVSPRAWOZDPARAMS_IDD_TRIG", true},
};

void UtworzTabeleParametrow(KontekstAktualizacji& k, const TabelaParametrow& p)
{
    db::Connection* c = k.DB_QV;
    const QString t = QString::fromLatin1(p.tabela);
    if (!k.JestInterbase) {
        UtworzTabeleZKataloguJesliBrak(c, t);
        return;
    }
    Wykonaj(c, QStringLiteral("CREATE TABLE %1 (IDSPRAWOZDPARAMS INTEGER NOT NULL, IDSPRAW INTEGER NOT NULL, "
                              "NAZWA VARCHAR(60), WARTOSC VARCHAR(255), OPIS VARCHAR(255)%2, "
                              "CONSTRAINT %3 PRIMARY KEY (IDSPRAWOZDPARAMS))")
                   .arg(t, p.bufor ? QStringLiteral(", BUF_ID INTEGER") : QString(), QLatin1String(p.klucz)));
    Wykonaj(c, QStringLiteral("CREATE INDEX %1 ON %2 (IDSPRAW)").arg(QLatin1String(p.indeks), t));
    Wykonaj(c, QStringLiteral("CREATE GENERATOR %1").arg(QLatin1String(p.generator)));
    Wykonaj(c, QStringLiteral("CREATE TRIGGER %1 FOR %2 ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
                              "NEW.IDSPRAWOZDPARAMS = GEN_ID(%3, 1); END")
                   .arg(QLatin1String(p.wyzwalacz), t, QLatin1String(p.generator)));
}

bool Krok3_8_5(KontekstAktualizacji& k)
{
    for (const TabelaParametrow& p : kParametry)
        if (!p.bufor)
            UtworzTabeleParametrow(k, p);
    return Pozycje("3.8.5", k);
}

bool Krok3_8_7(KontekstAktualizacji& k)
{
    for (const TabelaParametrow& p : kParametry)
        if (p.bufor)
            UtworzTabeleParametrow(k, p);
    return true;
}

// Rb-34 rows of a whole chapter carry no classification; a component of a summary Rb-34 is not
// handed on by itself.
bool Krok3_9_0(KontekstAktualizacji& k)
{
    db::Connection* c = k.DB_QV;
    for (const char* t : {"RB34", "QVRB34"})
        Wykonaj(c, QStringLiteral("UPDATE %1 SET DZIAL = NULL, ROZDZIAL = NULL WHERE DZIAL = '0' AND SYMBOL = '0'")
                       .arg(QLatin1String(t)));
    Wykonaj(c, QStringLiteral("UPDATE SPRAWAKT SET PRZEKAZ = '1' WHERE TYPSPR = 'RB34' AND PODTYP IN "
                              "(SELECT PODTYP FROM SPRAWPLAN WHERE TYPSPR = 'RB34' AND VAL1 = '0')"));
    return true;
}

bool Krok3_9_2(KontekstAktualizacji& k)
{
    db::Connection* c = k.DB_QV;
    if (k.JestInterbase) {
        Wykonaj(c, QStringLiteral("DROP TRIGGER S_SPRPOZ_ID_S_SPRPO_TRIG"));
        for (const char* t : {"QVUWAGI", "BUF_QVUWAGI"}) {
            const QString tabela = QString::fromLatin1(t);
            DodajKolumne(c, tabela, QStringLiteral("UWAGIA6"), QStringLiteral("VARCHAR(255)"));
            DodajKolumne(c, tabela, QStringLiteral("UWAGIF6"), QStringLiteral("DOUBLE PRECISION"));
            DodajKolumne(c, tabela, QStringLiteral("UWAGIA7"), QStringLiteral("VARCHAR(255)"));
            DodajKolumne(c, tabela, QStringLiteral("UWAGIF7"), QStringLiteral("DOUBLE PRECISION"));
        }
        // The buffer keeps BUF_ID as its last column; moved, not dropped, so its values stay.
        if (MaTabele(c, QStringLiteral("BUF_QVUWAGI")))
            PrzesunKolumne(c, QStringLiteral("BUF_QVUWAGI"), QStringLiteral("BUF_ID"),
                           int(c->columns(QStringLiteral("BUF_QVUWAGI")).size()));
        return true;
    }
    for (bool bufor : {true, false}) {
        DodajPoleTabeliSprawozdania(k, bufor, QStringLiteral("UWAGI"), -2, 255, fldZSTRING, QStringLiteral("UwagiA6"), 27);
        DodajPoleTabeliSprawozdania(k, bufor, QStringLiteral("UWAGI"), -2, 15, fldFLOAT, QStringLiteral("UwagiF6"), 28);
        DodajPoleTabeliSprawozdania(k, bufor, QStringLiteral("UWAGI"), -2, 255, fldZSTRING, QStringLiteral("UwagiA7"), 29);
        DodajPoleTabeliSprawozdania(k, bufor, QStringLiteral("UWAGI"), -2, 15, fldFLOAT, QStringLiteral("UwagiF7"), 30);
    }
    return true;
}

// Rb-28S rows without a paragraph group read empty, not 0.
bool Krok4_0_8(KontekstAktualizacji& k)
{
    Wykonaj(k.DB_QV, QStringLiteral("UPDATE QVW2 SET KOD_GRPAR = NULL WHERE KOD_GRPAR = '0'"));
    return true;
}

} // namespace

void ZarejestrujKrokiDrabiny2010(QHash<QString, RutynaKroku>& r)
{
    r.insert(RutynaWlasna(kPrzebieg2010, "3.7.8"), Krok3_7_8);
    r.insert(RutynaWlasna(kPrzebieg2010, "3.8.5"), Krok3_8_5);
    r.insert(RutynaWlasna(kPrzebieg2010, "3.8.7"), Krok3_8_7);
    r.insert(RutynaWlasna(kPrzebieg2010, "3.9.0"), Krok3_9_0);
    r.insert(RutynaWlasna(kPrzebieg2010, "3.9.2"), Krok3_9_2);
    r.insert(RutynaWlasna(kPrzebieg2010, "4.0.8"), Krok4_0_8);
    // Steps whose own work is all dictionary and template rows.
    for (const char* brama : {"3.8.3", "3.8.8", "3.9.5", "3.9.6", "3.9.8", "3.9.98", "4.0.3", "4.0.5", "4.0.7"})
        r.insert(RutynaWlasna(kPrzebieg2010, brama), [brama](KontekstAktualizacji& k) { return Pozycje(brama, k); });
}
