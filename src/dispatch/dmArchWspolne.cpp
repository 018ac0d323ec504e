/*
 * Selects the units and reports of the period in MemMain, stages the closed reports, packs them
 * and stores the shipment in the event tables. The unit list is the master of the report list, and
 * both are filtered by the user's rights. Eksportuj walks them and hands each closed report to the
 * stage, keeping what must later be written in m_wysylka. UtworzArchiwum then packs the members,
 * and ZapiszWysylke writes the event and the sending dates. The order matters: nothing is written
 * to the database before ZapiszWysylke, and a failed packing drops the pending shipment. Derived
 * classes supply the accepted types, the event type, the archive name and the password.
 */
#include "dmArchWspolne.h"

#include "dispatch/PakowanieArchiwum.h"

#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/Konfiguracja.h"
#include "core/services/Okresy.h"
#include "core/services/TypySprawozdan.h"
#include "core/ui/PokazKomunikat.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "intake/import/WstawZKluczem.h"

#include "schema/catalogue/Katalog.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/bulk/RowInserter.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace dmArchWspolne {

// The header columns that travel, DATAWYSLANIA under its full name; CZAST stays behind.
const QString kKolumnyNaglowka = QStringLiteral(
    "s.IDSPRAW, s.ID_QV, s.ID_VEK, s.ROK, s.OKRES, s.OKRES2, s.TYPSPR, s.PODTYP, s.WERSJA, s.DATAROZP, s.DATAZAK, "
    "s.DATAWYSLANIA, s.DAT_SKW, s.OPERATOR, s.LastModify, s.LastPrint, s.NoData, s.AutoSum, s.CountB, s.CountO, "
    "s.CountI, s.Aktualne, s.Stamp, s.ZdarzWysl, s.ZdarzImp, s.Uwagi, s.DOPOPR, s.KTOPOPR, s.DOKIEDY, s.KTO, "
    "s.ETYKDATA, s.PAPIER, s.PAPIERDATA, s.TESTSTAMP, s.TESTSTDATA, s.ZRODLODAN, s.WERPROG");

// The current reports of the period that are due (PRZEKAZ "1"); the kind 3 also requires an
// empty sending date.
QString WarunekAktualnych(int rodzajEksportu)
{
    // The text relies on the aliases a for QVSPRAWAKT and s for QVSPRAWOZD, so a statement that
    // embeds it must join both under these names and set ROK, OKRES and OKRES2.
    QString w = QStringLiteral("a.ROK = :ROK AND a.OKRES = :OKRES AND a.OKRES2 = :OKRES2 AND a.CZAST = 0 AND a.PRZEKAZ = '1' "
                               "AND s.CZAST = 0");
    if (rodzajEksportu == 3)
        w += QStringLiteral(" AND s.DATAWYSLANIA IS NULL");
    return w;
}

// The kind 0 repeats a stored shipment, so its units come from the reports listed under the event
// ID_ZD; the other kinds look at the period's current reports. EXISTS gives one row for a unit
// however many reports it has, where a join would repeat the unit and make the export walk it
// several times.
QString TekstJednostek(int rodzajEksportu)
{
    QString istnieje;
    if (rodzajEksportu == 0)
        istnieje = QStringLiteral("SELECT 1 FROM ZDARZSPR z JOIN QVSPRAWOZD s ON s.IDSPRAW = z.IDSPRAWOZD WHERE z.ID_ZD = :ID_ZD "
                                  "AND s.ID_QV = o.ID_QV AND s.ID_VEK = o.ID_VEK AND s.ROK = o.ROK AND s.OKRES = o.OKRES "
                                  "AND s.OKRES2 = o.OKRES2 AND s.CZAST = 0");
    else
        istnieje = QStringLiteral("SELECT 1 FROM QVSPRAWAKT a JOIN QVSPRAWOZD s ON s.IDSPRAW = a.IDSPRAW "
                                  "WHERE a.ID_QV = o.ID_QV AND a.ID_VEK = o.ID_VEK AND ") +
                   WarunekAktualnych(rodzajEksportu);
    return QStringLiteral("SELECT o.* FROM QVOBS o WHERE o.ROK = :ROK AND o.OKRES = :OKRES AND o.OKRES2 = :OKRES2 "
                          "AND EXISTS (") +
           istnieje + QStringLiteral(") ORDER BY o.NAZWA, o.ID_QV");
}

// The columns the export's walk and the report list's filter read: the walk's own read of the
// period takes no others (on the server each report's remarks would be one more blob to fetch).
const QString kKolumnyWedrowki = QStringLiteral("s.IDSPRAW, s.ID_QV, s.TYPSPR, s.PODTYP, s.DATAZAK, s.DATAWYSLANIA");

// Which reports a report list holds: those of the unit of the parameters ID_VEK and ID_QV, those
// of the period, or those of the period unit by unit (the unit's key first, as JEDN_VEK and
// JEDN_QV, then each unit's reports in the order of the unit's own list, with the walk's columns
// only).
enum class ZakresListy { Jednostka, Okres, OkresWedlugJednostek };

// All three scopes share the conditions and the closing sort order. That lets the export read the
// whole period once and still translate a record there into its position in the unit's own list.
QString TekstSprawozdan(int rodzajEksportu, ZakresListy zakres)
{
    // The unit's key: the report's own in a repeat, else its current version's.
    const QString jednostka = rodzajEksportu == 0 ? QStringLiteral("s.") : QStringLiteral("a.");
    QString sql = QStringLiteral("SELECT ");
    if (zakres == ZakresListy::OkresWedlugJednostek)
        sql += kKolumnyWedrowki + QStringLiteral(", %1ID_VEK AS JEDN_VEK, %1ID_QV AS JEDN_QV").arg(jednostka);
    else
        sql += kKolumnyNaglowka;
    // The IN condition yields a report once even if the event lists it twice, so the repeat does
    // not stage it again.
    if (rodzajEksportu == 0)
        sql += QStringLiteral(" FROM QVSPRAWOZD s WHERE s.IDSPRAW IN (SELECT z.IDSPRAWOZD FROM ZDARZSPR z WHERE z.ID_ZD = :ID_ZD) "
                              "AND s.ROK = :ROK AND s.OKRES = :OKRES AND s.OKRES2 = :OKRES2 AND s.CZAST = 0");
    else
        sql += QStringLiteral(" FROM QVSPRAWOZD s JOIN QVSPRAWAKT a ON a.IDSPRAW = s.IDSPRAW WHERE ") +
               WarunekAktualnych(rodzajEksportu);
    if (zakres == ZakresListy::Jednostka)
        sql += QStringLiteral(" AND %1ID_VEK = :ID_VEK AND %1ID_QV = :ID_QV").arg(jednostka);
    sql += QStringLiteral(" ORDER BY ");
    // Sorting by the unit's key first keeps each unit's reports in one unbroken run.
    // OtworzSprawozdaniaJednostek stores just the first and last record of a unit and depends on
    // this.
    if (zakres == ZakresListy::OkresWedlugJednostek)
        sql += QStringLiteral("%1ID_VEK, %1ID_QV, ").arg(jednostka);
    return sql + QStringLiteral("s.ID_QV, s.TYPSPR, s.PODTYP, s.IDSPRAW");
}

