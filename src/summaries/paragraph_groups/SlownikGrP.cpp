/*
 * Lets a one-row view follow a master dataset. Powiaz indexes the open dictionary by key, copies
 * its field layout into the view and listens to the master's moves; from then on Odswiez replaces
 * the view's row at each move. The master's fields are remembered by position, so Powiaz has to
 * run again when they change.
 */
#include "SlownikGrP.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/db/datasets/Field.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/text/CompositeKey.h"

TSlownikGrP::TSlownikGrP(db::SqlQuery* zrodlo, QObject* owner) : QObject(owner), m_zrodlo(zrodlo)
{
    m_widok = new db::MemTable(this);
    m_widok->SetName(zrodlo->Name());
}

TSlownikGrP::~TSlownikGrP()
{
    Odlacz();
}

void TSlownikGrP::Powiaz(db::DataSet* pan, const QStringList& pola)
{
    Odlacz();
    m_pan = pan;
    m_pola = pola;
    m_indeks.clear();
    QList<int> polaSlownika;
    for (const QString& p : pola) {
        polaSlownika << m_zrodlo->FieldByName(p).Index();
        m_polaPana << pan->FieldByName(p).Index();
    }
    for (int r = 0; r < m_zrodlo->RecordCount(); ++r) {
        QString klucz;
        // Parts are trimmed here and in Odswiez alike; otherwise a padded code would miss its
        // entry.
        for (int f : polaSlownika)
            text::appendKeyPart(klucz, m_zrodlo->valueAt(r, f).toString().trimmed());
        // The first row of a key wins, so the query's order decides between duplicates.
        if (!m_indeks.contains(klucz))
            m_indeks.insert(klucz, r);
    }
    m_widok->Close();
    m_widok->ClearFields();
    for (int i = 0; i < m_zrodlo->FieldCount(); ++i) {
        const db::FieldDef& d = m_zrodlo->Fields(i).Def();
        m_widok->AddField(d.name, d.type, d.size);
    }
    m_widok->CreateTable();
    m_polaczenie = connect(pan, &db::DataSet::recordMoved, this, [this] { Odswiez(); });
    Odswiez();
}

void TSlownikGrP::Odlacz()
{
    if (m_polaczenie)
        disconnect(m_polaczenie);
    m_polaczenie = {};
    m_pan = nullptr;
    m_polaPana.clear();
}

void TSlownikGrP::Zamknij()
{
    // The link goes first, so that closing cannot set off a refresh.
    Odlacz();
    m_widok->Close();
    m_zrodlo->Close();
}

void TSlownikGrP::Odswiez()
{
    if (!m_widok->Active())
        return;
    // Emptied before the master is looked at, so the previous row does not linger when nothing
    // matches.
    m_widok->EmptyTable();
    if (!m_pan || !m_pan->Active() || m_pan->IsEmpty())
        return;
    QString klucz;
    for (int f : m_polaPana)
        text::appendKeyPart(klucz, m_pan->Fields(f).AsString().trimmed());
    const auto it = m_indeks.constFind(klucz);
    if (it == m_indeks.constEnd())
        return;
    m_widok->Append();
    for (int i = 0; i < m_zrodlo->FieldCount(); ++i)
        m_widok->Fields(i).SetValue(m_zrodlo->valueAt(*it, i));
    m_widok->Post();
}
