/*
 * Supports upgrade steps with three tools: a test whether a table exists, a class that adds or
 * constrains a field of an embedded table, and a class that writes verification rules. The field
 * class borrows the shared DBi_QV connection, points it at the database file that the table name
 * calls for, and puts it back when destroyed. Its caller sets the table and the field properties
 * first and then calls DodajPole, ZmienValidInteger or PoleIstnieje, which choose the file
 * themselves. The rule class keeps a flag, Poprawny, that stops further rule writing after a
 * failure.
 */
#include "uUpgradeData.h"

#include "dmHWutils.h"

#include "core/ui/FQutilsKontrolki.h"
#include "core/data/FQutilsZapytania.h"
#include "core/ui/PokazKomunikat.h"
#include "core/data/QueryVEK.h"
#include "core/errors/ZglosBlad.h"
#include "schema/ladder/BladKroku.h"
#include "core/data/dmMainQV.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QDir>
#include <QFileInfo>

// False means either that the table is missing or that the test failed, for example without an
// open connection; only the second case is reported.
bool TabelaIstnieje(const QString& nazwaTabeli, QObject* wlasciciel)
{
    try {
        if (!dtmMainQV || !dtmMainQV->DB_QV()->isOpen())
            throw db::Error(QStringLiteral("Brak połączenia z bazą danych."));
        TTableVEK tabela(dtmMainQV->DB_QV(), wlasciciel, nazwaTabeli.toUpper());
        return tabela.Exists();
    } catch (...) {
        ZglosBladKroku(QStringLiteral("uUpgradeData.TabelaIstnieje"),
                       QStringLiteral("Błąd w trakcie sprawdzania istnienia tabeli ") + nazwaTabeli);
        return false;
    }
}

// --- TBdeApiDodajPolePdx ----------------------------------------------------------------------

TBdeApiDodajPolePdx::TBdeApiDodajPolePdx(const KontekstAktualizacji& kontekst)
    : m_kontekst(kontekst), m_baza(kontekst.DBi_QV)
{
    try {
        UtworzModulHWutils();
        // A missing connection counts as server mode. The methods that change or look up a table
        // back out in that mode, which keeps them from using a null m_baza.
        TrybSerwera = kontekst.JestInterbase || !m_baza || m_baza->isServer();
        // State and file path are noted before any method can move the connection, because the
        // destructor compares against them.
        BylaPolaczona = m_baza && m_baza->isOpen();
        m_zapisanyPlik = m_baza ? m_baza->filePath() : QString();
        m_zapytanie = std::make_unique<db::SqlQuery>(m_baza);
        m_zapytanie->SetName(QStringLiteral("Zapytanie"));
    } catch (...) {
        ZglosBladKroku(QStringLiteral("FQutils.TBdeApiDodajPolePdx.Create"),
                       QStringLiteral("Nie przygotowano zmiany struktury tabel bazy danych."));
        throw;
    }
}

TBdeApiDodajPolePdx::~TBdeApiDodajPolePdx()
{
    try {
        // The query works on m_baza, so it is released before that connection may be closed.
        m_zapytanie.reset();
        // DBi_QV gets back the database and the connection state it had before.
        if (m_baza && !TrybSerwera && (m_baza->filePath() != m_zapisanyPlik || m_baza->isOpen() != BylaPolaczona)) {
            m_baza->close();
            if (BylaPolaczona && !m_zapisanyPlik.isEmpty())
                m_baza->openSqlite(m_zapisanyPlik);
        }
        // Exceptions are caught inside the destructor because one that left it would end the
        // program.
        ZwolnijModulHWutils();
    } catch (...) {
        ZglosBladKroku(QStringLiteral("TBdeApiDodajPolePdx.Destroy"),
                       QStringLiteral("Nie przywrócono połączenia z bazą danych po zmianie struktury tabel."));
    }
}

// The name is kept in upper case with its ending: "buf_qvuwagi" and "BUF_QVUWAGI.db" both become
// "BUF_QVUWAGI.DB".
void TBdeApiDodajPolePdx::UstawTabele(const QString& nazwa)
{
    QString n = nazwa.toUpper();
    if (!n.endsWith(QLatin1String(".DB")))
        n += QStringLiteral(".DB");
    m_tabela = n;
}

