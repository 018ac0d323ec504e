// The XML layer: the element tree of one pass (names, attributes, children in order, text, first
// descendant, source text by offsets), built one element at a time over inputs larger than what is
// read at once, and the input checks: size, document type, encodings, well-formedness.

#include "platform/xml/Reader.h"

#include "TestMain.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray Cp1250(const QString& tekst)
{
    QStringEncoder e("windows-1250");
    const QByteArray b = e.encode(tekst);
    if (e.hasError())
        qFatal("not windows-1250: %s", qPrintable(tekst));
    return b;
}

QString Zapisz(const QTemporaryDir& dir, const QByteArray& dane, const QString& nazwa = QStringLiteral("p.xml"))
{
    const QString sciezka = dir.filePath(nazwa);
    QFile f(sciezka);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(dane) != dane.size())
        qFatal("cannot write %s", qPrintable(sciezka));
    return sciezka;
}

// The root's children, each built whole (their names joined with their texts when asked).
QStringList Dzieci(xml::Reader& r)
{
    QStringList out;
    if (!r.readNextStartElement())
        return out;
    while (r.readNextStartElement()) {
        const xml::Element e = r.readElement();
        out << e.name() + QLatin1Char('=') + e.text();
    }
    r.finish();
    return out;
}

const char* NazwaRodzaju(xml::Error::Kind k)
{
    switch (k) {
    case xml::Error::Kind::CannotRead: return "CannotRead";
    case xml::Error::Kind::TooLarge: return "TooLarge";
    case xml::Error::Kind::DocumentType: return "DocumentType";
    case xml::Error::Kind::UnsupportedEncoding: return "UnsupportedEncoding";
    case xml::Error::Kind::EncodingMismatch: return "EncodingMismatch";
    case xml::Error::Kind::NotWellFormed: return "NotWellFormed";
    }
    return "?";
}

// "ok" and the children, or the kind of the refusal and the encoding it names.
QString Wynik(const QString& sciezka, qint64 limit = xml::Reader::DefaultSizeLimit)
{
    try {
        xml::Reader r(sciezka, limit);
        const QStringList d = Dzieci(r);
        return QStringLiteral("ok %1: %2").arg(r.encoding(), d.join(u'|'));
    } catch (const xml::Error& e) {
        return QStringLiteral("%1 %2").arg(QLatin1String(NazwaRodzaju(e.kind())), e.encoding()).trimmed();
    }
}

} // namespace

class TestXmlTree : public QObject {
    Q_OBJECT

private slots:
    // One document walked through: the elements the caller builds and those it passes over.
    void tree()
    {
        QTemporaryDir dir;
        const QString tekst = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!-- a comment before -->\n"
            "<Paczka wersja=\"2\">\n"
            "  <Pominiety><x>1</x></Pominiety>\n"
            "  <Raport tabela=\"QVD2\" opis='a &gt; b &amp; \"c\"'>\n"
            "    <Naglowek><ROK>24</ROK><NAZWA>Zażółć gęślą jaźń 😀 &lt;x&gt;</NAZWA><PUSTY/></Naglowek>\n"
            "    przed<!-- c --> po<![CDATA[ <nie> ]]>\n"
            "    <Pozycje><Pozycja><R1>1.5</R1></Pozycja><Pozycja><R1>2</R1><ROK>23</ROK></Pozycja></Pozycje>\n"
            "  </Raport>\n"
            "  <Pusty/>\n"
            "</Paczka>\n<?koniec tak?>\n");
        xml::Reader r(Zapisz(dir, "\xEF\xBB\xBF" + tekst.toUtf8()));
        QCOMPARE(r.encoding(), QStringLiteral("UTF-8"));
        QVERIFY(r.readNextStartElement());
        QCOMPARE(r.name(), QStringLiteral("Paczka"));
        QCOMPARE(r.attributes().value(QStringLiteral("wersja")), QStringLiteral("2"));

        QVERIFY(r.readNextStartElement());
        QCOMPARE(r.name(), QStringLiteral("Pominiety"));
        r.skipCurrentElement();

