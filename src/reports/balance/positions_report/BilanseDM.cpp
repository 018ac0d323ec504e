// The engine's state, its data sets, the valid positions of a period and the lists of a report's
// rows. The group sums and the parent sums are in BilanseDMSumy.cpp, the grid in BilanseDMSiatka.cpp.

#include "reports/balance/positions_report/BilanseDM.h"

#include "core/data/FQutilsZapytania.h"
#include "core/data/dmMainQV.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"

#include "schema/positions/DrzewoPozycji.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/DisabledControls.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/Param.h"
#include "platform/db/datasets/SqlQuery.h"

#include <functional>

namespace {

// Only describes the fields; the table itself is created by Otworz at first use. IDD points to a
// row of the report and ID_S_SPRPO to its position. The presence of POZIOM is also what makes
// Otworz sort the list.
db::MemTable* NowaLista(TdtmBilanse* modul, const char* nazwa, bool zPoziomem)
{
    auto* t = new db::MemTable(modul);
    t->SetName(QString::fromLatin1(nazwa));
    t->AddField(QStringLiteral("IDD"), db::FieldType::Integer);
    t->AddField(QStringLiteral("ID_S_SPRPO"), db::FieldType::Integer);
    if (zPoziomem)
        t->AddField(QStringLiteral("POZIOM"), db::FieldType::Integer);
    return t;
}

// A closed list is created and so starts empty whatever "wyczysc" says. An open one is emptied on
// request, and otherwise keeps its rows, so the next fill adds to them.
void Otworz(db::MemTable* lista, bool wyczysc)
{
    if (!lista->Active()) {
        lista->CreateTable();
        // The sum lists are walked deepest first.
        if (lista->FindField(QStringLiteral("POZIOM")))
            lista->SortOn(QStringLiteral("POZIOM"), db::DescendingIndex);
    } else if (wyczysc) {
        lista->EmptyTable();
    }
}

// Null while the main data module does not exist; the dictionary queries are then made without a
// connection.
db::Connection* BazaSlownikow()
{
    return dtmMainQV ? dtmMainQV->DB_QV() : nullptr;
}

// Restores the report's row by IDD when it leaves the scope.
class TPozycjaRaportu {
public:
    explicit TPozycjaRaportu(db::DataSet* raport) : m_raport(raport)
    {
        if (m_raport->Active() && !m_raport->IsEmpty() && m_raport->FindField(QStringLiteral("IDD")))
            m_idd = m_raport->FieldByName(QStringLiteral("IDD")).Value();
    }
    ~TPozycjaRaportu()
    {
        // A destructor must not let an exception out, least of all while another one is unwinding
        // the walk, so a failed Locate just leaves the report where it is.
        try {
            if (m_idd.isValid() && m_raport->Active())
                m_raport->Locate(QStringLiteral("IDD"), m_idd);
        } catch (...) {
        }
    }

private:
    db::DataSet* m_raport;
    // Stays invalid when the report was closed, empty or had no IDD, and then nothing is restored.
    QVariant m_idd;
};

// Walks the report's rows with its controls off, `wiersz` on each, once `przygotuj` has opened what
// the walk reads; the report is put back on the row it stood on. False when the report is closed,
// `przygotuj` refuses or anything fails on the way.
bool PrzejdzWiersze(db::DataSet* raport, const std::function<bool()>& przygotuj, const std::function<void()>& wiersz)
{
    if (!raport || !raport->Active())
        return false;
    try {
        // The position is noted before "przygotuj" and the walk can disturb it. Being declared
        // before the controls' guard, it is destroyed after it: the controls come back on first,
        // and then follow the return to the old row.
        TPozycjaRaportu pozycja(raport);
        if (!przygotuj())
            return false;
        db::DisabledControls bezKontrolek(raport);
        for (raport->First(); !raport->Eof(); raport->Next())
            wiersz();
        return true;
    } catch (...) {
        // Rows handled before the failure stay in the lists, so after false a caller can't count
        // on them being complete.
        return false;
    }
}

} // namespace

