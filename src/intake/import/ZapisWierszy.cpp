#include "ZapisWierszy.h"

#include "platform/db/bulk/RowStream.h"

#include <cstring>

namespace {

// Gives each value of the row's first columns to `ujscie` (bytes, count) as its kind, then its
// eight bytes or its length and bytes: no two different rows give the same bytes. False at a
// value the engine does not give in place.
template <class Ujscie>
bool Wartosci(const db::RowStream& wiersz, int kolumn, Ujscie&& ujscie)
{
    using Rodzaj = db::RowStream::SqliteValue::Kind;
    for (int i = 0; i < kolumn; ++i) {
        const db::RowStream::SqliteValue v = wiersz.sqliteValue(i);
        const char rodzaj = char(v.kind);
        ujscie(&rodzaj, 1);
        switch (v.kind) {
        case Rodzaj::Other: return false;
        case Rodzaj::Null: break;
        case Rodzaj::Integer: ujscie(&v.integer, sizeof v.integer); break;
        case Rodzaj::Float: ujscie(&v.real, sizeof v.real); break;
        case Rodzaj::Text:
        case Rodzaj::Blob: {
            const qint64 dlugosc = v.bytes.size();
            ujscie(&dlugosc, sizeof dlugosc);
            ujscie(v.bytes.data(), size_t(dlugosc));
            break;
        }
        }
    }
    return true;
}

} // namespace

void ZapisWierszy::Dodaj(const db::RowStream& wiersz, int kolumn)
{
    if (m_wazny)
        m_wazny = Wartosci(wiersz, kolumn, [this](const void* dane, size_t ile) { m_bajty.append(static_cast<const char*>(dane), qsizetype(ile)); });
}

bool PorownanieWierszy::Dodaj(const db::RowStream& wiersz, int kolumn)
{
    if (m_zgodne)
        m_zgodne = Wartosci(wiersz, kolumn, [this](const void* dane, size_t ile) {
            if (!m_zgodne)
                return;
            if (m_wzor.m_bajty.size() - m_pozycja < qsizetype(ile) || std::memcmp(m_wzor.m_bajty.constData() + m_pozycja, dane, ile) != 0)
                m_zgodne = false;
            else
                m_pozycja += qsizetype(ile);
        }) && m_zgodne;
    return m_zgodne;
}
