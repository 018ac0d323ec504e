// The XML layer: the element tree of one pass (names, attributes, children in order, text, first
// descendant, source text by offsets), built one element at a time over inputs larger than what is
// read at once, and the input checks: size, document type, encodings, well-formedness, the
// characters XML allows, and the limits of a text, a value, an element's attributes and a tag.

#include "platform/text/Quote.h"
#include "platform/xml/Reader.h"

#include "TestMain.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// Stops the test program when a character has no windows-1250 form, since a replacement character
// would quietly change what a row tests.
QByteArray Cp1250(const QString& tekst)
{
    QStringEncoder e("windows-1250");
    const QByteArray b = e.encode(tekst);
    if (e.hasError())
        qFatal("not windows-1250: %s", qPrintable(tekst));
    return b;
}

// Writes the bytes untouched, with no text mode that could alter line ends, and returns the path.
// Files share the default name, so a test that needs two in one directory must name the second.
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
    // For <a><t>x</t></a> the result is one entry, t=x. Refusals pass through as xml::Error for
    // the callers to catch.
    QStringList out;
    if (!r.readNextStartElement())
        return out;
    while (r.readNextStartElement()) {
        // Building an element consumes it up to its end tag, so the next call finds its sibling;
        // the loop ends at the end of the root.
        const xml::Element e = r.readElement();
        out << e.name() + QLatin1Char('=') + e.text();
    }
    // Reads on past the root element. Without it, text, a second root or bad bytes after the end
    // tag would go unnoticed.
    r.finish();
    return out;
}

const char* NazwaRodzaju(xml::Error::Kind k)
{
    // No default branch, so a compiler that checks enum switches can point out a kind added later.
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
        // Built inside the try because the constructor itself can refuse, for example a missing
        // file or one past the size limit.
        xml::Reader r(sciezka, limit);
        const QStringList d = Dzieci(r);
        // Both values go in by a single arg call, so a percent sign in the encoding name is not
        // taken for a placeholder.
        return QStringLiteral("ok %1: %2").arg(r.encoding(), d.join(u'|'));
    } catch (const xml::Error& e) {
        // Kinds that name no encoding leave a space at the end, which is trimmed: TooLarge, but
        // EncodingMismatch UTF-8.
        return QStringLiteral("%1 %2").arg(QLatin1String(NazwaRodzaju(e.kind())), e.encoding()).trimmed();
    }
}

// The refusal of a file walked through as Dzieci walks it, or none.
std::optional<xml::Error> Odmowa(const QString& sciezka)
{
    try {
        xml::Reader r(sciezka);
        // The result is dropped; the walk is needed because many refusals come only when the
        // reader reaches the bad spot.
        Dzieci(r);
    } catch (const xml::Error& e) {
        return e;
    }
    return std::nullopt;
}

// Whether xmllint takes the file for a well-formed document; nothing when it is not installed.
std::optional<bool> XmllintPrzyjmuje(const QString& sciezka)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // Not installed is kept apart from a refusal, so the caller can leave out the comparison.
    if (xmllint.isEmpty())
        return std::nullopt;
    QProcess p;
    // Nothing is printed and nothing is fetched from the network; the exit code alone gives the
    // answer.
    p.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--nonet"), sciezka});
    if (!p.waitForFinished(10000))
        qFatal("xmllint does not end");
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Bytes as written, NUL bytes included.
template <qsizetype N>
QByteArray Bajty(const char (&tekst)[N])
{
    // N counts the closing NUL of the literal, hence N - 1: for "x\0y" N is 4 and three bytes are
    // kept. A QByteArray made from the bare pointer would end at the first NUL.
    return QByteArray(tekst, N - 1);
}

QByteArray Utf16(const QString& tekst)
{
    // The mark FF FE announces little-endian, while the code units are copied in the order of this
    // machine, so the helper needs a little-endian host. Copying raw units lets a lone surrogate
    // through, which an encoder would replace.
    QByteArray b("\xFF\xFE");
    b.append(reinterpret_cast<const char*>(tekst.utf16()), tekst.size() * 2);
    return b;
}

// A message about a value is a line or two long however long the value is.
void SprawdzKomunikat(const xml::Error& e)
{
    // A failed check returns only from this helper; QTest records the failure and the calling test
    // goes on.
    QVERIFY2(e.message().startsWith(QLatin1String("Wiersz ")), qPrintable(e.message()));
    QVERIFY2(e.message().size() < 300, qPrintable(e.message().left(400)));
    // The tests build their long values from the digit 7, so one more in a row than the quote
    // limit would mean the value was not cut.
    QVERIFY2(!e.message().contains(QString(text::kQuoteLimit + 1, u'7')), qPrintable(e.message().left(400)));
}

} // namespace

