#pragma once
// The embedded database's own consistency check (PRAGMA quick_check), bounded in time so that a
// very large file cannot hold the start: a check that runs out of time counts as not finished.

#include <QString>

namespace db {

class Connection;

struct SqliteCheckResult {
    enum class Outcome { Sound, Damaged, Unfinished };
    Outcome outcome = Outcome::Sound;
    QString detail;   // the engine's first complaint when damaged
};

// Reads the whole file and writes nothing. budgetMs bounds the time spent (0: no bound).
SqliteCheckResult checkSqliteFile(Connection* connection, int budgetMs);

} // namespace db
