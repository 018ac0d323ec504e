/*
 * Builds, opens, links and closes the queries behind the paragraph summaries in three layouts, and
 * drives their print and clipboard copy. The constructor only creates the queries; PrzygotujUklad
 * gives them the table, filters and period, and OtworzUklad opens them, links lines to their
 * subordinate datasets and builds the key indexes. Amounts then reach a line in one of two ways:
 * through a filter that follows the parent row, or through Ustaw, which looks the row up in an
 * index. Zrodlo, Uklad and Wybor steer every command, so they must be set before it and Uklad must
 * stay unchanged until Zamknij.
 */
#include "MorvikDM.h"

#include "MorvikDoSchowkaDRJ_d.h"
#include "MorvikDoSchowkaDR_d.h"
#include "MorvikDoSchowkaJDR_d.h"

#include "framework/printing/InicjujRaport.h"
#include "framework/printing/PokazRaport.h"
#include "framework/printing/RejestrujFunkcjeFR.h"

#include "core/data/dmMainQV.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"
#include "core/ui/PleaseWait2.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/connection/DbError.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QCursor>

namespace morvik_dm {

const char* const kIdPrzygotuj = "{6C0E3B7A-2F1D-4B8E-9A57-1D3C8E2F4A01}";
const char* const kIdOtworz = "{6C0E3B7A-2F1D-4B8E-9A57-1D3C8E2F4A02}";
const char* const kIdZamknij = "{6C0E3B7A-2F1D-4B8E-9A57-1D3C8E2F4A03}";
const char* const kIdKroki = "{6C0E3B7A-2F1D-4B8E-9A57-1D3C8E2F4A04}";
const char* const kIdPowiaz = "{6C0E3B7A-2F1D-4B8E-9A57-1D3C8E2F4A05}";
const char* const kIdUstaw = "{6C0E3B7A-2F1D-4B8E-9A57-1D3C8E2F4A06}";
// Passed to ZglosBlad as the place name in SkopiujDoSchowka, whereas the other identifiers used
// here go through Oznacz.
const char* const kIdSchowek = "{6C0E3B7A-2F1D-4B8E-9A57-1D3C8E2F4A07}";

// The tail of every amount key. Sumy, ZbudujIndeksy and Ustaw must all keep PAR before PAR4 and
// both after the line's own fields, or the lookups miss.
const QStringList kKluczP{QStringLiteral("PAR"), QStringLiteral("PAR4")};

// Qualifies each name with the alias B, so {"DZIAL", "ROZDZIAL"} becomes B.DZIAL, B.ROZDZIAL in
// the same order.
QStringList B(std::initializer_list<const char*> pola)
{
    QStringList w;
    for (const char* p : pola)
        w << QStringLiteral("B.") + QLatin1String(p);
    return w;
}

// Describes a query for lines: the keys alone, with Sumowane left at its default.
OpisZapytaniaParagrafow Linie(std::initializer_list<const char*> pola)
{
    OpisZapytaniaParagrafow o;
    o.Klucze = B(pola);
    return o;
}

// Describes a query for amounts: the line's keys extended by the paragraph pair and summing
// switched on. Sumy({"DZIAL"}) gives the keys B.DZIAL, B.PAR, B.PAR4.
OpisZapytaniaParagrafow Sumy(std::initializer_list<const char*> pola)
{
    OpisZapytaniaParagrafow o = Linie(pola);
    o.Klucze << B({"PAR", "PAR4"});
    o.Sumowane = true;
    return o;
}

QStringList Pola(const QStringList& kolumny)
{
    QStringList w;
    for (const QString& k : kolumny)
        w << k.mid(k.indexOf(u'.') + 1);
    return w;
}

// A dictionary row valid in the period (DPOCZ, DKON), of the supervising unit for QVDOP.
const QString kWazny = QStringLiteral("(DPOCZ IS NULL OR DPOCZ <= :DKON) AND (DKON IS NULL OR DKON >= :DPOCZ)");

} // namespace morvik_dm

