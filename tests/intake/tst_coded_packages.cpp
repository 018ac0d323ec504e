// Coded XML report packages read into the workstation's slice, in both storage modes, from
// packages the fixture writes: the frame (root, period, units, families, raw XML, skipped reports,
// a package that stops leaving nothing, extension data) and the Rb-27s and Rb-28s readers.

#include "TestMain.h"
#include "TestDatabases.h"

#include "RejestrTestowy.h"
#include "StanowiskoPaczek.h"

#include "intake/import/coded/dtmImportWiersz.h"

#include "schema/catalogue/Katalog.h"

#include "platform/db/connection/Connection.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <functional>

namespace paczki_kodowane_testy {

using fixtury::JednostkaKodowana;
using fixtury::PaczkaKodowana;
using fixtury::RaportKodowany;

using stanowisko_paczek::Jednostka;
using stanowisko_paczek::Paczka;

RaportKodowany Raport(const QString& element, const QString& id, const QList<fixtury::Pola>& pozycje, const fixtury::Pola& naglowek = {})
{
    return stanowisko_paczek::Raport(element, id, naglowek, {}, pozycje);
}

const fixtury::Pola kDochod{{"Dzial", "801"}, {"Rozdzial", "80101"}, {"Paragraf", "083"}, {"P4", "0"}, {"PL", "1234,56"}, {"DW", "10.5"}};

struct Stanowisko : stanowisko_paczek::Stanowisko {
    using stanowisko_paczek::Stanowisko::Stanowisko;
    QVariantList Wiersz(const QString& sql, const QVariantList& wartosci = {}) const
    {
        QSqlQuery q = Bufor()->exec(sql, wartosci);
        QVariantList out;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out << q.value(i);
        return out;
    }
    // Every row of every buffer table, of all workstations, and of the database's report headers,
    // plans and units: what a refused package must leave as it found.
    QByteArray Odcisk() const
    {
        QCryptographicHash skrot(QCryptographicHash::Sha1);
        for (const schema::Tabela& t : schema::Katalog::Biezacy().Tabele()) {
            if (!t.nazwa.startsWith(QLatin1String("BUF_")))
                continue;
            skrot.addData(t.nazwa.toUtf8());
            skrot.addData(testdb::tableDigest(Bufor(), t.nazwa));
        }
        for (const char* t : {"QVSPRAWOZD", "QVSPRAWPLAN", "SPRAWOZD", "SPRAWPLAN", "QVOBS"})
            skrot.addData(testdb::tableDigest(Baza(), QLatin1String(t)));
        return skrot.result();
    }
};

// A package the importer refuses: its text and the box it shows (%1: the file's name).
struct Odmowa {
    const char* nazwa;
    std::function<QByteArray()> tresc;
    QString komunikat;
};

const QString kJednostka = QStringLiteral("jednostki \"Szkoła Podstawowa\" (REGON 123456789)");

// A package whose second report holds the value in the element (a position's PL, or a child of
// Naglowek), after a report that reads well.
QByteArray ZWartoscia(const QString& element, const QString& wartosc, bool wNaglowku = false)
{
    fixtury::Pola pozycja{{"Dzial", "801"}, {"Rozdzial", "80101"}, {"Paragraf", "427"}};
    fixtury::Pola naglowek;
    (wNaglowku ? naglowek : pozycja) << qMakePair(element, wartosc);
    return fixtury::TrescPaczkiKodowanej(Paczka({Jednostka(QStringLiteral("123456789"), {Raport("Rb-27s", "D1", {kDochod}),
                                                                                          Raport("Rb-28s", "W1", {pozycja}, naglowek)})}));
}

QString ZlaWartosc(const QString& element, const QString& cytat, const QString& jednostka = kJednostka, const QString& powod = QString())
{
    return QStringLiteral("W pliku \"%1\" element ") + element + u' ' + (jednostka.isEmpty() ? QString() : jednostka + u' ') +
           QStringLiteral("ma niepoprawną wartość \"") + cytat + QStringLiteral("\".") + (powod.isEmpty() ? QString() : u' ' + powod);
}

const QString kCyfryDzialu = QStringLiteral("Kod działu musi składać się z samych cyfr.");
const QString kCyfryRozdzialu = QStringLiteral("Kod rozdziału musi składać się z samych cyfr.");

// A package whose second report, of the element, holds the position (in its section, Pozycje when
// empty) or the header, after an Rb-27s that reads well.
QByteArray ZRaportem(const QString& element, const fixtury::Pola& naglowek, const fixtury::Pola& pozycja, const QString& sekcja = QString())
{
    const QList<fixtury::SekcjaKodowana> sekcje = sekcja.isEmpty() ? QList<fixtury::SekcjaKodowana>{} : QList<fixtury::SekcjaKodowana>{{sekcja, {pozycja}}};
    const QList<fixtury::Pola> pozycje = sekcja.isEmpty() ? QList<fixtury::Pola>{pozycja} : QList<fixtury::Pola>{};
    return fixtury::TrescPaczkiKodowanej(Paczka({Jednostka(QStringLiteral("123456789"),
                                                           {Raport("Rb-27s", "D1", {kDochod}),
                                                            stanowisko_paczek::Raport(element, QStringLiteral("X1"), naglowek, sekcje, pozycje)})}));
}

const QList<Odmowa>& Odmowy()
{
    static const QString dziewiatki(100000, u'9');
    static const QList<Odmowa> o{
        {"an impossible date of the report", [] { return ZWartoscia(QStringLiteral("DataSprawozdania"), QStringLiteral("2024-02-30"), true); },
         ZlaWartosc(QStringLiteral("DataSprawozdania"), QStringLiteral("2024-02-30"))},
        {"an impossible approval date in the extension data",
         [] {
             JednostkaKodowana j = Jednostka(QStringLiteral("123456789"), {Raport("Rb-27s", "R1", {kDochod})});
             j.rozwiniecie = {{QStringLiteral("#R1"), {{"DATAZAK", "30.02.2024"}}}};
             return fixtury::TrescPaczkiKodowanej(Paczka({j}));
         },
         ZlaWartosc(QStringLiteral("DATAZAK"), QStringLiteral("30.02.2024"))},
        {"an over-long year",
         [] {
             PaczkaKodowana p = Paczka({Jednostka(QStringLiteral("123456789"), {Raport("Rb-27s", "R1", {kDochod})})});
             p.rok = QStringLiteral("99999999999");
             return fixtury::TrescPaczkiKodowanej(p);
         },
         ZlaWartosc(QStringLiteral("Rok"), QStringLiteral("99999999999"), QString())},
        {"an amount with an exponent", [] { return ZWartoscia(QStringLiteral("PL"), QStringLiteral("1,5e3")); },
         ZlaWartosc(QStringLiteral("PL"), QStringLiteral("1,5e3"))},
        {"an amount with a third decimal", [] { return ZWartoscia(QStringLiteral("WW"), QStringLiteral("12,345")); },
         ZlaWartosc(QStringLiteral("WW"), QStringLiteral("12,345"))},
        {"an amount of 100 000 digits", [] { return ZWartoscia(QStringLiteral("PL"), dziewiatki); },
         ZlaWartosc(QStringLiteral("PL"), dziewiatki.left(60) + QChar(0x2026))},
        // Texts no column of theirs holds, and classification codes that are not digits, in the
        // streamed rows, the rows of a whole report, a plan row and a header.
        {"an over-long section of an Rb-50 position",
         [] { return ZRaportem(QStringLiteral("Rb-50"), {{"DysponentDotacji", "X77"}}, {{"Dzial", "8521"}, {"Rozdzial", "85214"}, {"W", "1"}}, "WydatkiA"); },
         ZlaWartosc(QStringLiteral("Dzial"), QStringLiteral("8521"), kJednostka, QStringLiteral("Wartość może mieć najwyżej 3 znaki."))},
        {"an over-long fourth digit of an Rb-28s position", [] { return ZWartoscia(QStringLiteral("P4"), QStringLiteral("12")); },
         ZlaWartosc(QStringLiteral("P4"), QStringLiteral("12"), kJednostka, QStringLiteral("Wartość może mieć najwyżej 1 znak."))},
        {"an over-long budget part of an Rb-27ZZ",
         [] { return ZRaportem(QStringLiteral("Rb-27ZZ"), {{"DysponentDotacji", QString(17, u'7')}}, {{"Rozdzial", "85214"}, {"W", "1"}}); },
         ZlaWartosc(QStringLiteral("DysponentDotacji"), QString(17, u'7'), kJednostka, QStringLiteral("Wartość może mieć najwyżej 16 znaków."))},
        {"a chapter of letters in an Rb-28s position", [] { return ZRaportem(QStringLiteral("Rb-28s"), {}, {{"Dzial", "801"}, {"Rozdzial", "abc"}}); },
         ZlaWartosc(QStringLiteral("Rozdzial"), QStringLiteral("abc"), kJednostka, kCyfryRozdzialu)},
        {"a section with a blank in an Rb-50 position",
         [] { return ZRaportem(QStringLiteral("Rb-50"), {{"DysponentDotacji", "X77"}}, {{"Dzial", "x y"}, {"Rozdzial", "85214"}, {"W", "1"}}, "WydatkiB"); },
         ZlaWartosc(QStringLiteral("Dzial"), QStringLiteral("x y"), kJednostka, kCyfryDzialu)},
        {"a section with a blank in an Rb-30 header",
         [] { return ZRaportem(QStringLiteral("Rb-30"), {{"Dzial", "x y"}, {"Rozdzial", "80101"}}, {{"Paragraf", "401"}, {"P", "1"}}, "KosztyPozycje"); },
         ZlaWartosc(QStringLiteral("Dzial"), QStringLiteral("x y"), kJednostka, kCyfryDzialu)},
        {"a chapter of letters in an Rb-27ZZ position",
         [] { return ZRaportem(QStringLiteral("Rb-27ZZ"), {{"DysponentDotacji", "X77"}}, {{"Rozdzial", "abc"}, {"W", "1"}}); },
         ZlaWartosc(QStringLiteral("Rozdzial"), QStringLiteral("abc"), kJednostka, kCyfryRozdzialu)},
        {"the root alone", [] { return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PaczkaSprawozdan/>\n"); },
         QStringLiteral("Plik nie zawiera żadnego sprawozdania")},
        {"a period and no unit", [] { return fixtury::TrescPaczkiKodowanej(Paczka(QList<JednostkaKodowana>{})); },
         QStringLiteral("Plik nie zawiera żadnego sprawozdania")},
    };
    return o;
}


class TestCodedPackages : public QObject {
    Q_OBJECT

    rejestr_testowy::Rejestr m_rejestr;

private slots:
    void initTestCase()
    {
        QVERIFY(m_rejestr.Ustaw());
    }

    // The shared conversions and maps, which need no package.
    void routines()
    {
        struct Koniec {
            const char *rok, *kod;
            QDate dzien;
        };
        for (const Koniec& c : {Koniec{"24", "B", QDate(2024, 2, 29)}, Koniec{"23", "B", QDate(2023, 2, 28)}, Koniec{"11", "1", QDate(2011, 3, 31)},
                                Koniec{"11", "F", QDate(2011, 6, 30)}, Koniec{"11", "L", QDate(2011, 12, 31)}, Koniec{"11", "K", QDate(2011, 11, 30)},
                                Koniec{"11", "5", QDate()}, Koniec{"1x", "A", QDate()}})
            QCOMPARE(TdtmImport::KoniecOkresuPaczki(QLatin1String(c.rok), QLatin1String(c.kod)), c.dzien);
        for (const char* t : {"15.03.2011", "2011-03-15", "2011-03-15T10:20:00"})
            QCOMPARE(TdtmImport::DataZTekstu(QLatin1String(t)), QDate(2011, 3, 15));
        for (const char* t : {"", "2011/03/15", "31.02.2011"})
            QVERIFY(!TdtmImport::DataZTekstu(QLatin1String(t)).isValid());

        TTabelaXml mapa;
        mapa.DodajPary({"WW", "R4", "Z", "", "WW", "R9", "nieparzysty"});
        QCOMPARE(mapa.Kolumna(QStringLiteral("WW")), QStringLiteral("R4"));
        QCOMPARE(mapa.Kolumna(QStringLiteral("ww")), QString());
        QCOMPARE(mapa.Kolumna(QStringLiteral("nieparzysty")), QString());
        QCOMPARE(int(mapa.Rekordy().size()), 3);
        QCOMPARE(paczka_kodowana::MapaPar(QStringLiteral("W")).mid(4, 2), (QStringList{"Grupa", "KOD_GRPAR"}));
        QCOMPARE(paczka_kodowana::Na1250(QStringLiteral("Łódź € ☃")), QStringLiteral("Łódź € ?"));
    }

    // The root after a declaration and a comment; another root refuses the file, keeping nothing.
    void root_data() { testdb::addEngineRows(); }
    void root()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        PaczkaKodowana p = Paczka({Jednostka(QStringLiteral("123456789"), {Raport("Rb-27s", "R1", {kDochod})})});
        p.komentarz = true;
        QVERIFY(st.Wczytaj(p));
        QCOMPARE(st.Ile("BUF_QVD2"), 1);
        QCOMPARE(st.odpowiedzi.count(), 0);

        p.korzen = QStringLiteral("InnyKorzen");
        Stanowisko drugie(engine);
        QVERIFY(!drugie.Wczytaj(p, QStringLiteral("inny.xml")));
        QCOMPARE(drugie.odpowiedzi.texts(), QStringList{QStringLiteral("Plik \"inny.xml\" nie jest poprawnym pakietem sprawozdań XML.")});
        QCOMPARE(drugie.Ile("BUF_QVOBS") + drugie.Ile("BUF_QVSPRAWOZD") + drugie.Ile("BUF_QVD2"), 0);
    }

    void period_data() { testdb::addEngineRows(); }
    void period()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        struct Przypadek {
            const char *rok, *typ, *okres, *kodRoku, *kod;
        };
        for (const Przypadek& c : {Przypadek{"2011", "Miesiac", "12", "11", "L"}, Przypadek{"2011", "Kwartal", "5", "11", "L"},
                                   Przypadek{"2024", "Kwartal", "3", "24", "3"}, Przypadek{"2011", "Rok", "1", "", ""},
                                   Przypadek{"2011", "Miesiac", "13", "", ""}}) {
            PaczkaKodowana p = Paczka({Jednostka(QStringLiteral("123456789"), {Raport("Rb-27s", "R1", {kDochod})})});
            p.rok = QLatin1String(c.rok);
            p.typOkresu = QLatin1String(c.typ);
            p.okres = QLatin1String(c.okres);
            st.odpowiedzi.clear();
            const bool znany = *c.kod != 0;
            QCOMPARE(st.Wczytaj(p, QStringLiteral("p.xml")), znany);
            if (!znany) {
                QCOMPARE(st.odpowiedzi.texts(), QStringList{QStringLiteral("Pakiet \"p.xml\" ma nieznany okres sprawozdawczy.")});
                continue;
            }
            QCOMPARE(st.imp.Rok(), QLatin1String(c.kodRoku));
            QCOMPARE(st.imp.Okres(), QLatin1String(c.kod));
            QCOMPARE(st.Wiersz("SELECT ROK, OKRES FROM BUF_QVSPRAWOZD WHERE BUF_ID = ? AND ROK = ?", {st.Moj(), c.kodRoku}),
                     (QVariantList{c.kodRoku, c.kod}));
        }
    }

