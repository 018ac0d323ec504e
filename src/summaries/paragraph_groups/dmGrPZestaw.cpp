/*
 * Runs a printout of the paragraph-group summaries from the period to the preview.
 * DrukujZestawienie drives it: PrzygotujWydruk has OtworzQry build and open the statements of the
 * chosen order and link dictionaries to them, then loads the template and leaves the fitting pages
 * visible. The report asks frGrpZestawGetValue for its variables, which answers for the side kept
 * in m_ostatniaStrona. The module is shared: CreateDmGrPZestaw and FreeDmGrPZestaw count its
 * users, and the period read in the constructor holds for as long as it lives.
 */
#include "dmGrPZestaw.h"

#include "framework/printing/PokazRaport.h"
#include "framework/printing/RejestrujFunkcjeFR.h"
#include "framework/printing/WczytajSzablonWydruku.h"

#include "core/data/FQutilsZapytania.h"
#include "core/data/QueryVEK.h"
#include "core/data/Zakladka.h"
#include "core/data/dmMainQV.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"
#include "core/services/TekstyKwoty.h"
#include "core/ui/PleaseWait2.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QCursor>

#include <cmath>
#include <tuple>

namespace dmgrpzestaw {

// Written without a table alias, so it fits the dictionary queries, which read one table each; the
// overlap rule is that of the summary statements.
const QString kWazny = QStringLiteral("((DPOCZ is null) or (DPOCZ <= :DKON)) and ((DKON is null) or (DKON >= :DPOCZ))");

int gLicznik = 0;

// The pages of each order: full columns, plan and execution (also Rb-50).
const int kStronyPelne[4][3] = {{0, -1, -1}, {2, 3, 4}, {8, -1, -1}, {10, -1, -1}};
// -1 marks an unused place: order 1 gives pages 5, 6 and 7 here, order 2 page 9 alone.
const int kStronyPW[4][3] = {{1, -1, -1}, {5, 6, 7}, {9, -1, -1}, {11, -1, -1}};
// One more than the highest page number in the two tables, 11.
constexpr int kLiczbaStron = 12;

} // namespace dmgrpzestaw

TdtmGrPZestaw* dtmGrPZestaw = nullptr;

// An order outside 0 to 3 gives an empty list, which keeps the tables from being read out of
// bounds.
QList<int> StronyWydrukuGrPZestaw(int kolejnosc, bool planIWykonanie, bool rb50)
{
    using namespace dmgrpzestaw;
    QList<int> w;
    if (kolejnosc < 0 || kolejnosc > 3)
        return w;
    for (int s : (planIWykonanie || rb50) ? kStronyPW[kolejnosc] : kStronyPelne[kolejnosc])
        if (s >= 0)
            w << s;
    return w;
}

