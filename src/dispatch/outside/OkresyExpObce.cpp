/*
 * Works out which earlier periods of the same year an increase can be counted from. The database
 * turns the period's code into a number, the number picks one character from each of two lookup
 * strings, and the codes that survive become parallel lists of labels and codes, closed by the
 * start-of-year entry.
 */
#include "OkresyExpObce.h"

#include "platform/db/connection/Connection.h"

#include <QSqlQuery>

const QString kStanPoczatkowy = QStringLiteral("-- stan początkowy --");

namespace OkresyExpObce_cpp {

// Position n (1-based) of each string holds the earlier period of the period numbered n.
const QString kPierwszy = QStringLiteral("LAB4CDE1FGH2IJK3");
const QString kDrugi = QStringLiteral("4-4B1-1E2-2H3-3L");

QString Znak(const QString& ciag, int numer)
{
    return numer >= 1 && numer <= ciag.size() ? QString(ciag.at(numer - 1)) : QString();
}

} // namespace OkresyExpObce_cpp

OkresyExpObce WyznaczOkresyExpObce(int numer, const QString& rok, const QMap<QString, QString>& nazwyOkresow)
{
    using namespace OkresyExpObce_cpp;
    OkresyExpObce w;
    // "L" or "4" would lie in the previous year; "-" marks no second period.
    w.pierwszy = Znak(kPierwszy, numer);
    if (w.pierwszy == QLatin1String("L") || w.pierwszy == QLatin1String("4"))
        w.pierwszy.clear();
    // For number 5 the strings give "C" and "1", so two entries precede the closing one. For
    // number 4 the first code, "4", is dropped and only "B" remains.
    w.drugi = Znak(kDrugi, numer);
    if (w.drugi == QLatin1String("-") || w.drugi == QLatin1String("4"))
        w.drugi.clear();
    for (const QString& kod : {w.pierwszy, w.drugi}) {
        if (kod.isEmpty())
            continue;
        w.poprzednie << nazwyOkresow.value(kod) + QLatin1Char(' ') + rok;
        w.kodyPoprzednich << kod;
    }
    w.poprzednie << kStanPoczatkowy;
    w.kodyPoprzednich << QString();
    return w;
}

int NumerOkresu(db::Connection* baza, const QString& okres)
{
    QSqlQuery q = baza->exec(QStringLiteral("SELECT NUMER FROM S_OKRESNR WHERE OKRES = ?"), {okres});
    // An unknown period gives 0, which Znak answers with empty codes, leaving just the
    // start-of-year entry.
    return q.next() ? q.value(0).toInt() : 0;
}

QMap<QString, QString> NazwyOkresow(db::Connection* baza)
{
    QMap<QString, QString> nazwy;
    QSqlQuery q = baza->exec(QStringLiteral("SELECT OKRES, NazwaOkresu FROM S_OKRESY"));
    // Codes are trimmed so that padded values still match the one-character keys.
    while (q.next())
        nazwy.insert(q.value(0).toString().trimmed(), q.value(1).toString().trimmed());
    return nazwy;
}

OkresyExpObce CzytajOkresyExpObce(db::Connection* baza, const QString& rok, const QString& okres)
{
    return WyznaczOkresyExpObce(NumerOkresu(baza, okres), rok, NazwyOkresow(baza));
}
