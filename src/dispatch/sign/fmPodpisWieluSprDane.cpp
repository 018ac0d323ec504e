/*
 * Reads the units, reports and signatures of one year and period into three memory tables and
 * keeps the clerk's marks on them. memSprawozd normally follows memJednostki, so it shows the
 * reports of the current unit; work on all reports first lifts that link with
 * PokazWszystkieSprawozdania(true) and afterwards sets it again. Such work also runs between
 * WylaczZdarzenia and WlaczZdarzenia, which nest, so that grids do not follow each step and posted
 * unit marks do not spread to reports. Wczytaj fills the tables in a fixed order, because reports
 * are limited to the accepted units, signatures are written into report rows and the counts are
 * taken from both.
 */
#include "fmPodpisWieluSprDane.h"

#include "core/users/Uprawnienia.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QScopeGuard>

#include <array>
#include <memory>

namespace fm_podpis_wielu_spr_dane {

// Sizes of the NAZWASPR and PODPISY fields; longer text is cut to them before it is stored.
constexpr int kDlugoscNazwySpr = 150;
constexpr int kDlugoscPodpisow = 210;

const QString kIdQv = QStringLiteral("ID_QV");
const QString kIdSpraw = QStringLiteral("IDSPRAW");
const QString kZaznaczone = QStringLiteral("ZAZNACZONE");
const QString kDataZak = QStringLiteral("DATAZAK");
const QString kPodpis = QStringLiteral("PODPIS");
const QString kPodpisy = QStringLiteral("PODPISY");

// A statement of the year and period, opened.
std::unique_ptr<db::SqlQuery> Zapytanie(db::Connection* baza, const QString& sql, const QString& rok, const QString& okres)
{
    auto q = std::make_unique<db::SqlQuery>(baza);
    q->SetSQL(sql);
    // A parameter is set just where the statement has it, so a query without a year or period,
    // such as the one on S_SPRCZAST, can go through here too.
    if (q->FindParam(QStringLiteral("ROK")))
        q->ParamByName(QStringLiteral("ROK")).SetAsString(rok);
    if (q->FindParam(QStringLiteral("OKRES")))
        q->ParamByName(QStringLiteral("OKRES")).SetAsString(okres);
    q->Open();
    return q;
}

QString Tekst(const db::DataSet& q, const QString& pole)
{
    return q.FieldByName(pole).AsString().trimmed();
}

// The mark of the current record, posted only when it changes.
void UstawZaznaczenie(db::MemTable& t, bool zaznaczone)
{
    // A post runs the table's handlers, so an unchanged mark spares them as well. The stored mark
    // can differ from the one asked for, since BeforePost of memSprawozd may take it off again.
    if (t.FieldByName(kZaznaczone).AsBoolean() == zaznaczone)
        return;
    t.Edit();
    t.FieldByName(kZaznaczone).SetAsBoolean(zaznaczone);
    t.Post();
}

} // namespace fm_podpis_wielu_spr_dane

bool MaDateZakonczenia(const QDate& dataZak)
{
    // An invalid date and 1899-12-30 itself both count as no date; 1899-12-31 is the first day
    // that passes.
    return dataZak.isValid() && dataZak > QDate(1899, 12, 30);
}