// Copies the period from the main module's current row; a later change of period reaches the
// statements through a new module. Without an active period it throws, and CreateDmGrPZestaw turns
// that into a message.
TdtmGrPZestaw::TdtmGrPZestaw(QObject* owner) : QObject(owner)
{
    db::MemTable* m = dtmMainQV ? dtmMainQV->MemMain() : nullptr;
    if (!m || !m->Active())
        throw Exception(QStringLiteral("Brak bieżącego okresu."));
    m_rok = m->FieldByName(QStringLiteral("ROK")).AsString().trimmed();
    m_okres = m->FieldByName(QStringLiteral("OKRES")).AsString().trimmed();
    m_okres2 = m->FieldByName(QStringLiteral("OKRES2")).AsInteger();
    m_dpocz = m->FieldByName(QStringLiteral("DPOCZ")).AsDate();
    m_dkon = m->FieldByName(QStringLiteral("DKON")).AsDate();
    m_idVek = m->FieldByName(QStringLiteral("ID_VEK")).AsInteger();

    // The queries and the names below are paired by position, so both lists must keep the same
    // order. The names matter: the report and Zapytanie find the queries by them.
    for (db::SqlQuery** q : {&qryD1, &qryD2, &qryD3, &qryW1, &qryW2, &qryW3, &qry1, &qry2, &qry3, &qryD, &qryDG, &qryDGP, &qryJ, &qryJG, &qryJGP})
        m_zapytania.push_back(*q = Nowe(QString()));
    const char* nazwy[] = {"qryD1", "qryD2", "qryD3", "qryW1", "qryW2", "qryW3", "qry1", "qry2", "qry3",
                           "qryD",  "qryDG", "qryDGP", "qryJ", "qryJG", "qryJGP"};
    for (size_t i = 0; i < m_zapytania.size(); ++i)
        m_zapytania[i]->SetName(QLatin1String(nazwy[i]));
    S_DZIAL = Nowe(QStringLiteral("S_DZIAL"));
    S_ROZDZ = Nowe(QStringLiteral("S_ROZDZ"));
    S_PAR = Nowe(QStringLiteral("S_PAR"));
    S_GRPAR = Nowe(QStringLiteral("S_GRPAR"));
    QVDOP1 = Nowe(QStringLiteral("QVDOP1"));
    QVDOP2 = Nowe(QStringLiteral("QVDOP2"));
    qryD_S_DZIAL = Nowe(QStringLiteral("qryD_S_DZIAL"));
    qryDG_S_GRPAR = Nowe(QStringLiteral("qryDG_S_GRPAR"));
    qryDGP_S_PAR = Nowe(QStringLiteral("qryDGP_S_PAR"));
    qryJ_QVDOP = Nowe(QStringLiteral("qryJ_QVDOP"));
    qryJG_S_GRPAR = Nowe(QStringLiteral("qryJG_S_GRPAR"));
    qryJGP_S_PAR = Nowe(QStringLiteral("qryJGP_S_PAR"));
    S_PAR4 = Nowe(QStringLiteral("S_PAR4"));
    qryDGP_S_PAR4 = Nowe(QStringLiteral("qryDGP_S_PAR4"));
    qryJGP_S_PAR4 = Nowe(QStringLiteral("qryJGP_S_PAR4"));
    // The places 0, 1 and 2 are used as plain numbers in OtworzQry and in the variable handler, so
    // they cannot be reordered here alone.
    m_relacje[0] = std::make_unique<TRelacjaS_PAR4>(S_PAR4);
    m_relacje[1] = std::make_unique<TRelacjaS_PAR4>(qryDGP_S_PAR4);
    m_relacje[2] = std::make_unique<TRelacjaS_PAR4>(qryJGP_S_PAR4);
    // The fourth-digit tables are left out, as the relations look their names up.
    for (db::SqlQuery* q : {S_DZIAL, S_ROZDZ, S_PAR, S_GRPAR, QVDOP1, QVDOP2, qryD_S_DZIAL, qryDG_S_GRPAR, qryDGP_S_PAR, qryJ_QVDOP,
                            qryJG_S_GRPAR, qryJGP_S_PAR})
        m_slowniki.push_back(std::make_unique<TSlownikGrP>(q, this));
    // A dictionary with a view is not registered itself: the view bears the same name, and the
    // template has to meet the one-row view under it.
    for (db::SqlQuery* q : m_wszystkie)
        if (!Widok(q->Name()))
            m_raport.registerDataSet(q->Name(), q);
    for (const auto& s : m_slowniki)
        m_raport.registerDataSet(s->Widok()->Name(), s->Widok());
    m_raport.setOwner(this);
    m_raport.setVariableHandler([this](const QString& nazwa) { return frGrpZestawGetValue(nazwa); });
}

TdtmGrPZestaw::~TdtmGrPZestaw()
{
    // The scroll hooks hold bare pointers to the relations, so they come off while the relations
    // still exist.
    OdlaczSlowniki();
}

db::SqlQuery* TdtmGrPZestaw::Nowe(const QString& nazwa)
{
    auto* q = new db::SqlQuery(dtmMainQV->DB_QV(), this);
    q->SetName(nazwa);
    m_wszystkie.push_back(q);
    return q;
}

db::DataSet* TdtmGrPZestaw::Widok(const QString& nazwa) const
{
    for (const auto& s : m_slowniki)
        if (s->Zrodlo()->Name() == nazwa)
            return s->Widok();
    return nullptr;
}

db::SqlQuery* TdtmGrPZestaw::Zapytanie(const QString& nazwa) const
{
    for (db::SqlQuery* q : m_wszystkie)
        if (q->Name() == nazwa)
            return q;
    return nullptr;
}