// A parameter the statement does not have is skipped. Callers can therefore set ID_ZD for every
// kind of export, although only the text of the kind 0 contains it.
void UstawParam(db::SqlQuery* q, const char* nazwa, const QVariant& wartosc)
{
    if (db::Param* p = q->FindParam(QString::fromLatin1(nazwa)))
        p->SetValue(wartosc);
}

const TKonfiguracja* Konfiguracja()
{
    return KonfiguracjaSzkieletu();
}

} // namespace dmArchWspolne

using namespace dmArchWspolne;

// With 12 reports sent and 3 still open the text is "Eksport sprawozdań. Wysłano 12, spr. nie
// zatw. 3." It is stored as the event's KOMENTARZ.
QString TWysylkaOczekujaca::Komentarz() const
{
    return QStringLiteral("Eksport sprawozdań. Wysłano ") + QString::number(wyslano) + QStringLiteral(", spr. nie zatw. ") +
           QString::number(niezatwierdzone) + QStringLiteral(".");
}

TdtmArchWspolny::TdtmArchWspolny(QObject* parent) : QObject(parent)
{
    db::Connection* baza = dtmMainQV ? dtmMainQV->DB_QV() : nullptr;
    rxqrVekObsEksp = new db::SqlQuery(baza, this);
    rxqrVekObsEksp->SetName(QStringLiteral("rxqrVekObsEksp"));
    // The filter drops units the signed-in user has no right to, so neither the unit list nor the
    // export's walk over it meets them.
    rxqrVekObsEksp->SetOnFilterRecord(
        [this](db::DataSet& ds) { return PrawoDoJednostki(ds.FieldByName(QStringLiteral("ID_QV")).AsInteger()); });
    rxqrVekObsEksp->SetFiltered(true);

    rxqrSprawozdEksp = new db::SqlQuery(baza, this);
    rxqrSprawozdEksp->SetName(QStringLiteral("rxqrSprawozdEksp"));
    rxqrSprawozdEksp->AddCalculatedField(QStringLiteral("Typ1"), db::FieldType::String, 50);
    rxqrSprawozdEksp->AddCalculatedField(QStringLiteral("Nazwa_QV"), db::FieldType::String, 50);
    rxqrSprawozdEksp->OnCalcFields = [this](db::DataSet& ds) { rxqrSprawozdEkspCalcFields(ds); };
    rxqrSprawozdEksp->SetOnFilterRecord([this](db::DataSet& ds) { return rxqrSprawozdEkspFilterRecord(ds); });

    // Under the report list's name: its errors read as the list's.
    m_sprawozdaniaJednostek = new db::SqlQuery(baza, this);
    m_sprawozdaniaJednostek->SetName(QStringLiteral("rxqrSprawozdEksp"));
    // The same filter as the report list's: both must let the same reports through, or a record
    // number taken from the period's read would point to another report in the unit's list.
    m_sprawozdaniaJednostek->SetOnFilterRecord([this](db::DataSet& ds) { return rxqrSprawozdEkspFilterRecord(ds); });
    m_sprawozdaniaJednostek->SetFiltered(true);

    rxqrZdarzenEksp = new db::SqlQuery(baza, this);
    rxqrZdarzenEksp->SetName(QStringLiteral("rxqrZdarzenEksp"));
    rxqrZdarzenEksp->SetSQL(QStringLiteral("SELECT ID_ZD, DATA, KOMENTARZ FROM ZDARZEN WHERE TYP = :TYP AND ROK = :ROK "
                                           "AND OKRES = :OKRES AND OKRES2 = :OKRES2 ORDER BY DATA, ID_ZD"));
    rxqrZdarzenSpr = new db::SqlQuery(baza, this);
    rxqrZdarzenSpr->SetName(QStringLiteral("rxqrZdarzenSpr"));
    // A supervising unit may have several register rows over time: one name is enough.
    rxqrZdarzenSpr->SetSQL(QStringLiteral(
        "SELECT (SELECT MAX(w.NAZWA) FROM S_VEKWYK w WHERE w.ID_VEK = s.ID_VEK) AS NAZWA, s.TYPSPR, t.NAZWAS, s.WERSJA, "
        "s.DAT_SKW, s.IDSPRAW FROM ZDARZSPR z JOIN QVSPRAWOZD s ON s.IDSPRAW = z.IDSPRAWOZD "
        "LEFT JOIN S_TYPSPR t ON t.TYPSPR = s.TYPSPR WHERE z.ID_ZD = :ID_ZD ORDER BY s.ID_QV, s.TYPSPR, s.PODTYP"));
    // The reports shown follow the chosen event: moving in the list of shipments changes ID_ZD
    // here.
    rxqrZdarzenSpr->SetMasterSource(rxqrZdarzenEksp, QStringLiteral("ID_ZD"), QStringLiteral("ID_ZD"));

    rxqrSprawPlan = new db::SqlQuery(baza, this);
    rxqrSprawPlan->SetName(QStringLiteral("rxqrSprawPlan"));
    // KWARTAL is compared with the parameter OKRES, so UstawParametryOkresu can fill this query
    // too. Rows with a positive IVAL4 are left out: those are components, whose IVAL4 holds the
    // PODTYP of their summary row.
    rxqrSprawPlan->SetSQL(QStringLiteral("SELECT * FROM QVSPRAWPLAN WHERE ID_VEK = :ID_VEK AND ID_QV = :ID_QV AND ROK = :ROK "
                                         "AND KWARTAL = :OKRES AND OKRES2 = :OKRES2 AND (IVAL4 IS NULL OR IVAL4 <= 0) ORDER BY ") +
                          schema::PorzadekPodtypu());
}