namespace morvik_miejsca {

// Nested calls collect identifiers from the inside out: a failure in PrzygotujUklad called from
// OtworzUklad carries the identifier of the first, then of the second. Exceptions of other types
// pass through unchanged.
void Oznacz(const char* identyfikator, const std::function<void()>& cialo)
{
    try {
        cialo();
    } catch (Exception& e) {
        QApplication::restoreOverrideCursor();
        // The exception is caught by reference and changed in place, so the bare throw passes on
        // the same object with the longer text.
        DopiszDoWyjatku(e, QLatin1String(identyfikator));
        throw;
    } catch (const db::Error& e) {
        QApplication::restoreOverrideCursor();
        // A database error becomes a general Exception here, so an enclosing Oznacz handles it in
        // its first branch and appends its own identifier.
        throw Exception(e.message() + QStringLiteral("\r\n") + QLatin1String(identyfikator));
    }
}

} // namespace morvik_miejsca

// One parent-to-child link. The child's filter keeps a raw pointer to this record, so it lives
// behind a unique_ptr: its address stays the same while m_powiazania grows.
struct TMorvikDane::Powiazanie {
    db::DataSet* rodzic = nullptr;
    db::DataSet* dziecko = nullptr;
    QStringList pola;
    // Field positions in the child, found once when linking so that the filter need not search by
    // name for each row. The order matches pola and wartosci.
    QList<int> polaDziecka;
    QStringList wartosci;   // the parent's current key; empty list with `pusty`: accept nothing
    bool pusty = true;
};

TMorvikDane::TMorvikDane(QObject* owner) : QObject(owner)
{
    using namespace morvik_dm;
    try {
        db::MemTable* m = dtmMainQV ? dtmMainQV->MemMain() : nullptr;
        // The period has to be known before any query is built, because the dictionaries get their
        // dates from it at creation.
        if (!m || !m->Active())
            throw Exception(QStringLiteral("Brak bieżącego okresu."));
        m_dpocz = m->FieldByName(QStringLiteral("DPOCZ")).AsDate();
        m_dkon = m->FieldByName(QStringLiteral("DKON")).AsDate();
        m_idVek = m->FieldByName(QStringLiteral("ID_VEK")).AsInteger();
        m_rok = m->FieldByName(QStringLiteral("ROK")).AsString().trimmed();
        m_okres = m->FieldByName(QStringLiteral("OKRES")).AsString().trimmed();

        P = NoweZapytanie(QStringLiteral("P"), Linie({"PAR", "PAR4"}));
        // Ps is summed by the paragraph pair alone. Sumy would append PAR and PAR4 to keys that
        // already hold them, so the flag is set on a line description instead.
        Ps = NoweZapytanie(QStringLiteral("Ps"), [] { OpisZapytaniaParagrafow o = Linie({"PAR", "PAR4"}); o.Sumowane = true; return o; }());
        D = NoweZapytanie(QStringLiteral("D"), Linie({"DZIAL"}));
        DPs = NoweZapytanie(QStringLiteral("DPs"), Sumy({"DZIAL"}));
        DR = NoweZapytanie(QStringLiteral("DR"), Linie({"DZIAL", "ROZDZIAL"}));
        DRPs = NoweZapytanie(QStringLiteral("DRPs"), Sumy({"DZIAL", "ROZDZIAL"}));
        DRJ = NoweZapytanie(QStringLiteral("DRJ"), Linie({"DZIAL", "ROZDZIAL", "ID_QV"}));
        // The unit lines sum a unit's reports as its section line does.
        DRJP = NoweZapytanie(QStringLiteral("DRJP"), Sumy({"DZIAL", "ROZDZIAL", "ID_QV"}));
        J = NoweZapytanie(QStringLiteral("J"), Linie({"ID_QV"}));
        JPs = NoweZapytanie(QStringLiteral("JPs"), Sumy({"ID_QV"}));
        JD = NoweZapytanie(QStringLiteral("JD"), Linie({"ID_QV", "DZIAL"}));
        JDPs = NoweZapytanie(QStringLiteral("JDPs"), Sumy({"ID_QV", "DZIAL"}));
        JDR = NoweZapytanie(QStringLiteral("JDR"), Linie({"ID_QV", "DZIAL", "ROZDZIAL"}));
        JDRPs = NoweZapytanie(QStringLiteral("JDRPs"), Sumy({"ID_QV", "DZIAL", "ROZDZIAL"}));
        S_DZIAL = NowySlownik(QStringLiteral("S_DZIAL"),
                              QStringLiteral("SELECT DZIAL, NAZWA, DPOCZ, DKON FROM S_DZIAL WHERE ") + kWazny + QStringLiteral(" ORDER BY DZIAL"));
        S_ROZDZ = NowySlownik(QStringLiteral("S_ROZDZ"), QStringLiteral("SELECT DZIAL, ROZDZIAL, NAZWA, DPOCZ, DKON FROM S_ROZDZ WHERE ") +
                                                             kWazny + QStringLiteral(" ORDER BY DZIAL, ROZDZIAL"));
        QVDOP = NowySlownik(QStringLiteral("QVDOP"), QStringLiteral("SELECT ID_QV, ID_VEK, URZAD, DPOCZ, DKON FROM QVDOP WHERE ") + kWazny +
                                                         QStringLiteral(" AND (ID_VEK IS NULL OR ID_VEK = :ID_VEK) ORDER BY ID_QV"));
        // Only the QVDOP text has this parameter; the two dates common to all dictionaries are set
        // in NowySlownik.
        QVDOP->ParamByName(QStringLiteral("ID_VEK")).SetAsInteger(m_idVek);

        memP = new db::MemTable(this);
        memP->SetName(QStringLiteral("memP"));
        memP->AddField(QStringLiteral("PAR"), db::FieldType::String, 7);
        memP->AddField(QStringLiteral("PAR4"), db::FieldType::String, 1);
        memP->AddField(QStringLiteral("KOLUMNA"), db::FieldType::Integer);
        memP->AddIndex(QStringLiteral("PAR_PAR4"), QStringLiteral("PAR;PAR4"), db::UniqueIndex);
    } catch (...) {
        ZglosBlad(QStringLiteral("TMorvikDane.Create"), QStringLiteral("Błąd w trakcie dostępu do danych dla zestawienia paragrafu w jednostkach."),
                  true, QString(), true);
        // The error has already been shown, so the abort only stops the creation; the caller never
        // gets a half-built module.
        RaiseAbort(QString());
    }
}