class TestXmlTree : public QObject {
    Q_OBJECT

private slots:
    // One document walked through: the elements the caller builds and those it passes over.
    void tree()
    {
        QTemporaryDir dir;
        // The emoji takes two UTF-16 units and the Polish letters two bytes each in UTF-8, so
        // offsets counted in bytes or in whole characters would miss the expected places.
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
        // Passes over the element with its child x, so the next start element is the sibling
        // Raport and not something inside.
        r.skipCurrentElement();

        QVERIFY(r.readNextStartElement());
        const xml::Element raport = r.readElement();
        QCOMPARE(raport.name(), QStringLiteral("Raport"));
        QCOMPARE(raport.attribute(u"tabela"), QStringLiteral("QVD2"));
        // The references are resolved, and the plain quotation marks are allowed because the
        // attribute is enclosed in apostrophes.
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
        // Addresses are compared, so the search has to return the element inside the tree and not
        // a copy.
        QCOMPARE(raport.firstChild(u"Pozycje"), &raport.children()[1]);
        // Pozycja exists one level deeper; this search looks at direct children only.
        QCOMPARE(raport.firstChild(u"Pozycja"), nullptr);
        // Depth first, in document order: the header's ROK before the second row's.
        QCOMPARE(raport.firstDescendant(u"ROK"), &naglowek.children()[0]);
        QCOMPARE(raport.firstDescendant(u"R1")->text(), QStringLiteral("1.5"));
        // Started from the second row, the search stays within that row and finds its own ROK.
        QCOMPARE(raport.children()[1].children()[1].firstDescendant(u"ROK")->text(), QStringLiteral("23"));
        QCOMPARE(raport.firstDescendant(u"Brak"), nullptr);

        // Source text: exactly the markup of each element, the byte-order mark not counted.
        const auto zrodlo = [&](const QString& poczatek, const QString& koniec) {
            // Takes the text from the first opening mark to the end of the first closing mark
            // after it, so it fits only names that are not nested in themselves.
            const qsizetype od = tekst.indexOf(poczatek);
            return tekst.mid(od, tekst.indexOf(koniec, od) + koniec.size() - od);
        };
        QCOMPARE(raport.sourceText(), zrodlo(QStringLiteral("<Raport"), QStringLiteral("</Raport>")));
        // The offset counts UTF-16 units of the decoded text, so it can be compared with an index
        // into the string the file was made from.
        QCOMPARE(raport.startOffset(), qint64(tekst.indexOf(QStringLiteral("<Raport"))));
        QCOMPARE(naglowek.children()[1].sourceText(), zrodlo(QStringLiteral("<NAZWA>"), QStringLiteral("</NAZWA>")));
        // An empty element keeps its short form and is not written out as a pair of tags.
        QCOMPARE(naglowek.children()[2].sourceText(), QStringLiteral("<PUSTY/>"));
        QCOMPARE(raport.children()[1].children()[1].sourceText(), QStringLiteral("<Pozycja><R1>2</R1><ROK>23</ROK></Pozycja>"));
        QCOMPARE(raport.lineNumber(), qint64(5));

        QVERIFY(r.readNextStartElement());
        const xml::Element pusty = r.readElement();
        QCOMPARE(pusty.sourceText(), QStringLiteral("<Pusty/>"));
        QVERIFY(pusty.children().empty());
        // False here means the end of Paczka; finish() then reads the instruction behind it.
        QVERIFY(!r.readNextStartElement());
        r.finish();
    }

