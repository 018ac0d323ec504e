/*
 * Writes the dictionary of partial reports with its assignments to an XML file and reads it back.
 * Writing follows the column list and a fixed order of assignment fields, into a save file that
 * takes the target's place at commit. Reading hands the loaded bytes to one Czytnik, whose single
 * cursor moves forward through the document while nested callbacks each consume their own element.
 * The first failed check throws BladPliku, which WczytajSlownikSprCzast turns into the returned
 * message; the caller's dictionary is assigned after the last check has passed.
 */
#include "SlownikSprCzastXml.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>


namespace slownikxml {

const QString kKorzen = QStringLiteral("SlownikSprCzast");
const QString kRekord = QStringLiteral("S_SPRCZAST_rekord");
const QString kPrzypisania = QStringLiteral("S_SPRCZAST_przypisanie");
const QString kPrzypisanie = QStringLiteral("przypisanie_rekord");
const QString kFormatDaty = QStringLiteral("yyyy-MM-dd");
// CzytajPrzypisanie refuses names outside this list, and its last branch takes whatever is left as
// DKON. A name added here therefore needs its own branch there, or its text would be read as the
// end date.
const QStringList kPolaPrzypisania{QStringLiteral("CZAST"), QStringLiteral("REGON"), QStringLiteral("REGON_2"), QStringLiteral("DPOCZ"),
                                   QStringLiteral("DKON")};

// Steers both directions: these columns are written in kFormatDaty and read through Data(). A date
// column left out would fall into the text branch, where its width of 0 refuses each non-empty
// value.
bool JestData(const QString& kolumna)
{
    return kolumna == QLatin1String("DPOCZ") || kolumna == QLatin1String("DKON") || kolumna == QLatin1String("DATAMODYFIKACJI");
}

// A null becomes an empty element, which CzytajRekord reads back as a null. CZAST is the
// exception, since an empty number is refused on reading.
QString TekstWartosci(const QString& kolumna, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (JestData(kolumna))
        return v.toDate().toString(kFormatDaty);
    if (kolumna == QLatin1String("CZAST"))
        return QString::number(v.toLongLong());
    return v.toString();
}

// A check failed: the message names the element and where it stands.
struct BladPliku {
    // Already a full sentence with its line number, put together by Blad; the catching function
    // adds just the heading.
    QString opis;
};

// One object reads one document: the cursor cannot go back and m_numery keeps the numbers already
// met, so a second document needs a new object.
class Czytnik {
public:
    explicit Czytnik(const QByteArray& dane) : m_r(dane) {}

    SlownikSprCzast Czytaj()
    {
        // The prologue: a document type declaration is refused before any element is read.
        while (!m_r.atEnd()) {
            const QXmlStreamReader::TokenType t = m_r.readNext();
            if (t == QXmlStreamReader::DTD)
                Blad(QStringLiteral("deklaracja DOCTYPE jest niedozwolona"));
            if (t == QXmlStreamReader::StartElement)
                break;
        }
        // The loop also stops when the parser fails, so the syntax is checked before the missing
        // root; otherwise a broken file would be reported as one without a main element.
        SprawdzSkladnie();
        if (m_r.tokenType() != QXmlStreamReader::StartElement)
            Blad(QStringLiteral("brak elementu głównego %1").arg(kKorzen));
        if (m_r.name() != kKorzen)
            Blad(QStringLiteral("element główny %1 zamiast %2").arg(m_r.name().toString(), kKorzen));

        SlownikSprCzast s;
        // Runs parallel to s.Przypisania: entry i is the line of assignment i, kept for the check
        // made after the cursor has long passed it.
        QList<int> wierszePrzypisan;
        DzieciElementu([&](const QString& nazwa) {
            if (nazwa == kRekord)
                s.Rekordy << CzytajRekord();
            else if (nazwa == kPrzypisania)
                DzieciElementu([&](const QString& n) {
                    if (n != kPrzypisanie)
                        Nieznany(n, kPrzypisania);
                    // Taken before CzytajPrzypisanie moves the cursor to the end of the element.
                    wierszePrzypisan << int(m_r.lineNumber());
                    s.Przypisania << CzytajPrzypisanie();
                });
            else
                Nieznany(nazwa, kKorzen);
        });
        // Whatever follows the root must still be well-formed (a cut file ends in an error here).
        while (!m_r.atEnd()) {
            if (m_r.readNext() == QXmlStreamReader::StartElement)
                Blad(QStringLiteral("element %1 poza elementem głównym").arg(m_r.name().toString()));
        }
        SprawdzSkladnie();

        // Checked after the whole file is read, because assignments may stand before the records
        // they refer to. With records 1 and 2 in the file, an assignment to 3 stops here and the
        // message gives that assignment's line.
        QSet<int> numery;
        for (const RekordSprCzast& r : s.Rekordy)
            numery.insert(r.Czast());
        for (int i = 0; i < s.Przypisania.size(); ++i)
            if (!numery.contains(s.Przypisania.at(i).CZAST))
                Blad(QStringLiteral("przypisanie do sprawozdania cząstkowego CZAST %1, którego nie ma w pliku").arg(s.Przypisania.at(i).CZAST),
                     wierszePrzypisan.at(i));
        return s;
    }

