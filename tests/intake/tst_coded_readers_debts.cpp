// The coded package readers of liabilities and receivables (Rb-Z, Rb-N, Rb-ZN, Rb-UN, Rb-UZ) in
// both storage modes and both families of buffer tables, from packages the fixture writes, with
// the position dictionaries the tests put into the main database.

#include "TestMain.h"
#include "TestDatabases.h"

#include "RejestrTestowy.h"
#include "StanowiskoPaczek.h"


#include "platform/db/connection/Connection.h"

#include <QFile>
#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace czytniki_zobowiazan_testy {

using fixtury::JednostkaKodowana;
using fixtury::PaczkaKodowana;
using fixtury::Pola;
using fixtury::RaportKodowany;
using fixtury::SekcjaKodowana;

RaportKodowany Raport(const QString& element, const QString& id, const QList<SekcjaKodowana>& sekcje, const Pola& naglowek = {})
{
    return stanowisko_paczek::Raport(element, id, naglowek.isEmpty() ? Pola{{"DataSprawozdania", "2011-04-15"}} : naglowek, sekcje);
}

using stanowisko_paczek::Paczka;

struct Stanowisko : stanowisko_paczek::Stanowisko {
    using stanowisko_paczek::Stanowisko::Stanowisko;
    // The values of the columns of this workstation's first row of a table matching the condition.
    QVariantHash Wiersz(const QString& tabela, const QStringList& kolumny, const QString& warunek = QString(),
                        const QVariantList& wartosci = {}) const
    {
        QSqlQuery q = Bufor()->exec(QStringLiteral("SELECT %1 FROM %2 WHERE BUF_ID = ?%3").arg(kolumny.join(u','), tabela, warunek),
                                    QVariantList{Moj()} + wartosci);
        QVariantHash out;
        if (q.next())
            for (int i = 0; i < kolumny.size(); ++i)
                out.insert(kolumny.at(i), q.value(i));
        return out;
    }
    // The dictionary of a type replaced by positions named as given, valid throughout 2011.
    void Slownik(const QString& typ, const QStringList& nazwy, int pierwszyId)
    {
        Baza()->exec(QStringLiteral("DELETE FROM S_SPRPOZ WHERE TYPSPR = ?"), {typ});
        for (int i = 0; i < nazwy.size(); ++i)
            Baza()->exec(QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT, KOLEJ, DPOCZ, DKON) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         {pierwszyId + i, typ, nazwy.at(i), i == 0 ? 0 : pierwszyId, (i + 1) * 10, QDate(2011, 1, 1), QDate(2011, 12, 31)});
    }
};

const QStringList kSilniki{QStringLiteral("sqlite"), QStringLiteral("firebird")};

// The family of buffer tables a unit type writes to.
void Rodziny()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("bufor");
    for (const QString& engine : kSilniki) {
        QTest::newRow(qPrintable(engine + QStringLiteral("/jednostka"))) << engine << QStringLiteral("QV") << QStringLiteral("BUF_QV");
        QTest::newRow(qPrintable(engine + QStringLiteral("/gmina"))) << engine << QStringLiteral("G") << QStringLiteral("BUF_");
    }
}

class TestCodedReadersDebts : public QObject {
    Q_OBJECT

    rejestr_testowy::Rejestr m_rejestr;

private slots:
    void initTestCase()
    {
        QVERIFY(m_rejestr.Ustaw());
    }

    // Rb-Z: every section into its table; the single rows of Z2 and Z2KP gather every position.
    void liabilities_data() { Rodziny(); }
    void liabilities()
    {
        QFETCH(QString, engine);
        QFETCH(QString, typ);
        QFETCH(QString, bufor);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);

