// The XML documents of the dispatch, in both storage modes: the partial-report package (its name,
// its form checked by an outside parser, its values under a decimal-comma locale, the filter of
// accepted reports, the units without reports, the round trip through the intake's own-package
// reader, the pending shipment stored or dropped), the lists of the wizard with the user's units
// and the display fields, and the sums document for an outside accounting system.

#include "TestMain.h"
#include "TestDatabases.h"

#include "ArchiwaJednostek.h"
#include "ScriptedResponder.h"
#include "StanowiskoImportu.h"

#include "dispatch/xml/dmArchX.h"

#include "intake/import/RozpoznaniePliku.h"
#include "intake/import/dtmUnArchQV.h"
#include "intake/import/dtmUnArchXQV.h"

#include "core/data/dmMainQV.h"
#include "core/errors/Wyjatki.h"
#include "core/services/Okresy.h"
#include "core/users/Uprawnienia.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

// A named namespace: the suites of this folder are compiled together in batches.
namespace paczki_xml_testy {

// Two digits, as the registers and the partial-report package carry the year; the sums document
// writes the same year out in full, so its test expects Rok=2024 where the package test expects
// Rok=24.
const QString kRok = QStringLiteral("24");

// Builds a unit whose two REGON parts follow from its id: id 2 gives 123456782 and 00002, which
// the file-name and header checks below spell out literally. Ids 1 to 9 keep the first part
// distinct. The Polish letters and the ampersand in the name make each document that carries it
// depend on correct encoding and escaping.
fixtury::Jednostka Jednostka(int idQv)
{
    fixtury::Jednostka j;
    j.idQv = idQv;
    j.regon = QStringLiteral("12345678%1").arg(idQv % 10);
    j.regon2 = QStringLiteral("000%1").arg(idQv, 2, 10, QLatin1Char('0'));
    j.nazwa = QStringLiteral("Szkoła nr %1 w Łodzi & okolicach").arg(idQv);
    return j;
}

// A workstation with the units 1, 2 and 3 of the period registered, a signed-in user holding
// every unit (or only the units of RIGHTQV rows), and the module.
struct Stanowisko {
    // Members are built from the top down and destroyed in reverse, so the database exists before
    // the module and outlives it. Keep s first and modul last.
    StanowiskoImportu s;
    fixtury::Opis opis;
    QTemporaryDir dir;
    ScriptedResponder odpowiedzi;
    TdtmArchX modul;

    // With wszystkie set to false the user gets no "Wszystkie QV" row, and the test has to insert
    // RIGHTQV rows itself before it asks the module for units.
    explicit Stanowisko(const QString& engine, const QString& okres = QStringLiteral("2"), bool wszystkie = true) : s(engine)
    {
        opis.rok = kRok;
        opis.okres = okres;
        opis.jednaJednostka = false;
        // Dodaj and the opis helper find a unit at index idQv - 1, so the ids have to stay
        // consecutive, start at 1 and be listed in order.
        opis.jednostki << Jednostka(1) << Jednostka(2) << Jednostka(3);
        fixtury::WypelnijRejestry(opis, Baza());
        if (wszystkie)
            Baza()->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1, Operator) "
                                        "VALUES ('U1', 'Uprawnienia', 'Wszystkie QV', 'Tak', 'ADM')"));
        UstawBazeUprawnien(nullptr);
        UstawBiezacegoUzytkownika(QStringLiteral("U1"), QStringLiteral("u1"));
    }
    // The signed-in user is set through a free function and outlives this object, so it is cleared
    // here and the next test does not start as U1.
    ~Stanowisko() { UstawBiezacegoUzytkownika({}, {}); }

    db::Connection* Baza() const { return s.Baza(); }

    // A report version of the unit, its header as the fixture's sender writes it, with its rows;
    // current when biezaca. Returns its IDSPRAW.
    int Dodaj(int idQv, const QString& typ, const QList<QVariantMap>& wiersze, bool zatwierdzone = true, int czast = 0,
              int wersja = 0, bool biezaca = true, const QVariant& dataWyslania = QVariant())
    {
        // The dates of a report hang on the last day of the period. For year 24 and quarter 2 that
        // is 2024-06-30, so an approved report gets DATAZAK 2024-07-10 and the LastModify stamp is
        // 2024-06-30 14:05:06.
        const QDate koniec = KoniecOkresu(opis.rok, opis.okres);
        // A null DATAZAK is what makes a report open instead of approved. DATAWYSLANIA stays null
        // unless the caller passes a date, which stands for a report already sent.
        testdb::insertRow(Baza(), QStringLiteral("QVSPRAWOZD"),
                          {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "DATAROZP", "DATAZAK",
                           "DATAWYSLANIA", "DAT_SKW", "OPERATOR", "LastModify", "NoData", "CZAST", "WERPROG"},
                          {idQv, opis.idVek, opis.rok, opis.okres, 0, typ, 0, wersja, koniec,
                           zatwierdzone ? QVariant(koniec.addDays(10)) : QVariant(), dataWyslania, koniec, QStringLiteral("ADM"),
                           QDateTime(koniec, QTime(14, 5, 6)), QStringLiteral("N"), czast, QStringLiteral("7.1")});
        // IDSPRAW is not among the inserted columns, so the key is read back as the highest one.
        // This holds as long as nothing else inserts reports between the two statements.
        const int id = testdb::value(Baza(), QStringLiteral("SELECT MAX(IDSPRAW) FROM QVSPRAWOZD")).toInt();
        if (biezaca) {
            // QVSPRAWAKT points to the current version for a unit, type and CZAST. The old pointer
            // is removed first, so adding a newer version moves it instead of leaving two. The
            // period is not in the condition because a workstation here has just one.
            Baza()->exec(QStringLiteral("DELETE FROM QVSPRAWAKT WHERE ID_QV = ? AND TYPSPR = ? AND CZAST = ?"), {idQv, typ, czast});
            testdb::insertRow(Baza(), QStringLiteral("QVSPRAWAKT"),
                              {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "IDSPRAW", "CZAST"},
                              {idQv, opis.idVek, opis.rok, opis.okres, 0, typ, 0, wersja, id, czast});
        }
        const fixtury::Jednostka& j = opis.jednostki[idQv - 1];
        for (const QVariantMap& w : wiersze) {
            QVariantMap r{{"IDSPRAW", id},        {"ID_QV", idQv},     {"ID_VEK", opis.idVek}, {"REGON", j.regon},
                          {"REGON_2", j.regon2},  {"WK", opis.wk},     {"PK", opis.pk},        {"GK", opis.gk},
                          {"GT", opis.gt},        {"PT", opis.pt},     {"ROK", opis.rok},      {"KWARTAL", opis.okres},
                          {"DAT_SKW", koniec}};
            // Values from the caller's row replace the defaults above under the same key, so a
            // test can override an identifying column as well as add amounts.
            r.insert(w);
            // Type D rows go to QVD2 and rows of another type to QVW2. Keys and values of one
            // QVariantMap come out in the same order, which keeps columns and values paired.
            testdb::insertRow(Baza(), typ == QLatin1String("D") ? QStringLiteral("QVD2") : QStringLiteral("QVW2"), r.keys(),
                              r.values());
        }
        return id;
    }
    QList<QVariantMap> Wiersze(const QString& typ, int ile, int seed) const { return fixtury::WierszeTypowe(opis, typ, ile, seed); }
    QString Plik(const QString& nazwa) const { return dir.filePath(nazwa); }
    QVariant DataWyslania(int id) const
    {
        return testdb::value(Baza(), QStringLiteral("SELECT DATAWYSLANIA FROM QVSPRAWOZD WHERE IDSPRAW = ?"), {id});
    }
};

