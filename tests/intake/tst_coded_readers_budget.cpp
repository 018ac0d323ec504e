// The coded package readers of Rb-28nws, Rb-NDS, Rb-PDP, Rb-ST, Rb-WS, F-Zzf and F-Rzs in both
// storage modes, from packages the fixture writes and position dictionaries the tests lay out;
// and their symbol tables checked against the buffer tables they write.

#include "TestMain.h"
#include "TestDatabases.h"

#include "RejestrTestowy.h"
#include "StanowiskoPaczek.h"

#include "intake/import/coded/dtmImportCzytnikiProste.h"

#include "platform/db/connection/Connection.h"
#include "schema/catalogue/Katalog.h"

#include <QTest>

namespace czytniki_budzetowe_testy {

using fixtury::JednostkaKodowana;
using fixtury::PaczkaKodowana;
using fixtury::Pola;
using fixtury::RaportKodowany;
using fixtury::SekcjaKodowana;

// Gives each report the same single attribute, a fixed DataSprawozdania, so the tests differ only
// in the element, the id and the sections they pass.
RaportKodowany Raport(const QString& element, const QString& id, const QList<SekcjaKodowana>& sekcje)
{
    return stanowisko_paczek::Raport(element, id, {{"DataSprawozdania", "2011-04-15"}}, sekcje);
}

// The year and the unit type can be varied by a test, but the period is fixed at 4. The expected
// rows rely on this: a default package must come back with ROK 11 and OKRES or KWARTAL 4.
PaczkaKodowana Paczka(const QList<RaportKodowany>& raporty, const QString& rok = QStringLiteral("2011"),
                      const QString& typJednostki = QStringLiteral("QV"))
{
    PaczkaKodowana p = stanowisko_paczek::Paczka(raporty, typJednostki);
    p.rok = rok;
    p.okres = QStringLiteral("4");
    return p;
}

// A position dictionary row; every one valid from 2000 to 2080.
struct Pozycja {
    int id;
    // Read as Latin-1, while nazwa is read as UTF-8 because the names carry Polish letters.
    const char* typ;
    const char* nazwa;
    int kolej;
    // Id of another row in the same list, or 0 for none. A buffer row that found no dictionary row
    // is also expected to have PARENT 0.
    int parent = 0;
    // Stored as the letter T or N, never as null, so a "-" from COALESCE in the expected rows
    // means that no dictionary row was found.
    bool pogrub = false;
    // The default 1 differs from the 0 expected on rows without a dictionary match, which keeps
    // the two cases apart.
    double mnoznik = 1;
};

struct Stanowisko : stanowisko_paczek::Stanowisko {
    using stanowisko_paczek::Stanowisko::Stanowisko;
    // The dictionary of the forms read here holds exactly these rows.
    void Slownik(const QList<Pozycja>& pozycje)
    {
        db::Connection* baza = s.Baza();
        // Rows already in the table would compete with those of the test, so they go first;
        // Slownik({}) therefore leaves these forms with no dictionary at all. The F-Zzf types
        // share the beginning FJ, hence the LIKE.
        baza->exec(QStringLiteral("DELETE FROM S_SPRPOZ WHERE TYPSPR IN ('F', 'WS', 'ZS') OR TYPSPR LIKE 'FJ%'"));
        for (const Pozycja& p : pozycje)
            testdb::insertRow(baza, QStringLiteral("S_SPRPOZ"),
                              {"ID_S_SPRPO", "TYPSPR", "NAZWA", "PARENT", "KOLEJ", "DPOCZ", "DKON", "POGRUB", "MNOZNIKSUM"},
                              {p.id, QString::fromLatin1(p.typ), QString::fromUtf8(p.nazwa), p.parent, p.kolej, QDate(2000, 1, 1),
                               QDate(2080, 12, 31), QString::fromLatin1(p.pogrub ? "T" : "N"), p.mnoznik});
    }
    // The statement must hold exactly one placeholder, the BUF_ID, which is bound to Moj(). A row
    // comes back as one string with its values joined by slashes and an SQL null written as
    // "null", so the column order of the SELECT is the order of the expected text.
    QStringList Wiersze(const QString& sql) const { return testdb::rows(Bufor(), sql, {Moj()}); }
};

// An amount column of a buffer table.
bool Kwota(const QString& tabela, const QString& kolumna)
{
    // An unknown table, an unknown column and a column of another type all give false, so a
    // misspelt name in a symbol table fails the test instead of crashing it.
    const schema::Tabela* t = schema::Katalog::Biezacy().TabelaONazwie(tabela);
    const schema::Kolumna* k = t ? t->kolumna(kolumna) : nullptr;
    return k && k->typ == schema::Typ::Numeric;
}

class TestCodedReadersBudget : public QObject {
    Q_OBJECT