// All queries and lists are made before SetTabela and SetTypSpr are called, because those two
// close the queries and set their SQL.
TdtmBilanse::TdtmBilanse(QObject* owner, const QString& typSpr, const QString& tabela) : QObject(owner)
{
    setObjectName(QStringLiteral("dtmBilanse"));
    S_SPRPOZ = new db::SqlQuery(BazaSlownikow(), this);
    S_SPRPOZ->SetName(QStringLiteral("S_SPRPOZ"));
    // The whole dictionary without regard to dates, unlike S_SPRPOZ_TypAkt, which holds only the
    // positions of one type valid at the end of the period.
    S_SPRPOZ->SetSQL(QStringLiteral("SELECT ID_S_SPRPO, TYPSPR, PARENT, KOLEJ, POGRUB, MNOZNIKSUM, DOPUSZCZAZNAK FROM S_SPRPOZ"));
    S_SPRPOZ_TypAkt = new db::SqlQuery(BazaSlownikow(), this);
    S_SPRPOZ_TypAkt->SetName(QStringLiteral("S_SPRPOZ_TypAkt"));
    const auto grupa = [this](const char* nazwa) {
        auto* q = new db::SqlQuery(dtmMainQV ? dtmMainQV->DBi_QV() : nullptr, this);
        q->SetName(QString::fromLatin1(nazwa));
        return q;
    };
    GrupSumNoAbs = grupa("GrupSumNoAbs");
    GrupSumAbsPrev = grupa("GrupSumAbsPrev");
    GrupSumAbsCurr = grupa("GrupSumAbsCurr");
    Sumy = NowaLista(this, "Sumy", true);
    Boldy = NowaLista(this, "Boldy", false);
    Blokowane = NowaLista(this, "Blokowane", false);
    Szare = NowaLista(this, "Szare", false);
    Elementy = NowaLista(this, "Elementy", true);
    SetTabela(tabela);
    SetTypSpr(typSpr);
    m_rok.clear();
    m_okres.clear();
    IdVek = 0;
    IdGrupy = 0;
}

TdtmBilanse::~TdtmBilanse()
{
    ZamknijGrupSum();
    S_SPRPOZ_TypAkt->Close();
    S_SPRPOZ->Close();
}

// ---- type, table, period -------------------------------------------------------------------

void TdtmBilanse::SetTypSpr(const QString& typ)
{
    if (typ == m_typSpr)
        return;
    m_typSpr = typ;
    try {
        if (typ.size() > 4)
            throw Exception(QStringLiteral("(Długość kodu typu sprawozdania większa niż dopuszczalna.)"));
        // m_wazne and m_rodzice are copies of this query's rows, so they are dropped together with
        // it; the next OtworzPozycjeAktualne loads them again.
        S_SPRPOZ_TypAkt->Close();
        m_wazne.clear();
        m_rodzice.clear();
        // FJ takes its kinds FJZ, FJS and FJW as well.
        const QString warunek = typ == QLatin1String("FJ") ? QStringLiteral("TYPSPR LIKE :WZOR") : QStringLiteral("TYPSPR = :TYPSPR");
        // Valid means valid on the last day of the period: a position that ends the day before
        // KONIEC is left out, one that starts on that day is taken. A position with either date
        // missing is left out too.
        S_SPRPOZ_TypAkt->SetSQL(QStringLiteral("SELECT ID_S_SPRPO, PARENT, KOLEJ FROM S_SPRPOZ WHERE DPOCZ IS NOT NULL AND "
                                               "DKON IS NOT NULL AND DPOCZ <= :KONIEC AND DKON >= :KONIEC AND %1")
                                    .arg(warunek));
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmBilanse.SetTypSpr"), QStringLiteral("Błąd w trakcie wyboru typu sprawozdania."), true,
                  QString(), true);
    }
}

void TdtmBilanse::SetTabela(const QString& tabela)
{
    // Compared in upper case, so the same name in other letters does not cause the group queries
    // to be set up again.
    const QString t = tabela.toUpper();
    if (t == m_tabela)
        return;
    m_tabela = t;
    ZamknijGrupSum();
    UstawZapytaniaGrupy();
}

void TdtmBilanse::UstawOkres(const QString& rok, const QString& okres)
{
    if (rok == m_rok && okres == m_okres)
        return;
    // Both kinds of query depend on the period and are closed before it changes. m_wazne and
    // m_rodzice keep the old rows until OtworzPozycjeAktualne opens the query again.
    ZamknijGrupSum();
    S_SPRPOZ_TypAkt->Close();
    m_rok = rok.left(2);
    m_okres = okres.left(1);
    // Worked out from the shortened values, so the end date agrees with the stored year and
    // period.
    m_koniecOkresu = ::KoniecOkresu(m_rok, m_okres);
}

