#include "platform/db/sqlite/SqliteCheck.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/sqlite/SqlitePolish.h"

#include <QElapsedTimer>
#include <QSqlError>

#include <sqlite3.h>

namespace db {

namespace {

struct CheckBudget {
    QElapsedTimer timer;
    qint64 budgetMs = 0;
    bool ranOut = false;
};

int checkProgress(void* data)
{
    auto* budget = static_cast<CheckBudget*>(data);
    if (budget->budgetMs > 0 && budget->timer.elapsed() > budget->budgetMs) {
        budget->ranOut = true;
        return 1;   // interrupts the statement
    }
    return 0;
}

} // namespace

SqliteCheckResult checkSqliteFile(Connection* connection, int budgetMs)
{
    SqliteCheckResult result;
    sqlite3* handle = sqliteHandle(connection->database());
    if (!handle)
        return result;
    CheckBudget budget;
    budget.budgetMs = budgetMs;
    budget.timer.start();
    sqlite3_progress_handler(handle, 1000, &checkProgress, &budget);
    try {
        QSqlQuery q = connection->exec(QStringLiteral("PRAGMA quick_check(1)"));
        if (q.next() && q.value(0).toString() != QLatin1String("ok")) {
            result.outcome = SqliteCheckResult::Outcome::Damaged;
            result.detail = q.value(0).toString();
        }
    } catch (const Error& e) {
        // The check itself stumbling over the file (a page that is no page) is damage too; out of
        // time, or the file held by another computer's write, it is only not finished.
        if (e.isDamagedDatabase() && !budget.ranOut) {
            result.outcome = SqliteCheckResult::Outcome::Damaged;
            result.detail = e.message();
        } else {
            result.outcome = SqliteCheckResult::Outcome::Unfinished;
        }
    }
    sqlite3_progress_handler(handle, 0, nullptr, nullptr);
    return result;
}

} // namespace db