// The two skip switches come from the members OtworzQry sets, not straight from the side's
// choices, so they must be set before a statement is built.
UstawieniaSQLGrPZestaw TdtmGrPZestaw::Ustawienia(const QString& strona) const
{
    const WyborStronyGrPZestaw& w = Wybor(strona);
    UstawieniaSQLGrPZestaw u;
    u.Strona = strona == QLatin1String("W") ? QStringLiteral("W") : QStringLiteral("D");
    u.Rb50 = w.Rb50;
    u.Gmina = w.Gmina;
    u.Powiat = w.Powiat;
    u.PlanIWykonanie = w.PlanIWykonanie;
    u.BezNazwJednostek = m_bezNazwJednostek;
    u.BezNazwGrup = m_bezNazwGrup;
    u.Serwer = dtmMainQV->DB_QV()->isServer();
    return u;
}

// Sets the parameters the query has and passes over the rest, so one routine serves different
// texts: the fourth-digit dictionaries have none of them, the group dictionaries just STRONA. It
// has to follow SetSQL, because it looks the parameters up in the query.
void TdtmGrPZestaw::UstawParametry(db::SqlQuery* q) const
{
    const auto ustaw = [q](const char* nazwa, const QVariant& v) {
        if (db::Param* p = q->FindParam(QLatin1String(nazwa)))
            p->SetValue(v);
    };
    ustaw("DPOCZ", m_dpocz);
    ustaw("DKON", m_dkon);
    ustaw("ID_VEK", m_idVek);
    ustaw("ROK", m_rok);
    ustaw("OKRES", m_okres);
    ustaw("OKRES2", m_okres2);
    ustaw("STRONA", m_strona);
}

void TdtmGrPZestaw::UtworzSQL(db::SqlQuery* zapytanie, const QString& strona, const QString& wybor, const QString& grupy,
                              const QString& porzadek)
{
    zapytanie->SetSQL(QString());
    zapytanie->SetSQL(TekstSQLGrPZestaw(Ustawienia(strona), wybor, grupy, porzadek));
    UstawParametry(zapytanie);
}

// The dictionaries of the side: the paragraph tables are named by the side letter.
void TdtmGrPZestaw::UstawSlowniki(const QString& strona)
{
    using namespace dmgrpzestaw;
    const QString par = strona == QLatin1String("W") ? QStringLiteral("S_PARW") : QStringLiteral("S_PARD");
    const auto ustaw = [this](db::SqlQuery* q, const QString& sql) {
        q->SetSQL(sql);
        UstawParametry(q);
    };
    // A dictionary is opened once for every master it follows, as its view stands on one row at a
    // time: S_DZIAL goes with the first level, qryD_S_DZIAL with qryD.
    for (db::SqlQuery* q : {S_DZIAL, qryD_S_DZIAL})
        ustaw(q, QStringLiteral("select DZIAL, NAZWA, DPOCZ, DKON from S_DZIAL where ") + kWazny + QStringLiteral(" order by DZIAL"));
    ustaw(S_ROZDZ, QStringLiteral("select DZIAL, ROZDZIAL, NAZWA, DPOCZ, DKON from S_ROZDZ where ") + kWazny +
                       QStringLiteral(" order by DZIAL, ROZDZIAL"));
    for (db::SqlQuery* q : {S_PAR, qryDGP_S_PAR, qryJGP_S_PAR})
        ustaw(q, QStringLiteral("select PAR, NAZWA, DPOCZ, DKON from %1 where ").arg(par) + kWazny + QStringLiteral(" order by PAR"));
    for (db::SqlQuery* q : {QVDOP1, QVDOP2, qryJ_QVDOP})
        ustaw(q, QStringLiteral("select ID_QV, ID_VEK, URZAD, DPOCZ, DKON from QVDOP where ") + kWazny +
                     QStringLiteral(" and ((ID_VEK is null) or (ID_VEK = :ID_VEK)) order by ID_QV"));
    for (db::SqlQuery* q : {S_GRPAR, qryDG_S_GRPAR, qryJG_S_GRPAR})
        ustaw(q, QStringLiteral("select ID_GRPAR, PRZEPLYW, KOD_GRPAR, NAZWA from S_GRPAR where (PRZEPLYW is null) or (PRZEPLYW = :STRONA) "
                                "order by ID_GRPAR"));
    for (db::SqlQuery* q : {S_PAR4, qryDGP_S_PAR4, qryJGP_S_PAR4})
        ustaw(q, QStringLiteral("select PAR4, NAZWA from ") + par + QStringLiteral("4 order by PAR4"));
}

