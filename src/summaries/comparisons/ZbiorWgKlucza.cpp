/*
 * Keeps every added record in m_wszystkie and notes, by master id, which of them belong together.
 * Otworz empties the table, DodajWiersz fills it and Powiaz then links it. From there
 * masterChanged replaces the visible records with the group of the master's current record.
 */
#include "ZbiorWgKlucza.h"

TZbiorWgKlucza::TZbiorWgKlucza(const QString& nazwa, QObject* parent) : db::MemTable(parent)
{
    SetName(nazwa);
}

void TZbiorWgKlucza::Otworz()
{
    Zamknij();
    CreateTable();
}

db::RecordPtr TZbiorWgKlucza::NowyWiersz(const QVector<QVariant>& wartosci)
{
    auto r = std::make_shared<db::Record>();
    r->id = nextRecordId();
    r->values = wartosci;
    // Missing values at the end become null and surplus ones are dropped, so a record has one
    // value for each field.
    r->values.resize(FieldCount());
    return r;
}

void TZbiorWgKlucza::DodajWiersz(const db::RecordPtr& wiersz, quint64 idMastera)
{
    m_wszystkie.push_back(wiersz);
    // For masters 5, 5, 7 the ranges are 5: (0, 2) and 7: (2, 1). Another record for 5 no longer
    // adjoins its range, so its three records move to a list in m_rozproszone. The m_saRekordy
    // test is needed because m_ostatniMaster holds a value even before the first record.
    if (m_saRekordy && idMastera == m_ostatniMaster && !m_rozproszone.contains(idMastera)) {
        ++m_zakresy[idMastera].second;
        return;
    }
    m_saRekordy = true;
    m_ostatniMaster = idMastera;
    const auto z = m_zakresy.constFind(idMastera);
    if (z == m_zakresy.constEnd() && !m_rozproszone.contains(idMastera)) {
        m_zakresy.insert(idMastera, {m_wszystkie.size() - 1, 1});
        return;
    }
    // The master's records come apart: from now on they keep a list of their own.
    std::vector<db::RecordPtr>& lista = m_rozproszone[idMastera];
    if (z != m_zakresy.constEnd()) {
        lista.assign(m_wszystkie.begin() + qsizetype(z->first), m_wszystkie.begin() + qsizetype(z->first + z->second));
        m_zakresy.remove(idMastera);
    }
    lista.push_back(wiersz);
}

void TZbiorWgKlucza::Powiaz(db::DataSet* master, const QStringList& pola)
{
    m_master = master;
    if (!master) {
        SetMasterSource(nullptr, QString(), QString());
        allRecords() = m_wszystkie;
        reselect();
        return;
    }
    SetMasterSource(master, pola.join(u';'), pola.join(u';'));
    if (Active())
        masterChanged();
}

void TZbiorWgKlucza::Zamknij()
{
    const bool powiazany = m_master != nullptr;
    // Cleared before unlinking, so that a masterChanged call during it leaves the records alone.
    m_master = nullptr;
    if (powiazany)
        SetMasterSource(nullptr, QString(), QString());
    m_zakresy.clear();
    m_rozproszone.clear();
    m_saRekordy = false;
    m_wszystkie.clear();
    if (Active())
        Close();
    allRecords().clear();
}

void TZbiorWgKlucza::masterChanged()
{
    if (m_master) {
        std::vector<db::RecordPtr>& rekordy = allRecords();
        // A closed or empty master, or one without records here, leaves the table showing nothing.
        rekordy.clear();
        if (m_master->Active() && !m_master->IsEmpty()) {
            const quint64 id = m_master->GetBookmark().id;
            const auto z = m_zakresy.constFind(id);
            if (z != m_zakresy.constEnd()) {
                const auto od = m_wszystkie.begin() + qsizetype(z->first);
                rekordy.assign(od, od + qsizetype(z->second));
            } else if (const auto r = m_rozproszone.constFind(id); r != m_rozproszone.constEnd()) {
                rekordy = r.value();
            }
        }
    }
    db::MemTable::masterChanged();
}

bool TZbiorWgKlucza::acceptRecord(const db::Record&) const
{
    // The group swapped in holds exactly the master's records.
    return true;
}