TdtmArchWspolny::~TdtmArchWspolny() = default;

db::Connection* TdtmArchWspolny::Baza() const
{
    return rxqrVekObsEksp->connection();
}

QString TdtmArchWspolny::KatalogTymczasowy()
{
    const TKonfiguracja* k = Konfiguracja();
    return k ? k->PathTemp : QString();
}

QString TdtmArchWspolny::KatalogArchiwow()
{
    const TKonfiguracja* k = Konfiguracja();
    return k ? k->PathArch : QString();
}

// A missing or closed MemMain and an unknown field all give an empty text, so callers need no
// check of their own; a number read this way becomes 0.
QString TdtmArchWspolny::WartoscMemMain(const char* pole) const
{
    db::MemTable* m = BiezacyMemMain();
    if (!m || !m->Active())
        return QString();
    db::Field* f = m->FindField(QString::fromLatin1(pole));
    return f ? f->AsString() : QString();
}

void TdtmArchWspolny::UstawParametryOkresu(db::SqlQuery* q) const
{
    UstawParam(q, "ROK", WartoscMemMain("ROK"));
    UstawParam(q, "OKRES", WartoscMemMain("OKRES"));
    UstawParam(q, "OKRES2", WartoscMemMain("Okres2").toInt());
}

ZakresWysylki TdtmArchWspolny::ZakresBiezacy(int rodzajSprawozdan) const
{
    ZakresWysylki z;
    z.rodzaj = Rodzaj(rodzajSprawozdan);
    z.rok = WartoscMemMain("ROK");
    z.okres = WartoscMemMain("OKRES");
    z.okres2 = WartoscMemMain("Okres2").toInt();
    z.koniecOkresu = KoniecOkresu(z.rok, z.okres);
    return z;
}

bool TdtmArchWspolny::PrawoDoJednostki(int idQv)
{
    return m_prawaJednostek.Ma(idQv);
}

// A shipment set explicitly goes before the one under the cursor in the list of shipments. The
// result is 0 when there is neither.
int TdtmArchWspolny::IdZdPowtorki() const
{
    if (m_idZdPowtorki > 0)
        return m_idZdPowtorki;
    if (rxqrZdarzenEksp->Active() && !rxqrZdarzenEksp->IsEmpty())
        return rxqrZdarzenEksp->FieldByName(QStringLiteral("ID_ZD")).AsInteger();
    return 0;
}

void TdtmArchWspolny::WybierzJednostki(int rodzajEksportu)
{
    // The rights of the signed-in user are read afresh for every selection.
    m_prawaJednostek.Zapomnij();
    m_rodzajEksportu = rodzajEksportu;
    // Only the kind 2 exports one unit; ParametryNazwy later adds that unit's REGON numbers to the
    // name parameters because of this flag.
    m_jednaJednostka = rodzajEksportu == 2;
    rxqrVekObsEksp->Close();
    rxqrVekObsEksp->SetSQL(TekstJednostek(rodzajEksportu));
    UstawParametryOkresu(rxqrVekObsEksp);
    UstawParam(rxqrVekObsEksp, "ID_ZD", IdZdPowtorki());
    rxqrVekObsEksp->Open();
}

// Opens the report list for the current unit and then ties it to the unit list, so that moving
// between units reopens it. The link is removed before the statement and its parameters change and
// is restored only after opening, which keeps a half-prepared list from following the master.
void TdtmArchWspolny::WybierzSprawozdania(int rodzajEksportu, int rodzajSprawozdan)
{
    m_rodzajEksportu = rodzajEksportu;
    m_rodzajSprawozdan = rodzajSprawozdan;
    // The plan rows are read anew for each selection, since they may have changed since the last
    // one.
    m_planyPodtypow.clear();
    rxqrSprawozdEksp->Close();
    rxqrSprawozdEksp->SetMasterSource(nullptr, QString(), QString());
    rxqrSprawozdEksp->SetSQL(TekstSprawozdan(rodzajEksportu, ZakresListy::Jednostka));
    // Remembers the kind whose statement the list really holds. Eksportuj can change
    // m_rodzajEksportu without selecting again, and the period's read must be built from the
    // list's own kind.
    m_rodzajListy = rodzajEksportu;
    UstawParametryOkresu(rxqrSprawozdEksp);
    UstawParam(rxqrSprawozdEksp, "ID_ZD", IdZdPowtorki());
    const bool jest = rxqrVekObsEksp->Active() && !rxqrVekObsEksp->IsEmpty();
    // Without a current unit the key is -1 in both parts, so the parameters still have values and
    // the list can be opened.
    UstawParam(rxqrSprawozdEksp, "ID_VEK", jest ? rxqrVekObsEksp->FieldByName(QStringLiteral("ID_VEK")).Value() : QVariant(-1));
    UstawParam(rxqrSprawozdEksp, "ID_QV", jest ? rxqrVekObsEksp->FieldByName(QStringLiteral("ID_QV")).Value() : QVariant(-1));
    rxqrSprawozdEksp->SetFiltered(true);
    rxqrSprawozdEksp->Open();
    rxqrSprawozdEksp->SetMasterSource(rxqrVekObsEksp, QStringLiteral("ID_VEK;ID_QV"), QStringLiteral("ID_VEK;ID_QV"));
}

