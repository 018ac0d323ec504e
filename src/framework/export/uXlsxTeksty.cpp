/*
 * Turns texts, numbers, column indexes and sheet names into the forms that the XML parts of a
 * workbook accept. Texts are escaped in one pass that copies runs of plain characters whole and
 * replaces the rest. Sheet names are cleaned and cut first and only then compared with the names
 * already taken, so the comparison sees the final form. Nothing is kept between calls; the caller
 * supplies the taken names.
 */
#include "framework/export/uXlsxTeksty.h"

#include <cmath>
#include <cstdio>

namespace xlsxteksty {

namespace {

bool dozwolonyWXml(char32_t c)
{
    return c == 0x9 || c == 0xA || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

bool cyfraSzesnastkowa(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// "_x" and four hex digits and "_": what a reader would turn into one character.
bool wygladaJakEscape(const QString& tekst, qsizetype i)
{
    // The pattern is seven characters long, so the last one, at i + 6, has to exist. The caller
    // has already matched the "_" at i.
    if (i + 6 >= tekst.size() || tekst.at(i + 1) != QLatin1Char('x') || tekst.at(i + 6) != QLatin1Char('_'))
        return false;
    for (qsizetype k = i + 2; k < i + 6; ++k) {
        if (!cyfraSzesnastkowa(tekst.at(k)))
            return false;
    }
    return true;
}

void dopiszEscape(QByteArray& wynik, uint kod)
{
    char bufor[16];
    // Code 1 gives "_x0001_". Four digits are enough, because dozwolonyWXml accepts every valid
    // code above FFFF.
    std::snprintf(bufor, sizeof bufor, "_x%04X_", kod);
    wynik.append(bufor);
}

bool zakazanyWNazwie(QChar c)
{
    switch (c.unicode()) {
    case '[': case ']': case ':': case '*': case '?': case '/': case '\\':
        return true;
    default:
        return false;
    }
}

// At most n UTF-16 units, never splitting a surrogate pair.
QString przytnij(const QString& tekst, qsizetype n)
{
    if (tekst.size() <= n)
        return tekst;
    // The cut would fall between the two halves of a pair, so the first half is dropped as well.
    if (n > 0 && tekst.at(n - 1).isHighSurrogate())
        --n;
    return tekst.left(n);
}

QString bezApostrofowNaKoncach(QString tekst)
{
    while (tekst.startsWith(QLatin1Char('\'')))
        tekst.remove(0, 1);
    while (tekst.endsWith(QLatin1Char('\'')))
        tekst.chop(1);
    return tekst;
}

bool zajeta(const QString& nazwa, const QStringList& zajete)
{
    return zajete.contains(nazwa, Qt::CaseInsensitive);
}

} // namespace

QByteArray Xml(const QString& tekst)
{
    QByteArray wynik;
    wynik.reserve(tekst.size() + 8);
    qsizetype poczatek = 0;  // the run of plain characters not yet copied
    auto przepisz = [&](qsizetype do_) {
        if (do_ > poczatek)
            wynik.append(QStringView(tekst).mid(poczatek, do_ - poczatek).toUtf8());
    };
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        const QChar c = tekst.at(i);
        const char* encja = nullptr;
        switch (c.unicode()) {
        case '&': encja = "&amp;"; break;
        case '<': encja = "&lt;"; break;
        case '>': encja = "&gt;"; break;
        case '"': encja = "&quot;"; break;
        case '\'': encja = "&apos;"; break;
        default: break;
        }
        if (encja) {
            przepisz(i);
            wynik.append(encja);
            poczatek = i + 1;
            continue;
        }
        // Only the underscore is escaped: "_x0041_" becomes "_x005F_x0041_", which a reader turns
        // back into the original text instead of "A".
        if (c == QLatin1Char('_') && wygladaJakEscape(tekst, i)) {
            przepisz(i);
            dopiszEscape(wynik, '_');
            poczatek = i + 1;
            continue;
        }
        char32_t kod = c.unicode();
        qsizetype dlugosc = 1;
        if (c.isHighSurrogate() && i + 1 < tekst.size() && tekst.at(i + 1).isLowSurrogate()) {
            kod = QChar::surrogateToUcs4(c, tekst.at(i + 1));
            dlugosc = 2;
        }
        // A carriage return is legal XML, but a parser would turn it into a line feed, so it is
        // escaped too. Half of a surrogate pair standing alone also ends up here.
        if (kod == 0xD || !dozwolonyWXml(kod)) {
            przepisz(i);
            dopiszEscape(wynik, uint(kod));
            poczatek = i + 1;
            continue;
        }
        // Steps over the second half of a pair, which would otherwise be examined alone and
        // escaped.
        i += dlugosc - 1;
    }
    przepisz(tekst.size());
    return wynik;
}

bool ZachowajOdstepy(const QString& tekst)
{
    return !tekst.isEmpty() && (tekst.front().isSpace() || tekst.back().isSpace());
}

QByteArray LiteraKolumny(int kolumna)
{
    QByteArray litery;
    int n = kolumna < 0 ? 0 : kolumna;
    do {
        litery.prepend(char('A' + n % 26));
        // There is no letter for zero, hence the - 1 at each step: 25 gives "Z", 26 "AA", 701 "ZZ"
        // and 702 "AAA".
        n = n / 26 - 1;
    } while (n >= 0);
    return litery;
}

QByteArray Liczba(double liczba)
{
    if (!std::isfinite(liczba))
        return QByteArray();
    if (liczba == 0.0)
        return QByteArrayLiteral("0");  // also for -0, which readers would show as "-0"
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3. The decimal
    // separator is a point whatever the locale.
    return QByteArray::number(liczba, 'g', 15);
}

QString NazwaArkusza(const QString& nazwa, int numer, const QStringList& zajete)
{
    constexpr qsizetype najwyzej = 31;
    QString czysta = nazwa;
    for (QChar& c : czysta) {
        if (zakazanyWNazwie(c))
            c = QLatin1Char('_');
    }
    // Apostrophes are dropped again after the cut, since it can leave a new one at the end.
    czysta = bezApostrofowNaKoncach(przytnij(bezApostrofowNaKoncach(czysta), najwyzej));
    if (czysta.trimmed().isEmpty())
        czysta = QStringLiteral("sheet%1").arg(numer);
    if (!zajeta(czysta, zajete))
        return czysta;
    for (int k = 2;; ++k) {
        const QString dopisek = QStringLiteral(" (%1)").arg(k);
        // The suffix counts towards the 31 characters: " (2)" leaves 27 for the name, " (10)"
        // leaves 26. Each attempt starts again from czysta, so suffixes do not pile up.
        const QString kandydat = bezApostrofowNaKoncach(przytnij(czysta, najwyzej - dopisek.size())) + dopisek;
        if (!zajeta(kandydat, zajete))
            return kandydat;
    }
}

} // namespace xlsxteksty