    // A negative line means the cursor's present line; checks made after an element has been read
    // pass the line saved at its start. The description is inserted last, so a percent sign quoted
    // from the file is not taken for a placeholder.
    [[noreturn]] void Blad(const QString& opis, qint64 wiersz = -1)
    {
        throw BladPliku{QStringLiteral("wiersz %1: %2.").arg(wiersz < 0 ? m_r.lineNumber() : wiersz).arg(opis)};
    }

private:
    // Needed after loops on atEnd(), which is true both at the regular end and after an error. A
    // document that simply breaks off gets its own wording instead of the parser's text.
    void SprawdzSkladnie()
    {
        if (m_r.hasError()) {
            const QString szczegoly = m_r.error() == QXmlStreamReader::PrematureEndOfDocumentError
                                          ? QStringLiteral("plik jest niekompletny")
                                          : QStringLiteral("błąd składni XML (%1)").arg(m_r.errorString());
            Blad(szczegoly);
        }
    }

    [[noreturn]] void Nieznany(const QString& nazwa, const QString& rodzic)
    {
        Blad(QStringLiteral("nieznany element %1 w elemencie %2").arg(nazwa, rodzic));
    }

    // Calls `dziecko` at the start of each child element of the current one (the callee reads it
    // to its end); text other than white space between them is refused.
    template <typename F>
    void DzieciElementu(F dziecko)
    {
        // Copied into a string, since the reader's name changes with the next token and the
        // message below needs the parent's.
        const QString rodzic = m_r.name().toString();
        while (!m_r.atEnd()) {
            // The callback must leave the cursor on its child's end tag. If it stopped earlier,
            // that end tag would be taken here for the parent's and the loop would return too
            // soon. Comments and white space match no branch and are passed over.
            const QXmlStreamReader::TokenType t = m_r.readNext();
            if (t == QXmlStreamReader::StartElement)
                dziecko(m_r.name().toString());
            else if (t == QXmlStreamReader::EndElement)
                return;
            else if (t == QXmlStreamReader::Characters && !m_r.isWhitespace())
                Blad(QStringLiteral("tekst poza elementami w elemencie %1").arg(rodzic));
            else if (t == QXmlStreamReader::EntityReference || t == QXmlStreamReader::DTD)
                Blad(QStringLiteral("odwołanie do encji jest niedozwolone"));
        }
        // Reached when the data ended or the parser failed before the closing tag. The second call
        // covers an end without a parser error, so a return from this function means that the end
        // tag was seen.
        SprawdzSkladnie();
        Blad(QStringLiteral("plik jest niekompletny"));
    }

    // The text of a value element (a child element inside it is an error).
    QString Tekst()
    {
        // Leaves the cursor on the end tag, as DzieciElementu requires. A nested element sets the
        // reader's error, which the next line turns into the exception.
        const QString t = m_r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        SprawdzSkladnie();
        return t;
    }

    // Surrounding spaces are accepted, so " 12 " gives 12, while "", "0", "1.5" and a number too
    // large for int are refused. The message quotes the text as it stood in the file.
    int Numer(const QString& nazwa, const QString& tekst)
    {
        bool ok = false;
        const int n = tekst.trimmed().toInt(&ok);
        if (!ok || n < 1)
            Blad(QStringLiteral("element %1: \"%2\" nie jest liczbą całkowitą większą od zera").arg(nazwa, tekst));
        return n;
    }