// Reads the raw bytes without text translation, so the byte order mark and line ends can be
// checked. A file that cannot be opened gives an empty array, and the comparison in the test then
// fails.
QByteArray Tresc(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The document as nested text: each element "name" (with "@attribute=value" for its attributes),
// its text after "=", children indented by two spaces.
QStringList Drzewo(const QByteArray& xml, QStringList* atrybuty = nullptr)
{
    QStringList out;
    QXmlStreamReader r(xml);
    // Starts below zero because the level is raised before a line is written: the root gets level
    // 0 and no indent, its children two spaces.
    int poziom = -1;
    QString tekst;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++poziom;
            QString linia = QString(poziom * 2, u' ') + r.name().toString();
            for (const QXmlStreamAttribute& a : r.attributes()) {
                linia += QStringLiteral(" @%1=%2").arg(a.name().toString(), a.value().toString());
                // One entry is added for each occurrence, for instance "Pozycje@tabela" once per
                // report, so a caller interested in the kinds of attributes has to remove the
                // duplicates.
                if (atrybuty)
                    *atrybuty << r.name().toString() + QLatin1Char('@') + a.name().toString();
            }
            out << linia;
            tekst.clear();
        } else if (r.isCharacters() && !r.isWhitespace()) {
            // Text joins the line of the element opened last, which is right only while elements
            // hold either text or children. Whitespace between tags is skipped, so an empty
            // element shows as its bare name without "=".
            out.last() += QLatin1Char('=') + r.text().toString();
        } else if (r.isEndElement()) {
            --poziom;
        }
    }
    // The loop also ends on a parse error. The extra line makes a malformed or cut-off document
    // differ from the expected tree instead of passing as a shorter one.
    if (r.hasError())
        out << QStringLiteral("ERROR ") + r.errorString();
    return out;
}

// The texts of the named child elements of every element of that name, in document order.
QStringList Teksty(const QByteArray& xml, const QString& element)
{
    QStringList out;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        // An element without text adds an empty string, while a missing element adds nothing. The
        // tests rely on this to tell a column written empty from one left out. Reading the text
        // moves the reader past the closing tag, so a same-named element nested inside would not
        // be listed.
        if (r.isStartElement() && r.name() == element)
            out << r.readElementText(QXmlStreamReader::SkipChildElements);
    }
    return out;
}

// The Pozycja rows of a package with the children named, as "A|B|C".
QStringList Pozycje(const QByteArray& xml, const QStringList& kolumny)
{
    // Rows are collected in a hash and then written in the order of kolumny, so the result does
    // not depend on the column order in the document. A column absent from the row gives an empty
    // part, the same as an empty one.
    QStringList out;
    QXmlStreamReader r(xml);
    QHash<QString, QString> wiersz;
    bool w = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("Pozycja")) {
            w = true;
            wiersz.clear();
        } else if (r.isStartElement() && w) {
            const QString n = r.name().toString();
            // Reads up to the child's own closing tag, so the end-element branch below sees the
            // end of Pozycja and not of its columns. The children must hold text only; a nested
            // element would put the reader into an error state and end the loop.
            wiersz.insert(n, r.readElementText());
        } else if (r.isEndElement() && r.name() == QLatin1String("Pozycja")) {
            w = false;
            QStringList t;
            for (const QString& k : kolumny)
                t << wiersz.value(k);
            out << t.join(u'|');
        }
    }
    return out;
}

