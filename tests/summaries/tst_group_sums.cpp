// The group sums of one report type on real databases of both storage modes: the common
// selection (current versions, partial reports, group members of the period), the exact merge
// by key, unit names and their order, and the types' own layouts (Rb-ST, Rb-Z pivots, Rb-UZ pages,
// Rb-30 sections, balance positions).

#include "TestMain.h"
#include "../framework/RodzinaTestowa.h"

#include "summaries/groups/LiczenieGrup.h"
#include "summaries/groups/OpisyTypowGrup.h"
#include "summaries/groups/StronaSum.h"
#include "summaries/groups/TabelaJednostek.h"
#include "summaries/groups/UzupelnijNazwy.h"

#include "core/data/ListyJednostek.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QTest>

namespace tst_group_sums {

using magazyn::kIdVek;

const QString kRok = QStringLiteral("11");
const QString kOkres = QStringLiteral("1");
constexpr int kGrupa = 90001;

// A fixture: the store's workstation with a group of units of the period.
struct Grupa {
    magazyn::Stanowisko s;
    db::MemTable sumy[3];
    TTabelaJednostek jedn[3];
    TStronaSum strony[3] = {{&sumy[0], &jedn[0]}, {&sumy[1], &jedn[1]}, {&sumy[2], &jedn[2]}};

    explicit Grupa(const QString& engine) : s(engine) { s.DodajJednostke(kGrupa, kRok, kOkres, QStringLiteral("G")); }

    void Czlonek(int idQv, const QString& nazwa = QString(), const QString& okres = kOkres)
    {
        s.Baza()->exec(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, ?, ?, 0, ?)"),
                       {kGrupa, idQv, kRok, okres, kIdVek});
        if (!nazwa.isEmpty())
            s.Baza()->exec(QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, NAZWA, TYP_QV) VALUES (?, ?, 0, ?, ?, ?, 'J')"),
                           {kRok, kOkres, idQv, kIdVek, nazwa});
    }

    // A version of a report; current when `biezaca`. Gives its IDSPRAW.
    int Wersja(int idQv, const QString& typ, int czast = 0, int podtyp = 0, int wersja = 0, bool biezaca = true)
    {
        testdb::insertRow(s.Baza(), QStringLiteral("QVSPRAWOZD"),
                          {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "CZAST", "NoData"},
                          {idQv, kIdVek, kRok, kOkres, 0, typ, podtyp, wersja, czast, QStringLiteral("N")});
        const int id = testdb::value(s.Baza(),
                                     QStringLiteral("SELECT MAX(IDSPRAW) FROM QVSPRAWOZD WHERE ID_QV = ? AND TYPSPR = ? AND CZAST = ? "
                                                    "AND WERSJA = ? AND PODTYP = ?"),
                                     {idQv, typ, czast, wersja, podtyp})
                           .toInt();
        if (biezaca)
            testdb::insertRow(s.Baza(), QStringLiteral("QVSPRAWAKT"),
                              {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "IDSPRAW", "CZAST"},
                              {idQv, kIdVek, kRok, kOkres, 0, typ, podtyp, wersja, id, czast});
        return id;
    }

    // A row of a position table with the lead columns of the report.
    void Wiersz(const QString& tabela, int idSpraw, int idQv, const QStringList& kolumny, const QVariantList& wartosci)
    {
        testdb::insertRow(s.Baza(), tabela, QStringList{"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL"} + kolumny,
                          QVariantList{idSpraw, idQv, kIdVek, kRok, kOkres} + wartosci);
    }

    void D2(int idSpraw, int idQv, const char* par, double r1, const char* status = "0")
    {
        Wiersz(QStringLiteral("QVD2"), idSpraw, idQv, {"DZIAL", "ROZDZIAL", "PAR", "PAR4", "STATUS", "R1"},
               {QStringLiteral("801"), QStringLiteral("80101"), QString::fromLatin1(par), QStringLiteral("0"), QString::fromLatin1(status), r1});
    }

    int Plan(int idQv, const QString& typ, const QString& dzial, const QString& rozdzial, const QString& val1)
    {
        testdb::insertRow(s.Baza(), QStringLiteral("QVSPRAWPLAN"),
                          {"ID_VEK", "ID_QV", "ROK", "KWARTAL", "OKRES2", "TYPSPR", "DZIAL", "ROZDZIAL", "VAL1", "VAL2"},
                          {kIdVek, idQv, kRok, kOkres, 0, typ, dzial, rozdzial, val1, QString::number(idQv)});
        return testdb::value(s.Baza(), QStringLiteral("SELECT MAX(PODTYP) FROM QVSPRAWPLAN")).toInt();
    }

    QStringList Licz(const QString& typ, int czast = 0, int podtyp = 0)
    {
        TParametryGrup p;
        p.Baza = s.Baza();
        p.Rok = kRok;
        p.Okres = kOkres;
        p.IdVek = kIdVek;
        p.Grupa = kGrupa;
        p.Czast = czast;
        p.Podtyp = podtyp;
        return LiczTypGrup(typ, p, {&strony[0], &strony[1], &strony[2]});
    }
};

