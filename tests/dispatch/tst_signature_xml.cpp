// The report's XML for signing, in both storage modes: an Rb-27S version's element, its Id, header
// and rows (only its own, values as the packages write them), the two parts of an RB50, a type
// without rows, an unknown version; and the exported element signed by the signing library's
// stand-in verifies with the program's verifier in the package the verifier program is given.

#include "TestMain.h"
#include "TestDatabases.h"

#include "CertyfikatyPodpisu.h"
#include "StanowiskoImportu.h"

#include "dispatch/sign/EksportXmlPodpisu.h"

#include "platform/db/connection/Connection.h"
#include "platform/sign/XmlSignature.h"

#include <QDomDocument>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTest>

namespace podpis_xml_testy {

// The period's last day, from which DodajWersje also derives the closing date and the modification
// time. The literals expected in rb27s, 2024-07-10 and 2024-06-30 14:05:06, follow from it and
// have to change with it.
const QDate kKoniec(2024, 6, 30);

// A report version of unit 7 (versions numbered from 1) with its rows in tabela; the IDSPRAW.
int DodajWersje(db::Connection* baza, const QString& typ, const QString& tabela, const QList<QVariantMap>& wiersze)
{
    // The count covers every report row, whatever its type, so a second call in the same database
    // copy gets 2. That is the WERSJA=2 rb27s expects.
    const int wersja = testdb::count(baza, QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD")) + 1;
    testdb::insertRow(baza, QStringLiteral("QVSPRAWOZD"),
                      {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "DATAROZP", "DATAZAK",
                       "DAT_SKW", "OPERATOR", "LastModify", "NoData", "CZAST", "WERPROG"},
                      {7, 1, QStringLiteral("24"), QStringLiteral("2"), 0, typ, 0, wersja, kKoniec, kKoniec.addDays(10), kKoniec,
                       QStringLiteral("ADM"), QDateTime(kKoniec, QTime(14, 5, 6)), QStringLiteral("N"), 0, QStringLiteral("7.1")});
    // The insert leaves IDSPRAW to the database, so the number is read back as the highest one.
    // This holds only while each new row gets a higher number than those before it and nothing
    // else inserts in between.
    const int id = testdb::value(baza, QStringLiteral("SELECT MAX(IDSPRAW) FROM QVSPRAWOZD")).toInt();
    // Each row is taken by value because the three key columns are added to it. With an empty list
    // the loop never runs and tabela is not used, so a type without rows may pass a null name.
    for (QVariantMap w : wiersze) {
        w.insert(QStringLiteral("IDSPRAW"), id);
        w.insert(QStringLiteral("ID_QV"), 7);
        w.insert(QStringLiteral("ROK"), QStringLiteral("24"));
        // keys() and values() of a QVariantMap come in the same key order, which keeps each column
        // paired with its value.
        testdb::insertRow(baza, tabela, w.keys(), w.values());
    }
    return id;
}

// ROZDZIAL is built from dzial, so "801" gives "80101". R4 is a plain integer 0, which lets a test
// see that a zero amount is still written with two decimals.
QVariantMap WierszD(const QString& dzial, const QString& par, double r1)
{
    return {{"DZIAL", dzial}, {"ROZDZIAL", dzial + QStringLiteral("01")}, {"PAR", par}, {"R1", r1}, {"R4", 0}};
}

// symbol is a QVariant rather than a QString so that a row can be stored with no symbol at all, by
// passing an empty QVariant().
QVariantMap WierszRb50(const QVariant& symbol, double kw1)
{
    return {{"CZESC", QStringLiteral("85")}, {"SYMBOL", symbol}, {"DZIAL", QStringLiteral("852")}, {"KW1", kw1}};
}

QDomElement Korzen(const WynikEksportuXML& w)
{
    QDomDocument dom;
    // Text that does not parse is only reported here, since the QtTest check macros return without
    // a value and cannot be used in a function that returns an element.
    if (!dom.setContent(w.Xml))
        qWarning("not XML: %s", qPrintable(w.Xml));
    // The element holds its nodes by reference count, so it and its children stay usable after dom
    // goes out of scope.
    return dom.documentElement();
}

// The children of an element as "name=text".
QStringList Dzieci(const QDomElement& e)
{
    QStringList out;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        out << c.tagName() + u'=' + c.text();
    return out;
}

QList<QDomElement> Pozycje(const QDomElement& korzen, const QString& tabela)
{
    // Rows of several blocks for the same table run together in document order, blocks of other
    // tables are passed over, and no matching block gives an empty list.
    QList<QDomElement> out;
    for (QDomElement p = korzen.firstChildElement(QStringLiteral("Pozycje")); !p.isNull();
         p = p.nextSiblingElement(QStringLiteral("Pozycje")))
        if (p.attribute(QStringLiteral("tabela")) == tabela)
            for (QDomElement w = p.firstChildElement(QStringLiteral("Pozycja")); !w.isNull(); w = w.nextSiblingElement())
                out << w;
    return out;
}

using PodpisFragmentuFn = const char* (*)(const char*, const char*, const char*, const char*);
using OpisBleduFn = const char* (*)();

// Each test has a _data partner that adds the engine rows, so its body runs once per engine and
// skips an engine that is unavailable. Every run works on its own copy of the template database,
// so inserted versions do not carry over from one run to the next.
class TestSignatureXml : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void rb27s_data() { testdb::addEngineRows(); }
    void rb27s()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        const auto baza = KopiaBazyWzorcowej(engine, QStringLiteral("DB_QV"));
        // This version goes in first, so the exported one is the second. Its paragraph 0690 is
        // found in no other row and serves as a marker for rows leaking between versions.
        const int inna = DodajWersje(baza.get(), QStringLiteral("D"), QStringLiteral("QVD2"), {WierszD(QStringLiteral("700"), QStringLiteral("0690"), 5)});
        const int id = DodajWersje(baza.get(), QStringLiteral("D"), QStringLiteral("QVD2"),
                                   {WierszD(QStringLiteral("801"), QStringLiteral("0750"), 1234.5),
                                    WierszD(QStringLiteral("852"), QStringLiteral("0970"), 0.1)});

        const WynikEksportuXML w = EkportujXML(baza.get(), id);
        const QString nazwa = QStringLiteral("Rb-27s-%1").arg(id);
        QCOMPARE(w.Referencja, u'#' + nazwa);
        QVERIFY(w.Referencja.size() <= 50);
        // The text as it is stored: no declaration, one line.
        QVERIFY(w.Xml.startsWith(QStringLiteral("<Rb-27s Id=\"%1\">").arg(nazwa)));
        QVERIFY(!w.Xml.contains(u'\n') && !w.Xml.contains(u'\r'));

        const QDomElement korzen = Korzen(w);
        QCOMPARE(korzen.tagName(), QStringLiteral("Rb-27s"));
        const QStringList naglowek = Dzieci(korzen.firstChildElement(QStringLiteral("Naglowek")));
        // Only the first five header fields and the last one are checked by position; those
        // between are checked by presence.
        QCOMPARE(naglowek.mid(0, 5), (QStringList{QStringLiteral("IDSPRAW=%1").arg(id), "ID_VEK=1", "ID_QV=7", "ROK=24", "OKRES=2"}));
        for (const char* p : {"TYPSPR=D", "WERSJA=2", "DATAZAK=2024-07-10", "LASTMODIFY=2024-06-30 14:05:06", "WERPROG=7.1"})
            QVERIFY2(naglowek.contains(QLatin1String(p)), p);
        QCOMPARE(naglowek.last(), QStringLiteral("CZAST=0"));

        const QList<QDomElement> wiersze = Pozycje(korzen, QStringLiteral("QVD2"));
        QCOMPARE(wiersze.size(), 2);
        const QStringList pierwszy = Dzieci(wiersze[0]);
        for (const char* p : {"DZIAL=801", "PAR=0750", "R1=1234.50", "R4=0.00", "ROK=24"})
            QVERIFY2(pierwszy.contains(QLatin1String(p)), p);
        QVERIFY(Dzieci(wiersze[1]).contains(QStringLiteral("R1=0.10")));
        QVERIFY(!w.Xml.contains(QStringLiteral("0690")));
        // Proves that the marker is exported for its own version, so its absence above means
        // something.
        QVERIFY(EkportujXML(baza.get(), inna).Xml.contains(QStringLiteral("0690")));
    }