TMorvikDane::~TMorvikDane()
{
    // The filters and scroll handlers point to the link records and to this object, so they are
    // detached while both still exist.
    RozwiazPowiazania();
}

// Creates a query without opening it and adds it to m_zapytania, the list used for lookup by name
// and for registration in the report. Its table, filters and period come later, from
// PrzygotujUklad.
db::SqlQuery* TMorvikDane::NoweZapytanie(const QString& nazwa, const OpisZapytaniaParagrafow& opis)
{
    auto* q = new db::SqlQuery(dtmMainQV->DB_QV(), this);
    q->SetName(nazwa);
    q->SetSQL(TekstZapytaniaParagrafow(*dtmMainQV->DB_QV(), opis));
    m_zapytania.push_back(q);
    return q;
}

// Binds the period's dates once, as they do not change during the module's life. A row starting on
// 1 March with no end is found for a period ending 31 March, but not for one ending on the last
// day of February. Dictionaries stay out of m_zapytania, so code that needs every dataset goes
// through them separately.
db::SqlQuery* TMorvikDane::NowySlownik(const QString& nazwa, const QString& sql)
{
    auto* q = new db::SqlQuery(dtmMainQV->DB_QV(), this);
    q->SetName(nazwa);
    q->SetSQL(sql);
    q->ParamByName(QStringLiteral("DPOCZ")).SetAsDate(m_dpocz);
    q->ParamByName(QStringLiteral("DKON")).SetAsDate(m_dkon);
    return q;
}

// The name must match exactly, including case; an unknown name gives nullptr.
db::SqlQuery* TMorvikDane::Zapytanie(const QString& nazwa) const
{
    for (db::SqlQuery* q : m_zapytania)
        if (q->Name() == nazwa)
            return q;
    for (db::SqlQuery* q : {S_DZIAL, S_ROZDZ, QVDOP})
        if (q->Name() == nazwa)
            return q;
    return nullptr;
}