    // Three units in one package, each with its own reports and unit row; REGON split in every row;
    // later packages of a unit add no unit, and a report read before is not read again.
    void units_data() { testdb::addEngineRows(); }
    void units()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        JednostkaKodowana a = Jednostka(QStringLiteral("12345678900012"), {Raport("Rb-27s", "A", {kDochod, kDochod})});
        JednostkaKodowana b = Jednostka(QStringLiteral("987654321"), {Raport("Rb-27s", "B", {kDochod})});
        JednostkaKodowana c = Jednostka(QStringLiteral("555555555"), {Raport("Rb-28s", "C", {{{"Dzial", "801"}, {"WW", "5"}}})});
        b.pt.clear();
        QVERIFY(st.Wczytaj(Paczka({a, b, c})));
        a.raporty = {Raport("Rb-28s", "A2", {{{"Dzial", "801"}, {"WW", "7"}}})};
        QVERIFY(st.Wczytaj(Paczka({a}), QStringLiteral("druga.xml")));
        // A nine-character Regon (no REGON_2) and a missing code are found again too.
        b.raporty = {Raport("Rb-28s", "B2", {{{"Dzial", "801"}, {"WW", "7"}}})};
        QVERIFY(st.Wczytaj(Paczka({b}), QStringLiteral("trzecia.xml")));
        // The same report again in a later package is skipped and named, on both engines.
        st.odpowiedzi.clear();
        QVERIFY(st.Wczytaj(Paczka({b}), QStringLiteral("czwarta.xml")));
        QCOMPARE(st.odpowiedzi.texts(), QStringList{QStringLiteral("Pominięto sprawozdania, których program nie wczytuje z pakietu XML: B2")});

