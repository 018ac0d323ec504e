#pragma once
// What a statement run for code from outside the program (a rule script) may spend: the time and
// the memory of that code. Its runner makes its limits current on the thread for as long as the
// code runs; every outside statement started meanwhile (OutsideStatementGuard) is stopped when
// the time is up, and the rows it reads count against the memory while its data set holds them.

#include <QtGlobal>

namespace db {

struct Record;

class StatementLimits {
public:
    // Milliseconds left to the deadline; 0 or less when the time is up.
    virtual qint64 msLeft() const = 0;
    // The rows read take `bytes` more (below 0: given back); throws the runner's own failure when
    // they do not fit.
    virtual void rowsRead(qint64 bytes) = 0;
    // Throws the runner's own failure for the time that ran out.
    [[noreturn]] virtual void timeRanOut() const = 0;
    // The bytes a statement may still take for its values and its work.
    virtual qint64 bytesLeft() const = 0;
    // Throws the runner's own failure for the memory that ran out.
    [[noreturn]] virtual void memoryRanOut() const = 0;

    // The limits current on this thread; null when no outside code runs.
    static StatementLimits* current();

    // Makes limits current (null: none) until it ends, then those before.
    class Scope {
    public:
        explicit Scope(StatementLimits* limits);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        StatementLimits* m_previous;
    };

protected:
    ~StatementLimits() = default;
};

// The bytes one record read from a result takes in memory: its values and their texts.
qint64 recordBytes(const Record& record);

} // namespace db
