/*
 * Maps the case of Polish texts, orders and compares them, and matches LIKE patterns. Ordering
 * rests on a table built once from kOrder, which gives a character a letter weight and a variant
 * weight; the letters of both texts are compared to the end before any variant counts. LIKE first
 * turns its pattern into tokens, then matches them greedily against the value's code points.
 */
#include "platform/text/PolishText.h"

#include "platform/text/CodePoints.h"
#include "platform/text/Cp1250.h"

#include <QList>

#include <vector>

namespace text {

namespace {

// The printable characters of Windows-1250 in the server's PXW_PLK order, one string per letter:
// the characters of one string share a letter and sort among themselves in the order written.
const char16_t* const kOrder[] = {
    u" ", u"!", u"\"", u"#", u"$", u"%", u"&", u"'", u"(", u")", u"*", u"+", u",", u"-", u".",
    u"/", u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u":", u";", u"<", u"=", u">",
    u"?", u"@", u"aAáÁâÂăĂ", u"ąĄ", u"äÄ", u"bB", u"cC", u"ćĆ", u"çÇ", u"čČ", u"dDđĐďĎ", u"eEéÉěĚ",
    u"ęĘ", u"ëË", u"fF", u"gG", u"hH", u"iIíÍîÎ", u"jJ", u"kK", u"lL", u"łŁ", u"ĺĹľĽ", u"mM",
    u"nN", u"ńŃ", u"ňŇ", u"oO", u"óÓ", u"ôÔöÖőŐ", u"pP", u"qQ", u"rRŕŔ", u"řŘ", u"sS", u"śŚ",
    u"şŞšŠ", u"ß", u"tTťŤţŢ", u"uUúÚůŮüÜűŰ", u"vV", u"wW", u"xX", u"yYýÝ", u"zZ", u"źŹ", u"żŻ",
    u"žŽ", u"[", u"\\", u"]", u"^", u"_", u"`", u"{", u"|", u"}", u"~", u"\u007F", u"×", u"\u00A0",
    u"«", u"»", u"´", u"µ", u"¶", u"·", u"\u2018", u"¦", u"®", u"©", u"±", u"\u2019", u"\u201C",
    u"\u201D", u"•", u"–", u"—", u"€", u"¤", u"\u201E", u"…", u"†", u"™", u"‡", u"‰", u"¬", u"‹",
    u"\u201A", u"\u00AD", u"˝", u"˛", u"ˇ", u"˘", u"§", u"÷", u"¸", u"°", u"¨", u"˙", u"›"};

constexpr quint32 kControlCount = 0x20; // U+0000..U+001F sort first, by code point

// Place of one character in the order: a is {65, 0}, A is {65, 1}, á is {65, 2} and ą is {66, 0},
// since the group of a is the 34th and the groups are numbered from 32.
struct Weight {
    quint32 letter = 0; // compared over the whole text first
    quint32 variant = 0; // then, letter by letter, the place within the letter
};

class WeightTable {
public:
    WeightTable()
    {
        // Control characters take letters 0 to 31, so the first group, the space, gets 32.
        for (char32_t cp = 0; cp < kControlCount; ++cp)
            set(cp, {quint32(cp), 0});
        quint32 letter = kControlCount;
        for (const char16_t* group : kOrder) {
            const QStringView chars(group);
            quint32 variant = 0;
            for (qsizetype i = 0; i < chars.size();)
                set(nextCodePoint(chars, i), {letter, variant++});
            ++letter;
        }
        // One past the last listed letter: characters without a place are offset from here by
        // their code point and so follow the listed ones.
        m_outside = letter;
    }

    Weight of(char32_t cp) const
    {
        // A gap in the table holds {0, 0}, the weight of U+0000, so m_known has to tell a gap from
        // a set entry.
        if (cp < m_weights.size() && m_known[cp])
            return m_weights[cp];
        return {m_outside + quint32(cp), 0};
    }

private:
    void set(char32_t cp, Weight w)
    {
        // Both vectors grow together and keep one size; the highest listed character, ™ (U+2122),
        // fixes their final length.
        if (cp >= m_weights.size()) {
            m_weights.resize(cp + 1);
            m_known.resize(cp + 1, false);
        }
        m_weights[cp] = w;
        m_known[cp] = true;
    }