TDanePodpisuWielu::TDanePodpisuWielu(db::Connection* baza, QObject* parent)
    : QObject(parent), memJednostki(new db::MemTable(this)), memSprawozd(new db::MemTable(this)),
      memPodpis(new db::MemTable(this)), m_baza(baza)
{
    using namespace fm_podpis_wielu_spr_dane;
    using db::FieldType;
    memJednostki->SetName(QStringLiteral("memJednostki"));
    memJednostki->AddField(kIdQv, FieldType::Integer);
    memJednostki->AddField(QStringLiteral("NAZWA"), FieldType::String, 255);
    memJednostki->AddField(kZaznaczone, FieldType::Boolean);
    memJednostki->AddField(QStringLiteral("ALL"), FieldType::Integer);
    memJednostki->AddField(QStringLiteral("POD"), FieldType::Integer);
    memJednostki->AddField(QStringLiteral("ZA"), FieldType::Integer);
    memJednostki->AddField(QStringLiteral("TYP_QV"), FieldType::String, 1);
    // Rows start unmarked, so the loading code does not set the mark itself.
    memJednostki->OnNewRecord = [](db::DataSet& t) { t.FieldByName(kZaznaczone).SetAsBoolean(false); };
    // Marking a unit marks its reports that have an approval date; unmarking changes nothing.
    memJednostki->AfterPost = [this](db::DataSet& t) {
        // Without the first test the rules would undo themselves: WybierzNiepodpisane marks a unit
        // for its one unsigned report, and this handler would then mark the unit's signed reports
        // too.
        if (ZdarzeniaWlaczone() && t.FieldByName(kZaznaczone).AsBoolean())
            ZaznaczSprawozdaniaJednostki();
    };

    memSprawozd->SetName(QStringLiteral("memSprawozd"));
    memSprawozd->AddField(kIdSpraw, FieldType::Integer);
    memSprawozd->AddField(kIdQv, FieldType::Integer);
    memSprawozd->AddField(QStringLiteral("TYPSPR"), FieldType::String, 4);
    memSprawozd->AddField(QStringLiteral("PODTYP"), FieldType::Integer);
    memSprawozd->AddField(QStringLiteral("CZAST"), FieldType::Integer);
    memSprawozd->AddField(kDataZak, FieldType::Date);
    memSprawozd->AddField(QStringLiteral("DAT_SKW"), FieldType::Date);
    memSprawozd->AddField(QStringLiteral("STATUS"), FieldType::String, 20);
    memSprawozd->AddField(QStringLiteral("NAZWASPR"), FieldType::String, kDlugoscNazwySpr);
    memSprawozd->AddField(QStringLiteral("NAZWACZAST"), FieldType::String, 255);
    memSprawozd->AddField(kZaznaczone, FieldType::Boolean);
    memSprawozd->AddField(kPodpis, FieldType::Integer);
    memSprawozd->AddField(kPodpisy, FieldType::String, kDlugoscPodpisow);
    // By unit, and within it by version, so that a row keeps its place when it is posted.
    memSprawozd->AddIndex(QStringLiteral("IdxIdQv"), kIdQv + QStringLiteral(";") + kIdSpraw);
    // PODPIS has to start at 0, because DodajPodpis raises it by one for each signature.
    memSprawozd->OnNewRecord = [](db::DataSet& t) {
        t.FieldByName(kIdQv).SetAsInteger(0);
        t.FieldByName(kZaznaczone).SetAsBoolean(false);
        t.FieldByName(kPodpis).SetAsInteger(0);
    };
    // A report without an approval date is never marked, whoever marks it.
    memSprawozd->BeforePost = [](db::DataSet& t) {
        // The field is changed inside the post already under way, so no further Edit or Post is
        // needed. Clicks in the grid, the marking of a unit and the rules all pass through here.
        if (t.FieldByName(kZaznaczone).AsBoolean() && !MaDateZakonczenia(t.FieldByName(kDataZak).AsDate()))
            t.FieldByName(kZaznaczone).SetAsBoolean(false);
    };

    memPodpis->SetName(QStringLiteral("memPodpis"));
    memPodpis->AddField(kIdSpraw, FieldType::Integer);
    memPodpis->AddField(QStringLiteral("ROLA"), FieldType::String, 128);
    memPodpis->AddField(QStringLiteral("PODPISUJACY"), FieldType::String, 128);

    memJednostki->CreateTable();
    memSprawozd->CreateTable();
    // ID_QV, the first field of this index, is also the field that links the reports to their
    // unit; within a unit the rows then stand by IDSPRAW.
    memSprawozd->SetIndexName(QStringLiteral("IdxIdQv"));
    memPodpis->CreateTable();
    // The mark shows as a tick, as a clerk reads a chosen row.
    for (db::MemTable* t : {memJednostki, memSprawozd})
        t->FieldByName(kZaznaczone).SetDisplayFormat(QStringLiteral("✓;"));
    PokazWszystkieSprawozdania(false);
}

TDanePodpisuWielu::~TDanePodpisuWielu()
{
    // The tables are deleted as children after this body; with the link cut, memSprawozd no longer
    // refers to memJednostki while they go.
    memSprawozd->SetMasterSource(nullptr, QString(), QString());
}

