#pragma once
// The table of partial reports S_SPRCZAST as the window edits it. On SQLite the program does what
// the server's trigger does: a new row takes the number after the largest stored one, and every
// insert and update sets DATAMODYFIKACJI to today. A row leaves together with the assignments the
// clerk already removed from the working list, or not at all.

#include "platform/db/datasets/SqlTable.h"

#include <QList>

#include <functional>

namespace db {
class Connection;
}

class TabelaSprCzast : public db::SqlTable {
    Q_OBJECT
public:
    explicit TabelaSprCzast(db::Connection* baza, QObject* parent = nullptr);

    // The ID_QV of the stored assignments of a partial report that the working list marks removed.
    std::function<QList<int>(int czast)> UsunietePrzypisania;

    // Whether the database sets DATAMODYFIKACJI itself (the server's CZAST_TRIG).
    bool BazaUstawiaDate() const { return m_bazaUstawiaDate; }

protected:
    void deleteRecord(const db::Record& record) override;

private:
    void PrzedZapisem(db::DataSet& ds);
    bool m_bazaUstawiaDate = false;
};

inline const QString kSprCzastPrzypisane =
    QStringLiteral("Sprawozdanie cząstkowe jest przypisane do jednostek - usuń najpierw przypisania.");

// The server's trigger that numbers rows and sets DATAMODYFIKACJI is present.
bool TriggerDatyModyfikacjiSprCzast(db::Connection* baza);
// Server mode: sets the partial-report generator (whichever of its names the database has) so
// that the next row added takes the number after `czast`. Nothing on SQLite.
void UstawGeneratorSprCzast(db::Connection* baza, int czast);
