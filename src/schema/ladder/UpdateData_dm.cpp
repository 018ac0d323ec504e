/*
 * Gives upgrade steps three helpers over TQueryVEK: for print template versions, for check rules
 * and for single table columns. The first two look a row up by its key and then update or insert
 * it; the rule helper builds its statements once and reads the values from the caller's record at
 * each Apdejt. The column helper compares the table's columns with the wanted state before
 * altering them, so a repeated call finds finished work and goes on. Errors go to ZglosBladKroku;
 * the working methods then return false, while construction throws.
 */
#include "UpdateData_dm.h"

#include "PrzerwanieAktualizacji.h"
#include "uUpgradeData.h"

#include "core/errors/BladKrytyczny.h"
#include "core/data/FQutilsTransakcje.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "schema/ladder/BladKroku.h"

namespace {
const QString kBladTworzenia = QStringLiteral("Błąd w trakcie tworzenia procedur dostępu do danych.");
}

// --- TApdejtObiektyWersje ---------------------------------------------------------------------

TApdejtObiektyWersje::TApdejtObiektyWersje(db::Connection* baza)
{
    try {
        m_q = std::make_unique<TQueryVEK>(baza, nullptr);
    } catch (...) {
        // Reported and then thrown on: a constructor that throws leaves no object, so the other
        // methods can count on m_q being set.
        ZglosBladKroku(QStringLiteral("TApdejtObiektyWersje.Create"), kBladTworzenia);
        throw;
    }
}

TApdejtObiektyWersje::~TApdejtObiektyWersje()
{
    // An exception that left a destructor would end the program, so a failing Close is swallowed.
    try {
        m_q->Close();
    } catch (...) {
    }
}

void TApdejtObiektyWersje::SetNazwaFunkcji(const QString& nazwa)
{
    m_q->NazwaFunkcji = nazwa;
}

void TApdejtObiektyWersje::SetKomunikat(const QString& komunikat)
{
    m_q->Komunikat = komunikat;
}

// Brings one version row to the object name and dates held in the fields, keyed by the version
// name without regard to case. True also means that the row already matched and nothing was
// written.
bool TApdejtObiektyWersje::Apdejt()
{
    try {
        m_q->Close();
        m_q->SetSQL(QStringLiteral("SELECT NazwaObiektu, NazwaWersjiObiektu, DataOd, DataDo FROM S_OBIEKTYWERSJE "
                                   "WHERE UPPER(NazwaWersjiObiektu) = UPPER(:NAZWA)"));
        m_q->ParamByName(QStringLiteral("NAZWA")).SetAsString(NazwaWersjiObiektu.toUpper());
        m_q->Open();
        if (!m_q->IsEmpty()) {
            // The object name is compared without case, the dates exactly. They are read while the
            // result is open, before the Close that precedes the next statement.
            const bool taSama = m_q->FieldByName(QStringLiteral("NazwaObiektu")).AsString().compare(NazwaObiektu, Qt::CaseInsensitive) == 0 &&
                                m_q->FieldByName(QStringLiteral("DataOd")).AsDate() == DataOd &&
                                m_q->FieldByName(QStringLiteral("DataDo")).AsDate() == DataDo;
            m_q->Close();
            if (!taSama) {
                // The version name is just the key here, so a row found under another letter case
                // keeps its stored spelling.
                m_q->SetSQL(QStringLiteral("UPDATE S_OBIEKTYWERSJE SET NazwaObiektu = :OBIEKT, DataOd = :OD, DataDo = :DO "
                                           "WHERE UPPER(NazwaWersjiObiektu) = UPPER(:NAZWA)"));
                m_q->ParamByName(QStringLiteral("OBIEKT")).SetAsString(NazwaObiektu);
                m_q->ParamByName(QStringLiteral("OD")).SetAsDate(DataOd);
                m_q->ParamByName(QStringLiteral("DO")).SetAsDate(DataDo);
                m_q->ParamByName(QStringLiteral("NAZWA")).SetAsString(NazwaWersjiObiektu.toUpper());
                m_q->ExecSQL();
            }
        } else {
            m_q->Close();
            m_q->SetSQL(QStringLiteral("INSERT INTO S_OBIEKTYWERSJE (NazwaObiektu, NazwaWersjiObiektu, DataOd, DataDo) "
                                       "VALUES (:OBIEKT, :NAZWA, :OD, :DO)"));
            m_q->ParamByName(QStringLiteral("OBIEKT")).SetAsString(NazwaObiektu);
            m_q->ParamByName(QStringLiteral("NAZWA")).SetAsString(NazwaWersjiObiektu);
            m_q->ParamByName(QStringLiteral("OD")).SetAsDate(DataOd);
            m_q->ParamByName(QStringLiteral("DO")).SetAsDate(DataDo);
            m_q->ExecSQL();
        }
        m_q->Close();
        return true;
    } catch (...) {
        ZglosBladKroku(m_q->NazwaFunkcji, m_q->Komunikat, QStringLiteral("TApdejtObiektyWersje.Apdejt"));
        return false;
    }
}