void TDanePodpisuWielu::WylaczZdarzenia()
{
    // Calls may nest, and just the outermost one disables the controls. During a batch the counter
    // is 1; a method that switches off again makes it 2 and leaves the controls alone.
    if (m_wylaczenia++ == 0)
        for (db::MemTable* t : {memJednostki, memSprawozd, memPodpis})
            t->DisableControls();
}

void TDanePodpisuWielu::WlaczZdarzenia()
{
    // From 2 the counter drops to 1 and the controls stay off; from 1 it drops to 0 and they come
    // back. A call without a matching WylaczZdarzenia does nothing, so the counter cannot go below
    // 0.
    if (m_wylaczenia == 0 || --m_wylaczenia > 0)
        return;
    for (db::MemTable* t : {memJednostki, memSprawozd, memPodpis})
        t->EnableControls();
}

void TDanePodpisuWielu::Wczytaj(const QString& rok, const QString& okres)
{
    WylaczZdarzenia();
    // The guard switches the controls on again even when one of the queries throws.
    const auto wlacz = qScopeGuard([this] { WlaczZdarzenia(); });
    // The reports of all units must be reachable while they are added, given their signatures and
    // counted, whatever unit is current.
    PokazWszystkieSprawozdania(true);
    memPodpis->EmptyTable();
    memSprawozd->EmptyTable();
    memJednostki->EmptyTable();
    const QSet<int> jednostki = WczytajJednostki(rok, okres);
    // The inner call runs first and returns a bookmark for each report row, which WczytajPodpisy
    // uses to find the row of a signature. Counting waits for both, since POD depends on the
    // PODPIS values written by WczytajPodpisy.
    WczytajPodpisy(rok, okres, WczytajSprawozdania(rok, okres, jednostki));
    PoliczSprawozdania();
    memJednostki->First();
    memPodpis->First();
    // Linked again after memJednostki stands on its first row, so the reports shown are those of
    // the first unit.
    PokazWszystkieSprawozdania(false);
}

QSet<int> TDanePodpisuWielu::WczytajJednostki(const QString& rok, const QString& okres)
{
    using namespace fm_podpis_wielu_spr_dane;
    // The newest register row (highest HISTORIA) of each group of the period decides.
    QHash<int, QString> statusy;
    {
        auto q = Zapytanie(m_baza,
                           QStringLiteral("SELECT D.ID_QV, D.STATUS FROM QVDOP D WHERE D.ID_QV IN (SELECT O.ID_QV FROM QVOBS O "
                                          "WHERE O.ROK = :ROK AND O.OKRES = :OKRES AND O.TYP_QV = 'G') "
                                          "ORDER BY D.ID_QV, D.HISTORIA, D.ID_VEK"),
                           rok, okres);
        // insert replaces an earlier value for the same key, so with the rows sorted by HISTORIA
        // the last one wins: of a group's rows with HISTORIA 1 and 2, the STATUS of the second
        // stays. ID_VEK settles equal HISTORIA values.
        for (q->First(); !q->Eof(); q->Next())
            statusy.insert(q->FieldByName(kIdQv).AsInteger(), Tekst(*q, QStringLiteral("STATUS")));
    }
    QSet<int> jednostki;
    auto q = Zapytanie(m_baza, QStringLiteral("SELECT ID_QV, TYP_QV, NAZWA FROM QVOBS WHERE ROK = :ROK AND OKRES = :OKRES ORDER BY ID_QV"),
                       rok, okres);
    for (q->First(); !q->Eof(); q->Next()) {
        const int id = q->FieldByName(kIdQv).AsInteger();
        const QString typ = Tekst(*q, QStringLiteral("TYP_QV"));
        // Just a unit of type G can be left out for its status. A group without a row in QVDOP
        // gets an empty status here and stays in the list.
        const bool zamknieta = typ == QLatin1String("G") && statusy.value(id) == QLatin1String("R");
        // The first row of an ID_QV is kept and repeats are passed over, as are units the user has
        // no right to. The returned set later keeps the reports of those units out too.
        if (jednostki.contains(id) || zamknieta || !HasUnitRight(id))
            continue;
        jednostki.insert(id);
        memJednostki->Append();
        memJednostki->FieldByName(kIdQv).SetAsInteger(id);
        memJednostki->FieldByName(QStringLiteral("NAZWA")).SetAsString(q->FieldByName(QStringLiteral("NAZWA")).AsString());
        memJednostki->FieldByName(QStringLiteral("TYP_QV")).SetAsString(typ);
        memJednostki->Post();
    }
    return jednostki;
}