        QVERIFY(r.readNextStartElement());
        const xml::Element raport = r.readElement();
        QCOMPARE(raport.name(), QStringLiteral("Raport"));
        QCOMPARE(raport.attribute(u"tabela"), QStringLiteral("QVD2"));
        QCOMPARE(raport.attribute(u"opis"), QStringLiteral("a > b & \"c\""));
        QVERIFY(!raport.hasAttribute(u"brak"));
        QCOMPARE(raport.attribute(u"brak"), QString());
        QCOMPARE(raport.children().size(), size_t(2));
        QCOMPARE(raport.children()[0].name(), QStringLiteral("Naglowek"));
        QCOMPARE(raport.children()[1].name(), QStringLiteral("Pozycje"));
        // Its own text only, the runs between children joined, the comment left out.
        QCOMPARE(raport.text().simplified(), QStringLiteral("przed po <nie>"));

        const xml::Element& naglowek = raport.children()[0];
        QStringList kolumny;
        for (const xml::Element& c : naglowek.children())
            kolumny << c.name() + QLatin1Char('=') + c.text();
        QCOMPARE(kolumny, (QStringList{"ROK=24", QStringLiteral("NAZWA=Zażółć gęślą jaźń 😀 <x>"), "PUSTY="}));
        QCOMPARE(raport.firstChild(u"Pozycje"), &raport.children()[1]);
        QCOMPARE(raport.firstChild(u"Pozycja"), nullptr);
        // Depth first, in document order: the header's ROK before the second row's.
        QCOMPARE(raport.firstDescendant(u"ROK"), &naglowek.children()[0]);
        QCOMPARE(raport.firstDescendant(u"R1")->text(), QStringLiteral("1.5"));
        QCOMPARE(raport.children()[1].children()[1].firstDescendant(u"ROK")->text(), QStringLiteral("23"));
        QCOMPARE(raport.firstDescendant(u"Brak"), nullptr);

        // Source text: exactly the markup of each element, the byte-order mark not counted.
        const auto zrodlo = [&](const QString& poczatek, const QString& koniec) {
            const qsizetype od = tekst.indexOf(poczatek);
            return tekst.mid(od, tekst.indexOf(koniec, od) + koniec.size() - od);
        };
        QCOMPARE(raport.sourceText(), zrodlo(QStringLiteral("<Raport"), QStringLiteral("</Raport>")));
        QCOMPARE(raport.startOffset(), qint64(tekst.indexOf(QStringLiteral("<Raport"))));
        QCOMPARE(naglowek.children()[1].sourceText(), zrodlo(QStringLiteral("<NAZWA>"), QStringLiteral("</NAZWA>")));
        QCOMPARE(naglowek.children()[2].sourceText(), QStringLiteral("<PUSTY/>"));
        QCOMPARE(raport.children()[1].children()[1].sourceText(), QStringLiteral("<Pozycja><R1>2</R1><ROK>23</ROK></Pozycja>"));
        QCOMPARE(raport.lineNumber(), qint64(5));