// The views are unlinked and closed before the masters, so closing a master moves nothing that
// still listens.
void TdtmGrPZestaw::ZamknijQry()
{
    for (const auto& s : m_slowniki)
        s->Zamknij();
    for (db::SqlQuery* q : m_wszystkie)
        q->Close();
}

void TdtmGrPZestaw::WyczyscQry()
{
    ZamknijQry();
    for (db::SqlQuery* q : m_zapytania)
        q->SetSQL(QString());
}

void TdtmGrPZestaw::OdlaczSlowniki()
{
    for (const auto& s : m_slowniki)
        s->Odlacz();
    for (db::SqlQuery* q : {qryD1, qryW1, qry1, qryD2, qryW2, qry2, qryD3, qryW3, qry3, qryJGP, qryDGP})
        q->AfterScroll = {};
    // Without this the variable handler could go on matching a relation to a dataset of the
    // previous print.
    m_zbioryRelacji = {};
}

// A dataset shows as "(4)", a dictionary as "(5.)"; both move the same counter.
void TdtmGrPZestaw::PokazPostep(const QString& przyrostek)
{
    ++m_krok;
    if (PasekStanu)
        PasekStanu->showMessage(m_tekstStatusu + QStringLiteral("  (") + QString::number(m_krok) + przyrostek + u')');
}

// Events are processed after each opening so that the windows can repaint during a long run; a
// false return makes the caller stop opening.
bool TdtmGrPZestaw::Otworz(db::DataSet* ds, bool slownik, TBladOtwarcia* blad)
{
    if (!OtworzTabele(ds, blad))
        return false;
    if (!slownik)
        ++m_wykonane;
    QApplication::processEvents();
    PokazPostep(slownik ? QStringLiteral(".") : QString());
    return true;
}

// The relation follows the fourth digit of the dataset's rows.
void TdtmGrPZestaw::PodepnijRelacje(db::SqlQuery* zbior, int ktora)
{
    // Remembered so that the variable handler can bring the relation up to date without a scroll.
    m_zbioryRelacji[size_t(ktora)] = zbior;
    TRelacjaS_PAR4* r = m_relacje[size_t(ktora)].get();
    zbior->AfterScroll = [r](db::DataSet& ds) { r->Synchronizuj(ds); };
}

// Both sides share qry1 to qry3 for Rb-50; there the side shows in the statement's text, not in
// the query used.
std::array<db::SqlQuery*, 3> TdtmGrPZestaw::ZapytaniaPoziomow(const QString& strona) const
{
    const WyborStronyGrPZestaw& w = Wybor(strona);
    if (w.Rb50)
        return {qry1, qry2, qry3};
    if (strona == QLatin1String("W"))
        return {qryW1, qryW2, qryW3};
    return {qryD1, qryD2, qryD3};
}

QString TdtmGrPZestaw::NazwaSzablonu(const QString& strona) const
{
    const WyborStronyGrPZestaw& w = Wybor(strona);
    if (w.Rb50)
        return QStringLiteral("ZestawGrP_RB50.frf");
    return QStringLiteral("qv_") + QStringLiteral("ZestawGrP_") + (strona == QLatin1String("W") ? u'W' : u'D') + QStringLiteral(".frf");
}

