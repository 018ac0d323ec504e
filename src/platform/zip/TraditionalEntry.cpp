#include "platform/zip/TraditionalEntry.h"

#include <zlib.h>

#include <ctime>
#include <memory>
#include <optional>

namespace zip::detail {

// The cipher's three keys, as the format defines them.
class TraditionalKeys {
public:
    explicit TraditionalKeys(const QByteArray& password)
    {
        for (char c : password)
            update(quint8(c));
    }

    // The keys are worked on as locals: the bytes written could otherwise be the keys themselves
    // for all the compiler knows, and it would read them again after every byte.
    void decrypt(quint8* data, qsizetype n)
    {
        const z_crc_t* const table = crcTable();
        quint32 k0 = m_k0, k1 = m_k1, k2 = m_k2;
        for (qsizetype i = 0; i < n; ++i) {
            const quint32 t = (k2 | 2) & 0xFFFF;
            const quint8 plain = data[i] ^ quint8((t * (t ^ 1)) >> 8);
            data[i] = plain;
            update(table, k0, k1, k2, plain);
        }
        m_k0 = k0;
        m_k1 = k1;
        m_k2 = k2;
    }

private:
    static const z_crc_t* crcTable()
    {
        static const z_crc_t* const table = get_crc_table();
        return table;
    }

    // One byte of the checksum zlib computes, by zlib's own table.
    static quint32 crcByte(const z_crc_t* table, quint32 crc, quint8 b)
    {
        return quint32(table[(crc ^ b) & 0xFF]) ^ (crc >> 8);
    }

    static void update(const z_crc_t* table, quint32& k0, quint32& k1, quint32& k2, quint8 b)
    {
        k0 = crcByte(table, k0, b);
        k1 = (k1 + (k0 & 0xFF)) * 134775813u + 1;
        k2 = crcByte(table, k2, quint8(k1 >> 24));
    }

    void update(quint8 b) { update(crcTable(), m_k0, m_k1, m_k2, b); }