bool TBdeApiDodajPolePdx::UstawSciezkeTabeli()
{
    // BUF_QV is tested first because such names also begin with BUF_. BUF_QVUWAGI leads to
    // PathBufor, another BUF_ name to PathBuforIni and the rest to PathData.
    const QString n = m_tabela.toUpper();
    TabelaBuforaQV = n.startsWith(QLatin1String("BUF_QV"));
    TabelaBuforaVEK = n.startsWith(QLatin1String("BUF_")) && !TabelaBuforaQV;
    return UstawSciezkePlikow();
}

// True does not promise an open database: when the file is missing the connection is left closed,
// and PlikTabeliIstnieje then answers false. Callers thus treat a missing file like a missing
// table.
bool TBdeApiDodajPolePdx::UstawSciezkePlikow()
{
    if (TrybSerwera)
        return false;
    try {
        // The query is closed and emptied before the connection moves to another file.
        m_zapytanie->Close();
        m_zapytanie->SetSQL(QString());
        QString folder = m_kontekst.PathData;
        QString plik = TdtmMainQV::NazwaPlikuBazy();
        if (TabelaBuforaQV) {
            folder = m_kontekst.PathBufor;
            plik = TdtmMainQV::NazwaPlikuBufora();
        } else if (TabelaBuforaVEK) {
            folder = m_kontekst.PathBuforIni;
            plik = TdtmMainQV::NazwaPlikuBufora();
        }
        const QString sciezka = QDir(folder).filePath(plik);
        // No database there means no table there: nothing is created in another computer's folder.
        if (!QFileInfo::exists(sciezka)) {
            m_baza->close();
            return true;
        }
        // A connection already open on the right file is kept, so several changes in one database
        // do not reopen it each time.
        if (m_baza->filePath() != sciezka || !m_baza->isOpen())
            m_baza->openSqlite(sciezka);
        return true;
    } catch (...) {
        ZglosBladKroku(QStringLiteral("TBdeApiDodajPolePdx.UstawSciezkePlikow"),
                       QStringLiteral("Błąd w trakcie zmiany struktury danych (nieudany dostęp do bazy)."));
        return false;
    }
}

// Looks only in the file that is open now, so UstawSciezkeTabeli has to come first.
bool TBdeApiDodajPolePdx::PlikTabeliIstnieje()
{
    if (TrybSerwera || !m_baza->isOpen())
        return false;
    return m_baza->hasTable(m_tabela);
}