bool TdtmBilanse::OtworzPozycje()
{
    // The dictionary is read into memory once, at opening; while the query stays open, later calls
    // return without reading it again.
    if (!S_SPRPOZ->Active()) {
        if (!OtworzTabele(S_SPRPOZ))
            return false;
        WczytajSlownik();
    }
    return S_SPRPOZ->Active();
}

bool TdtmBilanse::OtworzPozycjeAktualne(db::DataSet* raport)
{
    // The period is taken from the row the report stands on, so all its rows are treated as one
    // period. A missing ROK or KWARTAL field leaves the module's own value in force.
    if (raport && raport->Active() && !raport->IsEmpty()) {
        const db::Field* rok = raport->FindField(QStringLiteral("ROK"));
        const db::Field* okres = raport->FindField(QStringLiteral("KWARTAL"));
        const QString r = rok ? rok->AsString().trimmed() : m_rok;
        const QString o = okres ? okres->AsString().trimmed() : m_okres;
        if (r != m_rok || o != m_okres)
            UstawOkres(r, o);
    }
    if (S_SPRPOZ_TypAkt->Active() && (m_typOtwarty != m_typSpr || m_koniecOtwarty != m_koniecOkresu))
        S_SPRPOZ_TypAkt->Close();
    if (!S_SPRPOZ_TypAkt->Active()) {
        m_wazne.clear();
        m_rodzice.clear();
        // The SQL holds only one of the two parameters, depending on the type, so each is set only
        // if found. For FJ the pattern becomes "FJ%".
        if (db::Param* typ = S_SPRPOZ_TypAkt->FindParam(QStringLiteral("TYPSPR")))
            typ->SetValue(m_typSpr);
        if (db::Param* wzor = S_SPRPOZ_TypAkt->FindParam(QStringLiteral("WZOR")))
            wzor->SetValue(m_typSpr.left(2) + QLatin1Char('%'));
        S_SPRPOZ_TypAkt->ParamByName(QStringLiteral("KONIEC")).SetValue(m_koniecOkresu);
        if (!OtworzTabele(S_SPRPOZ_TypAkt))
            return false;
        // Noted only after a successful opening, as the type and date that the rows in memory
        // really belong to.
        m_typOtwarty = m_typSpr;
        m_koniecOtwarty = m_koniecOkresu;
        WczytajWazne();
    }
    return S_SPRPOZ_TypAkt->Active();
}

void TdtmBilanse::WczytajSlownik()
{
    m_slownik.clear();
    const int id = S_SPRPOZ->FieldByName(QStringLiteral("ID_S_SPRPO")).Index();
    const int parent = S_SPRPOZ->FieldByName(QStringLiteral("PARENT")).Index();
    const int pogrub = S_SPRPOZ->FieldByName(QStringLiteral("POGRUB")).Index();
    const int mnoznik = S_SPRPOZ->FieldByName(QStringLiteral("MNOZNIKSUM")).Index();
    // Rows are read by number and field index, which leaves the query's cursor alone.
    for (int r = 0; r < S_SPRPOZ->RecordCount(); ++r) {
        Pozycja p;
        p.parent = S_SPRPOZ->valueAt(r, parent).toInt();
        p.pogrub = S_SPRPOZ->valueAt(r, pogrub).toString().trimmed().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
        const int m = qRound(S_SPRPOZ->valueAt(r, mnoznik).toDouble());
        // The multiplier is never 0, which would wipe the position out of a sum: an empty value or
        // 0.4 rounds to 0 and becomes 1, while -1 stays -1.
        p.mnoznik = m == 0 ? 1 : m;
        m_slownik.insert(S_SPRPOZ->valueAt(r, id).toInt(), p);
    }
}

void TdtmBilanse::WczytajWazne()
{
    const int id = S_SPRPOZ_TypAkt->FieldByName(QStringLiteral("ID_S_SPRPO")).Index();
    const int parent = S_SPRPOZ_TypAkt->FieldByName(QStringLiteral("PARENT")).Index();
    for (int r = 0; r < S_SPRPOZ_TypAkt->RecordCount(); ++r) {
        const int p = S_SPRPOZ_TypAkt->valueAt(r, parent).toInt();
        m_wazne.insert(S_SPRPOZ_TypAkt->valueAt(r, id).toInt(), p);
        // The set answers whether a position has a valid child without searching m_wazne. A null
        // PARENT reads as 0 and goes in as 0.
        m_rodzice.insert(p);
    }
}