QHash<int, db::Bookmark> TDanePodpisuWielu::WczytajSprawozdania(const QString& rok, const QString& okres,
                                                               const QSet<int>& jednostki)
{
    using namespace fm_podpis_wielu_spr_dane;
    QHash<int, QString> czesci;
    {
        auto q = Zapytanie(m_baza, QStringLiteral("SELECT CZAST, NAZWA FROM S_SPRCZAST"), rok, okres);
        for (q->First(); !q->Eof(); q->Next())
            czesci.insert(q->FieldByName(QStringLiteral("CZAST")).AsInteger(), Tekst(*q, QStringLiteral("NAZWA")));
    }
    QHash<int, db::Bookmark> wiersze;
    // The join with QVSPRAWAKT limits the list to the report versions recorded there for the
    // period. T is joined with LEFT JOIN so that a report whose type has no row in S_TYPSPR is
    // still listed, with an empty type name.
    auto q = Zapytanie(m_baza,
                       QStringLiteral("SELECT S.IDSPRAW, S.ID_QV, S.TYPSPR, S.PODTYP, S.CZAST, S.DATAZAK, S.DAT_SKW, T.NAZWAS "
                                      "FROM QVSPRAWAKT A JOIN QVSPRAWOZD S ON S.IDSPRAW = A.IDSPRAW "
                                      "LEFT JOIN S_TYPSPR T ON T.TYPSPR = S.TYPSPR "
                                      "WHERE A.ROK = :ROK AND A.OKRES = :OKRES ORDER BY S.ID_QV, S.IDSPRAW"),
                       rok, okres);
    for (q->First(); !q->Eof(); q->Next()) {
        const int idQv = q->FieldByName(kIdQv).AsInteger();
        const int idSpraw = q->FieldByName(kIdSpraw).AsInteger();
        // The second test keeps one row for each IDSPRAW even if a join returns it twice; the map
        // of bookmarks doubles as the list of reports already added.
        if (!jednostki.contains(idQv) || wiersze.contains(idSpraw))
            continue;
        const QVariant dataZak = q->FieldByName(kDataZak).Value();
        const int czast = q->FieldByName(QStringLiteral("CZAST")).AsInteger();
        QString nazwa = Tekst(*q, QStringLiteral("NAZWAS"));
        // A part name is looked up for CZAST above 0. Type "Bilans" with part "Fundusz" becomes
        // "Bilans Fundusz"; a CZAST missing from S_SPRCZAST gives an empty name and adds no
        // trailing space.
        const QString nazwaCzesci = czast > 0 ? czesci.value(czast) : QString();
        if (!nazwaCzesci.isEmpty())
            nazwa += QLatin1Char(' ') + nazwaCzesci;
        memSprawozd->Append();
        memSprawozd->FieldByName(kIdSpraw).SetAsInteger(idSpraw);
        memSprawozd->FieldByName(kIdQv).SetAsInteger(idQv);
        memSprawozd->FieldByName(QStringLiteral("TYPSPR")).SetAsString(Tekst(*q, QStringLiteral("TYPSPR")));
        memSprawozd->FieldByName(QStringLiteral("PODTYP")).SetAsInteger(q->FieldByName(QStringLiteral("PODTYP")).AsInteger());
        memSprawozd->FieldByName(QStringLiteral("CZAST")).SetAsInteger(czast);
        memSprawozd->FieldByName(kDataZak).SetValue(dataZak);
        memSprawozd->FieldByName(QStringLiteral("DAT_SKW")).SetValue(q->FieldByName(QStringLiteral("DAT_SKW")).Value());
        // This text depends on sprawqv::DataZatwierdzenia, while marking and counting ask
        // MaDateZakonczenia. Whoever changes what counts as an approval date has to look at both.
        memSprawozd->FieldByName(QStringLiteral("STATUS"))
            .SetAsString(sprawqv::DataZatwierdzenia(dataZak) ? QStringLiteral("Zatwierdzone") : QStringLiteral("Otwarte"));
        memSprawozd->FieldByName(QStringLiteral("NAZWASPR")).SetAsString(nazwa.left(kDlugoscNazwySpr));
        memSprawozd->FieldByName(QStringLiteral("NAZWACZAST")).SetAsString(nazwaCzesci);
        memSprawozd->Post();
        // Taken after Post, when the row has its place in the table; no rows are deleted before
        // WczytajPodpisy uses these bookmarks.
        wiersze.insert(idSpraw, memSprawozd->GetBookmark());
    }
    return wiersze;
}