// Opens the list without a master, for display of a whole period. Because the link is missing, a
// later Eksportuj sees that this list does not follow the units and selects the reports again.
void TdtmArchWspolny::WybierzSprawozdaniaOkresu(int rodzajEksportu, int rodzajSprawozdan)
{
    m_rodzajEksportu = rodzajEksportu;
    m_rodzajSprawozdan = rodzajSprawozdan;
    m_planyPodtypow.clear();
    rxqrSprawozdEksp->Close();
    rxqrSprawozdEksp->SetMasterSource(nullptr, QString(), QString());
    // The kind 2 lists the reports of the unit chosen in the unit list.
    const bool jednaJednostka = rodzajEksportu == 2;
    rxqrSprawozdEksp->SetSQL(TekstSprawozdan(rodzajEksportu, jednaJednostka ? ZakresListy::Jednostka : ZakresListy::Okres));
    UstawParametryOkresu(rxqrSprawozdEksp);
    UstawParam(rxqrSprawozdEksp, "ID_ZD", IdZdPowtorki());
    if (jednaJednostka) {
        const bool jest = rxqrVekObsEksp->Active() && !rxqrVekObsEksp->IsEmpty();
        UstawParam(rxqrSprawozdEksp, "ID_VEK", jest ? rxqrVekObsEksp->FieldByName(QStringLiteral("ID_VEK")).Value() : QVariant(-1));
        UstawParam(rxqrSprawozdEksp, "ID_QV", jest ? rxqrVekObsEksp->FieldByName(QStringLiteral("ID_QV")).Value() : QVariant(-1));
    }
    rxqrSprawozdEksp->SetFiltered(true);
    rxqrSprawozdEksp->Open();
}

// Opens the plan of the unit held in MemMain. Besides supplying rows, the open state of this query
// is a switch: the report filter applies its Rb-34 rule only while it is active.
void TdtmArchWspolny::OtworzPlanOkresu()
{
    rxqrSprawPlan->Close();
    UstawParametryOkresu(rxqrSprawPlan);
    UstawParam(rxqrSprawPlan, "ID_VEK", WartoscMemMain("ID_VEK").toInt());
    UstawParam(rxqrSprawPlan, "ID_QV", WartoscMemMain("ID_QV").toInt());
    rxqrSprawPlan->Open();
}

void TdtmArchWspolny::WybierzWysylki(int rodzajSprawozdan)
{
    rxqrZdarzenSpr->Close();
    rxqrZdarzenEksp->Close();
    UstawParametryOkresu(rxqrZdarzenEksp);
    UstawParam(rxqrZdarzenEksp, "TYP", TypZdarzenia(rodzajSprawozdan));
    rxqrZdarzenEksp->Open();
    // The first event's key is set before the detail list opens, and 0 when the period has no
    // shipment of this type.
    UstawParam(rxqrZdarzenSpr, "ID_ZD", rxqrZdarzenEksp->IsEmpty() ? 0 : rxqrZdarzenEksp->FieldByName(QStringLiteral("ID_ZD")).AsInteger());
    rxqrZdarzenSpr->Open();
}

void TdtmArchWspolny::UstawTylkoZatwierdzone(bool tylko)
{
    if (m_tylkoZatwierdzone == tylko)
        return;
    m_tylkoZatwierdzone = tylko;
    // The filter's outcome changed: the list is filtered again.
    if (rxqrSprawozdEksp->Active()) {
        rxqrSprawozdEksp->SetFiltered(false);
        rxqrSprawozdEksp->SetFiltered(true);
    }
}

// A PODTYP without a plan row is cached too, as an empty result, so the filter and the calculated
// fields, which ask for every record, query the database once for each PODTYP. The cache is
// emptied by each selection of reports and at the start of an export.
std::optional<TPlanPodtypu> TdtmArchWspolny::PlanPodtypu(int podtyp)
{
    if (podtyp <= 0)
        return std::nullopt;
    auto it = m_planyPodtypow.constFind(podtyp);
    if (it != m_planyPodtypow.constEnd())
        return it.value();
    std::optional<TPlanPodtypu> plan;
    QSqlQuery q = Baza()->exec(QStringLiteral("SELECT VAL1, DZIAL, ROZDZIAL, IVAL4 FROM QVSPRAWPLAN WHERE PODTYP = ?"), {podtyp});
    if (q.next())
        plan = TPlanPodtypu{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                            q.value(3).toInt()};
    m_planyPodtypow.insert(podtyp, plan);
    return plan;
}

bool TdtmArchWspolny::rxqrSprawozdEkspFilterRecord(db::DataSet& ds)
{
    const QString typ = ds.FieldByName(QStringLiteral("TYPSPR")).AsString().trimmed().toUpper();
    // The type is tested first because it needs no query; the rights and the plan come after it.
    if (!TypPrzyjety(typ))
        return false;
    if (!PrawoDoJednostki(ds.FieldByName(QStringLiteral("ID_QV")).AsInteger()))
        return false;
    // Since 2012 only the summary Rb-34 (VAL1 "0") travels; the plan row is the report's own,
    // whichever unit it belongs to.
    if (RegulaRb34() && CzyRB34(typ) && CzyRB34TylkoSumaryczne() && rxqrSprawPlan->Active()) {
        const std::optional<TPlanPodtypu> plan = PlanPodtypu(ds.FieldByName(QStringLiteral("PODTYP")).AsInteger());
        // Only a plan row that was found can exclude the report: VAL1 "3" drops it, VAL1 "0" keeps
        // it, and a report with no plan row stays.
        if (plan && plan->val1 != QLatin1String("0"))
            return false;
    }
    // Eksportuj turns this condition off, because it has to count the reports without DATAZAK.
    if (m_tylkoZatwierdzone && ds.FieldByName(QStringLiteral("DATAZAK")).IsNull())
        return false;
    return true;
}

// For a type in the Rb-30 to Rb-33 group, the name "Rb-30" with VAL1 "1", DZIAL "750" and ROZDZIAL
// "75011" becomes "Rb-30 S-1 D-750 R-75011". Rb-34 leaves out the S part, and the remaining types
// show only VAL1. The type must come in upper case, as the caller passes it.
QString TdtmArchWspolny::Typ1ZPlanem(const QString& typ, const QString& nazwa, const TPlanPodtypu& plan) const
{
    if (CzyRB30do33(typ))
        return nazwa + QStringLiteral(" S-") + plan.val1 + QStringLiteral(" D-") + plan.dzial + QStringLiteral(" R-") + plan.rozdzial;
    if (CzyRB34(typ))
        return nazwa + QStringLiteral(" D-") + plan.dzial + QStringLiteral(" R-") + plan.rozdzial;
    return nazwa + QStringLiteral(" Część: ") + plan.val1;
}

// An unknown type is cached as an empty name, so it is also looked up just once.
QString TdtmArchWspolny::NazwaTypu(const QString& typ)
{
    auto it = m_nazwyTypow.constFind(typ);
    if (it != m_nazwyTypow.constEnd())
        return it.value();
    QSqlQuery q = Baza()->exec(QStringLiteral("SELECT NAZWAS FROM S_TYPSPR WHERE TYPSPR = ?"), {typ});
    const QString nazwa = q.next() ? q.value(0).toString().trimmed() : QString();
    m_nazwyTypow.insert(typ, nazwa);
    return nazwa;
}