// The one list of what a layout uses, shared by preparing and closing, so a query added to a
// layout must be added here too. Any number other than 0 and 1 means layout 2. Dictionaries are
// left out because they take neither the table nor the filters.
std::vector<db::SqlQuery*> TMorvikDane::ZapytaniaUkladu(int uklad) const
{
    switch (uklad) {
    case 0:
        return {P, Ps, J, JPs, JD, JDPs, JDR, JDRPs};
    case 1:
        return {P, Ps, D, DPs, DR, DRPs, DRJ, DRJP};
    default:
        return {P, Ps, D, DPs, DR, DRPs};
    }
}

bool TMorvikDane::UstalTabele()
{
    // An empty name stops the preparation. PrzygotujUklad returns nothing, so OtworzUklad and
    // LiczbaKrokowUkladu test m_tabela again after calling it.
    m_tabela = TabelaZestawieniaParagrafow(Zrodlo);
    return !m_tabela.isEmpty();
}

FiltryZestawieniaParagrafow TMorvikDane::Filtry() const
{
    return FiltryZestawieniaParagrafowDla(Wybor);
}

void TMorvikDane::UstalFiltry()
{
    const FiltryZestawieniaParagrafow f = Filtry();
    m_filtry = f.Filtry;
    m_joiny = f.Joiny;
    m_parametryFiltrow = f.Parametry;
}

void TMorvikDane::ZamknijSlowniki()
{
    for (db::SqlQuery* q : {S_DZIAL, S_ROZDZ, QVDOP})
        q->Close();
}

void TMorvikDane::PrzygotujUklad(int uklad)
{
    morvik_miejsca::Oznacz(morvik_dm::kIdPrzygotuj, [&] {
        if (!UstalTabele())
            return;
        ZamknijSlowniki();
        // Links from an earlier opening must go before the queries are set up again, or the old
        // filters would hide rows of the new result.
        RozwiazPowiazania();
        UstalFiltry();
        // Taken from the members and not from Filtry(), because UstalFiltry is virtual and an
        // override may have set different values.
        FiltryZestawieniaParagrafow f{m_filtry, m_joiny, m_parametryFiltrow};
        for (db::SqlQuery* q : ZapytaniaUkladu(uklad))
            UstawZapytanieParagrafow(*q, m_tabela, f, m_rok, m_okres);
    });
}

void TMorvikDane::PrzygotujDR() { PrzygotujUklad(2); }
void TMorvikDane::PrzygotujDRJ() { PrzygotujUklad(1); }
void TMorvikDane::PrzygotujJDR() { PrzygotujUklad(0); }

// Both datasets must already be open: the child's fields are looked up by name and the parent's
// current row gives the first key. Values are compared as trimmed text, so padding in the database
// does not matter.
void TMorvikDane::Powiaz(db::DataSet* rodzic, db::DataSet* dziecko, const QStringList& pola)
{
    auto p = std::make_unique<Powiazanie>();
    p->rodzic = rodzic;
    p->dziecko = dziecko;
    p->pola = pola;
    for (const QString& pole : pola)
        p->polaDziecka << dziecko->FieldByName(pole).Index();
    Powiazanie* w = p.get();
    // With no parent row nothing is accepted. Otherwise each linked field must equal the value
    // stored at the same position.
    dziecko->SetOnFilterRecord([w](db::DataSet& ds) {
        if (w->pusty)
            return false;
        for (int i = 0; i < w->polaDziecka.size(); ++i)
            if (ds.Fields(w->polaDziecka.at(i)).AsString().trimmed() != w->wartosci.at(i))
                return false;
        return true;
    });
    m_powiazania.push_back(std::move(p));
    // One handler serves all links of a parent, since OdswiezDzieci walks the whole list. J, for
    // instance, leads JD and QVDOP and, when filtered, JPs.
    if (!rodzic->AfterScroll)
        rodzic->AfterScroll = [this](db::DataSet& ds) { OdswiezDzieci(&ds); };
    // The child follows the parent's current row from the start.
    w->pusty = rodzic->IsEmpty();
    w->wartosci.clear();
    for (const QString& pole : pola)
        w->wartosci << (w->pusty ? QString() : rodzic->FieldByName(pole).AsString().trimmed());
    // Switching the filter off and on makes the dataset evaluate its rows again with the new key.
    dziecko->SetFiltered(false);
    dziecko->SetFiltered(true);
    // The child may already lead others: JD has JDPs and JDR linked to it in steps of their own,
    // so whatever hangs below must follow its new current row.
    OdswiezDzieci(dziecko);
}

