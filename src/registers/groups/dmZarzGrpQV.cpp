/*
 * Holds the groups of units and their memberships for the screens, the wizard and the printed
 * list. Two pieces of state drive it: the current group m_grupa and the working list m_robocza,
 * which lives in memory while members are edited. OtworzListeRobocza fills the list from QVGRUPS,
 * the add and remove methods change the list alone, and ZapiszCzlonkowGrupy writes it back, so
 * they have to run in that order. The year and period are asked from MemMain when needed and are
 * not stored here. The free functions at the end create and release the shared instance.
 */
#include "dmZarzGrpQV.h"

#include "registers/OknaRejestrow.h"
#include "registers/OkresyWpisu.h"
#include "registers/PostepRejestrow.h"
#include "registers/StanRejestrow.h"
#include "registers/ZapytaniaRejestrow.h"
#include "registers/periods/dmMainQVOkresy.h"
#include "registers/units/UsuwanieDanychJednostki.h"
#include "WykazGrup.h"

#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QSet>

TdtmZarzGrpQV* dtmZarzGrpQV = nullptr;

namespace {

// Passed to both UtworzModulRejestru and ZwolnijModulRejestru, so creation and release work on the
// same count.
int g_uzyciaGrup = 0;

db::SqlQuery* ZapytanieGrup(db::Connection* baza, QObject* wlasciciel, const char* nazwa, const QString& sql)
{
    auto* q = new db::SqlQuery(baza, wlasciciel);
    q->SetName(QString::fromLatin1(nazwa));
    q->SetSQL(sql);
    return q;
}

// Hides all fields first, then shows and titles the listed ones; a listed column the query does
// not return is skipped. The callers run it after Open, when the fields of the result can be
// looked up.
void ZapiszTytuly(db::DataSet* ds, const QList<std::pair<const char*, const char*>>& kolumny)
{
    for (int i = 0; i < ds->FieldCount(); ++i)
        ds->Fields(i).SetVisible(false);
    for (const auto& [pole, tytul] : kolumny)
        if (db::Field* f = ds->FindField(QString::fromLatin1(pole))) {
            f->SetVisible(true);
            f->SetDisplayLabel(QString::fromUtf8(tytul));
        }
}

} // namespace

// Prepares the four queries without opening any. Their parameters are filled in by OtworzCzlonkow
// and OdswiezWidoki just before opening.
TdtmZarzGrpQV::TdtmZarzGrpQV(db::Connection* baza, QObject* parent) : QObject(parent), m_baza(baza)
{
    setObjectName(QStringLiteral("dtmZarzGrpQV"));
    m_grupy = ZapytanieGrup(baza, this, "tblQVDop", QStringLiteral("SELECT * FROM QVDOP WHERE TYP_QV = 'G' ORDER BY ID_QV, HISTORIA"));
    // LEFT JOIN keeps a member that has no entry in QVDOP, with empty descriptive columns. The
    // MIN(HISTORIA) condition stops a unit with several entries from appearing several times.
    m_czlonkowie = ZapytanieGrup(
        baza, this, "tblQVGrups",
        QStringLiteral("SELECT G.ID_QV, D.URZAD AS NAZWA, D.EDYCJA, D.MIEJSC, D.ULICA, D.KODPOCZ, D.POCZTA, D.REGON, D.REGON_2, "
                       "D.WK, D.PK, D.GK, D.GT, D.PT, D.TYP_QV, D.DPOCZ, D.DKON FROM QVGRUPS G LEFT JOIN QVDOP D "
                       "ON D.ID_QV = G.ID_QV AND D.HISTORIA = (SELECT MIN(E.HISTORIA) FROM QVDOP E WHERE E.ID_QV = G.ID_QV) "
                       "WHERE G.ID_GRUPY = :ID_GRUPY AND G.ROK = :ROK AND G.OKRES = :OKRES AND G.OKRES2 = :OKRES2 ORDER BY G.ID_QV"));
    // COALESCE matters for units whose TYP_QV is NULL: a plain comparison with 'G' would give
    // unknown and drop them. %1 takes an extra condition, or nothing.
    const QString widok = QStringLiteral("SELECT D.ID_QV, D.URZAD, D.DPOCZ, D.DKON, D.HISTORIA FROM QVDOP D WHERE COALESCE(D.TYP_QV, '') <> 'G' %1 ORDER BY D.ID_QV, D.HISTORIA");
    // Units on offer are limited to those listed in QVOBS for the period.
    m_dostepne = ZapytanieGrup(baza, this, "tblQVDopAll",
                               widok.arg(QStringLiteral("AND D.ID_QV IN (SELECT O.ID_QV FROM QVOBS O WHERE O.ROK = :ROK "
                                                        "AND O.OKRES = :OKRES)")));
    // No period condition here, so a member already on the working list stays visible even when
    // QVOBS does not have it in the period.
    m_dodane = ZapytanieGrup(baza, this, "tblQVDopDodane", widok.arg(QString()));
    // The two filters are complements over m_robocza: a unit on the list shows in the second view
    // and is hidden in the first. They read the list while records are filtered, so after a change
    // of the list the views have to be reopened through OdswiezWidoki.
    m_dostepne->SetOnFilterRecord([this](db::DataSet& ds) { return !m_robocza.contains(ds.FieldByName(QStringLiteral("ID_QV")).AsInteger()); });
    m_dodane->SetOnFilterRecord([this](db::DataSet& ds) { return m_robocza.contains(ds.FieldByName(QStringLiteral("ID_QV")).AsInteger()); });
    m_dostepne->SetFiltered(true);
    m_dodane->SetFiltered(true);
}

