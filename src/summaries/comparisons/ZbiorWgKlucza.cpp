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
    r->values.resize(FieldCount());
    return r;
}

void TZbiorWgKlucza::DodajWiersz(const db::RecordPtr& wiersz, quint64 idMastera)
{
    m_wszystkie.push_back(wiersz);
    m_grupy[idMastera].push_back(wiersz);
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
    m_master = nullptr;
    if (powiazany)
        SetMasterSource(nullptr, QString(), QString());
    m_grupy.clear();
    m_wszystkie.clear();
    if (Active())
        Close();
    allRecords().clear();
}

void TZbiorWgKlucza::masterChanged()
{
    if (m_master) {
        const auto it = m_master->Active() && !m_master->IsEmpty() ? m_grupy.constFind(m_master->GetBookmark().id) : m_grupy.constEnd();
        allRecords() = it == m_grupy.constEnd() ? std::vector<db::RecordPtr>() : it.value();
    }
    db::MemTable::masterChanged();
}

bool TZbiorWgKlucza::acceptRecord(const db::Record&) const
{
    // The group swapped in holds exactly the master's records.
    return true;
}
