// Loading buffered reports into the database: the three loads, the plan copies, the subtype, the
// checks against the stored versions with their questions, the new version and the unit details.
// Writing the chosen version is in dtmUnArchQVLadowanieZapis.cpp.

#include "dtmUnArchQV.h"
#include "dtmUnArchQVLadowanie.h"
#include "PoleceniaLadowania.h"

#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/TypySprawozdan.h"
#include "core/ui/PokazKomunikat.h"
#include "core/users/HasloOperatora.h"
#include "schema/catalogue/Katalog.h"
#include "schema/everystart/CzyNieSkladowa.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlTable.h"
#include "platform/db/sqlite/SqlitePolish.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

using namespace ladowanie;

namespace {

// Stamp text that does not identify one report. SprawdzWersje leaves it out of the equal-stamp
// test, so two reports that both carry it are compared by their data instead.
const QString kRobocza = QStringLiteral("wersja robocza");
// Shown from the catch blocks of the loads, which are reached when an exception leaves the try
// block before commit() has completed. That is why the text can speak for all the reports at once.
const QString kBladLadowania =
    QStringLiteral("Błąd w trakcie wczytywania sprawozdań do bazy. Żadne sprawozdanie nie zostało wczytane.");

// One stored version of the report being loaded.
struct WersjaBazy {
    int idSpraw = 0;
    // Versions at -1 or below are passed over by the date and version question in SprawdzZBaza,
    // and are written over without asking.
    int wersja = 0;
    // Raw column values, turned into dates with Data() where they are compared. A dataZak that
    // gives no valid date means the version is not closed yet.
    QVariant datSkw, dataZak;
    QString stamp;
};

// Puts the matched-units switch back when a load ends, also by an error.
class PrzywrocFiltr {
public:
    // The old state is remembered, and the switch is touched only if it was on, so a load started
    // with it off changes nothing here or in the destructor.
    explicit PrzywrocFiltr(TdtmUnArchQV* modul) : m_modul(modul), m_bylo(modul->TylkoDopasowane())
    {
        if (m_bylo)
            m_modul->UstawTylkoDopasowane(false);
    }
    ~PrzywrocFiltr()
    {
        if (m_bylo)
            m_modul->UstawTylkoDopasowane(true);
    }
    // A copy would switch the filter back on when the first of the two objects dies, possibly in
    // the middle of the load.
    PrzywrocFiltr(const PrzywrocFiltr&) = delete;
    PrzywrocFiltr& operator=(const PrzywrocFiltr&) = delete;

private:
    // Not owned; the module must outlive the guard, which holds because the loads create it as a
    // local of the module's own methods.
    TdtmUnArchQV* m_modul;
    bool m_bylo;
};

// Text of a date for the questions. Midnight is taken as "no time given": 2024-03-31 00:00:00
// gives "2024-03-31", while 2024-03-31 14:05:00 keeps its time. A value that is no date gives an
// empty text.
QString TekstDaty(const QVariant& v)
{
    const QDateTime d = ladowanie::Data(v);
    if (!d.isValid())
        return QString();
    return d.time() == QTime(0, 0) ? d.date().toString(QStringLiteral("yyyy-MM-dd"))
                                   : d.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace

// Header row of the report being loaded. Before one is read it gives a shared empty map, so
// callers test isEmpty() and need no null check. The reference holds until m_buforowany is
// replaced by the next report.
const QVariantMap& TdtmUnArchQV::Buforowany() const
{
    static const QVariantMap brak;
    return m_buforowany ? *m_buforowany : brak;
}

// A column that is not in the row gives an invalid QVariant, which reads as 0 or as an empty text.
// WczytajJedno relies on this when it refuses a report without ID_QV or TYPSPR.
QVariant TdtmUnArchQV::PoleBufora(const char* nazwa) const
{
    return Buforowany().value(QLatin1String(nazwa));
}

// ---- The loads -------------------------------------------------------------------------------

namespace {

// The one name shared by ATTACH, DETACH, the lookup of the attached file and the table prefix;
// they must agree.
const QString kSchematBufora = QStringLiteral("BUFOR_IMPORTU");

// The file attached to the embedded database under the buffer's schema name (the name found in
// any case, as the engine finds it); empty when none is. Asked of the engine's handle at every
// load: a statement through the driver cost more than the rest of the check.
QString PlikDolaczonyJakoBufor(db::Connection* baza)
{
    sqlite3* uchwyt = db::sqliteHandle(baza->database());
    // SQLite gives a null pointer when no schema has this name, and an empty name for a database
    // without a file. Both end as an empty result, the same as a missing handle.
    const char* plik = uchwyt ? sqlite3_db_filename(uchwyt, kSchematBufora.toLatin1().constData()) : nullptr;
    return plik ? QString::fromUtf8(plik) : QString();
}

// Canonical paths resolve links and relative parts, so two spellings of one file agree. The
// canonical path of a missing file is empty, hence the test: two missing files must not count as
// the same one.
bool TenSamPlik(const QString& a, const QString& b)
{
    const QString ka = QFileInfo(a).canonicalFilePath();
    return !ka.isEmpty() && ka == QFileInfo(b).canonicalFilePath();
}

} // namespace

// The buffer file stays attached to the embedded database from the first load of the module until
// the module ends or the buffer file changes: attaching and detaching it for every archive changed
// the database's schema each time, so SQLite read the buffer's schema again and prepared every
// statement of the database anew. Only the load's own transaction decides what reaches the tables.
void TdtmUnArchQV::DolaczBufor()
{
    db::Connection* baza = dtmMainQV->DB_QV();
    // Cleared first, so that any early return or error below leaves the load copying rows the long
    // way instead of naming a schema that is not there.
    m_buforWBazie = false;
    m_schematBufora.clear();
    // On a server nothing is attached. The buffer tables can be named directly only when both
    // connections point at the same database, and the schema name then stays empty.
    if (baza->isServer()) {
        m_buforWBazie = baza->filePath() == m_dbi->filePath();
        return;
    }
    if (m_dbi->filePath().isEmpty())
        return;
    try {
        const QString dolaczony = PlikDolaczonyJakoBufor(baza);
        // The right file is already attached, perhaps by another module using this connection, so
        // it is just taken over. This path works inside a running transaction too, since nothing
        // is attached or detached.
        if (!dolaczony.isEmpty() && TenSamPlik(dolaczony, m_dbi->filePath())) {
            m_buforWBazie = true;
            m_schematBufora = kSchematBufora;
            m_bazaZBuforem = baza;
            return;
        }
        // SQLite attaches and detaches outside a transaction only; the rows then go the long way.
        if (baza->inTransaction())
            return;
        // No kept statement may name the buffer that goes, nor keep its reading open.
        Polecenia().Zwolnij();
        // A different file holds the name. It has to go first, because SQLite refuses a second
        // ATTACH under a name in use.
        if (!dolaczony.isEmpty())
            baza->exec(QStringLiteral("DETACH DATABASE %1").arg(kSchematBufora));
        baza->exec(QStringLiteral("ATTACH DATABASE ? AS %1").arg(kSchematBufora), {m_dbi->filePath()});
        // Set only after ATTACH has succeeded. If it throws, the flags keep their cleared values
        // and the load goes on without the attached buffer.
        m_buforWBazie = true;
        m_schematBufora = kSchematBufora;
        m_bazaZBuforem = baza;
    } catch (const db::Error&) {
    }
}

// Ends one load's use of the buffer schema without detaching the file. The next DolaczBufor finds
// the file still attached and takes its first, cheap path.
void TdtmUnArchQV::OdlaczBufor()
{
    m_buforWBazie = false;
    m_schematBufora.clear();
}

// The real detaching, as opposed to OdlaczBufor. Kept statements are released first, because
// SQLite will not detach a database that a statement is still reading.
void TdtmUnArchQV::OdlaczBuforOdBazy()
{
    if (m_polecenia)
        m_polecenia->Zwolnij();
    db::Connection* baza = m_bazaZBuforem;
    // Forgotten before the checks, so a second call does nothing even when this one cannot detach.
    m_bazaZBuforem = nullptr;
    if (!baza || !baza->isOpen() || baza->inTransaction())
        return;
    try {
        if (!PlikDolaczonyJakoBufor(baza).isEmpty())
            baza->exec(QStringLiteral("DETACH DATABASE %1").arg(kSchematBufora));
    } catch (const db::Error&) {
        // Still attached: the next module that loads finds it and attaches its own file.
    }
}

// Created at first use and then shared by the loads of this module. OdlaczBuforOdBazy tests
// m_polecenia directly, so that closing down does not create an empty set.
ladowanie::PoleceniaLadowania& TdtmUnArchQV::Polecenia()
{
    if (!m_polecenia)
        m_polecenia = std::make_shared<ladowanie::PoleceniaLadowania>();
    return *m_polecenia;
}

// Name under which the main database can read a buffer table. BUF_QVDOP gives
// "BUFOR_IMPORTU.BUF_QVDOP" when the file is attached and plain "BUF_QVDOP" when both share one
// server database; an empty text means that the database cannot reach it.
QString TdtmUnArchQV::TabelaBuforaWBazie(const QString& tabela) const
{
    if (!m_buforWBazie)
        return QString();
    return m_schematBufora.isEmpty() ? tabela : m_schematBufora + u'.' + tabela;
}

// Loads many reports in one transaction with a savepoint for each. A refused report is rolled back
// alone and the loop goes on, while an exception abandons the whole run without a commit.
bool TdtmUnArchQV::WczytajWPetli(const QList<int>& idSpraw, bool wszystkie)
{
    db::Connection* baza = dtmMainQV->DB_QV();
    // Must come before the transaction below, since the file can be attached only outside one.
    DolaczBufor();
    const auto odlacz = qScopeGuard([this] { OdlaczBufor(); });
    // Guards run in reverse order: the statements are finished first, then the buffer schema is
    // forgotten. The transaction lives in the inner block, so it has ended before either of them
    // runs.
    const auto zakoncz = qScopeGuard([this] { Polecenia().Zakoncz(); });
    bool wszystkiePrzeszly = true;
    try {
        db::Transaction transakcja(baza, db::Transaction::JoinRunning);
        // The plan has to be in the database before any report is checked, because PodajPodtyp
        // looks the subtype up there. Copied ahead of the savepoints, these rows stay even when
        // single reports are refused.
        if (CaleArchiwum)
            PrzepiszCalyPlan();
        else if (wszystkie)
            PrzepiszPlan(QString(), 0);
        for (int id : idSpraw) {
            // The header is read here because PrzepiszPlan needs its type. The third argument of
            // WczytajJedno then tells it not to read the same row again.
            if (!wszystkie) {
                // Each selected report brings its own plan row.
                m_buforowany = std::make_shared<QVariantMap>(WierszBufora(Polecenia(), m_dbi, m_bufId, id));
                if (!CaleArchiwum && !Buforowany().isEmpty())
                    PrzepiszPlan(PoleBufora("TYPSPR").toString().trimmed(), id);
            }
            // Opened after the report's plan row was copied, so a refusal takes back the report
            // but not that plan row.
            db::Savepoint punkt(baza);
            // The quiet mode skips the confirmation, the plan copy and the unit details in
            // WczytajJedno; this loop does the last two itself.
            if (WczytajJedno(id, true, !wszystkie))
                punkt.release();
            else {
                punkt.rollback();
                wszystkiePrzeszly = false;
            }
        }
        // Once for the whole run, as it goes through all the units of the buffer and not through
        // those of one report.
        PrzepiszDaneJednostek();
        // Called by hand so that the statements are finished before the commit. The guard above
        // would run only after it, and serves the error path.
        Polecenia().Zakoncz();
        transakcja.commit();
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmUnArchQV.WczytajDoBazy"), kBladLadowania, true,
                  QStringLiteral("%1 / %2").arg(PoleBufora("TYPSPR").toString().trimmed(), PoleBufora("ID_QV").toString()),
                  true);
        return false;
    }
    // Loading everything counts as done even if some reports were refused. With a selection, one
    // refusal among three chosen reports makes the result false, although the other two are
    // committed.
    return wszystkie || wszystkiePrzeszly;
}

// Loads the report at the current row of tblSprawozd. Unlike in the loop, a plan copy made by
// WczytajJedno lies inside the savepoint, so a refusal or a "no" takes the plan rows back as well.
bool TdtmUnArchQV::WczytajSprawozdanieDoBazy(bool cichy)
{
    PrzywrocFiltr filtr(this);
    // Without a current row there is no IDSPRAW to read.
    if (!tblSprawozd->Active() || tblSprawozd->IsEmpty())
        return false;
    const int id = tblSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
    db::Connection* baza = dtmMainQV->DB_QV();
    DolaczBufor();
    const auto odlacz = qScopeGuard([this] { OdlaczBufor(); });
    const auto zakoncz = qScopeGuard([this] { Polecenia().Zakoncz(); });
    try {
        // The confirmations of a load that is not quiet are asked while this transaction is open.
        db::Transaction transakcja(baza, db::Transaction::JoinRunning);
        db::Savepoint punkt(baza);
        const bool ok = WczytajJedno(id, cichy);
        if (ok)
            punkt.release();
        else
            punkt.rollback();
        Polecenia().Zakoncz();
        transakcja.commit();
        return ok;
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmUnArchQV.WczytajSprawozdanieDoBazy"), kBladLadowania, true,
                  QStringLiteral("%1 / %2").arg(PoleBufora("TYPSPR").toString().trimmed(), PoleBufora("ID_QV").toString()),
                  true);
        return false;
    }
}