TdtmZarzGrpQV::~TdtmZarzGrpQV()
{
    // Clears the global pointer only when it points here, so destroying another instance leaves
    // the shared one reachable.
    if (dtmZarzGrpQV == this)
        dtmZarzGrpQV = nullptr;
}

QString TdtmZarzGrpQV::Rok() const { return PoleMemMain("ROK").toString(); }
QString TdtmZarzGrpQV::Okres() const { return PoleMemMain("OKRES").toString(); }
int TdtmZarzGrpQV::Okres2() const { return PoleMemMain("Okres2").toInt(); }
QVariant TdtmZarzGrpQV::IdVek() const { return IdVekBiezacy(m_baza); }

void TdtmZarzGrpQV::OtworzGrupy()
{
    m_grupy->Close();
    m_grupy->Open();
    ZapiszTytuly(m_grupy, {{"ID_QV", "Identyfikator"}, {"URZAD", "Nazwa grupy"}, {"TYP_QV", "Typ"}, {"DPOCZ", "Data pocz."},
                           {"DKON", "Data końca"}});
    // Keeps the current group if it is still in the reopened table; otherwise falls back to the
    // group at the cursor, or 0 when the table is empty. UsunGrupe relies on this by setting
    // m_grupa to 0 first.
    if (m_grupa == 0 || !m_grupy->Locate(QStringLiteral("ID_QV"), m_grupa))
        m_grupa = m_grupy->IsEmpty() ? 0 : m_grupy->FieldByName(QStringLiteral("ID_QV")).AsInteger();
    OtworzCzlonkow();
}

int TdtmZarzGrpQV::Grupa() const { return m_grupa; }

// The identifier is taken over even when the group table is closed or has no such row, because the
// wizard can set a group whose entry is not yet in the opened result. The members are reopened in
// either case.
void TdtmZarzGrpQV::UstawGrupe(int idQv)
{
    m_grupa = idQv;
    if (m_grupy->Active())
        m_grupy->Locate(QStringLiteral("ID_QV"), idQv);
    OtworzCzlonkow();
}

void TdtmZarzGrpQV::OtworzCzlonkow()
{
    // The query is closed before its parameters change and opened again with the new group and
    // period.
    m_czlonkowie->Close();
    m_czlonkowie->ParamByName(QStringLiteral("ID_GRUPY")).SetAsInteger(m_grupa);
    m_czlonkowie->ParamByName(QStringLiteral("ROK")).SetAsString(Rok());
    m_czlonkowie->ParamByName(QStringLiteral("OKRES")).SetAsString(Okres());
    m_czlonkowie->ParamByName(QStringLiteral("OKRES2")).SetAsInteger(Okres2());
    m_czlonkowie->Open();
    ZapiszTytuly(m_czlonkowie, {{"ID_QV", "Identyfikator"}, {"NAZWA", "Nazwa jednostki sprawozdawczej"}, {"EDYCJA", "Edycja"},
                                {"MIEJSC", "Miejscowość"}, {"ULICA", "Ulica"}, {"KODPOCZ", "Kod poczt."}, {"POCZTA", "Poczta"},
                                {"REGON", "Regon"}, {"REGON_2", "REGON cd."}, {"WK", "WK"}, {"PK", "PK"}, {"GK", "GK"},
                                {"GT", "GT"}, {"PT", "PT"}, {"DPOCZ", "Data pocz."}, {"DKON", "Data końca"}});
}