// Each test builds its own Stanowisko, so no database rows, files or answers pass between them.
// Tests with a _data partner run once per engine row and skip the engines that are not available
// on the machine.
class TestXmlPackages : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test row, also after a failed or skipped one, so the Polish default locale
    // some tests set cannot leak into the next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // The module pair: made once, named, freed; without the program's database it is not made.
    void modulePair()
    {
        {
            // This block has to come before the workstation below, while dtmMainQV is still null.
            // Its responder lives only inside the braces, so the refusal message is not counted
            // among the answers checked at the end.
            ScriptedResponder odpowiedzi;
            QCOMPARE(dtmMainQV, nullptr);
            QVERIFY(!UtworzModulArchX());
            QCOMPARE(dmArchX, nullptr);
            QCOMPARE(odpowiedzi.count(), 1);
            QVERIFY2(odpowiedzi.last().tekst.startsWith(QStringLiteral("Niepowodzenie przy dostępie do modułu archiwizacji!")),
                     qPrintable(odpowiedzi.last().tekst));
        }
        Stanowisko t(QStringLiteral("sqlite"));
        QVERIFY(UtworzModulArchX());
        TdtmArchX* m = dmArchX;
        QVERIFY(m);
        QCOMPARE(m->objectName(), QStringLiteral("dmArchX"));
        QVERIFY(!m->Wyswietlanie);
        // A second call succeeds without replacing the module: the pointer stays the same, so
        // references taken earlier remain valid.
        QVERIFY(UtworzModulArchX());
        QCOMPARE(dmArchX, m);
        QVERIFY(ZwolnijModulArchX());
        QCOMPARE(dmArchX, nullptr);
        QCOMPARE(t.odpowiedzi.count(), 0);
    }

    void fileNames_data() { testdb::addEngineRows(); }
    void fileNames()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko t(engine);
        // The name is built from the year, period and type: 24, 2 and W give sprawoQV242W.xml.
        // Unit 0 means every unit; for a single unit its two REGON parts follow, so unit 2 adds
        // 123456782 and 00002.
        QCOMPARE(QFileInfo(t.modul.NazwaPlikuXml("W", kRok, "2", 0)).fileName(), QStringLiteral("sprawoQV242W.xml"));
        QCOMPARE(QFileInfo(t.modul.NazwaPlikuXml("D", kRok, "2", 2)).fileName(), QStringLiteral("sprawoQV242D12345678200002.xml"));
    }

    // A package of every unit under a decimal-comma locale: its bytes, its tree and its values.
    void packageOfEveryUnit_data() { testdb::addEngineRows(); }
    void packageOfEveryUnit()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        // Polish uses a decimal comma. With it as the default locale, an amount formatted through
        // that locale would come out as 1234,50 and fail the checks below, which expect a dot.
        QLocale::setDefault(QLocale(QLocale::Polish));
        Stanowisko t(engine);
        // Unit 1: an approved Rb-27S with 1234.5 in its first row and an older version passed
        // over; unit 2: an approved Rb-27S beside an open partial report of the type; unit 3:
        // only an approved Rb-28S.
        QList<QVariantMap> w = t.Wiersze("D", 3, 1);
        w[0].insert("R1", 1234.5);
        w[1].insert("R1", QVariant());
        // Version 0 is approved but has no pointer in QVSPRAWAKT, so it must stay out. The single
        // WERSJA value 1 expected further down shows that it does.
        t.Dodaj(1, "D", t.Wiersze("D", 2, 9), true, 0, 0, false);
        const int id1 = t.Dodaj(1, "D", w, true, 0, 1);
        t.Dodaj(2, "D", t.Wiersze("D", 2, 2));
        // The open report with CZAST 1 holds back the approved one of the same unit and type as
        // well: unit 2 is expected with an empty Sprawozdania, and the pending shipment lists id1
        // alone.
        t.Dodaj(2, "D", t.Wiersze("D", 2, 3), false, 1);
        t.Dodaj(3, "W", t.Wiersze("W", 2, 4));

        const QString plik = t.Plik("sprawoQV242D.xml");
        QVERIFY(t.modul.ZapiszPaczkeXml(plik, "D", kRok, "2", 0));
        QCOMPARE(t.odpowiedzi.count(), 0);
        const QByteArray xml = Tresc(plik);
        // Fixes the exact start of the file: the UTF-8 byte order mark, the declaration, bare line
        // feeds and an indent of two spaces. The tree comparison cannot see these because it
        // ignores whitespace between tags.
        QVERIFY(xml.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PaczkaSprawozdan>\n  <Okres>\n"));
        // An optional second opinion from a parser other than Qt's. Where xmllint is not installed
        // the step is passed over and the remaining checks still run. With --noout it prints
        // nothing but errors, so an empty error stream and exit code 0 mean a well-formed
        // document.
        if (!QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) {
            QProcess lint;
            lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), plik});
            QVERIFY(lint.waitForFinished());
            QCOMPARE(lint.readAllStandardError(), QByteArray());
            QCOMPARE(lint.exitCode(), 0);
        }
        QStringList atrybuty;
        const QStringList drzewo = Drzewo(xml, &atrybuty);
        atrybuty.removeDuplicates();
        QCOMPARE(atrybuty, (QStringList{"Naglowek@tabela", "Pozycje@tabela"}));
        // The outline: elements but the columns.
        QStringList zarys;
        // Columns sit eight spaces deep or deeper, so shallower lines are kept whole and deeper
        // ones only when they open a report, a header or a row list. The single rows drop out too,
        // because "Pozycja" does not begin with "Pozycje".
        for (const QString& l : drzewo)
            if (!l.startsWith(QString(8, u' ')) || l.trimmed().startsWith(QLatin1String("Rb-"))
                || l.trimmed().startsWith(QLatin1String("Naglowek")) || l.trimmed().startsWith(QLatin1String("Pozycje")))
                zarys << l;
        QCOMPARE(zarys, (QStringList{"PaczkaSprawozdan", "  Okres", "    Rok=24", "    Okres=2", "  Jednostki",
                                      "    Jednostka", "      Naglowek @tabela=QVOBS", "      Sprawozdania", "        Rb-27s",
                                      "          Naglowek @tabela=SPRAWOZD", "          Pozycje @tabela=QVD2",
                                      "    Jednostka", "      Naglowek @tabela=QVOBS", "      Sprawozdania",
                                      "    Jednostka", "      Naglowek @tabela=QVOBS", "      Sprawozdania"}));
        QCOMPARE(Teksty(xml, "NAZWA"), (QStringList{opis(t, 1), opis(t, 2), opis(t, 3)}));
        // Takes the nine lines after the first QVOBS header, which belongs to unit 1. This pins
        // the order of the columns as well as their values.
        const QStringList naglowek = drzewo.mid(drzewo.indexOf("      Naglowek @tabela=QVOBS") + 1, 9);
        QCOMPARE(naglowek, (QStringList{"        ROK=24", "        OKRES=2", "        WK=12", "        PK=61", "        GK=01", "        GT=1",
                                        "        PT=1", "        REGON=123456781", "        REGON_2=00001"}));
        // The rows of a report repeat IDSPRAW, so only the first occurrence, the one in the report
        // header, is compared.
        QCOMPARE(Teksty(xml, "IDSPRAW").first(), QString::number(id1));
        QCOMPARE(Teksty(xml, "WERSJA"), QStringList{"1"});
        QCOMPARE(Teksty(xml, "DATAZAK"), QStringList{"2024-07-10"});
        QCOMPARE(Teksty(xml, "LASTMODIFY"), QStringList{"2024-06-30 14:05:06"});
        // The element is present but empty: writing the package does not put a sending date into
        // it. TYP1 below is written empty in the same way, while NAZWA_QV is not written at all.
        QCOMPARE(Teksty(xml, "DATAWYSLANIA"), QStringList{QString()});
        QCOMPARE(Teksty(xml, "WERPROG"), QStringList{"7.1"});
        QCOMPARE(Teksty(xml, "TYP1"), QStringList{QString()});
        QCOMPARE(Teksty(xml, "NAZWA_QV"), QStringList());
        const QStringList r = Pozycje(xml, {"R1", "R2", "DAT_SKW", "DZIAL"});
        QCOMPARE(r.size(), 3);
        // Amounts carry two decimals, so 1234.5 becomes 1234.50. The expected R2 is formatted with
        // QString::number, which ignores the default locale and so yields a dot here too.
        QCOMPARE(r[0], QStringLiteral("1234.50|%1|2024-06-30|%2").arg(QString::number(w[0].value("R2").toDouble(), 'f', 2),
                                                                       w[0].value("DZIAL").toString()));
        // R1 of the second row was stored as null and comes out as 0.00, so a reader of the
        // package cannot tell a missing amount from zero.
        QVERIFY2(r[1].startsWith(QLatin1String("0.00|")), qPrintable(r[1]));
        QCOMPARE(t.modul.SprawozdaniaWysylki(), QList<int>{id1});

        // No accepted report of the type: every unit with its header and an empty Sprawozdania.
        t.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = NULL WHERE TYPSPR = 'W'"));
        QVERIFY(t.modul.ZapiszPaczkeXml(t.Plik("w.xml"), "W", kRok, "2", 0));
        const QStringList puste = Drzewo(Tresc(t.Plik("w.xml")));
        // The filter matches substrings; "Jednostka" does not occur in the enclosing "Jednostki"
        // line, so the count is the number of units. The patterns below are anchored to their
        // indent so that headers at other depths are not counted.
        QCOMPARE(puste.filter(QStringLiteral("Jednostka")).size(), 3);
        QCOMPARE(puste.filter(QRegularExpression(QStringLiteral("^      Naglowek @tabela=QVOBS$"))).size(), 3);
        QCOMPARE(puste.filter(QRegularExpression(QStringLiteral("^      Sprawozdania$"))).size(), 3);
        QCOMPARE(puste.filter(QStringLiteral("Rb-")).size(), 0);
        // A package without reports is still written successfully, but it leaves no reports to
        // mark as sent.
        QVERIFY(t.modul.SprawozdaniaWysylki().isEmpty());
    }

    // The package marks nothing; the stored shipment sets the empty DATAWYSLANIA of its reports
    // only; a dropped one changes nothing.
    void pendingShipment_data() { testdb::addEngineRows(); }
    void pendingShipment()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko t(engine);
        const int a = t.Dodaj(1, "D", t.Wiersze("D", 2, 1));
        const QDate wczesniej(2024, 7, 1);
        // This report already has a sending date, 1 July. It still goes into the package and into
        // the pending list, but storing the shipment must not overwrite the date.
        const int b = t.Dodaj(2, "D", t.Wiersze("D", 2, 2), true, 0, 0, true, wczesniej);
        const int inny = t.Dodaj(3, "W", t.Wiersze("W", 2, 3));
        // Approved and of the right type, but not the current version, so neither the package nor
        // the stored shipment may touch it.
        const int stary = t.Dodaj(3, "D", t.Wiersze("D", 2, 4), true, 0, 0, false);

        QVERIFY(t.modul.ZapiszPaczkeXml(t.Plik("p.xml"), "D", kRok, "2", 0));
        QCOMPARE(t.modul.SprawozdaniaWysylki(), (QList<int>{a, b}));
        QVERIFY(t.modul.JestWysylka());
        QVERIFY(t.DataWyslania(a).isNull());
        t.modul.PorzucWysylke();
        QVERIFY(!t.modul.JestWysylka());
        // With nothing pending, storing reports success and writes nothing, so a caller need not
        // ask JestWysylka first.
        QVERIFY(t.modul.ZapiszWysylke());
        QVERIFY(t.DataWyslania(a).isNull());

        // Dropping the shipment emptied the list, so the package has to be written again before
        // there is something to store.
        QVERIFY(t.modul.ZapiszPaczkeXml(t.Plik("p.xml"), "D", kRok, "2", 0));
        // The expected day comes from the module's own shipment time, read while the shipment is
        // pending. Comparing with the clock could fail in a run that crosses midnight.
        const QDate dzis = t.modul.CzasWysylki().date();
        QVERIFY(t.modul.ZapiszWysylke());
        QVERIFY(!t.modul.JestWysylka());
        QCOMPARE(t.DataWyslania(a).toDate(), dzis);
        QCOMPARE(t.DataWyslania(b).toDate(), wczesniej);
        QVERIFY(t.DataWyslania(inny).isNull());
        QVERIFY(t.DataWyslania(stary).isNull());
        // Storing a shipment adds no rows to the two event tables; it changes nothing but the
        // reports checked above.
        QCOMPARE(testdb::count(t.Baza(), QStringLiteral("SELECT COUNT(*) FROM ZDARZEN")), 0);
        QCOMPARE(testdb::count(t.Baza(), QStringLiteral("SELECT COUNT(*) FROM ZDARZSPR")), 0);
    }

    // A package that cannot be written: the message, no file under the name (the one there before
    // stays as it was), nothing pending.
    void failedPackage_data() { testdb::addEngineRows(); }
    void failedPackage()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko t(engine);
        t.Dodaj(1, "D", t.Wiersze("D", 2, 1));
        QVERIFY(t.modul.ZapiszPaczkeXml(t.Plik("p.xml"), "D", kRok, "2", 0));
        const QByteArray przed = Tresc(t.Plik("p.xml"));

        // The good package before this call left a shipment pending. Refusing type Z must clear
        // that one too, or a later ZapiszWysylke would mark reports for a package that was never
        // made.
        QVERIFY(!t.modul.ZapiszPaczkeXml(t.Plik("p.xml"), "Z", kRok, "2", 0));
        QCOMPARE(t.odpowiedzi.count(), 1);
        QCOMPARE(Tresc(t.Plik("p.xml")), przed);
        QVERIFY(!t.modul.JestWysylka());

        // The directory does not exist, so the failure comes from opening the target and not from
        // the data. The message has to contain the path for the user to find the cause.
        const QString brak = t.Plik("brak/p.xml");
        QVERIFY(!t.modul.ZapiszPaczkeXml(brak, "D", kRok, "2", 0));
        QCOMPARE(t.odpowiedzi.count(), 2);
        QVERIFY2(t.odpowiedzi.last().tekst.contains(QLatin1String("brak")), qPrintable(t.odpowiedzi.last().tekst));
        QVERIFY(!QFile::exists(brak));
        QVERIFY(!t.modul.JestWysylka());
        // The listing shows that the failed attempts left no partial file beside the first
        // package.
        QCOMPARE(QDir(t.dir.path()).entryList(QDir::Files), QStringList{"p.xml"});
    }

    // A text of the package that XML 1.0 cannot hold (a unit's name, a report's OPERATOR, a
    // position's code with the control character 0x1A) refuses the package before anything is
    // left: the message names the unit, the report and the field; no file, nothing pending.
    void controlCharacters_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("gdzie");
        QTest::addColumn<QString>("opis");
        // The %1 stays open here because the IDSPRAW is known only after the test has inserted the
        // report; the test fills it in when it compares the message.
        const QString jednostka = QStringLiteral("jednostka „Szkoła nr 2 w Łodzi & okolicach” (ID_QV 2), sprawozdanie D (IDSPRAW %1)");
        for (const char* e : {"sqlite", "firebird"}) {
            const QString n = QString::fromLatin1(e);
            QTest::newRow(qPrintable(n + "/unit name")) << n << "unit"
                                                        << "jednostka „Szkoła nr 2” (ID_QV 2), pole NAZWA, wartość „Szkoła nr 2”";
            // The quoted value shows a blank where the control character stood, so the message
            // itself remains readable: AD, 0x1A, M is reported as "AD M".
            QTest::newRow(qPrintable(n + "/operator")) << n << "operator" << jednostka + ", pole OPERATOR, wartość „AD M”";
            QTest::newRow(qPrintable(n + "/position")) << n << "position" << jednostka + ", pole QVD2.DZIAL, wartość „8 1”";
        }
    }
    void controlCharacters()
    {
        QFETCH(QString, engine);
        QFETCH(QString, gdzie);
        QFETCH(QString, opis);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko t(engine);
        // Unit 1 has a faultless report. One bad text elsewhere refuses the whole package, so this
        // report must end up unsent as well.
        const int dobre = t.Dodaj(1, "D", t.Wiersze("D", 2, 1));
        const int id = t.Dodaj(2, "D", t.Wiersze("D", 2, 2));
        const QString znak(QChar(0x1A));
        if (gdzie == QLatin1String("unit"))
            t.Baza()->exec(QStringLiteral("UPDATE QVOBS SET NAZWA = ? WHERE ID_QV = 2"), {QStringLiteral("Szkoła") + znak + QStringLiteral("nr 2")});
        else if (gdzie == QLatin1String("operator"))
            t.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET OPERATOR = ? WHERE IDSPRAW = ?"), {QStringLiteral("AD") + znak + u'M', id});
        else
            t.Baza()->exec(QStringLiteral("UPDATE QVD2 SET DZIAL = ? WHERE IDSPRAW = ?"), {u'8' + znak + u'1', id});

        QVERIFY(!t.modul.ZapiszPaczkeXml(t.Plik("p.xml"), "D", kRok, "2", 0));
        QCOMPARE(t.odpowiedzi.count(), 1);
        // For the unit name case the expected text has no placeholder, because that fault is found
        // at the unit and no report is named; arg then returns the text unchanged and Qt prints a
        // warning.
        QCOMPARE(t.odpowiedzi.last().tekst, QStringLiteral("Dokument XML nie może zawierać znaku U+001A: ") + opis.arg(id) +
                                                QStringLiteral(". Popraw tę wartość i spróbuj ponownie.\r\n\r\n(TdtmArchX.ZapiszPaczkeXml)"));
        // Hidden files are listed too, so a temporary file with a leading dot would also be
        // noticed.
        QCOMPARE(QDir(t.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(!t.modul.JestWysylka());
        QVERIFY(t.modul.ZapiszWysylke());
        QVERIFY(t.DataWyslania(dobre).isNull());
        QVERIFY(t.DataWyslania(id).isNull());
    }

    // A one-unit package read back by the intake's reader of its own packages: the same unit
    // header and the same rows in this workstation's buffer slice.
    void roundTripThroughTheIntake_data() { testdb::addEngineRows(); }
    void roundTripThroughTheIntake()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        QLocale::setDefault(QLocale(QLocale::Polish));
        Stanowisko t(engine);
        db::MemTable& m = *t.s.modul->MemMain();
        m.Edit();
        m.FieldByName(QStringLiteral("TYPVEK")).SetAsString(QStringLiteral("G"));
        m.Post();
        // Six rows for unit 2, the only one asked for. The report of unit 1 added below has to
        // stay out of the package, which the count of one unit in the buffer confirms.
        QList<QVariantMap> w = t.Wiersze("D", 6, 1);
        w[0].insert("R1", 1234.5);
        const int id = t.Dodaj(2, "D", w);
        t.Dodaj(1, "D", t.Wiersze("D", 2, 2));

        const QString nazwa = t.modul.NazwaPlikuXml("D", kRok, "2", 2);
        const QString plik = t.Plik(QFileInfo(nazwa).fileName());
        QVERIFY(t.modul.ZapiszPaczkeXml(plik, "D", kRok, "2", 2));

        TdtmUnArchQV import;
        TdtmUnArchXQV czytnik;
        // The reader works through this import module, so the pointer is set before the first
        // read. It is also declared after the module and therefore destroyed before it.
        czytnik.ModulImportu = &import;
        TWczytywanyPlik p;
        // The name is passed in upper case although the file on disk is called sprawoQV…xml, so
        // the reader has to find it even where file names are case-sensitive.
        p.Nazwa = QFileInfo(plik).fileName().toUpper();
        p.Katalog = t.dir.path();
        // Only the name and the directory are filled in beforehand; the kind, the partial flag and
        // both REGON parts checked next are results of this call.
        RozpoznajPlik(p, import);
        QCOMPARE(int(p.Rodzaj), int(TWczytywanyPlik::PaczkaXML));
        QVERIFY(p.Czastkowe);
        QCOMPARE(p.Regon, QStringLiteral("123456782"));
        QCOMPARE(p.Regon2, QStringLiteral("00002"));
        try {
            czytnik.WczytajPaczkeXml(p.Nazwa, t.dir.path());
        } catch (const EAbort&) {
            // EAbort is caught so that the texts collected by the responder can be shown as the
            // reason of the failure.
            QFAIL(qPrintable(t.odpowiedzi.texts().join(u'\n')));
        }
        db::Connection* bufor = import.DBi_QV();
        // The buffer tables are divided by BUF_ID, so each query on them is limited to this
        // workstation's own number.
        const int moj = import.BufId();

        // One column list serves both sides: %1 is the table and %2 the extra buffer condition, so
        // the rows of the register and of the buffer can be compared directly.
        const QString obs = QStringLiteral("SELECT ROK, OKRES, OKRES2, ID_QV, ID_VEK, REGON, REGON_2, WK, PK, GK, GT, PT, ZWK, NAZWA, NAZWA_S, "
                                           "TYPVEK, TYP_QV FROM %1 WHERE ID_QV = 2%2");
        QCOMPARE(testdb::rows(bufor, obs.arg("BUF_QVOBS", " AND BUF_ID = ?"), {moj}), testdb::rows(t.Baza(), obs.arg("QVOBS", "")));
        QCOMPARE(testdb::count(bufor, QStringLiteral("SELECT COUNT(*) FROM BUF_QVOBS WHERE BUF_ID = ?"), {moj}), 1);
        const QString naglowek = QStringLiteral("SELECT ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, DATAROZP, DATAZAK, "
                                                "DAT_SKW, OPERATOR, LASTMODIFY, NODATA, CZAST, WERPROG FROM %1 WHERE %2");
        QCOMPARE(testdb::rows(bufor, naglowek.arg("BUF_QVSPRAWOZD", "BUF_ID = ?"), {moj}),
                 testdb::rows(t.Baza(), naglowek.arg("QVSPRAWOZD", "IDSPRAW = ?"), {id}));
        const QString pozycje = QStringLiteral("SELECT ID_QV, REGON, REGON_2, ROK, KWARTAL, DAT_SKW, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, "
                                               "%3 FROM %1 WHERE %2 "
                                               "ORDER BY DZIAL, ROZDZIAL, STATUS, PAR, PAR4");
        // An empty amount travels as 0.00.
        QStringList kwoty;
        // Null amounts are turned into 0 on both sides, since the package carries them as 0.00 and
        // the buffer would otherwise differ from the source.
        for (const char* k : {"1", "2", "3", "4", "9", "10", "5", "6", "7", "8", "11", "11Z", "11R"})
            kwoty << QStringLiteral("COALESCE(R%1, 0)").arg(QLatin1String(k));
        const QStringList wiersze = testdb::rows(t.Baza(), pozycje.arg("QVD2", "IDSPRAW = ?", kwoty.join(", ")), {id});
        // Without this check two empty results would compare as equal and the round trip would
        // seem to succeed. The ORDER BY in the query matters for the same comparison, as the two
        // tables owe no common row order.
        QCOMPARE(wiersze.size(), 6);
        QCOMPARE(testdb::rows(bufor, pozycje.arg("BUF_QVD2", "BUF_ID = ?", kwoty.join(", ")), {moj}), wiersze);
    }

    // The wizard's lists: only the user's units; the accepted current reports with their display
    // fields, for one unit, every unit or the unit list's current one.
    void lists_data() { testdb::addEngineRows(); }
    void lists()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko t(engine, QStringLiteral("2"), false);
        t.Baza()->exec(QStringLiteral("INSERT INTO RIGHTQV (USERID, ID_QV) VALUES ('U1', 1)"));
        t.Baza()->exec(QStringLiteral("INSERT INTO RIGHTQV (USERID, ID_QV) VALUES ('U1', 3)"));
        t.Baza()->exec(QStringLiteral("INSERT INTO S_SPRCZAST (CZAST, NAZWA) VALUES (4, 'Program unijny')"));
        // Partial report 4 without any rows: it must appear in the lists and in the shipment, yet
        // add no Pozycja to the package.
        const int a = t.Dodaj(1, "D", {}, true, 4);
        t.Dodaj(2, "D", t.Wiersze("D", 3, 1));
        const int c = t.Dodaj(3, "D", t.Wiersze("D", 2, 2));
        t.Dodaj(3, "W", {});

        t.modul.WybierzJednostki("D", kRok, "2");
        db::SqlQuery& j = *t.modul.rxqrVekObsEksp;
        QStringList jednostki;
        for (j.First(); !j.Eof(); j.Next())
            jednostki << j.FieldByName("ID_QV").AsString();
        QCOMPARE(jednostki, (QStringList{"1", "3"}));

        // Set before the reports are selected, because the expected list below relies on the Typ1
        // and Nazwa_QV texts.
        t.modul.Wyswietlanie = true;
        db::SqlQuery& s = *t.modul.rxqrSprawozdEksp;
        // Walks the whole set and leaves the cursor at its end, so code that needs a certain
        // record has to position it again.
        const auto lista = [&s] {
            QStringList out;
            for (s.First(); !s.Eof(); s.Next())
                out << QStringLiteral("%1/%2/%3").arg(s.FieldByName("IDSPRAW").AsString(), s.FieldByName("Typ1").AsString(),
                                                      s.FieldByName("Nazwa_QV").AsString());
            return out;
        };
        // The unit argument has three meanings: 0 selects every unit the user holds, -1 the
        // current unit of the unit list, and a positive number that one unit.
        QVERIFY(t.modul.WybierzSprawozdania("D", kRok, 0, "2"));
        // The display text is the type name, followed by the name from S_SPRCZAST for a partial
        // report. CZAST 4 gives "Rb-27S Program unijny", CZAST 0 just "Rb-27S".
        QCOMPARE(lista(), (QStringList{QStringLiteral("%1/Rb-27S Program unijny/%2").arg(a).arg(t.opis.jednostki[0].nazwa),
                                       QStringLiteral("%1/Rb-27S/%2").arg(c).arg(t.opis.jednostki[2].nazwa)}));
        QCOMPARE(s.FieldByName("Typ1").DataType(), db::FieldType::String);
        // Unit 2 has an accepted report, but the user has no right to the unit, so the selection
        // comes back empty and the call returns false.
        QVERIFY(!t.modul.WybierzSprawozdania("D", kRok, 2, "2"));

        // The detail of the unit list follows its current unit.
        j.First();
        QVERIFY(t.modul.WybierzSprawozdania("D", kRok, -1, "2"));
        QCOMPARE(lista().size(), 1);
        QVERIFY(lista().first().startsWith(QString::number(a) + QLatin1Char('/')));
        // No new selection is made here: moving the unit list to unit 3 alone has to bring the
        // report set over to that unit's report.
        j.Last();
        QCOMPARE(s.RecordCount(), 1);
        QCOMPARE(s.FieldByName("IDSPRAW").AsInteger(), c);

        // The package holds the user's units only, each report with its own rows.
        QVERIFY(t.modul.ZapiszPaczkeXml(t.Plik("p.xml"), "D", kRok, "2", 0));
        const QByteArray xml = Tresc(t.Plik("p.xml"));
        QCOMPARE(Teksty(xml, "NAZWA"), (QStringList{opis(t, 1), opis(t, 3)}));
        // Only the two rows of the report of unit 3 appear. Rows of another report under it, or a
        // row for the empty report of unit 1, would change this list.
        QCOMPARE(Pozycje(xml, {"IDSPRAW", "ID_QV"}), (QStringList{QStringLiteral("%1|3").arg(c), QStringLiteral("%1|3").arg(c)}));
        QCOMPARE(t.modul.SprawozdaniaWysylki(), (QList<int>{a, c}));
    }

    // The sums document: the period elements by its code, only the units with a report date and
    // sum rows, only the non-zero rows.
    void sumsDocument_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<QString>("typOkresu");
        QTest::addColumn<QString>("numer");
        for (const char* e : {"sqlite", "firebird"}) {
            // A month is coded by a letter whose place in the alphabet gives its number: C is 3
            // and L is 12. A quarter is coded by its own digit.
            QTest::addRow("%s, month C", e) << QString::fromLatin1(e) << "C" << "Miesiac" << "3";
            QTest::addRow("%s, month L", e) << QString::fromLatin1(e) << "L" << "Miesiac" << "12";
            QTest::addRow("%s, quarter 2", e) << QString::fromLatin1(e) << "2" << "Kwartal" << "2";
        }
    }
    void sumsDocument()
    {
        QFETCH(QString, engine);
        QFETCH(QString, okres);
        QFETCH(QString, typOkresu);
        QFETCH(QString, numer);
        TESTDB_SKIP_UNAVAILABLE(engine);
        QLocale::setDefault(QLocale(QLocale::Polish));
        Stanowisko t(engine, okres);

        db::MemTable sumy;
        for (const char* k : {"DZIAL", "ROZDZIAL", "PAR", "PAR4"})
            sumy.AddField(QString::fromLatin1(k), db::FieldType::String, 7);
        sumy.AddField("ID_QV", db::FieldType::Integer);
        sumy.AddField("Wydatki", db::FieldType::Float);
        sumy.CreateTable();
        // ROZDZIAL is derived from DZIAL by adding 01, so 750 becomes 75001, and PAR4 is always
        // "0"; the expected tree below relies on both.
        const auto suma = [&sumy](int idQv, const char* dzial, const char* par, double kwota) {
            sumy.Append();
            sumy.FieldByName("ID_QV").SetAsInteger(idQv);
            sumy.FieldByName("DZIAL").SetAsString(QString::fromLatin1(dzial));
            sumy.FieldByName("ROZDZIAL").SetAsString(QString::fromLatin1(dzial) + "01");
            sumy.FieldByName("PAR").SetAsString(QString::fromLatin1(par));
            sumy.FieldByName("PAR4").SetAsString("0");
            sumy.FieldByName("Wydatki").SetAsFloat(kwota);
            sumy.Post();
        };
        // Unit 1: two sums and a zero one; unit 2: sums but no report date; unit 3: a date but no
        // sums; unit 4 is not a unit of the period.
        suma(1, "801", "421", 1234.5);
        suma(2, "750", "421", 10);
        // Not exactly zero, but 0.00 at two decimals, so the row has to be left out like a zero
        // one. The negative sum after it must stay.
        suma(1, "750", "430", 0.001);
        suma(1, "750", "421", -7);
        suma(4, "750", "421", 5);
        db::MemTable daty;
        daty.AddField("ID_QV", db::FieldType::Integer);
        daty.AddField("DATA_D", db::FieldType::Date);
        daty.AddField("WERSJA_D", db::FieldType::Integer);
        daty.AddField("DATA_W", db::FieldType::Date);
        daty.AddField("WERSJA_W", db::FieldType::Integer);
        daty.CreateTable();
        for (int id : {1, 2, 3, 4}) {
            daty.Append();
            daty.FieldByName("ID_QV").SetAsInteger(id);
            // DATA_D is filled for all four units, including unit 2, which has no DATA_W. An
            // export of type W that looked at the wrong date column would let unit 2 in.
            daty.FieldByName("DATA_D").SetValue(QDate(2024, 1, 1));
            if (id != 2)
                daty.FieldByName("DATA_W").SetValue(QDate(2024, 7, id));
            daty.FieldByName("WERSJA_W").SetAsInteger(id);
            daty.Post();
        }

        const QString plik = t.Plik("sumy.xml");
        QVERIFY(t.modul.ZapiszSumyXml(sumy, plik, okres, kRok, "W", {}, daty));
        const QByteArray xml = Tresc(plik);
        QVERIFY(xml.startsWith("\xEF\xBB\xBF<?xml"));
        QStringList atrybuty;
        const QStringList drzewo = Drzewo(xml, &atrybuty);
        QCOMPARE(atrybuty, QStringList());
        // Regon joins both parts, 123456781 and 00001, into one number. The rows are sorted by
        // code and not by entry: 750 comes before 801, although 801 was added first. Units 2, 3
        // and 4 leave no Jednostka at all, unlike in the package, where a unit without reports
        // keeps its header.
        QCOMPARE(drzewo, (QStringList{"PaczkaSprawozdan", "  Okres", "    Rok=2024", "    TypOkresu=" + typOkresu, "    Okres=" + numer,
                                      "  Jednostki", "    Jednostka", "      Nazwa=" + t.opis.jednostki[0].nazwa, "      Typ=QV",
                                      "      Regon=12345678100001", "      WK=12", "      PK=61", "      GT=1", "      PT=1",
                                      "      Sprawozdania", "        Rb-28s", "          Naglowek",
                                      "            DataSprawozdania=2024-07-01", "            Wersja=1", "          Pozycje",
                                      "            Pozycja", "              Dzial=750", "              Rozdzial=75001",
                                      "              Paragraf=421", "              P4=0", "              WW=-7.00",
                                      "            Pozycja", "              Dzial=801", "              Rozdzial=80101",
                                      "              Paragraf=421", "              P4=0", "              WW=1234.50"}));
        // The table is left in its order.
        sumy.First();
        // The first row added was 801/421, so finding 750/421 in front shows that the order set
        // for the export remains on the caller's table afterwards.
        QCOMPARE(sumy.FieldByName("DZIAL").AsString() + sumy.FieldByName("PAR").AsString(), QStringLiteral("750421"));

        // A selection of units: unit 3 has no sums, so nothing is left.
        QVERIFY(t.modul.ZapiszSumyXml(sumy, plik, okres, kRok, "W", {2, 3}, daty));
        // Unit 2 has sums but no DATA_W, so the selection leaves no unit. The call still succeeds
        // and replaces the earlier file with one that has an empty Jednostki.
        QCOMPARE(Drzewo(Tresc(plik)).filter(QStringLiteral("Jednostka")).size(), 0);
        QCOMPARE(Drzewo(Tresc(plik)).filter(QStringLiteral("Jednostki")).size(), 1);
    }

private:
    // Private and outside the slots section, so Qt Test does not run it as a test.
    static QString opis(const Stanowisko& t, int idQv) { return t.opis.jednostki[idQv - 1].nazwa; }
};

TERAVO_TEST_MAIN(TestXmlPackages, Widgets);

} // namespace paczki_xml_testy

#include "tst_xml_packages.moc"