void TDanePodpisuWielu::WczytajPodpisy(const QString& rok, const QString& okres, const QHash<int, db::Bookmark>& wiersze)
{
    using namespace fm_podpis_wielu_spr_dane;
    // A report signed in parts counts once per signer: only its whole or "D" signatures are read.
    auto q = Zapytanie(m_baza,
                       QStringLiteral("SELECT E.IDSPRAW, E.ROLA, E.PODPISUJACY FROM QVSPRAWAKT A "
                                      "JOIN QVSPRAWOZDEPODPIS E ON E.IDSPRAW = A.IDSPRAW "
                                      "WHERE A.ROK = :ROK AND A.OKRES = :OKRES "
                                      "AND (E.TYP IS NULL OR E.TYP = '' OR E.TYP = 'D') ORDER BY E.IDSPRAW, E.ID_EPODPIS"),
                       rok, okres);
    for (q->First(); !q->Eof(); q->Next()) {
        const int idSpraw = q->FieldByName(kIdSpraw).AsInteger();
        const auto wiersz = wiersze.constFind(idSpraw);
        // A signature may belong to a report that was not listed, for instance one of a unit
        // outside the user's rights. It still goes into memPodpis, but there is no report row to
        // update.
        const bool jest = wiersz != wiersze.cend();
        // DodajPodpis writes to the current row of memSprawozd, so the move has to come before the
        // call.
        if (jest)
            memSprawozd->GotoBookmark(*wiersz);
        DodajPodpis(idSpraw, Tekst(*q, QStringLiteral("ROLA")), Tekst(*q, QStringLiteral("PODPISUJACY")), jest);
    }
}

void TDanePodpisuWielu::PoliczSprawozdania()
{
    using namespace fm_podpis_wielu_spr_dane;
    // A new key starts with three zeros. A unit with three reports, two of them dated and one
    // signed twice, ends with ALL = 3, ZA = 2 and POD = 1: POD counts signed reports, not
    // signatures.
    QHash<int, std::array<int, 3>> liczniki;  // ALL, ZA, POD
    // This pass counts what the table shows, so it must run while memSprawozd is not linked to a
    // unit, as Wczytaj arranges.
    for (memSprawozd->First(); !memSprawozd->Eof(); memSprawozd->Next()) {
        std::array<int, 3>& l = liczniki[memSprawozd->FieldByName(kIdQv).AsInteger()];
        ++l[0];
        l[1] += MaDateZakonczenia(memSprawozd->FieldByName(kDataZak).AsDate()) ? 1 : 0;
        l[2] += memSprawozd->FieldByName(kPodpis).AsInteger() > 0 ? 1 : 0;
    }
    for (memJednostki->First(); !memJednostki->Eof(); memJednostki->Next()) {
        // A unit without reports is not in the map and gets zeros.
        const std::array<int, 3> l = liczniki.value(memJednostki->FieldByName(kIdQv).AsInteger(), {0, 0, 0});
        memJednostki->Edit();
        memJednostki->FieldByName(QStringLiteral("ALL")).SetAsInteger(l[0]);
        memJednostki->FieldByName(QStringLiteral("ZA")).SetAsInteger(l[1]);
        memJednostki->FieldByName(QStringLiteral("POD")).SetAsInteger(l[2]);
        memJednostki->Post();
    }
}

