/*
 * Keeps the register of units in QVDOP and carries changes of an entry into the tables that hold
 * copies of its data per period. The state shared by the methods is the highlighted key m_biezacy
 * and the sorting column: OtworzRejestr reopens the grid by them, and Wpis, UsunJednostke, UstawQv
 * and ZapiszIdObcy act on that key. The propagating methods first find the entry in force on a
 * day, then walk the periods of its validity and update each one. They join a running transaction,
 * so a caller can make them one unit with its own writes. The module itself is one shared
 * instance, created and released through the two functions at the end.
 */
#include "dmZarzadzQV.h"

#include "UsuwanieDanychJednostki.h"
#include "registers/OknaRejestrow.h"
#include "registers/OkresyWpisu.h"
#include "registers/StanRejestrow.h"
#include "registers/ZapytaniaRejestrow.h"
#include "registers/periods/dmMainQVOkresy.h"

#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Regon.h"
#include "core/services/TypySprawozdan.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QSet>

// The shared instance, assigned by UtworzModulZarzadz and ZwolnijModulZarzadz and cleared by the
// destructor when it points to the object being destroyed.
TdtmZarzadzQV* dtmZarzadzQV = nullptr;

namespace {

int g_uzyciaZarzadz = 0;

// A NULL type counts as not a group; without COALESCE the comparison would give NULL and such
// entries would vanish from the grid.
const QString kWpisNieGrupa = QStringLiteral("COALESCE(TYP_QV, '') <> 'G'");

// Binds the three key values under the names :id, :idvek and :h; the statements that take this map
// must use exactly these placeholders.
QVariantMap KluczMapa(const KluczWpisu& k)
{
    return {{QStringLiteral("id"), k.IdQv}, {QStringLiteral("idvek"), k.IdVek}, {QStringLiteral("h"), k.Historia}};
}

// The tables whose rows of an open report carry the unit's REGON: the type's data table and, for
// the liabilities and debt reports, their annexes.
QStringList TabeleRegonuSprawozdania(const QString& typ)
{
    // For "Z" the list is the type's own table followed by the four QVZ2 annexes, for "PRBZ" its
    // own table and three annexes, and for other types the one table alone.
    QStringList t{TabelaSprawozdania(typ)};
    if (typ == QLatin1String("Z"))
        t << QStringLiteral("QVZ2KZ") << QStringLiteral("QVZ2PW") << QStringLiteral("QVZ2KP") << QStringLiteral("QVZ2ZB");
    else if (typ == QLatin1String("PRBZ"))
        t << QStringLiteral("QVPRBZF") << QStringLiteral("QVPRBZK") << QStringLiteral("QVPRBZP");
    // An empty table name is dropped here, so that the caller does not build an UPDATE without a
    // table.
    t.removeAll(QString());
    return t;
}

} // namespace

// Opens only the list of unit kinds, which the wizard reads for its combo box. The grid query gets
// its SQL and is opened in OtworzRejestr.
TdtmZarzadzQV::TdtmZarzadzQV(db::Connection* baza, QObject* parent) : QObject(parent), m_baza(baza)
{
    setObjectName(QStringLiteral("dtmZarzadzQV"));
    m_siatka = new db::SqlQuery(baza, this);
    m_siatka->SetName(QStringLiteral("RxQuery1"));
    m_rodzaje = new db::SqlQuery(baza, this);
    m_rodzaje->SetName(QStringLiteral("Tbl_QVS_RodzJedn"));
    m_rodzaje->SetSQL(QStringLiteral("SELECT RODZ_JEDN, RODZ_JEDN_OPIS FROM QVS_RODZJEDN ORDER BY RODZ_JEDN"));
    m_rodzaje->Open();
}

TdtmZarzadzQV::~TdtmZarzadzQV()
{
    if (dtmZarzadzQV == this)
        dtmZarzadzQV = nullptr;
}