    rejestr_testowy::Rejestr m_rejestr;

private slots:
    void initTestCase()
    {
        // Qt Test runs this slot before the others and skips them all if it fails, so no reader is
        // tried without the registry.
        QVERIFY(m_rejestr.Ustaw());
    }

    // The symbol tables: every column they name is an amount of both families' buffer tables.
    void tables()
    {
        using namespace dtmImportCzytnikiProste;
        // The renames overlap, so each symbol must be translated exactly once. B2 becomes B1 and
        // B1 becomes B3; applying the table twice would carry B2 on to B3. D15 and D16 simply
        // change places, and B3, D26 and A come back unchanged.
        const QList<std::pair<const char*, const char*>> nds{{"B1", "B3"},     {"B2", "B1"},   {"D15", "D16"},   {"D16", "D15"},
                                                             {"D161", "D151"}, {"D23", "D24"}, {"D231", "D241"}, {"D24", "D26"},
                                                             {"B3", "B3"},     {"D26", "D26"}, {"A", "A"}};
        for (const auto& [z, na] : nds)
            QCOMPARE(SymbolNDS(QLatin1String(z)), QLatin1String(na));
        // A column name is the translated symbol followed by the element, W or P: symbol B1 gives
        // B3, hence B3W and B3P. Both must exist in each family's table, since the same names
        // serve both.
        for (const auto& [z, na] : SymboleNDS())
            for (const char* t : {"BUF_F2", "BUF_QVF2"})
                for (const char* k : {"W", "P"})
                    QVERIFY2(Kwota(QLatin1String(t), na + QLatin1String(k)), qPrintable(na + QLatin1String(k)));

        // The loop below would also pass on a shortened table, so the number of symbols is pinned
        // first.
        QCOMPARE(TabelaPDP().size(), 12);
        for (const KolumnyPDP& k : TabelaPDP())
            for (const QString* c : {&k.w, &k.o, &k.u, &k.p, &k.r})
                for (const char* t : {"BUF_P2", "BUF_QVP2"})
                    QVERIFY2(c->isEmpty() || Kwota(QLatin1String(t), *c), qPrintable(k.symbol + u' ' + *c));
        for (const KolumnaST& k : TabelaST())
            for (const char* t : {"BUF_RBST", "BUF_QVRBST"})
                QVERIFY2(Kwota(QLatin1String(t), k.kolumna), qPrintable(k.kolumna));
        // An entry of Informacje without a symbol has no column. In st() the amount 50 takes this
        // path and must not show up in the row.
        QCOMPARE(KolumnaPozycjiST(QStringLiteral("Informacje"), QString()), QString());

        // The expected text is the start of a dictionary name, not the symbol itself: II.3 loses
        // its section and becomes "3. ", while the bare section II becomes "II." with no blank
        // after it. The blanks around " I.2 " must be ignored.
        const QList<std::pair<const char*, const char*>> fj{{"III.1", "1. zysk netto (+)"}, {"I.1", "1. Zwiększenia"},
                                                            {" I.2 ", "2. Zmniejszenia"},  {"III.2", "2. strata netto (-)"},
                                                            {"II.3", "3. "},              {"II", "II."}};
        for (const auto& [s, p] : fj)
            QCOMPARE(PrefiksFJ(QLatin1String(s)), QString::fromUtf8(p));
        QCOMPARE(PrefiksyZS().size(), 25);
        // The closing blanks belong to the prefixes, so they must not be trimmed. G.III has none
        // because its text is a whole name; named() shows why that matters.
        const QList<std::pair<const char*, const char*>> zs{{"G.III", "III. Inne"},       {"A.III", "III. Koszt "},
                                                            {"I", "I. Zysk (strata) "},    {"B.II", "II. Zużycie"},
                                                            {"C.IV", "IV. "},             {"K", "K. "}};
        for (const auto& [s, p] : zs)
            QCOMPARE(PrefiksZS(QLatin1String(s)), QString::fromUtf8(p));
    }

