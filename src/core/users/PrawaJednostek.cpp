/*
 * Answers unit-right questions from a cache: a unit is looked up once, and the right to all units
 * is read on the first miss.
 */
#include "PrawaJednostek.h"

#include "Uprawnienia.h"

bool TPrawaJednostek::Ma(int idQv)
{
    auto it = m_jednostki.constFind(idQv);
    if (it == m_jednostki.cend()) {
        if (!m_wszystkie)
            m_wszystkie = HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Wszystkie QV"));
        it = m_jednostki.insert(idQv, *m_wszystkie || HasListedUnitRight(idQv));
    }
    return it.value();
}

void TPrawaJednostek::Zapomnij()
{
    m_wszystkie.reset();
    m_jednostki.clear();
}