QString TdtmArchWspolny::NazwaJednostki(int idQv)
{
    auto it = m_nazwyJednostek.constFind(idQv);
    if (it != m_nazwyJednostek.constEnd())
        return it.value();
    QSqlQuery q = Baza()->exec(QStringLiteral("SELECT NAZWA FROM QVOBS WHERE ROK = ? AND OKRES = ? AND OKRES2 = ? AND ID_QV = ?"),
                               {WartoscMemMain("ROK"), WartoscMemMain("OKRES"), WartoscMemMain("Okres2").toInt(), idQv});
    const QString nazwa = q.next() ? q.value(0).toString().trimmed() : QString();
    m_nazwyJednostek.insert(idQv, nazwa);
    return nazwa;
}

void TdtmArchWspolny::rxqrSprawozdEkspCalcFields(db::DataSet& ds)
{
    // The names cost queries, so they are worked out only while the list is on display; at other
    // times both calculated fields are left unset.
    if (!m_wyswietlanie)
        return;
    const QString typ = ds.FieldByName(QStringLiteral("TYPSPR")).AsString().trimmed();
    QString typ1 = NazwaTypu(typ);
    const int podtyp = ds.FieldByName(QStringLiteral("PODTYP")).AsInteger();
    if (podtyp > 0)
        if (const std::optional<TPlanPodtypu> plan = PlanPodtypu(podtyp))
            typ1 = Typ1ZPlanem(typ.toUpper(), typ1, *plan);
    // Cut to 50 characters, the width both calculated fields were declared with.
    ds.FieldByName(QStringLiteral("Typ1")).SetAsString(typ1.left(50));
    ds.FieldByName(QStringLiteral("Nazwa_QV"))
        .SetAsString(NazwaJednostki(ds.FieldByName(QStringLiteral("ID_QV")).AsInteger()).left(50));
}

// Returns the stage left by the last successful Eksportuj, or creates one for the current period
// when there is none. A failed export resets it, so its partly filled stage is not handed out.
TEtapWysylki& TdtmArchWspolny::Etap()
{
    if (!m_etap)
        m_etap = std::make_unique<TEtapWysylki>(Baza(), ZakresBiezacy(m_rodzajSprawozdan),
                                                TEtapWysylki::FolderEtapu(KatalogTymczasowy()));
    return *m_etap;
}

// Stages the shipment and leaves it pending in m_wysylka; the database is not changed. A stage
// error is shown to the user and gives false, while any other exception is passed on after the
// same clean-up. In both cases no shipment is pending afterwards.
bool TdtmArchWspolny::Eksportuj(int rodzajEksportu, int rodzajSprawozdan)
{
    // Dropped first, so that a failure below cannot leave an earlier shipment waiting to be stored
    // in place of this one.
    PorzucWysylke();
    m_rodzajEksportu = rodzajEksportu;
    m_rodzajSprawozdan = rodzajSprawozdan;
    // The loop meets the open reports as well, to count them.
    UstawTylkoZatwierdzone(false);
    if (!rxqrVekObsEksp->Active())
        WybierzJednostki(rodzajEksportu);
    // A list that is already open is kept only if it follows the unit list. One opened for the
    // whole period has no master and would offer every unit the same reports.
    if (!rxqrSprawozdEksp->Active() || rxqrSprawozdEksp->MasterSource() != rxqrVekObsEksp)
        WybierzSprawozdania(rodzajEksportu, rodzajSprawozdan);
    rxqrSprawozdEksp->DisableControls();
    rxqrVekObsEksp->DisableControls();
    m_planyPodtypow.clear();
    OtworzPlanOkresu();
    // The Rb-34 rule holds while the plan list is open: the list is filtered again under it.
    rxqrSprawozdEksp->SetFiltered(false);
    rxqrSprawozdEksp->SetFiltered(true);

    TWysylkaOczekujaca w;
    // The kind 0 repeats a shipment that is already recorded, so ZapiszWysylke writes nothing for
    // it.
    w.doZapisu = rodzajEksportu != 0;
    w.typ = TypZdarzenia(rodzajSprawozdan);
    w.rok = WartoscMemMain("ROK");
    w.okres = WartoscMemMain("OKRES");
    w.okres2 = WartoscMemMain("Okres2").toInt();
    // Whole seconds: the same moment in every column that keeps it.
    const QDateTime teraz = QDateTime::currentDateTime();
    // The milliseconds are dropped: 10:15:30.482 becomes 10:15:30.
    w.znacznik = QDateTime(teraz.date(), QTime(teraz.time().hour(), teraz.time().minute(), teraz.time().second()));
    m_niezatwierdzone = 0;
    m_wyslane = 0;

    // Undoes the preparations on every way out. m_biezaca must be cleared because it points to the
    // local w, which is moved into m_wysylka or destroyed when the method ends.
    auto zakoncz = [this] {
        m_biezaca = nullptr;
        rxqrVekObsEksp->EnableControls();
        rxqrSprawozdEksp->EnableControls();
        rxqrSprawPlan->Close();
    };
    m_etap = std::make_unique<TEtapWysylki>(Baza(), ZakresBiezacy(rodzajSprawozdan),
                                            TEtapWysylki::FolderEtapu(KatalogTymczasowy()));
    // The members are read in one read transaction: one moment's state of the database, and on
    // the server each statement prepared once for the whole shipment. Nothing is written in it.
    const bool wlasnaTransakcja = !Baza()->inTransaction();
    // Started only when none is running; a caller's transaction is used as it stands and is not
    // ended here.
    if (wlasnaTransakcja)
        Baza()->startTransaction();
    const auto zakonczTransakcje = [this, wlasnaTransakcja] {
        // A rollback is enough to end it, since the walk only reads from this connection's tables.
        if (wlasnaTransakcja && Baza()->inTransaction())
            Baza()->rollback();
    };
    try {
        m_etap->Otworz();
        m_biezaca = &w;
        m_stanyKopii.clear();
        // The kind 2 takes just the unit under the cursor and reads the report list itself; the
        // other kinds walk all units over one read of the period.
        if (rodzajEksportu == 2) {
            KopiujSprawozdania();
            WypiszEtap();
        } else {
            const db::Bookmark b = rxqrVekObsEksp->GetBookmark();
            OtworzSprawozdaniaJednostek();
            for (rxqrVekObsEksp->First(); !rxqrVekObsEksp->Eof(); rxqrVekObsEksp->Next())
                KopiujSprawozdania();
            // The walk writes out the queue only when it is full, so the remaining copies have to
            // be written here.
            WypiszEtap();
            // The cursor goes back to the user's unit before the report list is tied to the unit
            // list again, so the list opens for that unit and not for the end of the walk.
            if (rxqrVekObsEksp->BookmarkValid(b))
                rxqrVekObsEksp->GotoBookmark(b);
            ZamknijSprawozdaniaJednostek();
        }
        m_etap->KopiujKonfiguracje();
        m_etap->Zamknij();
        zakonczTransakcje();
    } catch (const BladEtapu& e) {
        // The link between the lists is restored before the controls are enabled, so the screen
        // shows them in step again.
        ZamknijSprawozdaniaPoBledzie();
        zakonczTransakcje();
        zakoncz();
        m_etap.reset();
        PokazKomunikat(e.Tekst(), 2);
        return false;
    } catch (...) {
        ZamknijSprawozdaniaPoBledzie();
        zakonczTransakcje();
        zakoncz();
        m_etap.reset();
        throw;
    }
    zakoncz();
    // The totals are known only after the walk, and Komentarz builds the event's text from them.
    w.wyslano = m_wyslane;
    w.niezatwierdzone = m_niezatwierdzone;
    m_wysylka = std::move(w);
    return true;
}

