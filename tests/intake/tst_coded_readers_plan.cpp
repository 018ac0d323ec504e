// The coded package readers of the reports with a plan row (Rb-30 to Rb-34, Rb-50, Rb-27ZZ), in
// both storage modes: the plan row and the header's PODTYP, the section maps and codes, the budget
// part, and a second report of one kind for a unit skipped and named.

#include "TestMain.h"
#include "TestDatabases.h"

#include "RejestrTestowy.h"
#include "StanowiskoPaczek.h"


#include "platform/db/connection/Connection.h"

#include <QDebug>
#include <QTest>

#include <functional>

namespace plan_kodowany_testy {

using fixtury::JednostkaKodowana;
using fixtury::PaczkaKodowana;
using fixtury::Pola;
using fixtury::RaportKodowany;
using fixtury::SekcjaKodowana;

using stanowisko_paczek::Paczka;
using stanowisko_paczek::Raport;
using stanowisko_paczek::Stanowisko;

// A query on the buffer (its one parameter the workstation's BUF_ID) and its rows as
// testdb::rows gives them; "{X77}" stands for the CZB_ID of the budget part X77.
struct Sprawdzenie {
    QString sql;
    QStringList wiersze;
};

struct Przypadek {
    const char* nazwa;
    PaczkaKodowana paczka;
    QStringList pominiete;  // the skipped reports the box names
    QList<Sprawdzenie> sprawdzenia;
    QString typVekNadrzednej = QStringLiteral("G");
};

const Pola kKoszt{{"Dzial", "801"}, {"Rozdzial", "80101"}, {"Paragraf", "401"}, {"P4", "0"}, {"P", "1.5"}, {"W", "2,5"}, {"Z", "3.5"}};

QList<Przypadek> Przypadki()
{
    QList<Przypadek> out;

    // Rb-34 without classification or symbol: "0" in the plan and the rows (its SYMBOL, as the
    // table has no RODZ); another Rb-3x without them leaves them empty.
    out << Przypadek{
        "bez klasyfikacji",
        Paczka({Raport("Rb-34", "R34", {{"DataSprawozdania", "2011-04-15"}},
                       {{"DochodyPozycje", {{{"Paragraf", "083"}, {"P4", "0"}, {"P", "10.5"}, {"W", "20,5"}}}},
                        {"Stan", {{{"Kod", "A"}, {"Symbol", "01"}, {"P", "1.5"}, {"K", "2.5"}}}}}),
                Raport("Rb-30", "R30", {{"DataSprawozdania", "2011-04-15"}}, {{"KosztyPozycje", {kKoszt}}})}),
        {},
        {{"SELECT TYPSPR, DZIAL, ROZDZIAL, VAL1, VAL3, OKRES2, KWARTAL, ID_QV, REGON FROM BUF_QVSPRAWPLAN WHERE BUF_ID = ? ORDER BY TYPSPR",
          {"RB30/null/null/null/null/0/1/-1/123456789", "RB34/0/0/0/null/0/1/-1/123456789"}},
         {"SELECT h.TYPSPR, h.ROK, h.OKRES, h.OKRES2, h.CZAST, h.ID_QV, p.TYPSPR, h.DAT_SKW FROM BUF_QVSPRAWOZD h "
          "JOIN BUF_QVSPRAWPLAN p ON p.PODTYP = h.PODTYP WHERE h.BUF_ID = ? ORDER BY h.TYPSPR",
          {"RB30/11/1/0/0/-1/RB30/2011-04-15", "RB34/11/1/0/0/-1/RB34/2011-04-15"}},
         {"SELECT KOD, SYMBOL, STATUS, DZIAL, ROZDZIAL, PAR, PAR4, R1, R4, KWARTAL FROM BUF_QVRB34 WHERE BUF_ID = ? ORDER BY KOD",
          {"A/0/0/0/0/01/null/1.5/2.5/1", "G/0/0/0/0/083/0/10.5/20.5/1"}},
         {"SELECT KOD, RODZ, DZIAL, ROZDZIAL, PAR, PAR4, R1, R4, R5 FROM BUF_QVRB30 WHERE BUF_ID = ?",
          {"M/null/801/80101/401/0/1.5/2.5/3.5"}}}};

    // Each section of an Rb-30 through its map: incomes as revenues with KOD "G", expenditure
    // totals as cost totals with the KOD sent, receivables "X", liabilities "Y"; the header's
    // classification unless a position names its own; an unknown section, and a form of the prefix
    // without tables, are passed over.
    out << Przypadek{
        "sekcje Rb-30",
        Paczka({Raport("Rb-30", "R30", {{"Dzial", "801"}, {"Rozdzial", "80104"}, {"Zaklad/SymbolPozabudzetowy", "12"}},
                       {{"DochodyPozycje", {{{"Paragraf", "083"}, {"P4", "0"}, {"P", "1.5"}, {"W", "2.5"}, {"N", "3.5"}}}},
                        {"WydatkiPodsumowanie", {{{"Kod", "S"}, {"Symbol", "100"}, {"P", "4.5"}, {"W", "5.5"}, {"Z", "6.5"}}}},
                        {"NaleznosciPozycje", {{{"Kod", "Q"}, {"Symbol", "1"}, {"P", "7.5"}, {"W", "8.5"}}}},
                        {"ZobowiazaniaPodsumowanie", {{{"Kod", "Q"}, {"Symbol", "2"}, {"P", "9.5"}, {"W", "10.5"}}}},
                        {"RozliczenieKasowe", {{{"Kod", "K"}, {"Symbol", "3"}, {"P", "1"}, {"O", "2"}, {"N", "3"}}}},
                        {"RozliczenieWyniku", {{{"Kod", "R"}, {"Symbol", "4"}, {"P", "5"}, {"W", "6"}, {"N", "7"}}}},
                        {"Nieznana", {{{"Kod", "Z"}, {"P", "1"}}}},
                        {"WydatkiPozycje", {{{"Dzial", "852"}, {"Rozdzial", "85219"}, {"Paragraf", "401"}, {"P4", "1"}, {"P", "1"}, {"Z", "3"}}}}}),
                Raport("Rb-39", "R39", {{"SymbolPozabudzetowy", "12"}}, {{"KosztyPozycje", {kKoszt}}})}),
        {},
        {{"SELECT TYPSPR, DZIAL, ROZDZIAL, VAL1 FROM BUF_QVSPRAWPLAN WHERE BUF_ID = ?", {"RB30/801/80104/12"}},
         {"SELECT TYPSPR FROM BUF_QVSPRAWOZD WHERE BUF_ID = ?", {"RB30"}},
         {"SELECT KOD, RODZ, DZIAL, ROZDZIAL, PAR, PAR4, R1, R4, R5 FROM BUF_QVRB30 WHERE BUF_ID = ? ORDER BY KOD",
          {"G/12/801/80104/083/0/1.5/2.5/3.5", "K/12/801/80104/3/null/1/2/3", "M/12/852/85219/401/1/1/0/3", "R/12/801/80104/4/null/5/6/0",
           "S/12/801/80104/100/null/4.5/5.5/6.5", "X/12/801/80104/1/null/7.5/8.5/0", "Y/12/801/80104/2/null/9.5/10.5/0"}}}};

    // Reports of one unit told apart by type, classification and symbol: each its own plan row,
    // PODTYP and rows; a second one with all of them the same is skipped, XML and all.
    const auto rb3x = [](const char* element, const char* id, const char* rozdzial, const char* symbol, int wierszy) {
        return Raport(QLatin1String(element), QLatin1String(id),
                      {{"Dzial", "801"}, {"Rozdzial", QLatin1String(rozdzial)}, {"SymbolPozabudzetowy", QLatin1String(symbol)}},
                      {{"KosztyPozycje", QList<Pola>(wierszy, kKoszt.mid(2))}});
    };
    out << Przypadek{"dwa Rb-3x i powtorzony",
                     Paczka({rb3x("Rb-31", "A", "80104", "A1", 1), rb3x("Rb-31", "B", "80104", "B2", 2), rb3x("Rb-31", "C", "80104", "A1", 3),
                             rb3x("Rb-33", "D", "80104", "A1", 1), rb3x("Rb-31", "E", "80195", "A1", 1)}),
                     {"C"},
                     {{"SELECT TYPSPR, ROZDZIAL, VAL1 FROM BUF_QVSPRAWPLAN WHERE BUF_ID = ? ORDER BY TYPSPR, ROZDZIAL, VAL1",
                       {"RB31/80104/A1", "RB31/80104/B2", "RB31/80195/A1", "RB33/80104/A1"}},
                      {"SELECT COUNT(DISTINCT PODTYP), COUNT(*) FROM BUF_QVSPRAWOZD WHERE BUF_ID = ?", {"4/4"}},
                      {"SELECT p.ROZDZIAL, p.VAL1, r.RODZ, r.ROZDZIAL, COUNT(*) FROM BUF_QVRB31 r JOIN BUF_QVSPRAWOZD h ON h.IDSPRAW = r.IDSPRAW "
                       "JOIN BUF_QVSPRAWPLAN p ON p.PODTYP = h.PODTYP WHERE r.BUF_ID = ? GROUP BY p.ROZDZIAL, p.VAL1, r.RODZ, r.ROZDZIAL "
                       "ORDER BY 1, 2",
                       {"80104/A1/A1/80104/1", "80104/B2/B2/80104/2", "80195/A1/A1/80195/1"}},
                      {"SELECT COUNT(*) FROM BUF_QVRB33 r JOIN BUF_QVSPRAWOZD h ON h.IDSPRAW = r.IDSPRAW AND h.TYPSPR = 'RB33' WHERE r.BUF_ID = ?",
                       {"1"}},
                      {"SELECT XMLELEMENTID FROM BUF_QVSPRAWOZDXML WHERE BUF_ID = ? ORDER BY XMLELEMENTID", {"A", "B", "D", "E"}}}};

    // The classification and symbol are compared part by part (the codes are digits, a symbol may
    // hold "|"): a symbol and its start make two reports, not a repeat.
    out << Przypadek{"separator w symbolu",
                     Paczka({rb3x("Rb-31", "A", "80104", "0|4", 1), rb3x("Rb-31", "B", "80104", "0", 1)}),
                     {},
                     {{"SELECT ROZDZIAL, VAL1 FROM BUF_QVSPRAWPLAN WHERE BUF_ID = ? ORDER BY VAL1", {"80104/0", "80104/0|4"}},
                      {"SELECT XMLELEMENTID FROM BUF_QVSPRAWOZDXML WHERE BUF_ID = ? ORDER BY XMLELEMENTID", {"A", "B"}}}};

    // Rb-50 of a budget unit: the part and its CZB_ID in the plan, the section's letter as SYMBOL,
    // the task kind's letter as KODN (the supervising unit's kind when none is sent); the same
    // part again is skipped.
    const Pola wydatek{{"Dzial", "801"}, {"Rozdzial", "80101"}, {"Paragraf", "401"}, {"P4", "0"}, {"P", "1.5"}, {"W", "2.5"}};
    Pola wydatekB = wydatek;
    wydatekB[2].second = QStringLiteral("201");
    out << Przypadek{
        "Rb-50 jednostki",
        Paczka({Raport("Rb-50", "A", {{"DysponentDotacji", "X77"}, {"Zadanie/RodzajZadania", "W - zadania własne"}},
                       {{"WydatkiA", {wydatek}}, {"WydatkiB", {wydatekB}}},
                       {{{"Dzial", "852"}, {"Rozdzial", "85219"}, {"Paragraf", "300"}, {"P", "5.5"}, {"W", "6.5"}}}),
                Raport("Rb-50", "B", {{"DysponentDotacji", "X77"}}, {}, {wydatek}),
                Raport("Rb-50", "C", {{"DysponentDotacji", "Y88"}}, {}, {{{"Dzial", "750"}, {"Rozdzial", "75011"}, {"Paragraf", "010"}, {"W", "2"}}})}),
        {"B"},
        {{"SELECT TYPSPR, DZIAL, ROZDZIAL, VAL1, VAL3, OKRES2 FROM BUF_QVSPRAWPLAN WHERE BUF_ID = ? ORDER BY VAL1",
          {"RB50/null/null/X77/{X77}/0", "RB50/null/null/Y88/0/0"}},
         {"SELECT h.TYPSPR, h.OKRES, h.CZAST, h.ID_QV, p.VAL1 FROM BUF_QVSPRAWOZD h JOIN BUF_QVSPRAWPLAN p ON p.PODTYP = h.PODTYP "
          "WHERE h.BUF_ID = ? ORDER BY p.VAL1",
          {"RB50/1/0/-1/X77", "RB50/1/0/-1/Y88"}},
         {"SELECT p.VAL1, r.CZESC, r.SYMBOL, r.KODN, r.STATUS, r.DZIAL, r.ROZDZIAL, r.PAR, r.PAR4, r.KW1, r.KW2 FROM BUF_QVRB50 r "
          "JOIN BUF_QVSPRAWOZD h ON h.IDSPRAW = r.IDSPRAW JOIN BUF_QVSPRAWPLAN p ON p.PODTYP = h.PODTYP WHERE r.BUF_ID = ? "
          "ORDER BY r.CZESC, r.PAR",
          {"X77/X77/B/W/0/801/80101/201/0/1.5/2.5", "X77/X77/null/W/0/852/85219/300/null/5.5/6.5", "X77/X77/A/W/0/801/80101/401/0/1.5/2.5",
           "Y88/Y88/null/P/0/750/75011/010/null/0/2"}}},
        QStringLiteral("P")};

    // Rb-50 of the local-government unit (type "G"): its own tables, KODN from its type.
    out << Przypadek{"Rb-50 samorzadu",
                     Paczka({Raport("Rb-50D", "J", {{"DysponentDotacji", "Y88"}}, {}, {wydatek})}, QStringLiteral("G")),
                     {},
                     {{"SELECT TYPSPR, VAL1, VAL3, OKRES2, KWARTAL, REGON FROM BUF_SPRAWPLAN WHERE BUF_ID = ?", {"RB50/Y88/0/0/1/123456789"}},
                      {"SELECT r.SYMBOL, r.KODN, r.CZESC, h.TYPSPR, h.OKRES, h.ROK FROM BUF_RB50 r JOIN BUF_SPRAWOZD h ON h.IDSPRAW = r.IDSPRAW "
                       "JOIN BUF_SPRAWPLAN p ON p.PODTYP = h.PODTYP WHERE r.BUF_ID = ?",
                       {"D/G/Y88/RB50/1/11"}},
                      {"SELECT COUNT(*) FROM BUF_QVSPRAWOZD WHERE BUF_ID = ?", {"0"}}},
                     QStringLiteral("P")};

    // Rb-27ZZ: a chapter without its section gives the section; the supplementary parts go to
    // RBZZDU with their letter; every row keeps the budget part; the same part again is skipped.
    out << Przypadek{
        "Rb-27ZZ",
        Paczka({Raport("Rb-27ZZ", "Z1", {{"DysponentDotacji", "X77"}},
                       {{"NaleznosciA", {{{"Rozdzial", "75011"}, {"Paragraf", "201"}, {"NA", "4.5"}, {"NZ", "5.5"}}}},
                        {"NaleznosciB", {{{"Dzial", "852"}, {"Rozdzial", "85219"}, {"NP", "6.5"}}}}},
                       {{{"Rozdzial", "75011"}, {"Paragraf", "201"}, {"P4", "0"}, {"PL", "1.5"}, {"DW", "2.5"}, {"NP", "3.5"}},
                        {{"Dzial", "852"}, {"Rozdzial", "85219"}, {"Paragraf", "203"}, {"P4", "0"}, {"NA", "4.5"}, {"DJ", "5.5"},
                         {"DP", "6.5"}, {"NO", "7.5"}, {"NZ", "8.5"}}}),
                Raport("Rb-27ZZ", "Z2", {{"DysponentDotacji", "X77"}}, {}, {{{"Rozdzial", "75011"}, {"PL", "9"}}})}),
        {"Z2"},
        {{"SELECT TYPSPR, DZIAL, ROZDZIAL, VAL1, VAL3 FROM BUF_QVSPRAWPLAN WHERE BUF_ID = ?", {"RBZZ/null/null/X77/{X77}"}},
         {"SELECT DZIAL, ROZDZIAL, PAR, PAR4, CZESC, STATUS, R1, R2, R4, R5, R6, R10, R11, R12 FROM BUF_QVRBZZ WHERE BUF_ID = ? ORDER BY ROZDZIAL",
          {"750/75011/201/0/X77/0/1.5/0/2.5/0/3.5/0/0/0", "852/85219/203/0/X77/0/0/4.5/0/8.5/0/7.5/5.5/6.5"}},
         {"SELECT d.DU, d.DZIAL, d.ROZDZIAL, d.CZESC, d.STATUS, d.R2, d.R5, d.R6, h.TYPSPR FROM BUF_QVRBZZDU d "
          "JOIN BUF_QVSPRAWOZD h ON h.IDSPRAW = d.IDSPRAW WHERE d.BUF_ID = ? ORDER BY d.DU",
          {"A/750/75011/X77/0/4.5/5.5/0/RBZZ", "B/852/85219/X77/0/0/0/6.5/RBZZ"}},
         {"SELECT COUNT(*) FROM BUF_QVSPRAWOZD WHERE BUF_ID = ?", {"1"}}}};
    return out;
}

class TestCodedReadersPlan : public QObject {
    Q_OBJECT