// The rows of a table as "col=value" lists over the given columns, "|"-joined per row.
QStringList Wiersze(db::MemTable& t, const QStringList& kolumny)
{
    QStringList out;
    for (int r = 0; r < t.RecordCount(); ++r) {
        QStringList w;
        for (const QString& k : kolumny) {
            const QVariant v = t.valueAt(r, t.fieldIndex(k));
            w << (v.isNull() ? QStringLiteral("-") : v.toString());
        }
        out << w.join(u'|');
    }
    return out;
}


class TestGroupSums : public QObject {
    Q_OBJECT

private slots:
    void digits()
    {
        QString c, r;
        RozdzielCyfry(QStringLiteral("11KO"), c, r);
        QCOMPARE(c, QStringLiteral("11"));
        QCOMPARE(r, QStringLiteral("KO"));
        RozdzielCyfry(QString(), c, r);
        QVERIFY(c.isEmpty() && r.isEmpty());
    }

    // The amounts read as Kwota takes them, near a half and beyond the plain range too.
    void amountValues()
    {
        QList<double> liczby{0.1, 0.2, -0.3, 1000000000.07, 0.00005, 0.00015, -0.00025, 12.34565, 1e12 + 0.01, 123456789012.345, 9e14};
        for (int i = 0; i < 2000; ++i)
            liczby << (i * 7919 % 100003) / 100.0 - 300.0;
        for (double x : liczby) {
            qint64 d = 0;
            QVERIFY(WartoscKwoty(x, d));
            QCOMPARE(d, Kwota::ZLiczby(static_cast<long double>(x)).Dziesieciotysieczne());
        }
        qint64 d = 0;
        QVERIFY(!WartoscKwoty(QVariant(), d));
    }