// Renames the row of the previous version name and sets its object and dates. On a repeated run
// the old name is gone, so Apdejt takes over, finds the row under the new name and leaves it if it
// matches.
bool TApdejtObiektyWersje::ZmienWersje()
{
    try {
        m_q->Close();
        m_q->SetSQL(QStringLiteral("SELECT NazwaWersjiObiektu FROM S_OBIEKTYWERSJE WHERE UPPER(NazwaWersjiObiektu) = UPPER(:NAZWA)"));
        m_q->ParamByName(QStringLiteral("NAZWA")).SetAsString(NazwaWersjiObiektuPoprzednia.toUpper());
        m_q->Open();
        const bool jest = !m_q->IsEmpty();
        m_q->Close();
        // Covers both a finished rename and a database that had no such version: Apdejt looks for
        // the new name and inserts it if missing.
        if (!jest)
            return Apdejt();
        m_q->SetSQL(QStringLiteral("UPDATE S_OBIEKTYWERSJE SET NazwaObiektu = :OBIEKT, NazwaWersjiObiektu = :NOWA, "
                                   "DataOd = :OD, DataDo = :DO WHERE UPPER(NazwaWersjiObiektu) = UPPER(:POPRZEDNIA)"));
        m_q->ParamByName(QStringLiteral("OBIEKT")).SetAsString(NazwaObiektu);
        m_q->ParamByName(QStringLiteral("NOWA")).SetAsString(NazwaWersjiObiektu);
        m_q->ParamByName(QStringLiteral("OD")).SetAsDate(DataOd);
        m_q->ParamByName(QStringLiteral("DO")).SetAsDate(DataDo);
        m_q->ParamByName(QStringLiteral("POPRZEDNIA")).SetAsString(NazwaWersjiObiektuPoprzednia.toUpper());
        m_q->ExecSQL();
        return true;
    } catch (...) {
        ZglosBladKroku(m_q->NazwaFunkcji, m_q->Komunikat, QStringLiteral("TApdejtObiektyWersje.ZmienWersje"));
        return false;
    }
}

// --- rules ------------------------------------------------------------------------------------

void WyczyscRegule(TSBledyRec& r)
{
    // Assigned in place, so the record keeps its address and a TApdejtSBledy pointing at it sees
    // the cleared fields. Filling a rule after this call leaves no values of the rule before.
    r = TSBledyRec();
}

// The record belongs to the caller: its address is kept, so it must not be null and must outlive
// the calls of Apdejt. One object can write many rules by refilling the same record.
TApdejtSBledy::TApdejtSBledy(db::Connection* baza, TSBledyRec* regula) : m_regula(regula)
{
    try {
        m_q = std::make_unique<TQueryVEK>(baza, nullptr);
    } catch (...) {
        ZglosBladKroku(QStringLiteral("TApdejtSBledy.Create"), kBladTworzenia);
        RaiseAbort(QString());
    }
}

TApdejtSBledy::~TApdejtSBledy()
{
    try {
        m_q->Close();
    } catch (...) {
    }
}

// Called from the derived constructors, not from the base one: while the base is being
// constructed, a virtual call does not reach the derived class's UstawNazweTabeli.
void TApdejtSBledy::Przygotuj()
{
    try {
        // The table name comes first, because the existence check and the three statements below
        // all use it.
        m_tabela = UstawNazweTabeli();
        // Found out once, at construction: a table created later is not noticed by this object,
        // whose Apdejt goes on failing.
        m_tabelaIstnieje = m_q->connection() && m_q->connection()->isOpen() && m_q->connection()->hasTable(m_tabela);
        m_wybor = UstawSQLWyboru();
        m_aktualizacja = UstawSQLAktualizacji();
        m_dopisanie = UstawSQLDopisania();
    } catch (...) {
        ZglosBladKroku(QStringLiteral("TApdejtSBledy.Create"), kBladTworzenia);
        RaiseAbort(QString());
    }
}

