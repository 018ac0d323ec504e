// The dated versions of print templates, read from the catalogue's own table in both storage modes.

#include "TestMain.h"
#include "TestDatabases.h"

#include "core/data/MemMain.h"
#include "core/services/WersjaObiektu.h"
#include "schema/catalogue/Ddl.h"
#include "schema/catalogue/Katalog.h"

#include "platform/db/datasets/Field.h"
#include "platform/db/datasets/MemTable.h"

#include <QtTest>

// Checks how a template name and a date lead to the name of a dated version. The date is either
// given or derived as the end of a period; when no row fits, the template's own name comes back.
class tst_TemplateVersions : public QObject {
    Q_OBJECT

    static void dodaj(db::Connection& baza, const QString& nazwa, const QString& wersja, QDate od, QDate do_)
    {
        // Dates go through toEngineValue(), so the same rows can be written and compared on either
        // engine.
        baza.exec(QStringLiteral("INSERT INTO S_OBIEKTYWERSJE (NazwaObiektu, NazwaWersjiObiektu, DataOd, DataDo) "
                                 "VALUES (?, ?, ?, ?)"),
                  {nazwa, wersja, baza.toEngineValue(od), baza.toEngineValue(do_)});
    }

private slots:
    void lookUp_data()
    {
        testdb::addEngineRows();
    }

    void lookUp()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        auto baza = testdb::open(engine);
        const schema::Tabela* t = schema::Katalog::Biezacy().TabelaONazwie(QStringLiteral("S_OBIEKTYWERSJE"));
        QVERIFY(t);
        // The engine's preliminary statements run before the table's own, which may build on them.
        // No other table is created, so the look-up has to manage with this one.
        for (const QString& s : schema::DdlWstepne(baza->engine()))
            baza->exec(s);
        for (const QString& s : schema::DdlTabeli(*t, baza->engine()))
            baza->exec(s);
        const QString w = QStringLiteral("qv_frSprW.frf");
        // The two ranges meet without a gap or an overlap: one ends on 2009-12-31, the next begins
        // on 2010-01-01. Both bounds belong to the range.
        dodaj(*baza, w, QStringLiteral("qv_frSprW_2008.frf"), {2007, 12, 31}, {2009, 12, 31});
        dodaj(*baza, w, QStringLiteral("qv_frSprW_2010.frf"), {2010, 1, 1}, {2080, 12, 31});
        dodaj(*baza, QStringLiteral("qv_frSprD.frf"), QString(), {2000, 1, 1}, {2080, 12, 31});

        // An empty dzien means that the date is to be worked out from rok and okres; wynik is the
        // expected name.
        struct Przypadek {
            QString nazwa, rok, okres;
            QDate dzien;
            QString wynik;
        };
        // Year 07 with quarter 3 ends on 2007-09-30, before the first range begins on 2007-12-31,
        // so the name itself is returned; quarter 4 ends exactly on that bound and finds the 2008
        // version.
        const QList<Przypadek> przypadki = {
            {w, "09", "4", {}, "qv_frSprW_2008.frf"},          // period ending 2009-12-31: the upper bound
            {w, "10", "1", {}, "qv_frSprW_2010.frf"},          // 2010-03-31
            {w, "07", "4", {}, "qv_frSprW_2008.frf"},          // 2007-12-31: the lower bound
            {w, "07", "3", {}, w},                             // before every version: the name itself
            {w, "", "", {2010, 1, 1}, "qv_frSprW_2010.frf"},   // a given day wins over the period
            {"qv_frSprW_par.frf", "10", "1", {}, "qv_frSprW_par.frf"},
            {"qv_frSprD.frf", "10", "1", {}, "qv_frSprD.frf"}, // an empty version name: the name itself
            {w, "10", "X", {}, w},                             // no period end, no look-up
        };
        for (const Przypadek& p : przypadki)
            QCOMPARE(WersjaObiektuNaDzien(baza.get(), p.nazwa, p.rok, p.okres, p.dzien), p.wynik);

        // No year or period given: the current state's.
        db::MemTable memMain;
        UtworzMemMain(memMain);
        memMain.Edit();
        memMain.FieldByName(QStringLiteral("ROK")).SetAsString(QStringLiteral("10"));
        memMain.FieldByName(QStringLiteral("OKRES")).SetAsString(QStringLiteral("A"));
        memMain.Post();
        // The current state is a global pointer to a local table.
        UstawBiezacyMemMain(&memMain);
        const QString biezacy = WersjaObiektuNaDzien(baza.get(), w);
        // A given year replaces the state's year while the period still comes from the state,
        // which moves the date from 2010 into the range ending in 2009.
        const QString rok2009 = WersjaObiektuNaDzien(baza.get(), w, QStringLiteral("09"));
        // Reset before the comparisons, because a failing QCOMPARE returns at once and would leave
        // the pointer aimed at a destroyed table.
        UstawBiezacyMemMain(nullptr);
        QCOMPARE(biezacy, QStringLiteral("qv_frSprW_2010.frf"));
        QCOMPARE(rok2009, QStringLiteral("qv_frSprW_2008.frf"));
    }
};

TERAVO_TEST_MAIN(tst_TemplateVersions, Core);
#include "tst_template_versions.moc"