// Null for a position outside the dictionary. The pointer leads into m_slownik and must not be
// kept past the next WczytajSlownik, which clears it.
const TdtmBilanse::Pozycja* TdtmBilanse::PozycjaSlownika(int pozycja) const
{
    const auto it = m_slownik.constFind(pozycja);
    return it == m_slownik.constEnd() ? nullptr : &*it;
}

// Returns 0 when there is no current row, so callers can look the result up without checking the
// report first.
int TdtmBilanse::PozycjaWiersza(const db::DataSet* raport)
{
    if (!raport || !raport->Active() || raport->IsEmpty())
        return 0;
    return raport->FieldByName(QStringLiteral("ID_S_SPRPO")).AsInteger();
}

int TdtmBilanse::IddWiersza(const db::DataSet* raport)
{
    if (!raport || !raport->Active() || raport->IsEmpty())
        return 0;
    return raport->FieldByName(QStringLiteral("IDD")).AsInteger();
}

// A valid position has its depth counted in the tree of valid ones. Any other is placed one below
// its parent: under a valid parent of depth 2 it gets 3, under a parent that is not valid 1, and
// with no parent 0.
int TdtmBilanse::PoziomWiersza(int pozycja, int parent) const
{
    if (m_wazne.contains(pozycja))
        return PoziomPozycji(m_wazne, pozycja);
    if (parent == 0)
        return 0;
    return 1 + (m_wazne.contains(parent) ? PoziomPozycji(m_wazne, parent) : 0);
}

// ---- lists -----------------------------------------------------------------------------------

void TdtmBilanse::OtworzListy()
{
    Otworz(Boldy, false);
    Otworz(Szare, false);
    Otworz(Blokowane, false);
}

void TdtmBilanse::WyczyscListy()
{
    Otworz(Boldy, true);
    Otworz(Szare, true);
    Otworz(Blokowane, true);
    // The sets repeat the tables' positions for quick lookup and must be emptied with them, or the
    // Czy... methods would answer for rows no longer listed.
    m_boldy.clear();
    m_szare.clear();
    m_blokowane.clear();
}

void TdtmBilanse::OtworzSumy()
{
    Otworz(Sumy, false);
    Otworz(Elementy, false);
}

void TdtmBilanse::WyczyscSumy()
{
    Otworz(Sumy, true);
    Otworz(Elementy, true);
    m_sumy.clear();
}

// Adds the current row to the table and its position to the matching set. Two report rows with the
// same position give two table rows but one entry in the set. "poziom" counts for Sumy only, the
// one list of these four with that field.
void TdtmBilanse::Dopisz(Lista lista, const db::DataSet* raport, int poziom)
{
    const int pozycja = PozycjaWiersza(raport);
    db::MemTable* t = lista == Lista::Sumy ? Sumy : lista == Lista::Boldy ? Boldy : lista == Lista::Blokowane ? Blokowane : Szare;
    QSet<int>& zbior = lista == Lista::Sumy ? m_sumy : lista == Lista::Boldy ? m_boldy : lista == Lista::Blokowane ? m_blokowane : m_szare;
    t->Append();
    t->FieldByName(QStringLiteral("IDD")).SetAsInteger(IddWiersza(raport));
    t->FieldByName(QStringLiteral("ID_S_SPRPO")).SetAsInteger(pozycja);
    if (lista == Lista::Sumy)
        t->FieldByName(QStringLiteral("POZIOM")).SetAsInteger(poziom);
    t->Post();
    zbior.insert(pozycja);
}

void TdtmBilanse::DodajBold(db::DataSet* raport)
{
    const int pozycja = PozycjaWiersza(raport);
    const Pozycja* p = PozycjaSlownika(pozycja);
    if (p && p->pogrub)
        Dopisz(Lista::Boldy, raport);
}

void TdtmBilanse::DodajBlokowany(db::DataSet* raport)
{
    const int pozycja = PozycjaWiersza(raport);
    // Relies on m_sumy, so the sums have to be filled before the lists; otherwise nothing is
    // blocked.
    if (m_sumy.contains(pozycja))
        Dopisz(Lista::Blokowane, raport);
}

