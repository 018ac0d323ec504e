/*
 * Turns numbers, dates and plain text into captions, file names and SQL literals, and does small
 * amount arithmetic. The functions share no state and can be called in any order. Amount text
 * comes from FormatujKwote, which picks the notation and width, and TekstKwoty, which rounds in
 * whole ten-thousandths so that no binary fraction enters. ProcentZKwoty and KwotaPolska work in
 * floating point instead.
 */
#include "core/services/TekstyKwoty.h"

#include "core/errors/Wyjatki.h"
#include "core/services/Zaokraglenia.h"
#include "platform/db/values/FloatFormat.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <cmath>
#include <limits>

double TekstNaLiczbe(const QString& tekst)
{
    // With group separators rejected, "1,234" fails to parse and gives 0 instead of 1234.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double liczba = c.toDouble(tekst, &ok);
    return ok && std::isfinite(liczba) ? liczba : 0.0;
}

int OstatniePolozenie(const QString& szukany, const QString& tekst)
{
    // lastIndexOf finds an empty text at the very end, which would look like a match.
    if (szukany.isEmpty())
        return 0;
    const qsizetype i = tekst.lastIndexOf(szukany);
    // The 0-based start plus the length is the 1-based last character: "ab" in "abcab" starts at 3
    // and gives 5.
    return i < 0 ? 0 : int(i + szukany.size());
}

QString OstatnieZnaki(const QString& tekst, int ile)
{
    // The guard is needed for negative counts, for which right() returns the whole text.
    return ile <= 0 ? QString() : tekst.right(ile);
}

namespace {

QString BezSpacjiNaKoncu(QString tekst)
{
    while (tekst.endsWith(u' '))
        tekst.chop(1);
    return tekst;
}

QString BezSpacjiNaPoczatku(const QString& tekst)
{
    qsizetype i = 0;
    while (i < tekst.size() && tekst[i] == u' ')
        ++i;
    return tekst.mid(i);
}

} // namespace

QString PodzielNaDwieLinie(const QString& tekst, bool przytnij)
{
    const int dlugosc = int(tekst.size());
    // 1-based positions throughout, as the split point is counted.
    int a = int(ZaokraglijDoParzystej(dlugosc / 2.0L)) + 1;
    const auto spacja = [&](int pozycja) { return tekst[pozycja - 1] == u' '; };
    // For an empty text a is 1 and the length 0, so the search is skipped before it could index
    // past the end. With "ab cdefg" a is 5, the blank to the left is at 3 and none is to the
    // right, so j ends at 8; 2 is less than 3 and the split falls after position 3.
    if (a <= dlugosc && !spacja(a)) {
        int i = a;
        while (i >= 1 && !spacja(i))
            --i;
        int j = a;
        while (j <= dlugosc && !spacja(j))
            ++j;
        if (j > dlugosc)
            j = dlugosc;
        // A tie goes to the right. A text with no blank has i at 0 and j at its length, and since
        // a lies past the middle j wins: the whole text becomes the first line and the second is
        // empty.
        a = a - i < j - a ? i : j;
    }
    // The blank at the split stays at the end of the first line unless `przytnij` removes it.
    QString pierwsza = tekst.left(a);
    QString druga = tekst.mid(a);
    if (przytnij) {
        pierwsza = BezSpacjiNaKoncu(pierwsza);
        druga = BezSpacjiNaPoczatku(druga);
    }
    return pierwsza + u'\n' + druga;
}

QString UsunNoweLinie(const QString& tekst, bool zamienNaSpacje)
{
    QString wynik;
    wynik.reserve(tekst.size());
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        const QChar c = tekst[i];
        if (c != u'\r' && c != u'\n') {
            wynik += c;
            continue;
        }
        if (c == u'\r' && i + 1 < tekst.size() && tekst[i + 1] == u'\n')
            ++i; // CR LF is one line break
        if (zamienNaSpacje)
            wynik += u' ';
    }
    return wynik;
}

QString PodzielNaLinie(const QString& tekst, bool bezSpacjiNaKoncu)
{
    const QString t = tekst.trimmed();
    QStringList linie;
    QString linia;
    for (qsizetype i = 0; i < t.size(); ++i) {
        // A blank two characters ahead means a single character stands between, so "dom i ogród"
        // becomes "dom i" and "ogród".
        if (t[i] != u' ') {
            linia += t[i];
        } else if (i + 2 < t.size() && t[i + 2] == u' ') {
            linia += u' '; // a one-letter word follows: it stays on this line
        } else {
            linie << linia;
            linia.clear();
        }
    }
    // The trimmed text has no closing blank to flush the last word, so it is added here; an empty
    // text gives one empty line.
    linie << linia;
    return linie.join(bezSpacjiNaKoncu ? QStringLiteral("\n") : QStringLiteral(" \n"));
}