void TApdejtSBledy::SetNazwaFunkcji(const QString& nazwa)
{
    m_q->NazwaFunkcji = nazwa;
}

void TApdejtSBledy::SetKomunikat(const QString& komunikat)
{
    m_q->Komunikat = komunikat;
}

namespace {
// The columns outside the key. Each name also serves as a parameter name, so a column added here
// needs its assignment in PrzypiszParametry too.
const QStringList kKolumnyAktualizacji = {"POLEOPIS", "TRESC", "WYRAZENIE", "ZAZNACZ", "SPRAWOZDAN", "WARTOSC", "LICZBA",
                                          "FORMULARZ", "TYP", "OnLine", "DATA_MOD", "PRZEKAZ", "ZRODLO", "DPOCZ", "DKON"};
const QStringList kKolumnyVEK = {"MOZNAEDYTOWAC", "BYLOEDYTOWANE", "S_UWAGI"};
// These four columns together identify a rule; the leading space separates the clause from the
// text before it.
const QString kWarunekReguly =
    QStringLiteral(" WHERE TYPSPR = :TYPSPR AND POLE = :POLE AND KOLEJN = :KOLEJN AND FUNKCJA = :FUNKCJA");
} // namespace

QString TApdejtSBledy::UstawSQLWyboru() const
{
    return QStringLiteral("SELECT * FROM %1").arg(db::Connection::sqlTableName(m_tabela)) + kWarunekReguly;
}

QString TApdejtSBledy::UstawSQLAktualizacji() const
{
    QStringList kolumny = kKolumnyAktualizacji;
    if (TylkoVEK())
        kolumny += kKolumnyVEK;
    QStringList ustaw;
    // Both markers take the same name: TRESC gives "TRESC = :TRESC".
    for (const QString& k : kolumny)
        ustaw << QStringLiteral("%1 = :%1").arg(k);
    return QStringLiteral("UPDATE %1 SET %2").arg(db::Connection::sqlTableName(m_tabela), ustaw.join(QStringLiteral(", "))) +
           kWarunekReguly;
}

QString TApdejtSBledy::UstawSQLDopisania() const
{
    // The key columns are in the INSERT list but not in the SET list, since an update finds the
    // row by them and leaves them unchanged.
    QStringList kolumny = QStringList{"TYPSPR", "POLE", "KOLEJN", "FUNKCJA"} + kKolumnyAktualizacji;
    if (TylkoVEK())
        kolumny += kKolumnyVEK;
    QStringList wartosci;
    // Built from the same list as the column names, so the order of values follows the order of
    // columns.
    for (const QString& k : kolumny)
        wartosci << QLatin1Char(':') + k;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(db::Connection::sqlTableName(m_tabela), kolumny.join(QLatin1Char(',')), wartosci.join(QLatin1Char(',')));
}

