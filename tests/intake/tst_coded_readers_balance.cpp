// The balance-sheet readers of coded packages (B-Jed, B-Skon, B-Wyk), in both storage modes: the
// ministry's symbols translated into the buffered position tree, the unit's own positions, the
// fixed tables of each reader and the remarks row with its cut texts.

#include "TestMain.h"
#include "TestDatabases.h"

#include "RejestrTestowy.h"
#include "StanowiskoPaczek.h"

#include "intake/import/coded/dtmImportCzytnikiBilansu.h"

#include "platform/db/connection/Connection.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace bilanse_kodowane_testy {

using fixtury::JednostkaKodowana;
using fixtury::PaczkaKodowana;
using fixtury::Pola;
using fixtury::RaportKodowany;
using fixtury::SekcjaKodowana;

// One balance position of the main database: its ministry symbol (S_BILBESTIA), its dictionary
// row (S_BILANSPOZ) and its row in the year's tree (QVBILPOZ for BILJ, else BILPOZ), all with
// the number n in their ids.
struct PozycjaGlowna {
    // Must be unique within kPozycje, since three inserts build ids from it: n = 1 gives 9001 for
    // the symbol and the dictionary row, 990001 for the tree row.
    int n;
    // Picks the tree as well: BILJ and BILL both send the tree row to QVBILPOZ, BILS and BILB to
    // BILPOZ.
    const char* typSpr;  // of the symbol
    const char* symbol;
    const char* typ;     // "A" or "P"
    // Order number of the tree row. The namedPositions test counts on from it: under TA.1 with 30,
    // the unit's own positions get 40, 50 and 60.
    int kolej;
    // End of validity of the symbol alone; the dictionary and tree rows end in 2080 whatever
    // stands here. TA.2 sets it to the day before the common start date, so its symbol is not
    // valid while its position still exists in the tree.
    QDate dkon = QDate(2080, 12, 31);
};

// One id serves both the symbol and its dictionary row, so a buffered ID_S_BILPOZ of 9001 in the
// expected results means the position with n = 1, TA.1.
int IdS(int n) { return 9000 + n; }

