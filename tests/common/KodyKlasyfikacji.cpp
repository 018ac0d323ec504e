/*
 * Picks usable classification codes out of the program's semicolon-separated seed dictionaries.
 * KodyNaDzien looks the day and kind up in a cache and on a miss calls Wczytaj, which filters the
 * rows read by Wiersze through WMocy and Paragrafy. Trouble ends in an exception, so a returned
 * set has at least one entry in each of its lists.
 */
#include "KodyKlasyfikacji.h"

#include "schema/creation/DaneStartowe.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSet>

#include <stdexcept>

namespace fixtury {

namespace {

[[noreturn]] void BladKlasyfikacji(const QString& tekst)
{
    throw std::runtime_error(tekst.toStdString());
}

// The rows of a seed file as column -> value (the files are ";" separated, unquoted).
QList<QHash<QString, QString>> Wiersze(const QString& tabela)
{
    const QString sciezka = QDir(KatalogDanychProgramu()).filePath(QStringLiteral("seed/%1.csv").arg(tabela));
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        BladKlasyfikacji(QStringLiteral("cannot read %1").arg(sciezka));
    // Blank lines are dropped, so the first line left is the header, and a file of blank lines
    // counts as empty.
    const QStringList linie = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (linie.isEmpty())
        BladKlasyfikacji(QStringLiteral("%1 is empty").arg(sciezka));
    const QStringList kolumny = linie.first().trimmed().split(QLatin1Char(';'));
    QList<QHash<QString, QString>> out;
    for (qsizetype i = 1; i < linie.size(); ++i) {
        const QStringList pola = linie[i].trimmed().split(QLatin1Char(';'));
        QHash<QString, QString> w;
        // A row shorter than the header lacks its last columns, and value() then reads them as
        // empty text. Names are stored in capitals, as the lookups spell them.
        for (qsizetype k = 0; k < kolumny.size() && k < pola.size(); ++k)
            w.insert(kolumny[k].toUpper(), pola[k]);
        out << w;
    }
    return out;
}

// Both end days count as in force, and an empty or unreadable date sets no limit: DPOCZ 2020-01-01
// with no DKON holds on 2020-01-01 but not on 2019-12-31.
bool WMocy(const QHash<QString, QString>& w, const QDate& dzien)
{
    const QDate od = QDate::fromString(w.value(QStringLiteral("DPOCZ")), Qt::ISODate);
    const QDate doDnia = QDate::fromString(w.value(QStringLiteral("DKON")), Qt::ISODate);
    return (!od.isValid() || od <= dzien) && (!doDnia.isValid() || dzien <= doDnia);
}

// Distinct codes in force, in dictionary order (a code has one row per version).
QStringList Paragrafy(const QString& tabela, const QDate& dzien, const QString& rodzaj)
{
    QStringList out;
    for (const auto& w : Wiersze(tabela)) {
        const QString par = w.value(QStringLiteral("PAR"));
        // The test for an empty rodzaj is needed because contains() finds empty text in every
        // string; as it stands, an empty kind selects nothing and Wczytaj throws.
        if (WMocy(w, dzien) && !rodzaj.isEmpty() && w.value(QStringLiteral("GPW")).contains(rodzaj) && !out.contains(par))
            out << par;
    }
    return out;
}

KodyKlasyfikacji Wczytaj(const QDate& dzien, const QString& rodzaj)
{
    KodyKlasyfikacji k;
    QSet<QString> dzialy;
    for (const auto& w : Wiersze(QStringLiteral("S_DZIAL")))
        if (WMocy(w, dzien))
            dzialy.insert(w.value(QStringLiteral("DZIAL")));
    QSet<QString> widziane;
    for (const auto& w : Wiersze(QStringLiteral("S_ROZDZ"))) {
        const QString dzial = w.value(QStringLiteral("DZIAL")), rozdzial = w.value(QStringLiteral("ROZDZIAL"));
        // The ROZDZIAL code alone marks a duplicate, so of several versions in force the first in
        // the file gives the pair.
        if (WMocy(w, dzien) && dzialy.contains(dzial) && !widziane.contains(rozdzial)) {
            widziane.insert(rozdzial);
            k.rozdzialy.append({dzial, rozdzial});
        }
    }
    k.dochody = Paragrafy(QStringLiteral("S_PARD"), dzien, rodzaj);
    k.wydatki = Paragrafy(QStringLiteral("S_PARW"), dzien, rodzaj);
    if (k.rozdzialy.isEmpty() || k.dochody.isEmpty() || k.wydatki.isEmpty())
        BladKlasyfikacji(QStringLiteral("no classification in force on %1 for kind %2").arg(dzien.toString(Qt::ISODate), rodzaj));
    return k;
}

} // namespace

const KodyKlasyfikacji& KodyNaDzien(const QDate& dzien, const QString& rodzajJednostki)
{
    // Entries are not removed, so returned references stay valid for later calls. When Wczytaj
    // throws, nothing is stored and the next call reads the files again.
    static QMap<QPair<QDate, QString>, KodyKlasyfikacji> pamiec;
    const QPair<QDate, QString> klucz{dzien, rodzajJednostki};
    auto it = pamiec.find(klucz);
    if (it == pamiec.end())
        it = pamiec.insert(klucz, Wczytaj(dzien, rodzajJednostki));
    return it.value();
}

} // namespace fixtury