// Fills the parameters of whichever statement is set, update or insert. A parameter the statement
// lacks is passed over. On an error it reports and returns false, and Apdejt then does not execute
// the statement.
bool TApdejtSBledy::PrzypiszParametry()
{
    try {
        const TSBledyRec& r = *m_regula;
        // A width above 0 cuts the text to that many characters, 0 passes it whole: a TRESC of 300
        // characters is stored as its first 255.
        auto tekst = [this](const char* nazwa, const QString& wartosc, int szerokosc) {
            if (db::Param* p = m_q->FindParam(QString::fromLatin1(nazwa)))
                p->SetAsString(szerokosc > 0 ? wartosc.left(szerokosc) : wartosc);
        };
        auto wartosc = [this](const char* nazwa, const QVariant& v) {
            if (db::Param* p = m_q->FindParam(QString::fromLatin1(nazwa)))
                p->SetValue(v);
        };
        tekst("TYPSPR", r.TYPSPR, 0);
        // The widths of POLE (15) and FUNKCJA (24) must equal those in Apdejt's lookup. If they
        // differed, a longer value would be stored under one key and looked up under another, and
        // the rule would be inserted again.
        tekst("POLE", r.POLE, 15);
        wartosc("KOLEJN", r.KOLEJN);
        tekst("FUNKCJA", r.FUNKCJA, 24);
        tekst("POLEOPIS", r.POLEOPIS, 12);
        tekst("TRESC", r.TRESC, 255);
        tekst("WYRAZENIE", r.WYRAZENIE, 120);
        tekst("ZAZNACZ", r.ZAZNACZ, 80);
        tekst("SPRAWOZDAN", r.SPRAWOZDAN, 5);
        wartosc("WARTOSC", r.WARTOSC);
        wartosc("LICZBA", r.LICZBA);
        tekst("FORMULARZ", r.FORMULARZ, 8);
        tekst("TYP", r.TYP, 1);
        wartosc("OnLine", r.ONLINE);
        // An invalid date goes in as an empty QVariant instead of a QDate; DPOCZ and DKON are
        // treated alike.
        wartosc("DATA_MOD", r.DATA_MOD.isValid() ? QVariant(r.DATA_MOD) : QVariant());
        tekst("PRZEKAZ", r.PRZEKAZ, 1);
        tekst("ZRODLO", r.ZRODLO, 5);
        wartosc("DPOCZ", r.DPOCZ.isValid() ? QVariant(r.DPOCZ) : QVariant());
        wartosc("DKON", r.DKON.isValid() ? QVariant(r.DKON) : QVariant());
        if (TylkoVEK()) {
            tekst("MOZNAEDYTOWAC", r.MOZNAEDYTOWAC, 0);
            tekst("BYLOEDYTOWANE", r.BYLOEDYTOWANE, 0);
            tekst("S_UWAGI", r.S_UWAGI, 0);
        }
        return true;
    } catch (...) {
        ZglosBladKroku(m_q->NazwaFunkcji, m_q->Komunikat, NazwaPrzypisania());
        return false;
    }
}

// Looks the rule up by its key, chooses the update or the insert, and returns true once the
// statement has run.
bool TApdejtSBledy::Apdejt()
{
    bool wynik = false;
    try {
        // The abort is caught below in this method, so the caller sees a reported error and false,
        // not an exception.
        if (!m_tabelaIstnieje)
            RaiseAbort(QStringLiteral("Tabela ") + m_tabela + QStringLiteral(" nie istnieje."));
        m_q->Close();
        m_q->SetSQL(m_wybor);
        m_q->ParamByName(QStringLiteral("TYPSPR")).SetAsString(m_regula->TYPSPR);
        m_q->ParamByName(QStringLiteral("POLE")).SetAsString(m_regula->POLE.left(15));
        m_q->ParamByName(QStringLiteral("KOLEJN")).SetAsInteger(m_regula->KOLEJN);
        m_q->ParamByName(QStringLiteral("FUNKCJA")).SetAsString(m_regula->FUNKCJA.left(24));
        m_q->Open();
        // Read before Close, since the same query object then takes the next statement.
        const bool jest = !m_q->IsEmpty();
        m_q->Close();
        m_q->SetSQL(jest ? m_aktualizacja : m_dopisanie);
        if (PrzypiszParametry()) {
            m_q->ExecSQL();
            wynik = true;
        }
    } catch (...) {
        ZglosBladKroku(m_q->NazwaFunkcji, m_q->Komunikat, QStringLiteral("TApdejtSBledy.Apdejt"), false);
        wynik = false;
    }
    // Closed in a try of its own, so a failure here does not change the result already reached.
    try {
        m_q->Close();
    } catch (...) {
    }
    return wynik;
}

TApdejtSBledyVEK::TApdejtSBledyVEK(db::Connection* baza, TSBledyRec* regula) : TApdejtSBledy(baza, regula)
{
    // By now the base part is complete and virtual calls reach this class, so Przygotuj gets the
    // table name given below.
    Przygotuj();
}

QString TApdejtSBledyVEK::UstawNazweTabeli() const
{
    return JestInterbase() ? QStringLiteral("S_BLEDY") : QStringLiteral("S_BLEDY.DB");
}

TApdejtSBledyQV::TApdejtSBledyQV(db::Connection* baza, TSBledyRec* regula) : TApdejtSBledy(baza, regula)
{
    Przygotuj();
}

QString TApdejtSBledyQV::UstawNazweTabeli() const
{
    return JestInterbase() ? QStringLiteral("QVS_BLEDY") : QStringLiteral("QVS_BLEDY.DB");
}

// --- TQueryFBapdejt ---------------------------------------------------------------------------

TQueryFBapdejt::TQueryFBapdejt(db::Connection* baza) : TQueryVEK(baza, nullptr) {}