int TdtmZarzGrpQV::NastepnyIdentyfikatorGrupy()
{
    // Both bounds are strict, so 90000 and 99999 do not count towards the maximum. With 90001 to
    // 90004 in use the proposal is 90005; with just 90000 in use the maximum is NULL, the proposal
    // 0 fails the range test and the search below returns 90001.
    const QVariant max = WartoscSql(m_baza, QStringLiteral("SELECT MAX(ID_QV) FROM QVDOP WHERE ID_QV > :min AND ID_QV < :max"),
                                    {{QStringLiteral("min"), kMinGrupy}, {QStringLiteral("max"), kMaxGrupy}});
    // MAX+1 only when that identifier is still free; otherwise (and with 99998 beside a taken
    // 99999) the lowest free one.
    const int propozycja = max.isNull() ? 0 : max.toInt() + 1;
    // Counts entries of any type, so an identifier held by a unit that is not a group is also
    // taken.
    auto wolny = [this](int id) {
        return WartoscSql(m_baza, QStringLiteral("SELECT COUNT(*) FROM QVDOP WHERE ID_QV = :id"), {{QStringLiteral("id"), id}}).toInt() == 0;
    };
    if (propozycja >= kMinGrupy && propozycja <= kMaxGrupy && wolny(propozycja))
        return propozycja;
    QSet<int> zajete;
    // Reads all taken identifiers at once, so the loop below needs no query per candidate.
    for (const QVariantMap& w : WierszeSql(m_baza, QStringLiteral("SELECT DISTINCT ID_QV FROM QVDOP WHERE ID_QV >= :min AND ID_QV <= :max"),
                                           {{QStringLiteral("min"), kMinGrupy}, {QStringLiteral("max"), kMaxGrupy}}))
        zajete.insert(w.value(QStringLiteral("ID_QV")).toInt());
    for (int id = kMinGrupy; id <= kMaxGrupy; ++id)
        if (!zajete.contains(id))
            return id;
    // The whole range is taken. The wizard treats 0 as "no free identifier" and refuses to add a
    // group.
    return 0;
}

// An identifier is refused outside the range or when an entry with a filled EDYCJA already has it.
// The wizard fills EDYCJA on leaving its first page, so an entry still without it does not block
// the identifier here.
bool TdtmZarzGrpQV::IdentyfikatorGrupyPoprawny(int id)
{
    if (id < kMinGrupy || id > kMaxGrupy)
        return false;
    return WartoscSql(m_baza,
                      QStringLiteral("SELECT COUNT(*) FROM QVDOP WHERE ID_QV = :id AND EDYCJA IS NOT NULL AND EDYCJA <> ''"),
                      {{QStringLiteral("id"), id}})
               .toInt() == 0;
}

// Replaces whatever the list held with the stored members of the current group, so the group must
// be set with UstawGrupe beforehand. An identifier returned twice is added once.
void TdtmZarzGrpQV::OtworzListeRobocza()
{
    m_robocza.clear();
    for (const QVariantMap& w : WierszeSql(m_baza,
                                           QStringLiteral("SELECT ID_QV FROM QVGRUPS WHERE ID_GRUPY = :g AND ROK = :rok AND OKRES = :okres "
                                                          "AND OKRES2 = :okres2 ORDER BY ID_QV"),
                                           {{QStringLiteral("g"), m_grupa}, {QStringLiteral("rok"), Rok()},
                                            {QStringLiteral("okres"), Okres()}, {QStringLiteral("okres2"), Okres2()}}))
        if (!m_robocza.contains(w.value(QStringLiteral("ID_QV")).toInt()))
            m_robocza << w.value(QStringLiteral("ID_QV")).toInt();
    m_listaOtwarta = true;
    OdswiezWidoki();
}

void TdtmZarzGrpQV::ZamknijListeRobocza()
{
    m_listaOtwarta = false;
    m_robocza.clear();
    m_dostepne->Close();
    m_dodane->Close();
}