// Has no guard of its own; callers first make sure through PlikTabeliIstnieje that the connection
// is open and the table is there.
bool TBdeApiDodajPolePdx::maKolumne()
{
    for (const QString& k : m_baza->columns(m_tabela))
        if (k.compare(NazwaPola, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Answers 1 when the field exists, 0 when the table lacks it, -1 when there is no table, -2 in
// server mode and -3 when the database could not be reached or read. Compare with 1, since the
// negative answers would also count as true.
int TBdeApiDodajPolePdx::PoleIstnieje()
{
    if (TrybSerwera)
        return -2;
    try {
        if (!UstawSciezkeTabeli())
            return -3;
        if (!PlikTabeliIstnieje())
            return -1;
        return maKolumne() ? 1 : 0;
    } catch (...) {
        return -3;
    }
}

// Nothing to do counts as success: a missing table or a field already there answers true, which
// lets the step run again. The database is not chosen here, so a direct caller must have called
// UstawSciezkeTabeli before; DodajPole does both.
bool TBdeApiDodajPolePdx::DodajPoleBDE()
{
    if (TrybSerwera)
        return false;
    try {
        if (!PlikTabeliIstnieje() || maKolumne())
            return true;
        OpisPolaPdx opis;
        opis.nazwa = NazwaPola;
        opis.typ = TypPola;
        opis.rozmiar = RozmiarPola;
        DodajPolaPdx(m_tabela, m_baza, {opis}, {PozycjaPola});
        return true;
    } catch (...) {
        ZglosBladKroku(QStringLiteral("TDodajPolePdx.DodajPoleBDE"),
                       QStringLiteral("Nie dodano pola %1 do tabeli %2.").arg(NazwaPola, m_tabela));
        return false;
    }
}

bool TBdeApiDodajPolePdx::DodajPole()
{
    if (TrybSerwera || !UstawSciezkeTabeli())
        return false;
    return DodajPoleBDE();
}

// Accepts only the two integer types. A missing table answers true because there is nothing to
// constrain, but a table without the field answers false.
bool TBdeApiDodajPolePdx::ZmienValidIntegerBDE()
{
    if (TrybSerwera || (TypPola != fldINT16 && TypPola != fldINT32))
        return false;
    try {
        if (!PlikTabeliIstnieje())
            return true;
        if (!maKolumne())
            return false;
        return ZmienValidity();
    } catch (...) {
        ZglosBladKroku(QStringLiteral("TDodajPolePdx.ZmienValidIntegerBDE"),
                       QStringLiteral("Błąd w trakcie zmiany struktur danych (ustawianie kontroli wartości całkowitej)."));
        return false;
    }
}

// A null pointer tells UstawWarunekPolaPdx that a limit or default was not asked for. True means
// the request was passed on, not that the check is in place, because a failed rebuild is swallowed
// there.
bool TBdeApiDodajPolePdx::ZmienValidity()
{
    if (TrybSerwera)
        return false;
    try {
        // The old check of the field is replaced by the requested one.
        UstawWarunekPolaPdx(m_tabela, m_baza, NazwaPola, JestMin ? &WartoscMin : nullptr, JestMax ? &WartoscMax : nullptr,
                            JestDomyslna ? &WartoscDomyslna : nullptr, Wymagane);
        return true;
    } catch (...) {
        ZglosBladKroku(QStringLiteral("TBdeApiDodajPolePdx.ZmienValidity"),
                       QStringLiteral("Błąd w trakcie zmiany struktur danych (ustawianie kontroli wartości całkowitej)."));
        return false;
    }
}

bool TBdeApiDodajPolePdx::ZmienValidInteger()
{
    if (TrybSerwera || !UstawSciezkeTabeli())
        return false;
    return ZmienValidIntegerBDE();
}

// --- TSBledyUpdate ----------------------------------------------------------------------------

TSBledyUpdate::TSBledyUpdate(db::Connection* baza, const QString& tabelaQV, const QString& tabelaVEK)
{
    try {
        m_qv = std::make_unique<TTableVEK>(baza, nullptr, tabelaQV);
        m_vek = std::make_unique<TTableVEK>(baza, nullptr, tabelaVEK);
        // An empty table name means that this table is not wanted, so it is left closed. If a
        // wanted one cannot be opened, the object is still created, but with Poprawny false, and
        // WpiszQV then refuses to write.
        for (TTableVEK* t : {m_qv.get(), m_vek.get()}) {
            if (t->TableName().isEmpty())
                continue;
            if (!OtworzTabele(t)) {
                PokazKomunikat(QStringLiteral("Błąd w dostępie do procedur weryfikacji błędów."), 0x2 | 0x10);
                Poprawny = false;
                break;
            }
        }
    } catch (...) {
        ZglosBladKroku(QString(), QStringLiteral("Błąd w trakcie tworzenia aktualizacji procedur weryfikacji błędów."));
        throw;
    }
}

TSBledyUpdate::~TSBledyUpdate()
{
    try {
        m_qv.reset();
        m_vek.reset();
    } catch (...) {
        ZglosBladKroku(QStringLiteral("TSBledyUpdate.Destroy"),
                       QStringLiteral("Błąd w trakcie zakończenia aktualizacji procedur weryfikacji błędów."));
    }
}

// The object keeps ownership; the pointer is valid only as long as the object lives.
db::SqlTable* TSBledyUpdate::TabelaQV() const
{
    return m_qv.get();
}

db::SqlTable* TSBledyUpdate::TabelaVEK() const
{
    return m_vek.get();
}

// Fills the current row and neither opens it for editing nor posts it; that is left to the caller.
// A failure clears Poprawny, which also blocks the rules that would follow.
bool TSBledyUpdate::PrzypiszPola(db::SqlTable* t)
{
    if (t->TableName().isEmpty())
        return true;
    try {
        t->FieldByName(QStringLiteral("TYPSPR")).SetAsString(TYPSPR);
        t->FieldByName(QStringLiteral("POLE")).SetAsString(POLE);
        t->FieldByName(QStringLiteral("KOLEJN")).SetAsInteger(KOLEJN);
        t->FieldByName(QStringLiteral("FUNKCJA")).SetAsString(FUNKCJA);
        t->FieldByName(QStringLiteral("POLEOPIS")).SetAsString(POLEOPIS);
        t->FieldByName(QStringLiteral("TRESC")).SetAsString(TRESC);
        t->FieldByName(QStringLiteral("WYRAZENIE")).SetAsString(WYRAZENIE);
        t->FieldByName(QStringLiteral("ZAZNACZ")).SetAsString(ZAZNACZ);
        t->FieldByName(QStringLiteral("WARTOSC")).SetAsBoolean(WARTOSC);
        t->FieldByName(QStringLiteral("LICZBA")).SetAsBoolean(LICZBA);
        t->FieldByName(QStringLiteral("ONLINE")).SetAsBoolean(ONLINE);
        t->FieldByName(QStringLiteral("DATA_MOD")).SetValue(DATA_MOD);
        // These columns may carry an S_ prefix or be absent: DPOCZ is looked for first, then
        // S_DPOCZ, and if neither exists the value is left out.
        const QList<std::pair<const char*, QVariant>> wlasne = {
            {"SPRAWOZDAN", SPRAWOZDAN}, {"TYP", TYP}, {"PRZEKAZ", PRZEKAZ}, {"DPOCZ", DPOCZ}, {"DKON", DKON}};
        for (const auto& [nazwa, wartosc] : wlasne) {
            const QString n = QString::fromLatin1(nazwa);
            if (db::Field* f = t->FindField(n))
                f->SetValue(wartosc);
            else if (db::Field* s = t->FindField(QStringLiteral("S_") + n))
                s->SetValue(wartosc);
        }
        // Only the table opened as the second one gets these two columns.
        if (t == m_vek.get()) {
            t->FieldByName(QStringLiteral("MOZNAEDYTOWAC")).SetAsString(MOZNAEDYTOWAC);
            t->FieldByName(QStringLiteral("BYLOEDYTOWANE")).SetAsString(BYLOEDYTOWANE);
        }
        return true;
    } catch (...) {
        Poprawny = false;
        ZglosBladKroku(QStringLiteral("TSBledyUpdate.PrzypiszPola"),
                       QStringLiteral("Błąd w trakcie aktualizacji procedur weryfikacji błędów."));
        return false;
    }
}

// Updates the rule if it is there and appends it otherwise, so a repeated run adds no duplicate.
bool TSBledyUpdate::WpiszQV()
{
    // Tested before Poprawny, so an unwanted table counts as written even after an earlier
    // failure.
    if (m_qv->TableName().isEmpty())
        return true;
    if (!Poprawny)
        return false;
    bool wynik = false;
    try {
        // The four columns together name a rule; text compares exactly.
        bool znaleziony = false;
        for (m_qv->First(); !m_qv->Eof(); m_qv->Next())
            if (m_qv->FieldByName(QStringLiteral("TYPSPR")).AsString() == TYPSPR &&
                m_qv->FieldByName(QStringLiteral("POLE")).AsString() == POLE &&
                m_qv->FieldByName(QStringLiteral("KOLEJN")).AsInteger() == KOLEJN &&
                m_qv->FieldByName(QStringLiteral("FUNKCJA")).AsString() == FUNKCJA) {
                znaleziony = true;
                // Leaving the loop here keeps the cursor on the matching row, the one that Edit
                // changes below.
                break;
            }
        if (znaleziony)
            m_qv->Edit();
        else
            m_qv->Append();
        // Post follows only when the whole row could be filled; otherwise the row is still open
        // and is cancelled at the end.
        if (PrzypiszPola(m_qv.get())) {
            m_qv->Post();
            wynik = true;
        }
    } catch (...) {
        Poprawny = false;
        ZglosBladKroku(QStringLiteral("TSBledyUpdate.WpiszQV"),
                       QStringLiteral("Błąd w trakcie aktualizacji procedur weryfikacji błędów."));
    }
    // A rule that could not be written whole is dropped, never saved half-filled.
    if (m_qv->State() == db::DataSetState::Edit || m_qv->State() == db::DataSetState::Insert)
        m_qv->Cancel();
    return wynik;
}
