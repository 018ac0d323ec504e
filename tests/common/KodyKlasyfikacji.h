#pragma once
// The budget classification a fixture may use: codes of the program's seed dictionaries in force
// on a day, paragraphs only where their GPW letters hold the supervising unit's kind, as the
// verification of incoming reports asks of them.

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace fixtury {

struct KodyKlasyfikacji {
    // (DZIAL, ROZDZIAL) of the sections whose chapter is in force too, in dictionary order.
    QList<QPair<QString, QString>> rozdzialy;
    QStringList dochody;  // S_PARD paragraphs
    QStringList wydatki;  // S_PARW paragraphs
};

// Read once per (day, kind) from the seed folder of the program's data. Throws std::runtime_error
// when a dictionary cannot be read or leaves nothing to choose from.
const KodyKlasyfikacji& KodyNaDzien(const QDate& dzien, const QString& rodzajJednostki);

} // namespace fixtury