// Reopens the grid in the current order and makes sure the highlighted key still names an entry. A
// key that is unset or no longer found in QVDOP is replaced by that of the first row, or stays
// empty when the grid has none.
void TdtmZarzadzQV::OtworzRejestr()
{
    m_siatka->Close();
    // Only two fixed column lists can reach the SQL: whatever m_porzadek holds, anything but URZAD
    // sorts by ID_QV. ID_QV after URZAD keeps the histories of one unit together when two units
    // share a name.
    const QString kolumna = m_porzadek.compare(QLatin1String("URZAD"), Qt::CaseInsensitive) == 0 ? QStringLiteral("URZAD, ID_QV")
                                                                                               : QStringLiteral("ID_QV");
    m_siatka->SetSQL(QStringLiteral("SELECT * FROM QVDOP WHERE %1 ORDER BY %2, HISTORIA").arg(kWpisNieGrupa, kolumna));
    m_siatka->Open();
    if (m_biezacy.Jest() && !Wpis(m_biezacy).isEmpty())
        return;
    m_biezacy = {};
    if (!m_siatka->IsEmpty()) {
        m_siatka->First();
        m_biezacy = {m_siatka->FieldByName(QStringLiteral("ID_QV")).AsInteger(), m_siatka->FieldByName(QStringLiteral("ID_VEK")).Value(),
                     m_siatka->FieldByName(QStringLiteral("HISTORIA")).AsInteger()};
    }
}

void TdtmZarzadzQV::UstawBiezacy(const KluczWpisu& klucz)
{
    m_biezacy = klucz;
}

QVariantMap TdtmZarzadzQV::Wpis() const
{
    return m_biezacy.Jest() ? Wpis(m_biezacy) : QVariantMap();
}

// An empty map means that no such entry exists, which OtworzRejestr and UsunJednostke use as their
// test.
QVariantMap TdtmZarzadzQV::Wpis(const KluczWpisu& klucz) const
{
    const QList<QVariantMap> w =
        WierszeSql(m_baza, QStringLiteral("SELECT * FROM QVDOP WHERE ID_QV = :id AND ID_VEK = :idvek AND HISTORIA = :h"), KluczMapa(klucz));
    return w.isEmpty() ? QVariantMap() : w.first();
}

// Proposes the highest ID_QV plus one, 1 for an empty table, and 0 when nothing is free up to
// kMaxJednostki. The maximum is taken over all of QVDOP, groups included: with 120 as the highest
// the proposal is 121, but with 90005 it would be 90006, which is out of range, so the gaps are
// searched instead.
int TdtmZarzadzQV::NastepnyIdentyfikator()
{
    const QVariant max = WartoscSql(m_baza, QStringLiteral("SELECT MAX(ID_QV) FROM QVDOP"));
    const int propozycja = max.isNull() ? 1 : max.toInt() + 1;
    if (propozycja >= 1 && propozycja <= kMaxJednostki)
        return propozycja;
    // The lowest identifier no entry uses at all: an entry left behind by a wizard still holds its key.
    QSet<int> zajete;
    // The used numbers are read once into a set, which spares a query for each candidate. DISTINCT
    // matters because a unit has one row for each HISTORIA.
    for (const QVariantMap& w : WierszeSql(m_baza, QStringLiteral("SELECT DISTINCT ID_QV FROM QVDOP WHERE ID_QV >= 1 AND ID_QV <= :max"),
                                           {{QStringLiteral("max"), kMaxJednostki}}))
        zajete.insert(w.value(QStringLiteral("ID_QV")).toInt());
    for (int id = 1; id <= kMaxJednostki; ++id)
        if (!zajete.contains(id))
            return id;
    return 0;
}

// Counts only entries with EDYCJA filled in. An entry the wizard has inserted but not finished has
// it empty, so the number proposed to the user does not collide with the wizard's own row.
bool TdtmZarzadzQV::IdentyfikatorWolny(int id)
{
    return WartoscSql(m_baza, QStringLiteral("SELECT COUNT(*) FROM QVDOP WHERE ID_QV = :id AND EDYCJA IS NOT NULL AND EDYCJA <> ''"),
                      {{QStringLiteral("id"), id}})
               .toInt() == 0;
}

