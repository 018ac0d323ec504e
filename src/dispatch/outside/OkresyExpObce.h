#pragma once
// The period state of the outside-systems export: the earlier periods of the same year an increase
// can be taken from, and the entries of the choice "Poprzedni".

#include <QMap>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// The entry that means "from the start of the year": no earlier amounts.
extern const QString kStanPoczatkowy;

struct OkresyExpObce {
    QString pierwszy; // the month or quarter before the current period; empty when none
    QString drugi;    // the second earlier period; empty when none
    // The entries of "Poprzedni" in order, the last always kStanPoczatkowy; the first is selected.
    QStringList poprzednie;
    // The period code of each entry of "Poprzedni" (empty for kStanPoczatkowy), in the same order.
    QStringList kodyPoprzednich;
};

// From the period's number n (1..16, after S_OKRESNR) and the names of the period codes.
// Out-of-range numbers give no earlier period.
OkresyExpObce WyznaczOkresyExpObce(int numer, const QString& rok, const QMap<QString, QString>& nazwyOkresow);

// Reads S_OKRESNR.NUMER of the period and every S_OKRESY name (bound values only).
int NumerOkresu(db::Connection* baza, const QString& okres);
QMap<QString, QString> NazwyOkresow(db::Connection* baza);
OkresyExpObce CzytajOkresyExpObce(db::Connection* baza, const QString& rok, const QString& okres);
