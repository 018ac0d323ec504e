#pragma once
// Where each field name stands among a data set's fields. Field names are case-blind here: a name
// is found when QString's case-insensitive compare finds it equal, and when two fields share a
// name the first of them answers. The data set builds the index where it makes its fields, so a
// look-up costs one hash of the name instead of a compare with every field's name.

#include <QString>
#include <QStringView>

#include <vector>

namespace db {

class FieldNameIndex {
public:
    // Replaces the index with one over these names, in field order.
    void build(const std::vector<QString>& names);
    // The index of the first field of that name; -1 when none has it.
    int find(QStringView name) const;

private:
    struct Slot {
        size_t hash = 0;
        int field = -1;   // -1: empty
    };
    std::vector<Slot> m_slots;   // open addressing; a power of two, at least twice the names
    std::vector<QString> m_names;
};

} // namespace db