    // Every form in one package, in both families of tables: each header of its type, once, with
    // its rows under it; the explicit header has no AUTOSUM, the common one does; a second report
    // of a kind is skipped.
    void forms_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("typJednostki");
        for (const QString& e : {QStringLiteral("sqlite"), QStringLiteral("firebird")}) {
            QTest::newRow(qPrintable(e + QStringLiteral(" unit"))) << e << "QV";
            QTest::newRow(qPrintable(e + QStringLiteral(" local-government"))) << e << "G";
        }
    }
    void forms()
    {
        QFETCH(QString, engine);
        QFETCH(QString, typJednostki);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        // With an empty dictionary no row can be named from it, so the counts and amounts below do
        // not depend on dictionary content.
        st.Slownik({});
        // One position serves the five reports that are read from Pozycje by symbol; Rb-ST takes
        // its amount from a Stan section instead.
        const SekcjaKodowana jedna{"Pozycje", {{{"Symbol", "A1"}, {"W", "1"}}}};
        // The second Rb-28nws position leaves out most of its elements on purpose, to show what
        // missing ones turn into. The second Rb-ST comes last and has a different amount, so a
        // reader that took it by mistake would be noticed.
        QVERIFY(st.Wczytaj(Paczka({Raport("Rb-28nws", "NWS1",
                                          {{"Pozycje",
                                            {{{"Dzial", "801"}, {"Rozdzial", "80101"}, {"Paragraf", "421"}, {"P4", "0"}, {"P", "12,50"}, {"W", "10"}},
                                             {{"Dzial", "900"}, {"P", "3"}}}}}),
                                   Raport("Rb-NDS", "F1", {jedna}), Raport("Rb-PDP", "P1", {jedna}),
                                   Raport("Rb-ST", "S1", {{"Stan", {{{"K", "1"}}}}}), Raport("Rb-WS", "WS1", {jedna}),
                                   Raport("F-Zzf", "FJ1", {jedna}), Raport("F-Rzs", "ZS1", {jedna}),
                                   Raport("Rb-ST", "S2", {{"Stan", {{{"K", "2"}}}}})},
                                  QStringLiteral("2011"), typJednostki)));
        // The skipped report is named by its id, and this must be the sole message: the other
        // seven reports are read without remark.
        QCOMPARE(st.odpowiedzi.texts(), QStringList{QStringLiteral("Pominięto sprawozdania, których program nie wczytuje z pakietu XML: S2")});
        const bool qv = typJednostki == QLatin1String("QV");
        const QString b = qv ? QStringLiteral("BUF_QV") : QStringLiteral("BUF_");
        // The unit column is selected for the QV tables only; for the other family a literal '-'
        // takes its place, so one query shape and one expected list serve both.
        const QString jednostka = qv ? QStringLiteral("ID_QV") : QStringLiteral("'-'");
        const QString j = qv ? QStringLiteral("-1") : QStringLiteral("-");
        // Ordering by IDSPRAW also proves that the headers are numbered in package order. The year
        // 2011 is stored as 11, and a null AutoSum appears as "-".
        QCOMPARE(st.Wiersze(QStringLiteral("SELECT TYPSPR, CZAST, %1, ROK, OKRES, COALESCE(AutoSum, '-') FROM %2SPRAWOZD WHERE BUF_ID = ? "
                                           "ORDER BY IDSPRAW")
                                .arg(jednostka, b)),
                 (QStringList{"NWS/0/" + j + "/11/4/-", "F/0/" + j + "/11/4/-", "P/0/" + j + "/11/4/-", "ST/0/" + j + "/11/4/-",
                              "WS/0/" + j + "/11/4/T", "FJ/0/" + j + "/11/4/T", "ZS/0/" + j + "/11/4/T"}));
        // P goes to R1 and W to R4, so "12,50" with its decimal comma reads back as 12.5 next to
        // 10. In the second position the missing classification elements stay null, while the
        // missing W becomes 0.
        QCOMPARE(st.Wiersze(QStringLiteral("SELECT DZIAL, ROZDZIAL, PAR, PAR4, R1, R4, KWARTAL, %1 FROM %2NWS WHERE BUF_ID = ? ORDER BY IDD")
                                .arg(jednostka, b)),
                 (QStringList{"801/80101/421/0/12.5/10/4/" + j, "900/null/null/null/3/0/4/" + j}));
        // Each row under the header of its own type.
        for (const auto& [kod, typ] : QList<std::pair<const char*, const char*>>{
                 {"NWS", "NWS"}, {"F2", "F"}, {"P2", "P"}, {"RBST", "ST"}, {"WS", "WS"}, {"FJ", "FJ"}, {"ZS", "ZS"}}) {
            const QString t = b + QLatin1String(kod);
            // Without this check an empty table would pass the comparison below as 0 equal to 0.
            QVERIFY2(st.Ile(t) > 0, kod);
            // Counts the rows whose IDSPRAW is that of the header of the given type; equality with
            // the full count means that no row hangs under another form's header. The subquery
            // counts on a single header per type, which the header list above has established.
            QCOMPARE(st.Ile(t + QStringLiteral(" r"), QStringLiteral(" AND r.IDSPRAW = (SELECT h.IDSPRAW FROM %1SPRAWOZD h "
                                                                    "WHERE h.BUF_ID = r.BUF_ID AND h.TYPSPR = '%2')")
                                                            .arg(b, QLatin1String(typ))),
                     st.Ile(t));
        }
        // The amount 1 comes from S1. A row holding 2 would mean that the skipped S2 had been
        // written after all.
        QCOMPARE(st.Wiersze(QStringLiteral("SELECT RVEK, RN FROM %1RBST WHERE BUF_ID = ?").arg(b)), QStringList{"1/0"});
        QCOMPARE(st.Wiersze(QStringLiteral("SELECT A1W, A1P FROM %1F2 WHERE BUF_ID = ?").arg(b)), QStringList{"1/0"});
        // The package is of 2011 and has no FinansowanieDeficytu section, so neither source of
        // supplement rows applies.
        QCOMPARE(st.Ile(b + QStringLiteral("F2UZUPELNIENIE")), 0);
    }