    // Part "D" holds the SYMBOL "D" rows, part "W" all the others (an empty symbol too); the whole
    // report all of them.
    void rb50_data() { testdb::addEngineRows(); }
    void rb50()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        const auto baza = KopiaBazyWzorcowej(engine, QStringLiteral("DB_QV"));
        const int id = DodajWersje(baza.get(), QStringLiteral("RB50"), QStringLiteral("QVRB50"),
                                   {WierszRb50(QStringLiteral("D"), 1), WierszRb50(QStringLiteral("A"), 2),
                                    WierszRb50(QStringLiteral("D"), 3), WierszRb50(QVariant(), 4)});
        // Joins symbol and amount, such as "D1.00". A row without a symbol gives the amount alone,
        // "4.00", whether the element is empty or left out, because text() of a null element is
        // empty.
        const auto kwoty = [](const WynikEksportuXML& w) {
            QStringList out;
            for (const QDomElement& p : Pozycje(Korzen(w), QStringLiteral("QVRB50")))
                out << p.firstChildElement(QStringLiteral("SYMBOL")).text() + p.firstChildElement(QStringLiteral("KW1")).text();
            return out;
        };
        const WynikEksportuXML d = EkportujRB50XML(baza.get(), id, 0, QStringLiteral("D"));
        const WynikEksportuXML wCzesc = EkportujRB50XML(baza.get(), id, 0, QStringLiteral("W"));
        QCOMPARE(Korzen(d).tagName(), QStringLiteral("Rb-50"));
        // The part's letter ends the Id, so the two parts of one version get different references.
        QCOMPARE(Korzen(d).attribute(QStringLiteral("Id")), QStringLiteral("Rb-50-%1D").arg(id));
        QCOMPARE(d.Referencja, QStringLiteral("#Rb-50-%1D").arg(id));
        QCOMPARE(wCzesc.Referencja, QStringLiteral("#Rb-50-%1W").arg(id));
        QCOMPARE(kwoty(d), (QStringList{"D1.00", "D3.00"}));
        QCOMPARE(kwoty(wCzesc), (QStringList{"A2.00", "4.00"}));
        QCOMPARE(kwoty(EkportujXML(baza.get(), id)).size(), 4);
    }

    // An unknown version gives nothing; a type without a table of its rows its header alone.
    void bezWierszy_data() { testdb::addEngineRows(); }
    void bezWierszy()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        const auto baza = KopiaBazyWzorcowej(engine, QStringLiteral("DB_QV"));
        for (const WynikEksportuXML& w : {EkportujXML(baza.get(), 999999), EkportujRB50XML(baza.get(), 999999, 0, QStringLiteral("D"))}) {
            QVERIFY(w.Xml.isEmpty());
            QVERIFY(w.Referencja.isEmpty());
        }
        const int id = DodajWersje(baza.get(), QStringLiteral("XYZ"), QString(), {});
        const WynikEksportuXML w = EkportujXML(baza.get(), id);
        QCOMPARE(w.Referencja, QStringLiteral("#XYZ-%1").arg(id));
        QCOMPARE(Korzen(w).firstChildElement().tagName(), QStringLiteral("Naglowek"));
        QVERIFY(Korzen(w).firstChildElement(QStringLiteral("Pozycje")).isNull());
    }

    // The element as the module stores it, signed by the library's stand-in, verifies in the
    // verifier's package; a changed amount does not.
    void podpisanyElement_data() { testdb::addEngineRows(); }
    void podpisanyElement()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        // Static, so the keys are made once, by the first engine that is not skipped, and reused
        // for the later ones.
        static const CertyfikatyPodpisu klucze(m_dir.filePath(QStringLiteral("klucze")));
        QVERIFY2(klucze.ok(), qPrintable(klucze.blad()));
        const auto baza = KopiaBazyWzorcowej(engine, QStringLiteral("DB_QV"));
        const int id = DodajWersje(baza.get(), QStringLiteral("D"), QStringLiteral("QVD2"),
                                   {WierszD(QStringLiteral("801"), QStringLiteral("0750"), 1234.5)});
        const WynikEksportuXML w = EkportujXML(baza.get(), id);
        const QByteArray xml = w.Xml.toUtf8();

        QLibrary lib(QString::fromUtf8(TERAVO_XMLPODPIS));
        QVERIFY2(lib.load(), qPrintable(lib.errorString()));
        // The cast is unchecked: the function types declared above must match the library's
        // exports exactly.
        auto podpis = reinterpret_cast<PodpisFragmentuFn>(lib.resolve("PodpisFragmentu"));
        auto opis = reinterpret_cast<OpisBleduFn>(lib.resolve("OpisBledu"));
        QVERIFY(podpis && opis);
        // The QByteArray copies the returned text at once, and a null result becomes an empty
        // array, which the next check catches. The temporaries behind the arguments live until the
        // call is done.
        const QByteArray wynik = podpis(QFile::encodeName(klucze.p12(QStringLiteral("wazny"))).constData(), CertyfikatyPodpisu::haslo().constData(),
                                        xml.constData(), w.Referencja.toUtf8().constData());
        QVERIFY2(!wynik.isEmpty(), opis());
        // 9 is the length of "<Podpisz>", so od is the first byte after the opening tag and the
        // cut ends just before the closing one.
        const qsizetype od = wynik.indexOf("<Podpisz>") + 9;
        const QByteArray sygnatura = wynik.mid(od, wynik.indexOf("</Podpisz>") - od);

        sign::VerifyOptions o;
        o.trusted = klucze.ca();
        // The element goes in as the same bytes that were signed; the line breaks stand outside
        // it.
        const QByteArray paczka = "<?xml version=\"1.0\" encoding=\"utf-8\"?><PaczkaSprawozdan>\r\n" + xml + "\r\n" + sygnatura
            + "</PaczkaSprawozdan>\r\n";
        const sign::VerifyResult v = sign::verifySignature(paczka, 0, o);
        QVERIFY2(v.verified, qPrintable(v.reason));
        QCOMPARE(v.signerName, CertyfikatyPodpisu::nazwa(QStringLiteral("wazny")));
        // Alters a copy of the package and leaves the signature as it was. If the amount were
        // written in another form, nothing would be replaced and this check would fail.
        QVERIFY(!sign::verifySignature(QByteArray(paczka).replace("1234.50", "1234.51"), 0, o).verified);
    }
};

// The moc include below has to follow the class, and stays outside the namespace because the
// generated code names the class with its namespace.
TERAVO_TEST_MAIN(TestSignatureXml, Core);

} // namespace podpis_xml_testy

#include "tst_signature_xml.moc"