        // Z2: the symbol (less its first full stop, or renamed) leads the columns of its parts.
        struct Kwota {
            const char* kolumna;
            double wartosc;
        };
        const QList<Kwota> z2{{"E1", 100}, {"E1KO", 60}, {"E1ZF", 3},  {"E2", 5},    {"E2KB", 2},  {"F2", 10}, {"F2I", 4},
                              {"F2R", 1},  {"F8", 20},   {"F8S", 2},   {"F12", 30},  {"F12U", 3},  {"F7", 7},  {"F7P", 1}};
        const QList<Pola> tytuly{{{"Symbol", "E.1"}, {"Z", "100"}, {"KO", "60"}, {"ZPZ", "3"}},
                                 {{"Symbol", "E.2"}, {"Z", "5,00"}, {"KPN", "2"}},
                                 // A symbol naming a key column reaches no key.
                                 {{"Symbol", "BUF_ID"}, {"Z", "7"}},
                                 {{"Symbol", "IDSPRAW"}, {"Z", "7"}}};
        const QList<Pola> poreczenia{{{"Symbol", "F1"}, {"O", "10"}, {"PP", "4"}, {"G1", "1"}, {"Uwagi", "bez uwag"}},
                                     {{"Symbol", "F2"}, {"O", "20"}, {"G3", "2"}},
                                     {{"Symbol", "F3"}, {"O", "30"}, {"G4", "3"}},
                                     {{"Symbol", "F7"}, {"O", "7"}, {"G2", "1"}}};

        // Z2KP: each listed section, symbol and element to its column; others write nothing.
        struct Kredyt {
            const char *sekcja, *symbol, *element, *kolumna;
        };
        const QList<Kredyt> z2kp{
            {"KredytyPozyczki", "1", "BPO", "KPB"},    {"KredytyPozyczki", "1", "BPD", "KPBD"},   {"KredytyPozyczki", "1", "IZO", "KPI"},
            {"KredytyPozyczki", "1", "IZD", "KPID"},   {"KredytyPozyczki", "2", "IZO", "KPI1"},   {"KredytyPozyczki", "2", "IZD", "KPI1D"},
            {"DaneUzupelniajace", "1", "P", "KP_C1"},  {"DaneUzupelniajace", "1", "W", "KP_C2"},  {"DaneUzupelniajace", "2", "W", "KP_C3"},
            {"DaneUzupelniajace", "3", "P", "KP_C4"},  {"DaneUzupelniajace", "3", "W", "KP_C5"},  {"DaneUzupelniajace", "14", "P", "KP_C6"},
            {"DaneUzupelniajace", "14", "W", "KP_C7"}, {"ZobowiazaniaKrotkoterminowe", "A", "O", "KP_D1"},
            {"ZobowiazaniaKrotkoterminowe", "B", "O", "KP_D2"}, {"Odsetki", "9", "ZO", "KPB2"}, {"Odsetki", "", "ZN", "KPB2D"},
            {"Odsetki", "9", "ZW", "KPI2"}};
        QList<SekcjaKodowana> sekcje{{"TytulyDluzne", tytuly}, {"PoreczeniaGwarancje", poreczenia}};
        QMap<QString, double> kredyty;
        for (qsizetype i = 0; i < z2kp.size(); ++i) {
            const Kredyt& k = z2kp.at(i);
            const double wartosc = 100 + i;
            kredyty.insert(QLatin1String(k.kolumna), wartosc);
            Pola p;
            if (*k.symbol)
                p << qMakePair(QStringLiteral("Symbol"), QString::fromLatin1(k.symbol));
            p << qMakePair(QString::fromLatin1(k.element), QString::number(wartosc));
            sekcje << SekcjaKodowana{QLatin1String(k.sekcja), {p}};
        }
        // Elements a symbol does not list, and a symbol no rule lists.
        sekcje << SekcjaKodowana{"KredytyPozyczki", {{{"Symbol", "2"}, {"BPO", "1"}}, {{"Symbol", "7"}, {"IZO", "1"}}}}
               << SekcjaKodowana{"DaneUzupelniajace", {{{"Symbol", "2"}, {"P", "1"}}}}
               << SekcjaKodowana{"ZobowiazaniaKrotkoterminowe", {{{"Symbol", "C"}, {"O", "1"}}}};