    rejestr_testowy::Rejestr m_rejestr;

private slots:
    void initTestCase()
    {
        QVERIFY(m_rejestr.Ustaw());
    }

    void readers_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("przypadek");
        const QList<Przypadek> przypadki = Przypadki();
        for (const char* engine : {"sqlite", "firebird"})
            for (int i = 0; i < przypadki.size(); ++i)
                QTest::addRow("%s: %s", engine, przypadki[i].nazwa) << QString::fromLatin1(engine) << i;
    }
    void readers()
    {
        QFETCH(QString, engine);
        QFETCH(int, przypadek);
        TESTDB_SKIP_UNAVAILABLE(engine);
        const Przypadek c = Przypadki().at(przypadek);
        Stanowisko st(engine);
        st.s.Baza()->exec(QStringLiteral("INSERT INTO S_CZESCIB (CZESCBUDZET, NAZWA, ARCH) VALUES ('X77', 'Część testowa', 'N')"));
        const QString czbId = testdb::value(st.s.Baza(), QStringLiteral("SELECT CZB_ID FROM S_CZESCIB WHERE CZESCBUDZET = 'X77'")).toString();
        st.imp.TypVekNadrzednej = c.typVekNadrzednej;

        QVERIFY(st.Wczytaj(c.paczka));
        QStringList pudelka;
        if (!c.pominiete.isEmpty())
            pudelka << QStringLiteral("Pominięto sprawozdania, których program nie wczytuje z pakietu XML: ") + c.pominiete.join(QStringLiteral(", "));
        QCOMPARE(st.odpowiedzi.texts(), pudelka);
        for (const Sprawdzenie& s : c.sprawdzenia) {
            QStringList oczekiwane = s.wiersze;
            oczekiwane.replaceInStrings(QStringLiteral("{X77}"), czbId);
            const QStringList wiersze = testdb::rows(st.sr.DBi_QV(), s.sql, {st.sr.BufId()});
            if (wiersze != oczekiwane)
                qWarning().noquote() << s.sql;
            QCOMPARE(wiersze, oczekiwane);
        }
    }
};

TERAVO_TEST_MAIN(TestCodedReadersPlan, Widgets);

} // namespace plan_kodowany_testy
#include "tst_coded_readers_plan.moc"