        QSqlQuery q = st.Bufor()->exec(QStringLiteral("SELECT ID_QV, REGON, COALESCE(REGON_2, '') FROM BUF_QVOBS WHERE BUF_ID = ? ORDER BY ID_QV DESC"),
                                       {st.Moj()});
        QStringList jednostki;
        while (q.next())
            jednostki << QStringLiteral("%1 %2 %3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        q.finish();
        QCOMPARE(jednostki, (QStringList{"-1 123456789 00012", "-2 987654321 ", "-3 555555555 "}));
        QCOMPARE(st.Ile("BUF_QVSPRAWOZD"), 5);
        QCOMPARE(st.Ile("BUF_QVD2", " AND ID_QV = -1 AND REGON = ? AND REGON_2 = ?", {"123456789", "00012"}), 2);
        QCOMPARE(st.Ile("BUF_QVW2", " AND ID_QV = -1 AND REGON = ? AND REGON_2 = ?", {"123456789", "00012"}), 1);
        QCOMPARE(st.Ile("BUF_QVD2", " AND ID_QV = -2 AND COALESCE(REGON_2, '') = ''"), 1);
        QCOMPARE(st.Ile("BUF_QVW2", " AND ID_QV = -3"), 1);
        // Each report's rows under its own header.
        QCOMPARE(st.Ile("BUF_QVD2 d", " AND d.IDSPRAW <> (SELECT IDSPRAW FROM BUF_QVSPRAWOZD h WHERE h.BUF_ID = d.BUF_ID AND h.ID_QV = d.ID_QV "
                                      "AND h.TYPSPR = 'D')"),
                 0);
        QCOMPARE(st.Ile("BUF_QVW2", " AND ID_QV = -2"), 1);
        QCOMPARE(st.Ile("BUF_QVSPRAWOZDXML", " AND XMLELEMENTID IN ('A', 'B', 'C', 'A2', 'B2') AND TYPPODPISU = 0"), 5);
    }