// Builds and opens what one print needs and tells whether it succeeded. The sequence matters: old
// links and data go first, then come the dictionary texts, the statements, the datasets with their
// fourth-digit tables and the remaining dictionaries. The links come last, because Powiaz reads
// the rows of an open dictionary and the fields of its master. A failure, thrown or returned,
// leaves ok false and ends in the same message; datasets opened by then stay open for the caller
// to close.
bool TdtmGrPZestaw::OtworzQry(const QString& strona, db::SqlQuery* q1, db::SqlQuery* q2, db::SqlQuery* q3)
{
    m_krok = 0;
    m_tekstStatusu = PasekStanu ? PasekStanu->currentMessage() : QString();
    TBladOtwarcia blad;
    blad.ZamienNaDuze = false;   // the built text reaches the server unchanged
    bool ok = false;
    try {
        m_strona = strona == QLatin1String("W") ? QStringLiteral("W") : QStringLiteral("D");
        WyczyscQry();
        UstawSlowniki(m_strona);
        OdlaczSlowniki();
        // Every print starts with empty relations: a first row never shows the other side's name.
        for (auto& r : m_relacje)
            r->Wyczysc();
        const WyborStronyGrPZestaw& w = Wybor(m_strona);
        // Ustawienia reads these two, so they are set before the first UtworzSQL.
        m_bezNazwJednostek = w.BezNazwJednostek;
        m_bezNazwGrup = w.BezNazwGrup;

        const std::array<db::SqlQuery*, 3> poziomy{q1, q2, q3};
        // A one-character name is a level number: "2" gives poziomy[1], that is q2. A longer one
        // is looked up among the module's queries, so the table's names must match those given in
        // the constructor.
        const auto cel = [&](const ZapytanieGrPZestaw& z) -> db::SqlQuery* {
            const QString n = QLatin1String(z.Zbior);
            if (n.size() == 1)
                return poziomy[size_t(n.toInt() - 1)];
            return Zapytanie(n);
        };
        for (const ZapytanieGrPZestaw& z : ZapytaniaKolejnosci(w.Kolejnosc))
            UtworzSQL(cel(z), m_strona, LiteryGrPZestaw(z.Wybor, m_bezNazwJednostek, m_bezNazwGrup),
                      LiteryGrPZestaw(z.Grupy, m_bezNazwJednostek, m_bezNazwGrup),
                      LiteryGrPZestaw(z.Porzadek, m_bezNazwJednostek, m_bezNazwGrup));
        const auto otworz = [&](std::initializer_list<db::DataSet*> zbiory, bool slownik) {
            for (db::DataSet* ds : zbiory)
                if (!Otworz(ds, slownik, &blad))
                    return false;
            return true;
        };
        // A dataset whose rows name a fourth digit: the digit's dictionary first, then the relation
        // tied to the dataset, then the dataset.
        const auto otworzZCyfra = [&](db::SqlQuery* cyfry, db::SqlQuery* zbior, int ktora) {
            if (!otworz({cyfry}, true))
                return false;
            PodepnijRelacje(zbior, ktora);
            return otworz({zbior}, false);
        };
        // The look-ups follow their masters once they are open.
        std::vector<std::tuple<db::SqlQuery*, db::SqlQuery*, QStringList>> powiazania;
        // Links are just noted here; "DZIAL;ROZDZIAL" becomes a two-field key, "PAR" a key of one
        // field.
        const auto powiaz = [&](db::SqlQuery* slownik, db::SqlQuery* pan, const char* pola) {
            powiazania.emplace_back(slownik, pan, QString::fromLatin1(pola).split(u';'));
        };
        const auto otworzPowiazane = [&] {
            for (const auto& powiazanie : powiazania)
                if (!otworz({std::get<0>(powiazanie)}, true))
                    return false;
            return true;
        };
        switch (w.Kolejnosc) {
        case 0:
            if (!otworzZCyfra(S_PAR4, q1, 0))
                break;
            powiaz(S_DZIAL, q1, "DZIAL");
            powiaz(S_ROZDZ, q1, "DZIAL;ROZDZIAL");
            powiaz(S_PAR, q1, "PAR");
            powiaz(QVDOP1, q1, "ID_QV");
            ok = otworzPowiazane();
            break;
        case 1:
            // The chain stops at the first opening that fails, and break then leaves ok false. The
            // three datasets with fourth digits have a relation each, 0 for q3, 2 for qryJGP and 1
            // for qryDGP, so their names do not overwrite one another.
            if (!otworz({q1, q2}, false) || !otworzZCyfra(S_PAR4, q3, 0) || !otworz({qryJ, qryJG}, false) ||
                !otworzZCyfra(qryJGP_S_PAR4, qryJGP, 2) || !otworz({qryD, qryDG}, false) || !otworzZCyfra(qryDGP_S_PAR4, qryDGP, 1))
                break;
            powiaz(S_DZIAL, q1, "DZIAL");
            powiaz(S_ROZDZ, q1, "DZIAL;ROZDZIAL");
            powiaz(QVDOP1, q1, "ID_QV");
            powiaz(S_GRPAR, q2, "ID_GRPAR");
            powiaz(S_PAR, q3, "PAR");
            powiaz(qryD_S_DZIAL, qryD, "DZIAL");
            powiaz(QVDOP2, qryD, "ID_QV");
            powiaz(qryDG_S_GRPAR, qryDG, "ID_GRPAR");
            powiaz(qryDGP_S_PAR, qryDGP, "PAR");
            powiaz(qryJ_QVDOP, qryJ, "ID_QV");
            powiaz(qryJG_S_GRPAR, qryJG, "ID_GRPAR");
            powiaz(qryJGP_S_PAR, qryJGP, "PAR");
            ok = otworzPowiazane();
            break;
        // The statements of this order select neither paragraph nor fourth digit, so no relation
        // is tied.
        case 2:
            if (!otworz({q1, q2}, false))
                break;
            powiaz(S_DZIAL, q1, "DZIAL");
            powiaz(QVDOP1, q1, "ID_QV");
            powiaz(S_GRPAR, q2, "ID_GRPAR");
            ok = otworzPowiazane();
            break;
        case 3:
            // The rows carry the fourth digit without its paragraph, so S_PAR is neither opened
            // nor linked.
            if (!otworzZCyfra(S_PAR4, q1, 0))
                break;
            powiaz(S_DZIAL, q1, "DZIAL");
            powiaz(QVDOP1, q1, "ID_QV");
            ok = otworzPowiazane();
            break;
        // Nothing is opened, so an unknown order ends as a failure.
        default:
            break;
        }
        // The pairs name the dictionary's query, and its follower is found by that query. Powiaz
        // also brings the view onto the master's present row at once.
        if (ok)
            for (const auto& [slownik, pan, pola] : powiazania)
                for (const auto& s : m_slowniki)
                    if (s->Zrodlo() == slownik)
                        s->Powiaz(pan, pola);
        // The relations name the first row of each dataset before anything scrolls.
        for (size_t i = 0; i < m_zbioryRelacji.size(); ++i)
            if (ok && m_zbioryRelacji[i] && m_zbioryRelacji[i]->Active())
                m_relacje[i]->Synchronizuj(*m_zbioryRelacji[i]);
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmGrPZestaw.OtworzQry"), QStringLiteral("Błąd w trakcie dostępu do danych."), true, QString(), true);
        ok = false;
    }
    if (!ok) {
        if (PokazOpcjeSzybkosci)
            PokazOpcjeSzybkosci();
        // With the saved text cleared the status bar ends blank after a failure; after success the
        // text from before the print returns.
        m_tekstStatusu.clear();
        // The engine's resource-limit codes have no counterpart here: the advice follows every failure.
        PokazKomunikat(QStringLiteral("W przypadku nieudanego utworzenia zestawu danych\r\n"
                                      "dla wydruku proszę zrezygnować z kolejności\r\n"
                                      "wg nazw danych na wydrukach i spróbować ponownie."),
                       0x4);
    }
    m_krok = 0;
    if (PasekStanu)
        PasekStanu->showMessage(m_tekstStatusu);
    return ok;
}

