/*
 * Stateless helpers that read command-line switches, translate flag texts and cut or pad strings.
 * The flag tests differ in strictness: JestT wants exactly "T", JestTlubt also takes "t", and
 * TNNaBool ignores case and surrounding blanks as well. The emptiness tests build on one another,
 * from null through blank text to the text "100".
 */
#include "core/services/uTekstyFlagi.h"

#include <QCoreApplication>

#include <algorithm>

QString BezPrzedrostkaParametru(const QString& tekst)
{
    if (tekst.startsWith(QLatin1Char('/')) || tekst.startsWith(QLatin1Char('-')))
        return tekst.mid(1);
    return tekst;
}

QVariant ParametrWywolania(const QString& nazwa, const QStringList& parametry)
{
    // The name sought loses its prefix too, so "/x", "-x" and "x" are interchangeable on both
    // sides.
    const QString szukana = BezPrzedrostkaParametru(nazwa).toUpper();
    for (const QString& parametr : parametry) {
        const QString p = BezPrzedrostkaParametru(parametr);
        const qsizetype dwukropek = p.indexOf(QLatin1Char(':'));
        if (dwukropek < 0) {
            if (p.toUpper() == szukana)
                return true;
        } else if (p.left(dwukropek).toUpper() == szukana) {
            // The split is at the first colon, so the value keeps later ones and its own case:
            // "/plik:C:\Dane" gives "C:\Dane".
            return p.mid(dwukropek + 1);
        }
    }
    return QVariant();
}

QVariant ParametrWywolania(const QString& nazwa)
{
    // The first argument is the program itself and is skipped.
    return ParametrWywolania(nazwa, QCoreApplication::arguments().mid(1));
}

bool JestT(const QString& tekst)
{
    return tekst == QLatin1String("T");
}

bool JestTlubt(const QString& tekst)
{
    return tekst == QLatin1String("T") || tekst == QLatin1String("t");
}

bool TNNaBool(const QString& tekst)
{
    return tekst.trimmed().toUpper() == QLatin1String("T");
}

QString FlagaTN(bool wartosc)
{
    return wartosc ? QStringLiteral("T") : QStringLiteral("N");
}

QString BoolNaTN(bool wartosc)
{
    return FlagaTN(wartosc);
}

bool TrojwartosciowyNaBool(int wartosc)
{
    return wartosc == 1;
}

bool JestPustyLubNull(const QVariant& wartosc)
{
    return !wartosc.isValid() || wartosc.isNull();
}

bool JestPusty(const QVariant& wartosc)
{
    if (JestPustyLubNull(wartosc))
        return true;
    const QString tekst = wartosc.toString();
    // One space counts as empty, two spaces do not.
    return tekst.isEmpty() || tekst == QLatin1String(" ");
}

bool PustyLub100X(const QVariant& wartosc)
{
    // The comparison is made on text, so the integer 100 matches but the text "100.0" does not.
    return JestPusty(wartosc) || wartosc.toString() == QLatin1String("100");
}

bool PustyLub100Y(const QVariant& wartosc)
{
    return PustyLub100X(wartosc);
}

QVariant IIF(bool warunek, const QVariant& gdyPrawda, const QVariant& gdyFalsz)
{
    return warunek ? gdyPrawda : gdyFalsz;
}

QString PowielTekst(const QString& tekst, int dlugosc)
{
    QString wynik;
    if (tekst.isEmpty())
        return wynik;
    // Whole copies are added until the length is reached, so the result can be longer than asked:
    // "ab" with 5 gives "ababab".
    while (wynik.size() < dlugosc)
        wynik += tekst;
    return wynik;
}

QString NazwaBezRozszerzenia(const QString& nazwaPliku)
{
    // The folder goes first, so that a point in a folder name is not taken for the start of an
    // extension.
    const qsizetype folder = std::max(nazwaPliku.lastIndexOf(QLatin1Char('\\')), nazwaPliku.lastIndexOf(QLatin1Char('/')));
    QString nazwa = nazwaPliku.mid(folder + 1);
    const qsizetype kropka = nazwa.lastIndexOf(QLatin1Char('.'));
    if (kropka >= 0)
        nazwa.truncate(kropka);
    // Cutting at the last point can leave others at the end: "a..b" becomes "a." and then "a".
    while (nazwa.endsWith(QLatin1Char('.')))
        nazwa.chop(1);
    return nazwa;
}

QString UsunMiedzyZnacznikami(const QString& tekst, const QString& znacznikPoczatku, const QString& znacznikKonca)
{
    const qsizetype poczatek = znacznikPoczatku.isEmpty() ? -1 : tekst.indexOf(znacznikPoczatku);
    // The end marker counts only after the start marker: an earlier one would repeat the text between.
    const qsizetype odKonca = poczatek < 0 ? 0 : poczatek + znacznikPoczatku.size();
    const qsizetype koniec = znacznikKonca.isEmpty() ? -1 : tekst.indexOf(znacznikKonca, odKonca);
    if (poczatek < 0 && koniec < 0)
        return tekst;
    // With the end marker alone, the text up to and including it goes: for "<" and ">", "b>c"
    // gives "c". With the start marker alone, the text from it onwards goes: "a<b" gives "a".
    if (poczatek < 0)
        return tekst.mid(koniec + znacznikKonca.size());
    if (koniec < 0)
        return tekst.left(poczatek);
    return tekst.left(poczatek) + tekst.mid(koniec + znacznikKonca.size());
}

QString ZamienCRLFNaSpacje(const QString& tekst)
{
    QString wynik = tekst;
    // Two spaces stand in for two characters, so the length and later positions stay the same; a
    // lone line feed is kept.
    return wynik.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
}

void RozbijNaListe(QStringList& lista, const QString& tekst)
{
    lista.clear();
    // The split yields at least one item, so reading the last one is valid even for an empty text.
    // Empty items inside remain: "a;;b;" gives "a", "" and "b".
    QStringList czesci = tekst.split(QLatin1Char(';'));
    // A trailing ";" (or an empty text) ends the list without an empty item.
    if (czesci.constLast().trimmed().isEmpty())
        czesci.removeLast();
    for (const QString& czesc : std::as_const(czesci))
        lista.append(czesc.trimmed());
}

QString PasLeft(const QString& tekst, int n)
{
    // Qt returns the whole text for a negative count, hence the limit at 0.
    return tekst.left(std::max(n, 0));
}

QString PasRight(const QString& tekst, int n)
{
    return tekst.right(std::max(n, 0));
}

QString PasMid(const QString& tekst, int pozycja, int n)
{
    // A position below 1 is read as 1, without shortening the count: position 0 and count 2 of
    // "abc" give "ab".
    const int od = std::max(pozycja, 1);
    if (tekst.size() < od)
        return QString();
    return tekst.mid(od - 1, std::max(n, 0));
}

QString PasPadLeft(const QString& tekst, int n, QChar wypelnienie)
{
    // A text already longer than n comes back uncut.
    return tekst.rightJustified(n, wypelnienie);
}

QString PasPadRight(const QString& tekst, int n, QChar wypelnienie)
{
    return tekst.leftJustified(n, wypelnienie);
}

// The result keeps its full length, and a one-character text is searched like any other.
QString PasReplaceAll(const QString& tekst, const QString& szukany, const QString& zamiennik)
{
    QString wynik = tekst;
    // Qt finds an empty search text at every position and would insert the replacement there.
    if (!szukany.isEmpty())
        wynik.replace(szukany, zamiennik);
    return wynik;
}
