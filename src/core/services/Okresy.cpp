/*
 * Turns a year and a period code into names, texts and dates by looking the code up in one table
 * that holds both quarters and months. The public name and date functions are thin calls to a
 * shared lookup, choosing a name column or an end of the period. Dates come back null on bad
 * input, while the last-day text and the previous year raise an error for a bad year. Converting
 * between quarter and month codes needs only letter arithmetic and the marker array.
 */
#include "core/services/Okresy.h"

#include "core/services/Konwersje.h"

#include <array>
#include <optional>

namespace {

struct Okres {
    char16_t kod;
    int miesiacPoczatku;
    int miesiacKonca;
    const char16_t* rzymska;
    const char16_t* rzymskaDuza;
    const char16_t* arabska;
    const char16_t* koniecMiesiaca; // genitive month name for the last-day text
};

// Quarters share their dates with the months that begin and end them.
constexpr std::array<Okres, 16> okresy{{
    {u'1', 1, 3, u"I kwartał", u"I Kwartał", u"1 kwartał", u"marca"},
    {u'2', 4, 6, u"II kwartał", u"II Kwartał", u"2 kwartał", u"czerwca"},
    {u'3', 7, 9, u"III kwartał", u"III Kwartał", u"3 kwartał", u"września"},
    {u'4', 10, 12, u"IV kwartał", u"IV Kwartał", u"4 kwartał", u"grudnia"},
    {u'A', 1, 1, u"Styczeń", u"Styczeń", u"Styczeń", u"stycznia"},
    {u'B', 2, 2, u"Luty", u"Luty", u"Luty", u"lutego"},
    {u'C', 3, 3, u"Marzec", u"Marzec", u"Marzec", u"marca"},
    {u'D', 4, 4, u"Kwiecień", u"Kwiecień", u"Kwiecień", u"kwietnia"},
    {u'E', 5, 5, u"Maj", u"Maj", u"Maj", u"maja"},
    {u'F', 6, 6, u"Czerwiec", u"Czerwiec", u"Czerwiec", u"czerwca"},
    {u'G', 7, 7, u"Lipiec", u"Lipiec", u"Lipiec", u"lipca"},
    {u'H', 8, 8, u"Sierpień", u"Sierpień", u"Sierpień", u"sierpnia"},
    {u'I', 9, 9, u"Wrzesień", u"Wrzesień", u"Wrzesień", u"września"},
    {u'J', 10, 10, u"Październik", u"Październik", u"Październik", u"października"},
    {u'K', 11, 11, u"Listopad", u"Listopad", u"Listopad", u"listopada"},
    {u'L', 12, 12, u"Grudzień", u"Grudzień", u"Grudzień", u"grudnia"},
}};

// A null result means an empty or unknown code, so callers must test it before use. "1x" still
// finds the first quarter.
const Okres* ZnajdzOkres(const QString& kod)
{
    if (kod.isEmpty())
        return nullptr;
    for (const Okres& okres : okresy)
        if (kod.front() == QChar(okres.kod))
            return &okres;
    return nullptr;
}

// The months of quarter q are q*3-2 .. q*3; marker order follows them.
constexpr std::array<int, 3> markery{-200, -100, -50};

QString Nazwa(const QString& kod, const char16_t* Okres::*pole)
{
    const Okres* okres = ZnajdzOkres(kod);
    return okres ? QString::fromUtf16(okres->*pole) : QString();
}

QDate DzienOkresu(const QString& rok, const QString& kod, bool koniec)
{
    const Okres* okres = ZnajdzOkres(kod);
    const std::optional<int> r = CalkowitaZTekstu(PelnyRok(rok));
    if (!okres || !r)
        return {};
    // The first day is built before the last because its daysInMonth gives the month's length in
    // that very year: year "08" with code "B" ends on 29 February 2008.
    const QDate pierwszy(*r, koniec ? okres->miesiacKonca : okres->miesiacPoczatku, 1);
    if (!pierwszy.isValid())
        return {};
    return koniec ? QDate(*r, okres->miesiacKonca, pierwszy.daysInMonth()) : pierwszy;
}

} // namespace

QString NazwaOkresuRzymska(const QString& kod) { return Nazwa(kod, &Okres::rzymska); }
QString NazwaOkresuRzymskaDuza(const QString& kod) { return Nazwa(kod, &Okres::rzymskaDuza); }
QString NazwaOkresuArabska(const QString& kod) { return Nazwa(kod, &Okres::arabska); }