    // Every type has a description, and only codes of the list name a table.
    void descriptions()
    {
        QCOMPARE(KodyTypowGrup().size(), 19);
        for (const QString& kod : KodyTypowGrup()) {
            const TOpisTypuGrup* o = OpisTypuGrup(kod);
            QVERIFY2(o, qPrintable(kod));
            QCOMPARE(o->Opis, kod != QLatin1String("D") && kod != QLatin1String("W"));
        }
        QCOMPARE(OpisTypuGrup(QStringLiteral("RB30"))->Strony[0].Kroki.size(), 21);
        QCOMPARE(OpisTypuGrup(QStringLiteral("RB50"))->Strony[0].Kroki.size(), 12);
        QVERIFY(!OpisTypuGrup(QStringLiteral("D2; DROP TABLE QVD2")));
        QVERIFY_THROWS_EXCEPTION(db::Error, TekstZapytaniaGrup(QStringLiteral("QVD2 X"), 0, 0));

        // The server reads the NUMERIC amounts of the classification types as whole grosze; the
        // embedded file and the other types read them as they are.
        const QString d = TekstZapytaniaGrup(QStringLiteral("D"), 0, 0, true);
        QVERIFY2(d.startsWith(QStringLiteral("SELECT T.ID_QV, T.DZIAL, T.ROZDZIAL, T.PAR, T.PAR4, CAST(T.R1 * 100 AS BIGINT) AS R1, ")) &&
                     d.contains(QStringLiteral("CAST(T.R11R * 100 AS BIGINT) AS R11R\nFROM QVD2 T")),
                 qPrintable(d));
        QVERIFY(TekstZapytaniaGrup(QStringLiteral("NWS"), 0, 0, true).contains(QStringLiteral("'' AS PUSTE, T.DZIAL")));
        QVERIFY(!TekstZapytaniaGrup(QStringLiteral("D"), 0, 0, false).contains(QStringLiteral("CAST")));
        QVERIFY(!TekstZapytaniaGrup(QStringLiteral("RB30"), 0, 0, true).contains(QStringLiteral("CAST")));
        QVERIFY(KwotyWGroszach(QStringLiteral("W"), 0, 0, true) && !KwotyWGroszach(QStringLiteral("W"), 0, 0, false));
        // Rb-Z's pages name the columns they show, not every column of the table.
        const QString z = TekstZapytaniaGrup(QStringLiteral("Z"), 1, 0, true);
        QVERIFY2(z.startsWith(QStringLiteral("SELECT T.ID_QV, CAST(T.F2 * 100 AS BIGINT) AS F2, ")) &&
                     z.contains(QStringLiteral("CAST(T.F12I * 100 AS BIGINT) AS F12I\nFROM QVZ2 T")) && !z.contains(QStringLiteral("F7")),
                 qPrintable(z));
        QVERIFY(TekstZapytaniaGrup(QStringLiteral("Z"), 2, 0, false).startsWith(QStringLiteral("SELECT T.ID_QV, T.KPB, T.KPBD, ")));
        QVERIFY(TekstZapytaniaGrup(QStringLiteral("N"), 1, 0, true).startsWith(
            QStringLiteral("SELECT T.ID_QV, T.ID_S_SPRPO, T.NAZWA, CAST(T.K_0 * 100 AS BIGINT) AS K_0, ")));
        QVERIFY(!KwotyWGroszach(QStringLiteral("UN"), 0, 0, true));
    }

    // Two keys make one sum row only when every value is the same: a code holding the control
    // character that once ended a part neither joins two groups nor moves a missing value; blanks
    // at the end and an empty text still count as no value, and whole numbers as numbers.
    void keyParts()
    {
        const QString us(QChar(0x1f));
        struct Przypadek {
            const char* opis;
            QVariantList a, b;
            bool jedna;
        };
        const QString osiem = QStringLiteral("8");
        const QList<Przypadek> przypadki{
            {"a part's end moved", {osiem, us + QStringLiteral("s1"), QVariant(), 7}, {osiem + us + QStringLiteral("s"), QStringLiteral("1"), QVariant(), 7}, false},
            {"a missing value moved", {osiem + us + QStringLiteral("0"), QStringLiteral("1"), QVariant(), 7}, {osiem, QVariant(), QStringLiteral("1") + us + QStringLiteral("0"), 7}, false},
            {"blanks and empty texts", {QStringLiteral("8 "), QString(), QVariant(), 7}, {osiem, QStringLiteral("  "), QVariant(), QStringLiteral("7")}, true},
        };
        db::MemTable sumy;
        TTabelaJednostek jedn;
        TStronaSum strona(&sumy, &jedn);
        for (const Przypadek& p : przypadki) {
            strona.Zdefiniuj(false,
                             {{QStringLiteral("DZIAL"), db::FieldType::String, 3}, {QStringLiteral("ROZDZIAL"), db::FieldType::String, 5},
                              {QStringLiteral("PAR"), db::FieldType::String, 3}, {QStringLiteral("ID"), db::FieldType::Integer, 0}},
                             {QStringLiteral("R1")});
            bool nowa = false;
            const int a = strona.Suma(p.a, &nowa);
            QVERIFY2(nowa, p.opis);
            const int b = strona.Suma(p.b, &nowa);
            QVERIFY2(nowa != p.jedna, p.opis);
            QVERIFY2((a == b) == p.jedna, p.opis);
            QCOMPARE(strona.Suma(p.a), a);
            QCOMPARE(strona.IleSum(), p.jedna ? 1 : 2);
        }
    }

