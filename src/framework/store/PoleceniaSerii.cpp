/*
 * Lends prepared queries by their text and caches look-ups for one run. Polecenie borrows a query
 * in its constructor and returns it in its destructor, so it must not outlive the PoleceniaSerii
 * it was given. Without a run on the same connection it owns a private query and is used the same
 * way.
 */
#include "framework/store/PoleceniaSerii.h"

#include "framework/store/dmSprawQVPomocnicze.h"

namespace sprawqv {

db::SqlQuery* PoleceniaSerii::Wypozycz(const QString& sql)
{
    for (Wpis& w : m_wpisy)
        if (!w.wypozyczone && w.sql == sql) {
            w.wypozyczone = true;
            return w.zapytanie.get();
        }
    auto q = std::make_unique<db::SqlQuery>(m_baza);
    q->SetSQL(sql);
    // The vector may move its entries as it grows, but each query lives on the heap, so pointers
    // already lent stay valid.
    m_wpisy.push_back({sql, std::move(q), true});
    return m_wpisy.back().zapytanie.get();
}

std::optional<QVariant> PoleceniaSerii::Zapamietane(const QString& klucz) const
{
    const auto it = m_zapamietane.constFind(klucz);
    // None means nothing was stored for the key; a stored null answer comes back as a null
    // QVariant.
    if (it == m_zapamietane.cend())
        return std::nullopt;
    return it.value();
}

const PoleceniaSerii::ZrodlaOkresu* PoleceniaSerii::Zrodla(const QString& klucz) const
{
    const auto it = m_zrodla.constFind(klucz);
    return it == m_zrodla.cend() ? nullptr : &it.value();
}

const PoleceniaSerii::ZrodlaOkresu& PoleceniaSerii::ZapamietajZrodla(const QString& klucz, ZrodlaOkresu zrodla)
{
    // The reference points into the hash and holds only until the next insertion.
    return m_zrodla.insert(klucz, std::move(zrodla)).value();
}

void PoleceniaSerii::Zwroc(db::SqlQuery* q)
{
    for (Wpis& w : m_wpisy)
        if (w.zapytanie.get() == q) {
            // What it read last is no business of the next use.
            w.zapytanie->Close();
            w.wypozyczone = false;
            return;
        }
}

Polecenie::Polecenie(PoleceniaSerii* seria, db::Connection* baza, const QString& sql)
{
    if (seria && seria->Baza() == baza) {
        m_seria = seria;
        m_zapytanie = seria->Wypozycz(sql);
        return;
    }
    m_wlasne = std::make_unique<db::SqlQuery>(baza);
    m_wlasne->SetSQL(sql);
    m_zapytanie = m_wlasne.get();
}

Polecenie::~Polecenie()
{
    if (m_seria)
        m_seria->Zwroc(m_zapytanie);
}

db::SqlQuery& Polecenie::Otworz(const QVariantMap& wartosci)
{
    m_zapytanie->Close();
    Parametry(*m_zapytanie, wartosci);
    m_zapytanie->Open();
    return *m_zapytanie;
}

void Polecenie::Wykonaj(const QVariantMap& wartosci)
{
    Parametry(*m_zapytanie, wartosci);
    m_zapytanie->ExecSQL();
}

} // namespace sprawqv