// Reopening makes the filters run again over the changed list and picks up the current period. The
// titles are set again after each reopening.
void TdtmZarzGrpQV::OdswiezWidoki()
{
    m_dostepne->Close();
    m_dostepne->ParamByName(QStringLiteral("ROK")).SetAsString(Rok());
    m_dostepne->ParamByName(QStringLiteral("OKRES")).SetAsString(Okres());
    m_dostepne->Open();
    m_dodane->Close();
    m_dodane->Open();
    for (db::SqlQuery* q : {m_dostepne, m_dodane})
        ZapiszTytuly(q, {{"ID_QV", "Identyfikator"}, {"URZAD", "Nazwa"}, {"DPOCZ", "Data pocz."}, {"DKON", "Data końca"}});
}

void TdtmZarzGrpQV::DodajDoGrupy(int idQv)
{
    // 0 is what the wizard passes when no row is selected, and a unit already on the list is not
    // added twice. The change stays in memory until ZapiszCzlonkowGrupy.
    if (idQv != 0 && !m_robocza.contains(idQv))
        m_robocza << idQv;
    OdswiezWidoki();
}

void TdtmZarzGrpQV::UsunZGrupy(int idQv)
{
    m_robocza.removeAll(idQv);
    OdswiezWidoki();
}

void TdtmZarzGrpQV::DodajZPoprzedniegoOkresu()
{
    // The join with S_OKRESNR supplies the ordering number of a period code, so periods whose code
    // is not in that table are left out.
    const QList<QVariantMap> okresy = WierszeSql(
        m_baza,
        QStringLiteral("SELECT DISTINCT G.ROK, G.OKRES, N.NUMER FROM QVGRUPS G JOIN S_OKRESNR N ON N.OKRES = G.OKRES "
                       "WHERE G.ID_GRUPY = :g AND NOT (G.ROK = :rok AND G.OKRES = :okres)"),
        {{QStringLiteral("g"), m_grupa}, {QStringLiteral("rok"), Rok()}, {QStringLiteral("okres"), Okres()}});
    // The latest other period by ROKOKR = year * 100 + the period's number, which may lie after the
    // current one.
    int najlepszy = -1;
    QString rok, okres;
    for (const QVariantMap& o : okresy) {
        // For example, ROK "03" with NUMER 2 gives 302 and beats ROK "02" with NUMER 4, which
        // gives 204.
        const int rokOkr = o.value(QStringLiteral("ROK")).toString().trimmed().toInt() * 100 + o.value(QStringLiteral("NUMER")).toInt();
        if (rokOkr > najlepszy) {
            najlepszy = rokOkr;
            rok = o.value(QStringLiteral("ROK")).toString();
            okres = o.value(QStringLiteral("OKRES")).toString();
        }
    }
    // The group has no members in another period; the list and the views stay as they are.
    if (najlepszy < 0)
        return;
    // Adds to the working list instead of replacing it. DISTINCT merges the sub-periods, as OKRES2
    // is not part of the condition.
    for (const QVariantMap& w : WierszeSql(m_baza,
                                           QStringLiteral("SELECT DISTINCT ID_QV FROM QVGRUPS WHERE ID_GRUPY = :g AND ROK = :rok "
                                                          "AND OKRES = :okres ORDER BY ID_QV"),
                                           {{QStringLiteral("g"), m_grupa}, {QStringLiteral("rok"), rok}, {QStringLiteral("okres"), okres}}))
        if (!m_robocza.contains(w.value(QStringLiteral("ID_QV")).toInt()))
            m_robocza << w.value(QStringLiteral("ID_QV")).toInt();
    OdswiezWidoki();
}