// Compares the REGON together with its continuation: 123456789 with 00011 and the same number with
// 00022 are different. Entries under the same ID_QV are left out, since the histories of one unit
// may share a REGON, and so are unfinished ones.
bool TdtmZarzadzQV::RegonUnikalny(const QString& regon, const QString& regon2, int id)
{
    // A missing continuation may be stored as NULL or as an empty text, and an equality test would
    // not find the NULL.
    const QString ciag = regon2.trimmed().isEmpty() ? QStringLiteral("(REGON_2 IS NULL OR REGON_2 = '')")
                                                    : QStringLiteral("REGON_2 = :regon2");
    QVariantMap w{{QStringLiteral("regon"), regon.trimmed()}, {QStringLiteral("id"), id}};
    // :regon2 is bound only when the condition built above names it.
    if (!regon2.trimmed().isEmpty())
        w.insert(QStringLiteral("regon2"), regon2.trimmed());
    return WartoscSql(m_baza,
                      QStringLiteral("SELECT COUNT(*) FROM QVDOP WHERE REGON = :regon AND %1 AND ID_QV <> :id AND EDYCJA IS NOT NULL "
                                     "AND EDYCJA <> ''")
                          .arg(ciag),
                      w)
               .toInt() == 0;
}

// Shows the message for the failure itself, so callers need only the result.
bool TdtmZarzadzQV::SprawdzRegon(const QString& regon)
{
    TREGON r(regon.trimmed());
    if (r.Sprawdz())
        return true;
    PokazKomunikat(TREGON::Komunikat(r.KodBledu()));
    return false;
}

// Checks nothing but the length: an empty continuation passes, and so does one of exactly five
// characters after trimming.
bool TdtmZarzadzQV::SprawdzRegon2(const QString& regon2)
{
    const QString t = regon2.trimmed();
    if (t.isEmpty() || t.size() == 5)
        return true;
    PokazKomunikat(QStringLiteral("Błąd - niepoprawna długość kodu REGON"));
    return false;
}

void TdtmZarzadzQV::Sortuj(const QString& kolumna)
{
    m_porzadek = kolumna;
    OtworzRejestr();
}

// The sub-period is not used: the deletion works on the joined period code, which stands for
// sub-period 0. When called from UsunJednostke it joins that method's transaction, so its commit
// does not split the whole deletion.
void TdtmZarzadzQV::UsunDaneJednostkiWOkresie(const QVariant& idVek, int idQv, int okres2, const QString& okres, const QString& rok)
{
    Q_UNUSED(okres2);
    db::Transaction t(m_baza, db::Transaction::JoinRunning);
    UsunDaneWpisuWOkresie(m_baza, RodzajWpisu::Jednostka, idVek, idQv, rok, okres);
    t.commit();
}

// Deletes the data of each period first, then the consolidation row and the entry itself, all in
// one transaction. The periods come from the dates of the entry read before the question, so only
// this history's validity is covered, not the unit's other entries.
bool TdtmZarzadzQV::UsunJednostke()
{
    const QVariantMap wpis = Wpis();
    if (wpis.isEmpty())
        return false;
    if (PokazKomunikat(QStringLiteral("Czy chcesz usunąć jednostkę ") + wpis.value(QStringLiteral("URZAD")).toString() +
                           QStringLiteral("? Spowoduje to usunięcie wszystkich sprawozdań dla jednostki."),
                       0x8 | 0x20) != mrTak)
        return false;
    const KluczWpisu k = m_biezacy;
    try {
        db::Transaction t(m_baza);
        for (const OkresWpisu& o : OkresyWpisu(m_baza, wpis.value(QStringLiteral("DPOCZ")).toDate(), wpis.value(QStringLiteral("DKON")).toDate()))
            UsunDaneJednostkiWOkresie(k.IdVek, k.IdQv, 0, o.Kod, o.Rok);
        WykonajSql(m_baza, QStringLiteral("DELETE FROM QVKONS WHERE ID_QV = :id AND ID_VEK = :idvek AND HISTORIA = :h"), KluczMapa(k));
        WykonajSql(m_baza, QStringLiteral("DELETE FROM QVDOP WHERE ID_QV = :id AND ID_VEK = :idvek AND HISTORIA = :h"), KluczMapa(k));
        t.commit();
    } catch (const EAbort&) {
        // An abort passes through without a message; the other exceptions are reported and turned
        // into false.
        throw;
    } catch (...) {
        ZglosBladSzczegoly(QString(), QStringLiteral("Nie usunięto jednostki: jej dane i sprawozdania pozostały bez zmian."),
                           QStringLiteral("TdtmZarzadzQV.UsunJednostke"), true);
        return false;
    }
    // With the key cleared, OtworzRejestr highlights the first remaining entry.
    m_biezacy = {};
    OtworzRejestr();
    return true;
}