bool TdtmUnArchQV::WczytajWszystkieDoBazy()
{
    PrzywrocFiltr filtr(this);
    // The header descriptions are off for the length of the load. The guard puts back the earlier
    // setting, whether it was on or off, on each way out, including the two early returns.
    const bool opis = OpisNaglowkow();
    UstawOpisNaglowkow(false);
    const auto przywrocOpis = qScopeGuard([this, opis] { UstawOpisNaglowkow(opis); });
    QList<int> id;
    // BUF_ID limits the list to this module's own import; the buffer tables may hold others.
    QSqlQuery q = m_dbi->exec(QStringLiteral("SELECT IDSPRAW FROM BUF_QVSPRAWOZD WHERE BUF_ID = ? ORDER BY IDSPRAW"), {m_bufId});
    while (q.next())
        id << q.value(0).toInt();
    if (id.isEmpty()) {
        PokazKomunikat(QStringLiteral("Brak sprawozdań w buforze."), 0x1);
        return false;
    }
    // One question stands for the whole run; the reports are then loaded quietly. Questions about
    // stored versions in SprawdzZBaza are still asked.
    if (PokazKomunikat(QStringLiteral("Czy jesteś pewien, że chcesz wczytać sprawozdania?"), 0x8 | 0x20) != mrTak)
        return false;
    return WczytajWPetli(id, true);
}