// With doWiersza the current row of memSprawozd must be the report idSpraw, which is not checked
// here. A row with PODPISY "A" and PODPIS 1 that receives signer "B" becomes "A;B" and 2.
void TDanePodpisuWielu::DodajPodpis(int idSpraw, const QString& rola, const QString& podpisujacy, bool doWiersza)
{
    using namespace fm_podpis_wielu_spr_dane;
    memPodpis->Append();
    memPodpis->FieldByName(kIdSpraw).SetAsInteger(idSpraw);
    memPodpis->FieldByName(QStringLiteral("ROLA")).SetAsString(rola.left(128));
    memPodpis->FieldByName(QStringLiteral("PODPISUJACY")).SetAsString(podpisujacy.left(128));
    memPodpis->Post();
    if (!doWiersza)
        return;
    const QString dotad = memSprawozd->FieldByName(kPodpisy).AsString();
    memSprawozd->Edit();
    // The list of names is cut at kDlugoscPodpisow characters while PODPIS goes on counting, so
    // the number of signatures must be taken from PODPIS and not from the names.
    memSprawozd->FieldByName(kPodpisy)
        .SetAsString((dotad.isEmpty() ? podpisujacy : dotad + QLatin1Char(';') + podpisujacy).left(kDlugoscPodpisow));
    memSprawozd->FieldByName(kPodpis).SetAsInteger(memSprawozd->FieldByName(kPodpis).AsInteger() + 1);
    memSprawozd->Post();
}

void TDanePodpisuWielu::DodajNajnowszyPodpis()
{
    using namespace fm_podpis_wielu_spr_dane;
    // Works on the report that is current in memSprawozd; PodpiszWybrane calls it right after
    // signing, before it moves to the next row.
    const int idSpraw = memSprawozd->FieldByName(kIdSpraw).AsInteger();
    db::SqlQuery q(m_baza);
    q.SetSQL(QStringLiteral("SELECT ROLA, PODPISUJACY FROM QVSPRAWOZDEPODPIS WHERE IDSPRAW = :IDSPRAW ORDER BY ID_EPODPIS DESC"));
    q.ParamByName(kIdSpraw).SetAsInteger(idSpraw);
    q.Open();
    // The statement sorts by ID_EPODPIS downwards, so the first record is the newest signature and
    // the rest are not read. Without a record the tables stay unchanged.
    if (!q.IsEmpty())
        DodajPodpis(idSpraw, Tekst(q, QStringLiteral("ROLA")), Tekst(q, QStringLiteral("PODPISUJACY")), true);
}

void TDanePodpisuWielu::PokazWszystkieSprawozdania(bool wszystkie)
{
    using namespace fm_podpis_wielu_spr_dane;
    // Without a master the table shows the reports of all units; with one, those whose ID_QV
    // equals that of the current row of memJednostki.
    if (wszystkie)
        memSprawozd->SetMasterSource(nullptr, QString(), QString());
    else
        memSprawozd->SetMasterSource(memJednostki, kIdQv, kIdQv);
}

void TDanePodpisuWielu::ZaznaczSprawozdaniaJednostki()
{
    using namespace fm_podpis_wielu_spr_dane;
    if (memJednostki->IsEmpty())
        return;
    // The link to memJednostki is what confines the loop below to one unit, so this method expects
    // the table to be linked. It posts to memSprawozd alone and therefore does not set off
    // AfterPost of memJednostki again.
    WylaczZdarzenia();
    const auto wlacz = qScopeGuard([this] { WlaczZdarzenia(); });
    const db::Bookmark tutaj = memSprawozd->GetBookmark();
    for (memSprawozd->First(); !memSprawozd->Eof(); memSprawozd->Next())
        if (MaDateZakonczenia(memSprawozd->FieldByName(kDataZak).AsDate()))
            UstawZaznaczenie(*memSprawozd, true);
    // The clerk's row is restored where the bookmark still holds; otherwise the table goes to its
    // first row.
    if (memSprawozd->BookmarkValid(tutaj))
        memSprawozd->GotoBookmark(tutaj);
    else
        memSprawozd->First();
}

