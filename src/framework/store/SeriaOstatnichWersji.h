#pragma once
// A walk over the current versions of many units of the last versions' period and one type (an
// export of every unit's report), made within the caller's read transaction. While it lives the
// module's OtworzOstatniaWersje and NazwaJednostki take the headers and the units' names read at
// its start, one statement for all the headers and one for a hundred units' names, and a family
// that reads its rows by statements of its own may read them a pack of versions at a time
// (TdtmSprawQV::UstawWersjeSerii). A unit it cannot answer exactly as the unit's own reads would
// (two versions of one number, names that differ within the latest year, a unit outside the walk,
// another type, partial report or slice) is read alone, as without it.

#include "framework/store/dmSprawQV.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class TdtmSprawQV::SeriaOstatnichWersji {
public:
    // jednostki: the units in the order the walk takes them.
    SeriaOstatnichWersji(TdtmSprawQV* modul, const QString& typ, const QList<int>& jednostki);
    ~SeriaOstatnichWersji();
    SeriaOstatnichWersji(const SeriaOstatnichWersji&) = delete;
    SeriaOstatnichWersji& operator=(const SeriaOstatnichWersji&) = delete;

private:
    friend class TdtmSprawQV;
    // The record of the unit's current version in the headers read, 0 when it has no version;
    // none when the unit is to be read alone.
    std::optional<int> Naglowek(int idQv, const QString& typ, int podtyp, int czast) const;
    // The unit's text as NazwaJednostki gives it; none when it is to be read alone.
    std::optional<QString> Nazwa(int idQv) const;
    bool TeSameWarunki() const;
    void CzytajNaglowki();
    void CzytajNazwy(const QList<int>& jednostki);

    TdtmSprawQV* m_modul;
    SeriaOstatnichWersji* m_poprzednia;
    QString m_typ;
    IdentyfikacjaSprawozdania m_okres;
    bool m_bufor;
    int m_idBufora;
    std::unique_ptr<db::SqlQuery> m_naglowki;
    // By unit: the record of its current version, 0 without one, -1 when it is to be read alone.
    QHash<int, int> m_wersje;
    // By unit of the walk: its text, or none when it is to be read alone.
    QHash<int, std::optional<QString>> m_nazwy;
};
