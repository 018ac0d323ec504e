#pragma once
// What a call may spend besides its steps and its depth: running time and the memory its values
// hold. Memory counts the texts and lists in the script's variables (globals and the locals of
// the routines running; a shared copy counts as its own), what the call adds to the program's
// string lists and SQL texts, and the rows its statements read while their queries hold them; a
// text or list is refused before it is made when it would not fit. The interpreter runs on one
// thread: the library and the host bridge reach the running call's budget through current().

#include "Value.h"

#include "platform/db/guards/StatementLimits.h"

#include <QString>

#include <algorithm>
#include <limits>

namespace script {

// Thrown when a limit stops a call: not an exception a script can catch.
struct LimitReached {
    QString message;
};

// The statements the call runs keep its time, and the rows they read count with what the call
// adds to the program's objects (db::StatementLimits).
class RunBudget : public db::StatementLimits {
public:
    // A text this long is work worth a look at the clock, whatever the step count says.
    static constexpr qint64 largeText = 65536;

    void checkTime() const
    {
        if (monotonicMs() > m_deadline) timeExceeded();
    }
    // One step: the clock is read every 1024 of them. The count is the budget's, so a call made
    // from the message handler does not start it again for the call it interrupts.
    void tick()
    {
        if (--m_ticks > 0) return;
        m_ticks = 1024;
        checkTime();
    }
    // `more` bytes are about to be made beside what is held.
    void checkMemory(qint64 more) const
    {
        if (more > m_memoryLimit - m_held - m_added) memoryExceeded();
    }
    // A text of `chars` characters is about to be made.
    void checkText(qint64 chars) const
    {
        if (chars > (m_memoryLimit - m_held - m_added) / 2) memoryExceeded();
        if (chars >= largeText) checkTime();
    }
    // A variable's value changed by `delta` bytes (already stored); checked while a call runs.
    void hold(qint64 delta)
    {
        m_held += delta;
        if (delta > 0 && m_scopes > 0) checkMemory(0);
    }
    // The call added `bytes` to an object of the program (below 0: removed; what the call did
    // not add itself is not given back).
    void add(qint64 bytes)
    {
        if (bytes > 0) checkMemory(bytes);
        m_added = std::max<qint64>(m_added + bytes, 0);
    }

    // The budget of the call running on this thread; null outside calls.
    static RunBudget* current();

    qint64 msLeft() const override { return m_deadline == std::numeric_limits<qint64>::max() ? m_deadline : m_deadline - monotonicMs(); }
    void rowsRead(qint64 bytes) override { add(bytes); }
    [[noreturn]] void timeRanOut() const override { timeExceeded(); }
    qint64 bytesLeft() const override { return std::max<qint64>(m_memoryLimit - m_held - m_added, 0); }
    [[noreturn]] void memoryRanOut() const override { memoryExceeded(); }

private:
    friend class BudgetScope;
    [[noreturn]] void timeExceeded() const;
    [[noreturn]] void memoryExceeded() const;

    // A clock of milliseconds that only goes forward; read at every call, so a cheap one.
    static qint64 monotonicMs();

    // Outside a call nothing is limited.
    qint64 m_deadline = std::numeric_limits<qint64>::max(); // on monotonicMs()
    qint64 m_timeLimit = 0;                                  // ms, for the message
    qint64 m_memoryLimit = std::numeric_limits<qint64>::max();
    qint64 m_held = 0;
    qint64 m_added = 0;
    int m_scopes = 0;
    int m_ticks = 1024;
};

qint64 arrayFootprint(const Value& v);

// Bytes a value takes: its text, or its items. References count where they point.
inline qint64 footprint(const Value& v)
{
    if (v.isString()) return 2 * qint64(v.stringValue().size());
    return v.type() == Value::Type::Array ? arrayFootprint(v) : 0;
}

// One call of the interpreter: sets the limits and makes the budget current until it ends. A
// call made while another runs (from the message handler) keeps the sooner deadline.
class BudgetScope {
public:
    BudgetScope(RunBudget& budget, qint64 timeLimitMs, qint64 memoryLimit);
    ~BudgetScope();
    BudgetScope(const BudgetScope&) = delete;
    BudgetScope& operator=(const BudgetScope&) = delete;

private:
    RunBudget& m_budget;
    RunBudget* m_previous;
    db::StatementLimits::Scope m_statements;
    qint64 m_deadline, m_timeLimit, m_memoryLimit;
};

} // namespace script