// Both ends of the validity count: an entry from 2004-01-01 to 2005-12-31 is in force on
// 2005-12-31 and no longer on 2006-01-01. If entries overlap, the one with the earliest DPOCZ
// wins, thanks to the ordering.
QVariantMap TdtmZarzadzQV::WpisWaznyNaDzien(int id, const QDate& od) const
{
    if (id < 1)
        return {};
    for (const QVariantMap& w : WierszeSql(m_baza, QStringLiteral("SELECT * FROM QVDOP WHERE ID_QV = :id ORDER BY DPOCZ"),
                                           {{QStringLiteral("id"), id}}))
        if (w.value(QStringLiteral("DPOCZ")).toDate() <= od && od <= w.value(QStringLiteral("DKON")).toDate())
            return w;
    return {};
}

// The day od only selects the entry; the change then goes into all periods of its validity, also
// those before od. Returns false, with nothing written, when no entry is in force on that day.
bool TdtmZarzadzQV::ZmienRegonWOkresach(int id, const QString& regon, const QDate& od, const QString& regon2)
{
    const QVariantMap wpis = WpisWaznyNaDzien(id, od);
    if (wpis.isEmpty())
        return false;
    db::Transaction t(m_baza, db::Transaction::JoinRunning);
    // Updates one table according to the columns it really has: a table without REGON is skipped,
    // and REGON_2 is set only where it exists. This lets one helper serve tables of different
    // layouts.
    auto ustaw = [this](const QString& tabela, const QString& warunek, QVariantMap w) {
        const QStringList kolumny = m_baza->columns(tabela);
        QString zestaw = QStringLiteral("REGON = :regon");
        if (kolumny.contains(QStringLiteral("REGON_2"), Qt::CaseInsensitive))
            zestaw += QStringLiteral(", REGON_2 = :regon2");
        if (!kolumny.contains(QStringLiteral("REGON"), Qt::CaseInsensitive))
            return;
        WykonajSql(m_baza, QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(tabela, zestaw, warunek), w);
    };
    for (const OkresWpisu& o : OkresyWpisu(m_baza, wpis.value(QStringLiteral("DPOCZ")).toDate(), wpis.value(QStringLiteral("DKON")).toDate())) {
        const QVariantMap w{{QStringLiteral("regon"), regon}, {QStringLiteral("regon2"), regon2}, {QStringLiteral("id"), id},
                            {QStringLiteral("rok"), o.Rok},   {QStringLiteral("kod"), o.Kod}};
        // QVSPRAWPLAN keeps the period code in KWARTAL, while the tables below keep it in OKRES,
        // hence the separate condition.
        ustaw(QStringLiteral("QVSPRAWPLAN"), QStringLiteral("ID_QV = :id AND ROK = :rok AND KWARTAL = :kod AND OKRES2 = 0"), w);
        for (const char* tabela : {"QVOBS", "QVKONTR"})
            ustaw(QString::fromLatin1(tabela), QStringLiteral("ID_QV = :id AND ROK = :rok AND OKRES = :kod AND OKRES2 = 0"), w);
        // Approved reports keep the REGON they were approved with.
        const QList<QVariantMap> otwarte = WierszeSql(
            m_baza,
            QStringLiteral("SELECT IDSPRAW, TYPSPR FROM QVSPRAWOZD WHERE ID_QV = :id AND ROK = :rok AND OKRES = :kod AND OKRES2 = 0 "
                           "AND (DATAZAK < :granica OR DATAZAK IS NULL)"),
            {{QStringLiteral("id"), id}, {QStringLiteral("rok"), o.Rok}, {QStringLiteral("kod"), o.Kod},
             {QStringLiteral("granica"), QDate(1999, 1, 1)}});
        // A report counts as open when DATAZAK is NULL or earlier than 1 January 1999; one dated
        // exactly that day is already treated as approved and left alone.
        for (const QVariantMap& s : otwarte) {
            QVariantMap ws = w;
            ws.insert(QStringLiteral("idspraw"), s.value(QStringLiteral("IDSPRAW")));
            for (const QString& tabela : TabeleRegonuSprawozdania(s.value(QStringLiteral("TYPSPR")).toString().trimmed()))
                ustaw(tabela, QStringLiteral("IDSPRAW = :idspraw"), ws);
        }
    }
    t.commit();
    return true;
}

