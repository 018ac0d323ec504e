/*
 * Keeps the printed row's fourth-digit name current: Synchronizuj compares the row's key with the
 * kept one and searches the dictionary when they differ, so repeated calls on one row cost no
 * search.
 */
#include "RelacjaSlownika.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/db/datasets/Field.h"

TRelacjaSlownika::TRelacjaSlownika(db::DataSet* tabela) : m_tabela(tabela) {}

TRelacjaSlownika::~TRelacjaSlownika()
{
    m_tabela = nullptr;
}

bool TRelacjaSlownika::Synchronizuj(db::DataSet& zbior)
{
    CzytajKlucz(zbior);
    if (!m_zmiana)
        return true;
    return SzukajNazwy();
}

void TRelacjaS_PAR4::CzytajKlucz(db::DataSet& zbior)
{
    const db::Field* pole = zbior.FindField(QStringLiteral("PAR4"));
    const QString klucz = pole && !zbior.IsEmpty() ? pole->AsString().left(1) : QString();
    m_zmiana = klucz != m_klucz;
    m_klucz = klucz;
}

bool TRelacjaS_PAR4::SzukajNazwy()
{
    // The flag goes down even when nothing is found, so a missing digit is searched once and later
    // calls return true with an empty name.
    m_zmiana = false;
    if (m_tabela && m_tabela->Active() && !m_klucz.isEmpty() && m_tabela->Locate(QStringLiteral("PAR4"), m_klucz)) {
        m_nazwa = m_tabela->FieldByName(QStringLiteral("NAZWA")).AsString().left(252);
        return true;
    }
    m_nazwa.clear();
    return false;
}

void TRelacjaS_PAR4::Wyczysc()
{
    m_klucz.clear();
    m_nazwa.clear();
    m_zmiana = false;
}