// Copies the parent's current key into each of its links, refilters those children and goes down
// to theirs. When J moves to another unit, JD is narrowed to that unit, and then JDR to the unit
// and the first DZIAL left in JD. The links must not form a cycle, or this would not end.
void TMorvikDane::OdswiezDzieci(db::DataSet* rodzic)
{
    for (const auto& p : m_powiazania) {
        if (p->rodzic != rodzic)
            continue;
        p->pusty = !rodzic->Active() || rodzic->IsEmpty();
        p->wartosci.clear();
        for (const QString& pole : p->pola)
            p->wartosci << (p->pusty ? QString() : rodzic->FieldByName(pole).AsString().trimmed());
        // The key above is stored even for a closed child; only the refiltering needs an open one.
        if (!p->dziecko->Active())
            continue;
        p->dziecko->SetFiltered(false);
        p->dziecko->SetFiltered(true);
        OdswiezDzieci(p->dziecko);
    }
}

void TMorvikDane::RozwiazPowiazania()
{
    for (const auto& p : m_powiazania) {
        p->dziecko->SetFiltered(false);
        p->dziecko->SetOnFilterRecord({});
        p->rodzic->AfterScroll = {};
    }
    // Freed only after the loop has removed every filter that points into these records.
    m_powiazania.clear();
}