// Of the tables by period only QVOBS gets the new name. True means that the entry was found, even
// if its validity covers no period.
bool TdtmZarzadzQV::ZmienNazweWOkresach(int id, const QString& nazwa, const QDate& od)
{
    const QVariantMap wpis = WpisWaznyNaDzien(id, od);
    if (wpis.isEmpty())
        return false;
    db::Transaction t(m_baza, db::Transaction::JoinRunning);
    for (const OkresWpisu& o : OkresyWpisu(m_baza, wpis.value(QStringLiteral("DPOCZ")).toDate(), wpis.value(QStringLiteral("DKON")).toDate()))
        WykonajSql(m_baza, QStringLiteral("UPDATE QVOBS SET NAZWA = :nazwa WHERE ID_QV = :id AND ROK = :rok AND OKRES = :kod AND OKRES2 = 0"),
                   {{QStringLiteral("nazwa"), nazwa}, {QStringLiteral("id"), id}, {QStringLiteral("rok"), o.Rok},
                    {QStringLiteral("kod"), o.Kod}});
    t.commit();
    return true;
}

// Unlike the REGON and the name, the type changes only from the day od onwards, and without an
// entry in force the answer is true, because false is kept for a refusal. The check runs over all
// the periods before the first write, so a refusal leaves every period as it was.
bool TdtmZarzadzQV::ZmienTypWOkresach(int id, const QString& typ, const QDate& od)
{
    const QVariantMap wpis = WpisWaznyNaDzien(id, od);
    if (wpis.isEmpty())
        return true;
    const QList<OkresWpisu> okresy = OkresyWpisu(m_baza, od, wpis.value(QStringLiteral("DKON")).toDate());
    for (const OkresWpisu& o : okresy) {
        // The count is not limited to this unit: a report of any unit in the period, with WERSJA
        // of 0 or more, blocks the change, as the message says.
        const int wersje = WartoscSql(m_baza,
                                      QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE ROK = :rok AND OKRES = :kod AND OKRES2 = 0 "
                                                     "AND WERSJA >= 0"),
                                      {{QStringLiteral("rok"), o.Rok}, {QStringLiteral("kod"), o.Kod}})
                               .toInt();
        if (wersje > 0) {
            PokazKomunikat(QStringLiteral("W aktualnym lub późniejszych okresach są zainicjowane sprawozdania. Zmiana typu jednostki nie "
                                          "może być przeprowadzona. Należy usunąć wszystkie sprawozdania z aktualnego i późniejszych "
                                          "okresów a następnie ponowić próbę zmiany typu jednostki."),
                           1);
            return false;
        }
    }
    // Works on the same list of periods that was just checked, so no period is changed that was
    // not examined.
    db::Transaction t(m_baza, db::Transaction::JoinRunning);
    for (const OkresWpisu& o : okresy)
        WykonajSql(m_baza, QStringLiteral("UPDATE QVOBS SET TYP_QV = :typ WHERE ID_QV = :id AND ROK = :rok AND OKRES = :kod AND OKRES2 = 0"),
                   {{QStringLiteral("typ"), typ}, {QStringLiteral("id"), id}, {QStringLiteral("rok"), o.Rok},
                    {QStringLiteral("kod"), o.Kod}});
    t.commit();
    return true;
}

bool TdtmZarzadzQV::ZnajdzKonsolidacje(int id, const QVariant& idVek, int historia)
{
    return WartoscSql(m_baza, QStringLiteral("SELECT COUNT(*) FROM QVKONS WHERE ID_QV = :id AND ID_VEK = :idvek AND HISTORIA = :h"),
                      KluczMapa({id, idVek, historia}))
               .toInt() > 0;
}

