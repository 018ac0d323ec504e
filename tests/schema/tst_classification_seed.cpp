// What a fresh database holds of the classification dictionaries: the meanings of the fourth digit
// the Rb-27S and Rb-28S forms look up, the groups of expenditure paragraphs, and the shipped file of
// statutory paragraph groups, recomputed here from the fresh database's own paragraphs and 2019 groups.

#include "TestMain.h"
#include "TestDatabases.h"

#include "schema/creation/DaneStartowe.h"
#include "schema/creation/TworzenieBazy.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QTest>

#include <map>

namespace {

using Kody = QSet<QString>;

// The values of the first column; paragraph codes (width 3) as three digits, whichever type the
// column has.
Kody kody(db::Connection* baza, const QString& sql, int szerokosc = 3)
{
    // A set drops repeated codes, so tests that care about duplicates also count the rows.
    Kody wynik;
    QSqlQuery q = baza->exec(sql);
    // Trimming removes the padding of a fixed-width column, then zeros are added on the left: 76
    // read as a number becomes "076". Longer values are not cut.
    while (q.next())
        wynik.insert(q.value(0).toString().trimmed().rightJustified(szerokosc, QLatin1Char('0')));
    return wynik;
}

// Members of one of the upgrade's 2019 expenditure groups, which carry the lists A to N.
Kody czlonkowie(db::Connection* baza, const char* kodGrupy)
{
    return kody(baza, QStringLiteral("SELECT P.PAR FROM GRUPYPAR P JOIN S_GRPAR G ON G.ID_GRPAR = P.ID_GRPAR "
                                     "WHERE G.KOD_GRPAR = '%1'")
                          .arg(QLatin1String(kodGrupy)));
}

// QSet has no fixed order. The codes compared here have equal width, so sorting them as text also
// sorts them by number.
QStringList posortowane(const Kody& k)
{
    QStringList l(k.begin(), k.end());
    l.sort();
    return l;
}

// The codes of a line as the window reads them: three characters at positions 1, 6, 11, ... while
// the position is within the line.
QStringList kodyWgPozycji(const QString& linia)
{
    // The step of 5 is three digits plus a comma and a space. In "401, 402", 8 characters long,
    // position 1 gives 401, position 6 gives 402, and 11 is past the end.
    QStringList wynik;
    for (int p = 1; p < linia.size(); p += 5)
        wynik << linia.mid(p - 1, 3);
    return wynik;
}

} // namespace

// The databases are made once in initTestCase and shared by all tests through m_bazy, keyed by
// engine name. The tests only read from them; one that wrote would change what the later ones see.
class TestClassificationSeed : public QObject {
    Q_OBJECT

    std::map<QString, std::unique_ptr<db::Connection>> m_bazy;


private slots:
    void initTestCase()
    {
        for (const char* engine : {"sqlite", "firebird"}) {
            // Without a configured server the map has no "firebird" entry, and m_bazy.at would
            // throw for it. That is why each test has its skip check before it takes the
            // connection.
            if (QLatin1String(engine) == QLatin1String("firebird") && !testdb::firebirdConfigured())
                continue;
            auto c = testdb::open(QString::fromLatin1(engine));
            // The result must be Utworzona: a database that already existed would not show what a
            // fresh one is given.
            QCOMPARE(UtworzBazeJesliPusta(c.get(), KatalogDanychProgramu() + QStringLiteral("/seed")),
                     WynikTworzeniaBazy::Utworzona);
            m_bazy[QString::fromLatin1(engine)] = std::move(c);
        }
    }
    void cleanupTestCase() { m_bazy.clear(); }