bool TdtmUnArchQV::WczytajWybraneDoBazy(const QList<int>& wybrane)
{
    PrzywrocFiltr filtr(this);
    if (PokazKomunikat(QStringLiteral("Czy jesteś pewien, że chcesz wczytać sprawozdania?"), 0x8 | 0x20) != mrTak)
        return false;
    return WczytajWPetli(wybrane, false);
}

// Loads one buffered report: header, refusals, plan, checks, then writing. A false result may come
// after rows were already written, for instance by NowaWersja, so the caller must hold a savepoint
// and roll it back.
bool TdtmUnArchQV::WczytajJedno(int idSprawBufora, bool cichy, bool naglowekWczytany)
{
    if (!naglowekWczytany)
        m_buforowany = std::make_shared<QVariantMap>(WierszBufora(Polecenia(), m_dbi, m_bufId, idSprawBufora));
    // No row with this IDSPRAW in the import, so there is nothing to load.
    if (Buforowany().isEmpty())
        return false;
    const QString typ = PoleBufora("TYPSPR").toString().trimmed();
    if (PoleBufora("ID_QV").toInt() <= 0 || typ.isEmpty())
        return false;
    // Zero and above may be loaded. -1 and anything lower are both refused and differ only in the
    // message, so -2 gives the one about non-standard reports.
    const int zdarz = PoleBufora("ZDARZIMP").toInt();
    if (zdarz == -1) {
        PokazKomunikat(QStringLiteral("Sprawozdanie z błędami - nie można wczytać do bazy"), 0x2);
        return false;
    }
    if (zdarz < -1) {
        PokazKomunikat(QStringLiteral("Dla danego typu sprawozdania i jednostki istnieją sprawozdania niestandardowe - nie można "
                                      "wczytać do bazy"),
                       0x2);
        return false;
    }
    if (!cichy) {
        if (PokazKomunikat(QStringLiteral("Czy jesteś pewien, że chcesz wczytać sprawozdanie?"), 0x8 | 0x20) != mrTak)
            return false;
        // Has to come before SprawdzZBaza, which refuses the report when its plan row is not in
        // the database.
        if (CaleArchiwum)
            PrzepiszCalyPlan();
        else
            PrzepiszPlan(typ, idSprawBufora);
    }
    // Chooses the target version and leaves its key in m_idWersji, so it must run before anything
    // is written.
    if (!SprawdzZBaza())
        return false;
    // A balance sheet whose positions cannot all be found or made is refused as a whole.
    if (!ZapiszNaglowekIDane())
        return false;
    // A quiet load leaves this to its caller; WczytajWPetli does it once after the last report.
    if (!cichy)
        PrzepiszDaneJednostek();
    return true;
}

// ---- Plan and subtype ------------------------------------------------------------------------

bool ladowanie::JestLiczbowaWPlanie(const QString& kolumna)
{
    // Decides both the form of the SQL condition and the type of the bound value, so the query
    // builder and ZnajdzWPlanie stay in step. ROK and KWARTAL are not listed and are compared as
    // text.
    return kolumna == u"ID_VEK" || kolumna == u"ID_QV" || kolumna == u"OKRES2";
}

