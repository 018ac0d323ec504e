/*
 * Runs the statements of a load and decides how long each one lives. Wykonaj sends a statement
 * either to the one-off map or to the kept one, Przeczytane ends a single reading, and Zakoncz
 * ends them all after a load. Row inserts and streamed reads have stores of their own, and entries
 * are found by the connection's address together with a text or name.
 */
#include "PoleceniaLadowania.h"
#include "WstawZKluczem.h"

#include "platform/db/connection/Connection.h"

namespace ladowanie {

namespace {

constexpr size_t kNajwiecejMiedzyLadowaniami = 256;

} // namespace

PoleceniaLadowania::~PoleceniaLadowania()
{
    Zwolnij();
}

QSqlQuery& PoleceniaLadowania::Wykonaj(db::Connection* baza, const QString& sql, const QVariantList& wartosci)
{
    if (baza->isServer() && !baza->inTransaction() && !baza->keepsServerTransaction()) {
        // The earlier run of the text goes first, and its transaction with it.
        std::unique_ptr<QSqlQuery>& jednorazowe = m_jednorazowe[{quintptr(baza), sql}];
        // Emptied before exec, since assigning the new query would destroy the old one only after
        // the new one had run.
        jednorazowe.reset();
        try {
            jednorazowe = std::make_unique<QSqlQuery>(baza->exec(sql, wartosci));
        } catch (...) {
            // Otherwise the failed text would leave an empty entry in the map.
            m_jednorazowe.erase({quintptr(baza), sql});
            throw;
        }
        return *jednorazowe;
    }
    db::KeptQuery& w = m_wpisy[{quintptr(baza), sql}];
    if (!w.serves(baza, sql))
        w.prepare(baza, sql, baza->engineSql(sql), sql, true);
    return w.run(wartosci, sql);
}

void PoleceniaLadowania::Przeczytane(db::Connection* baza, const QString& sql)
{
    const Klucz klucz{quintptr(baza), sql};
    if (m_jednorazowe.erase(klucz) > 0)
        return;
    if (const auto it = m_wpisy.find(klucz); it != m_wpisy.end() && it->second.connection())
        it->second.query().finish();
}

QVariant PoleceniaLadowania::WstawZKluczem(db::Connection* baza, const QString& sql, const QVariantList& wartosci, const QString& klucz)
{
    // The leading :: matters: without it the method would call itself.
    if (baza->isServer())
        return ::WstawZKluczem(baza, sql, wartosci, klucz);
    return Wykonaj(baza, sql, wartosci).lastInsertId();
}

db::RowInserter& PoleceniaLadowania::Wstawianie(db::Connection* baza, const QString& nazwa, const std::function<QString()>& tekst)
{
    WpisWstawiania& w = m_wstawiania[{quintptr(baza), nazwa}];
    // An address can be reused by a later connection; the QPointer is null once the old one is
    // destroyed, so a stale insert is replaced.
    if (!w.wstawianie || w.baza != baza) {
        w.wstawianie = std::make_unique<db::RowInserter>(baza, tekst());
        w.baza = baza;
    }
    return *w.wstawianie;
}

db::KeptStream* PoleceniaLadowania::Odczyt(db::Connection* baza, const QString& sql)
{
    if (baza->isServer())
        return nullptr;
    return m_odczyty.of(baza, sql, kNajwiecejMiedzyLadowaniami);
}

void PoleceniaLadowania::Zakoncz()
{
    m_jednorazowe.clear();
    // The limit counts entries: 256 stay, 257 clear the whole map.
    if (m_wstawiania.size() > kNajwiecejMiedzyLadowaniami)
        m_wstawiania.clear();
    for (auto it = m_wstawiania.begin(); it != m_wstawiania.end();)
        it = !it->second.baza || it->second.baza->isServer() ? m_wstawiania.erase(it) : std::next(it);
    // A load's texts are a few dozen; whatever makes them many (column lists that vary from unit
    // to unit) keeps no more than this between loads.
    if (m_wpisy.size() > kNajwiecejMiedzyLadowaniami) {
        m_wpisy.clear();
        return;
    }
    for (auto it = m_wpisy.begin(); it != m_wpisy.end();) {
        db::KeptQuery& w = it->second;
        if (!w.connection() || w.connection()->isServer()) {
            it = m_wpisy.erase(it);
            continue;
        }
        w.query().finish();
        ++it;
    }
}

void PoleceniaLadowania::Zwolnij()
{
    // m_wstawiania is deliberately absent here.
    m_jednorazowe.clear();
    m_wpisy.clear();
    m_odczyty.clear();
}

} // namespace ladowanie
