#pragma once
// For kill tests of the upgrade: the environment variable TERAVO_PRZERWIJ_AKTUALIZACJE, of the form
// "<routine>:<n>", ends the program at once (_exit with 75) at the n-th change of a table's columns
// made while that routine of the ladder runs. Unset (always in use), the points do nothing.

#include <QString>

// The ladder's routine that runs now; the one before comes back when it ends.
class RutynaAktualizacjiWToku {
public:
    explicit RutynaAktualizacjiWToku(const QString& nazwa);
    ~RutynaAktualizacjiWToku();
    RutynaAktualizacjiWToku(const RutynaAktualizacjiWToku&) = delete;
    RutynaAktualizacjiWToku& operator=(const RutynaAktualizacjiWToku&) = delete;

private:
    QString m_poprzednia;
};

// Called after each statement that adds, moves or drops a column or rebuilds a table.
void PunktPrzerwaniaAktualizacji();