        sekcje << SekcjaKodowana{"ZawarteUmowy",
                                 {{{"LP", "1"}, {"BWN", "1000"}, {"BDZ", "2011-02-01"}, {"IDK", "15.03.2012"}},
                                  {{"LP", "2"}, {"BWN", "2000"}},
                                  {{"LP", "3"}, {"IWN", "3000"}}}}
               << SekcjaKodowana{"Jednostki",
                                 {{{"LP", "1"}, {"Dane/REGON", "98765432100017"}, {"UWAGI", "Urząd Skarbowy"}},
                                  {{"LP", "2"}, {"Dane/REGON", "111111111"}}}};
        QVERIFY(st.Wczytaj(Paczka({Raport("Rb-Z", "Z1", sekcje)}, typ)));
        QCOMPARE(st.odpowiedzi.count(), 0);

        const QVariantHash naglowek =
            st.Wiersz(bufor + "SPRAWOZD", {"IDSPRAW", "TYPSPR", "ROK", "OKRES", "CZAST"}, QStringLiteral(" AND TYPSPR = 'Z'"));
        QCOMPARE(naglowek.value("ROK").toString(), QStringLiteral("11"));
        QCOMPARE(naglowek.value("OKRES").toString(), QStringLiteral("1"));
        QCOMPARE(naglowek.value("CZAST").toInt(), 0);
        const QVariant idSpraw = naglowek.value("IDSPRAW");

        QCOMPARE(st.Ile(bufor + "Z2"), 1);
        QStringList kolumnyZ2;
        for (const Kwota& k : z2)
            kolumnyZ2 << QLatin1String(k.kolumna);
        const QVariantHash rz2 = st.Wiersz(bufor + "Z2", kolumnyZ2 + QStringList{"IDSPRAW", "E", "E1KF", "F2F"});
        for (const Kwota& k : z2)
            QVERIFY2(rz2.value(QLatin1String(k.kolumna)).toDouble() == k.wartosc, k.kolumna);
        QCOMPARE(rz2.value("IDSPRAW"), idSpraw);
        for (const char* zero : {"E", "E1KF", "F2F"})
            QCOMPARE(rz2.value(QLatin1String(zero)).toDouble(), 0.0);

        QCOMPARE(st.Ile(bufor + "Z2KP"), 1);
        const QVariantHash rkp = st.Wiersz(bufor + "Z2KP", kredyty.keys() + QStringList{"IDSPRAW", "KPB1", "KPI2D"});
        for (auto it = kredyty.cbegin(); it != kredyty.cend(); ++it)
            QVERIFY2(rkp.value(it.key()).toDouble() == it.value(), qPrintable(it.key()));
        QCOMPARE(rkp.value("IDSPRAW"), idSpraw);
        QCOMPARE(rkp.value("KPB1").toDouble() + rkp.value("KPI2D").toDouble(), 0.0);

        QCOMPARE(st.Ile(bufor + "Z2ZB", " AND IDSPRAW = ?", {idSpraw}), 3);
        const QVariantHash umowa = st.Wiersz(bufor + "Z2ZB", {"ZBAN", "ZBAP", "ZBBZ", "ROK"}, " AND LP = 1");
        QCOMPARE(umowa.value("ZBAN").toDouble(), 1000.0);
        QCOMPARE(umowa.value("ZBAP").toDate(), QDate(2011, 2, 1));
        QCOMPARE(umowa.value("ZBBZ").toDate(), QDate(2012, 3, 15));
        QCOMPARE(umowa.value("ROK").toString(), QStringLiteral("11"));
        QCOMPARE(st.Ile(bufor + "Z2ZB", " AND LP = 3 AND ZBBN = 3000 AND ZBAN = 0"), 1);

        QCOMPARE(st.Ile(bufor + "Z2JEDNOSTKI", " AND IDSPRAW = ?", {idSpraw}), 2);
        QCOMPARE(st.Ile(bufor + "Z2JEDNOSTKI", " AND LP = '1' AND QVREGON = '987654321' AND QVREGON_2 = '00017' AND URZAD = ?", {"Urząd Skarbowy"}), 1);
        QCOMPARE(st.Ile(bufor + "Z2JEDNOSTKI", " AND LP = '2' AND QVREGON = '111111111' AND COALESCE(QVREGON_2, '') = '' AND URZAD IS NULL"), 1);
        QCOMPARE(st.Ile(bufor + "SPRAWOZDXML", " AND XMLELEMENTID = 'Z1' AND IDSPRAW = ?", {idSpraw}), 1);