// Deletes the stored members and inserts the working list in one transaction, so a failed insert
// does not leave the group half written. An empty list simply removes the members.
bool TdtmZarzGrpQV::ZapiszCzlonkowGrupy()
{
    try {
        db::Transaction t(m_baza);
        // These values serve the DELETE and are copied for each INSERT, which adds the unit's :id.
        // Both statements therefore address the same group, period and supervising unit.
        const QVariantMap okres{{QStringLiteral("g"), m_grupa},     {QStringLiteral("idvek"), IdVek()},
                                {QStringLiteral("rok"), Rok()},     {QStringLiteral("okres"), Okres()},
                                {QStringLiteral("okres2"), Okres2()}};
        WykonajSql(m_baza, QStringLiteral("DELETE FROM QVGRUPS WHERE ID_GRUPY = :g AND ID_VEK = :idvek AND ROK = :rok AND OKRES = :okres "
                                          "AND OKRES2 = :okres2"),
                   okres);
        for (int id : m_robocza) {
            QVariantMap w = okres;
            w.insert(QStringLiteral("id"), id);
            WykonajSql(m_baza, QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (:g, :id, :rok, "
                                              ":okres, :okres2, :idvek)"),
                       w);
        }
        t.commit();
        return true;
    } catch (const EAbort&) {
        // EAbort goes on to the caller without a message; other exceptions are reported below and
        // turned into false.
        throw;
    } catch (...) {
        ZglosBladSzczegoly(QString(), QString(), QStringLiteral("TdtmZarzGrpQV.ZapiszCzlonkowGrupy"), true);
        return false;
    }
}

// Gives the entry with the lowest HISTORIA, or an empty map when m_grupa has none. It reads the
// database directly and does not depend on the group table being open.
QVariantMap TdtmZarzGrpQV::WpisGrupy() const
{
    const QList<QVariantMap> w = WierszeSql(m_baza, QStringLiteral("SELECT * FROM QVDOP WHERE ID_QV = :id AND TYP_QV = 'G' ORDER BY HISTORIA"),
                                            {{QStringLiteral("id"), m_grupa}});
    return w.isEmpty() ? QVariantMap() : w.first();
}

bool TdtmZarzGrpQV::UsunGrupe()
{
    // Read before anything is deleted, since the entry supplies the name for the question, the
    // dates that give the periods, and the keys of the row to remove.
    const QVariantMap wpis = WpisGrupy();
    if (wpis.isEmpty())
        return false;
    if (PokazKomunikat(QStringLiteral("Czy chcesz usunąć grupę ") + wpis.value(QStringLiteral("URZAD")).toString() +
                           QStringLiteral("? Spowoduje to usunięcie wszystkich sprawozdań zbiorczych dla danej grupy."),
                       0x8 | 0x20) != mrTak)
        return false;
    try {
        db::Transaction t(m_baza);
        // The data of each period covered by the entry goes first, the entry itself last, all
        // within the same transaction.
        for (const OkresWpisu& o : OkresyWpisu(m_baza, wpis.value(QStringLiteral("DPOCZ")).toDate(), wpis.value(QStringLiteral("DKON")).toDate()))
            UsunDaneWpisuWOkresie(m_baza, RodzajWpisu::Grupa, wpis.value(QStringLiteral("ID_VEK")), m_grupa, o.Rok, o.Kod);
        // HISTORIA is part of the key, so just the entry read above is removed.
        WykonajSql(m_baza, QStringLiteral("DELETE FROM QVDOP WHERE ID_QV = :id AND ID_VEK = :idvek AND HISTORIA = :h"),
                   {{QStringLiteral("id"), m_grupa}, {QStringLiteral("idvek"), wpis.value(QStringLiteral("ID_VEK"))},
                    {QStringLiteral("h"), wpis.value(QStringLiteral("HISTORIA"))}});
        t.commit();
    } catch (const EAbort&) {
        throw;
    } catch (...) {
        // The group and its reports stay as they were.
        return false;
    }
    // The deleted identifier must not stay current; with 0 OtworzGrupy moves to the group at the
    // cursor and reopens its members.
    m_grupa = 0;
    OtworzGrupy();
    return true;
}

// Works from the stored entry, so the new name has to be written to QVDOP before the call.
// Exceptions are not caught here and reach the caller.
void TdtmZarzGrpQV::ZmienNazweGrupyWOkresach()
{
    const QVariantMap wpis = WpisGrupy();
    if (wpis.isEmpty())
        return;
    db::Transaction t(m_baza);
    // The condition OKRES2 = 0 leaves the rows of other sub-periods unchanged.
    for (const OkresWpisu& o : OkresyWpisu(m_baza, wpis.value(QStringLiteral("DPOCZ")).toDate(), wpis.value(QStringLiteral("DKON")).toDate()))
        WykonajSql(m_baza, QStringLiteral("UPDATE QVOBS SET NAZWA = :nazwa WHERE ID_QV = :id AND ROK = :rok AND OKRES = :kod AND OKRES2 = 0"),
                   {{QStringLiteral("nazwa"), wpis.value(QStringLiteral("URZAD"))}, {QStringLiteral("id"), m_grupa},
                    {QStringLiteral("rok"), o.Rok}, {QStringLiteral("kod"), o.Kod}});
    t.commit();
}

