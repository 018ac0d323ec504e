/*
 * Wraps the platform's SQL query and table classes so that a failed run, count or write comes back
 * as a result rather than an exception. SQL text goes through UstawSQL, opening through
 * OtworzTabele, and every write of TTableVEK through zapisz. TQueryVEK keeps the outcome of its
 * last run or count in Blad, while TTableVEK stops writing once Poprawny is false. Constructors
 * that take no connection need the global dtmMainQV to exist first, and they report and rethrow
 * when it does not.
 */
#include "QueryVEK.h"

#include "FQutilsTransakcje.h"
#include "FQutilsZapytania.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "dmMainQV.h"

#include <QCoreApplication>

namespace {

const QString kBladTworzenia = QStringLiteral("Błąd w trakcie tworzenia procedur dostępu do danych.");

// Throws instead of returning null, so an object made before the data module exists fails in its
// constructor and not at its first use.
db::Connection* BazaModulu(bool drugaBaza)
{
    if (!dtmMainQV)
        throw Exception(QStringLiteral("Moduł dostępu do bazy danych nie został utworzony."));
    return drugaBaza ? dtmMainQV->DBi_QV() : dtmMainQV->DB_QV();
}

// A null owner is replaced by the application object; before that object exists the result is
// still null.
QObject* WlascicielLubAplikacja(QObject* owner)
{
    return owner ? owner : QCoreApplication::instance();
}

} // namespace

// --- TQueryVEK --------------------------------------------------------------------------------

TQueryVEK::TQueryVEK(QObject* owner, bool drugaBaza, const QString& sql) : db::SqlQuery(nullptr, WlascicielLubAplikacja(owner))
{
    BladOtwarcia.ZamienNaDuze = false;
    try {
        // The base class is built with a null connection and gets the real one here, because
        // BazaModulu can throw and only inside this try is the failure reported.
        SetConnection(BazaModulu(drugaBaza));
        SetSQL(sql);
    } catch (...) {
        ZglosBlad(QStringLiteral("TQueryVEK.Create"), kBladTworzenia, true, QString(), true);
        throw;
    }
}

TQueryVEK::TQueryVEK(db::Connection* baza, QObject* owner, const QString& sql) : db::SqlQuery(baza, WlascicielLubAplikacja(owner))
{
    BladOtwarcia.ZamienNaDuze = false;
    SetSQL(sql);
}

void TQueryVEK::UstawSQL(const QString& sql)
{
    if (sql.compare(SQL(), Qt::CaseInsensitive) == 0)
        return;
    // An open set still holds rows of the old text, so it is closed before the text changes.
    if (Active())
        Close();
    SetSQL(sql);
}

bool TQueryVEK::Otworz(const QString& sql)
{
    if (!sql.isEmpty())
        UstawSQL(sql);
    return OtworzTabele(this, &BladOtwarcia);
}

bool TQueryVEK::Otworz(bool zamknijNajpierw)
{
    if (zamknijNajpierw)
        Zamknij();
    return OtworzTabele(this, &BladOtwarcia);
}

void TQueryVEK::Zamknij()
{
    ZamknijBezFiltra(this);
}

void TQueryVEK::zglos(const QString& info)
{
    // Called from catch blocks only, so the exception is still the current one while ZglosBlad
    // runs. The report carries the caller's NazwaFunkcji and Komunikat; info adds which method
    // failed.
    Blad = true;
    ZglosBlad(NazwaFunkcji, Komunikat, DopiszWyjatek, info, true);
}

bool TQueryVEK::UruchomSQL(const QString& sql)
{
    try {
        if (!sql.isEmpty())
            UstawSQL(sql);
        UruchomZapytanie(this);
        Blad = false;
        return true;
    } catch (...) {
        zglos(QStringLiteral("TQueryVEK.UruchomSQL"));
        return false;
    }
}

// Returns -1 on failure, which keeps an error apart from 0 for an empty result. An empty sql
// counts the rows of the text already set.
int TQueryVEK::IloscRekordow(const QString& sql)
{
    int wynik = -1;
    try {
        if (!sql.isEmpty())
            UstawSQL(sql);
        // Closing first forces a fresh read even when the caller had the query open. The query is
        // closed again at the end, so the caller's position is lost.
        Close();
        Open();
        wynik = RecordCount();
        Blad = false;
    } catch (...) {
        wynik = -1;
        zglos(QStringLiteral("TQueryVEK.IloscRekordow"));
    }
    // A failure while closing must not replace the count already obtained, so it is swallowed.
    try {
        Close();
    } catch (...) {
    }
    return wynik;
}

// True means no rows or a failure, and only Blad tells them apart: three rows give false, an empty
// result gives true with Blad false, a failed open gives true with Blad true.
bool TQueryVEK::BrakRekordu(const QString& sql)
{
    bool wynik = true;
    try {
        if (!sql.isEmpty())
            UstawSQL(sql);
        Close();
        Open();
        wynik = IsEmpty();
        Blad = false;
    } catch (...) {
        wynik = true;
        zglos(QStringLiteral("TQueryVEK.BrakRekordu"));
    }
    try {
        Close();
    } catch (...) {
    }
    return wynik;
}

