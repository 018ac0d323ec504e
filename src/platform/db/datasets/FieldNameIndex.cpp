#include "platform/db/datasets/FieldNameIndex.h"

#include <QChar>

#include <cstring>

namespace db {

namespace {

// A hash of the name with every character folded as the case-insensitive compare folds it, so
// that names the compare finds equal hash alike.
size_t foldedHash(QStringView name)
{
    size_t h = 14695981039346656037ull;
    const char16_t* p = name.utf16();
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = p[i];
        if (c < 0x80) {
            if (c - u'A' < 26u)
                c += 0x20;
        } else {
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1]))
                c = QChar::surrogateToUcs4(char16_t(c), p[++i]);
            c = QChar::toCaseFolded(c);
        }
        h = (h ^ c) * 1099511628211ull;
    }
    return h;
}

// The case-insensitive compare, after the common case of the name written as the field is named.
bool sameName(const QString& field, QStringView name)
{
    if (field.size() == name.size() && std::memcmp(field.constData(), name.data(), size_t(name.size()) * sizeof(QChar)) == 0)
        return true;
    return QStringView(field).compare(name, Qt::CaseInsensitive) == 0;
}

} // namespace

void FieldNameIndex::build(const std::vector<QString>& names)
{
    m_names = names;
    size_t capacity = 8;
    while (capacity < names.size() * 2)
        capacity *= 2;
    m_slots.assign(capacity, Slot{});
    const size_t mask = capacity - 1;
    for (size_t i = 0; i < names.size(); ++i) {
        const size_t h = foldedHash(names[i]);
        size_t s = h & mask;
        bool shared = false;
        for (; m_slots[s].field >= 0; s = (s + 1) & mask)
            if (m_slots[s].hash == h && sameName(m_names[size_t(m_slots[s].field)], names[i])) {
                shared = true;   // an earlier field has this name: it keeps answering
                break;
            }
        if (!shared)
            m_slots[s] = Slot{h, int(i)};
    }
}

int FieldNameIndex::find(QStringView name) const
{
    if (m_names.empty())
        return -1;
    const size_t mask = m_slots.size() - 1;
    const size_t h = foldedHash(name);
    for (size_t s = h & mask; m_slots[s].field >= 0; s = (s + 1) & mask)
        if (m_slots[s].hash == h && sameName(m_names[size_t(m_slots[s].field)], name))
            return m_slots[s].field;
    return -1;
}

} // namespace db