    std::vector<Weight> m_weights;
    std::vector<bool> m_known;
    quint32 m_outside = 0;
};

const WeightTable& weights()
{
    // Built on the first call, other threads waiting until it is done, and read-only afterwards.
    static const WeightTable table;
    return table;
}

// Strips U+0020 alone: a no-break space at the end stays and counts.
QStringView withoutTrailingSpaces(QStringView s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.first(n);
}

// One pass over both texts comparing one level of the weights; a text that is a prefix of the
// other comes first.
template <typename Level>
int compareLevel(QStringView a, QStringView b, Level level)
{
    const WeightTable& table = weights();
    qsizetype i = 0, j = 0;
    // The indexes advance separately, as a code point may take one UTF-16 unit in one text and two
    // in the other.
    while (i < a.size() && j < b.size()) {
        const quint32 x = level(table.of(nextCodePoint(a, i)));
        const quint32 y = level(table.of(nextCodePoint(b, j)));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // At most one text has something left here: "ab" against "abc" gives -1.
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

template <typename Map>
QString mapCase(QStringView value, Map map)
{
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size();) {
        const char32_t cp = nextCodePoint(value, i);
        char32_t mapped = map(cp);
        // The capital of µ is U+039C, outside the code page, so µ stays. A character that is
        // itself outside, such as α, still takes its capital.
        if (mapped != cp && !isCp1250Representable(mapped) && isCp1250Representable(cp))
            mapped = cp;
        appendCodePoint(result, mapped);
    }
    return result;
}

struct LikeToken {
    enum Kind { Literal, AnyOne, AnyRun } kind;
    char32_t cp;
};

// False for a misused escape; tokens then holds only what was read before it.
bool compileLike(QStringView pattern, char32_t escape, QList<LikeToken>& tokens)
{
    for (qsizetype i = 0; i < pattern.size();) {
        const char32_t cp = nextCodePoint(pattern, i);
        // Tested before the wildcards, so an escape that is itself '%' or '_' acts as the escape.
        if (escape != 0 && cp == escape) {
            if (i >= pattern.size())
                return false;
            const char32_t next = nextCodePoint(pattern, i);
            if (next != U'%' && next != U'_' && next != escape)
                return false;
            tokens.append({LikeToken::Literal, next});
        } else if (cp == U'%') {
            // Neighbouring '%' match the same as one, so "a%%b" gives three tokens.
            if (tokens.isEmpty() || tokens.last().kind != LikeToken::AnyRun)
                tokens.append({LikeToken::AnyRun, 0});
        } else if (cp == U'_') {
            tokens.append({LikeToken::AnyOne, 0});
        } else {
            tokens.append({LikeToken::Literal, cp});
        }
    }
    return true;
}

} // namespace

QString upper(QStringView value)
{
    return mapCase(value, [](char32_t cp) { return QChar::toUpper(cp); });
}

QString lower(QStringView value)
{
    return mapCase(value, [](char32_t cp) { return QChar::toLower(cp); });
}

// "Ab" comes before "ac" because b is the lower letter, though A has the higher variant; "ab"
// comes before "Ab" only through the second pass.
int compareCollated(QStringView a, QStringView b)
{
    a = withoutTrailingSpaces(a);
    b = withoutTrailingSpaces(b);
    if (const int byLetter = compareLevel(a, b, [](Weight w) { return w.letter; }))
        return byLetter;
    return compareLevel(a, b, [](Weight w) { return w.variant; });
}

bool equalsCollated(QStringView a, QStringView b)
{
    return withoutTrailingSpaces(a) == withoutTrailingSpaces(b);
}

// Trailing spaces count here, unlike in the two comparisons above: the value "a " does not match
// the pattern "a".
bool likeMatch(QStringView value, QStringView pattern, char32_t escape, bool* ok)
{
    QList<LikeToken> tokens;
    const bool valid = compileLike(pattern, escape, tokens);
    if (ok)
        *ok = valid;
    if (!valid)
        return false;

    // Held as code points so that '_' takes a surrogate pair as one character.
    std::vector<char32_t> text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size();)
        text.push_back(nextCodePoint(value, i));
    const qsizetype length = qsizetype(text.size());
    // Greedy match that backs up to the last '%' on a mismatch.
    qsizetype t = 0, p = 0, runAt = -1, runFrom = 0;
    while (t < length) {
        if (p < tokens.size() && tokens[p].kind != LikeToken::AnyRun
            && (tokens[p].kind == LikeToken::AnyOne || tokens[p].cp == text[t])) {
            ++t;
            ++p;
        } else if (p < tokens.size() && tokens[p].kind == LikeToken::AnyRun) {
            // The run starts out empty; runAt and runFrom remember where to resume if the rest
            // does not fit.
            runAt = p++;
            runFrom = t;
        } else if (runAt >= 0) {
            // Gives the last run one more character and retries what follows it: "abab" with "%ab"
            // first matches at 0, has text left over, and succeeds from 2. Earlier runs need no
            // retry, since the last one can absorb whatever they would.
            p = runAt + 1;
            t = ++runFrom;
        } else {
            return false;
        }
    }
    // With the value used up only '%' can still match, taking nothing; this also lets "%" match an
    // empty value.
    while (p < tokens.size() && tokens[p].kind == LikeToken::AnyRun)
        ++p;
    return p == tokens.size();
}

} // namespace text