    // Two units with the same key: one exact sum and two unit rows by name; partial reports, old
    // versions, section totals and members of another period are not counted; a unit missing
    // from the register comes first with an empty name.
    void incomes_data() { testdb::addEngineRows(); }
    void incomes()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Grupa g(engine);
        g.Czlonek(101, QStringLiteral("Żłobek"));
        g.Czlonek(102, QStringLiteral("Biblioteka"));
        g.Czlonek(103);
        g.Czlonek(104, QStringLiteral("Inny okres"), QStringLiteral("2"));
        const int pierwszy = g.Wersja(101, QStringLiteral("D"));
        g.D2(pierwszy, 101, "075", 0.10);
        // Sums stand in the order of their keys, however the rows come.
        g.D2(pierwszy, 101, "099", 1);
        g.D2(g.Wersja(102, QStringLiteral("D")), 102, "075", 0.20);
        const int trzeci = g.Wersja(103, QStringLiteral("D"));
        g.D2(trzeci, 103, "076", 5);
        g.D2(trzeci, 103, "075", 1000, "1");
        g.D2(g.Wersja(101, QStringLiteral("D"), 0, 0, 1, false), 101, "075", 7);
        g.D2(g.Wersja(104, QStringLiteral("D")), 104, "075", 9);
        g.D2(g.Wersja(102, QStringLiteral("D"), 2), 102, "075", 3.5);

        QVERIFY(g.Licz(QStringLiteral("D")).isEmpty());
        QCOMPARE(Wiersze(g.sumy[0], {"IDPOZ", "DZIAL", "ROZDZIAL", "PAR", "PAR4"}),
                 QStringList({"1|801|80101|075|0", "2|801|80101|076|0", "3|801|80101|099|0"}));
        g.sumy[0].First();
        QCOMPARE(g.sumy[0].FieldByName(QStringLiteral("R1")).AsFloat(), 0.3);
        QVERIFY(g.sumy[0].FieldByName(QStringLiteral("R2")).IsNull());
        QVERIFY(!g.sumy[0].FindField(QStringLiteral("OPIS")));
        QCOMPARE(g.jedn[0].RecordCount(), 4);
        UzupelnijNazwy(g.jedn[0]);
        QCOMPARE(Wiersze(g.jedn[0], {"IDPOZ", "ID_QV", "NAZWA", "R1"}),
                 QStringList({"2|103|-|5", "1|102|Biblioteka|0.2", "1|101|Żłobek|0.1", "3|101|Żłobek|1"}));

        // As the window holds them: under the sums by IDPOZ, only the shown sum's rows, in the same
        // order; unlinked none; every row for the printout's copy; the rows are not edited.
        g.jedn[0].OgraniczDoSumyNadrzednej(true);
        g.jedn[0].SetMasterSource(&g.sumy[0], QStringLiteral("IDPOZ"), QStringLiteral("IDPOZ"));
        QStringList podSumami;
        for (g.sumy[0].First(); !g.sumy[0].Eof(); g.sumy[0].Next())
            podSumami << Wiersze(g.jedn[0], {"IDPOZ", "ID_QV", "NAZWA", "R1"}).join(u' ');
        QCOMPARE(podSumami, QStringList({"1|102|Biblioteka|0.2 1|101|Żłobek|0.1", "2|103|-|5", "3|101|Żłobek|1"}));
        QVERIFY(!g.jedn[0].CanModify());
        g.jedn[0].SetMasterSource(nullptr, QString(), QString());
        QCOMPARE(g.jedn[0].RecordCount(), 0);
        QCOMPARE(g.jedn[0].IleWszystkich(), 4);
        TTabelaJednostek kopia;
        g.jedn[0].KopiujWszystkieSumy(kopia);
        QCOMPARE(Wiersze(kopia, {"IDPOZ", "ID_QV", "NAZWA", "R1"}),
                 QStringList({"2|103|-|5", "1|102|Biblioteka|0.2", "1|101|Żłobek|0.1", "3|101|Żłobek|1"}));
        g.jedn[0].OgraniczDoSumyNadrzednej(false);
        QCOMPARE(g.jedn[0].RecordCount(), 4);