QString TekstKoncaOkresu(const QString& rok, const QString& kod)
{
    // The year is parsed before the code is looked up, so a bad year raises even when the code is
    // unknown.
    const int r = CalkowitaZTekstuLubBlad(PelnyRok(rok));
    const Okres* okres = ZnajdzOkres(kod);
    if (!okres)
        return {};
    // 2001 is a common year, so February gives 28 here and the next step makes it 29 in a leap
    // year.
    int dzien = QDate(2001, okres->miesiacKonca, 1).daysInMonth();
    if (okres->miesiacKonca == 2 && CzyRokPrzestepny(r))
        dzien = 29;
    return QString::number(dzien) + u' ' + QString::fromUtf16(okres->koniecMiesiaca);
}

QDate PoczatekOkresu(const QString& rok, const QString& kod) { return DzienOkresu(rok, kod, false); }
QDate KoniecOkresu(const QString& rok, const QString& kod) { return DzienOkresu(rok, kod, true); }

QDate DzienPoOkresie(const QString& rok, const QString& kod)
{
    const QDate koniec = KoniecOkresu(rok, kod);
    return koniec.isValid() ? koniec.addDays(1) : QDate();
}

QString PolaczKodOkresu(const QString& kod, int okres2)
{
    if (kod.isEmpty() || kod.front() < u'1' || kod.front() > u'4')
        return kod;
    const int kwartal = kod.front().unicode() - u'0';
    // Quarter "2" with marker -100 stops at i = 1 and gives 'A' + 3 + 1, which is "E" (May).
    // Marker 0 matches nothing, so the quarter code itself is returned.
    for (int i = 0; i < int(markery.size()); ++i)
        if (markery[i] == okres2)
            return QString(QChar(u'A' + (kwartal - 1) * 3 + i));
    return kod;
}

bool RozbijKodOkresu(const QString& kod, QString& kwartal, int& okres2)
{
    if (kod.isEmpty())
        return false;
    const char16_t c = kod.front().unicode();
    if (c >= u'A' && c <= u'L') {
        // "H" lies 7 letters after "A": 7 / 3 = 2 gives quarter "3", and 7 % 3 = 1 picks the
        // marker -100.
        kwartal = QString(QChar(u'1' + (c - u'A') / 3));
        okres2 = markery[(c - u'A') % 3];
    } else {
        kwartal = kod;
        okres2 = 0;
    }
    return true;
}

int Okres2DlaKodu(const QString&) { return 0; }

QString PelnyRok(const QString& rok) { return QStringLiteral("20") + rok; }

QString PoprzedniRok(const QString& rok)
{
    const int n = CalkowitaZTekstuLubBlad(rok);
    if (n <= 1)
        return rok;
    // The padding restores the two digits PelnyRok relies on: a bare "9" would turn into "209".
    return DopelnijZLewej(QString::number(n - 1), 2, QStringLiteral("0"));
}

QString DopelnijZLewej(const QString& tekst, int dlugosc, const QString& wypelnienie)
{
    // Cutting comes first, so a longer text loses its end. A fill of several characters is added
    // whole and may leave the result longer than asked.
    QString wynik = tekst.left(qMax(dlugosc, 0));
    // An empty fill could never lengthen the text.
    if (wypelnienie.isEmpty())
        return wynik;
    while (wynik.size() < dlugosc)
        wynik.prepend(wypelnienie);
    return wynik;
}

bool CzyRokPrzestepny(int rok)
{
    return (rok % 4 == 0 && rok % 100 != 0) || rok % 400 == 0;
}

QDate TenSamDzienRokWczesniej(const QDate& data)
{
    if (!data.isValid())
        return {};
    // 28 February 2009 must give 29 February 2008; addYears alone would keep the 28th and miss the
    // last day of the month.
    if (data.month() == 2 && data.day() == 28 && CzyRokPrzestepny(data.year() - 1))
        return QDate(data.year() - 1, 2, 29);
    return data.addYears(-1); // 29 February becomes 28 February
}

bool NowyWzor2005(const QString& rok, const QString& kod, const QString& nazwaFormularza)
{
    // This default is the last day of the third quarter of 2005, so that quarter already takes the
    // new form and the second does not.
    QDate od(2005, 9, 30);
    if (nazwaFormularza == QLatin1String("Rb32"))
        od = QDate(2006, 1, 1);
    else if (nazwaFormularza == QLatin1String("RB34"))
        od = QDate(2005, 6, 30);
    const QDate koniec = KoniecOkresu(rok, kod);
    return koniec.isValid() && koniec >= od;
}
