/*
 * Turns the XML reader's error text into a Polish message for people who edit templates.
 * readerErrorMessage tries the table's sentences one after another, matching the text against the
 * English wording and then against its installed translation, and puts the captured parts into the
 * Polish sentence. Parts that name characters or expected tokens are reworded on the way by
 * tokenInPolish and expectedInPolish. When no sentence fits, byKind gives a general message from
 * the error's kind alone.
 */
#include "ReaderErrors.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <array>

namespace report {

namespace {

// The reader text serves both as a pattern and as the key for looking up its translation, so it
// has to match the reader's wording to the letter, final full stop included.
struct Sentence {
    const char* reader;   // the reader's text, %1 and %2 where it names a part of the template
    const char* polish;   // the same fault, %1 and %2 for those parts
};

// Every fault text of the reader, as it words them.
constexpr std::array kSentences{
    Sentence{"Extra content at end of document.", "Po głównym elemencie szablonu jest dalsza treść"},
    Sentence{"Premature end of document.", "Plik kończy się przedwcześnie: nie wszystkie elementy zostały zamknięte"},
    Sentence{"Invalid document.", "Plik nie jest poprawnym dokumentem XML"},
    Sentence{"Attribute '%1' redefined.", "Atrybut „%1” podano dwa razy"},
    Sentence{"Expected %1, but got '%2'.", "Oczekiwano %1, a jest %2"},
    Sentence{"Unexpected '%1'.", "Niedozwolone w tym miejscu: %1 (znak < w tekście pisze się &lt;, a znak & – &amp;)"},
    Sentence{"Expected character data.", "Element może zawierać tylko tekst, bez innych elementów"},
    Sentence{"Invalid entity value.", "Błędna wartość encji"},
    Sentence{"Invalid XML version string.", "Błędny numer wersji XML: szablon musi być dokumentem XML w wersji 1.0"},
    Sentence{"Unsupported XML version.", "Szablon musi być dokumentem XML w wersji 1.0"},
    Sentence{"Encoding %1 is unsupported", "Nieznane kodowanie znaków %1"},
    Sentence{"%1 is an invalid encoding name.", "„%1” nie jest poprawną nazwą kodowania znaków"},
    Sentence{"Namespace prefix '%1' not declared", "Przedrostek przestrzeni nazw „%1” nie został zadeklarowany"},
    Sentence{"Illegal namespace declaration.", "Niedozwolona deklaracja przestrzeni nazw"},
    Sentence{"Unexpected character '%1' in public id literal.", "Niedozwolony znak „%1” w identyfikatorze publicznym"},
    Sentence{"Encountered incorrectly encoded content.", "Treść zapisana w niewłaściwym kodowaniu znaków"},
    Sentence{"Sequence ']]>' not allowed in content.", "Ciąg znaków „]]>” jest niedozwolony w tekście (należy pisać ]]&gt;)"},
    Sentence{"The standalone pseudo attribute must appear after the encoding.",
             "Atrybut standalone deklaracji XML musi stać po atrybucie encoding"},
    Sentence{"Invalid attribute in XML declaration.", "Niedozwolony atrybut w deklaracji XML"},
    Sentence{"Standalone accepts only yes or no.", "standalone: dozwolone yes lub no"},
    Sentence{"Invalid XML character.", "Niedozwolony znak w pliku XML"},
    Sentence{"Start tag expected.", "Oczekiwano znacznika otwierającego element"},
    Sentence{"Invalid XML name.", "Błędna nazwa elementu lub atrybutu (znak < w tekście należy pisać &lt;)"},
    Sentence{"Entity '%1' not declared.",
             "Nieznana nazwa encji „%1” (dozwolone &lt; &gt; &amp; &quot; &apos; i kody znaków &#...;)"},
    Sentence{"Invalid character reference.", "Błędny kod znaku (&#...;)"},
    Sentence{"NDATA in parameter entity declaration.", "NDATA w deklaracji encji parametrycznej"},
    Sentence{"XML declaration not at start of document.", "Deklaracja XML musi stać na samym początku pliku"},
    Sentence{"%1 is an invalid processing instruction name.", "„%1” nie jest poprawną nazwą instrukcji przetwarzania"},
    Sentence{"Invalid processing instruction name.", "Błędna nazwa instrukcji przetwarzania"},
    Sentence{"%1 is an invalid PUBLIC identifier.", "„%1” nie jest poprawnym identyfikatorem PUBLIC"},
    Sentence{"Opening and ending tag mismatch.", "Znacznik zamykający nie pasuje do otwartego elementu"},
    Sentence{"Reference to unparsed entity '%1'.", "Odwołanie do encji nieprzetwarzanej „%1”"},
    Sentence{"Reference to external entity '%1' in attribute value.",
             "Odwołanie do encji zewnętrznej „%1” w wartości atrybutu"},
    Sentence{"Self-referencing entity detected.", "Encja odwołuje się do samej siebie"},
    Sentence{"Recursive entity detected.", "Encje odwołują się do siebie w koło"},
    Sentence{"Entity expands to more characters than the entity expansion limit.",
             "Encja rozwija się w tekst dłuższy niż dozwolony"},
};

// A text of the reader (English, or as the installed catalogue words it) as a pattern: the parts it
// names where it has %1 and %2.
QRegularExpression patternOf(const QString& reader)
{
    static const QRegularExpression part(QStringLiteral("%[12]"));
    QStringList pieces;
    // Escaping the fixed pieces makes full stops and brackets match literally, and the anchors
    // demand the whole text. Leaving the escapes aside, "Expected %1, but got '%2'." becomes
    // ^Expected (.*), but got '(.*)'.$ with two captures. They are numbered by their place in the
    // sentence, whichever of %1 and %2 stood there.
    for (const QString& piece : reader.split(part))
        pieces << QRegularExpression::escape(piece);
    return QRegularExpression(QLatin1Char('^') + pieces.join(QStringLiteral("(.*)")) + QLatin1Char('$'));
}

// One token the reader names: the names it gives classes of characters and the end of the file,
// a blank or a control character by what it is, anything else as written.
QString tokenInPolish(const QString& token)
{
    if (token == QLatin1String("[a-zA-Z]"))
        return QStringLiteral("litera");
    if (token == QLatin1String("[0-9]"))
        return QStringLiteral("cyfra");
    if (token == QLatin1String("end of file"))
        return QStringLiteral("koniec pliku");
    // Quotation marks around nothing would tell the user little, so an empty token gets a
    // description of its own.
    if (token.isEmpty())
        return QStringLiteral("znak niedozwolony w XML");
    if (token == QLatin1String(" "))
        return QStringLiteral("spacja");
    // A plain blank has to be handled before this test, since isSpace is true for it too. Tabs and
    // line breaks would be invisible in the message, so their code is shown.
    if (token.size() == 1 && (token.at(0).category() == QChar::Other_Control || token.at(0).isSpace()))
        return QStringLiteral("znak o kodzie %1").arg(token.at(0).unicode());
    // Cut to 60 characters to keep a long piece of the template from flooding the message.
    return QStringLiteral("„%1”").arg(token.left(60));
}

// The reader's list of what it expected ("'=' or '>'", "'a', 'b', or 'c'"): its tokens in Polish.
QString expectedInPolish(const QString& list)
{
    // A quote closes a token just when a comma, white space or the end follows, so a token that is
    // itself an apostrophe, written ''', is still captured.
    static const QRegularExpression quoted(QStringLiteral("'(.+?)'(?=,|\\s|$)"));
    QStringList tokens;
    for (auto it = quoted.globalMatch(list); it.hasNext();)
        tokens << tokenInPolish(it.next().captured(1));
    // With nothing in quotes, the whole list is treated as a single token.
    if (tokens.isEmpty())
        return tokenInPolish(list);
    // The last token is split off to be joined with "lub": "'a', 'b', or 'c'" gives „a”, „b” lub
    // „c”, and a lone token is returned as it is.
    const QString last = tokens.takeLast();
    return tokens.isEmpty() ? last : tokens.join(QStringLiteral(", ")) + QStringLiteral(" lub ") + last;
}

// Fallback for wordings the table doesn't know. It depends on the error's kind alone, so the
// message has no details from the reader's text.
QString byKind(QXmlStreamReader::Error kind)
{
    switch (kind) {
    case QXmlStreamReader::PrematureEndOfDocumentError:
        return QStringLiteral("Plik kończy się przedwcześnie: nie wszystkie elementy zostały zamknięte");
    case QXmlStreamReader::UnexpectedElementError:
        return QStringLiteral("Element szablonu stoi w niedozwolonym miejscu");
    case QXmlStreamReader::NotWellFormedError:
        return QStringLiteral("Plik szablonu nie jest poprawnym dokumentem XML");
    // Takes the remaining kinds, such as CustomError.
    default:
        return QStringLiteral("Błąd odczytu pliku szablonu");
    }
}

} // namespace

QString readerErrorMessage(QXmlStreamReader::Error kind, const QString& readerText)
{
    // The reader may put a stray control character before its text.
    const QString text = readerText.trimmed();
    for (const Sentence& s : kSentences) {
        const QString english = QString::fromLatin1(s.reader);
        QRegularExpressionMatch m = patternOf(english).match(text);
        // The reader's text may come from an installed Qt translation, so the sentence is looked
        // up in the reader's own context. With no translation, translate returns the English text
        // and the second try fails like the first.
        if (!m.hasMatch())
            m = patternOf(QCoreApplication::translate("QXmlStream", s.reader)).match(text);
        if (!m.hasMatch())
            continue;
        const QString polish = QString::fromUtf8(s.polish);
        // "Expected '=' or '>', but got ' '." captures "'=' or '>'" and a blank, giving:
        // Oczekiwano „=” lub „>”, a jest spacja. Both values go into one arg call, so a %2 inside
        // the first is not taken for a placeholder.
        if (english.startsWith(QLatin1String("Expected %1")))
            return polish.arg(expectedInPolish(m.captured(1)), tokenInPolish(m.captured(2)));
        // The apostrophe in the prefix matters: it keeps "Unexpected character '%1' in public id
        // literal." out of this branch, and that sentence is filled in below.
        if (english.startsWith(QLatin1String("Unexpected '")))
            return polish.arg(tokenInPolish(m.captured(1)));
        // The index is 0 for sentences without placeholders, which are returned unchanged. A
        // captured name is cut to 60 characters and inserted as written, because the Polish
        // sentence supplies any quotation marks.
        if (m.lastCapturedIndex() >= 1)
            return polish.arg(m.captured(1).left(60));
        return polish;
    }
    return byKind(kind);
}

} // namespace report