        // Partial report 2 counts only its own versions.
        g.Licz(QStringLiteral("D"), 2);
        QCOMPARE(Wiersze(g.sumy[0], {"PAR", "R1"}), QStringList({"075|3.5"}));
        g.Licz(QStringLiteral("D"), 1);
        QCOMPARE(g.sumy[0].RecordCount(), 0);
        QCOMPARE(g.jedn[0].RecordCount(), 0);
    }
    // Codes that differ only in where the control character falls are two sum rows of the page.
    void keyPartsSummed_data() { testdb::addEngineRows(); }
    void keyPartsSummed()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Grupa g(engine);
        g.Czlonek(101, QStringLiteral("Żłobek"));
        const int id = g.Wersja(101, QStringLiteral("D"));
        const QString us(QChar(0x1f));
        for (const auto& [dzial, rozdzial, r1] : {std::tuple{QStringLiteral("8"), us + QStringLiteral("s1"), 1.0},
                                                  std::tuple{QStringLiteral("8") + us + u's', QStringLiteral("1"), 2.0}})
            g.Wiersz(QStringLiteral("QVD2"), id, 101, {"DZIAL", "ROZDZIAL", "PAR", "PAR4", "STATUS", "R1"},
                     {dzial, rozdzial, QStringLiteral("075"), QStringLiteral("0"), QStringLiteral("0"), r1});
        QVERIFY(g.Licz(QStringLiteral("D")).isEmpty());
        QCOMPARE(Wiersze(g.sumy[0], {"ROZDZIAL", "R1"}), (QStringList{us + QStringLiteral("s1|1"), QStringLiteral("1|2")}));
    }
    // The types' own layouts over three units.
    void types_data() { testdb::addEngineRows(); }
    void types()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Grupa g(engine);
        for (int q : {201, 202, 203})
            g.Czlonek(q, QStringLiteral("Jednostka %1").arg(q));

        // Rb-ST: four positions of every row.
        for (int q : {201, 202, 203})
            g.Wiersz(QStringLiteral("QVRBST"), g.Wersja(q, QStringLiteral("ST")), q, {"RVEK", "RN", "RD", "RFP"}, {1.0, 2.0, 3.0, 4.25});
        g.Licz(QStringLiteral("RBST"));
        QCOMPARE(Wiersze(g.sumy[0], {"KOD", "ILE"}), QStringList({"RVEK|3", "RN|6", "RD|9", "RFP|12.75"}));
        g.sumy[0].First();
        QVERIFY(g.sumy[0].FieldByName(QStringLiteral("OPIS")).AsString().startsWith(QStringLiteral(" Stan środków")));
        QCOMPARE(g.jedn[0].RecordCount(), 12);

        // Rb-Z: fixed rows even without a report, then the pivot of the E block; credits summed.
        QCOMPARE(g.Licz(QStringLiteral("Z")).size(), 3);
        QCOMPARE(g.sumy[0].RecordCount(), 11);
        QCOMPARE(g.sumy[1].RecordCount(), 3);
        QCOMPARE(g.sumy[2].RecordCount(), 1);
        QCOMPARE(g.jedn[0].RecordCount(), 0);
        QCOMPARE(Wiersze(g.sumy[0], {"KOD", "OPIS"})[2], QStringLiteral("11|E 1.1 krótkoterminowe"));
        const int z = g.Wersja(201, QStringLiteral("Z"));
        g.Wiersz(QStringLiteral("QVZ2"), z, 201, {"E", "E11KO", "F8P", "F9P"}, {10.0, 2.5, 4.0, 100.0});
        g.Wiersz(QStringLiteral("QVZ2KP"), z, 201, {"LP", "KP_D2", "KPB"}, {1, 0.1, 5.0});
        g.Wiersz(QStringLiteral("QVZ2KP"), z, 201, {"LP", "KP_D2"}, {2, 0.2});
        g.Licz(QStringLiteral("Z"));
        QCOMPARE(Wiersze(g.sumy[0], {"KOD", "E", "EKO"}).mid(0, 3), QStringList({"-|10|-", "1|-|-", "11|-|2.5"}));
        QCOMPARE(g.jedn[0].RecordCount(), 11);
        QCOMPARE(Wiersze(g.sumy[1], {"KOD", "FP"}), QStringList({"2|-", "8|4", "12|-"}));
        QCOMPARE(Wiersze(g.sumy[2], {"KP_D2", "KPB"}), QStringList({"0.3|5"}));
        QCOMPARE(Wiersze(g.jedn[2], {"ID_QV", "KP_D2"}), QStringList({"201|0.3"}));

        // Rb-UZ: the first letter of KOD picks the page; another letter is on no page.
        const int uz = g.Wersja(202, QStringLiteral("UZ"));
        int kolej = 0;
        for (const char* kod : {"A01", "B01", "C01", "D01"})
            g.Wiersz(QStringLiteral("QVUZ"), uz, 202, {"KOD", "NAZWA", "KOLEJ", "KWOTA1"},
                     {QString::fromLatin1(kod), QStringLiteral("poz. ") + QString::fromLatin1(kod), ++kolej, 1.0});
        g.Licz(QStringLiteral("UZ"));
        QCOMPARE(Wiersze(g.sumy[0], {"KOD", "OPIS"}), QStringList({"A01|poz. A01"}));
        QCOMPARE(Wiersze(g.sumy[1], {"KOD"}), QStringList({"B01"}));
        QCOMPARE(Wiersze(g.sumy[2], {"KOD"}), QStringList({"C01"}));

        // Rb-30 of one plan entry: only its reports and chapter; sections filtered and keyed.
        const int plan = g.Plan(201, QStringLiteral("RB30"), QStringLiteral("801"), QStringLiteral("80101"), QStringLiteral("1"));
        const int inny = g.Plan(202, QStringLiteral("RB30"), QStringLiteral("801"), QStringLiteral("80101"), QStringLiteral("2"));
        const int rb = g.Wersja(201, QStringLiteral("RB30"), 0, plan);
        const int rb2 = g.Wersja(202, QStringLiteral("RB30"), 0, inny);
        auto rb30 = [&](int id, int q, const char* rozdzial, const char* kod, const char* par, double r1) {
            g.Wiersz(QStringLiteral("QVRB30"), id, q, {"DZIAL", "ROZDZIAL", "KOD", "PAR", "PAR4", "R1"},
                     {QStringLiteral("801"), QString::fromLatin1(rozdzial), QString::fromLatin1(kod), QString::fromLatin1(par),
                      QStringLiteral("0"), r1});
        };
        rb30(rb, 201, "80101", "I", "120", 1);
        rb30(rb, 201, "80101", "P", "099", 1);
        rb30(rb, 201, "80101", "P", "101", 2);
        rb30(rb, 201, "80101", "H", "1234", 3);
        rb30(rb, 201, "80101", "H", "999", 4);
        rb30(rb, 201, "80101", "W", "010", 5);
        rb30(rb, 201, "80102", "W", "010", 50);
        rb30(rb2, 202, "80101", "W", "010", 500);
        g.Licz(QStringLiteral("RB30"), 0, plan);
        QCOMPARE(Wiersze(g.sumy[0], {"KOD", "PAR", "R1"}), QStringList({"H|-|7", "P|101|2", "W|010|5"}));
        QCOMPARE(Wiersze(g.sumy[0], {"OPIS"}).last(), QStringLiteral("Środki pieniężne (w tym środki w kasie)"));
        QCOMPARE(g.jedn[0].RecordCount(), 4);
        g.Licz(QStringLiteral("RB30"));
        QCOMPARE(g.sumy[0].RecordCount(), 0);

        // Balance positions: a shared one adds up, a unit's own stays apart.
        const QStringList pozycja{"ID_BILPOZ", "ID_VEK", "ID_QV", "ROK", "OKRES", "OKRES2", "TYP", "NAZWA", "KOLEJ"};
        testdb::insertRow(g.s.Baza(), QStringLiteral("QVBILPOZ"), pozycja,
                          {7001, kIdVek, 0, kRok, kOkres, 0, QStringLiteral("A"), QStringLiteral("Aktywa trwałe"), 1});
        testdb::insertRow(g.s.Baza(), QStringLiteral("QVBILPOZ"), pozycja,
                          {7002, kIdVek, 203, kRok, kOkres, 0, QStringLiteral("A"), QStringLiteral("Własna"), 2});
        for (int q : {201, 202, 203}) {
            const int b = g.Wersja(q, QStringLiteral("BILJ"));
            g.Wiersz(QStringLiteral("QVBILJ"), b, q, {"ID_BILPOZ", "SPOCZ", "SKON"}, {7001, 1.0, 2.0});
            if (q == 203)
                g.Wiersz(QStringLiteral("QVBILJ"), b, q, {"ID_BILPOZ", "SPOCZ", "SKON"}, {7002, 1.0, 2.0});
        }
        g.Licz(QStringLiteral("BILJ"));
        QCOMPARE(Wiersze(g.sumy[0], {"TYP", "ID_BILPOZ", "OPIS", "SKON"}), QStringList({"A|7001|Aktywa trwałe|6", "A|7002|Własna|2"}));
    }
    // Positions stand in the order of KOLEJ (no value first), however the rows come, and a
    // position's caption is the name on its first row in that order.
    void positionsInOrder_data() { testdb::addEngineRows(); }
    void positionsInOrder()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Grupa g(engine);
        g.Czlonek(301, QStringLiteral("Alfa"));
        g.Czlonek(302, QStringLiteral("Beta"));
        const QStringList kolumny{"ID_S_SPRPO", "NAZWA", "KOLEJ", "K_0"};
        const int a = g.Wersja(301, QStringLiteral("N"));
        const int b = g.Wersja(302, QStringLiteral("N"));
        g.Wiersz(QStringLiteral("QVN21"), a, 301, kolumny, {12, QStringLiteral("Druga"), 2, 1.0});
        g.Wiersz(QStringLiteral("QVN21"), a, 301, kolumny, {11, QStringLiteral("Pierwsza w 301"), 5, 2.0});
        g.Wiersz(QStringLiteral("QVN21"), b, 302, kolumny, {11, QStringLiteral("Pierwsza"), 1, 3.0});
        g.Wiersz(QStringLiteral("QVN21"), b, 302, kolumny, {13, QStringLiteral("Bez kolejności"), QVariant(), 4.0});
        QCOMPARE(g.Licz(QStringLiteral("N")).size(), 2);
        QCOMPARE(Wiersze(g.sumy[0], {"IDPOZ", "ID_S_SPRPO", "OPIS", "K_0"}),
                 QStringList({"1|13|Bez kolejności|4", "2|11|Pierwsza|5", "3|12|Druga|1"}));
        UzupelnijNazwy(g.jedn[0]);
        QCOMPARE(Wiersze(g.jedn[0], {"IDPOZ", "ID_QV", "K_0"}), QStringList({"3|301|1", "2|301|2", "1|302|4", "2|302|3"}));
    }
    // Every type's statements run on both engines (a plan entry chosen, so that the plan types
    // query too), and Rb-27ZZ keeps its main rows before its supplements.
    void everyType_data() { testdb::addEngineRows(); }
    void everyType()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Grupa g(engine);
        g.Czlonek(401, QStringLiteral("Jednostka"));
        const int plan = g.Plan(401, QStringLiteral("RBZZ"), QStringLiteral("756"), QStringLiteral("75601"), QStringLiteral("27"));
        for (const QString& typ : KodyTypowGrup())
            g.Licz(typ, 0, plan);
        const int id = g.Wersja(401, QStringLiteral("RBZZ"), 0, plan);
        g.Wiersz(QStringLiteral("QVRBZZ"), id, 401, {"DZIAL", "ROZDZIAL", "STATUS", "PAR", "PAR4", "R1"},
                 {QStringLiteral("756"), QStringLiteral("75601"), QStringLiteral("0"), QStringLiteral("035"), QStringLiteral("0"), 4.0});
        g.Wiersz(QStringLiteral("QVRBZZDU"), id, 401, {"DU", "DZIAL", "ROZDZIAL", "STATUS", "R2"},
                 {QStringLiteral("B"), QStringLiteral("756"), QStringLiteral("75601"), QStringLiteral("0"), 1.5});
        g.Wiersz(QStringLiteral("QVRBZZDU"), id, 401, {"DU", "DZIAL", "ROZDZIAL", "STATUS", "R2"},
                 {QStringLiteral("A"), QStringLiteral("756"), QStringLiteral("75601"), QStringLiteral("0"), 2.5});
        g.Licz(QStringLiteral("RBZZ"), 0, plan);
        QCOMPARE(Wiersze(g.sumy[0], {"DU", "PAR", "R1", "R2"}), QStringList({"-|035|4|-", "A|-|-|2.5", "B|-|-|1.5"}));
    }
};

TERAVO_TEST_MAIN(TestGroupSums, Widgets);
} // namespace tst_group_sums

#include "tst_group_sums.moc"