// An empty side means the last one prepared. A template with fewer than 12 pages is refused, since
// a chosen number could then point at no page; every page not chosen is hidden, surplus ones
// included.
bool TdtmGrPZestaw::UkryjStronyWydruku(const QString& strona)
{
    const QString s = strona.isEmpty() ? m_ostatniaStrona : strona;
    try {
        report::Template& t = m_raport.templ();
        if (t.pageCount() < dmgrpzestaw::kLiczbaStron)
            throw Exception(QStringLiteral("Szablon wydruku ma %1 stron zamiast %2.").arg(t.pageCount()).arg(dmgrpzestaw::kLiczbaStron));
        const WyborStronyGrPZestaw& w = Wybor(s);
        const QList<int> widoczne = StronyWydrukuGrPZestaw(w.Kolejnosc, w.PlanIWykonanie, w.Rb50);
        for (int i = 0; i < t.pageCount(); ++i)
            t.setPageVisible(i, widoczne.contains(i));
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmGrPZestaw.UkryjStronyWydruku"), QStringLiteral("Błąd w trakcie konfigurowania szablonu wydruku."), true,
                  QString(), true);
        return false;
    }
}

// A value that is not finite gives 0, which UstawCzcionkeOpisow takes as keeping the template's
// size; 8.5 rounds to 9.
int TdtmGrPZestaw::Czcionka(const QString& strona) const
{
    const WyborStronyGrPZestaw& w = Wybor(strona);
    const double n = TekstNaLiczbe(w.Czcionka.trimmed());
    return std::isfinite(n) ? int(std::lround(n)) : 0;
}