namespace dmArchWspolne {

// A unit's key as the report list's parameters take it; none when a part is empty (no report
// matches it).
std::optional<QPair<qint64, qint64>> KluczJednostki(const QVariant& idVek, const QVariant& idQv)
{
    // An empty part would turn into 0 when converted and could match a unit whose key really is 0.
    if (idVek.isNull() || idQv.isNull())
        return std::nullopt;
    return qMakePair(idVek.toLongLong(), idQv.toLongLong());
}

} // namespace dmArchWspolne

// Replaces one query per unit with a single read of the period and notes for each unit its first
// and last record. The report list must already be selected, because its parameter values are
// copied from it.
void TdtmArchWspolny::OtworzSprawozdaniaJednostek()
{
    m_zakresyJednostek.clear();
    // The list's own statement as it was selected, without its unit condition, and its values.
    db::SqlQuery& q = *m_sprawozdaniaJednostek;
    q.Close();
    q.SetSQL(TekstSprawozdan(m_rodzajListy, ZakresListy::OkresWedlugJednostek));
    // Parameters are matched by name. ID_VEK and ID_QV do not occur in this statement, so the unit
    // the list was opened for does not narrow the read.
    for (int i = 0; i < q.ParamCount(); ++i)
        if (const db::Param* p = rxqrSprawozdEksp->FindParam(q.Params(i).Name()))
            q.Params(i).SetValue(p->Value());
    q.Open();
    const int vek = q.fieldIndex(QStringLiteral("JEDN_VEK"));
    const int qv = q.fieldIndex(QStringLiteral("JEDN_QV"));
    for (int i = 0; i < q.RecordCount(); ++i)
        if (const auto klucz = KluczJednostki(q.valueAt(i, vek), q.valueAt(i, qv))) {
            // Rows are indexed from 0 and records numbered from 1, hence i + 1. If a unit has rows
            // 0 to 2 and the next one rows 3 and 4, their ranges are 1 to 3 and 4 to 5.
            auto it = m_zakresyJednostek.find(*klucz);
            if (it == m_zakresyJednostek.end())
                m_zakresyJednostek.insert(*klucz, qMakePair(i + 1, i + 1));
            else
                it->second = i + 1;
        }
    // The master's moves no longer reopen the list.
    rxqrSprawozdEksp->SetMasterSource(nullptr, QString(), QString());
}

void TdtmArchWspolny::ZamknijSprawozdaniaJednostek()
{
    // Makes a second call harmless: after a failed write WypiszEtap has already closed this read,
    // and the error path of Eksportuj calls here again. Without the check the list would be tied
    // anew and lose the position set on the failed report.
    if (!m_sprawozdaniaJednostek->Active())
        return;
    m_sprawozdaniaJednostek->Close();
    m_zakresyJednostek.clear();
    // The list follows the unit list again, opened for its current unit.
    rxqrSprawozdEksp->SetMasterSource(rxqrVekObsEksp, QStringLiteral("ID_VEK;ID_QV"), QStringLiteral("ID_VEK;ID_QV"));
}

void TdtmArchWspolny::ZamknijSprawozdaniaPoBledzie()
{
    // The error that stopped the walk is the one that travels on.
    try {
        ZamknijSprawozdaniaJednostek();
    } catch (...) {
    }
}

// Stages the reports of the current unit, either from the period's read or, when that is closed,
// from the unit's own list in full.
void TdtmArchWspolny::KopiujSprawozdania()
{
    if (!m_biezaca || !m_etap || rxqrVekObsEksp->IsEmpty())
        return;
    if (!m_sprawozdaniaJednostek->Active()) {
        KopiujSprawozdaniaZ(*rxqrSprawozdEksp, 1, rxqrSprawozdEksp->RecordCount());
        return;
    }
    // The range 1 to 0 is empty: for a unit without a key or without reports the walk ends before
    // its first record.
    QPair<int, int> zakres(1, 0);
    if (const auto klucz = KluczJednostki(rxqrVekObsEksp->FieldByName(QStringLiteral("ID_VEK")).Value(),
                                          rxqrVekObsEksp->FieldByName(QStringLiteral("ID_QV")).Value()))
        zakres = m_zakresyJednostek.value(*klucz, zakres);
    KopiujSprawozdaniaZ(*m_sprawozdaniaJednostek, zakres.first, zakres.second);
}

