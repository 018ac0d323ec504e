/*
 * Keeps track of the budget running on the thread and arms it for the length of a call. A
 * BudgetScope saves the budget's limits, sets new ones and publishes the budget through
 * runningBudget; its destructor puts the saved values back, so scopes must end in the reverse
 * order of their start. The two exceeded functions build the message and throw LimitReached.
 */
#include "RunBudget.h"

#include "platform/os/CoarseClock.h"

#include <algorithm>

namespace script {

namespace {
// The library is linked with the program, never loaded later: the fast model of thread storage.
#if defined(__GNUC__) && defined(__ELF__)
__attribute__((tls_model("initial-exec")))
#endif
thread_local RunBudget* runningBudget = nullptr;
}

qint64 RunBudget::monotonicMs()
{
    // The coarse clock (a few ms of resolution) costs a memory read, not a clock query.
    return os::coarseMonotonicMs();
}

RunBudget* RunBudget::current()
{
    return runningBudget;
}

void RunBudget::timeExceeded() const
{
    throw LimitReached{QStringLiteral("Script stopped: running longer than %1 ms (endless loop?)").arg(m_timeLimit)};
}

void RunBudget::memoryExceeded() const
{
    throw LimitReached{QStringLiteral("Script stopped: its texts, lists and rows read would take more than %1 MB")
                           .arg(QString::number(double(m_memoryLimit) / (1024.0 * 1024.0), 'g', 4))};
}

qint64 arrayFootprint(const Value& v)
{
    qint64 bytes = 0;
    for (const Value& item : v.items()) bytes += qint64(sizeof(Value)) + footprint(item);
    return bytes;
}

BudgetScope::BudgetScope(RunBudget& budget, qint64 timeLimitMs, qint64 memoryLimit)
    : m_budget(budget), m_previous(runningBudget), m_statements(&budget), m_deadline(budget.m_deadline),
      m_timeLimit(budget.m_timeLimit), m_memoryLimit(budget.m_memoryLimit)
{
    // A negative limit counts as 0, and a sum that would overflow becomes the largest value, which
    // msLeft() takes as no deadline.
    const qint64 now = RunBudget::monotonicMs();
    const qint64 limit = std::max<qint64>(timeLimitMs, 0);
    const qint64 deadline = limit > std::numeric_limits<qint64>::max() - now ? std::numeric_limits<qint64>::max() : now + limit;
    // Only the outermost scope clears the added bytes and sets the memory limit. With a deadline
    // of 5000, a nested call starting at 4000 with 3000 ms keeps 5000; with 500 ms it gets 4500.
    if (budget.m_scopes++ == 0) {
        budget.m_added = 0;
        budget.m_deadline = deadline;
        budget.m_timeLimit = timeLimitMs;
        budget.m_memoryLimit = memoryLimit;
    } else if (deadline < budget.m_deadline) {
        budget.m_deadline = deadline;
        budget.m_timeLimit = timeLimitMs;
    }
    runningBudget = &budget;
}

BudgetScope::~BudgetScope()
{
    --m_budget.m_scopes;
    m_budget.m_deadline = m_deadline;
    m_budget.m_timeLimit = m_timeLimit;
    m_budget.m_memoryLimit = m_memoryLimit;
    runningBudget = m_previous;
}

} // namespace script
