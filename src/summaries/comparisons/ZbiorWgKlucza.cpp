#include "ZbiorWgKlucza.h"

namespace zbior_wg_klucza {

QString Klucz(const QVector<QVariant>& wartosci)
{
    QString k;
    for (const QVariant& v : wartosci) {
        k += v.isNull() ? QString() : v.toString().trimmed();
        k += QChar(0x1f);
    }
    return k;
}

} // namespace zbior_wg_klucza

TZbiorWgKlucza::TZbiorWgKlucza(const QString& nazwa, QObject* parent) : db::MemTable(parent)
{
    SetName(nazwa);
}

void TZbiorWgKlucza::Otworz()
{
    Zamknij();
    CreateTable();
}

void TZbiorWgKlucza::DodajWiersz(const QVector<QVariant>& wartosci)
{
    auto r = std::make_shared<db::Record>();
    r->id = nextRecordId();
    r->values = wartosci;
    r->values.resize(FieldCount());
    m_wszystkie.push_back(std::move(r));
}

void TZbiorWgKlucza::Powiaz(db::DataSet* master, const QStringList& pola)
{
    m_master = master;
    m_pola = pola;
    m_grupy.clear();
    if (!master) {
        allRecords() = m_wszystkie;
        SetMasterSource(nullptr, QString(), QString());
        reselect();
        return;
    }
    QList<int> indeksy;
    for (const QString& p : pola)
        indeksy << FieldByName(p).Index();
    QVector<QVariant> klucz(indeksy.size());
    for (const db::RecordPtr& r : m_wszystkie) {
        for (int i = 0; i < indeksy.size(); ++i)
            klucz[i] = r->values.at(indeksy.at(i));
        m_grupy[zbior_wg_klucza::Klucz(klucz)].push_back(r);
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

QString TZbiorWgKlucza::KluczMastera() const
{
    if (!m_master || !m_master->Active() || m_master->IsEmpty())
        return QString();
    QVector<QVariant> klucz;
    klucz.reserve(m_pola.size());
    for (const QString& p : m_pola)
        klucz << m_master->FieldByName(p).Value();
    return zbior_wg_klucza::Klucz(klucz);
}

void TZbiorWgKlucza::masterChanged()
{
    if (m_master) {
        const QString k = KluczMastera();
        const auto it = k.isEmpty() ? m_grupy.constEnd() : m_grupy.constFind(k);
        allRecords() = it == m_grupy.constEnd() ? std::vector<db::RecordPtr>() : it.value();
    }
    db::MemTable::masterChanged();
}

bool TZbiorWgKlucza::acceptRecord(const db::Record&) const
{
    // The group swapped in holds exactly the master's records.
    return true;
}
