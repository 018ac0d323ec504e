#pragma once
// Reading an entry protected by the traditional PKWARE encryption, the one the units' archives
// carry. libzip decrypts it a byte at a time through zlib's general checksum routine and passes
// every chunk through three layers of sources; here the entry's raw bytes are read once, decrypted
// with a table, inflated and checked in one loop. What it reports is what libzip reports for the
// same entry: the password refused by the header's check byte (the checksum's or the time's high
// byte), inflation errors as zlib errors, a stream that ends early as a checksum or size mismatch.

#include "platform/zip/Libzip.h"

#include <QByteArray>

#include <functional>
#include <memory>

namespace zip::detail {

// How reading an entry ended.
enum class ReadEnd {
    Complete,  // every byte read, the checksum verified
    Failed,    // libzip refused the entry or its data: the code tells why
    Refused,   // the sink did not take the bytes
    Overrun,   // the entry gave more bytes than it may: more than it declares, or past the budget
};

using Sink = std::function<bool(const char*, qint64)>;

// Whether the entry is read here: traditional encryption, deflated, with its checksum, sizes and
// time known. (A stored one is left to libzip: its raw reading checks the checksum of the still
// encrypted bytes.)
bool isTraditionalEntry(const zip_stat_t& st);

// An entry the password check opened, its cipher's header read and checked: its reading goes on
// from there instead of opening the entry and decrypting the header again. Closed when it goes
// (before the archive is closed).
class OpenedEntry {
public:
    OpenedEntry();
    ~OpenedEntry();
    OpenedEntry(OpenedEntry&&) noexcept;
    OpenedEntry& operator=(OpenedEntry&&) noexcept;
    explicit operator bool() const { return bool(m_state); }

private:
    friend int checkTraditionalPassword(zip_t*, zip_uint64_t, const zip_stat_t&, const QByteArray&, OpenedEntry*);
    friend ReadEnd readTraditionalEntry(zip_t*, zip_uint64_t, const zip_stat_t&, const QByteArray&, qint64, const Sink&, int*,
                                        OpenedEntry*);
    struct State;
    std::unique_ptr<State> m_state;
};

// Whether the password opens the entry, by its header's check byte as reading it checks: 0, or
// libzip's code (a wrong password, or an entry that cannot be read). With `opened`, an entry the
// password opens stays open there for its reading.
int checkTraditionalPassword(zip_t* archive, zip_uint64_t index, const zip_stat_t& st, const QByteArray& password,
                             OpenedEntry* opened = nullptr);

// Streams the entry's bytes to sink; at most `allowed` bytes reach it (Overrun beyond). *code:
// libzip's error code when Failed. An `opened` entry (of the same index and password) is read on
// from its checked header, and is used up.
ReadEnd readTraditionalEntry(zip_t* archive, zip_uint64_t index, const zip_stat_t& st, const QByteArray& password,
                             qint64 allowed, const Sink& sink, int* code, OpenedEntry* opened = nullptr);

} // namespace zip::detail