namespace {

// The exact decimal text of an amount rounded to `miejsca` decimals, a half away from zero;
// `doKonca` false drops trailing zeros of the fraction.
QString TekstKwoty(Kwota kwota, int miejsca, bool doKonca)
{
    const qint64 n = kwota.Dziesieciotysieczne();
    // Negating in unsigned arithmetic gives the right magnitude even for the lowest qint64, where
    // -n would overflow.
    quint64 wartosc = n < 0 ? 0 - quint64(n) : quint64(n);
    const int zachowane = qMin(miejsca, 4);
    quint64 dzielnik = 1;
    for (int i = zachowane; i < 4; ++i)
        dzielnik *= 10;
    // 12.3450 is 123450; for two decimals the divisor is 100 and the remainder 50, so 1234 goes up
    // to 1235 and the text is 12.35. With four or more decimals the divisor is 1 and nothing is
    // rounded.
    const quint64 reszta = wartosc % dzielnik;
    wartosc = wartosc / dzielnik + (reszta * 2 >= dzielnik ? 1 : 0);

    // Padding to one digit more than the decimals keeps a digit before the point: 5 with two
    // decimals becomes "005", then 0.05.
    QString cyfry = QString::number(wartosc).rightJustified(zachowane + 1, u'0');
    QString calosc = cyfry.left(cyfry.size() - zachowane);
    // An amount holds four decimals, so places beyond the fourth are filled with zeros.
    QString ulamek = cyfry.right(zachowane) + QString(qMax(miejsca - 4, 0), u'0');
    if (!doKonca)
        while (ulamek.endsWith(u'0'))
            ulamek.chop(1);
    QString wynik = calosc;
    if (!ulamek.isEmpty())
        wynik += u'.' + ulamek;
    // The rounded value is tested too, so -0.0040 at two decimals gives 0.00 and not -0.00.
    if (n < 0 && wartosc != 0)
        wynik.prepend(u'-');
    return wynik;
}

} // namespace

QString FormatujKwote(int szerokosc, int miejsca, bool przytnij, Kwota kwota)
{
    // A width below 0 decides first, whatever `miejsca` is. The width is a minimum: longer text is
    // not cut, and `przytnij` takes the padding off again.
    QString wynik;
    if (szerokosc < 0)
        wynik = TekstKwoty(kwota, 4, false);
    else if (miejsca < 0)
        wynik = TekstKwoty(kwota, 4, false).rightJustified(szerokosc, u' ');
    else
        wynik = TekstKwoty(kwota, miejsca, true).rightJustified(szerokosc, u' ');
    return przytnij ? wynik.trimmed() : wynik;
}

Kwota ProcentZKwoty(bool zaokraglij, Kwota kwota, double procent)
{
    const long double wartosc = kwota.NaLongDouble() * procent / 100.0L;
    if (zaokraglij)
        return Kwota::ZLiczby(RoundXPL(2, static_cast<double>(wartosc)));
    return Kwota::ZLiczby(wartosc);
}

Kwota AbsKwota(Kwota kwota)
{
    const qint64 n = kwota.Dziesieciotysieczne();
    // The lowest qint64 has no positive counterpart, so negating it would overflow; it is refused
    // instead.
    if (n == std::numeric_limits<qint64>::min())
        throw EConvertError(QStringLiteral("Wartość poza zakresem kwoty"));
    return Kwota::ZDziesieciotysiecznych(n < 0 ? -n : n);
}

QString ZnacznikDatyCzasu()
{
    // The quoted parts keep the letters of "godz" and "min" from being read as date and time
    // fields. The result has no colon, which Windows does not allow in file names.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_'godz'HH_'min'mm"));
}

QString DataPolska(const QDate& data)
{
    return data.toString(kFormatDatyPolskiej);
}

QString KwotaPolska(double kwota)
{
    return db::formatFloat(QStringLiteral("### ### ### ### ### ##0.00"), kwota);
}

QString CzasPolski(const QTime& czas)
{
    return czas.toString(QStringLiteral("HH:mm:ss"));
}

QString WApostrofach(const QString& tekst)
{
    QString wynik = tekst;
    // Embedded quotes are doubled before the outer pair is added, so that pair stays single: d'Arc
    // becomes 'd''Arc'.
    wynik.replace(u'\'', QStringLiteral("''"));
    return u'\'' + wynik + u'\'';
}

QString DopiszKoncowke(const QString& tekst, const QString& koncowka)
{
    // The comparison is case-sensitive, and an empty suffix leaves the text unchanged because
    // every text ends with it.
    return tekst.endsWith(koncowka) ? tekst : tekst + koncowka;
}
