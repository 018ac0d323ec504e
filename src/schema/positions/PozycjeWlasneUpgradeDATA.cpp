// The dictionary, template-version, configuration and paragraph-group rows that the upgrade pass
// writes itself under its gates from 3.8.3 to 4.0.7, and the widening of the units' short names.

#include "KrokiPozycji.h"
#include "SlownikiPozycji.h"

#include "platform/db/connection/Connection.h"

using namespace slowniki;

namespace {

using Praca = void (*)(const PrzebiegPozycji&);


// A statement whose failure leaves the upgrade.
void Wykonaj(db::Connection* baza, const QString& sql, const QVariantList& w = {})
{
    // An exception from exec passes straight through the step, unlike WykonajPomijajacBlad, which
    // turns a database error into false. The callers therefore check with hasTable first that the
    // table exists.
    baza->exec(sql, w);
}

// Moves the first day of a version already registered, matching its name in any letter case. An
// unregistered version matches no row, which is not an error; a failing statement ends the step,
// unlike in UstawPoczatekWersji.
void Poczatek(db::Connection* baza, const char* wersja, const QDate& od)
{
    Wykonaj(baza, QStringLiteral("UPDATE S_OBIEKTYWERSJE SET DataOd = ? WHERE UPPER(NazwaWersjiObiektu) = ?"),
            {od, QString::fromLatin1(wersja).toUpper()});
}

// Sets the last day in the same way as Poczatek sets the first. The end day belongs to the range:
// a version ended on 2017-12-31 is followed by one starting on 2018-01-01.
void Koniec(db::Connection* baza, const char* wersja, const QDate& doDnia)
{
    Wykonaj(baza, QStringLiteral("UPDATE S_OBIEKTYWERSJE SET DataDo = ? WHERE UPPER(NazwaWersjiObiektu) = ?"),
            {doDnia, QString::fromLatin1(wersja).toUpper()});
}

// Inserts the version only when no row carries that version name yet, so a step can be run again.
// A row that exists keeps its dates; changing them takes Poczatek, Koniec or the Ustaw functions.
void Dodaj(db::Connection* baza, const char* obiekt, const char* wersja, const QDate& od, const QDate& doDnia)
{
    DodajWersjeObiektu(baza, QString::fromLatin1(obiekt), QString::fromLatin1(wersja), od, doDnia);
}

void Krok383(const PrzebiegPozycji& p)
{
    Dodaj(p.baza(), "qv_frSprN21.frf", "qv_frSprN21a.frf", QDate(2010, 1, 1), kOtwarteDo);
    // The dated balance-sheet printouts of 2003 to 2007 come with the first ladder, which a fresh
    // database never climbs.
    if (p.nowaBaza) {
        const QDate od2003(2003, 1, 1), do2007(2007, 12, 31), od2008(2008, 1, 1);
        // Each printout gets two adjoining ranges: a date in 2005 falls to the 06a version, a date
        // from 2008 on to the version named like the printout itself. Overlapping ranges would
        // leave two versions valid on one day.
        Dodaj(p.baza(), "frSprBILJa.frf", "frSprBILJa.frf", od2008, kOtwarteDo);
        Dodaj(p.baza(), "frSprBILJa.frf", "frSprBILJ_06a.frf", od2003, do2007);
        Dodaj(p.baza(), "frSprBILJ_ZLa.frf", "frSprBILJ_ZLa.frf", od2008, kOtwarteDo);
        Dodaj(p.baza(), "frSprBILJ_ZLa.frf", "frSprBILJ_ZL_06a.frf", od2003, do2007);
    }
}

void Krok385(const PrzebiegPozycji& p)
{
    db::Connection* baza = p.baza();
    // The old templates end on 2009-12-31 and the _2010 ones start the next day. Both helpers used
    // here swallow database errors, so this step does not stop the upgrade.
    for (const char* w : {"frSprWS.frf", "qv_frSprWS.frf"})
        UstawKoniecWersji(baza, QString::fromLatin1(w), QDate(2009, 12, 31));
    Dodaj(baza, "frSprWS.frf", "frSprWS_2010.frf", QDate(2010, 1, 1), kOtwarteDo);
    Dodaj(baza, "qv_frSprWS.frf", "qv_frSprWS_2010.frf", QDate(2010, 1, 1), kOtwarteDo);
}

void Krok388(const PrzebiegPozycji& p)
{
    // Position 343 is closed, not deleted, so its row stays for periods up to the end of 2010.
    // Position 412 takes over on 2011-01-01 and carries 343 in its own row as the position it
    // follows.
    ZamknijPozycjeSprawozdania(p.baza(), {343}, QDate(2010, 12, 31));
    DodajPozycjeSprawozdania(p.baza(),
                             PozycjaSprawozdania{412, QStringLiteral("FJ"), Tekst("I. Fundusz jednostki na początek okresu (BO)"), 379,
                                                 343, 100000, true, 1},
                             QDate(2011, 1, 1), kOtwarteDo);
}

void Krok395(const PrzebiegPozycji& p)
{
    db::Connection* baza = p.baza();
    // In the dictionary PARENT holds another dictionary id, so a constant will do. In QVBILPOZ it
    // holds the ID_BILPOZ of a row in the same tree, which the loop below has to look up; its
    // EXISTS keeps a tree without that parent row from getting NULL.
    WykonajPomijajacBlad(baza, QStringLiteral("UPDATE S_BILANSPOZ SET PARENT = 231 WHERE ID_S_BILPOZ = 237"));
    WykonajPomijajacBlad(baza, QStringLiteral("UPDATE S_BILANSPOZ SET PARENT = 72 WHERE ID_S_BILPOZ = 239"));
    // Each unit's row takes its own tree's parent row, not another unit's of the same year.
    for (const auto& [pozycja, rodzic] : {std::pair{237, 231}, std::pair{239, 72}})
        WykonajPomijajacBlad(baza,
                             QStringLiteral("UPDATE QVBILPOZ SET PARENT = (SELECT MAX(X.ID_BILPOZ) FROM QVBILPOZ X WHERE "
                                            "X.ROK = QVBILPOZ.ROK AND X.OKRES = QVBILPOZ.OKRES AND COALESCE(X.OKRES2, 0) = "
                                            "COALESCE(QVBILPOZ.OKRES2, 0) AND X.ID_VEK = QVBILPOZ.ID_VEK AND COALESCE(X.ID_QV, 0) "
                                            "= COALESCE(QVBILPOZ.ID_QV, 0) AND X.ID_S_BILPOZ = ?) WHERE ID_S_BILPOZ = ? AND "
                                            "EXISTS (SELECT 1 FROM QVBILPOZ X WHERE X.ROK = QVBILPOZ.ROK AND X.OKRES = "
                                            "QVBILPOZ.OKRES AND COALESCE(X.OKRES2, 0) = COALESCE(QVBILPOZ.OKRES2, 0) AND "
                                            "X.ID_VEK = QVBILPOZ.ID_VEK AND COALESCE(X.ID_QV, 0) = COALESCE(QVBILPOZ.ID_QV, 0) "
                                            "AND X.ID_S_BILPOZ = ?)"),
                             {rodzic, pozycja, rodzic});
}

// The short name of the unit registers becomes 50 characters, keeping its contents: the old column
// goes only after its contents were copied.
void PoszerzNazweSkrocona(db::Connection* baza, const QString& tabela)
{
    // This number only decides whether to rebuild; the new column's type comes from the catalogue.
    // The two must agree, or the column would be rebuilt on every run.
    const int szerokosc = 50;
    const int obecna = SzerokoscKolumny(baza, tabela, QStringLiteral("NAZWA_S"));
    // A negative width means that the table or column was not found, the lookup failed or the type
    // has no width. Nothing is touched then.
    if (obecna == szerokosc || obecna < 0)
        return;
    const QString typ = TypKolumnyKatalogu(baza, tabela, QStringLiteral("NAZWA_S"));
    // A failure is passed over because NAZWA_A may remain from a run that stopped halfway. The
    // copy that follows shows whether the column can be used.
    WykonajPomijajacBlad(baza, QStringLiteral("ALTER TABLE %1 ADD NAZWA_A %2").arg(tabela, typ));
    if (!WykonajPomijajacBlad(baza, QStringLiteral("UPDATE %1 SET NAZWA_A = NAZWA_S").arg(tabela)))
        return;
    // If the drop fails, NAZWA_S still has its data and NAZWA_A stays beside it as a spare copy,
    // so stopping here loses nothing.
    if (!WykonajPomijajacBlad(baza, QStringLiteral("ALTER TABLE %1 DROP NAZWA_S").arg(tabela)))
        return;
    // The server can rename the filled column, which finishes the work. Otherwise NAZWA_S is added
    // anew at the catalogue's width and filled back from NAZWA_A.
    if (baza->isServer()) {
        WykonajPomijajacBlad(baza, QStringLiteral("ALTER TABLE %1 ALTER COLUMN NAZWA_A TO NAZWA_S").arg(tabela));
        return;
    }
    WykonajPomijajacBlad(baza, QStringLiteral("ALTER TABLE %1 ADD NAZWA_S %2").arg(tabela, typ));
    // Until this copy succeeds NAZWA_A is the only holder of the names, so it is dropped only
    // afterwards.
    if (WykonajPomijajacBlad(baza, QStringLiteral("UPDATE %1 SET NAZWA_S = NAZWA_A").arg(tabela)))
        WykonajPomijajacBlad(baza, QStringLiteral("ALTER TABLE %1 DROP NAZWA_A").arg(tabela));
}

void Krok396(const PrzebiegPozycji& p)
{
    db::Connection* baza = p.baza();
    // A fresh database gets these columns from its creation, so only an upgraded one is rebuilt.
    if (!p.nowaBaza)
        for (const QString& t : {QStringLiteral("QVDOP"), QStringLiteral("QVOBS")})
            PoszerzNazweSkrocona(baza, t);
    // Object and version share one name here: the printout's own template is entered as its
    // version from 2010 on.
    for (const char* w : {"_czastdoch.frf", "_czastwy.frf", "qv_czastdoch.frf", "qv_czastwy.frf"})
        Dodaj(baza, w, w, QDate(2010, 1, 1), kOtwarteDo);
    WykonajPomijajacBlad(baza, QStringLiteral("UPDATE S_BILANSPOZ SET DKON = ? WHERE ID_S_BILPOZ = 191"), {kOtwarteDo});
}

void Krok398(const PrzebiegPozycji& p)
{
    db::Connection* baza = p.baza();
    // Poczatek throws when its statement fails, so without this check a database lacking the table
    // would break off the upgrade.
    if (!baza->hasTable(QStringLiteral("S_OBIEKTYWERSJE")))
        return;
    const QDate d2006(2006, 6, 21), d2010(2010, 1, 21), koniec(2013, 12, 31), od(2014, 1, 1);
    // The earlier template is registered under a new version name up to 2013-12-31, and the row
    // already there is moved to start on 2014-01-01. Both halves belong together: without the
    // second, the two versions would overlap before 2014.
    Dodaj(baza, "qv_frSprD.frf", "qv_frSprD_3.frf", d2006, koniec);
    Poczatek(baza, "qv_frSprD.frf", od);
    Dodaj(baza, "qv_frSprW.frf", "qv_frSprW_3.frf", d2010, koniec);
    Poczatek(baza, "qv_frSprW_2010.frf", od);
    Dodaj(baza, "frSprD.frf", "frSprD_5.frf", d2006, koniec);
    Poczatek(baza, "frSprD.frf", od);
    Dodaj(baza, "frSprW.frf", "frSprW_3.frf", d2010, koniec);
    Poczatek(baza, "frSprW_2010.frf", od);
}

void Krok3998(const PrzebiegPozycji& p)
{
    db::Connection* baza = p.baza();
    if (!baza->hasTable(QStringLiteral("S_OBIEKTYWERSJE")))
        return;
    // The flag governs the frSprP and frSprRB30 rows only. Their qv_ counterparts and the
    // frSprNWS_Dzial rows are written whatever its value.
    const bool razem = p.k.WspolnaInstalacja;
    const QDate d2008(2008, 1, 1), wrzesien(2017, 9, 30), pazdziernik(2017, 10, 1), d2010(2010, 1, 1), koniec2017(2017, 12, 31),
        od2018(2018, 1, 1);
    Dodaj(baza, "qv_frSpr_Dzial_NWS.frf", "qv_frSpr_Dzial_NWS.frf", d2008, wrzesien);
    Dodaj(baza, "qv_frSpr_Dzial_NWS.frf", "qv_frSpr_Dzial_NWS01.frf", pazdziernik, kOtwarteDo);
    Dodaj(baza, "frSprNWS_Dzial.frf", "frSprNWS_Dzial.frf", d2008, wrzesien);
    Dodaj(baza, "frSprNWS_Dzial.frf", "frSprNWS_Dzial01.frf", pazdziernik, kOtwarteDo);
    if (razem) {
        Dodaj(baza, "frSprP.frf", "frSprP_2018.frf", od2018, kOtwarteDo);
        Koniec(baza, "frSprP_2014.frf", koniec2017);
    }
    // A new name takes over here: _2018 starts on 2018-01-01 and _2014 is ended the day before.
    Dodaj(baza, "qv_frSprP.frf", "qv_frSprP_2018.frf", od2018, kOtwarteDo);
    Koniec(baza, "qv_frSprP_2014.frf", koniec2017);
    // Here the hand-over runs the other way: the old template goes under the _2017 name until
    // 2017-12-31, while the unsuffixed version moves on to start in 2018.
    Dodaj(baza, "qv_frSprRB30.frf", "qv_frSprRB30_2017.frf", d2010, koniec2017);
    Poczatek(baza, "qv_frSprRB30.frf", od2018);
    Dodaj(baza, "qv_frSprRB30_epodpis.frf", "qv_frSprRB30_epodpis_2017.frf", d2010, koniec2017);
    Poczatek(baza, "qv_frSprRB30_epodpis.frf", od2018);
    if (razem) {
        Dodaj(baza, "frSprRB30.frf", "frSprRB30_2017.frf", d2010, koniec2017);
        Poczatek(baza, "frSprRB30.frf", od2018);
        Dodaj(baza, "frSprRB30_epodpis.frf", "frSprRB30_epodpis_2017.frf", d2010, koniec2017);
        Poczatek(baza, "frSprRB30_epodpis.frf", od2018);
    }
}

void Krok403(const PrzebiegPozycji& p)
{
    // Gives these versions the open end date again. A name that is not registered simply matches
    // no row.
    for (const char* w : {"qv_frSprRB33_6.frf", "qv_frSprRB50_6_epodpis.frf", "qv_frSprRB50_6_zl.frf", "qv_frSprRB50_6.frf",
                          "frSprRB50_6_zl.frf", "frSprRB50_6.frf"})
        UstawKoniecWersji(p.baza(), QString::fromLatin1(w), kOtwarteDo);
}

void Krok405(const PrzebiegPozycji& p)
{
    db::Connection* baza = p.baza();
    // The row is added only if the code is absent, so a value already set under IsGrpw is not
    // overwritten.
    if (baza->hasTable(QStringLiteral("CONF")) &&
        !JestWiersz(baza, QStringLiteral("SELECT 1 FROM CONF WHERE Kod = ?"), {QStringLiteral("IsGrpw")}))
        Wykonaj(baza, QStringLiteral("INSERT INTO CONF (Kod, Opis, ParNum) VALUES (?, ?, 0)"),
                {QStringLiteral("IsGrpw"), QStringLiteral("Postać Rb-28S(W)")});
    if (!p.nowaBaza && !baza->columns(QStringLiteral("S_GRPAR")).contains(QStringLiteral("TYP_GRPAR"), Qt::CaseInsensitive))
        WykonajPomijajacBlad(baza, QStringLiteral("ALTER TABLE S_GRPAR ADD TYP_GRPAR INTEGER DEFAULT 0"));
    // Adding a column with a default can leave NULL in the rows already there, as Firebird does,
    // so they are set to 0 explicitly.
    WykonajPomijajacBlad(baza, QStringLiteral("UPDATE S_GRPAR SET TYP_GRPAR = 0 WHERE TYP_GRPAR IS NULL"));
    Dodaj(baza, "qv_frSprW.frf", "qv_frSprW_2019.frf", QDate(2019, 1, 1), kOtwarteDo);
    UstawKoniecWersji(baza, QStringLiteral("qv_frSprW_2010.frf"), QDate(2018, 12, 31));
    Dodaj(baza, "qv_frSprW_epodpis.frf", "qv_frSprW_2019_epodpis.frf", QDate(2019, 1, 1), kOtwarteDo);
    UstawKoniecWersji(baza, QStringLiteral("qv_frSprW_epodpis.frf"), QDate(2018, 12, 31));
}

void Krok407(const PrzebiegPozycji& p)
{
    db::Connection* baza = p.baza();
    ZamknijPozycjeBilansu(baza, {254}, QDate(2017, 12, 31));
    if (!p.nowaBaza && !baza->columns(QStringLiteral("S_GRPAR")).contains(QStringLiteral("NAZWA_SKROT"), Qt::CaseInsensitive))
        WykonajPomijajacBlad(baza, QStringLiteral("ALTER TABLE S_GRPAR ADD NAZWA_SKROT %1")
                                       .arg(TypKolumnyKatalogu(baza, QStringLiteral("S_GRPAR"), QStringLiteral("NAZWA_SKROT"))));
    // The names must be safely copied before NAZWA is dropped below, so a failed copy ends the
    // step. On a fresh database the copy is all that is needed.
    if (!WykonajPomijajacBlad(baza, QStringLiteral("UPDATE S_GRPAR SET NAZWA_SKROT = NAZWA")) || p.nowaBaza)
        return;
    // The name is rebuilt at its new width only when it has another; it comes back from the copy.
    if (SzerokoscKolumny(baza, QStringLiteral("S_GRPAR"), QStringLiteral("NAZWA")) == 255)
        return;
    // The column is added again only if it really went; after a failed drop the old NAZWA is still
    // in place with its contents.
    if (WykonajPomijajacBlad(baza, QStringLiteral("ALTER TABLE S_GRPAR DROP NAZWA")))
        WykonajPomijajacBlad(baza, QStringLiteral("ALTER TABLE S_GRPAR ADD NAZWA %1")
                                       .arg(TypKolumnyKatalogu(baza, QStringLiteral("S_GRPAR"), QStringLiteral("NAZWA"))));
    // A column just added is NULL in each row and is filled from the copy. If the drop failed,
    // names already present are left alone.
    WykonajPomijajacBlad(baza, QStringLiteral("UPDATE S_GRPAR SET NAZWA = NAZWA_SKROT WHERE NAZWA IS NULL"));
}

// The key must equal the middle word of the matching "UpgradeDATA <gate> pozycje" name in
// RutynyPozycji.cpp, compared exactly. A new step needs an entry in both lists.
const QList<std::pair<QString, Praca>>& Prace()
{
    static const QList<std::pair<QString, Praca>> prace = {
        {QStringLiteral("3.8.3"), Krok383},   {QStringLiteral("3.8.5"), Krok385}, {QStringLiteral("3.8.8"), Krok388},
        {QStringLiteral("3.9.5"), Krok395},   {QStringLiteral("3.9.6"), Krok396}, {QStringLiteral("3.9.8"), Krok398},
        {QStringLiteral("3.9.98"), Krok3998}, {QStringLiteral("4.0.3"), Krok403}, {QStringLiteral("4.0.5"), Krok405},
        {QStringLiteral("4.0.7"), Krok407},
    };
    return prace;
}

} // namespace

// Runs the step of one gate. The steps return nothing, so a failure reaches the caller only as an
// exception.
bool WlasnePozycjeUpgradeDATA(const QString& brama, const PrzebiegPozycji& p)
{
    for (const auto& [b, praca] : Prace())
        if (b == brama) {
            praca(p);
            return true;
        }
    // A gate without a step of its own counts as done, not as an error.
    return true;
}

QStringList BramyWlasnychPozycji()
{
    QStringList b;
    for (const auto& [brama, praca] : Prace())
        b << brama;
    return b;
}