// For {ID_VEK, TYPSPR} the condition is "ID_VEK = ? AND TRIM(COALESCE(TYPSPR, '')) = ?". A NULL
// text column therefore matches an empty value, and padding is ignored. The placeholders follow
// the order of kolumny, and the caller must bind in that order.
QString ladowanie::ZapytaniePodtypuWPlanie(const QStringList& kolumny)
{
    QStringList warunki;
    for (const QString& k : kolumny)
        warunki << (JestLiczbowaWPlanie(k) ? QStringLiteral("%1 = ?").arg(k) : QStringLiteral("TRIM(COALESCE(%1, '')) = ?").arg(k));
    // The lowest PODTYP of the rows the list's index finds: ordered by the key itself, the server
    // would walk the key of every period's list rows for them.
    return QStringLiteral("SELECT PODTYP FROM QVSPRAWPLAN WHERE %1 ORDER BY %2").arg(warunki.join(QStringLiteral(" AND ")), schema::PorzadekPodtypu());
}

namespace {

// The order matters: PrzepiszPlan lists its values in it and takes the first seven names, up to
// VAL1, for RB34.
const QStringList kKluczPlanu{QStringLiteral("ID_VEK"), QStringLiteral("ID_QV"),  QStringLiteral("ROK"),
                              QStringLiteral("KWARTAL"), QStringLiteral("OKRES2"), QStringLiteral("TYPSPR"),
                              QStringLiteral("VAL1"),    QStringLiteral("DZIAL"),  QStringLiteral("ROZDZIAL")};

// The first QVSPRAWPLAN row whose columns hold the values (texts compared trimmed); its PODTYP or -1.
int ZnajdzWPlanie(PoleceniaLadowania& polecenia, db::Connection* baza, const QStringList& kolumny, const QVariantList& wartosci)
{
    QVariantList v;
    // Values are brought to the form the query compares: whole numbers for the numeric columns,
    // trimmed text for the rest.
    for (int i = 0; i < wartosci.size(); ++i)
        v << (JestLiczbowaWPlanie(kolumny[i]) ? QVariant(wartosci[i].toInt()) : QVariant(wartosci[i].toString().trimmed()));
    QSqlQuery& q = polecenia.Wykonaj(baza, ZapytaniePodtypuWPlanie(kolumny), v);
    // A PODTYP of 0 counts as found, which is why callers test for a negative result and not for
    // zero.
    const int podtyp = q.next() ? q.value(0).toInt() : -1;
    // The statement is kept and used again, so its result is closed as soon as the one value has
    // been read.
    q.finish();
    return podtyp;
}

// Appends a copy of the buffered plan row (its key the database's).
void DopiszPlan(PoleceniaLadowania& polecenia, db::Connection* baza, QVariantMap wiersz, bool wyzeruj)
{
    // The map was passed by value, so clearing these two fields leaves the caller's row alone.
    // Copying the whole plan clears them; copying the row of a single report keeps them.
    if (wyzeruj) {
        wiersz[QStringLiteral("IVAL4")] = 0;
        wiersz[QStringLiteral("VAL2")] = QString();
    }
    WstawKopie(polecenia, baza, QStringLiteral("QVSPRAWPLAN"), wiersz, {});
}

} // namespace

// Two modes. With idSprawBufora 0 it copies the buffered plan rows the database lacks, limited to
// typ unless that is empty. With a report's number it copies at most the one row that report
// needs, and the report's header must already be in m_buforowany, because PODTYP is read from it.
void TdtmUnArchQV::PrzepiszPlan(const QString& typ, int idSprawBufora)
{
    db::Connection* baza = dtmMainQV->DB_QV();
    if (idSprawBufora == 0) {
        const QList<QVariantMap> plan = WierszeBufora(Polecenia(), m_dbi, QStringLiteral("BUF_QVSPRAWPLAN"), m_bufId, QStringLiteral("ID_QV > 0"), {});
        for (const QVariantMap& w : plan) {
            if (!typ.isEmpty() && w.value(QStringLiteral("TYPSPR")).toString().trimmed() != typ)
                continue;
            QVariantList v;
            for (const QString& k : kKluczPlanu)
                v << w.value(k);
            // A row whose key the database already holds is left as it is, so loading the same
            // archive again does not overwrite the plan.
            if (ZnajdzWPlanie(Polecenia(), baza, kKluczPlanu, v) < 0)
                DopiszPlan(Polecenia(), baza, w, true);
        }
        return;
    }
    const QString tabela = TabelaBufora(typ);
    if (tabela.isEmpty())
        return;
    // One data row is enough: the columns that identify the plan row are taken from the first row
    // of the report.
    const QList<QVariantMap> wiersze =
        WierszeBufora(Polecenia(), m_dbi, tabela, m_bufId, QStringLiteral("IDSPRAW = ?"), {idSprawBufora}, QStringLiteral("IDD"), 1);
    if (wiersze.isEmpty())
        return;
    const QVariantMap& r = wiersze.first();
    QStringList kolumny;
    QVariantList v;
    // Asked before CzyRB3x, so RB34 gets the shorter key whatever that function says of it. SYMBOL
    // is looked up in VAL1, and DZIAL and ROZDZIAL are left out.
    if (CzyRB34(typ)) {
        kolumny = kKluczPlanu.mid(0, 7);
        v = {r.value(QStringLiteral("ID_VEK")), r.value(QStringLiteral("ID_QV")), r.value(QStringLiteral("ROK")),
             r.value(QStringLiteral("KWARTAL")), 0, typ, r.value(QStringLiteral("SYMBOL"))};
    } else if (CzyRB3x(typ)) {
        // The values stand in the order of kKluczPlanu: RODZ goes to VAL1, and the fixed 0 to
        // OKRES2.
        kolumny = kKluczPlanu;
        v = {r.value(QStringLiteral("ID_VEK")), r.value(QStringLiteral("ID_QV")), r.value(QStringLiteral("ROK")),
             r.value(QStringLiteral("KWARTAL")), 0, typ, r.value(QStringLiteral("RODZ")), r.value(QStringLiteral("DZIAL")),
             r.value(QStringLiteral("ROZDZIAL"))};
    } else if (CzyCzescBudzetu(typ)) {
        // The key comes from the report's buffered plan row.
        const QList<QVariantMap> plan = WierszeBufora(Polecenia(), m_dbi, QStringLiteral("BUF_QVSPRAWPLAN"), m_bufId,
                                                      QStringLiteral("TYPSPR = ? AND PODTYP = ?"),
                                                      {typ, PoleBufora("PODTYP")});
        if (plan.isEmpty())
            return;
        kolumny = kKluczPlanu;
        for (const QString& k : kKluczPlanu)
            v << plan.first().value(k);
    } else {
        // Other types bring no plan row of their own in this mode.
        return;
    }
    if (ZnajdzWPlanie(Polecenia(), baza, kolumny, v) >= 0)
        return;
    // The buffered plan row with the values looked for.
    const QList<QVariantMap> plan = WierszeBufora(Polecenia(), m_dbi, QStringLiteral("BUF_QVSPRAWPLAN"), m_bufId, QStringLiteral("ID_QV > 0"), {});
    for (const QVariantMap& w : plan) {
        bool zgodny = true;
        // Both sides are compared as trimmed text, so the number 0 put into the key above equals a
        // buffered "0". The first row that agrees in all the columns is copied and the search
        // ends.
        for (int i = 0; i < kolumny.size() && zgodny; ++i)
            zgodny = w.value(kolumny[i]).toString().trimmed() == v[i].toString().trimmed();
        if (zgodny) {
            DopiszPlan(Polecenia(), baza, w, false);
            return;
        }
    }
}