// Names are compared in upper case, so the template may write them in either; an unknown name
// gives an invalid QVariant. The ending tells the side: _D and _W name a fixed one, _DW the one
// being printed.
QVariant TdtmGrPZestaw::frGrpZestawGetValue(const QString& nazwa)
{
    const QString n = nazwa.toUpper();
    const QString& s = m_ostatniaStrona;
    const WyborStronyGrPZestaw& w = Wybor(s);
    if (n == QLatin1String("DATA1"))
        return TekstKoncaOkresu(m_rok, m_okres);
    // The century is put in front, so a year kept as "24" prints as 2024.
    if (n == QLatin1String("ROK1"))
        return QStringLiteral("20") + m_rok;
    // The order must match m_relacje: place 1 is the DGP relation and place 2 the JGP one.
    const char* relacje[] = {"S_PAR4_NAZWA", "DGP_S_PAR4_NAZWA", "JGP_S_PAR4_NAZWA"};
    for (int i = 0; i < 3; ++i)
        if (n == QLatin1String(relacje[i])) {
            // The name of the row being printed, also where the engine stood on it without a scroll.
            if (db::DataSet* ds = m_zbioryRelacji[size_t(i)]; ds && ds->Active())
                m_relacje[size_t(i)]->Synchronizuj(*ds);
            return m_relacje[size_t(i)]->Nazwa();
        }
    // The lower levels are linked to their masters by key as the report prints them: nothing to refresh.
    if (n.startsWith(QLatin1String("REFRESH_")))
        return QString();
    if (n == QLatin1String("PARAGRAFY_DW"))
        return w.DrukujParagrafy;
    if (n == QLatin1String("PARAGRAFY_D"))
        return WyborD.DrukujParagrafy;
    if (n == QLatin1String("PARAGRAFY_W"))
        return WyborW.DrukujParagrafy;
    if (n == QLatin1String("NAZWAPAR_DW"))
        return w.NazwaPar;
    if (n == QLatin1String("NAZWAPAR_D"))
        return WyborD.NazwaPar;
    if (n == QLatin1String("NAZWAPAR_W"))
        return WyborW.NazwaPar;
    if (n == QLatin1String("CRLF"))
        return QStringLiteral("\r\n");
    if (n == QLatin1String("GROUPD"))
        return WyborD.Kolejnosc;
    if (n == QLatin1String("GROUPW"))
        return WyborW.Kolejnosc;
    if (n == QLatin1String("DW"))
        return s;
    if (n == QLatin1String("EXE"))
        return QStringLiteral("QV");
    if (n == QLatin1String("RB50GMINA"))
        return w.Gmina;
    if (n == QLatin1String("RB50POWIAT"))
        return w.Powiat;
    if (n == QLatin1String("FONT_D"))
        return Czcionka(QStringLiteral("D"));
    if (n == QLatin1String("FONT_W"))
        return Czcionka(QStringLiteral("W"));
    if (n == QLatin1String("FONT_DW") || n == QLatin1String("FONT_RB50"))
        return Czcionka(s);
    const std::pair<const char*, db::SqlQuery*> eof[] = {{"QRYD_EOF", qryD}, {"QRYDG_EOF", qryDG}, {"QRYDGP_EOF", qryDGP},
                                                         {"QRYJ_EOF", qryJ}, {"QRYJG_EOF", qryJG}, {"QRYJGP_EOF", qryJGP}};
    for (const auto& [nazwaEof, q] : eof)
        if (n == QLatin1String(nazwaEof))
            return JestOstatniRekord(q);
    // The template closes the wait window by evaluating this variable; the empty text leaves
    // nothing to print in its place.
    if (n == QLatin1String("PLEASEWAIT_OFF")) {
        PleaseWait2Zamknij();
        return QString();
    }
    return {};
}