        // Debt titles and credits make the report's single rows even without a position.
        Stanowisko puste(engine);
        QVERIFY(puste.Wczytaj(Paczka({Raport("Rb-Z", "Z2", {{"TytulyDluzne", {}}, {"KredytyPozyczki", {}}, {"ZawarteUmowy", {}}})}, typ)));
        const QVariant idPuste = puste.Wiersz(bufor + "SPRAWOZD", {"IDSPRAW"}, " AND TYPSPR = 'Z'").value("IDSPRAW");
        QCOMPARE(puste.Ile(bufor + "Z2", " AND IDSPRAW = ? AND E1 = 0 AND ROK = '11'", {idPuste}), 1);
        QCOMPARE(puste.Ile(bufor + "Z2KP", " AND IDSPRAW = ? AND KPB = 0", {idPuste}), 1);
        QCOMPARE(puste.Ile(bufor + "Z2ZB"), 0);
    }

    // Rb-N: rows linked to the dictionary, the positions the package leaves out completed with
    // amounts 0; a symbol the dictionary does not know keeps its name and no link.
    void receivables_data() { Rodziny(); }
    void receivables()
    {
        QFETCH(QString, engine);
        QFETCH(QString, typ);
        QFETCH(QString, bufor);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        QStringList nazwy;
        for (int i = 1; i <= 10; ++i)
            nazwy << QStringLiteral("N%1. pozycja %1").arg(i);
        st.Slownik("NA", nazwy, 9001);
        st.Slownik("NB", {"F1. poręczenia", "F2. gwarancje"}, 9101);

        // Seven of the ten, the last one among those left out.
        QList<Pola> naleznosci;
        for (int i : {1, 2, 4, 5, 6, 8, 9})
            naleznosci << Pola{{"Symbol", QStringLiteral("N%1").arg(i)}, {"N", QString::number(i * 10)}, {"KO", "1"}, {"ZPZ", "2"}};
        const QList<Pola> poreczenia{{{"Symbol", "F2"}, {"O", "8"}, {"PP", "5"}, {"Uwagi", "gwarancja bankowa"}},
                                     {{"Symbol", "F9"}, {"O", "3"}}};
        QVERIFY(st.Wczytaj(Paczka({Raport("Rb-N", "N1", {{"Naleznosci", naleznosci}, {"PoreczeniaGwarancje", poreczenia}})}, typ)));
        const QVariant idSpraw = st.Wiersz(bufor + "SPRAWOZD", {"IDSPRAW"}, " AND TYPSPR = 'N'").value("IDSPRAW");

        const QString n21 = bufor + "N21";
        QCOMPARE(st.Ile(n21, " AND IDSPRAW = ?", {idSpraw}), 10);
        QCOMPARE(st.Ile(n21, " AND K_0 = 0 AND KO = 0 AND ZF = 0 AND ID_S_SPRPO IN (9003, 9007, 9010)"), 3);
        QCOMPARE(st.Ile(n21, " AND K_0 > 0"), 7);
        const QVariantHash n4 = st.Wiersz(n21, {"K_0", "KO", "ZF", "NAZWA", "KOLEJ", "PARENT", "ROK"}, " AND ID_S_SPRPO = 9004");
        QCOMPARE(n4.value("K_0").toDouble(), 40.0);
        QCOMPARE(n4.value("KO").toDouble(), 1.0);
        QCOMPARE(n4.value("ZF").toDouble(), 2.0);
        QCOMPARE(n4.value("NAZWA").toString(), QStringLiteral("N4. pozycja 4"));
        QCOMPARE(n4.value("KOLEJ").toInt(), 40);
        QCOMPARE(n4.value("PARENT").toInt(), 9001);
        QCOMPARE(n4.value("ROK").toString(), QStringLiteral("11"));
        QCOMPARE(st.Wiersz(n21, {"NAZWA", "KOLEJ"}, " AND ID_S_SPRPO = 9010"), (QVariantHash{{"NAZWA", "N10. pozycja 10"}, {"KOLEJ", 100}}));

        const QString n21b = bufor + "N21B";
        QCOMPARE(st.Ile(n21b, " AND IDSPRAW = ?", {idSpraw}), 3);
        QCOMPARE(st.Ile(n21b, " AND ID_S_SPRPO = 9102 AND K_0 = 8 AND Z = 5 AND UWAGI = ?", {"gwarancja bankowa"}), 1);
        QCOMPARE(st.Ile(n21b, " AND ID_S_SPRPO = 9101 AND K_0 = 0 AND NAZWA = ?", {"F1. poręczenia"}), 1);
        QCOMPARE(st.Ile(n21b, " AND ID_S_SPRPO = 0 AND K_0 = 3 AND NAZWA = 'F9'"), 1);
    }

    // Rb-ZN: one report per budget part, each with its plan row, whose PODTYP the header takes and
    // whose VAL3 is the part's CZB_ID (0 for a part not in the dictionary); a second report of a
    // part is skipped and named.
    void treasury_data() { Rodziny(); }
    void treasury()
    {
        QFETCH(QString, engine);
        QFETCH(QString, typ);
        QFETCH(QString, bufor);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        st.Slownik("ZNZ", {"E2. kredyty", "E4. wymagalne"}, 9201);
        st.Slownik("ZNN", {"N3 gotówka", "N4 wymagalne", "N5 pozostałe"}, 9301);
        QSqlQuery q = st.Baza()->exec(QStringLiteral("SELECT CZB_ID FROM S_CZESCIB WHERE CZESCBUDZET = '01'"));
        QVERIFY(q.next());
        const int czb01 = q.value(0).toInt();
        q.finish();
        QVERIFY(czb01 != 0);
        QCOMPARE(testdb::count(st.Baza(), QStringLiteral("SELECT COUNT(*) FROM S_CZESCIB WHERE CZESCBUDZET = '98'")), 0);

        const auto zn = [](const QString& id, const QString& czesc, double kwota) {
            return Raport("Rb-ZN", id,
                          {{"TytulyDluzne", {{{"Symbol", "E4"}, {"Z", QString::number(kwota)}, {"KO", "1"}}}},
                           {"Naleznosci", {{{"Symbol", "N3"}, {"Z", "2"}}, {{"Symbol", "N7"}, {"Z", "3"}}}}},
                          {{"DataSprawozdania", "2011-04-15"}, {"Dysponent/DysponentDotacji", czesc}});
        };
        QVERIFY(st.Wczytaj(Paczka({zn("ZN01", "01", 50), zn("ZN98", "98", 60), zn("ZN01B", "01", 70)}, typ)));
        QCOMPARE(st.odpowiedzi.texts(), QStringList{QStringLiteral("Pominięto sprawozdania, których program nie wczytuje z pakietu XML: ZN01B")});
        QCOMPARE(st.Ile(bufor + "SPRAWOZD", " AND TYPSPR = 'ZN'"), 2);
        QCOMPARE(st.Ile(bufor + "SPRAWPLAN", " AND TYPSPR = 'ZN'"), 2);

        struct Czesc {
            const char* czesc;
            int czbId;
            double kwota;
        };
        for (const Czesc& c : {Czesc{"01", czb01, 50}, Czesc{"98", 0, 60}}) {
            const QVariantHash plan = st.Wiersz(bufor + "SPRAWPLAN", {"PODTYP", "VAL3", "ROK", "KWARTAL", "COALESCE(DZIAL, '')", "COALESCE(ROZDZIAL, '')"},
                                                " AND TYPSPR = 'ZN' AND VAL1 = ?", {c.czesc});
            QVERIFY2(!plan.isEmpty(), c.czesc);
            QCOMPARE(plan.value("VAL3").toInt(), c.czbId);
            QCOMPARE(plan.value("ROK").toString(), QStringLiteral("11"));
            QCOMPARE(plan.value("KWARTAL").toString(), QStringLiteral("1"));
            QCOMPARE(plan.value("COALESCE(DZIAL, '')").toString() + plan.value("COALESCE(ROZDZIAL, '')").toString(), QString());
            const QVariant idSpraw = st.Wiersz(bufor + "SPRAWOZD", {"IDSPRAW"}, " AND TYPSPR = 'ZN' AND PODTYP = ?", {plan.value("PODTYP")}).value("IDSPRAW");
            QVERIFY2(idSpraw.isValid(), c.czesc);
            // Two liabilities and three receivables, each subtype completed from its own dictionary.
            const QString zn2 = bufor + "ZN2";
            QCOMPARE(st.Ile(zn2, " AND IDSPRAW = ? AND CZESC = ?", {idSpraw, c.czesc}), 6);
            QCOMPARE(st.Ile(zn2, " AND IDSPRAW = ? AND PODTYPSPR = 'ZNZ' AND ID_S_SPRPO IN (9201, 9202)", {idSpraw}), 2);
            QCOMPARE(st.Ile(zn2, " AND IDSPRAW = ? AND PODTYPSPR = 'ZNZ' AND ID_S_SPRPO = 9202 AND K_0 = ? AND KO = 1", {idSpraw, c.kwota}), 1);
            QCOMPARE(st.Ile(zn2, " AND IDSPRAW = ? AND PODTYPSPR = 'ZNN' AND ID_S_SPRPO IN (9301, 9302, 9303)", {idSpraw}), 3);
            QCOMPARE(st.Ile(zn2, " AND IDSPRAW = ? AND PODTYPSPR = 'ZNN' AND ID_S_SPRPO = 9301 AND K_0 = 2", {idSpraw}), 1);
            QCOMPARE(st.Ile(zn2, " AND IDSPRAW = ? AND PODTYPSPR = 'ZNN' AND ID_S_SPRPO = 0 AND NAZWA = 'N7' AND K_0 = 3", {idSpraw}), 1);
        }
    }

    // Rb-UN and Rb-UZ: a position of totals gives one row per code with its element's amount; the
    // structures of Rb-UZ one row per position under the code of its symbol.
    void unz_data() { Rodziny(); }
    void unz()
    {
        QFETCH(QString, engine);
        QFETCH(QString, typ);
        QFETCH(QString, bufor);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        st.Baza()->exec(QStringLiteral("DELETE FROM S_UNZPOZ WHERE TYPSPR IN ('UN', 'UZ')"));
        struct PozycjaUnz {
            int id;
            const char *typ, *kod, *nazwa;
        };
        for (const PozycjaUnz& p : {PozycjaUnz{801, "UN", "A02", "A02 należności"}, PozycjaUnz{802, "UZ", "A05", "A05 kredyty"},
                                    PozycjaUnz{803, "UZ", "B05", "B3 przyjęte depozyty"}, PozycjaUnz{804, "UZ", "C203", "C2 do roku"}})
            st.Baza()->exec(QStringLiteral("INSERT INTO S_UNZPOZ (ID_S_POZ, TYPSPR, KOLEJ, KOD, PARENT, NAZWA, DPOCZ, DKON, POGRUB, MNOZNIKSUM) "
                                           "VALUES (?, ?, ?, ?, 'A01', ?, ?, ?, 'T', 1)"),
                            {p.id, QLatin1String(p.typ), p.id - 800, QLatin1String(p.kod), QString::fromUtf8(p.nazwa), QDate(2011, 1, 1),
                             QDate(2011, 12, 31)});

        const QStringList elementy{"N", "KO", "KFP", "KG1", "KG2", "KG3", "KG4", "KBC", "KBK", "KIF", "KPN", "KGD", "KIN", "ZO", "ZSE", "ZPZ"};
        Pola sumy;
        for (qsizetype i = 0; i < elementy.size(); ++i)
            sumy << qMakePair(elementy.at(i), QString::number(i + 1));
        // Rb-UZ totals: the same codes, KG1 missing.
        Pola sumyUZ = sumy;
        sumyUZ.removeAt(3);
        const QList<SekcjaKodowana> uz{
            {"TytulyDluzne", {sumyUZ}},
            {"StrukturaWalutowa",
             {{{"Symbol", "B"}, {"O", "10"}, {"PLZ", "9"}},
              {{"Symbol", "B3"}, {"O", "5"}, {"EUR", "1"}, {"PWASA", "7"}, {"Uwagi", "depozyty"}},
              {{"Symbol", "B1"}, {"O", "21"}},
              {{"Symbol", "B2"}, {"O", "22"}},
              {{"Symbol", "B4"}, {"O", "24"}},
              {{"Symbol", "B9"}, {"O", "1"}},
              {{"O", "2"}}}},
            {"StrukturaTerminowaC2", {{{"Symbol", "3"}, {"KWL", "11"}, {"K15", "3"}, {"KP5", "4"}}}},
            {"StrukturaTerminowaC4", {{{"Symbol", "12"}, {"K01", "2"}}}}};
        QVERIFY(st.Wczytaj(Paczka({Raport("Rb-UN", "UN1", {{"Naleznosci", {sumy}}}), Raport("Rb-UZ", "UZ1", uz)}, typ)));
        QCOMPARE(st.odpowiedzi.count(), 0);

        const QVariant idUN = st.Wiersz(bufor + "SPRAWOZD", {"IDSPRAW"}, " AND TYPSPR = 'UN'").value("IDSPRAW");
        const QVariant idUZ = st.Wiersz(bufor + "SPRAWOZD", {"IDSPRAW"}, " AND TYPSPR = 'UZ'").value("IDSPRAW");
        QSqlQuery q = st.Bufor()->exec(QStringLiteral("SELECT KOD, KWOTA1 FROM %1UN WHERE BUF_ID = ? AND IDSPRAW = ? ORDER BY IDD").arg(bufor),
                                       {st.Moj(), idUN});
        QStringList kody;
        while (q.next())
            kody << QStringLiteral("%1=%2").arg(q.value(0).toString()).arg(q.value(1).toDouble());
        q.finish();
        QStringList oczekiwane;
        for (int i = 2; i <= 17; ++i)
            oczekiwane << QStringLiteral("A%1=%2").arg(i, 2, 10, QChar(u'0')).arg(i - 1);
        QCOMPARE(kody, oczekiwane);
        QCOMPARE(st.Wiersz(bufor + "UN", {"ID_S_POZ", "NAZWA", "KOLEJ", "PARENT"}, " AND KOD = 'A02'"),
                 (QVariantHash{{"ID_S_POZ", 801}, {"NAZWA", "A02 należności"}, {"KOLEJ", 1}, {"PARENT", "A01"}}));
        QCOMPARE(st.Ile(bufor + "UN", " AND KOD = 'A03' AND COALESCE(NAZWA, '') = '' AND ID_S_POZ = 0"), 1);

        const QString tuz = bufor + "UZ";
        QCOMPARE(st.Ile(tuz, " AND IDSPRAW = ?", {idUZ}), 16 + 7 + 2);
        QCOMPARE(st.Ile(tuz, " AND KOD = 'A05' AND KWOTA1 = 0 AND ID_S_POZ = 802"), 1);
        QCOMPARE(st.Ile(tuz, " AND KOD = 'A17' AND KWOTA1 = 16"), 1);
        struct Struktura {
            const char* kod;
            double kwoty[7];
        };
        for (const Struktura& w : {Struktura{"B02", {10, 9, 0, 0, 0, 0, 0}}, Struktura{"B05", {5, 0, 1, 0, 0, 0, 7}},
                                   Struktura{"B03", {21, 0, 0, 0, 0, 0, 0}},
                                   Struktura{"B04", {22, 0, 0, 0, 0, 0, 0}}, Struktura{"B06", {24, 0, 0, 0, 0, 0, 0}},
                                   Struktura{"B9", {1, 0, 0, 0, 0, 0, 0}}, Struktura{"C203", {11, 0, 3, 4, 0, 0, 0}},
                                   Struktura{"C412", {0, 2, 0, 0, 0, 0, 0}}}) {
            const QVariantHash r = st.Wiersz(tuz, {"KWOTA1", "KWOTA2", "KWOTA3", "KWOTA4", "KWOTA5", "KWOTA6", "KWOTA7"}, " AND KOD = ?",
                                             {QLatin1String(w.kod)});
            QVERIFY2(!r.isEmpty(), w.kod);
            for (int i = 0; i < 7; ++i)
                QVERIFY2(r.value(QStringLiteral("KWOTA%1").arg(i + 1)).toDouble() == w.kwoty[i], w.kod);
        }
        QCOMPARE(st.Ile(tuz, " AND KOD = 'B05' AND ID_S_POZ = 803 AND UWAGI = 'depozyty'"), 1);
        QCOMPARE(st.Ile(tuz, " AND KOD = 'C203' AND ID_S_POZ = 804 AND NAZWA = 'C2 do roku'"), 1);
        QCOMPARE(st.Ile(tuz, " AND KOD IS NULL AND KWOTA1 = 2"), 1);
    }

    // A report of many positions is read whole however much white space the sender puts between
    // them (here more, in all, than one text may hold) and whichever element of a code comes first.
    void manyPositions_data() { testdb::addEngineRows(); }
    void manyPositions()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        const int pozycji = 25;
        QList<Pola> pozycje;
        for (int i = 1; i <= pozycji; ++i)
            pozycje << Pola{{"N", QString::number(i)}, {"ZPZ", "2"}, {"N", "999"}};
        QByteArray tresc = fixtury::TrescPaczkiKodowanej(Paczka({Raport("Rb-UN", "UN1", {{"Naleznosci", pozycje}})}));
        tresc.replace("</Pozycja>", "</Pozycja>\n" + QByteArray(50000, ' '));
        QFile plik(st.Sciezka(QStringLiteral("un.xml")));
        QVERIFY(plik.open(QIODevice::WriteOnly));
        plik.write(tresc);
        plik.close();
        QVERIFY(st.imp.ImportujPaczke(QStringLiteral("un.xml"), st.dir.path()));
        QCOMPARE(st.odpowiedzi.texts(), QStringList());
        QCOMPARE(st.Ile("BUF_QVUN"), 16 * pozycji);
        QCOMPARE(st.Ile("BUF_QVUN", " AND KOD = 'A02' AND KWOTA1 BETWEEN 1 AND ?", {pozycji}), pozycji);
        QCOMPARE(st.Ile("BUF_QVUN", " AND KOD = 'A17' AND KWOTA1 = 2"), pozycji);
        QCOMPARE(st.Ile("BUF_QVSPRAWOZDXML"), 1);
    }

    // A term-structure symbol that is not a number refuses the package: its box, none of its rows.
    void termSymbol_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("symbol");
        for (const QString& engine : kSilniki)
            for (const char* s : {"x", "", "3.5"})
                QTest::newRow(qPrintable(engine + QStringLiteral("/'%1'").arg(QLatin1String(s)))) << engine << QString::fromLatin1(s);
    }
    void termSymbol()
    {
        QFETCH(QString, engine);
        QFETCH(QString, symbol);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        const QList<SekcjaKodowana> uz{{"TytulyDluzne", {{{"N", "1"}}}},
                                       {"StrukturaTerminowaC1", {{{"Symbol", "1"}, {"KWL", "1"}}, {{"Symbol", symbol}, {"KWL", "2"}}}}};
        QVERIFY(!st.Wczytaj(Paczka({Raport("Rb-UN", "UN1", {{"Naleznosci", {{{"N", "1"}}}}}), Raport("Rb-UZ", "UZ1", uz)}),
                            QStringLiteral("zla.xml")));
        QCOMPARE(st.odpowiedzi.texts(),
                 QStringList{QStringLiteral("W pliku \"zla.xml\" element Symbol jednostki \"Szkoła Podstawowa\" (REGON 123456789) "
                                            "ma niepoprawną wartość \"%1\".")
                                 .arg(symbol)});
        QCOMPARE(st.Ile("BUF_QVOBS") + st.Ile("BUF_QVSPRAWOZD") + st.Ile("BUF_QVUN") + st.Ile("BUF_QVUZ") + st.Ile("BUF_QVSPRAWOZDXML"), 0);
    }
};

TERAVO_TEST_MAIN(TestCodedReadersDebts, Widgets);

} // namespace czytniki_zobowiazan_testy
#include "tst_coded_readers_debts.moc"
