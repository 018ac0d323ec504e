#pragma once
// The signed-in user's rights to units, asked of many units in one run (a list filtered unit by
// unit, a set verified): "Wszystkie QV" is read once, each other unit once among his RIGHTQV rows.
// Answers as HasUnitRight does; Zapomnij() makes the next question read the rights afresh.

#include <QHash>

#include <optional>

class TPrawaJednostek {
public:
    bool Ma(int idQv);
    void Zapomnij();

private:
    std::optional<bool> m_wszystkie;
    QHash<int, bool> m_jednostki;
};