// Maps each amount key to its row number for Ustaw. The field order of every entry must repeat the
// parent fields that WydrukGetValue passes for that query, followed by the paragraph pair.
void TMorvikDane::ZbudujIndeksy()
{
    using namespace morvik_dm;
    m_indeksy.clear();
    const std::vector<std::pair<db::SqlQuery*, QStringList>> kwoty{
        {Ps, kKluczP},
        {DPs, QStringList{QStringLiteral("DZIAL")} + kKluczP},
        {DRPs, QStringList{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")} + kKluczP},
        {DRJP, QStringList{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("ID_QV")} + kKluczP},
        {JPs, QStringList{QStringLiteral("ID_QV")} + kKluczP},
        {JDPs, QStringList{QStringLiteral("ID_QV"), QStringLiteral("DZIAL")} + kKluczP},
        {JDRPs, QStringList{QStringLiteral("ID_QV"), QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")} + kKluczP}};
    // Closed queries belong to other layouts. Filtered ones are skipped because their row numbers
    // would hold only for the current parent row. Ps has no parent, so it is indexed in both
    // modes.
    for (const auto& [q, pola] : kwoty)
        if (q->Active() && !q->Filtered())
            m_indeksy[q].Zbuduj(*q, pola);
}

void TMorvikDane::OtworzUklad(int uklad, bool filtrowane)
{
    morvik_miejsca::Oznacz(morvik_dm::kIdOtworz, [&] {
        ZamknijSlowniki();
        PrzygotujUklad(uklad);
        if (m_tabela.isEmpty())
            return;
        const QStringList dz{QStringLiteral("DZIAL")};
        const QStringList dzr{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")};
        const QStringList dzrj{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("ID_QV")};
        const QStringList j{QStringLiteral("ID_QV")};
        const QStringList jd{QStringLiteral("ID_QV"), QStringLiteral("DZIAL")};
        const QStringList jdr{QStringLiteral("ID_QV"), QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")};
        // Opens an amount query and, in filtered mode, ties it to its line. In the other mode it
        // keeps all its rows and is positioned through the index.
        const auto kwoty = [&](db::SqlQuery* q, db::DataSet* rodzic, const QStringList& pola) {
            q->Open();
            if (filtrowane)
                Powiaz(rodzic, q, pola);
        };
        P->Open();
        Ps->Open();
        if (uklad == 0) {
            J->Open();
            kwoty(JPs, J, j);
            JD->Open();
            kwoty(JDPs, JD, jd);
            JDR->Open();
            kwoty(JDRPs, JDR, jdr);
            Powiaz(J, JD, j);
            Powiaz(JD, JDR, jd);
            S_ROZDZ->Open();
            S_DZIAL->Open();
            QVDOP->Open();
            // Dictionaries follow the lines in both modes, so the current dictionary row always
            // names the current line.
            Powiaz(J, QVDOP, j);
            Powiaz(JD, S_DZIAL, dz);
            Powiaz(JDR, S_ROZDZ, dzr);
        } else {
            D->Open();
            kwoty(DPs, D, dz);
            DR->Open();
            kwoty(DRPs, DR, dzr);
            Powiaz(D, DR, dz);
            if (uklad == 1) {
                DRJ->Open();
                kwoty(DRJP, DRJ, dzrj);
                Powiaz(DR, DRJ, dzr);
                QVDOP->Open();
                Powiaz(DRJ, QVDOP, j);
            }
            S_ROZDZ->Open();
            S_DZIAL->Open();
            Powiaz(D, S_DZIAL, dz);
            // ROZDZIAL is matched together with DZIAL, the pair by which the section dictionary is
            // ordered and read.
            Powiaz(DR, S_ROZDZ, dzr);
        }
        // Comes last because it depends on which queries are open and which have become filtered.
        ZbudujIndeksy();
    });
}

void TMorvikDane::OtworzQueryDR(bool filtrowane) { OtworzUklad(2, filtrowane); }
void TMorvikDane::OtworzQueryDRJ(bool filtrowane) { OtworzUklad(1, filtrowane); }

// Unlike the other two layouts, this one reports its failure itself and returns false instead of
// letting the exception out.
bool TMorvikDane::OtworzQueryJDR(bool filtrowane)
{
    try {
        OtworzUklad(0, filtrowane);
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("TMorvikDane.OtworzQueryJDR"), QStringLiteral("Błąd w trakcie dostępu do danych."), true, QString(), true);
        return false;
    }
}

void TMorvikDane::ZamknijUklad(int uklad)
{
    morvik_miejsca::Oznacz(morvik_dm::kIdZamknij, [&] {
        ZamknijSlowniki();
        // Links and indexes describe rows of the open queries, so they are dropped before those
        // are closed.
        RozwiazPowiazania();
        m_indeksy.clear();
        for (db::SqlQuery* q : ZapytaniaUkladu(uklad))
            q->Close();
        memP->Close();
    });
}

void TMorvikDane::ZamknijQueryDR() { ZamknijUklad(2); }
void TMorvikDane::ZamknijQueryDRJ() { ZamknijUklad(1); }
void TMorvikDane::ZamknijQueryJDR() { ZamknijUklad(0); }

// The result is the number of paragraphs times the number of lines plus one. In layout 1, 10
// paragraphs with 3 rows in D, 5 in DR and 20 in DRJ give 10 * (1 + 28) = 290. With no table it
// stays 0. The counted queries end up closed, so call it before opening the layout.
int TMorvikDane::LiczbaKrokowUkladu(int uklad)
{
    int wynik = 0;
    morvik_miejsca::Oznacz(morvik_dm::kIdKroki, [&] {
        PrzygotujUklad(uklad);
        if (m_tabela.isEmpty())
            return;
        const auto licz = [](db::SqlQuery* q) {
            const bool byl = q->Filtered();
            // A filter would count only the rows of one parent. The earlier state is put back on
            // success and on failure alike.
            q->SetFiltered(false);
            int n = 0;
            try {
                q->Open();
                n = q->RecordCount();
                q->Close();
            } catch (...) {
                q->Close();
                q->SetFiltered(byl);
                throw;
            }
            q->SetFiltered(byl);
            return n;
        };
        const int n = licz(P);
        const std::vector<db::SqlQuery*> linie = uklad == 0 ? std::vector<db::SqlQuery*>{J, JD, JDR}
                                                 : uklad == 1 ? std::vector<db::SqlQuery*>{D, DR, DRJ}
                                                              : std::vector<db::SqlQuery*>{D, DR};
        // Starts at one so that each paragraph has a step besides its lines; a layout without
        // lines still counts one step per paragraph.
        int suma = 1;
        for (db::SqlQuery* q : linie)
            suma += licz(q);
        wynik = n * suma;
    });
    return wynik;
}

int TMorvikDane::LiczbaKrokowDR() { return LiczbaKrokowUkladu(2); }
int TMorvikDane::LiczbaKrokowDRJ() { return LiczbaKrokowUkladu(1); }
int TMorvikDane::LiczbaKrokowJDR() { return LiczbaKrokowUkladu(0); }

void TMorvikDane::Przygotuj() { PrzygotujUklad(Uklad); }

// False can come only from layout 0; the other layouts signal failure by an exception, so a caller
// must be ready for both.
bool TMorvikDane::Otworz(bool filtrowane)
{
    if (Uklad == 0)
        return OtworzQueryJDR(filtrowane);
    OtworzUklad(Uklad, filtrowane);
    return true;
}

// Closes the layout that Uklad names now, not the one that was opened.
void TMorvikDane::Zamknij() { ZamknijUklad(Uklad); }
int TMorvikDane::LiczbaKrokow() { return LiczbaKrokowUkladu(Uklad); }

// Moves ds to the amounts for the current line and the current paragraph of P. With DZIAL 600, PAR
// 4210 and PAR4 0 the key for DPs is 600, 4210, 0. Without a parent the key is the paragraph pair
// alone, as for Ps.
void TMorvikDane::Ustaw(db::SqlQuery* ds, const QStringList& polaRodzica, db::DataSet* rodzic)
{
    morvik_miejsca::Oznacz(morvik_dm::kIdUstaw, [&] {
        // Cleared first, so every early return below counts as not found.
        m_znaleziony = false;
        if (!ds->Active() || !P->Active() || P->IsEmpty())
            return;
        QStringList klucz;
        if (rodzic) {
            if (!rodzic->Active() || rodzic->IsEmpty())
                return;
            for (const QString& pole : polaRodzica)
                klucz << rodzic->FieldByName(pole).AsString().trimmed();
        }
        klucz << P->FieldByName(QStringLiteral("PAR")).AsString().trimmed() << P->FieldByName(QStringLiteral("PAR4")).AsString().trimmed();
        auto it = m_indeksy.find(ds);
        // There is no index when the query was opened filtered or its layout is not open.
        if (it == m_indeksy.end())
            return;
        const int w = it->Znajdz(KluczParagrafow(klucz));
        // No amounts exist for this combination. ds stays on its previous row, so its values must
        // not be read without checking m_znaleziony.
        if (w < 0)
            return;
        // The index counts rows from 0 and SetRecNo from 1.
        ds->SetRecNo(w + 1);
        m_znaleziony = true;
    });
}

// Besides giving values it carries out commands: a USTAW_ name positions an amount query. The
// template must therefore evaluate it before the amount cells of the same line and before
// WIERSZ_ZNALEZIONY.
QVariant TMorvikDane::WydrukGetValue(const QString& nazwa)
{
    // Makes the names independent of letter case.
    const QString n = nazwa.toUpper();
    if (n == QLatin1String("OKRESDZIENMIESIAC"))
        return TekstKoncaOkresu(m_rok, m_okres);
    if (n == QLatin1String("OKRESROK"))
        return QStringLiteral("20") + m_rok;
    if (n == QLatin1String("DW"))
        return Zrodlo;
    // Whether the last positioning found its row: the amount cells print empty when it did not.
    if (n == QLatin1String("WIERSZ_ZNALEZIONY"))
        return m_znaleziony;
    const QString dzial = QStringLiteral("DZIAL"), rozdzial = QStringLiteral("ROZDZIAL"), idQv = QStringLiteral("ID_QV");
    if (n == QLatin1String("USTAW_PS"))
        Ustaw(Ps, {}, nullptr);
    else if (n == QLatin1String("USTAW_DPS"))
        Ustaw(DPs, {dzial}, D);
    else if (n == QLatin1String("USTAW_DRPS"))
        Ustaw(DRPs, {dzial, rozdzial}, DR);
    else if (n == QLatin1String("USTAW_DRJP"))
        Ustaw(DRJP, {dzial, rozdzial, idQv}, DRJ);
    else if (n == QLatin1String("USTAW_JPS"))
        Ustaw(JPs, {idQv}, J);
    else if (n == QLatin1String("USTAW_JDPS"))
        Ustaw(JDPs, {idQv, dzial}, JD);
    else if (n == QLatin1String("USTAW_JDRPS"))
        Ustaw(JDRPs, {idQv, dzial, rozdzial}, JDR);
    else
        return {};
    // An empty but valid text: the command prints nothing, yet differs from the invalid value
    // returned for an unknown name.
    return QString();
}

void TMorvikDane::UkryjStronyWydruku()
{
    try {
        report::Template& t = m_raport.templ();
        // The template needs one page per layout, in the order of the layout numbers. The
        // exception is caught below, reported and turned into the silent abort.
        if (t.pageCount() < 3)
            throw Exception(QStringLiteral("Szablon wydruku ma %1 stron zamiast trzech.").arg(t.pageCount()));
        const int pokazana = Uklad == 0 ? 0 : Uklad == 1 ? 1 : 2;
        // Every page is set, including the hidden ones, so a template shown earlier for another
        // layout does not keep its old page visible.
        for (int i = 0; i < t.pageCount(); ++i)
            t.setPageVisible(i, i == pokazana);
    } catch (...) {
        ZglosBlad(QStringLiteral("TMorvikDane.UkryjStronyWydruku"), QStringLiteral("Błąd w trakcie konfigurowania szablonu wydruku."), true,
                  QString(), true);
        RaiseAbort(QString());
    }
}

bool TMorvikDane::PrzygotujWydruk()
{
    PleaseWait2PokazKomentarz(QStringLiteral("Tworzenie zestawu danych dla wydruku..."));
    // Opened unfiltered, because the printed cells find their amounts through the USTAW_ variables
    // and these need the indexes.
    if (!Otworz(false))
        return false;
    PleaseWait2PokazKomentarz(QStringLiteral("Przygotowanie podglądu wydruku..."));
    RejestrujFunkcjeFR();
    // Queries of all layouts are registered, also the closed ones, since the template holds the
    // pages of all three.
    for (db::SqlQuery* q : m_zapytania)
        m_raport.registerDataSet(q->Name(), q);
    for (db::SqlQuery* q : {S_DZIAL, S_ROZDZ, QVDOP})
        m_raport.registerDataSet(q->Name(), q);
    // The line datasets as the template's data links reach them.
    const std::vector<std::pair<const char*, db::SqlQuery*>> linki{{"fsrP", P},   {"fsrD", D},   {"fsrDR", DR},  {"fsrDRJ", DRJ},
                                                                    {"fsrJ", J},   {"fsrJD", JD}, {"fsrJDR", JDR}};
    for (const auto& [nazwa, q] : linki)
        m_raport.registerDataSet(QLatin1String(nazwa), q);
    m_raport.setOwner(this);
    // The handler keeps a pointer to this module, which is sound because the report is its member
    // and does not outlive it.
    m_raport.setVariableHandler([this](const QString& nazwa) { return WydrukGetValue(nazwa); });
    if (!InicjujRaport(m_raport, QStringLiteral("qv_WEK.frf")))
        return false;
    UkryjStronyWydruku();
    return true;
}

void TMorvikDane::Drukuj(bool projekt)
{
    try {
        if (!PrzygotujWydruk()) {
            // Part of the layout may already be open when the preparation stops, so it is closed
            // here as well.
            Zamknij();
            return;
        }
        PleaseWait2Ukryj();
        PokazRaport(m_raport, false, projekt ? 1 : 0, 0, false);
        Zamknij();
    } catch (...) {
        // A second failure while closing is dropped, so that the report below concerns the one
        // that broke the print.
        try {
            Zamknij();
        } catch (...) {
        }
        ZglosBlad(QStringLiteral("TMorvikDane.Drukuj"), QStringLiteral("Błąd w trakcie tworzenia podglądu wydruku."), true, QString(), true);
    }
}

// Picks the copying class by layout, with any number other than 0 and 1 treated as layout 2.
// Failures are reported here and do not reach the caller.
void TMorvikDane::SkopiujDoSchowka()
{
    try {
        std::unique_ptr<TMorvikDoSchowka> kopia;
        if (Uklad == 0)
            kopia = std::make_unique<TMorvikDoSchowkaJDR>(this);
        else if (Uklad == 1)
            kopia = std::make_unique<TMorvikDoSchowkaDRJ>(this);
        else
            kopia = std::make_unique<TMorvikDoSchowkaDR>(this);
        kopia->Skopiuj();
    } catch (...) {
        ZglosBlad(QLatin1String(morvik_dm::kIdSchowek), QStringLiteral("Błąd (logowany) w trakcie kopiowania zestawienia do schowka windowsowego."),
                  true, QString(), true);
    }
}