void TdtmBilanse::DodajSzary(db::DataSet* raport)
{
    const int pozycja = PozycjaWiersza(raport);
    if (m_blokowane.contains(pozycja))
        Dopisz(Lista::Szare, raport);
}

void TdtmBilanse::DodajSume(db::DataSet* raport, int parent)
{
    const int pozycja = PozycjaWiersza(raport);
    // Only a position with a valid child gets a sum row; its depth then decides its place in the
    // list's order.
    if (!CzyRodzicWaznej(pozycja))
        return;
    Dopisz(Lista::Sumy, raport, PoziomWiersza(pozycja, parent));
}

void TdtmBilanse::DodajElement(db::DataSet*) {}

bool TdtmBilanse::WypelnijSumy(db::DataSet* raport, bool wyczysc)
{
    return PrzejdzWiersze(
        raport,
        [&] {
            if (wyczysc)
                WyczyscSumy();
            else
                OtworzSumy();
            // Both are needed: the first gives each row's parent, the second tells which positions
            // have valid children.
            return OtworzPozycje() && OtworzPozycjeAktualne(raport);
        },
        [&] {
            const Pozycja* p = PozycjaSlownika(PozycjaWiersza(raport));
            // A row unknown to the dictionary is not skipped here, it just counts as having no
            // parent; WypelnijListy does skip such rows.
            DodajSume(raport, p ? p->parent : 0);
            DodajElement(raport);
        });
}

bool TdtmBilanse::WypelnijListy(db::DataSet* raport, bool wyczysc)
{
    return PrzejdzWiersze(
        raport,
        [&] {
            if (wyczysc)
                WyczyscListy();
            else
                OtworzListy();
            return OtworzPozycje();
        },
        [&] {
            if (!PozycjaSlownika(PozycjaWiersza(raport)))
                return;
            DodajBold(raport);
            // The order matters: DodajSzary looks in m_blokowane, which the line before it may
            // just have extended with this very row.
            DodajBlokowany(raport);
            DodajSzary(raport);
        });
}

bool TdtmBilanse::WypelnijSumyIListy(db::DataSet* raport, bool wyczysc)
{
    // The sums go first because the blocked rows are chosen from them; if they fail, the lists are
    // left untouched.
    return WypelnijSumy(raport, wyczysc) && WypelnijListy(raport, wyczysc);
}

// Does in one walk what otherwise takes one for the sums and one for the lists. A blocked row is
// here written straight with its sum row, so m_sumy need not be complete beforehand. Szare and
// Elementy take no part.
bool TdtmBilanse::WypelnijWszystko(db::DataSet* raport, bool wyczysc)
{
    return PrzejdzWiersze(
        raport,
        [&] {
            Otworz(Sumy, wyczysc);
            Otworz(Boldy, wyczysc);
            Otworz(Blokowane, wyczysc);
            if (wyczysc) {
                m_sumy.clear();
                m_boldy.clear();
                m_blokowane.clear();
            }
            return OtworzPozycje() && OtworzPozycjeAktualne(raport);
        },
        [&] {
            const int id = PozycjaWiersza(raport);
            const Pozycja* p = PozycjaSlownika(id);
            if (!p)
                return;
            if (p->pogrub)
                Dopisz(Lista::Boldy, raport);
            if (CzyRodzicWaznej(id)) {
                Dopisz(Lista::Sumy, raport, PoziomWiersza(id, p->parent));
                Dopisz(Lista::Blokowane, raport);
            }
        });
}

// These four answer from the sets in memory, so they reflect the last fill and need neither an
// open query nor a current row.
bool TdtmBilanse::CzySuma(int pozycja) const { return m_sumy.contains(pozycja); }
bool TdtmBilanse::CzyBlokowany(int pozycja) const { return m_blokowane.contains(pozycja); }
bool TdtmBilanse::CzyBold(int pozycja) const { return m_boldy.contains(pozycja); }
bool TdtmBilanse::CzySzary(int pozycja) const { return m_szare.contains(pozycja); }

int ZnakKwoty(double kwota)
{
    // Zero counts as positive: 0 gives 1 and -0.01 gives -1. The result is never 0, so multiplying
    // by it keeps an amount's size.
    return kwota >= 0 ? 1 : -1;
}
