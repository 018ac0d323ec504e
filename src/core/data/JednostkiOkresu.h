#pragma once
// The one place that says what a period's unit list QVOBS holds: every complete register entry
// (QVDOP with a non-empty EDYCJA) of the supervising unit in force on the period's last day, groups
// included, gets its row; a row already there keeps its data and takes the register's short name.
// An entry still being made in a wizard (EDYCJA empty) gets no row, so no report can start for it.
// Used by the opening of a period, by the rebuilds of the register and of the groups, and by the
// upgrade of an old database.

#include <QDate>
#include <QString>
#include <QVariant>

namespace db {
class Connection;
}

class TJednostkiOkresu {
public:
    // Looks once at whether both tables carry the short name (an old database gets it later).
    explicit TJednostkiOkresu(db::Connection* baza);

    // The list of the period (two-digit year, joined code, sub-period 0) from the entries of idVek in
    // force on dzien; answers the number of rows added. Runs inside the caller's transaction when
    // one is running; a failure raises db::Error.
    int Zapisz(const QVariant& idVek, const QString& rok, const QString& kod, const QDate& dzien) const;

private:
    // What the period's list lacks: rows of valid entries, or the short name of one.
    struct Roznice {
        bool brakujace = false;
        bool nazwy = false;
    };
    Roznice Porownaj(const QVariantMap& wartosci, const QString& wpis) const;

    db::Connection* m_baza;
    bool m_nazwaSkrocona;
};