// The side is stored first, because the variable handler reads it. Pages and font are set after
// the template is loaded, as they change the loaded template. A false return can leave datasets
// open; DrukujZestawienie closes them.
bool TdtmGrPZestaw::PrzygotujWydruk(const QString& strona)
{
    m_ostatniaStrona = strona == QLatin1String("W") ? QStringLiteral("W") : QStringLiteral("D");
    const std::array<db::SqlQuery*, 3> q = ZapytaniaPoziomow(m_ostatniaStrona);
    if (!OtworzQry(m_ostatniaStrona, q[0], q[1], q[2]))
        return false;
    PleaseWait2PokazKomentarz(QStringLiteral("Przygotowanie podglądu wydruku..."));
    if (ZapiszCzcionke)
        ZapiszCzcionke(m_ostatniaStrona);
    RejestrujFunkcjeFR();
    if (!WczytajSzablonWydruku(m_raport, NazwaSzablonu(m_ostatniaStrona)) || !UkryjStronyWydruku(m_ostatniaStrona))
        return false;
    UstawCzcionkeOpisow(Czcionka(m_ostatniaStrona));
    return true;
}

void TdtmGrPZestaw::UstawCzcionkeOpisow(int rozmiar)
{
    // The template's own size stays for 0; the description cells are those named "Opis...".
    if (rozmiar <= 0)
        return;
    for (report::PageSetup& strona : m_raport.templ().pages())
        for (report::Band& pasmo : strona.bands)
            for (report::ReportObject& o : pasmo.objects)
                if (o.name.startsWith(QLatin1String("Opis"), Qt::CaseInsensitive))
                    o.font.size = rozmiar;
}

// The datasets stay open until PokazRaport returns. Exceptions are caught before the closing
// calls, so the queries and the wait window are closed after success, refusal and error alike; the
// report's PLEASEWAIT_OFF may have closed the window earlier.
void TdtmGrPZestaw::DrukujZestawienie(const QString& strona, bool projekt)
{
    PleaseWait2Utworz(PasekStanu);
    PleaseWait2SchowajPaski();
    PleaseWait2SchowajCzyPrzerwac();
    PleaseWait2PokazKomentarz(QStringLiteral("Tworzenie zestawu danych dla wydruku..."));
    try {
        if (PrzygotujWydruk(strona)) {
            PleaseWait2Ukryj();
            PokazRaport(m_raport, false, projekt ? 1 : 0, WidokSzerokoscStrony, false);
        }
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmGrPZestaw.DrukujZestawienie"), QStringLiteral("Błąd w trakcie tworzenia podglądu wydruku."), true,
                  QString(), true);
    }
    ZamknijQry();
    PleaseWait2Zamknij();
}

// Creates the module for the first user and counts each further one. The count rises once
// construction has succeeded, so a failed call must not be matched by FreeDmGrPZestaw. The wait
// cursor is taken back on both paths, on failure before the message is shown.
bool CreateDmGrPZestaw()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        if (!dtmGrPZestaw) {
            dmgrpzestaw::gLicznik = 0;
            dtmGrPZestaw = new TdtmGrPZestaw();
        }
        ++dmgrpzestaw::gLicznik;
    } catch (...) {
        QApplication::restoreOverrideCursor();
        ZglosBlad(QStringLiteral("CreateDmGrPZestaw"), QStringLiteral("Błąd w trakcie tworzenia modułu dostępu do danych."), true, QString(),
                  true);
        return false;
    }
    QApplication::restoreOverrideCursor();
    return true;
}

// Each successful create needs one call. With two users the first call brings the count from 2 to
// 1 and keeps the module, the second deletes it. A surplus call finds a null pointer, which delete
// accepts, and the count goes back to 0 instead of staying at -1.
void FreeDmGrPZestaw()
{
    try {
        --dmgrpzestaw::gLicznik;
        if (dmgrpzestaw::gLicznik <= 0) {
            delete dtmGrPZestaw;
            dtmGrPZestaw = nullptr;
            dmgrpzestaw::gLicznik = 0;
        }
    } catch (...) {
        ZglosBlad(QStringLiteral("FreeDmGrPZestaw"), QStringLiteral("Błąd w trakcie usuwania modułu dostępu do danych."), true, QString(), true);
    }
}

int LicznikDmGrPZestaw()
{
    return dmgrpzestaw::gLicznik;
}