        QVERIFY(r.readNextStartElement());
        const xml::Element pusty = r.readElement();
        QCOMPARE(pusty.sourceText(), QStringLiteral("<Pusty/>"));
        QVERIFY(pusty.children().empty());
        QVERIFY(!r.readNextStartElement());
        r.finish();
    }

    // Elements built one at a time from an input many times longer than what is read at once, with
    // multi-byte characters across the read boundaries: each keeps its own source and text.
    void largeInput_data()
    {
        QTest::addColumn<QString>("kodowanie");
        QTest::newRow("UTF-8") << "UTF-8";
        QTest::newRow("windows-1250") << "windows-1250";
    }
    void largeInput()
    {
        QFETCH(QString, kodowanie);
        QTemporaryDir dir;
        QString tekst = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n<Jednostki>\n").arg(kodowanie);
        QStringList oczekiwane;
        const int ile = 12000;
        for (int i = 0; i < ile; ++i) {
            const QString e = QStringLiteral("<Jednostka nr=\"%1\"><NAZWA>Łódź ąćęłńóśźż %1 %2</NAZWA><Pusta/></Jednostka>")
                                  .arg(i)
                                  .arg(QString(i % 50, u'ś'));
            oczekiwane << e;
            tekst += QStringLiteral("  ") + e + QLatin1Char('\n');
        }
        tekst += QStringLiteral("</Jednostki>\n");
        const QByteArray bajty = kodowanie == QLatin1String("UTF-8") ? tekst.toUtf8() : Cp1250(tekst);
        QVERIFY(bajty.size() > 4 * 256 * 1024);
        xml::Reader r(Zapisz(dir, bajty));
        QVERIFY(r.readNextStartElement());
        int i = 0;
        while (r.readNextStartElement()) {
            const xml::Element e = r.readElement();
            QCOMPARE(e.sourceText(), oczekiwane.at(i));
            QCOMPARE(e.attribute(u"nr").toInt(), i);
            QCOMPARE(e.firstChild(u"NAZWA")->text(), QStringLiteral("Łódź ąćęłńóśźż %1 %2").arg(i).arg(QString(i % 50, u'ś')));
            QCOMPARE(tekst.mid(e.startOffset(), e.endOffset() - e.startOffset()), oczekiwane.at(i));
            ++i;
        }
        r.finish();
        QCOMPARE(i, ile);
    }

    // The encoding the file declares must be the one its bytes are in.
    void encodings_data()
    {
        QTest::addColumn<QByteArray>("dane");
        QTest::addColumn<QString>("wynik");
        const QString polskie = QStringLiteral("zażółć");
        const QByteArray deklaracjaUtf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
        const QByteArray deklaracja1250 = "<?xml version='1.0' encoding='windows-1250'?>";
        const auto dokument = [](const QByteArray& deklaracja, const QByteArray& tresc) {
            return deklaracja + "\n<a><t>" + tresc + "</t></a>\n";
        };
        const QString ok = QStringLiteral("ok %1: t=") + polskie;
        QTest::newRow("UTF-8") << dokument(deklaracjaUtf8, polskie.toUtf8()) << ok.arg("UTF-8");
        QTest::newRow("UTF-8 with a byte-order mark") << "\xEF\xBB\xBF" + dokument(deklaracjaUtf8, polskie.toUtf8()) << ok.arg("UTF-8");
        QTest::newRow("undeclared UTF-8") << dokument("", polskie.toUtf8()) << ok.arg("UTF-8");
        QTest::newRow("windows-1250") << dokument(deklaracja1250, Cp1250(polskie)) << ok.arg("windows-1250");
        QTest::newRow("windows-1250, ASCII only") << dokument(deklaracja1250, "abc") << QStringLiteral("ok windows-1250: t=abc");
        QTest::newRow("another name of windows-1250") << dokument("<?xml version='1.0' encoding='cp1250'?>", Cp1250(polskie))
                                                      << ok.arg("cp1250");
        QString utf16 = QString::fromUtf8(dokument("<?xml version=\"1.0\" encoding=\"UTF-16\"?>", polskie.toUtf8()));
        QByteArray utf16le("\xFF\xFE");
        utf16le.append(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2);
        QTest::newRow("UTF-16 with a byte-order mark") << utf16le << ok.arg("UTF-16LE");
        QTest::newRow("windows-1250 bytes declared UTF-8") << dokument(deklaracjaUtf8, Cp1250(polskie)) << "EncodingMismatch UTF-8";
        QTest::newRow("windows-1250 bytes undeclared") << dokument("", Cp1250(polskie)) << "EncodingMismatch UTF-8";
        QTest::newRow("a UTF-8 sequence cut short") << dokument(deklaracjaUtf8, "\xC5") << "EncodingMismatch UTF-8";
        QTest::newRow("an overlong UTF-8 form") << dokument(deklaracjaUtf8, "\xC0\xBC") << "EncodingMismatch UTF-8";
        QTest::newRow("a surrogate in UTF-8") << dokument(deklaracjaUtf8, "\xED\xA0\x80") << "EncodingMismatch UTF-8";
        QTest::newRow("invalid UTF-8 after the document element")
            << dokument(deklaracjaUtf8, "abc") + "<!-- " + Cp1250(polskie) + " -->" << "EncodingMismatch UTF-8";
        QTest::newRow("UTF-8 bytes declared windows-1250") << dokument(deklaracja1250, polskie.toUtf8()) << "EncodingMismatch windows-1250";
        QTest::newRow("UTF-8 bytes declared windows-1250, far from the start")
            << dokument(deklaracja1250, QByteArray(600 * 1024, 'a') + polskie.toUtf8()) << "EncodingMismatch windows-1250";
        QTest::newRow("a UTF-8 byte-order mark declared windows-1250") << "\xEF\xBB\xBF" + dokument(deklaracja1250, "abc")
                                                                       << "EncodingMismatch windows-1250";
        QTest::newRow("an encoding the program does not know") << dokument("<?xml version='1.0' encoding='x-nieznane'?>", "abc")
                                                              << "UnsupportedEncoding x-nieznane";
    }
    void encodings()
    {
        QFETCH(QByteArray, dane);
        QFETCH(QString, wynik);
        QTemporaryDir dir;
        const QString w = Wynik(Zapisz(dir, dane));
        QCOMPARE(w.left(200), wynik);
    }

    // Inputs refused whole, and the ones that only look odd.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("dane");
        QTest::addColumn<QString>("wynik");
        QTest::newRow("a document type declaration") << QByteArray("<?xml version='1.0'?><!DOCTYPE a [<!ENTITY e 'x'>]><a><t>&e;</t></a>")
                                                      << "DocumentType";
        QTest::newRow("an external entity") << QByteArray("<!DOCTYPE a SYSTEM 'zewnetrzny.dtd'><a/>") << "DocumentType";
        QTest::newRow("an undeclared entity") << QByteArray("<a><t>&e;</t></a>") << "NotWellFormed";
        QTest::newRow("an unclosed element") << QByteArray("<a><t>x</t>") << "NotWellFormed";
        QTest::newRow("crossed tags") << QByteArray("<a><t>x</a></t>") << "NotWellFormed";
        QTest::newRow("a second document element") << QByteArray("<a><t>x</t></a>\n<b/>") << "NotWellFormed";
        QTest::newRow("text after the document element") << QByteArray("<a><t>x</t></a>x") << "NotWellFormed";
        QTest::newRow("an unfinished comment at the end") << QByteArray("<a><t>x</t></a><!-- x") << "NotWellFormed";
        QTest::newRow("an empty file") << QByteArray() << "NotWellFormed";
        QTest::newRow("white space only") << QByteArray(" \n") << "NotWellFormed";
        QTest::newRow("comments and instructions after the document element")
            << QByteArray("<a><t>x</t></a>\n<!-- a - b -->\n<?pi x?y ?>\n") << "ok UTF-8: t=x";
    }
    void refusals()
    {
        QFETCH(QByteArray, dane);
        QFETCH(QString, wynik);
        QTemporaryDir dir;
        QCOMPARE(Wynik(Zapisz(dir, dane)), wynik);
    }

    // The size limit counts the file's bytes; a missing file cannot be read.
    void sizeAndMissingFile()
    {
        QTemporaryDir dir;
        const QByteArray dane("<a><t>x</t></a>");
        const QString plik = Zapisz(dir, dane);
        QCOMPARE(Wynik(plik, dane.size()), QStringLiteral("ok UTF-8: t=x"));
        QCOMPARE(Wynik(plik, dane.size() - 1), QStringLiteral("TooLarge"));
        QCOMPARE(Wynik(dir.filePath(QStringLiteral("brak.xml"))), QStringLiteral("CannotRead"));
    }
};

TERAVO_TEST_MAIN(TestXmlTree, Core);
#include "tst_xml_tree.moc"