void TQueryFBapdejt::SetTabela(const QString& tabela)
{
    // A name that differs just in letter case counts as the same, and the earlier spelling stays.
    if (tabela.compare(m_tabela, Qt::CaseInsensitive) != 0)
        m_tabela = tabela;
}

void TQueryFBapdejt::SetPole(const QString& pole)
{
    if (pole.compare(m_pole, Qt::CaseInsensitive) != 0)
        m_pole = pole;
}

QStringList TQueryFBapdejt::kolumny()
{
    return connection()->columns(m_tabela);
}

bool TQueryFBapdejt::jestKolumna(const QStringList& kolumny) const
{
    // Compared without case, so a field set as "Kwota7" matches a column listed as "KWOTA7".
    for (const QString& k : kolumny)
        if (k.compare(m_pole, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TQueryFBapdejt::zglos(const QString& operacja)
{
    // The function name and message are those the step set on this query; the operation tells
    // which method failed.
    ZglosBladKroku(NazwaFunkcji, Komunikat, QStringLiteral("TQueryFBapdejt.") + operacja);
}

namespace {
// The step's own texts become SQL; they are program constants, never user input.
QString Sprawdzona(const QString& identyfikator)
{
    return db::Connection::sqlTableName(identyfikator);
}
} // namespace

// Adds the column if it is missing, then moves and fills it. If the move answers false, the fill
// is skipped and the result is false.
bool TQueryFBapdejt::DodajPole()
{
    bool wynik = false;
    try {
        if (!jestKolumna(kolumny())) {
            connection()->exec(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(Sprawdzona(m_tabela), Sprawdzona(m_pole), TypPola));
            // Inside the condition, so a column that was already there does not count as a change.
            PunktPrzerwaniaAktualizacji();
        }
        // The server appends the column; the move and the fill are the same whether this start or
        // the next one (after a kill right after the addition) makes them.
        wynik = PrzesunPole() && WstawWartosc();
    } catch (...) {
        zglos(QStringLiteral("DodajPole"));
        wynik = false;
    }
    // Reached after success and failure alike, so the query is left without a statement.
    SetSQL(QString());
    return wynik;
}

bool TQueryFBapdejt::PrzesunPole()
{
    // Zero or less means that no place was asked for, which counts as success.
    if (Pozycja <= 0)
        return true;
    // ALTER COLUMN ... POSITION is server syntax, so a requested place gives false elsewhere.
    if (!JestInterbase() || !connection()->isServer())
        return false;
    try {
        const QStringList k = kolumny();
        if (!jestKolumna(k))
            return false;
        // Positions count from 1; one past the last column means the last place.
        const int cel = std::min(Pozycja, int(k.size()));
        // With 25 columns and Pozycja 27, cel is 25 and index 24 is checked: a column just
        // appended there needs no ALTER. With Pozycja 3 index 2 holds another column, so the move
        // runs.
        if (k.value(cel - 1).compare(m_pole, Qt::CaseInsensitive) != 0) {
            connection()->exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 POSITION %3").arg(Sprawdzona(m_tabela), Sprawdzona(m_pole)).arg(cel));
            PunktPrzerwaniaAktualizacji();
        }
        return true;
    } catch (...) {
        zglos(QStringLiteral("PrzesunPole"));
        return false;
    }
}

bool TQueryFBapdejt::WstawWartosc()
{
    // Wartosc is put into the statement as SQL text, so a string value must bring its own quotes.
    // Empty means nothing to fill.
    if (Wartosc.isEmpty())
        return true;
    try {
        // Just the nulls are filled, so values already entered survive a repeated run. A missing
        // column is passed over and the answer is still true.
        if (jestKolumna(kolumny()))
            connection()->exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL").arg(Sprawdzona(m_tabela), Sprawdzona(m_pole), Wartosc));
        return true;
    } catch (...) {
        zglos(QStringLiteral("WstawWartosc"));
        return false;
    }
}

bool TQueryFBapdejt::UsunPole()
{
    try {
        // A column already gone counts as success, so the step can be repeated after an
        // interruption.
        if (jestKolumna(kolumny())) {
            connection()->exec(QStringLiteral("ALTER TABLE %1 DROP %2").arg(Sprawdzona(m_tabela), Sprawdzona(m_pole)));
            PunktPrzerwaniaAktualizacji();
        }
        return true;
    } catch (...) {
        zglos(QStringLiteral("UsunPole"));
        return false;
    }
}
