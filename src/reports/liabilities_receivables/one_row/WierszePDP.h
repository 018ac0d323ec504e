#pragma once
// The rows A1 to A12 of Rb-PDP with their captions and the QVP2 columns that carry them, and the
// grid columns of the entry window they stand in.

#include <QList>
#include <QPair>
#include <QString>

namespace pdp {

// Grid columns: the symbol and the caption take 0 and 1.
enum Kolumna { KolW = 2, KolAA, KolU, KolUU, KolUUU, KolZ, KolR };

// The width of the window before 2006-06-01, as narrow as its grid.
constexpr int kSzerokoscPrzed2006 = 677;

struct WierszPDP {
    const char* symbol;
    const char* opis;
    const char* numer;   // the number of the row's columns: "1", "2" ... "11", "111"
    bool zeStawkami;     // with the column of the rate effects (U)
    bool pelny;          // with every column (A2 and A3: the execution only)

    QString Opis() const { return QString::fromUtf8(opis); }
    // The row's columns with the grid column of each.
    QList<QPair<int, QString>> Pola() const
    {
        const QString n = QString::fromLatin1(numer);
        const bool a1 = n == QLatin1String("1");
        QList<QPair<int, QString>> pola{{KolW, a1 ? QStringLiteral("A1WP") : QStringLiteral("A%1W").arg(n)}};
        if (!pelny)
            return pola;
        pola.append({KolAA, a1 ? QStringLiteral("AA1WP") : QStringLiteral("AA%1W").arg(n)});
        if (zeStawkami)
            pola.append({KolU, QStringLiteral("U") + n});
        pola.append({KolUU, a1 ? QStringLiteral("UU1P") : QStringLiteral("UU") + n});
        const QString d = a1 ? QStringLiteral("UUU1P") : QStringLiteral("UUU") + n;
        pola.append({KolUUU, d});
        pola.append({KolZ, d + u'Z'});
        pola.append({KolR, d + u'R'});
        return pola;
    }
};

inline const QList<WierszPDP>& Wiersze()
{
    static const QList<WierszPDP> wiersze{
        {"A1", "Ogółem dochody podatkowe (A2+A3+A4+A5+A6+A7+A8+A9+A10+A11)", "1", true, true},
        {"A2", "udziały we wpływach z pod. doch. od os. prawnych i jedn. org. nie posiadających osobowości prawnej", "2", false,
         false},
        {"A3", "udziały we wpływach z podatku dochodowego od osób fizycznych", "3", false, false},
        {"A4", "podatek rolny", "4", true, true},
        {"A5", "podatek od nieruchomości", "5", true, true},
        {"A6", "podatek leśny", "6", true, true},
        {"A7", "podatek od środków transportowych", "7", true, true},
        {"A8", "podatek od działalności gospodarczej osób fizycznych, opłacany w formie karty podatkowej", "8", false, true},
        {"A9", "podatek od czynności cywilnoprawnych", "9", false, true},
        {"A10", "wpływy z opłaty skarbowej", "10", false, true},
        {"A11", "wpływy z opłaty eksploatacyjnej", "11", false, true},
        {"A12", "od przedsiębiorstwa górniczego", "111", false, true},
    };
    return wiersze;
}

// The decisions totals (UUU1P, UUU4 ... UUU111).
inline bool CzyDecyzjeRazem(const QString& pole)
{
    return pole.startsWith(QLatin1String("UUU")) && !pole.endsWith(u'Z') && !pole.endsWith(u'R');
}

// Remission of arrears (…Z) and instalments or deferral (…R) of the decisions.
inline bool CzyUmorzeniaLubRaty(const QString& pole)
{
    return pole.startsWith(QLatin1String("UUU")) && (pole.endsWith(u'Z') || pole.endsWith(u'R'));
}

} // namespace pdp