// Copies the closed reports between two record numbers, then the unit's own rows. It fills the
// pending shipment as it goes, so the lists in w and the queue of the stage grow together.
void TdtmArchWspolny::KopiujSprawozdaniaZ(db::DataSet& lista, int od, int doRekordu)
{
    TWysylkaOczekujaca& w = *m_biezaca;
    bool wyslanoJednostki = false;
    // The start 1 also covers an empty list, where there is no record number to go to.
    if (od == 1)
        lista.First();
    else
        lista.SetRecNo(od);
    for (; !lista.Eof() && lista.RecNo() <= doRekordu; lista.Next()) {
        // An open report is only counted, for the event's comment; it is neither staged nor given
        // a sending date.
        if (lista.FieldByName(QStringLiteral("DATAZAK")).IsNull()) {
            ++m_niezatwierdzone;
            continue;
        }
        const int idSpraw = lista.FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
        // A report that already has a sending date is staged again but keeps its date, and its
        // components are not looked up either.
        if (w.doZapisu && lista.FieldByName(QStringLiteral("DATAWYSLANIA")).IsNull()) {
            w.bezDatyWyslania << idSpraw;
            const QString typ = lista.FieldByName(QStringLiteral("TYPSPR")).AsString().trimmed().toUpper();
            const int podtyp = lista.FieldByName(QStringLiteral("PODTYP")).AsInteger();
            // A summary Rb-3x (its plan row's IVAL4 -1) takes its components with it.
            if (KaskadaPlanu() && CzyRB3x(typ)) {
                const std::optional<TPlanPodtypu> plan = PlanPodtypu(podtyp);
                // Components carry the summary's PODTYP in their IVAL4. A summary with PODTYP 57
                // and IVAL4 -1 thus takes the current reports of the period whose plan rows have
                // IVAL4 57. They receive the sending date but are not staged by this step.
                if (plan && plan->ival4 == -1) {
                    QSqlQuery q = Baza()->exec(
                        QStringLiteral("SELECT a.IDSPRAW FROM QVSPRAWAKT a JOIN QVSPRAWPLAN p ON p.PODTYP = a.PODTYP "
                                       "WHERE p.IVAL4 = ? AND a.ROK = ? AND a.OKRES = ? AND a.OKRES2 = ? AND a.CZAST = 0 "
                                       "AND a.IDSPRAW IS NOT NULL ORDER BY a.IDSPRAW"),
                        {podtyp, w.rok, w.okres, w.okres2});
                    while (q.next())
                        if (!w.kaskada.contains(q.value(0).toInt()))
                            w.kaskada << q.value(0).toInt();
                }
            }
        }
        // The record's number in the unit's own list.
        m_stanyKopii.push_back({m_wyslane, m_niezatwierdzone, rxqrVekObsEksp->GetBookmark(), lista.RecNo() - od + 1});
        // One state is noted before every copy handed to the stage, because WypiszEtap uses the
        // number of the failed copy as an index into m_stanyKopii. A new Dodaj call without its
        // own state would shift all later ones. In a range that starts at record 14, record 16 is
        // noted as 3.
        m_etap->DodajSprawozdanie(idSpraw, w.znacznik);
        w.sprawozdania << idSpraw;
        ++m_wyslane;
        wyslanoJednostki = true;
    }
    // A unit whose reports are all open, or which has none, adds no rows of its own to the
    // shipment.
    if (!wyslanoJednostki)
        return;
    const int idQv = rxqrVekObsEksp->FieldByName(QStringLiteral("ID_QV")).AsInteger();
    const int idVek = rxqrVekObsEksp->FieldByName(QStringLiteral("ID_VEK")).AsInteger();
    // The report number 0 marks a copy that belongs to the unit as a whole, made after its last
    // report.
    const StanKopii stan{m_wyslane, m_niezatwierdzone, rxqrVekObsEksp->GetBookmark(), 0};
    m_stanyKopii.push_back(stan);
    m_etap->DodajJednostke(idQv, idVek);
    // Balance archives queue one more copy for the unit, so the same state is entered a second
    // time.
    if (Rodzaj(m_rodzajSprawozdan) == RodzajArchiwum::B) {
        m_stanyKopii.push_back(stan);
        m_etap->DodajPozycjeBilansu(idQv, idVek);
    }
    w.jednostki << qMakePair(idQv, idVek);
    // Tested only after a complete unit, so the copies of one unit are written out together.
    if (m_etap->KolejkaPelna())
        WypiszEtap();
}

// Writes the queued copies. An error appears only here, when the walk may be several units further
// on, so the counters and both lists are first put back to where they stood when the failed copy
// was queued; then the error goes on to Eksportuj.
void TdtmArchWspolny::WypiszEtap()
{
    try {
        m_etap->Wypisz();
    } catch (const BladEtapu&) {
        // When the error belongs to no queued copy, the number falls outside the noted states and
        // the lists stay where they are.
        const int k = m_etap->NieudanaKopia();
        if (k >= 0 && size_t(k) < m_stanyKopii.size()) {
            const StanKopii& s = m_stanyKopii[size_t(k)];
            m_wyslane = s.wyslane;
            m_niezatwierdzone = s.niezatwierdzone;
            if (rxqrVekObsEksp->BookmarkValid(s.jednostka) && rxqrVekObsEksp->GetBookmark() != s.jednostka)
                rxqrVekObsEksp->GotoBookmark(s.jednostka);
            // Comes after the unit list has moved, so the report list opens for the failed unit
            // and the record number below counts within it.
            ZamknijSprawozdaniaJednostek();
            if (s.sprawozdanie > 0) {
                rxqrSprawozdEksp->SetRecNo(s.sprawozdanie);
            } else {
                // A unit's copies come after the walk over its reports.
                rxqrSprawozdEksp->Last();
                rxqrSprawozdEksp->Next();
            }
        }
        m_stanyKopii.clear();
        throw;
    }
    // The next batch of copies starts again at index 0.
    m_stanyKopii.clear();
}