    void fourthDigits_data() { testdb::addEngineRows(); }
    void fourthDigits()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = m_bazy.at(engine).get();
        const QStringList cyfry{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        for (const char* tabela : {"S_PARD4", "S_PARW4"}) {
            const QString t = QLatin1String(tabela);
            // The count and the set work together: ten rows forming ten different digits means
            // that each digit occurs exactly once.
            QCOMPARE(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)), 10);
            QCOMPARE(posortowane(kody(c, QStringLiteral("SELECT PAR4 FROM %1").arg(t), 1)), cyfry);
            QCOMPARE(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NAZWA IS NULL OR NAZWA = ''").arg(t)), 0);
            QCOMPARE(testdb::value(c, QStringLiteral("SELECT NAZWA FROM %1 WHERE PAR4 = '0'").arg(t)).toString(),
                     QStringLiteral("bez wyodrębnienia źródła finansowania"));
        }
    }

    void expenditureGroups_data() { testdb::addEngineRows(); }
    void expenditureGroups()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = m_bazy.at(engine).get();
        QCOMPARE(posortowane(kody(c, QStringLiteral("SELECT GRUPA FROM S_GPARW"), 1)), (QStringList{"B", "D", "M", "O", "S", "U"}));
        QCOMPARE(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM S_GPARW")), 6);
        // Also keeps the next check meaningful, since an empty S_PARW would have no paragraph
        // without a group.
        QVERIFY(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM S_PARW")) > 200);
        // NOT EXISTS also counts a paragraph whose GRUPA is null, because a null equals no group.
        QCOMPARE(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM S_PARW P WHERE NOT EXISTS "
                                                 "(SELECT 1 FROM S_GPARW G WHERE G.GRUPA = P.GRUPA)")),
                 0);
        // One paragraph of each kind, the two ranges of 8xx at their edges included.
        const QList<std::pair<const char*, const char*>> przyklady{{"200", "D"}, {"326", "S"}, {"401", "B"}, {"498", "B"},
                                                                   {"601", "M"}, {"801", "O"}, {"814", "O"}, {"851", "U"},
                                                                   {"858", "U"}};
        for (const auto& [par, grupa] : przyklady)
            QCOMPARE(testdb::value(c, QStringLiteral("SELECT GRUPA FROM S_PARW WHERE PAR = ?"), {QString::fromLatin1(par)}).toString(),
                     QLatin1String(grupa));
    }

    // The shipped file, line by line, against the rules of its lines.
    void statutoryGroupsFile_data() { testdb::addEngineRows(); }
    void statutoryGroupsFile()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = m_bazy.at(engine).get();
        const Kody wydatki = kody(c, QStringLiteral("SELECT PAR FROM S_PARW"));
        const Kody dochody = kody(c, QStringLiteral("SELECT PAR FROM S_PARD"));
        Kody biezace, majatkowe, dochodyMajatkowe;
        // The first digit puts each expenditure paragraph in exactly one set: 601 goes to
        // majatkowe, 401 to biezace. The two sets do not overlap and together give back wydatki.
        for (const QString& p : wydatki)
            (p.startsWith(QLatin1Char('6')) ? majatkowe : biezace).insert(p);
        for (const QString& p : dochody)
            if (p.startsWith(QLatin1Char('6')) || Kody{"076", "077", "078", "087"}.contains(p))
                dochodyMajatkowe.insert(p);
        const Kody udzialy{"601", "603"};
        // Ties the two literal codes to the groups in the database, so a change in either one is
        // noticed before the sets built on udzialy are compared.
        QVERIFY(udzialy == (czlonkowie(c, "1620") | czlonkowie(c, "1630")));
        // One probe for each way into the set: 087 comes from the listed codes, 609 from the
        // leading 6.
        QVERIFY(dochodyMajatkowe.contains(QStringLiteral("087")) && dochodyMajatkowe.contains(QStringLiteral("609")));

        // The lines of the file carry no group code, so the order of this list is what ties a line
        // to its group: the third line is compared with B110. An entry added, dropped or moved
        // here has to match the same change in the file.
        const QList<std::pair<const char*, Kody>> oczekiwane{
            {"B000", biezace},
            {"B100", czlonkowie(c, "1400") | czlonkowie(c, "1100")},
            {"B110", czlonkowie(c, "1400")},
            {"B120", czlonkowie(c, "1100")},
            {"B200", czlonkowie(c, "1200") | czlonkowie(c, "1201")},
            {"B300", czlonkowie(c, "1300")},
            {"B400", biezace},
            {"B500", czlonkowie(c, "1800")},
            {"B600", czlonkowie(c, "1810")},
            {"M000", majatkowe},
            {"M100", majatkowe - udzialy},
            {"M110", majatkowe},
            {"M120", udzialy},
            {"DB00", dochody - dochodyMajatkowe},
            {"DM00", dochodyMajatkowe},
            {"DM10", dochodyMajatkowe},
        };

        QFile plik(QDir(KatalogDanychProgramu()).filePath(QStringLiteral("GrPar2010.dat")));
        QVERIFY2(plik.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(plik.fileName()));
        QStringList linie = QString::fromLatin1(plik.readAll()).split(QLatin1Char('\n'));
        // A file ending in a newline splits into one empty item too many. Just that one is
        // dropped, so a further blank line still makes the counts differ.
        if (linie.last().isEmpty())
            linie.removeLast();
        // Has to precede the loop, which indexes oczekiwane by line number.
        QCOMPARE(linie.size(), oczekiwane.size());
        for (int i = 0; i < linie.size(); ++i) {
            const auto& [grupa, zbior] = oczekiwane[i];
            // An empty set would agree with an empty line, so each group must have at least one
            // code.
            QVERIFY2(!zbior.isEmpty(), grupa);
            const QStringList kodyLinii = posortowane(zbior);
            // The exact text is compared first, with order and separators; the second comparison
            // then reads the same line by position, where a single missing space would shift every
            // later code.
            QCOMPARE(linie[i], kodyLinii.join(QStringLiteral(", ")));
            QCOMPARE(kodyWgPozycji(linie[i]), kodyLinii);
        }
    }
};

TERAVO_TEST_MAIN(TestClassificationSeed, Core);
#include "tst_classification_seed.moc"