// Done in a single INSERT from SELECT, so no membership passes through the program. A pair found
// in many periods is inserted once thanks to DISTINCT, and NOT EXISTS skips pairs the target
// period already has, so a repeated call adds nothing twice.
void TdtmZarzGrpQV::PrzepiszGrupyDoOkresu(const QString& rok, const QString& okres, int okres2)
{
    const QString kod = PolaczKodOkresu(okres, okres2);
    const QDate pocz = PoczatekOkresu(rok, kod);
    const QDate kon = KoniecOkresu(rok, kod);
    // Overlap test with NULL dates as open ends. For a period from 1 April to 30 June, an entry
    // starting on 15 June qualifies and one ending on 31 March does not. %1 is the column holding
    // the identifier, as the test is used for the group and for the member.
    const QString wpis = QStringLiteral("SELECT 1 FROM QVDOP D WHERE D.ID_QV = %1 AND D.ID_VEK = :idvek AND (D.DPOCZ IS NULL OR D.DPOCZ <= :kon) "
                                        "AND (D.DKON IS NULL OR D.DKON >= :pocz)");
    TPostepRejestrow postep(QStringLiteral("Przepisuję grupy jednostek do nowego okresu..."));
    db::Transaction t(m_baza);
    // The casts give a type to the parameters that stand as plain values in the select list. The
    // two conditions are put in by one arg call, so text inserted for %1 is not searched for %2.
    WykonajSql(m_baza,
               QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) SELECT DISTINCT G.ID_GRUPY, G.ID_QV, "
                              "CAST(:rok AS VARCHAR(2)), CAST(:kod AS VARCHAR(1)), 0, CAST(:idvek AS INTEGER) FROM QVGRUPS G "
                              "WHERE NOT EXISTS (SELECT 1 FROM QVGRUPS H WHERE H.ID_GRUPY = G.ID_GRUPY AND H.ID_QV = G.ID_QV "
                              "AND H.ROK = :rok AND H.OKRES = :kod AND H.OKRES2 = 0 AND H.ID_VEK = :idvek) "
                              "AND EXISTS (%1) AND EXISTS (%2)")
                   .arg(wpis.arg(QStringLiteral("G.ID_GRUPY")), wpis.arg(QStringLiteral("G.ID_QV"))),
               {{QStringLiteral("rok"), rok}, {QStringLiteral("kod"), kod}, {QStringLiteral("idvek"), IdVek()},
                {QStringLiteral("pocz"), pocz}, {QStringLiteral("kon"), kon}});
    t.commit();
}

void TdtmZarzGrpQV::PrzepiszJednostkiDoOkresow()
{
    // The empty name and the date of 1 January 2003 set the starting point of the rebuild.
    PrzepiszJednostkiDoWszystkichOkresow(QString(), QDate(2003, 1, 1));
}

void TdtmZarzGrpQV::DrukujWykazGrup()
{
    PokazWykazGrup(*this);
}

bool UtworzModulZarzGrp()
{
    // The helpers work on a plain QObject pointer, so the global goes through a local variable and
    // is written back after the call, whatever the result.
    QObject* modul = dtmZarzGrpQV;
    const bool ok = UtworzModulRejestru(modul, g_uzyciaGrup, [] { return new TdtmZarzGrpQV(BazaRejestrow(), qApp); },
                                        QStringLiteral("Niepowodzenie przy dostępie do modułu zarządzania grupami QV!"));
    dtmZarzGrpQV = static_cast<TdtmZarzGrpQV*>(modul);
    return ok;
}

bool ZwolnijModulZarzGrp()
{
    QObject* modul = dtmZarzGrpQV;
    const bool ok = ZwolnijModulRejestru(modul, g_uzyciaGrup, QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu zarządzania grupami QV"));
    // Written back here as well, so the global follows what the helper left in the local pointer.
    dtmZarzGrpQV = static_cast<TdtmZarzGrpQV*>(modul);
    return ok;
}