// --- TTableVEK --------------------------------------------------------------------------------

TTableVEK::TTableVEK(QObject* owner, const QString& nazwaTabeli) : db::SqlTable(nullptr, WlascicielLubAplikacja(owner))
{
    try {
        SetConnection(BazaModulu(false));
        SetTableName(nazwaTabeli);
    } catch (...) {
        ZglosBlad(QStringLiteral("TTableVEK.Create"), kBladTworzenia, true, QString(), true);
        throw;
    }
}

TTableVEK::TTableVEK(db::Connection* baza, QObject* owner, const QString& nazwaTabeli)
    : db::SqlTable(baza, WlascicielLubAplikacja(owner))
{
    SetTableName(nazwaTabeli);
}

bool TTableVEK::Otworz(bool zamknijNajpierw)
{
    if (zamknijNajpierw)
        Zamknij();
    return OtworzTabele(this, &BladOtwarcia);
}

void TTableVEK::Zamknij()
{
    ZamknijBezFiltra(this);
}

bool TTableVEK::zapisz(Zapis rodzaj, const QString& polaKlucza, const QVariant& wartosciKlucza)
{
    // This early exit skips the commit as well; Poprawny is not set back to true here, so that is
    // up to the caller.
    if (!Poprawny)
        return false;
    bool wynik = false;
    try {
        switch (rodzaj) {
        case Zapis::Dopisz: Append(); break;
        case Zapis::Wpisz: Edit(); break;
        case Zapis::WpiszDopisz:
            if (Locate(polaKlucza, wartosciKlucza))
                Edit();
            else
                Append();
            break;
        }
        // The record is already in edit or insert state here, so an override of PrzypiszPola can
        // assign fields directly. When it returns false, Post is skipped and the Cancel below
        // drops the record.
        if (PrzypiszPola()) {
            Post();
            wynik = true;
        }
    } catch (...) {
        // Indexed by the value of rodzaj, so the order must match the enum Zapis: Dopisz is 0,
        // Wpisz 1, WpiszDopisz 2.
        static const char* nazwy[] = {"TTableVEK.Dopisz", "TTableVEK.Wpisz", "TTableVEK.WpiszDopisz"};
        ZglosBlad(QString::fromLatin1(nazwy[int(rodzaj)]), QStringLiteral("Błąd w trakcie aktualizacji danych."), true,
                  QString(), true);
        Poprawny = false;
    }
    // A record that was not written is dropped, never posted half-filled.
    if (State() == db::DataSetState::Edit || State() == db::DataSetState::Insert)
        Cancel();
    // Reached after a post, after a refusal by PrzypiszPola and after a caught failure alike.
    BDEcommit(this, true);
    return wynik;
}

bool TTableVEK::WpiszDopisz(const QString& polaKlucza, const QVariant& wartosciKlucza)
{
    return zapisz(Zapis::WpiszDopisz, polaKlucza, wartosciKlucza);
}

bool TTableVEK::Wpisz()
{
    return zapisz(Zapis::Wpisz);
}

bool TTableVEK::Dopisz()
{
    return zapisz(Zapis::Dopisz);
}

// --- TZapytanie -------------------------------------------------------------------------------

TZapytanie::TZapytanie(QObject* modul, const QString& sql) : m_modul(modul), m_zapytanie(nullptr)
{
    try {
        m_zapytanie = new db::SqlQuery(BazaModulu(false), modul);
        UstawSQL(sql);
    } catch (...) {
        ZglosBladSzczegoly(QString(), kBladTworzenia, QStringLiteral("TZapytanie.Create(Owner: TComponent; SQL : string = ')"), true);
        throw;
    }
}

TZapytanie::TZapytanie(db::Connection* baza, QObject* modul, const QString& sql)
    : m_modul(modul), m_zapytanie(new db::SqlQuery(baza, modul))
{
    UstawSQL(sql);
}

TZapytanie::~TZapytanie()
{
    // An exception leaving a destructor would end the program, so failures are reported and go no
    // further.
    try {
        Zamknij();
        delete m_zapytanie;
    } catch (...) {
        ZglosBladSzczegoly(QString(), QStringLiteral("Błąd w trakcie zakończenia procedur dostępu do danych."),
                           QStringLiteral("TZapytanie.Destroy"), true);
    }
}

void TZapytanie::UstawSQL(const QString& sql)
{
    // Unchanged text leaves an open query open, with its rows and position.
    if (m_zapytanie->SQL() != sql) {
        Zamknij();
        m_zapytanie->SetSQL(sql);
    }
    m_sql = sql;
}

bool TZapytanie::Otworz(bool zamknijNajpierw)
{
    if (zamknijNajpierw)
        Zamknij();
    return OtworzTabele(m_zapytanie, nullptr);
}

void TZapytanie::Zamknij()
{
    m_zapytanie->Close();
}