    // Rb-NDS by the package's own period, whatever the program's: before 2019 the symbols are
    // renamed into the one F2 row (never into a key column), from 2019 each position is a
    // supplement row named by the dictionary, as the deficit's financing always is.
    void nds_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("typJednostki");
        for (const QString& e : {QStringLiteral("sqlite"), QStringLiteral("firebird")}) {
            QTest::newRow(qPrintable(e + QStringLiteral(" 2018 unit"))) << e << "2018" << "QV";
            QTest::newRow(qPrintable(e + QStringLiteral(" 2018 local-government"))) << e << "2018" << "G";
            QTest::newRow(qPrintable(e + QStringLiteral(" 2019 unit"))) << e << "2019" << "QV";
        }
    }
    void nds()
    {
        QFETCH(QString, engine);
        QFETCH(QString, rok);
        QFETCH(QString, typJednostki);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        // The program stands in the other layout's period.
        st.s.UstawOkres(rok == QLatin1String("2018") ? QStringLiteral("19") : QStringLiteral("18"), QStringLiteral("1"));
        // Three names start with A, but symbol A must find 702: "A1." belongs to another symbol
        // and "A.DOCHODY" has no blank after the dot. Row 702 also has its own order, bold flag
        // and multiplier, so a wrong match shows in several columns.
        st.Slownik({{701, "F", "A1. Dochody bieżące", 5, 702, false, 1},
                    {702, "F", "A. DOCHODY OGÓŁEM", 10, 0, true, -1},
                    {703, "F", "A.DOCHODY", 15},
                    {704, "F", "D1. PRZYCHODY", 20}});
        // B1 with B2 and D23 with D24 are sent together because the target of one rename is the
        // source of another. IDSPRA is a trap: with the element W appended it spells the key
        // column IDSPRAW, which must not receive 99. The blanks around A test trimming.
        const QList<Pola> pozycje{{{"Symbol", "B1"}, {"W", "10"}, {"P", "11"}}, {{"Symbol", "B2"}, {"W", "20"}, {"P", "21"}},
                                  {{"Symbol", "D23"}, {"W", "5"}},               {{"Symbol", "D24"}, {"W", "7"}},
                                  {{"Symbol", "IDSPRA"}, {"W", "99"}},           {{"Symbol", " A "}, {"W", "100"}, {"P", "90"}}};
        QVERIFY(st.Wczytaj(Paczka({Raport("Rb-NDS", "F1",
                                          {{"Pozycje", pozycje}, {"FinansowanieDeficytu", {{{"Symbol", "D1"}, {"W", "3"}, {"P", "4"}}}}})},
                                  rok, typJednostki)));
        const QString qv = typJednostki == QLatin1String("QV") ? QStringLiteral("QV") : QString();
        const QString f2 = QStringLiteral("BUF_%1F2").arg(qv), uzup = QStringLiteral("BUF_%1F2UZUPELNIENIE").arg(qv);
        // The header's id is not known beforehand, so the queries below subtract it from the row's
        // IDSPRAW; 0 at the end of an expected row means that it is linked to this header.
        const QVariant idSpraw = testdb::value(st.Bufor(), QStringLiteral("SELECT IDSPRAW FROM BUF_%1SPRAWOZD WHERE BUF_ID = ?").arg(qv), {st.Moj()});
        QVERIFY(idSpraw.isValid());
        const QString zUzup = QStringLiteral("SELECT COALESCE(NAZWA, '-'), ID_S_SPRPO, KOLEJ, PARENT, COALESCE(POGRUB, '-'), MNOZNIKSUM, R4, R1, "
                                             "IDSPRAW - %1 FROM %2 WHERE BUF_ID = ? ORDER BY IDD")
                                  .arg(idSpraw.toString(), uzup);
        // W is read back from R4 and P from R1, hence 3 before 4. This row is expected in both
        // layouts, after the positions when these are supplement rows too.
        const QString finansowanie = QStringLiteral("D1. PRZYCHODY/704/20/0/N/1/3/4/0");
        if (rok == QLatin1String("2018")) {
            // Traced through the renames: B1 sent 10 and 11 into B3, B2 sent 20 and 21 into B1,
            // D23 sent 5 into D24 and D24 sent 7 into D26. B2W and D23W stay 0 since nothing is
            // renamed to them, and the final 0 shows the key untouched by IDSPRA.
            QCOMPARE(st.Wiersze(QStringLiteral("SELECT B3W, B3P, B1W, B1P, B2W, D24W, D23W, D26W, AW, AP, IDSPRAW - %1 FROM %2 WHERE BUF_ID = ?")
                                    .arg(idSpraw.toString(), f2)),
                     QStringList{"10/11/20/21/0/5/0/7/100/90/0"});
            QCOMPARE(st.Wiersze(zUzup), QStringList{finansowanie});
        } else {
            QCOMPARE(st.Ile(f2), 0);
            // Positions without a dictionary row are still written, with a null name and zero
            // links. IDSPRA is an ordinary one here, with its 99 in R4, because no column name is
            // built from the symbol in this layout.
            QCOMPARE(st.Wiersze(zUzup),
                     (QStringList{"-/0/0/0/-/0/10/11/0", "-/0/0/0/-/0/20/21/0", "-/0/0/0/-/0/5/0/0", "-/0/0/0/-/0/7/0/0",
                                  "-/0/0/0/-/0/99/0/0", QString::fromUtf8("A. DOCHODY OGÓŁEM/702/10/0/T/-1/100/90/0"), finansowanie}));
        }
    }

    // Rb-PDP: each symbol's elements into its columns of the one P2 row (A8 to A111 have no O);
    // an unknown symbol writes nothing but still makes the row.
    void pdp_data() { testdb::addEngineRows(); }
    void pdp()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        // Numbers the five elements upwards from n, so a value tells where it came from: A5
        // starting at 50 has W 50, O 51, U 52, P 53 and R 54.
        const auto pozycja = [](const char* symbol, int n) {
            Pola p{{"Symbol", QLatin1String(symbol)}};
            for (const char* e : {"W", "O", "U", "P", "R"})
                p.append({QString::fromLatin1(e), QString::number(n++)});
            return p;
        };
        QVERIFY(st.Wczytaj(Paczka({Raport("Rb-PDP", "P1",
                                          {{"Pozycje", {pozycja("A1", 10), pozycja("A2", 20), pozycja("A5", 50), pozycja("A8", 80),
                                                        pozycja("A9", 90), pozycja("A111", 110), pozycja("X", 1)}}})})));
        QCOMPARE(st.Ile("BUF_QVP2"), 1);
        // The values 81, 91 and 111 are absent because those symbols have no column for O. UUU1P,
        // UUU5 and UUU8 remain 0 although the parts beside them are filled, and A4W is 0 because
        // A4 was not sent.
        QCOMPARE(st.Wiersze("SELECT A1WP, U1, UU1P, UUU1PZ, UUU1PR, UUU1P, A2W, A5W, U5, UU5, UUU5Z, UUU5R, UUU5, "
                            "A8W, UU8, UUU8Z, UUU8R, UUU8, A9W, UU9, UUU9Z, UUU9R, A111W, UU111, UUU111Z, UUU111R, A4W FROM BUF_QVP2 WHERE BUF_ID = ?"),
                 QStringList{"10/11/12/13/14/0/20/50/51/52/53/54/0/80/82/83/84/0/90/92/93/94/110/112/113/114/0"});

        Stanowisko drugie(engine);
        QVERIFY(drugie.Wczytaj(Paczka({Raport("Rb-PDP", "P1", {{"Pozycje", {pozycja("X", 1)}}})})));
        // The amounts are untouched, yet the year, the quarter and the unit are filled in, so the
        // row is complete even when no symbol was recognised.
        QCOMPARE(drugie.Wiersze("SELECT A1WP, ROK, KWARTAL, ID_QV FROM BUF_QVP2 WHERE BUF_ID = ?"), QStringList{"0/11/4/-1"});
    }

    // Rb-ST: K by the section and symbol; the row is there before the extension data fills its
    // remark.
    void st_data() { testdb::addEngineRows(); }
    void st()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        // The same symbol leads to different columns by section: "1." is RN under Stan but RFP
        // under Informacje. The entries with 40 and 50 have no column, and neither amount may
        // appear in the row.
        PaczkaKodowana p = Paczka({Raport("Rb-ST", "S1",
                                          {{"Stan", {{{"K", "1"}}, {{"Symbol", "1."}, {"K", "2"}}, {{"Symbol", "2."}, {"K", "3"}},
                                                     {{"Symbol", "3."}, {"K", "4"}}, {{"Symbol", "4."}, {"K", "40"}}}},
                                           {"Informacje", {{{"Symbol", "1."}, {"K", "5"}}, {{"K", "50"}}}}})});
        // The extension data is tied to its report by "#" and the report's id, so this key must
        // follow the id S1 given above.
        p.jednostki[0].rozwiniecie = {{QStringLiteral("#S1"), {{"INFORMACJE_DODATKOWE", "uwaga"}}}};
        QVERIFY(st.Wczytaj(p));
        QCOMPARE(st.Wiersze("SELECT RVEK, RN, RD, RR, RFP, RQV, UWAGI FROM BUF_QVRBST WHERE BUF_ID = ?"), QStringList{"1/2/3/4/5/0/uwaga"});
    }

    // Rb-WS (name followed by a blank), F-Zzf (its own prefixes) and F-Rzs (its section names;
    // "G.III" by the whole name): the row named and linked by the dictionary row found, else
    // named by its symbol; the amounts through the form's map.
    void named_data() { testdb::addEngineRows(); }
    void named()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        // The rows are laid out so that a looser search would find the wrong one. 821 also starts
        // with "III. Inne" and comes before 822 in order, so G.III must compare the whole name.
        // 815 fits the symbol IV, but its type does not begin with FJ. Rows 814 and 823 have
        // parents, to show that the link is carried over.
        st.Slownik({{801, "WS", "1.1 Wydatki bieżące", 10, 0},
                    {802, "WS", "1. Wydatki", 20, 0},
                    {811, "FJZ", "1. Zwiększenia funduszu", 10, 0, true, 1},
                    {812, "FJW", "1. zysk netto (+)", 20, 0, false, -1},
                    {813, "FJ", "II. Fundusz", 30},
                    {814, "FJS", "3. Inne zmniejszenia", 40, 813},
                    {815, "XFJ", "IV. Obcy typ", 50},
                    {821, "ZS", "III. Inne przychody operacyjne", 10},
                    {822, "ZS", "III. Inne", 20, 0, true, -1},
                    {823, "ZS", "II. Odsetki od pożyczek", 30, 822}});
        // Each position has the same amounts and remark, so the expected rows differ only in what
        // the dictionary lookup supplied.
        const auto pozycje = [](const QStringList& symbole) {
            QList<Pola> out;
            for (const QString& s : symbole)
                out << Pola{{"Symbol", s}, {"P", "1,5"}, {"B", "2"}, {"Uwagi", "u"}};
            return out;
        };
        QVERIFY(st.Wczytaj(Paczka({Raport("Rb-WS", "WS1", {{"Pozycje", pozycje({"1.", "1.1", "1"})}}),
                                   Raport("F-Zzf", "FJ1", {{"Pozycje", pozycje({"I.1", "III.1", "II", "II.3", "IV", "IX.9"})}}),
                                   Raport("F-Rzs", "ZS1", {{"Pozycje", pozycje({"G.III", "D.III", "G.II", "C.IV"})}})})));
        const QString kolumny = QStringLiteral("NAZWA, ID_S_SPRPO, KOLEJ, PARENT, PREV, CURR, UWAGI");
        // P lands in PREV and B in CURR. The symbol "1" finds nothing, since no name has a blank
        // straight after the 1, and the row is therefore named "1" with zero links.
        QCOMPARE(st.Wiersze(QStringLiteral("SELECT %1 FROM BUF_QVWS WHERE BUF_ID = ? ORDER BY IDD").arg(kolumny)),
                 (QStringList{"1. Wydatki/802/20/0/1.5/2/u", QString::fromUtf8("1.1 Wydatki bieżące/801/10/0/1.5/2/u"), "1/0/0/0/1.5/2/u"}));
        // I.1, III.1, II and II.3 find rows of four different FJ types. IV and IX.9 find none and
        // keep their symbols as names, with a null bold flag and multiplier 0 instead of the
        // dictionary's values.
        QCOMPARE(st.Wiersze(QStringLiteral("SELECT %1, COALESCE(POGRUB, '-'), MNOZNIKSUM FROM BUF_QVFJ WHERE BUF_ID = ? ORDER BY IDD").arg(kolumny)),
                 (QStringList{QString::fromUtf8("1. Zwiększenia funduszu/811/10/0/1.5/2/u/T/1"), "1. zysk netto (+)/812/20/0/1.5/2/u/N/-1",
                              "II. Fundusz/813/30/0/1.5/2/u/N/1", "3. Inne zmniejszenia/814/40/813/1.5/2/u/N/1", "IV/0/0/0/1.5/2/u/-/0",
                              "IX.9/0/0/0/1.5/2/u/-/0"}));
        // G.III takes 822 by its whole name, while D.III reaches the longer 821. C.IV has no
        // matching row, so the full symbol becomes the name, not its prefix "IV. ".
        QCOMPARE(st.Wiersze(QStringLiteral("SELECT %1 FROM BUF_QVZS WHERE BUF_ID = ? ORDER BY IDD").arg(kolumny)),
                 (QStringList{"III. Inne/822/20/0/1.5/2/u", "III. Inne przychody operacyjne/821/10/0/1.5/2/u",
                              QString::fromUtf8("II. Odsetki od pożyczek/823/30/822/1.5/2/u"), "C.IV/0/0/0/1.5/2/u"}));
    }
};

TERAVO_TEST_MAIN(TestCodedReadersBudget, Widgets);

} // namespace czytniki_budzetowe_testy
#include "tst_coded_readers_budget.moc"
