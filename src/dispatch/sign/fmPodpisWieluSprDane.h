#pragma once
// The lists of the window that signs many reports: the units of the period the signed-in user may
// work on, the current versions of their reports with the signatures already made, and the rules
// by which reports are marked for signing or export. No widgets here: the window shows these
// tables and calls these rules.

#include "platform/db/datasets/DataSet.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace db {
class Connection;
class MemTable;
} // namespace db

// A report counts as having an approval date when DATAZAK is set at all (a day after the zero
// date), even where it is too early to count as approved.
bool MaDateZakonczenia(const QDate& dataZak);

class TDanePodpisuWielu : public QObject {
    Q_OBJECT
public:
    explicit TDanePodpisuWielu(db::Connection* baza, QObject* parent = nullptr);
    ~TDanePodpisuWielu() override;

    // ID_QV, NAZWA, ZAZNACZONE, ALL, POD, ZA, TYP_QV.
    db::MemTable* memJednostki;
    // IDSPRAW, ID_QV, TYPSPR, PODTYP, CZAST, DATAZAK, DAT_SKW, STATUS, NAZWASPR, NAZWACZAST,
    // ZAZNACZONE, PODPIS, PODPISY; ordered by ID_QV (then IDSPRAW) and the detail of memJednostki.
    db::MemTable* memSprawozd;
    // IDSPRAW, ROLA, PODPISUJACY.
    db::MemTable* memPodpis;

    // The event switch: off, the selection rules do not fire and the tables tell no grid of their
    // changes; on again, the grids are refreshed once. Calls nest.
    void WylaczZdarzenia();
    void WlaczZdarzenia();
    bool ZdarzeniaWlaczone() const { return m_wylaczenia == 0; }

    // Reads the lists for the year and period; marks are lost. The first unit becomes current.
    void Wczytaj(const QString& rok, const QString& okres);

    // The bulk rules; each ends on the first unit.
    void WybierzWszystkie();
    void WybierzNiepodpisane();
    void WybierzNajwyzejJedenPodpis();
    void UsunZaznaczenie();
    // The current unit is marked: its reports with an approval date are marked too.
    void ZaznaczSprawozdaniaJednostki();

    // The report list shows every unit's reports (true) or the current unit's only (false).
    void PokazWszystkieSprawozdania(bool wszystkie);

    // The IDSPRAW of every marked report, each followed by ",", over all units in the list's order.
    QString WybraneSprawozdania();

    // After a report was signed: its newest signature (highest ID_EPODPIS) goes into memPodpis and
    // the report's row. The report is the current row of memSprawozd.
    void DodajNajnowszyPodpis();

private:
    // The steps of the loading. The units: those of QVOBS the user may work on, without groups
    // whose newest register row is closed ("R"); their identifiers.
    QSet<int> WczytajJednostki(const QString& rok, const QString& okres);
    // The current versions of the listed units; each report's row by IDSPRAW.
    QHash<int, db::Bookmark> WczytajSprawozdania(const QString& rok, const QString& okres, const QSet<int>& jednostki);
    void WczytajPodpisy(const QString& rok, const QString& okres, const QHash<int, db::Bookmark>& wiersze);
    void PoliczSprawozdania();

    // A signature into memPodpis and, for the current report row, its signer and count.
    void DodajPodpis(int idSpraw, const QString& rola, const QString& podpisujacy, bool doWiersza);
    // One bulk rule: with the events off and every report visible, each report with or without an
    // approval date gets the mark the first function gives (none: kept); then each unit gets the
    // mark the second gives from whether it has a report with an approval date and whether the
    // rule marked one of its reports (none: kept). Ends on the first unit.
    using RegulaSprawozdania = std::function<std::optional<bool>(bool maDateZak, int podpisow)>;
    using RegulaJednostki = std::function<std::optional<bool>(bool maZakonczone, bool zaznaczonoSprawozdanie)>;
    void ZastosujRegule(const RegulaSprawozdania& sprawozdanie, const RegulaJednostki& jednostka);

    db::Connection* m_baza;
    int m_wylaczenia = 0;
};