// Writes the three linked rows of one position into the main database. The symbol and the
// dictionary row point at each other through ID_S_BILPOZ and ID_BILBESTIA, and the tree row points
// at the dictionary row, so a reader can get from a symbol to its place in the tree.
void DodajPozycje(db::Connection* baza, const PozycjaGlowna& p)
{
    // Start of validity of all three rows, and the year the tree row is filed under as '11'. Both
    // must fit the year of the packages for the symbols to be found.
    const QDate od(2011, 1, 1);
    const QString nazwa = QStringLiteral("Pozycja %1").arg(QLatin1String(p.symbol));
    baza->exec(QStringLiteral("INSERT INTO S_BILBESTIA (ID_BILBESTIA, RODZAJ, NAZWA, TYPSPR, SYMBOL, DPOCZ, DKON, ID_S_BILPOZ) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {IdS(p.n), p.typ, nazwa, p.typSpr, p.symbol, od, p.dkon, IdS(p.n)});
    baza->exec(QStringLiteral("INSERT INTO S_BILANSPOZ (ID_S_BILPOZ, TYP, NAZWA, MOZNADODAC, WIDOCZNE, KOLEJ, PARENT, TYPSPR, DPOCZ, DKON, "
                              "MNOZNIK, DOPUSZCZAZNAK, ID_BILBESTIA) VALUES (?, ?, ?, 'T', 'T', ?, 0, ?, ?, ?, 1, 0, ?)"),
               {IdS(p.n), p.typ, nazwa, p.kolej, p.typSpr, od, QDate(2080, 12, 31), IdS(p.n)});
    // Decides both the table and the column list of the third insert, because the ID_QV column is
    // filled just for QVBILPOZ.
    const bool jednostki = QLatin1String(p.typSpr) == QLatin1String("BILJ") || QLatin1String(p.typSpr) == QLatin1String("BILL");
    // The tree row carries period '4', ID_VEK 1 and, for units, ID_QV 0. These differ from the
    // buffered values the tests expect (period 1, ID_QV -1), so a copy that kept the tree's own
    // keys would show up.
    baza->exec(QStringLiteral("INSERT INTO %1 (ID_BILPOZ, ID_VEK, %2ROK, OKRES, OKRES2, TYP, NAZWA, MOZNADODAC, WIDOCZNE, KOLEJ, PARENT, "
                              "TYPSPR, DPOCZ, DKON, STATUS, MAP, ID_S_BILPOZ, MNOZNIK, DOPUSZCZAZNAK) "
                              "VALUES (?, 1, %3'11', '4', 0, ?, ?, 'T', 'T', ?, 0, ?, ?, ?, 'B', 'N', ?, 1, 0)")
                   .arg(jednostki ? QStringLiteral("QVBILPOZ") : QStringLiteral("BILPOZ"), jednostki ? QStringLiteral("ID_QV, ") : QString(),
                        jednostki ? QStringLiteral("0, ") : QString()),
               {990000 + p.n, p.typ, nazwa, p.kolej, p.typSpr, od, QDate(2080, 12, 31), IdS(p.n)});
}

// The symbols the tests use; seeded ones are never touched.
const QList<PozycjaGlowna> kPozycje{
    {1, "BILJ", "TA.1", "A", 30},  {2, "BILJ", "TP.1", "P", 100}, {3, "BILJ", "TA.2", "A", 40, QDate(2010, 12, 31)},
    {4, "BILL", "TA.3", "A", 50},  {11, "BILS", "SA.1", "A", 10}, {12, "BILS", "SP.1", "P", 20},
    {21, "BILB", "WA.1", "A", 10}, {22, "BILB", "WA.2", "A", 20}, {23, "BILB", "WP.1", "P", 30},
};

// Fields of one Pozycja element. A null symbol leaves the Symbol field out altogether, while an
// empty but non-null one would still be written; a name is left out when null or empty, which
// makes the row one of a standard position.
Pola Poz(const QString& symbol, const QString& p, const QString& nazwa = QString())
{
    Pola pola;
    if (!symbol.isNull())
        pola << qMakePair(QStringLiteral("Symbol"), symbol);
    if (!nazwa.isEmpty())
        pola << qMakePair(QStringLiteral("Nazwa"), nazwa);
    // The closing amount is the opening one with a zero appended, so P "10" gives K "100". An
    // expected row can thus show both amounts swapped or mixed between rows.
    pola << qMakePair(QStringLiteral("P"), p) << qMakePair(QStringLiteral("K"), p + QStringLiteral("0"));
    return pola;
}

// The id given here becomes the XMLELEMENTID of the buffered header, by which Naglowek and the
// joins in the tests find the report again.
RaportKodowany Bilans(const QString& element, const QString& id, const QList<SekcjaKodowana>& sekcje)
{
    return stanowisko_paczek::Raport(element, id, {}, sekcje);
}

using stanowisko_paczek::Jednostka;

// The unit of the tests that read two balance sheets of it, of two quarters (the buffer holds one
// report of a kind per unit and period).
const QString kRegon = QStringLiteral("12345678900012");

// Takes the package of the shared fixture and replaces just its period. Tests that read a second
// sheet of the same unit pass "2" here, so that the second report stands beside the first.
PaczkaKodowana Paczka(const QList<JednostkaKodowana>& jednostki, const QString& kwartal = QStringLiteral("1"))
{
    PaczkaKodowana p = stanowisko_paczek::Paczka(jednostki);
    p.okres = kwartal;
    return p;
}

// Adds the balance positions to the shared fixture and gives the tests short ways to read the
// buffer. Each test function builds its own after the engine check, and the base constructor has
// to finish first because the inserts use its main database.
struct Stanowisko : stanowisko_paczek::Stanowisko {
    explicit Stanowisko(const QString& engine) : stanowisko_paczek::Stanowisko(engine)
    {
        for (const PozycjaGlowna& p : kPozycje)
            DodajPozycje(s.Baza(), p);
    }
    // Every row of the query, its values joined by blanks (null as "-").
    QStringList Wiersze(const QString& sql, const QVariantList& wartosci = {}) const
    {
        // The buffer id is bound ahead of the caller's values, so the first placeholder in each
        // query passed here has to be the one for BUF_ID; further values follow in the order of
        // their placeholders.
        QSqlQuery q = Bufor()->exec(sql, QVariantList{Moj()} + wartosci);
        QStringList out;
        while (q.next()) {
            QStringList w;
            // Null is tested before the conversion to text, since a null would otherwise read as
            // an empty string. Trimming keeps blank padding of fixed-width columns out of the
            // comparisons.
            for (int i = 0; i < q.record().count(); ++i)
                w << (q.isNull(i) ? QStringLiteral("-") : q.value(i).toString().trimmed());
            out << w.join(u' ');
        }
        return out;
    }
    // The header of a report by the Id of its element.
    QVariant Naglowek(const QString& id, const QString& xml = QStringLiteral("BUF_QVSPRAWOZDXML")) const
    {
        // Gives a null QVariant when no header has this element id. The XML table has to match the
        // unit's family: a local-government unit needs BUF_SPRAWOZDXML in place of the default.
        QSqlQuery q = Bufor()->exec(QStringLiteral("SELECT IDSPRAW FROM %1 WHERE BUF_ID = ? AND XMLELEMENTID = ?").arg(xml), {Moj(), id});
        return q.next() ? q.value(0) : QVariant();
    }
};

class TestCodedReadersBalance : public QObject {
    Q_OBJECT

    rejestr_testowy::Rejestr m_rejestr;

private slots:
    // Runs once before all test functions; if the registry cannot be set up, Qt Test runs none of
    // them. The registry is a member, so it lives as long as the test object.
    void initTestCase()
    {
        QVERIFY(m_rejestr.Ustaw());
    }

    // Two B-Jed of one unit: each standard position is buffered once, copied from the tree with
    // the row's metadata, and both reports' rows point at it; a symbol that is not a valid one of
    // the type, or stands in the other section, gives a row without position.
    void standardPositions_data() { testdb::addEngineRows(); }
    void standardPositions()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        // Apart from TA.1, each entry misses its position for another reason: the symbol TA.2
        // ended in 2010, TA.3 belongs to BILL and not BILJ, ZZZ is unknown, and the last entry has
        // no symbol at all.
        const SekcjaKodowana aktywa{QStringLiteral("Aktywa"),
                                    {Poz("TA.1", "10"), Poz("TA.2", "2"), Poz("TA.3", "3"), Poz("ZZZ", "4"), Poz(QString(), "5")}};
        // TA.1 is a valid symbol, but of kind A, so among the liabilities it must not match even
        // though the same package has already buffered its position.
        const SekcjaKodowana pasywa{QStringLiteral("Pasywa"), {Poz("TP.1", "6"), Poz("TA.1", "7")}};
        QVERIFY(st.Wczytaj(Paczka({Jednostka(kRegon, {Bilans("B-Jed", "J1", {aktywa, pasywa})})}), "a.xml"));
        // The second report names the same two symbols in another quarter. It must reuse the
        // positions buffered for J1 instead of adding its own.
        QVERIFY(st.Wczytaj(Paczka({Jednostka(kRegon, {Bilans("B-Jed", "J2", {{QStringLiteral("Aktywa"), {Poz("TA.1", "8")}},
                                                                                    {QStringLiteral("Pasywa"), {Poz("TP.1", "9")}}})})}, "2"),
                           "b.xml"));
        QCOMPARE(st.odpowiedzi.count(), 0);

        // Name, order, status and type come over from the tree, while the unit, year and period
        // are the report's. The period stays 1, that of the first package, after the second one
        // for period 2 has been read.
        QCOMPARE(st.Wiersze("SELECT ID_S_BILPOZ, TYP, NAZWA, KOLEJ, STATUS, TYPSPR, MOZNADODAC, ID_QV, ROK, OKRES FROM BUF_QVBILPOZ "
                            "WHERE BUF_ID = ? ORDER BY ID_BILPOZ"),
                 (QStringList{"9001 A Pozycja TA.1 30 B BILJ T -1 11 1", "9002 P Pozycja TP.1 100 B BILJ T -1 11 1"}));
        // Both positions carry the smallest ID_VEK among the buffered headers, so the second
        // report has not taken them over.
        QCOMPARE(st.Ile("BUF_QVBILPOZ p", " AND p.ID_VEK = (SELECT MIN(h.ID_VEK) FROM BUF_QVSPRAWOZD h WHERE h.BUF_ID = p.BUF_ID)"), 2);
        QCOMPARE(st.Ile("BUF_QVSPRAWOZD", " AND TYPSPR = 'BILJ' AND CZAST = 0 AND ID_QV = -1"), 2);

        // Each row: its report, dictionary position, its position's symbol in the tree, amounts.
        const QString wiersze = QStringLiteral(
            "SELECT x.XMLELEMENTID, b.ID_S_BILPOZ, p.NAZWA, b.SPOCZ, b.SKON, b.ID_QV FROM BUF_QVBILJ b "
            "JOIN BUF_QVSPRAWOZDXML x ON x.IDSPRAW = b.IDSPRAW AND x.BUF_ID = b.BUF_ID "
            "LEFT JOIN BUF_QVBILPOZ p ON p.ID_BILPOZ = b.ID_BILPOZ WHERE b.BUF_ID = ? ORDER BY b.IDD");
        // The order by IDD stands for the order of entries in the packages. The left join keeps
        // rows without a position in the list, where they show "-" for both the dictionary id and
        // the name; their amounts are still stored.
        QCOMPARE(st.Wiersze(wiersze), (QStringList{"J1 9001 Pozycja TA.1 10 100 -1", "J1 - - 2 20 -1", "J1 - - 3 30 -1", "J1 - - 4 40 -1",
                                                   "J1 - - 5 50 -1", "J1 9002 Pozycja TP.1 6 60 -1", "J1 - - 7 70 -1",
                                                   "J2 9001 Pozycja TA.1 8 80 -1", "J2 9002 Pozycja TP.1 9 90 -1"}));
        // Four from Aktywa (TA.2, TA.3, ZZZ and the one without symbol) and one from Pasywa
        // (TA.1).
        QCOMPARE(st.Ile("BUF_QVBILJ", " AND ID_BILPOZ IS NULL"), 5);
    }

    // Positions the unit named: under the standard position (added first when the named one
    // comes before it), ordered by tens after its existing sub-positions, a new one for each
    // report that names it; the row points at its own.
    void namedPositions_data() { testdb::addEngineRows(); }
    void namedPositions()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        // The first entry is already a named one, so the standard position has to be created as
        // its parent before any row points at the standard position itself. The plain TA.1 that
        // follows must then find that parent and not add a second one.
        QVERIFY(st.Wczytaj(Paczka({Jednostka(kRegon, {Bilans("B-Jed", "J1",
                                                                  {{QStringLiteral("Aktywa"),
                                                                    {Poz("TA.1", "1", "Własna A"), Poz("TA.1", "2"), Poz("TA.1", "3", "Własna B")}}})})}),
                           "a.xml"));
        QVERIFY(st.Wczytaj(Paczka({Jednostka(kRegon, {Bilans("B-Jed", "J2", {{QStringLiteral("Aktywa"), {Poz("TA.1", "4", "Własna A")}}})})}, "2"),
                           "b.xml"));
        const QStringList standard = st.Wiersze("SELECT ID_BILPOZ FROM BUF_QVBILPOZ WHERE BUF_ID = ? AND NAZWA = 'Pozycja TA.1'");
        // Guards at(0) below as well: a failed comparison leaves the test function, so an empty
        // list is not indexed.
        QCOMPARE(standard.size(), 1);
        QCOMPARE(st.Wiersze("SELECT NAZWA, KOLEJ, STATUS, ID_S_BILPOZ, ID_QV FROM BUF_QVBILPOZ WHERE BUF_ID = ? AND PARENT = ? ORDER BY ID_BILPOZ",
                            {standard.at(0)}),
                 (QStringList{"Własna A 40 I 9001 -1", "Własna B 50 I 9001 -1", "Własna A 60 I 9001 -1"}));
        // One standard position and three named ones; nothing else of the tree is copied.
        QCOMPARE(st.Ile("BUF_QVBILPOZ"), 4);
        // Plain joins suffice here, as each row must have a position: one without would drop out
        // and make the list too short. The unnamed row points at the parent, the others at the
        // position made for them.
        QCOMPARE(st.Wiersze("SELECT x.XMLELEMENTID, b.SPOCZ, p.NAZWA, p.KOLEJ, b.ID_S_BILPOZ FROM BUF_QVBILJ b "
                            "JOIN BUF_QVSPRAWOZDXML x ON x.IDSPRAW = b.IDSPRAW AND x.BUF_ID = b.BUF_ID "
                            "JOIN BUF_QVBILPOZ p ON p.ID_BILPOZ = b.ID_BILPOZ WHERE b.BUF_ID = ? ORDER BY b.IDD"),
                 (QStringList{"J1 1 Własna A 40 9001", "J1 2 Pozycja TA.1 30 9001", "J1 3 Własna B 50 9001", "J2 4 Własna A 60 9001"}));
    }

    // Each reader writes its fixed position, row and remarks tables whatever the unit, the header
    // going to the unit's family; liabilities are found by their kind, and a sheet without
    // Pasywa keeps every asset row.
    void tables_data()
    {
        // The columns are filled in this order by the stream of values at the end of this
        // function, so a new column needs its value at the same place there.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("typJednostki");
        QTest::addColumn<QString>("naglowki");
        QTest::addColumn<QString>("pozycje");
        QTest::addColumn<QString>("wiersze");
        QTest::addColumn<QString>("uwagi");
        QTest::addColumn<QStringList>("aktywa");
        QTest::addColumn<QStringList>("pasywa");
        struct Przypadek {
            const char *nazwa, *element, *typ, *naglowki, *pozycje, *wiersze, *uwagi;
            QStringList aktywa, pasywa;
        };
        // The first case separates the two choices: unit type G moves the header to BUF_SPRAWOZD,
        // yet positions, rows and remarks stay in the QV tables of the B-Jed reader. The second is
        // the reverse, a QV header with tables outside that family.
        const QList<Przypadek> przypadki{
            {"B-Jed of the local-government unit", "B-Jed", "G", "BUF_SPRAWOZD", "BUF_QVBILPOZ", "BUF_QVBILJ", "BUF_QVUWAGI", {"TA.1"}, {"TP.1"}},
            {"B-Skon of a budget unit", "B-Skon", "QV", "BUF_QVSPRAWOZD", "BUF_BILPOZ", "BUF_BILS", "BUF_UWAGI", {"SA.1"}, {"SP.1"}},
            {"B-Wyk without Pasywa", "B-Wyk", "QV", "BUF_QVSPRAWOZD", "BUF_BILPOZ", "BUF_BILB", "BUF_UWAGI", {"WA.1", "WA.2"}, {}},
        };
        // Three cases for each of two engines. The engine is part of the row name, which keeps the
        // names distinct and tells which database failed.
        for (const char* engine : {"sqlite", "firebird"})
            for (const Przypadek& p : przypadki)
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(engine), QLatin1String(p.nazwa))))
                    << QString::fromLatin1(engine) << p.element << p.typ << p.naglowki << p.pozycje << p.wiersze << p.uwagi << p.aktywa << p.pasywa;
    }
    void tables()
    {
        QFETCH(QString, engine);
        QFETCH(QString, element);
        QFETCH(QString, typJednostki);
        QFETCH(QString, naglowki);
        QFETCH(QString, pozycje);
        QFETCH(QString, wiersze);
        QFETCH(QString, uwagi);
        QFETCH(QStringList, aktywa);
        QFETCH(QStringList, pasywa);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        // Assets get the opening amount 1 and liabilities 2. The query below relies on this to
        // know which kind of position a row should have, as it takes the kind from SPOCZ.
        SekcjaKodowana a{QStringLiteral("Aktywa"), {}}, p{QStringLiteral("Pasywa"), {}};
        for (const QString& s : aktywa)
            a.pozycje << Poz(s, "1");
        for (const QString& s : pasywa)
            p.pozycje << Poz(s, "2");
        // Without liabilities the Pasywa section is left out entirely rather than sent empty.
        QList<SekcjaKodowana> sekcje{a};
        if (!pasywa.isEmpty())
            sekcje << p;
        // The description remark: "8" of B-Jed, "3" of the others.
        sekcje << SekcjaKodowana{QStringLiteral("Uzupelnienie"), {{{"Symbol", element == QLatin1String("B-Jed") ? "8" : "3"}, {"Opis", "opis"}}}};
        QVERIFY(st.Wczytaj(Paczka({Jednostka("123456789", {Bilans(element, "B1", sekcje)}, typJednostki)}), "a.xml"));

        const QString xml = naglowki == QLatin1String("BUF_SPRAWOZD") ? QStringLiteral("BUF_SPRAWOZDXML") : QStringLiteral("BUF_QVSPRAWOZDXML");
        const QVariant id = st.Naglowek(QStringLiteral("B1"), xml);
        QVERIFY(!id.isNull());
        QCOMPARE(st.Ile(naglowki, " AND IDSPRAW = ? AND CZAST = 0", {id}), 1);
        // Each row uses a symbol of its own, so the number of rows is also the number of positions
        // expected: 1 + 1 for B-Jed and B-Skon, 2 + 0 for B-Wyk.
        const int ile = int(aktywa.size() + pasywa.size());
        // Every row found its position of the right kind.
        QCOMPARE(st.Ile(wiersze + QStringLiteral(" b"),
                        QStringLiteral(" AND b.IDSPRAW = ? AND EXISTS (SELECT 1 FROM %1 p WHERE p.ID_BILPOZ = b.ID_BILPOZ AND p.ID_S_BILPOZ = b.ID_S_BILPOZ "
                                       "AND p.TYP = CASE WHEN b.SPOCZ = 1 THEN 'A' ELSE 'P' END)")
                            .arg(pozycje),
                        {id}),
                 ile);
        // The query above counts matching rows; this one rules out surplus positions, such as
        // other parts of the tree copied along.
        QCOMPARE(st.Ile(pozycje), ile);
        QCOMPARE(st.Ile(uwagi, " AND IDSPRAW = ? AND UWAGIM1 = 'opis'", {id}), 1);
        // Nothing in the other readers' tables.
        for (const char* t : {"BUF_QVBILPOZ", "BUF_BILPOZ", "BUF_QVBILJ", "BUF_BILS", "BUF_BILB", "BUF_QVUWAGI", "BUF_UWAGI"})
            if (QLatin1String(t) != pozycje && QLatin1String(t) != wiersze && QLatin1String(t) != uwagi)
                QCOMPARE(st.Ile(QLatin1String(t)), 0);
    }

    // The remark columns of each reader, one remarks row per report; a Pozycja without Symbol
    // writes nothing.
    void remarkColumns_data() { testdb::addEngineRows(); }
    void remarkColumns()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        // One expected mapping: in the given reader and section, the element of the Pozycja with
        // this symbol goes to this column of the remarks table.
        struct Kolumna {
            const char *czytnik, *sekcja, *symbol, *element, *kolumna;
        };
        QList<Kolumna> oczekiwane;
        static const char* const n[] = {"1", "2", "3", "4", "5", "6", "7"};
        static const char* const a[] = {"UWAGIA1", "UWAGIA2", "UWAGIA3", "UWAGIA4", "UWAGIA5", "UWAGIA6", "UWAGIA7"};
        static const char* const f[] = {"UWAGIF1", "UWAGIF2", "UWAGIF3", "UWAGIF4", "UWAGIF5", "UWAGIF6", "UWAGIF7"};
        // Each symbol of UzupelnienieStale feeds two columns, its Uwagi a text and its Wartosc a
        // number: symbol "3" fills UWAGIA3 and UWAGIF3. That makes 14 mappings, and the seven
        // below bring the total to 21.
        for (int i = 0; i < 7; ++i)
            oczekiwane << Kolumna{"B-Jed", "UzupelnienieStale", n[i], "Uwagi", a[i]} << Kolumna{"B-Jed", "UzupelnienieStale", n[i], "Wartosc", f[i]};
        oczekiwane << Kolumna{"B-Jed", "Uzupelnienie", "8", "Opis", "UWAGIM1"} << Kolumna{"B-Skon", "Uzupelnienie", "1", "Opis", "UWAGIA1"}
                   << Kolumna{"B-Skon", "Uzupelnienie", "2", "Opis", "UWAGIA2"} << Kolumna{"B-Skon", "Uzupelnienie", "3", "Opis", "UWAGIM1"}
                   << Kolumna{"B-Wyk", "Uzupelnienie", "1", "Uwagi", "UWAGIA1"} << Kolumna{"B-Wyk", "Uzupelnienie", "2", "Uwagi", "UWAGIA2"}
                   << Kolumna{"B-Wyk", "Uzupelnienie", "3", "Opis", "UWAGIM1"};
        // The loops below check just the mappings listed here, so the equal size is what reveals
        // one added to the readers but not to this test.
        QCOMPARE(dtm_import_czytniki_bilansu::KolumnyUwag().size(), oczekiwane.size());

        // One report per reader; each remark column gets a text of its own (a number for UWAGIF).
        auto tekst = [](const Kolumna& k) {
            // Gives "3,5" for UWAGIF3, with a decimal comma as the packages have it, and "B-Skon
            // 2" for a text column. The texts are far shorter than the cut positions of
            // remarkCuts, so they must arrive whole.
            return QLatin1String(k.kolumna).startsWith(QLatin1String("UWAGIF")) ? QStringLiteral("%1,5").arg(QLatin1String(k.symbol))
                                                                                : QStringLiteral("%1 %2").arg(QLatin1String(k.czytnik), QLatin1String(k.symbol));
        };
        QList<RaportKodowany> raporty;
        for (const char* czytnik : {"B-Jed", "B-Skon", "B-Wyk"}) {
            // Each report starts with an empty Aktywa section, so the remarks have to be stored
            // without any balance row.
            QList<SekcjaKodowana> sekcje{{QStringLiteral("Aktywa"), {}}};
            for (const Kolumna& k : oczekiwane) {
                if (QLatin1String(k.czytnik) != QLatin1String(czytnik))
                    continue;
                auto s = std::find_if(sekcje.begin(), sekcje.end(), [&](const SekcjaKodowana& x) { return x.nazwa == QLatin1String(k.sekcja); });
                if (s == sekcje.end()) {
                    // A new section begins with an entry that has remark texts but no Symbol. The
                    // iterator is taken anew after appending, because growing the list may
                    // invalidate the old one.
                    sekcje << SekcjaKodowana{QLatin1String(k.sekcja), {{{"Opis", "bez symbolu"}, {"Uwagi", "bez symbolu"}}}};
                    s = sekcje.end() - 1;
                }
                // Compares the first field of an entry, so Symbol must stay the first one added. A
                // later mapping with the same symbol then extends the same Pozycja: Uwagi and
                // Wartosc of symbol "1" end up in one element.
                auto p = std::find_if(s->pozycje.begin(), s->pozycje.end(), [&](const Pola& x) { return x.value(0).second == QLatin1String(k.symbol); });
                if (p == s->pozycje.end()) {
                    s->pozycje << Pola{{QStringLiteral("Symbol"), QLatin1String(k.symbol)}};
                    p = s->pozycje.end() - 1;
                }
                *p << qMakePair(QLatin1String(k.element), tekst(k));
            }
            // The reader's name serves as element and as id, which lets the checks below look up
            // the header by the reader's name.
            raporty << Bilans(QLatin1String(czytnik), QLatin1String(czytnik), sekcje);
        }
        Stanowisko st(engine);
        QVERIFY(st.Wczytaj(Paczka({Jednostka("123456789", raporty)}), "a.xml"));
        QCOMPARE(st.odpowiedzi.count(), 0);
        for (const Kolumna& k : oczekiwane) {
            const bool jed = QLatin1String(k.czytnik) == QLatin1String("B-Jed");
            const QString tabela = jed ? QStringLiteral("BUF_QVUWAGI") : QStringLiteral("BUF_UWAGI");
            const QVariant id = st.Naglowek(QLatin1String(k.czytnik));
            // Several entries and two sections of B-Jed must share a single remarks row, not give
            // one each.
            QVERIFY2(st.Ile(tabela, " AND IDSPRAW = ?", {id}) == 1, k.czytnik);
            const QStringList w = st.Wiersze(QStringLiteral("SELECT %1 FROM %2 WHERE BUF_ID = ? AND IDSPRAW = ?").arg(QLatin1String(k.kolumna), tabela), {id});
            // The number was sent as "3,5" but is stored as a number, so both sides are compared
            // as doubles and its printed form does not matter.
            if (QLatin1String(k.kolumna).startsWith(QLatin1String("UWAGIF")))
                QCOMPARE(w.value(0).toDouble(), tekst(k).replace(u',', u'.').toDouble());
            else
                QCOMPARE(w.value(0), tekst(k));
        }
        // B-Jed is the one reader here that writes to BUF_QVUWAGI, and its row carries the keys of
        // the unit and period too.
        QCOMPARE(st.Ile("BUF_QVUWAGI", " AND ID_QV = -1 AND ROK = '11' AND KWARTAL = '1'"), 1);
    }

    // Long remarks keep their part from a fixed character on; shorter ones stay whole.
    void remarkCuts_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("pole");
        QTest::addColumn<QString>("kolumna");
        // Length of the text sent. Together with the first character kept it gives the length
        // expected: 60 and 48 leave 13 characters.
        QTest::addColumn<int>("dlugosc");
        QTest::addColumn<int>("od");  // the first character kept
        struct Przypadek {
            const char *element, *symbol, *pole, *kolumna;
            int dlugosc, od;
        };
        // The cases stand on both sides of the limits. A text as long as the fixed position stays
        // whole, and one character more cuts it: for B-Wyk 35 stays, 36 keeps characters 35 and
        // 36; for B-Skon symbol 2 the same happens at 34 and 35. UWAGIM1 is not cut even at 300.
        for (const char* engine : {"sqlite", "firebird"})
            for (const Przypadek& p : {Przypadek{"B-Skon", "1", "Opis", "UWAGIA1", 60, 48}, Przypadek{"B-Skon", "1", "Opis", "UWAGIA1", 48, 1},
                                       Przypadek{"B-Skon", "1", "Opis", "UWAGIA1", 40, 1}, Przypadek{"B-Skon", "2", "Opis", "UWAGIA2", 35, 34},
                                       Przypadek{"B-Skon", "2", "Opis", "UWAGIA2", 34, 1}, Przypadek{"B-Wyk", "2", "Uwagi", "UWAGIA2", 35, 1},
                                       Przypadek{"B-Wyk", "2", "Uwagi", "UWAGIA2", 36, 35}, Przypadek{"B-Wyk", "1", "Uwagi", "UWAGIA1", 36, 35},
                                       Przypadek{"B-Skon", "3", "Opis", "UWAGIM1", 300, 1}})
                QTest::newRow(qPrintable(QStringLiteral("%1: %2 %3 of %4").arg(QLatin1String(engine), QLatin1String(p.element), QLatin1String(p.symbol)).arg(p.dlugosc)))
                    << QString::fromLatin1(engine) << p.element << p.symbol << p.pole << p.kolumna << p.dlugosc << p.od;
    }
    void remarkCuts()
    {
        QFETCH(QString, engine);
        QFETCH(QString, element);
        QFETCH(QString, symbol);
        QFETCH(QString, pole);
        QFETCH(QString, kolumna);
        QFETCH(int, dlugosc);
        QFETCH(int, od);
        TESTDB_SKIP_UNAVAILABLE(engine);
        QString tekst;
        // Neighbouring characters differ (b, c, d and so on, back to a at 26), so a cut that is
        // one character off gives another text.
        for (int i = 1; i <= dlugosc; ++i)
            tekst += QChar(u'a' + i % 26);
        Stanowisko st(engine);
        QVERIFY(st.Wczytaj(Paczka({Jednostka("123456789", {Bilans(element, "U1", {{QStringLiteral("Uzupelnienie"), {{{"Symbol", symbol}, {pole, tekst}}}}})})}),
                           "a.xml"));
        // The first character kept counts from 1 and mid() from 0, hence the minus one: 48 becomes
        // mid(47), and 1 becomes mid(0), the whole text.
        QCOMPARE(st.Wiersze(QStringLiteral("SELECT %1 FROM BUF_UWAGI WHERE BUF_ID = ? AND IDSPRAW = ?").arg(kolumna), {st.Naglowek("U1")}),
                 QStringList{tekst.mid(od - 1)});
        // A cut position of 0 means no cut, whatever the length.
        QCOMPARE(dtm_import_czytniki_bilansu::PrzytnijUwage(tekst, 0), tekst);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output is included at the
// very end, after the full class definition and outside the namespace.
TERAVO_TEST_MAIN(TestCodedReadersBalance, Widgets);

} // namespace bilanse_kodowane_testy
#include "tst_coded_readers_balance.moc"
