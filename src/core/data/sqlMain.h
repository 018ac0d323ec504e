#pragma once
// The numbered start script of the global data module: statement n runs alone on DB_QV with the
// named parameters the caller gives. The numbers are fixed; the statements used outside the upgrade
// are here (the upgrade's own statements come with its steps).

#include <QString>
#include <QVariantMap>

namespace db {
class Connection;
}

class TSqlMain {
public:
    explicit TSqlMain(db::Connection* baza) : m_baza(baza) {}

    // The text of statement n (empty for a number this program does not use).
    static QString Tekst(int numer);
    // Runs statement n; throws db::Error on failure, and for a number without text.
    void Wykonaj(int numer, const QVariantMap& parametry = {}) const;

private:
    db::Connection* m_baza;
};