    quint32 m_k0 = 0x12345678u;
    quint32 m_k1 = 0x23456789u;
    quint32 m_k2 = 0x34567890u;
};

namespace {

constexpr int HeaderLength = 12;
constexpr qsizetype ChunkSize = 1 << 16;

// The high byte of the entry's DOS time, as libzip derives it from the time it reports.
quint8 dosTimeHighByte(time_t mtime)
{
    struct tm tm;
    if (!localtime_r(&mtime, &tm))
        return 0;
    const quint16 dosTime = quint16((tm.tm_hour << 11) + (tm.tm_min << 5) + (tm.tm_sec >> 1));
    return quint8(dosTime >> 8);
}

// The inflater, ended whatever way the reading ends.
struct Inflater {
    z_stream stream{};
    bool ready = false;
    Inflater() { ready = inflateInit2(&stream, -MAX_WBITS) == Z_OK; }
    ~Inflater()
    {
        if (ready)
            inflateEnd(&stream);
    }
};

// Reads up to `want` raw bytes of the entry into data; -1 on an error of the archive (*code).
qsizetype readRaw(zip_file_t* raw, quint8* data, qsizetype want, int* code)
{
    qsizetype got = 0;
    while (got < want) {
        const zip_int64_t n = zip_fread(raw, data + got, zip_uint64_t(want - got));
        if (n < 0) {
            *code = zip_error_code_zip(zip_file_get_error(raw));
            return -1;
        }
        if (n == 0)
            break;
        got += qsizetype(n);
    }
    return got;
}

// Reads the cipher's header through the keys and checks its last byte against the password, as
// libzip does; 0, or libzip's code of the failure.
int readHeader(zip_file_t* raw, const zip_stat_t& st, TraditionalKeys& keys)
{
    quint8 header[HeaderLength];
    int code = 0;
    const qsizetype n = readRaw(raw, header, HeaderLength, &code);
    if (n < 0)
        return code != 0 ? code : ZIP_ER_READ;
    if (n < HeaderLength)
        return ZIP_ER_EOF;
    keys.decrypt(header, HeaderLength);
    const quint8 check = header[HeaderLength - 1];
    if (check != quint8(st.crc >> 24) && check != dosTimeHighByte(st.mtime))
        return ZIP_ER_WRONGPASSWD;
    return 0;
}

// The entry's bytes as they lie in the archive: the cipher's header, then the packed data.
zip_file_t* openRaw(zip_t* archive, zip_uint64_t index, int* code)
{
    zip_file_t* raw = zip_fopen_index(archive, index, ZIP_FL_ENCRYPTED);
    if (!raw)
        *code = zip_error_code_zip(zip_get_error(archive));
    return raw;
}

} // namespace

struct OpenedEntry::State {
    State(zip_file_t* file, const QByteArray& password) : raw(file), keys(password) {}
    ~State() { zip_fclose(raw); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    zip_file_t* raw;
    TraditionalKeys keys;
};

OpenedEntry::OpenedEntry() = default;
OpenedEntry::~OpenedEntry() = default;
OpenedEntry::OpenedEntry(OpenedEntry&&) noexcept = default;
OpenedEntry& OpenedEntry::operator=(OpenedEntry&&) noexcept = default;

int checkTraditionalPassword(zip_t* archive, zip_uint64_t index, const zip_stat_t& st, const QByteArray& password,
                             OpenedEntry* opened)
{
    int code = 0;
    zip_file_t* raw = openRaw(archive, index, &code);
    if (!raw)
        return code;
    auto state = std::make_unique<OpenedEntry::State>(raw, password);
    code = readHeader(raw, st, state->keys);
    if (code == 0 && opened)
        opened->m_state = std::move(state);
    return code;
}

bool isTraditionalEntry(const zip_stat_t& st)
{
    constexpr zip_uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_MTIME
                                    | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
    return (st.valid & needed) == needed && st.encryption_method == ZIP_EM_TRAD_PKWARE
        && st.comp_method == ZIP_CM_DEFLATE;
}

ReadEnd readTraditionalEntry(zip_t* archive, zip_uint64_t index, const zip_stat_t& st, const QByteArray& password,
                             qint64 allowed, const Sink& sink, int* code, OpenedEntry* opened)
{
    *code = 0;
    const auto fail = [code](int libzipCode) {
        *code = libzipCode;
        return ReadEnd::Failed;
    };
    // Checked and opened already, or opened and checked now.
    std::unique_ptr<OpenedEntry::State> state = opened ? std::move(opened->m_state) : nullptr;
    if (!state) {
        zip_file_t* raw = openRaw(archive, index, code);
        if (!raw)
            return ReadEnd::Failed;
        state = std::make_unique<OpenedEntry::State>(raw, password);
        if (const int failure = readHeader(raw, st, state->keys))
            return fail(failure);
    }
    zip_file_t* const raw = state->raw;
    TraditionalKeys& keys = state->keys;

    QByteArray in(ChunkSize, Qt::Uninitialized);
    auto* const inBytes = reinterpret_cast<quint8*>(in.data());
    qint64 total = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    // Counts, checks and hands on one piece of the entry's bytes.
    const auto deliver = [&](const char* data, qint64 n) -> std::optional<ReadEnd> {
        if (n > allowed - total)
            return ReadEnd::Overrun;
        total += n;
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(data), z_size_t(n));
        if (!sink(data, n))
            return ReadEnd::Refused;
        return std::nullopt;
    };

    Inflater inflater;
    if (!inflater.ready)
        return fail(ZIP_ER_ZLIB);
    z_stream& z = inflater.stream;
    QByteArray out(ChunkSize, Qt::Uninitialized);
    bool endOfInput = false;
    bool streamEnd = false;
    while (!streamEnd) {
        if (z.avail_in == 0 && !endOfInput) {
            const qsizetype n = readRaw(raw, inBytes, ChunkSize, code);
            if (n < 0)
                return ReadEnd::Failed;
            endOfInput = n == 0;
            keys.decrypt(inBytes, n);
            z.next_in = inBytes;
            z.avail_in = uInt(n);
        }
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        const int ret = inflate(&z, Z_NO_FLUSH);
        const qint64 produced = out.size() - qint64(z.avail_out);
        if (ret == Z_STREAM_END) {
            streamEnd = true;
        } else if (ret == Z_BUF_ERROR && z.avail_in == 0) {
            // Out of input: a stream that stops short ends here, as libzip lets it, and the
            // checksum or the size below tells.
            if (endOfInput)
                break;
        } else if (ret != Z_OK) {
            return fail(ZIP_ER_ZLIB);
        }
        if (produced > 0)
            if (const auto end = deliver(out.constData(), produced))
                return *end;
    }
    if (crc != st.crc)
        return fail(ZIP_ER_CRC);
    if (zip_uint64_t(total) != st.size)
        return fail(ZIP_ER_INCONS);
    return ReadEnd::Complete;
}

} // namespace zip::detail