    // Empty text is a valid answer and gives a null date. Otherwise two forms are tried in turn:
    // "2024-03-05" and "05.03.2024" both give 5 March 2024, while "2024-02-30" fits neither and is
    // refused.
    QDate Data(const QString& nazwa, const QString& tekst)
    {
        const QString t = tekst.trimmed();
        if (t.isEmpty())
            return QDate();
        QDate d = QDate::fromString(t, kFormatDaty);
        if (!d.isValid())
            d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
        if (!d.isValid())
            Blad(QStringLiteral("element %1: \"%2\" nie jest poprawną datą (rrrr-mm-dd lub dd.mm.rrrr)").arg(nazwa, tekst));
        return d;
    }

    // A text that is too long is refused rather than cut, so no value is changed silently. The
    // length is counted in QString's UTF-16 units and spaces at the ends count too.
    QString TekstOgraniczony(const QString& nazwa, const QString& tekst, int szerokosc)
    {
        if (tekst.size() > szerokosc)
            Blad(QStringLiteral("element %1: tekst ma %2 znaków, dopuszczalne jest %3").arg(nazwa).arg(tekst.size()).arg(szerokosc));
        return tekst;
    }

    // Each value goes to the slot of its column, found by name, so the elements may come in a
    // different order. CZAST is the one that must be present.
    RekordSprCzast CzytajRekord()
    {
        const qint64 wiersz = m_r.lineNumber();
        const QStringList& kolumny = KolumnySprCzast();
        RekordSprCzast r;
        // Filled with invalid values to the full number of columns, so writing by index is in
        // range and a missing element stays null.
        r.wartosci = QVariantList(kolumny.size());
        QSet<QString> byly;
        DzieciElementu([&](const QString& nazwa) {
            const int k = kolumny.indexOf(nazwa);
            if (k < 0)
                Nieznany(nazwa, kRekord);
            if (byly.contains(nazwa))
                Blad(QStringLiteral("powtórzony element %1 w elemencie %2").arg(nazwa, kRekord));
            byly.insert(nazwa);
            const QString t = Tekst();
            if (nazwa == QLatin1String("CZAST"))
                r.wartosci[k] = Numer(nazwa, t);
            else if (JestData(nazwa)) {
                const QDate d = Data(nazwa, t);
                // An empty date is stored as a plain QVariant, the same form that a missing
                // element leaves.
                r.wartosci[k] = d.isValid() ? QVariant(d) : QVariant();
            } else if (!t.isEmpty())
                r.wartosci[k] = TekstOgraniczony(nazwa, t, SzerokoscKolumnySprCzast(nazwa));
        });
        if (!byly.contains(QStringLiteral("CZAST")))
            Blad(QStringLiteral("brak elementu CZAST w elemencie %1").arg(kRekord), wiersz);
        // Compares with the records read before this one; the saved line points at the start of
        // the second record with the same number.
        if (m_numery.contains(r.Czast()))
            Blad(QStringLiteral("powtórzony numer CZAST %1").arg(r.Czast()), wiersz);
        m_numery.insert(r.Czast());
        return r;
    }

    // Works like CzytajRekord but fills named fields. Without their elements, REGON and REGON_2
    // stay empty and the dates null; a missing CZAST is an error. Whether CZAST exists is left to
    // the end of Czytaj.
    PrzypisanieSprCzast CzytajPrzypisanie()
    {
        const qint64 wiersz = m_r.lineNumber();
        PrzypisanieSprCzast p;
        QSet<QString> byly;
        DzieciElementu([&](const QString& nazwa) {
            if (!kPolaPrzypisania.contains(nazwa))
                Nieznany(nazwa, kPrzypisanie);
            if (byly.contains(nazwa))
                Blad(QStringLiteral("powtórzony element %1 w elemencie %2").arg(nazwa, kPrzypisanie));
            byly.insert(nazwa);
            const QString t = Tekst();
            if (nazwa == QLatin1String("CZAST"))
                p.CZAST = Numer(nazwa, t);
            else if (nazwa == QLatin1String("REGON"))
                p.REGON = TekstOgraniczony(nazwa, t, 9);
            else if (nazwa == QLatin1String("REGON_2"))
                p.REGON_2 = TekstOgraniczony(nazwa, t, 5);
            else if (nazwa == QLatin1String("DPOCZ"))
                p.DPOCZ = Data(nazwa, t);
            else
                p.DKON = Data(nazwa, t);
        });
        if (!byly.contains(QStringLiteral("CZAST")))
            Blad(QStringLiteral("brak elementu CZAST w elemencie %1").arg(kPrzypisanie), wiersz);
        return p;
    }

    QXmlStreamReader m_r;
    // A member because it must outlast a single call of CzytajRekord.
    QSet<int> m_numery;
};

} // namespace slownikxml