void TdtmUnArchQV::PrzepiszCalyPlan()
{
    PrzepiszPlan(QString(), 0);
}

// Finds the subtype under which the database knows the report: 0 for types without subtypes, -1
// when it cannot be found, which makes SprawdzZBaza refuse the report. The buffer's own PODTYP is
// not used, because a copied plan row gets its key from the database.
int TdtmUnArchQV::PodajPodtyp()
{
    const QString typ = PoleBufora("TYPSPR").toString().trimmed();
    if (!CzyTypZPodtypami(typ))
        return 0;
    const QString tabela = TabelaBufora(typ);
    if (tabela.isEmpty())
        return -1;
    const QList<QVariantMap> wiersze = WierszeBufora(Polecenia(), m_dbi, tabela, m_bufId, QStringLiteral("IDSPRAW = ?"),
                                                     {PoleBufora("IDSPRAW")}, QStringLiteral("IDD"), 1);
    if (wiersze.isEmpty())
        return -1;
    const QVariantMap& r = wiersze.first();
    // The first four values of each lookup below. The report's OKRES is compared with the plan's
    // KWARTAL column.
    const QVariantList naglowek{PoleBufora("ID_VEK"), PoleBufora("ID_QV"), PoleBufora("ROK"), PoleBufora("OKRES")};
    db::Connection* baza = dtmMainQV->DB_QV();
    // Splits a column list at the semicolons. Its names must stand in the same order as the values
    // passed beside it.
    const auto kol = [](const char* lista) { return QString::fromLatin1(lista).split(u';'); };
    if (CzyRB30do33(typ))
        return ZnajdzWPlanie(Polecenia(), baza, kol("ID_VEK;ID_QV;ROK;KWARTAL;OKRES2;TYPSPR;VAL1;DZIAL;ROZDZIAL"),
                             naglowek + QVariantList{PoleBufora("OKRES2"), typ, r.value(QStringLiteral("RODZ")),
                                                     r.value(QStringLiteral("DZIAL")), r.value(QStringLiteral("ROZDZIAL"))});
    if (CzyRB34(typ)) {
        // SYMBOL "0" looks for the plan row that has "0" in VAL1, DZIAL and ROZDZIAL alike. With
        // any other symbol VAL1 is not compared, and the row is found by the report's DZIAL and
        // ROZDZIAL.
        if (r.value(QStringLiteral("SYMBOL")).toString().trimmed() == u"0")
            return ZnajdzWPlanie(Polecenia(), baza, kol("ID_VEK;ID_QV;ROK;KWARTAL;TYPSPR;VAL1;DZIAL;ROZDZIAL"),
                                 naglowek + QVariantList{typ, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
        return ZnajdzWPlanie(Polecenia(), baza, kol("ID_VEK;ID_QV;ROK;KWARTAL;TYPSPR;DZIAL;ROZDZIAL"),
                             naglowek + QVariantList{typ, r.value(QStringLiteral("DZIAL")), r.value(QStringLiteral("ROZDZIAL"))});
    }
    if (CzyCzescBudzetu(typ))
        return ZnajdzWPlanie(Polecenia(), baza, kol("ID_VEK;ID_QV;ROK;KWARTAL;TYPSPR;VAL1"), naglowek + QVariantList{typ, r.value(QStringLiteral("CZESC"))});
    if (CzyDlugPubliczny(typ))
        return ZnajdzWPlanie(Polecenia(), baza, kol("ID_VEK;ID_QV;ROK;KWARTAL;TYPSPR;VAL1"), naglowek + QVariantList{typ, r.value(QStringLiteral("PT"))});
    // A type that has subtypes but no rule above is treated like a missing plan row.
    return -1;
}

// ---- Checks against the stored versions -------------------------------------------------------

namespace {

// Stored versions of the same report, lowest WERSJA first, so last() is the newest. The rows are
// copied out in full, because the checks that follow run further statements while going through
// the list.
QList<WersjaBazy> WersjeBazy(PoleceniaLadowania& polecenia, db::Connection* baza, const QVariantMap& b, int podtyp)
{
    QList<WersjaBazy> out;
    QSqlQuery& q = polecenia.Wykonaj(baza, 
        QStringLiteral("SELECT IDSPRAW, WERSJA, DAT_SKW, DATAZAK, STAMP FROM QVSPRAWOZD WHERE ROK = ? AND OKRES = ? AND OKRES2 = ? "
                       "AND ID_VEK = ? AND ID_QV = ? AND TYPSPR = ? AND PODTYP = ? AND CZAST = ? ORDER BY WERSJA"),
        {b.value(QStringLiteral("ROK")), b.value(QStringLiteral("OKRES")), b.value(QStringLiteral("OKRES2")).toInt(),
         b.value(QStringLiteral("ID_VEK")).toInt(), b.value(QStringLiteral("ID_QV")).toInt(),
         b.value(QStringLiteral("TYPSPR")).toString().trimmed(), podtyp, b.value(QStringLiteral("CZAST")).toInt()});
    while (q.next())
        out << WersjaBazy{q.value(0).toInt(), q.value(1).toInt(), q.value(2), q.value(3), q.value(4).toString().trimmed()};
    return out;
}

} // namespace

// Decides whether the report may be loaded and into which version, leaving the answer in
// m_idWersji. Stored versions are first compared by stamp and data, then by date and number; last,
// the newest one is either written over or followed by a new version. False means refused or
// declined.
bool TdtmUnArchQV::SprawdzZBaza()
{
    db::Connection* baza = dtmMainQV->DB_QV();
    const QString typ = PoleBufora("TYPSPR").toString().trimmed();
    const int czast = PoleBufora("CZAST").toInt();
    const int podtyp = PodajPodtyp();
    if (podtyp < 0) {
        PokazKomunikat(QStringLiteral("Brak w planie sprawozdań pozycji dla sprawozdania \"%1\" - nie można wczytać do bazy").arg(typ), 0x2);
        return false;
    }
    m_podtypLadowany = podtyp;
    // Cleared for each report, so that UstawSprawAkt cannot take a version made for an earlier
    // report for one made now.
    m_wersjaNowa = 0;
    QList<WersjaBazy> wersje = WersjeBazy(Polecenia(), baza, Buforowany(), podtyp);
    // The first version of a report needs no questions.
    if (wersje.isEmpty()) {
        NowaWersja(typ, podtyp, czast);
        UstawSprawAkt();
        return true;
    }
    // The buffered rows are read once for all the versions compared.
    WierszeDoPorownania porownywane;
    bool otwarta = false;
    // From the newest to the oldest. With three versions, index 2 is checked as the newest, then 1
    // and 0 as older ones. The first true from SprawdzWersje ends the load.
    for (qsizetype i = wersje.size() - 1; i >= 0; --i)
        if (SprawdzWersje(wersje[i].idSpraw, i == wersje.size() - 1, porownywane, otwarta))
            return false;
    // A reopening changed the newest version's approval.
    if (otwarta)
        wersje = WersjeBazy(Polecenia(), baza, Buforowany(), podtyp);

    const QDateTime datSkw = Data(PoleBufora("DAT_SKW"));
    const int wersjaB = PoleBufora("WERSJA").toInt();
    for (const WersjaBazy& v : wersje) {
        if (v.wersja <= -1)
            continue;
        const QDateTime d = Data(v.datSkw);
        // Either sign is enough: a stored date of 10 April against a buffered 5 April, or stored
        // version 2 against buffered version 1.
        if (d > datSkw || v.wersja > wersjaB) {
            const QString pytanie =
                QStringLiteral("Sprawozdanie \"%1\" ze znacznikiem %2 ma datę lub wersję sprawozdania wcześniejszą niż sprawozdania w "
                               "bazie programu (obecna data i wersja %3 %4, nowa data i wersja %5 %6). Czy wpisać sprawozdanie jako "
                               "aktualne?")
                    .arg(typ, PoleBufora("STAMP").toString().trimmed(), TekstDaty(v.datSkw), QString::number(v.wersja),
                         TekstDaty(PoleBufora("DAT_SKW")), QString::number(wersjaB));
            if (PokazKomunikat(pytanie, 0x8 | 0x20) != mrTak)
                return false;
            // The question is asked at most once, about the lowest stored version that is later
            // than the report; a "yes" covers the rest.
            break;
        }
    }

    // The list cannot be empty here: the empty case returned above, and a reopening changes none
    // of the columns the list is selected by.
    const WersjaBazy& najnowsza = wersje.last();
    m_idWersji = najnowsza.idSpraw;
    // A newest version at -1 or below is written over with no question and no password.
    if (najnowsza.wersja > -1) {
        if (!Data(najnowsza.dataZak).isValid()) {
            const QString pytanie = QStringLiteral("Czy nadpisać wprowadzone lecz nie zatwierdzone sprawozdanie \"%1\"? UWAGA! Nadpisanie "
                                                   "sprawozdania musi być potwierdzone ponownym wpisaniem hasła.")
                                        .arg(typ);
            // The password is asked only after a "yes". A version just reopened by SprawdzWersje
            // also comes this way, as its DATAZAK is now empty.
            if (PokazKomunikat(pytanie, 0x8 | 0x20) != mrTak || !AskUserPassword())
                return false;
        } else {
            if (PokazKomunikat(QStringLiteral("Ostatnio wprowadzone sprawozdanie jest zamknięte. Czy wprowadzić importowane sprawozdanie "
                                              "jako korektę?"),
                               0x8 | 0x20) != mrTak)
                return false;
            // A closed version is not changed. NowaWersja moves m_idWersji from it to the new row.
            NowaWersja(typ, podtyp, czast);
        }
    }
    UstawSprawAkt();
    return true;
}

// Compares the report with one stored version. True means stop the load, false means this version
// is no obstacle. Equal stamps are settled first; otherwise only equal data leads to a question or
// a refusal.
bool TdtmUnArchQV::SprawdzWersje(int idSpraw, bool najnowsza, WierszeDoPorownania& porownywane, bool& otwarta)
{
    db::Connection* baza = dtmMainQV->DB_QV();
    const QString typ = PoleBufora("TYPSPR").toString().trimmed();
    const QString kod = PoleBufora("STAMP").toString().trimmed();
    QSqlQuery& q = Polecenia().Wykonaj(baza, QStringLiteral("SELECT STAMP FROM QVSPRAWOZD WHERE IDSPRAW = ?"), {idSpraw});
    const QString kodV = q.next() ? q.value(0).toString().trimmed() : QString();
    // Clearing DATAZAK sends SprawdzZBaza into its overwriting branch instead of making a
    // correction. Setting otwarta makes it read the versions again, since its list still holds the
    // old date.
    const auto otworzPonownie = [&] {
        Polecenia().Wykonaj(baza, QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = NULL, NODATA = 'T' WHERE IDSPRAW = ?"), {idSpraw});
        otwarta = true;
    };
    if (kod != kRobocza && kod == kodV) {
        const QString tekst = QStringLiteral("Sprawozdanie \"%1\" ze znacznikiem %2 jest już wczytane.").arg(typ, kod);
        // The same report stored as an older version is refused outright; loading again is offered
        // only for the newest.
        if (!najnowsza) {
            PokazKomunikat(tekst, 0x2);
            return true;
        }
        // "No to all" and "yes to all" are kept in the module, so they also answer for the reports
        // that follow in the loop.
        if (m_nieWszystkim)
            return true;
        if (!m_takWszystkim) {
            const int odp = PokazKomunikat(tekst + QStringLiteral(" Czy wczytać ponownie ?"), 0x1 | 0x10000);
            if (odp == mrNieWszystkim)
                m_nieWszystkim = true;
            if (odp == mrTakWszystkim)
                m_takWszystkim = true;
            // "No to all" refuses this report too, not just the later ones.
            if (odp != mrTak && odp != mrTakWszystkim)
                return true;
        }
        otworzPonownie();
        return false;
    }
    // Different data mean that this version is no obstacle. The buffered rows gathered in
    // porownywane are used again for the next version.
    if (!DaneZgodne(Polecenia(), baza, m_dbi, m_bufId, typ, PoleBufora("IDSPRAW").toInt(), idSpraw, &porownywane))
        return false;
    // Same data under another stamp. A "yes" lets the load go on; a "no" falls through to the
    // messages below. Equal stamps reach this point only for drafts, and these skip the question.
    if (kod != kodV) {
        const QString pytanie =
            QStringLiteral("Czy zaczytać sprawozdanie %1 ze znacznikiem %2? W bazie istnieje już takie sprawozdanie lecz ze znacznikiem %3")
                .arg(typ, kod, kodV);
        if (PokazKomunikat(pytanie, 0x1 | 0x20) == mrTak)
            return false;
    }
    if (najnowsza) {
        PokazKomunikat(QStringLiteral("Sprawozdanie \"%1 z danymi, takimi jak w buforze, jest już wczytane jako aktualne. Wczytywanie "
                                      "zaniechane")
                           .arg(typ),
                       0x2);
        return true;
    }
    // Same data as an older version, for example version 0 when version 1 is the newest. A "yes"
    // gives false, so the checks go on.
    return PokazKomunikat(QStringLiteral("Sprawozdanie \"%1 z danymi, takimi jak w buforze, jest już w bazie danych, ale nie jako wersja "
                                         "aktualna. Czy wczytać sprawozdanie jako aktualne?")
                              .arg(typ),
                          0x8 | 0x20) != mrTak;
}

// ---- Versions ---------------------------------------------------------------------------------

namespace {

// Eight values in the order of the placeholders in kWarunekAktualnej and of the first eight
// columns in both INSERTs into QVSPRAWAKT. Changing the order in one place means changing it in
// all. The subtype is passed in, because the database's own is needed, not the buffer's.
QVariantList KluczAktualnej(const QVariantMap& b, const QString& typ, int podtyp, int czast)
{
    return {b.value(QStringLiteral("ID_QV")).toInt(), b.value(QStringLiteral("ID_VEK")).toInt(), b.value(QStringLiteral("ROK")),
            b.value(QStringLiteral("OKRES")),          b.value(QStringLiteral("OKRES2")).toInt(), typ, podtyp, czast};
}
const QString kWarunekAktualnej = QStringLiteral(
    "ID_QV = ? AND ID_VEK = ? AND ROK = ? AND OKRES = ? AND OKRES2 = ? AND TYPSPR = ? AND PODTYP = ? AND CZAST = ?");

} // namespace

// Adds a QVSPRAWOZD row and makes QVSPRAWAKT point at it, creating the current-version row if the
// report has none. Its writes are undone only by the caller's savepoint.
bool TdtmUnArchQV::NowaWersja(const QString& typ, int podtyp, int czast)
{
    db::Connection* baza = dtmMainQV->DB_QV();
    const QVariantList klucz = KluczAktualnej(Buforowany(), typ, podtyp, czast);
    QSqlQuery& akt = Polecenia().Wykonaj(baza, QStringLiteral("SELECT WERSJA, DAT_SKW FROM QVSPRAWAKT WHERE ") + kWarunekAktualnej, klucz);
    int wersja = 0;
    QVariant datSkw;
    if (akt.next()) {
        // The number follows the current one, so 1 is followed by 2, and the new version takes
        // over the date of the current row. Without a current row the numbering starts at 0.
        wersja = akt.value(0).toInt() + 1;
        datSkw = akt.value(1);
    } else {
        const QString okres = PoleBufora("OKRES").toString();
        const int okres2 = PoleBufora("OKRES2").toInt();
        QVariant przekaz, obow, przekPuste;
        QSqlQuery& t = Polecenia().Wykonaj(baza, QStringLiteral("SELECT PRZEKAZ, OBOW, PRZEKPUSTE FROM QVS_TYPOKR WHERE TYPSPR = ? AND OKRES = ? AND OKRES2 = ?"),
                                 {typ, okres, okres2});
        // If the type and period are not listed, the three values stay null and are stored as
        // NULL, unless PRZEKAZ is set to "0" below.
        if (t.next()) {
            przekaz = t.value(0);
            obow = t.value(1);
            przekPuste = t.value(2);
        }
        if (!CzyNieSkladowa(baza, typ, podtyp))
            przekaz = QStringLiteral("0");
        // For such a period an RB34 keeps PRZEKAZ "1" only if its plan row has "0" in VAL1; VAL1
        // "3" turns it into "0". If the plan row is missing, the value stays.
        if (typ == u"RB34" && CzyOkresPo20111231() && przekaz.toString().trimmed() == u"1") {
            QSqlQuery& p = Polecenia().Wykonaj(baza, QStringLiteral("SELECT VAL1 FROM QVSPRAWPLAN WHERE PODTYP = ?"), {podtyp});
            if (p.next() && p.value(0).toString().trimmed() != u"0")
                przekaz = QStringLiteral("0");
        }
        datSkw = DomyslnaDataSkw().date();
        // IDSPRAW is not given here because the version's row does not exist yet; the UPDATE at
        // the end fills it in.
        Polecenia().Wykonaj(baza, QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, WERSJA, DAT_SKW, "
                                  "PRZEKAZ, OBOW, PRZEKPUSTE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"),
                   klucz + QVariantList{datSkw, przekaz, obow, przekPuste});
    }
    m_idWersji = Polecenia().WstawZKluczem(
                     baza,
                     QStringLiteral("INSERT INTO QVSPRAWOZD (ID_VEK, ID_QV, ROK, OKRES, OKRES2, TYPSPR, WERSJA, DATAROZP, DAT_SKW, PODTYP, "
                                    "NODATA, CZAST) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'T', ?)"),
                     {PoleBufora("ID_VEK").toInt(), PoleBufora("ID_QV").toInt(), PoleBufora("ROK"), PoleBufora("OKRES"),
                      PoleBufora("OKRES2").toInt(), typ, wersja, QDate::currentDate(), datSkw, podtyp, czast},
                     QStringLiteral("IDSPRAW"))
                     .toInt();
    // Tells UstawSprawAkt that the current-version row is already in place for this version.
    m_wersjaNowa = m_idWersji;
    // Nothing noted for an earlier new version may carry over to this one.
    m_tabeleNowejWersji.clear();
    // The two new values are bound before the key, as SET comes before WHERE in the statement.
    Polecenia().Wykonaj(baza, QStringLiteral("UPDATE QVSPRAWAKT SET WERSJA = ?, IDSPRAW = ? WHERE ") + kWarunekAktualnej,
               QVariantList{wersja, m_idWersji} + klucz);
    // The signatories come with the rest of the version's rows (ZapiszNaglowekIDane), which
    // always follows in the same savepoint: copied here as well, they were read from the buffer
    // twice and then written over with the same values.
    return true;
}

void TdtmUnArchQV::UstawSprawAkt()
{
    // The current-version row is addressed by the report's key whenever it is written; a stored
    // version without one gets it here, pointing at that version. A version this load has just
    // made has it: NowaWersja found or wrote it under the same key.
    if (m_wersjaNowa != 0 && m_wersjaNowa == m_idWersji)
        return;
    db::Connection* baza = dtmMainQV->DB_QV();
    // The fields of v are read again after the COUNT below, so its statement must still stand on
    // this row. It does not share its text with the other statements run here.
    QSqlQuery& v = Polecenia().Wykonaj(baza, QStringLiteral("SELECT TYPSPR, PODTYP, CZAST, WERSJA, DAT_SKW FROM QVSPRAWOZD WHERE IDSPRAW = ?"), {m_idWersji});
    if (!v.next())
        return;
    const QVariantList klucz = KluczAktualnej(Buforowany(), v.value(0).toString().trimmed(), v.value(1).toInt(), v.value(2).toInt());
    QSqlQuery& akt = Polecenia().Wykonaj(baza, QStringLiteral("SELECT COUNT(*) FROM QVSPRAWAKT WHERE ") + kWarunekAktualnej, klucz);
    // An existing current-version row is left as it stands; only a missing one is added, with the
    // number and date of the stored version.
    if (akt.next() && akt.value(0).toInt() == 0)
        Polecenia().Wykonaj(baza, QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, WERSJA, IDSPRAW, "
                                  "DAT_SKW) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   klucz + QVariantList{v.value(3).toInt(), m_idWersji, v.value(4)});
}

// ---- Unit details -----------------------------------------------------------------------------

void TdtmUnArchQV::PrzepiszDaneJednostek()
{
    if (!PrzepiszDaneZQV)
        return;
    db::Connection* baza = dtmMainQV->DB_QV();
    // Maps a unit's number in the archive to its number in the database, as given in MemQV.
    // Without an active table it stays empty and each unit keeps its own number.
    QHash<int, int> cel;
    if (MemQV && MemQV->Active())
        for (MemQV->First(); !MemQV->Eof(); MemQV->Next())
            cel.insert(MemQV->FieldByName(QStringLiteral("ID_QV")).AsInteger(), MemQV->FieldByName(QStringLiteral("ID_QV_New")).AsInteger());
    const QStringList kolumnyBazy = Kolumny(baza, QStringLiteral("QVDOP"));
    const QStringList kolumnyBufora = Kolumny(m_dbi, QStringLiteral("BUF_QVDOP"));
    for (const QVariantMap& w : WierszeBufora(Polecenia(), m_dbi, QStringLiteral("BUF_QVDOP"), m_bufId, QStringLiteral("ID_QV > 0"), {})) {
        const int idQv = w.value(QStringLiteral("ID_QV")).toInt();
        // With 15 mapped to 40, unit 15 updates the details of 40, while an unmapped 16 updates
        // 16.
        const int jednostka = cel.value(idQv, idQv);
        QStringList ustaw;
        QVariantList wartosci;
        // The first five columns of BUF_QVDOP are not copied. This rests on the order of the
        // columns in that table, so a column added among them shifts what is written.
        for (qsizetype i = 5; i < kolumnyBufora.size(); ++i) {
            const QString& k = kolumnyBufora[i];
            const QVariant v = w.value(k);
            // Only columns known to both tables are written, and an empty buffered value is
            // skipped, so it does not erase a detail already stored.
            if (!kolumnyBazy.contains(k) || k == u"BUF_ID" || v.isNull() || v.toString().trimmed().isEmpty())
                continue;
            ustaw << k + QStringLiteral(" = ?");
            wartosci << v;
        }
        // With no column to set, the UPDATE would not be valid SQL.
        if (ustaw.isEmpty())
            continue;
        // Only existing QVDOP rows are changed; a unit without one gets nothing. The set values
        // come first in the binding, then the two key values, with the mapped unit number as
        // ID_QV.
        Polecenia().Wykonaj(baza, QStringLiteral("UPDATE QVDOP SET %1 WHERE ID_VEK = ? AND ID_QV = ?").arg(ustaw.join(QStringLiteral(", "))),
                   wartosci + QVariantList{w.value(QStringLiteral("ID_VEK")).toInt(), jednostka});
    }
}