// Inserts a row with the defaults 'T' and 'WSZYSTKIE' only when the key has none; an existing row
// keeps its settings. A database error gives false instead of an exception, so the caller can skip
// the settings and carry on.
bool TdtmZarzadzQV::ZapewnijKonsolidacje(int id, const QVariant& idVek, int historia)
{
    try {
        if (!ZnajdzKonsolidacje(id, idVek, historia))
            WykonajSql(m_baza, QStringLiteral("INSERT INTO QVKONS (ID_QV, ID_VEK, HISTORIA, KONSOLIDACJA, SPRAWOZDANIA) VALUES (:id, :idvek, "
                                              ":h, 'T', 'WSZYSTKIE')"),
                       KluczMapa({id, idVek, historia}));
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

// A database error is swallowed, so the caller cannot tell whether the row is gone.
void TdtmZarzadzQV::UsunKonsolidacje(int id, const QVariant& idVek, int historia)
{
    try {
        WykonajSql(m_baza, QStringLiteral("DELETE FROM QVKONS WHERE ID_QV = :id AND ID_VEK = :idvek AND HISTORIA = :h"),
                   KluczMapa({id, idVek, historia}));
    } catch (const db::Error&) {
    }
}

// Only updates: without a row for the key nothing is stored, so ZapewnijKonsolidacje has to come
// first.
void TdtmZarzadzQV::ZapiszKonsolidacje(int id, const QVariant& idVek, int historia, bool konsolidacja, const QString& sprawozdania)
{
    QVariantMap w = KluczMapa({id, idVek, historia});
    w.insert(QStringLiteral("k"), konsolidacja ? QStringLiteral("T") : QStringLiteral("N"));
    w.insert(QStringLiteral("s"), sprawozdania);
    WykonajSql(m_baza, QStringLiteral("UPDATE QVKONS SET KONSOLIDACJA = :k, SPRAWOZDANIA = :s WHERE ID_QV = :id AND ID_VEK = :idvek "
                                      "AND HISTORIA = :h"),
               w);
}

// The row of CONF is updated if it exists and inserted otherwise; the test and the write share one
// transaction. Without a highlighted entry nothing happens.
void TdtmZarzadzQV::UstawQv()
{
    if (!m_biezacy.Jest())
        return;
    db::Transaction t(m_baza, db::Transaction::JoinRunning);
    const QVariantMap w{{QStringLiteral("kod"), QStringLiteral("ID_QV_")}, {QStringLiteral("id"), m_biezacy.IdQv}};
    if (WartoscSql(m_baza, QStringLiteral("SELECT COUNT(*) FROM CONF WHERE Kod = :kod"), w).toInt() > 0)
        WykonajSql(m_baza, QStringLiteral("UPDATE CONF SET ParNum = :id WHERE Kod = :kod"), w);
    else
        WykonajSql(m_baza, QStringLiteral("INSERT INTO CONF (Kod, ParNum) VALUES (:kod, :id)"), w);
    t.commit();
}

// Keeps the digits only, at most the first 15: "12-34 A" is stored as "1234". A text without
// digits clears the column to NULL.
void TdtmZarzadzQV::ZapiszIdObcy(const QString& idObcy)
{
    if (!m_biezacy.Jest())
        return;
    QString cyfry;
    for (const QChar c : idObcy)
        if (c.isDigit())
            cyfry += c;
    QVariantMap w = KluczMapa(m_biezacy);
    w.insert(QStringLiteral("obcy"), cyfry.isEmpty() ? QVariant() : QVariant(cyfry.left(15)));
    WykonajSql(m_baza, QStringLiteral("UPDATE QVDOP SET ID_OBCY = :obcy WHERE ID_QV = :id AND ID_VEK = :idvek AND HISTORIA = :h"), w);
}

void TdtmZarzadzQV::PrzepiszJednostkiDoOkresow(const QString& lista)
{
    PrzepiszJednostkiDoWszystkichOkresow(lista, QDate());
}

// The helper works on a QObject pointer, so the global goes through a local copy and is written
// back afterwards. The cast back is valid because the lambda creates a TdtmZarzadzQV.
bool UtworzModulZarzadz()
{
    QObject* modul = dtmZarzadzQV;
    const bool ok = UtworzModulRejestru(modul, g_uzyciaZarzadz, [] { return new TdtmZarzadzQV(BazaRejestrow(), qApp); },
                                        QStringLiteral("Niepowodzenie przy dostępie do modułu zarządzania QV!"));
    dtmZarzadzQV = static_cast<TdtmZarzadzQV*>(modul);
    return ok;
}

// Takes the same counter as UtworzModulZarzadz, so each successful opening needs its release. The
// local pointer is written back because the helper may have changed it.
bool ZwolnijModulZarzadz()
{
    QObject* modul = dtmZarzadzQV;
    const bool ok = ZwolnijModulRejestru(modul, g_uzyciaZarzadz, QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu zarządzania QV"));
    dtmZarzadzQV = static_cast<TdtmZarzadzQV*>(modul);
    return ok;
}