// Marks reports and then units by two rules, each of which answers true, false or nothing, the
// last meaning "leave the mark alone". The report rule receives whether there is an approval date
// and the number of signatures. The unit rule receives whether the unit has a dated report and
// whether the first pass left one of its reports marked, so the reports must be finished before
// the units.
void TDanePodpisuWielu::ZastosujRegule(const RegulaSprawozdania& sprawozdanie, const RegulaJednostki& jednostka)
{
    using namespace fm_podpis_wielu_spr_dane;
    WylaczZdarzenia();
    const auto wlacz = qScopeGuard([this] { WlaczZdarzenia(); });
    PokazWszystkieSprawozdania(true);
    QSet<int> zakonczone, zaznaczone;
    for (memSprawozd->First(); !memSprawozd->Eof(); memSprawozd->Next()) {
        const int idQv = memSprawozd->FieldByName(kIdQv).AsInteger();
        const bool maDate = MaDateZakonczenia(memSprawozd->FieldByName(kDataZak).AsDate());
        if (maDate)
            zakonczone.insert(idQv);
        const std::optional<bool> znak = sprawozdanie(maDate, memSprawozd->FieldByName(kPodpis).AsInteger());
        if (!znak)
            continue;
        UstawZaznaczenie(*memSprawozd, *znak);
        // Read back from the row instead of using *znak, because BeforePost may have refused the
        // mark.
        if (memSprawozd->FieldByName(kZaznaczone).AsBoolean())
            zaznaczone.insert(idQv);
    }
    for (memJednostki->First(); !memJednostki->Eof(); memJednostki->Next()) {
        const int idQv = memJednostki->FieldByName(kIdQv).AsInteger();
        if (const std::optional<bool> znak = jednostka(zakonczone.contains(idQv), zaznaczone.contains(idQv)))
            UstawZaznaczenie(*memJednostki, *znak);
    }
    // The rules leave the window on the first unit, whichever unit was current before.
    memJednostki->First();
    PokazWszystkieSprawozdania(false);
}

void TDanePodpisuWielu::WybierzWszystkie()
{
    // Dated reports are marked and undated ones left alone. A unit is marked when it has at least
    // one dated report and unmarked otherwise.
    ZastosujRegule([](bool maDate, int) { return maDate ? std::optional<bool>(true) : std::nullopt; },
                   [](bool maZakonczone, bool) { return std::optional<bool>(maZakonczone); });
}

void TDanePodpisuWielu::WybierzNiepodpisane()
{
    // A dated report with 0 signatures is marked, one with 2 loses its mark. The unit follows: it
    // is marked when at least one of its reports was marked.
    ZastosujRegule([](bool maDate, int podpisow) { return maDate ? std::optional<bool>(podpisow == 0) : std::nullopt; },
                   [](bool, bool zaznaczono) { return std::optional<bool>(zaznaczono); });
}

void TDanePodpisuWielu::WybierzNajwyzejJedenPodpis()
{
    // Dated reports with 0 or 1 signature are marked, those with 2 or more unmarked. The unit rule
    // gives no answer, so the units keep the marks they had.
    ZastosujRegule([](bool maDate, int podpisow) { return maDate ? std::optional<bool>(podpisow <= 1) : std::nullopt; },
                   [](bool, bool) { return std::optional<bool>(); });
}

void TDanePodpisuWielu::UsunZaznaczenie()
{
    // Here undated reports get an answer as well, so no mark remains on either table.
    ZastosujRegule([](bool, int) { return std::optional<bool>(false); }, [](bool, bool) { return std::optional<bool>(false); });
}

QString TDanePodpisuWielu::WybraneSprawozdania()
{
    using namespace fm_podpis_wielu_spr_dane;
    // Every unit's reports, and the grids back on the row they stood on.
    QString lista;
    // Remembers whether the table was linked to a unit, so that the same state can be set again at
    // the end.
    const bool szczegol = memSprawozd->MasterSource() != nullptr;
    WylaczZdarzenia();
    const auto wlacz = qScopeGuard([this] { WlaczZdarzenia(); });
    const db::Bookmark sprawozdanie = memSprawozd->GetBookmark();
    PokazWszystkieSprawozdania(true);
    const int pole = memSprawozd->fieldIndex(kZaznaczone);
    const int id = memSprawozd->fieldIndex(kIdSpraw);
    // Rows are read by number, without moving the current record. Marked reports 12 and 15 give
    // "12,15," with a comma after the last number too; with no mark the result is empty.
    for (int w = 0; w < memSprawozd->RecordCount(); ++w)
        if (memSprawozd->valueAt(w, pole).toBool())
            lista += QString::number(memSprawozd->valueAt(w, id).toInt()) + QLatin1Char(',');
    // The argument is the opposite of the remembered state: a table that was linked gets false and
    // is linked again, one that showed everything stays that way.
    PokazWszystkieSprawozdania(!szczegol);
    if (memSprawozd->BookmarkValid(sprawozdanie))
        memSprawozd->GotoBookmark(sprawozdanie);
    return lista;
}