    // Units and reports the slice held before the package are found as the buffer compares them:
    // codes (with COALESCE) byte for byte on SQLite and without trailing spaces on the server, a
    // header's type without trailing spaces on both; a new unit goes below the lowest id.
    void sliceHeldBefore_data() { testdb::addEngineRows(); }
    void sliceHeldBefore()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        const bool serwer = st.Bufor()->isServer();
        st.Bufor()->exec(QStringLiteral("INSERT INTO BUF_QVOBS (BUF_ID, ID_QV, ID_VEK, ROK, OKRES, OKRES2, WK, PK, GK, GT, PT, REGON) "
                                        "VALUES (?, -7, 0, '11', '1', 0, '10', '01', '01', '1', '0 ', '222222222')"),
                         {st.Moj()});
        QVERIFY(st.Wczytaj(Paczka({Jednostka(QStringLiteral("333333333"), {Raport("Rb-27s", "B0", {kDochod})})}), QStringLiteral("p0.xml")));
        st.Bufor()->exec(QStringLiteral("UPDATE BUF_QVSPRAWOZD SET TYPSPR = 'D ' WHERE BUF_ID = ?"), {st.Moj()});
        st.odpowiedzi.clear();
        QVERIFY(st.Wczytaj(Paczka({Jednostka(QStringLiteral("222222222"), {Raport("Rb-27s", "A1", {kDochod})}),
                                   Jednostka(QStringLiteral("333333333"), {Raport("Rb-27s", "B1", {kDochod})}),
                                   Jednostka(QStringLiteral("444444444"), {Raport("Rb-27s", "C1", {kDochod})})}),
                           QStringLiteral("p1.xml")));
        QCOMPARE(st.odpowiedzi.texts(), QStringList{QStringLiteral("Pominięto sprawozdania, których program nie wczytuje z pakietu XML: B1")});
        QSqlQuery q = st.Bufor()->exec(QStringLiteral("SELECT x.XMLELEMENTID, h.ID_QV FROM BUF_QVSPRAWOZDXML x JOIN BUF_QVSPRAWOZD h "
                                                      "ON h.IDSPRAW = x.IDSPRAW AND h.BUF_ID = x.BUF_ID WHERE x.BUF_ID = ? ORDER BY x.XMLELEMENTID"),
                                       {st.Moj()});
        QStringList jednostki;
        while (q.next())
            jednostki << q.value(0).toString() + u' ' + q.value(1).toString();
        q.finish();
        QCOMPARE(jednostki, serwer ? QStringList({"A1 -7", "B0 -8", "C1 -9"}) : QStringList({"A1 -9", "B0 -8", "C1 -10"}));
        QCOMPARE(st.Ile("BUF_QVOBS"), serwer ? 3 : 4);
    }

    // The force flag sends another unit type to the budget-unit tables; without it the report is
    // the local-government unit's; an element without reader keeps its raw XML.
    void families_data() { testdb::addEngineRows(); }
    void families()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        JednostkaKodowana j = Jednostka(QStringLiteral("123456789"), {Raport("Rb-27s", "R1", {kDochod}), Raport("Rb-XYZ", "X1", {kDochod})});
        j.typ = QStringLiteral("G");
        QVERIFY(st.Wczytaj(Paczka({j}), QStringLiteral("a.xml"), true));
        QCOMPARE(st.Ile("BUF_QVD2"), 1);
        QCOMPARE(st.Ile("BUF_D2"), 0);
        const QVariantList xml = st.Wiersz("SELECT WYEKSPORTOWANY_XML FROM BUF_QVSPRAWOZDXML WHERE BUF_ID = ? AND XMLELEMENTID = 'X1'", {st.Moj()});
        QVERIFY(!xml.isEmpty());
        QVERIFY(xml.at(0).toString().startsWith(QLatin1String("<Rb-XYZ Id=\"X1\">")));
        QVERIFY(xml.at(0).toString().endsWith(QLatin1String("</Rb-XYZ>")));
        // A report read as it comes keeps its markup exactly as the file holds it.
        QFile plik(st.Sciezka(QStringLiteral("a.xml")));
        QVERIFY(plik.open(QIODevice::ReadOnly));
        const QString tresc = QString::fromUtf8(plik.readAll());
        const qsizetype od = tresc.indexOf(QLatin1String("<Rb-27s Id=\"R1\""));
        const qsizetype koniec = tresc.indexOf(QLatin1String("</Rb-27s>"), od) + 9;
        QVERIFY(od >= 0 && koniec > od);
        const QVariantList r1 = st.Wiersz("SELECT WYEKSPORTOWANY_XML FROM BUF_QVSPRAWOZDXML WHERE BUF_ID = ? AND XMLELEMENTID = 'R1'", {st.Moj()});
        QVERIFY(!r1.isEmpty());
        QCOMPARE(r1.at(0).toString(), tresc.mid(od, koniec - od));

        Stanowisko vek(engine);
        QVERIFY(vek.Wczytaj(Paczka({j}), QStringLiteral("b.xml"), false));
        QCOMPARE(vek.Ile("BUF_D2"), 1);
        QCOMPARE(vek.Ile("BUF_QVOBS") + vek.Ile("BUF_QVSPRAWOZD"), 0);
        QCOMPARE(vek.Ile("BUF_SPRAWOZDXML", " AND XMLELEMENTID IN ('R1', 'X1')"), 2);
    }

    // Reports with no header first, and a second report of a kind, are skipped and named in one box.
    void skipped_data() { testdb::addEngineRows(); }
    void skipped()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        RaportKodowany bez = Raport("Rb-28s", "BEZ", {kDochod});
        bez.bezNaglowka = true;
        RaportKodowany przed = Raport("Rb-27s", "", {kDochod});
        przed.pozycjePrzed = true;
        // A long Id is named briefly.
        const QString dlugi(200, u'X');
        QVERIFY(st.Wczytaj(Paczka({Jednostka(QStringLiteral("123456789"), {przed, Raport("Rb-27s", "D1", {kDochod}),
                                                                            Raport("Rb-27s", "D2", {kDochod, kDochod}), bez,
                                                                            Raport("Rb-27s", dlugi, {kDochod})})})));
        QCOMPARE(st.odpowiedzi.texts(), QStringList{QStringLiteral("Pominięto sprawozdania, których program nie wczytuje z pakietu XML: Rb-27s, D2, BEZ, ") +
                                                    dlugi.left(60) + QChar(0x2026)});
        QCOMPARE(st.Ile("BUF_QVSPRAWOZD"), 1);
        QCOMPARE(st.Ile("BUF_QVD2"), 1);
        QCOMPARE(st.Ile("BUF_QVW2"), 0);
        QCOMPARE(st.Ile("BUF_QVSPRAWOZDXML"), 1);
    }

    // A value no layout reads stops the package: none of its rows stay; generated keys and the
    // import marker never come from the file.
    void stops_data() { testdb::addEngineRows(); }
    void stops()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        QVERIFY(!st.Wczytaj(Paczka({Jednostka(QStringLiteral("123456789"), {Raport("Rb-27s", "D1", {kDochod}),
                                                                            Raport("Rb-28s", "W1", {{{"WW", "12,3,4"}}})})}),
                            QStringLiteral("zla.xml")));
        QCOMPARE(st.odpowiedzi.texts(), QStringList{QStringLiteral("W pliku \"zla.xml\" element WW jednostki \"Szkoła Podstawowa\" (REGON 123456789) "
                                                                   "ma niepoprawną wartość \"12,3,4\".")});
        QCOMPARE(st.Ile("BUF_QVOBS") + st.Ile("BUF_QVSPRAWOZD") + st.Ile("BUF_QVD2") + st.Ile("BUF_QVSPRAWOZDXML"), 0);

        const fixtury::Pola obce{{"IDSPRAW", "999999"}, {"ZDARZIMP", "7"}, {"BUF_ID", "4242"}, {"DataSprawozdania", "2011-04-15"}};
        QVERIFY(st.Wczytaj(Paczka({Jednostka(QStringLiteral("123456789"), {Raport("Rb-27s", "D1", {{{"IDD", "888888"}, {"PL", "1"}}}, obce)})})));
        QCOMPARE(st.Ile("BUF_QVSPRAWOZD", " AND IDSPRAW <> 999999 AND ZDARZIMP = 0 AND DAT_SKW = ?", {QDate(2011, 4, 15)}), 1);
        QCOMPARE(st.Ile("BUF_QVD2", " AND IDD <> 888888"), 1);
    }

    // A bad value, or no report at all, refuses the package with its box, after a package read
    // well: the buffer holds what it held, in every table.
    void refused_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("przypadek");
        for (const char* e : {"sqlite", "firebird"})
            for (int i = 0; i < Odmowy().size(); ++i)
                QTest::addRow("%s: %s", e, Odmowy().at(i).nazwa) << QString::fromLatin1(e) << i;
    }
    void refused()
    {
        QFETCH(QString, engine);
        QFETCH(int, przypadek);
        TESTDB_SKIP_UNAVAILABLE(engine);
        const Odmowa& c = Odmowy().at(przypadek);
        Stanowisko st(engine);
        // Another unit's, so that each report of the refused package would be read.
        QVERIFY(st.Wczytaj(Paczka({Jednostka(QStringLiteral("987654321"), {Raport("Rb-27s", "D0", {kDochod, kDochod})})}), QStringLiteral("dobra.xml")));
        QCOMPARE(st.odpowiedzi.count(), 0);
        const QByteArray przed = st.Odcisk();
        st.odpowiedzi.clear();

        const QString nazwa = QStringLiteral("zla.xml");
        QFile plik(st.Sciezka(nazwa));
        QVERIFY(plik.open(QIODevice::WriteOnly));
        plik.write(c.tresc());
        plik.close();
        QVERIFY(!st.imp.ImportujPaczke(nazwa, st.dir.path()));
        QCOMPARE(st.odpowiedzi.texts(), QStringList{c.komunikat.contains(QLatin1String("%1")) ? c.komunikat.arg(nazwa) : c.komunikat});
        QVERIFY(st.odpowiedzi.last().tekst.size() < 300);
        QCOMPARE(st.Odcisk(), przed);
    }

    // Rb-27s: a descendant CZAST gives the header's part, its rows under it; Rb-28s: the group and
    // an amount with a comma; amounts with either mark are one number.
    void readers_data() { testdb::addEngineRows(); }
    void readers()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        // The decimal comma of the workstation changes nothing.
        const QLocale dawny;
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        const struct Przywroc {
            QLocale l;
            ~Przywroc() { QLocale::setDefault(l); }
        } przywroc{dawny};
        const fixtury::Pola czesc{{"DataSprawozdania", "15.04.2011"}, {"CZAST", "2"}};
        QVERIFY(st.Wczytaj(Paczka({Jednostka(QStringLiteral("123456789"),
                                             {Raport("Rb-27s", "D1", {kDochod, kDochod}, czesc),
                                              Raport("Rb-28s", "W1", {{{"Dzial", "801"}, {"Grupa", "1"}, {"WW", "100,00"}, {"PL", "100.00"}}})})})));
        const QVariantList d = st.Wiersz("SELECT IDSPRAW, CZAST, DAT_SKW FROM BUF_QVSPRAWOZD WHERE BUF_ID = ? AND TYPSPR = 'D'", {st.Moj()});
        QCOMPARE(d.value(1).toInt(), 2);
        QCOMPARE(d.value(2).toDate(), QDate(2011, 4, 15));
        QCOMPARE(st.Ile("BUF_QVD2", " AND IDSPRAW = ? AND R1 = 1234.56 AND R4 = 10.5 AND PAR = '083' AND STATUS = '0'", {d.value(0)}), 2);
        const QVariantList w = st.Wiersz("SELECT w.KOD_GRPAR, w.R4, w.R1, h.CZAST FROM BUF_QVW2 w JOIN BUF_QVSPRAWOZD h ON h.IDSPRAW = w.IDSPRAW "
                                         "WHERE w.BUF_ID = ?",
                                         {st.Moj()});
        QCOMPARE(w.value(0).toInt(), 1);
        QCOMPARE(w.value(1).toDouble(), 100.0);
        QCOMPARE(w.value(2).toDouble(), 100.0);
        QCOMPARE(w.value(3).toInt(), 0);
    }

    // Extension data: STAMP into the header, an unknown child as a parameter, Rb-50 references.
    void extension_data() { testdb::addEngineRows(); }
    void extension()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        JednostkaKodowana j = Jednostka(QStringLiteral("123456789"), {Raport("Rb-27s", "R1", {kDochod})});
        j.rozwiniecie = {{QStringLiteral("#R1"), {{"STAMP", "KOD123"}, {"Inny", "wartość"}}}, {QStringLiteral("#BRAK"), {{"Inny", "x"}}}};
        QVERIFY(st.Wczytaj(Paczka({j})));
        QCOMPARE(st.Ile("BUF_QVSPRAWOZD", " AND Stamp = 'KOD123'"), 1);
        QCOMPARE(st.Wiersz("SELECT NAZWA, WARTOSC FROM BUF_QVSPRAWOZDPARAMS WHERE BUF_ID = ?", {st.Moj()}), (QVariantList{"Inny", "wartość"}));
        QCOMPARE(st.Ile("BUF_QVSPRAWOZDPARAMS"), 1);
    }

    // Enveloped signatures: the XML row marked signed, one row per signature with the signer's
    // details; unchecked ones are not qualified, a verified one takes the verifier's time; one of
    // nothing read is dropped. A detached signature beside the package keeps the package's text.
    void signatures_data() { testdb::addEngineRows(); }
    void signatures()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        for (bool wSignatures : {false, true}) {
            Stanowisko st(engine);
            JednostkaKodowana j = Jednostka(QStringLiteral("123456789"), {Raport("Rb-27s", "R1", {kDochod}), Raport("Rb-28s", "R2", {})});
            j.podpisyWSignatures = wSignatures;
            j.podpisy = {{"#R1", "2011-04-20T10:00:00", "Jan Kowalski", "Główny księgowy"}, {"#R2", "20.04.2011", "", ""},
                         {"#BRAK", "2011-04-21", "Anna Nowak", "Kierownik"}};
            QList<int> numery;
            st.imp.WeryfikujPodpis = [&](const QByteArray& dokument, int numer, QDateTime* czas) {
                numery << numer;
                if (!dokument.contains("<Rb-27s Id=\"R1\">") || numer != 1)
                    return false;
                *czas = QDateTime(QDate(2011, 4, 25), QTime(8, 0));
                return true;
            };
            const QString nazwa = QStringLiteral("QV__1_11123456789.XML");
            const QList<fixtury::PodpisKodowany> odlaczone{{"QV__1_11123456789.XML", "2011-05-02T12:00:00", "", ""}};
            QFile xades(st.dir.filePath(nazwa + QStringLiteral(".xades")));
            QVERIFY(xades.open(QIODevice::WriteOnly));
            xades.write(fixtury::TrescXades(odlaczone));
            xades.close();
            QVERIFY(st.Wczytaj(Paczka({j}), nazwa));
            QCOMPARE(numery, (QList<int>{0, 1}));

            QCOMPARE(st.Ile("BUF_QVSPRAWOZDXML", " AND CZY_EPODPISANE = 1 AND TYPPODPISU = 0"), 2);
            QSqlQuery q = st.Bufor()->exec(QStringLiteral("SELECT x.XMLELEMENTID, p.CZY_KWALIFIKOWANY, p.DATA_WAZNOSCI, COALESCE(p.PODPISUJACY, ''), "
                                                          "COALESCE(p.ROLA, ''), p.IDSPRAW - x.IDSPRAW FROM BUF_QVSPRAWOZDEPODPIS p "
                                                          "JOIN BUF_QVSPRAWOZDXML x ON x.ID_SPRAWXML = p.ID_SPRAWXML WHERE p.BUF_ID = ? "
                                                          "ORDER BY p.ID_EPODPIS"),
                                           {st.Moj()});
            QStringList podpisy;
            while (q.next())
                podpisy << QStringLiteral("%1 %2 %3 %4/%5 %6")
                               .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toDate().toString(Qt::ISODate), q.value(3).toString(),
                                    q.value(4).toString(), q.value(5).toString());
            q.finish();
            QCOMPARE(podpisy, (QStringList{"R1 0 2011-04-20 Jan Kowalski/Główny księgowy 0", "R2 1 2011-04-25 / 0",
                                           "QV__1_11123456789.XML 0 2011-05-02 / 0"}));
            const QVariantList odl = st.Wiersz("SELECT WYEKSPORTOWANY_XML, CZY_EPODPISANE, IDSPRAW FROM BUF_QVSPRAWOZDXML WHERE BUF_ID = ? "
                                               "AND TYPPODPISU = 1",
                                               {st.Moj()});
            QCOMPARE(odl.value(0).toString().toUtf8(), fixtury::TrescPaczkiKodowanej(Paczka({j})));
            QCOMPARE(odl.value(1).toInt(), 1);
            QCOMPARE(odl.value(2), st.Wiersz("SELECT IDSPRAW FROM BUF_QVSPRAWOZD WHERE BUF_ID = ? AND TYPSPR = 'W'", {st.Moj()}).value(0));
        }
    }

    // A package without a report element is refused, the detached signature beside it with it.
    void detachedWithoutReport_data() { testdb::addEngineRows(); }
    void detachedWithoutReport()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        const QString nazwa = QStringLiteral("pusty.xml");
        QFile xades(st.dir.filePath(nazwa + QStringLiteral(".xades")));
        QVERIFY(xades.open(QIODevice::WriteOnly));
        xades.write(fixtury::TrescXades({{nazwa, "2011-05-02", "", ""}}));
        xades.close();
        QVERIFY(!st.Wczytaj(Paczka({Jednostka(QStringLiteral("123456789"), {})}), nazwa));
        QCOMPARE(st.odpowiedzi.texts(), QStringList{QStringLiteral("Plik nie zawiera żadnego sprawozdania")});
        QCOMPARE(st.Ile("BUF_QVOBS") + st.Ile("BUF_QVSPRAWOZDXML") + st.Ile("BUF_QVSPRAWOZDEPODPIS"), 0);
    }

};

TERAVO_TEST_MAIN(TestCodedPackages, Widgets);

} // namespace paczki_kodowane_testy
#include "tst_coded_packages.moc"