    // The children of an element given as names and own texts, unbuilt, are what building the
    // element gives; the reader goes on after it; the source of an element read through is kept
    // whole; a text past the limit is refused alike.
    void childTexts()
    {
        QTemporaryDir dir;
        // Pozycja mixes its own text with children, one child holds a comment and a CDATA section,
        // one has a child of its own, one is empty, and the name A comes twice.
        const QByteArray tekst = "<Paczka>\n<Pozycja>\n  <A>1</A> obok <B>x<!-- c -->y<![CDATA[ <z> ]]>&amp;</B>\n"
                                 "  <C><D>w srodku</D>wlasny</C><E/><A>drugi</A>\n</Pozycja>\n<Dalej>2</Dalej>\n</Paczka>\n";
        // Reads the same element in either way, then records what the reader meets next, so both
        // the texts and the final position can be compared.
        const auto dzieci = [&](bool budowane) {
            xml::Reader r(Zapisz(dir, tekst));
            QStringList out;
            // The first step enters the root, the second reaches Pozycja.
            r.readNextStartElement();
            r.readNextStartElement();
            if (budowane) {
                const xml::Element pozycja = r.readElement();
                for (const xml::Element& c : pozycja.children())
                    out << c.name() + QLatin1Char('=') + c.text();
            } else {
                r.readChildTexts([&](const QString& nazwa, const QString& t) { out << nazwa + QLatin1Char('=') + t; });
            }
            // Must be the sibling Dalej: if an unfinished Pozycja were left behind, one of its
            // children would turn up here.
            out << (r.readNextStartElement() ? r.name() : QStringLiteral("-"));
            r.skipCurrentElement();
            out << (r.readNextStartElement() ? QStringLiteral("dalej") : QStringLiteral("koniec"));
            r.finish();
            return out;
        };
        // B joins x, y, the CDATA text and the resolved &amp; over the comment. C gives only its
        // own text, not that of D, and the loose word between A and B belongs to Pozycja, so it is
        // not reported.
        QCOMPARE(dzieci(false), (QStringList{"A=1", "B=xy <z> &", "C=wlasny", "E=", "A=drugi", "Dalej", "koniec"}));
        QCOMPARE(dzieci(false), dzieci(true));

        // The source of an element read through in pieces, an element built inside it and a
        // stretch many times what is read at once after that: its markup as the file holds it.
        const QByteArray raport = "<R Id=\"1\">\n<N><x>1</x></N>\n" + QByteArray("<y>abcdefghij</y>\n").repeated(60000) + "</R>";
        {
            xml::Reader r(Zapisz(dir, "<P>\n" + raport + "\n<Q/></P>", QStringLiteral("r.xml")));
            r.readNextStartElement();
            r.readNextStartElement();
            // Called while the reader stands on the start tag of R, before anything inside it is
            // read, so the kept text begins with that tag.
            r.keepSource();
            QVERIFY(r.readNextStartElement());
            QCOMPARE(r.readElement().sourceText(), QStringLiteral("<N><x>1</x></N>"));
            // Reads each remaining child through without using its text; the loop ends at the end
            // tag of R, which completes the kept source.
            while (r.readNextStartElement())
                r.readChildTexts([](const QString&, const QString&) {});
            QCOMPARE(r.keptSource(), QString::fromLatin1(raport));
            QVERIFY(r.readNextStartElement());
            QCOMPARE(r.name(), QStringLiteral("Q"));
        }

        const QByteArray pol(xml::Reader::TextLimit / 2, '7');
        // Neither half is too long. With an even limit the two halves and the extra digit make one
        // character too many, so the limit must hold for the joined text and not for each run.
        const QString dlugi = Zapisz(dir, "<a>\n<p><K>" + pol + "<x/>" + pol + "7</K></p></a>", QStringLiteral("d.xml"));
        // Gives the message of the refusal, or an empty string when the file was read, which then
        // fails the check on the opening words.
        const auto odmowa = [&](bool budowane) {
            try {
                xml::Reader r(dlugi);
                r.readNextStartElement();
                r.readNextStartElement();
                if (budowane)
                    r.readElement();
                else
                    r.readChildTexts([](const QString&, const QString&) {});
            } catch (const xml::Error& e) {
                return e.message();
            }
            return QString();
        };
        QVERIFY(odmowa(false).startsWith(QStringLiteral("Wiersz 2: tekst elementu „K” jest dłuższy niż")));
        // Both ways of reading must refuse with the very same message.
        QCOMPARE(odmowa(false), odmowa(true));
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
            // The run of ś grows from 0 to 49 letters and starts over, so elements differ in
            // length and two-byte letters fall on ever different places against the read
            // boundaries.
            const QString e = QStringLiteral("<Jednostka nr=\"%1\"><NAZWA>Łódź ąćęłńóśźż %1 %2</NAZWA><Pusta/></Jednostka>")
                                  .arg(i)
                                  .arg(QString(i % 50, u'ś'));
            oczekiwane << e;
            tekst += QStringLiteral("  ") + e + QLatin1Char('\n');
        }
        tekst += QStringLiteral("</Jednostki>\n");
        const QByteArray bajty = kodowanie == QLatin1String("UTF-8") ? tekst.toUtf8() : Cp1250(tekst);
        // Guards the test itself: below 1048576 bytes the input might no longer span several
        // reads, and the rows would prove little.
        QVERIFY(bajty.size() > 4 * 256 * 1024);
        xml::Reader r(Zapisz(dir, bajty));
        QVERIFY(r.readNextStartElement());
        int i = 0;
        while (r.readNextStartElement()) {
            const xml::Element e = r.readElement();
            QCOMPARE(e.sourceText(), oczekiwane.at(i));
            QCOMPARE(e.attribute(u"nr").toInt(), i);
            QCOMPARE(e.firstChild(u"NAZWA")->text(), QStringLiteral("Łódź ąćęłńóśźż %1 %2").arg(i).arg(QString(i % 50, u'ś')));
            // The offsets index the decoded text and not the file's bytes, so the same check holds
            // in both encodings although ś takes two bytes in one and one in the other.
            QCOMPARE(tekst.mid(e.startOffset(), e.endOffset() - e.startOffset()), oczekiwane.at(i));
            ++i;
        }
        r.finish();
        // Makes sure the loop did not end early, since a lost tail would fail no check inside it.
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
        // Puts the content into the only child t. The pieces are joined as bytes, so the
        // declaration and the content can be in different encodings.
        const auto dokument = [](const QByteArray& deklaracja, const QByteArray& tresc) {
            return deklaracja + "\n<a><t>" + tresc + "</t></a>\n";
        };
        // The encoding is filled in for each row; the text must come out the same whichever way
        // the file was written.
        const QString ok = QStringLiteral("ok %1: t=") + polskie;
        QTest::newRow("UTF-8") << dokument(deklaracjaUtf8, polskie.toUtf8()) << ok.arg("UTF-8");
        QTest::newRow("UTF-8 with a byte-order mark") << "\xEF\xBB\xBF" + dokument(deklaracjaUtf8, polskie.toUtf8()) << ok.arg("UTF-8");
        QTest::newRow("undeclared UTF-8") << dokument("", polskie.toUtf8()) << ok.arg("UTF-8");
        QTest::newRow("windows-1250") << dokument(deklaracja1250, Cp1250(polskie)) << ok.arg("windows-1250");
        // ASCII bytes are the same in both encodings, so nothing contradicts the declaration and
        // it stands.
        QTest::newRow("windows-1250, ASCII only") << dokument(deklaracja1250, "abc") << QStringLiteral("ok windows-1250: t=abc");
        // The reader reports the name as the file declares it, not a standard one.
        QTest::newRow("another name of windows-1250") << dokument("<?xml version='1.0' encoding='cp1250'?>", Cp1250(polskie))
                                                      << ok.arg("cp1250");
        // The document is put together in UTF-8, decoded, and then written as 16-bit units behind
        // the mark. The reported name carries the byte order, which the declaration does not give.
        QString utf16 = QString::fromUtf8(dokument("<?xml version=\"1.0\" encoding=\"UTF-16\"?>", polskie.toUtf8()));
        QByteArray utf16le("\xFF\xFE");
        utf16le.append(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2);
        QTest::newRow("UTF-16 with a byte-order mark") << utf16le << ok.arg("UTF-16LE");
        // The letter ż is the single byte BF in windows-1250, which cannot begin a character in
        // UTF-8.
        QTest::newRow("windows-1250 bytes declared UTF-8") << dokument(deklaracjaUtf8, Cp1250(polskie)) << "EncodingMismatch UTF-8";
        QTest::newRow("windows-1250 bytes undeclared") << dokument("", Cp1250(polskie)) << "EncodingMismatch UTF-8";
        // C5 opens a two-byte sequence, but the next byte is the < of the end tag.
        QTest::newRow("a UTF-8 sequence cut short") << dokument(deklaracjaUtf8, "\xC5") << "EncodingMismatch UTF-8";
        // C0 BC would give U+003C, the character <, in two bytes where one is enough; UTF-8
        // forbids such forms.
        QTest::newRow("an overlong UTF-8 form") << dokument(deklaracjaUtf8, "\xC0\xBC") << "EncodingMismatch UTF-8";
        // ED A0 80 would decode to U+D800, a surrogate, which has no place in UTF-8.
        QTest::newRow("a surrogate in UTF-8") << dokument(deklaracjaUtf8, "\xED\xA0\x80") << "EncodingMismatch UTF-8";
        // The bad bytes come after the root has ended, so only the reading done by finish() can
        // find them.
        QTest::newRow("invalid UTF-8 after the document element")
            << dokument(deklaracjaUtf8, "abc") + "<!-- " + Cp1250(polskie) + " -->" << "EncodingMismatch UTF-8";
        // These bytes are all valid windows-1250 characters too, so decoding alone would give
        // wrong letters without an error; the reader has to notice that they form UTF-8.
        QTest::newRow("UTF-8 bytes declared windows-1250") << dokument(deklaracja1250, polskie.toUtf8()) << "EncodingMismatch windows-1250";
        // 614400 plain letters come before the first byte that tells the encodings apart, so
        // looking only at the start of the file is not enough.
        QTest::newRow("UTF-8 bytes declared windows-1250, far from the start")
            << dokument(deklaracja1250, QByteArray(600 * 1024, 'a') + polskie.toUtf8()) << "EncodingMismatch windows-1250";
        // The content is plain ASCII; the mark alone contradicts the declaration.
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
        // Cut to 200 characters so that a failure in the row with the very long text does not
        // print all of it. Expected results must stay shorter than that.
        QCOMPARE(w.left(200), wynik);
    }

    // Inputs refused whole, and the ones that only look odd.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("dane");
        QTest::addColumn<QString>("wynik");
        // The entity is declared properly and would resolve; the declaration of the type is itself
        // the ground for refusal.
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
        // Comments, instructions and white space are allowed after the root, so finish() must not
        // refuse everything it meets there.
        QTest::newRow("comments and instructions after the document element")
            << QByteArray("<a><t>x</t></a>\n<!-- a - b -->\n<?pi x?y ?>\n") << "ok UTF-8: t=x";
    }
    void refusals()
    {
        QFETCH(QByteArray, dane);
        QFETCH(QString, wynik);
        QTemporaryDir dir;
        const QString plik = Zapisz(dir, dane);
        QCOMPARE(Wynik(plik), wynik);
        // The file is read a second time to get at the error itself, as Wynik gives only its kind.
        // Rows that are read without a refusal skip this part.
        if (const std::optional<xml::Error> e = Odmowa(plik)) {
            QVERIFY(!e->message().isEmpty());
            QVERIFY(e->message().size() < 300);
        }
    }

    // Every character XML 1.0 does not allow is refused wherever it stands, the raw bytes and the
    // decoded text alike; xmllint, where it is installed, is asked the same of each row.
    void forbiddenCharacters_data()
    {
        QTest::addColumn<QByteArray>("dane");
        QTest::addColumn<bool>("dozwolone");
        // Wraps content in a small document. It takes a C string and so would stop at a NUL, which
        // is why the rows with a NUL use Bajty with the whole document.
        const auto w = [](const char* tresc) { return QByteArray("<a>\n<t>") + tresc + "</t>\n</a>\n"; };
        QTest::newRow("NUL in the document element's attribute name") << Bajty("<a b\0c=\"1\"><t>x</t></a>") << false;
        QTest::newRow("a control character in the document element's attribute name") << QByteArray("<a b\x01=\"1\"><t>x</t></a>") << false;
        QTest::newRow("a control character after an attribute name") << QByteArray("<a b\x1F =\"1\"><t>x</t></a>") << false;
        QTest::newRow("NUL between attributes") << Bajty("<a b=\"1\"\0 c=\"2\"><t>x</t></a>") << false;
        QTest::newRow("a control character in an element name") << QByteArray("<a><t\x02>x</t\x02></a>") << false;
        QTest::newRow("a control character in an attribute value") << QByteArray("<a><t b=\"x\x1Fy\">x</t></a>") << false;
        // A hex escape takes in every hex digit that follows, so \x0B may stand before y but could
        // not stand directly before a letter from a to f.
        QTest::newRow("vertical tab in text") << w("x\x0By") << false;
        QTest::newRow("NUL in text") << Bajty("<a>\n<t>x\0y</t>\n</a>\n") << false;
        QTest::newRow("escape in a comment") << w("<!-- \x1B -->") << false;
        QTest::newRow("a control character in a CDATA section") << w("<![CDATA[\x05]]>") << false;
        QTest::newRow("a control character in an instruction") << w("<?pi \x06?>") << false;
        QTest::newRow("a control character in the declaration") << QByteArray("<?xml version=\"1.0\"\x01?><a><t>x</t></a>") << false;
        QTest::newRow("a control character in a comment after the document element") << QByteArray("<a><t>x</t></a>\n<!-- \x01 -->\n") << false;
        // EF BF BE is a well-formed UTF-8 sequence for U+FFFE, so the refusal has to come from the
        // XML character rules and not from the decoder.
        QTest::newRow("U+FFFE in text") << w("x\xEF\xBF\xBEy") << false;
        QTest::newRow("U+FFFF in an attribute value") << QByteArray("<a><t b=\"\xEF\xBF\xBF\">x</t></a>") << false;
        // The file's bytes are all harmless here; the forbidden character appears only once the
        // reference is resolved.
        QTest::newRow("a reference to NUL") << w("&#0;") << false;
        QTest::newRow("a reference to a control character") << w("&#x1;") << false;
        QTest::newRow("a reference to U+FFFE") << w("&#xFFFE;") << false;
        QTest::newRow("a reference to a surrogate") << w("&#xD800;") << false;
        // The byte B9 is the letter ą in windows-1250 and would not be valid UTF-8 in this place,
        // so the row really goes through the other decoder.
        QTest::newRow("a control character in windows-1250")
            << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1250\"?><a b\x01=\"\xB9\"><t>x</t></a>") << false;
        // A high surrogate must be followed by a low one, and here a plain y follows. The next two
        // rows put a lone half into an attribute value and into a name.
        QTest::newRow("a lone high surrogate in UTF-16") << Utf16(QStringLiteral("<a><t>x") + QChar(0xD800) + QStringLiteral("y</t></a>")) << false;
        QTest::newRow("a lone low surrogate in UTF-16") << Utf16(QStringLiteral("<a><t b=\"") + QChar(0xDC00) + QStringLiteral("\">x</t></a>"))
                                                         << false;
        QTest::newRow("a lone high surrogate in a UTF-16 name")
            << Utf16(QStringLiteral("<a><t") + QChar(0xD83D) + QStringLiteral(">x</t") + QChar(0xD83D) + QStringLiteral("></a>")) << false;

        // Tab, line feed and carriage return are the only characters below the space that XML 1.0
        // allows; they stand here between attributes, in a value and in text.
        QTest::newRow("tab, line feed and carriage return") << QByteArray("<a\tb=\"\t\r\n\"\r\n><t>\tx\r\ny\rz</t></a>") << true;
        // In order U+007F, U+0085, U+FFFD and U+FEFF. All are allowed, the last because it is not
        // at the start of the file, where it would be a byte-order mark.
        QTest::newRow("DEL, a C1 control, U+FFFD and U+FEFF") << w("\x7F\xC2\x85\xEF\xBF\xBD\xEF\xBB\xBF") << true;
        QTest::newRow("a character beyond U+FFFF in UTF-8") << w("\xF0\x9F\x98\x80 \xF4\x8F\xBF\xBD") << true;
        QTest::newRow("a surrogate pair in UTF-16") << Utf16(QStringLiteral("<a><t b=\"😀\">😀</t></a>")) << true;
        // U+10000 and U+10FFFF are the two ends of the range above the 16-bit characters.
        QTest::newRow("references to allowed characters") << w("&#x9;&#xA;&#xD;&#x20;&#xFFFD;&#x10000;&#x10FFFF;") << true;
    }
    void forbiddenCharacters()
    {
        QFETCH(QByteArray, dane);
        QFETCH(bool, dozwolone);
        QTemporaryDir dir;
        const QString plik = Zapisz(dir, dane);
        // Checks the table rather than the reader: a wrong expectation shows up against a second
        // parser before the reader is judged.
        if (const std::optional<bool> xmllint = XmllintPrzyjmuje(plik))
            QCOMPARE(*xmllint, dozwolone);
        const std::optional<xml::Error> e = Odmowa(plik);
        if (dozwolone) {
            QVERIFY2(!e, e ? qPrintable(e->detail()) : "");
            return;
        }
        QVERIFY2(e, "accepted");
        // The names are compared instead of the enum values, so a failure prints a readable kind.
        QCOMPARE(NazwaRodzaju(e->kind()), "NotWellFormed");
        SprawdzKomunikat(*e);
    }

    // A text, a value, the attributes of an element and a piece of markup past what any real
    // package holds are refused with a short message that says where; at the limit they are read.
    void limits_data()
    {
        QTest::addColumn<QByteArray>("dane");
        // An empty message marks a row that has to be read without a refusal.
        QTest::addColumn<QString>("komunikat");  // empty: read
        const qsizetype n = xml::Reader::TextLimit;
        const QByteArray cyfry(n, '7');
        // A long value is quoted as its first kQuoteLimit characters and an ellipsis, in Polish
        // quotation marks.
        const QString cytat = QStringLiteral("„") + QString(text::kQuoteLimit, u'7') + QStringLiteral("…”");
        const auto pozycja = [](const QByteArray& wnetrze) { return "<Paczka>\n<Pozycja" + wnetrze + "\n</Paczka>\n"; };

        QTest::newRow("a text at the limit") << pozycja("><Kwota>" + cyfry + "</Kwota></Pozycja>") << QString();
        QTest::newRow("a text past the limit")
            << pozycja("><Kwota>" + cyfry + "7</Kwota></Pozycja>")
            << QStringLiteral("Wiersz 2: tekst elementu „Kwota” jest dłuższy niż %1 znaków (%2).").arg(n).arg(cytat);
        // The text belongs to Pozycja and follows a child, and this message names no element. The
        // line feed in front of the digits is quoted as a space, so one digit fewer fits into the
        // quote.
        QTest::newRow("a text past the limit after a child")
            << pozycja("><Kwota/>\n" + cyfry + "7</Pozycja>")
            << QStringLiteral("Wiersz 2: tekst dłuższy niż %1 znaków („ %2…”).").arg(n).arg(QString(text::kQuoteLimit - 1, u'7'));
        // Each reference has five characters in the file but gives one of text; the quote shows
        // the resolved ampersands.
        QTest::newRow("references past the limit")
            << pozycja("><Kwota>" + QByteArray("&amp;").repeated(n + 1) + "</Kwota></Pozycja>")
            << QStringLiteral("Wiersz 2: tekst elementu „Kwota” jest dłuższy niż %1 znaków („%2…”).").arg(n).arg(QString(text::kQuoteLimit, u'&'));
        QTest::newRow("a CDATA section past the limit")
            << pozycja("><Kwota><![CDATA[" + cyfry + "7]]></Kwota></Pozycja>")
            << QStringLiteral("Wiersz 2: tekst elementu „Kwota” jest dłuższy niż %1 znaków (%2).").arg(n).arg(cytat);
        // Two halves and a last digit, parted by a child and a comment, are together one character
        // over an even limit. The line is 3 because of the break before Kwota.
        QTest::newRow("the runs of one element's text joined past the limit")
            << pozycja(">\n<Kwota>" + cyfry.left(n / 2) + "<x/>" + cyfry.left(n / 2) + "<!-- -->7</Kwota></Pozycja>")
            << QStringLiteral("Wiersz 3: tekst elementu „Kwota” jest dłuższy niż %1 znaków (%2).").arg(n).arg(cytat);
        QTest::newRow("an attribute value at the limit") << pozycja(" Kwota='" + cyfry + "'/>") << QString();
        // The attribute stands one line below its element, and the message gives the line of the
        // attribute.
        QTest::newRow("an attribute value past the limit")
            << pozycja("\n Kwota='" + cyfry + "7'/>")
            << QStringLiteral("Wiersz 3: wartość atrybutu „Kwota” elementu „Pozycja” jest dłuższa niż %1 znaków (%2).").arg(n).arg(cytat);
        // Names a0, a1 and so on, as many as are allowed; the row after next adds one more on a
        // new line, and its message points there.
        QByteArray atrybuty;
        for (int i = 0; i < xml::Reader::AttributeLimit; ++i)
            atrybuty += " a" + QByteArray::number(i) + "='1'";
        QTest::newRow("attributes at the limit") << pozycja(atrybuty + "/>") << QString();
        QTest::newRow("attributes past the limit")
            << pozycja(atrybuty + "\n b='1'/>")
            << QStringLiteral("Wiersz 3: element „Pozycja” ma więcej niż %1 atrybutów.").arg(xml::Reader::AttributeLimit);
        // Each attribute is five characters longer than its value, so with a markup limit that is
        // a multiple of the text limit their sum passes it while no single value does. The name a
        // is repeated, which is an error too, so the length must be found first.
        QTest::newRow("a start tag past the markup limit")
            << pozycja(QByteArray(" a='" + cyfry + "'").repeated(xml::Reader::MarkupLimit / n) + "/>")
            << QStringLiteral("Wiersz 2: znacznik elementu „Pozycja” jest dłuższy niż %1 znaków.").arg(xml::Reader::MarkupLimit);
        // The content alone fills the limit, and the comment marks around it take the whole past
        // it.
        QTest::newRow("a comment past the markup limit")
            << pozycja("/><!--" + QByteArray(xml::Reader::MarkupLimit, '7') + "-->")
            << QStringLiteral("Wiersz 2: znacznik, komentarz lub instrukcja dłuższe niż %1 znaków.").arg(xml::Reader::MarkupLimit);
    }
    void limits()
    {
        QFETCH(QByteArray, dane);
        QFETCH(QString, komunikat);
        QTemporaryDir dir;
        const std::optional<xml::Error> e = Odmowa(Zapisz(dir, dane));
        if (komunikat.isEmpty()) {
            QVERIFY2(!e, e ? qPrintable(e->detail()) : "");
            return;
        }
        // Checked before the error is used, as an empty optional must not be dereferenced below.
        QVERIFY2(e, "accepted");
        QCOMPARE(NazwaRodzaju(e->kind()), "TooLarge");
        SprawdzKomunikat(*e);
        QCOMPARE(e->message(), komunikat);
        // The detail may name the file, so the bound grows with the length of the temporary path.
        QVERIFY(e->detail().size() < 300 + dir.path().size());
    }

    // A value from the file that a refusal names is quoted by its first characters only.
    void briefQuotes_data()
    {
        QTest::addColumn<QByteArray>("dane");
        QTest::addColumn<QString>("komunikat");
        // Much longer than a quote may be; the checks below look for a run of e past the quote
        // limit in the message and in the detail.
        const QByteArray dluga(400, 'e');
        // The leading x takes one place in the quote, so one e fewer than the limit follows.
        QTest::newRow("an unknown encoding")
            << "<?xml version='1.0' encoding='x" + dluga + "'?><a/>"
            << QStringLiteral("Plik deklaruje kodowanie znaków „x%1…”, którego program nie zna.").arg(QString(text::kQuoteLimit - 1, u'e'));
        // No exact wording is expected here; the row is checked only for being refused and for its
        // short texts.
        QTest::newRow("an undeclared entity") << "<a>\n<t>&" + dluga + ";</t></a>" << QString();
        QTest::newRow("a control character in a tag") << QByteArray("<a>\n<t a=\"1\"\x01/></a>") << QStringLiteral("Wiersz 2: znak U+0001, którego XML nie dopuszcza.");
        // Lines end in every way inside texts and end tags, which the scan passes over in stretches.
        QTest::newRow("a control character after lines ended in texts and end tags")
            << QByteArray("<a>\r\n<t>x\ry\r\n\nz</t\n>\n<t\x01/></a>") << QStringLiteral("Wiersz 7: znak U+0001, którego XML nie dopuszcza.");
        // The same deep in long stretches, which the scan passes over many characters at a time.
        QTest::newRow("a control character deep in a text")
            << QByteArray("<a>\n<t>" + QByteArray(37, 'x') + "\x01</t></a>") << QStringLiteral("Wiersz 2: znak U+0001, którego XML nie dopuszcza.");
        // The forbidden character follows 26 letters of a name, so a scan that takes several
        // characters in one step must still stop at it.
        QTest::newRow("a control character deep in an element name")
            << QByteArray("<a>\n<abcdefghijklmnopqrstuvwxyz\x02/></a>") << QStringLiteral("Wiersz 2: znak U+0002, którego XML nie dopuszcza.");
        QTest::newRow("a control character deep in an end tag")
            << QByteArray("<a><tttttttttttttttttt>x</tttttttttttttttttt\x03></a>") << QStringLiteral("Wiersz 1: znak U+0003, którego XML nie dopuszcza.");
        // U+FFFE takes three bytes in UTF-8 but is one character, and the message names that
        // character.
        QTest::newRow("U+FFFE deep in a text")
            << QByteArray("<a>\n<t>" + QByteArray(21, 'y') + "\xEF\xBF\xBE</t></a>") << QStringLiteral("Wiersz 2: znak U+FFFE, którego XML nie dopuszcza.");
        QTest::newRow("lines ended between long runs of a text")
            << QByteArray("<a>\n<t>abcdefghij\r\nabcdefghij\rabcdefghij\nabcdefghijkl\x04</t></a>")
            << QStringLiteral("Wiersz 5: znak U+0004, którego XML nie dopuszcza.");
    }
    void briefQuotes()
    {
        QFETCH(QByteArray, dane);
        QFETCH(QString, komunikat);
        QTemporaryDir dir;
        const std::optional<xml::Error> e = Odmowa(Zapisz(dir, dane));
        // Every row has to be refused, and the checks below read the error without testing again.
        QVERIFY(e);
        QVERIFY2(e->message().size() < 200, qPrintable(e->message()));
        QVERIFY2(!e->message().contains(QString(text::kQuoteLimit + 1, u'e')), qPrintable(e->message()));
        // The detail is held to the same cut as the message, so a long value does not get out that
        // way either.
        QVERIFY2(!e->detail().contains(QString(text::kQuoteLimit + 1, u'e')), qPrintable(e->detail()));
        if (!komunikat.isEmpty())
            QCOMPARE(e->message(), komunikat);
    }

    // The size limit counts the file's bytes; a missing file cannot be read.
    void sizeAndMissingFile()
    {
        QTemporaryDir dir;
        const QByteArray dane("<a><t>x</t></a>");
        const QString plik = Zapisz(dir, dane);
        // The limit is inclusive: the file has 15 bytes, so it is read with a limit of 15 and
        // refused with 14.
        QCOMPARE(Wynik(plik, dane.size()), QStringLiteral("ok UTF-8: t=x"));
        QCOMPARE(Wynik(plik, dane.size() - 1), QStringLiteral("TooLarge"));
        // The file is never written, so the refusal must come as an error of its own kind and not
        // as an empty document.
        QCOMPARE(Wynik(dir.filePath(QStringLiteral("brak.xml"))), QStringLiteral("CannotRead"));
    }
};

TERAVO_TEST_MAIN(TestXmlTree, Core);
#include "tst_xml_tree.moc"