using namespace slownikxml;

// CZAST must stay first, since RekordSprCzast::Czast() reads slot 0. Writer, reader and stored
// records share these indexes, so a change of order has to reach whoever fills the values as well.
const QStringList& KolumnySprCzast()
{
    static const QStringList kolumny{QStringLiteral("CZAST"),       QStringLiteral("NAZWA"),          QStringLiteral("DPOCZ"),
                                     QStringLiteral("DKON"),        QStringLiteral("ID_RACHUNKU"),    QStringLiteral("NUMER_RACHUNKU"),
                                     QStringLiteral("KOD"),         QStringLiteral("DATAMODYFIKACJI")};
    return kolumny;
}

// A new text column needs an entry here as well as in KolumnySprCzast().
int SzerokoscKolumnySprCzast(const QString& kolumna)
{
    static const QHash<QString, int> szerokosci{{QStringLiteral("NAZWA"), 255},
                                                {QStringLiteral("ID_RACHUNKU"), 10},
                                                {QStringLiteral("NUMER_RACHUNKU"), 30},
                                                {QStringLiteral("KOD"), 10}};
    return szerokosci.value(kolumna, 0);
}

QString ZapiszSlownikSprCzast(const QString& plik, const SlownikSprCzast& slownik)
{
    // Returning before commit() leaves a file already standing under this name as it was.
    QSaveFile f(plik);
    if (!f.open(QIODevice::WriteOnly))
        return QStringLiteral("Nie można zapisać pliku \"%1\": %2").arg(plik, f.errorString());
    QXmlStreamWriter w(&f);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(kKorzen);
    const QStringList& kolumny = KolumnySprCzast();
    for (const RekordSprCzast& r : slownik.Rekordy) {
        w.writeStartElement(kRekord);
        // A record with fewer values still gets its full set of elements, since value(k) past the
        // end gives an invalid QVariant, written as empty text.
        for (int k = 0; k < kolumny.size(); ++k)
            w.writeTextElement(kolumny.at(k), TekstWartosci(kolumny.at(k), r.wartosci.value(k)));
        w.writeEndElement();
    }
    w.writeStartElement(kPrzypisania);
    for (const PrzypisanieSprCzast& p : slownik.Przypisania) {
        w.writeStartElement(kPrzypisanie);
        w.writeTextElement(QStringLiteral("CZAST"), QString::number(p.CZAST));
        w.writeTextElement(QStringLiteral("REGON"), p.REGON);
        w.writeTextElement(QStringLiteral("REGON_2"), p.REGON_2);
        w.writeTextElement(QStringLiteral("DPOCZ"), p.DPOCZ.isValid() ? p.DPOCZ.toString(kFormatDaty) : QString());
        w.writeTextElement(QStringLiteral("DKON"), p.DKON.isValid() ? p.DKON.toString(kFormatDaty) : QString());
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    // The order matters: after a writer error commit() is skipped, so an incomplete document never
    // replaces the old file.
    if (w.hasError() || !f.commit())
        return QStringLiteral("Nie można zapisać pliku \"%1\": %2").arg(plik, f.errorString());
    return QString();
}

QString WczytajSlownikSprCzast(const QString& plik, SlownikSprCzast& slownik)
{
    // Opens the messages about content; failures to open or read the file have their own wording.
    const QString naglowek = QStringLiteral("Plik nie jest poprawnym słownikiem sprawozdań cząstkowych: ");
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("Nie można odczytać pliku \"%1\": %2").arg(plik, f.errorString());
    // The size first: a huge file is refused before it is read into memory.
    if (f.size() > kMaksRozmiarSlownikaSprCzast)
        return naglowek + QStringLiteral("plik ma więcej niż %1 MB.").arg(kMaksRozmiarSlownikaSprCzast / (1024 * 1024));
    const QByteArray dane = f.readAll();
    // readAll() returns what it managed to read, so without this test a read failure would be
    // reported as an incomplete document.
    if (f.error() != QFileDevice::NoError)
        return QStringLiteral("Nie można odczytać pliku \"%1\": %2").arg(plik, f.errorString());
    try {
        Czytnik czytnik(dane);
        // The assignment happens once Czytaj has returned, so an exception leaves the caller's
        // dictionary unchanged.
        slownik = czytnik.Czytaj();
    } catch (const BladPliku& b) {
        return naglowek + b.opis;
    }
    return QString();
}