// Stores the pending shipment in one transaction: the event, its reports and the sending dates. It
// gives false when nothing is pending. A repeat is merely dropped and counts as success.
bool TdtmArchWspolny::ZapiszWysylke()
{
    if (!m_wysylka)
        return false;
    const TWysylkaOczekujaca& w = *m_wysylka;
    if (!w.doZapisu) {
        m_wysylka.reset();
        return true;
    }
    db::Connection* baza = Baza();
    // Joins a transaction that is already running instead of opening its own.
    db::Transaction transakcja(baza, db::Transaction::JoinRunning);
    // The event goes in first, because its new key is needed for every ZDARZSPR row.
    const QVariant idZd = WstawZKluczem(
        baza, QStringLiteral("INSERT INTO ZDARZEN (TYP, ROK, OKRES, OKRES2, DATA, TSTAMP, KOMENTARZ) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {w.typ, w.rok, w.okres, w.okres2, w.znacznik, w.znacznik, w.Komentarz()}, QStringLiteral("ID_ZD"));
    if (!w.sprawozdania.isEmpty()) {
        db::RowInserter zdarzSpr(baza, QStringLiteral("INSERT INTO ZDARZSPR (ID_ZD, IDSPRAWOZD) VALUES (:ID_ZD, :IDSPRAWOZD)"));
        // The event's key is set once and stays for all rows; only the report's number changes in
        // the loop.
        zdarzSpr.setValue(0, idZd);
        for (int id : w.sprawozdania) {
            zdarzSpr.setValue(1, id);
            zdarzSpr.exec();
        }
    }
    const QDate data = w.znacznik.date();
    if (!w.bezDatyWyslania.isEmpty()) {
        // Another workstation may have sent the report meanwhile: its date stays.
        db::RowInserter dataWysl(baza, QStringLiteral("UPDATE QVSPRAWOZD SET DATAWYSLANIA = :D WHERE IDSPRAW = :ID "
                                                      "AND DATAWYSLANIA IS NULL"));
        dataWysl.setValue(0, data);
        for (int id : w.bezDatyWyslania) {
            dataWysl.setValue(1, id);
            dataWysl.exec();
        }
    }
    if (!w.kaskada.isEmpty()) {
        // Unlike the update above, this one has no condition on DATAWYSLANIA, so a component takes
        // the date of its summary even if it had one.
        db::RowInserter skladnik(baza, QStringLiteral("UPDATE QVSPRAWOZD SET DATAWYSLANIA = :D WHERE IDSPRAW = :ID"));
        skladnik.setValue(0, data);
        for (int id : w.kaskada) {
            skladnik.setValue(1, id);
            skladnik.exec();
        }
    }
    transakcja.commit();
    // Cleared only after the commit: if a statement throws, the shipment is still pending.
    m_wysylka.reset();
    return true;
}

// Forgets only what was waiting to be stored; the stage and files already written are left alone.
void TdtmArchWspolny::PorzucWysylke()
{
    m_wysylka.reset();
}

bool TdtmArchWspolny::Spakuj(const QString& katalog, const QString& nazwaArchiwum, const QString& haslo)
{
    // The leading :: is needed, since inside the class the method's own name hides the free
    // function.
    return ::Spakuj(KatalogTymczasowy(), katalog, nazwaArchiwum, haslo);
}

bool TdtmArchWspolny::SpakujDwieKopie(const QString& nazwaArchiwum, const QString& haslo)
{
    return ::SpakujDwieKopie(KatalogTymczasowy(), KatalogArchiwow(), nazwaArchiwum, haslo);
}

QString TdtmArchWspolny::UtworzArchiwum()
{
    // The name comes first because the password is derived from it, and an empty name means there
    // is nothing to pack.
    const QString nazwa = PrzygotujPliki();
    // A shipment that was not packed is never stored.
    if (nazwa.isEmpty() || !SpakujDwieKopie(nazwa, HasloArchiwum(nazwa))) {
        PorzucWysylke();
        return QString();
    }
    return QDir(KatalogTymczasowy()).filePath(nazwa);
}

QString TdtmArchWspolny::UtworzArchiwumWKatalogu(const QString& katalogDocelowy)
{
    const QString sciezka = UtworzArchiwum();
    if (sciezka.isEmpty())
        return QString();
    try {
        // The archive is already packed when it is copied to the target folder, yet a failed copy
        // still drops the shipment, so it is not recorded as sent. On success the path returned is
        // the one in the temporary folder, not the copy's.
        KopiujPlik(sciezka, katalogDocelowy);
    } catch (const BladKopiowania&) {
        PorzucWysylke();
        return QString();
    }
    return sciezka;
}

// Failure shows as an exception from KopiujPlik, which is not caught here: the files before the
// failed one are already copied, and the rest are not attempted.
bool TdtmArchWspolny::KopiujPliki(const QStringList& pliki, const QString& katalogDocelowy, bool nazwyMalymiLiterami)
{
    for (const QString& plik : pliki) {
        QString nazwa;
        if (nazwyMalymiLiterami) {
            nazwa = QFileInfo(plik).fileName();
            // The first letter keeps its case and the rest, extension included, is lowered:
            // "R4256101QV.ZIP" becomes "R4256101qv.zip". Without the option the name passed on is
            // empty.
            nazwa = nazwa.left(1) + nazwa.mid(1).toLower();
        }
        KopiujPlik(plik, katalogDocelowy, nazwa);
    }
    return true;
}

ParametryNazwyArchiwum TdtmArchWspolny::ParametryNazwy() const
{
    ParametryNazwyArchiwum p;
    p.rok = WartoscMemMain("ROK");
    p.okres = WartoscMemMain("OKRES");
    p.wk = WartoscMemMain("WK");
    p.pk = WartoscMemMain("PK");
    p.gk = WartoscMemMain("GK");
    p.gt = WartoscMemMain("GT");
    p.zwk = WartoscMemMain("ZWK");
    p.typVek = WartoscMemMain("TYPVEK");
    // The supervising unit's type as PARAMS holds it, when it holds one.
    QSqlQuery q = Baza()->exec(QStringLiteral("SELECT typvek FROM PARAMS"));
    if (q.next() && !q.value(0).toString().trimmed().isEmpty())
        p.typVek = q.value(0).toString().trimmed();
    p.jednaJednostka = m_jednaJednostka;
    // The REGON numbers are filled only for a one-unit export with a current unit; otherwise they
    // stay empty. The flag comes from the last WybierzJednostki, so the units must be selected
    // before the name is built.
    if (m_jednaJednostka && rxqrVekObsEksp->Active() && !rxqrVekObsEksp->IsEmpty()) {
        p.regon = rxqrVekObsEksp->FieldByName(QStringLiteral("REGON")).AsString().trimmed();
        p.regon2 = rxqrVekObsEksp->FieldByName(QStringLiteral("REGON_2")).AsString().trimmed();
    }
    return p;
}
