/*
 * Builds the program's data module and takes it through its start: connect both databases,
 * complete an empty one, check for a first run, then open the current state and the lists.
 * CreateDtmMainIB publishes the module as dtmMainQV and calls SetStartData; OpenStartDATA follows
 * once the upgrade is done. A blank server path selects an embedded SQLite file and any other a
 * Firebird server, and that mode, held in a file-wide flag, steers connecting, the workstation's
 * buffer and the read-only key columns. Steps that change the shared database at the start run
 * under BlokadaBazy, so computers starting together take turns.
 */
#include "dmMainQV.h"

#include "BlokadaBazy.h"
#include "core/errors/BladKrytyczny.h"
#include "DBPing.h"
#include "ListyJednostek.h"
#include "MemMain.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "sqlMain.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>

#include <memory>

// Null until CreateDtmMainIB sets it and again after the module is destroyed, so users must check
// it, as BazaModulu in QueryVEK.cpp does.
TdtmMainQV* dtmMainQV = nullptr;

namespace {
// Kept outside the object because JestInterbase is static. It means nothing until PolaczBazy has
// run.
bool g_jestInterbase = false;
// Both hooks have to be registered before CreateDtmMainIB, since the start reads them; one that is
// not set is passed over.
std::function<bool()> g_kreator;
std::function<void(db::Connection*)> g_tworzenieBazy;

const QString kBladTabelPodstawowych = QStringLiteral("Błąd otwarcia podstawowych tabel bazy danych systemu.");
const QString kBladOtwarciaBazy = QStringLiteral("Błąd w trakcie otwierania tabel bazy danych.");

db::SqlTable* Tabela(db::Connection* baza, QObject* wlasciciel, const char* nazwa, const char* tabela,
                     const char* indeks = nullptr)
{
    auto* t = new db::SqlTable(baza, wlasciciel);
    t->SetName(QString::fromLatin1(nazwa));
    t->SetTableName(QString::fromLatin1(tabela));
    if (indeks)
        t->SetIndexFieldNames(QString::fromLatin1(indeks));
    // Runs after every open, not just once, so the generated key becomes read-only again each time
    // the table is reopened.
    t->AfterOpen = [](db::DataSet& ds) { TdtmMainQV::TabelaAfterOpen(&ds); };
    return t;
}

db::SqlQuery* Zapytanie(db::Connection* baza, QObject* wlasciciel, const char* nazwa, const char* sql)
{
    auto* q = new db::SqlQuery(baza, wlasciciel);
    q->SetName(QString::fromLatin1(nazwa));
    // The text is read as Latin-1, so SQL passed here must stay plain ASCII; a Polish letter in
    // this UTF-8 source would arrive as two wrong characters.
    q->SetSQL(QString::fromLatin1(sql));
    return q;
}

} // namespace

TdtmMainQV::TdtmMainQV(QObject* parent)
    : QObject(parent), m_db(new db::Connection(QStringLiteral("DB_QV"), this)),
      m_dbi(new db::Connection(QStringLiteral("DBi_QV"), this)), m_memMain(new db::MemTable(this))
{
    setObjectName(QStringLiteral("dtmMainQV"));
    m_memMain->SetName(QStringLiteral("MemMain"));
    // Needs m_db and m_memMain, which is why those are made in the initializer list. Nothing is
    // opened in this constructor; the data sets are only configured, all on m_db.
    m_listy = new TListyJednostek(m_db, m_memMain, this);
    m_params = Zapytanie(m_db, this, "rxqrParams", "SELECT * FROM PARAMS");
    m_conf = Tabela(m_db, this, "TblConf", "CONF", "Kod");
    m_rok = Zapytanie(m_db, this, "rxqrROK", "SELECT DISTINCT Rok FROM OKRESD WHERE OpOtw LIKE '%B%' ORDER BY Rok");
    m_okres = Zapytanie(m_db, this, "rxqrOkres",
                        "SELECT * FROM OKRES WHERE Rok = :ROK AND OpOtw LIKE '%B%' ORDER BY Rok, Okres");
    m_okresD = Zapytanie(m_db, this, "rxqrOkresD",
                         "SELECT * FROM OKRESD WHERE Rok = :ROK AND OpOtw LIKE '%B%' ORDER BY Rok, Okres, Okres2");
    PrzygotujOkresy(*m_rok, RodzajOkresow::rxqrROK);
    PrzygotujOkresy(*m_okresD, RodzajOkresow::rxqrOkresD);
    m_sprawPlan = Tabela(m_db, this, "tblQVSprawPlan", "QVSPRAWPLAN");
    m_sprawozd = Tabela(m_db, this, "tblQVSprawozd", "QVSPRAWOZD", "IDSPRAW");
    m_sprCzast = Tabela(m_db, this, "tblS_SprCzast", "S_SPRCZAST");
}

db::SqlQuery* TdtmMainQV::tblQVSprawAkt() const
{
    return m_listy->tblQVSprawAkt();
}

void TdtmMainQV::UstawTworzenieBazy(std::function<void(db::Connection*)> utworz)
{
    g_tworzenieBazy = std::move(utworz);
}

void TdtmMainQV::OtworzOkresy()
{
    UtworzMemMain(*m_memMain);
    UstawBiezacyMemMain(m_memMain);
    m_rok->Close();
    m_rok->Open();
    UstawOkresPoczatkowy(m_db, *m_memMain);
    // Read only after UstawOkresPoczatkowy has worked on MemMain, because this year selects the
    // rows of both period queries below.
    const QString rok = m_memMain->FieldByName(QStringLiteral("ROK")).AsString();
    for (db::SqlQuery* q : {m_okres, m_okresD}) {
        // Closed before the parameter changes, so that Open reads the periods of the new year
        // instead of keeping the old rows.
        q->Close();
        q->ParamByName(QStringLiteral("ROK")).SetAsString(rok);
        q->Open();
    }
}

namespace {

// Embedded: another computer creating or upgrading the file holds the engine's lock on it for the
// whole work, longer than a connection waits; the file is opened, checked and made only under the
// creator's lock, waited for in the wait window. A data folder that is not there yet is left to
// the opening, which names it.
std::unique_ptr<BlokadaBazy> CzekajNaPrzygotowanieBazy(const UstawieniaBazy& u)
{
    // Null means that no lock is needed, in server mode, or that there is no folder to hold one;
    // the caller goes on in both cases.
    if (!u.GDBPath.trimmed().isEmpty() || !QFileInfo(u.KatalogDanych).isDir())
        return nullptr;
    try {
        return std::make_unique<BlokadaBazy>(QDir(u.KatalogDanych).filePath(TdtmMainQV::NazwaPlikuBazy()));
    } catch (const Exception& e) {
        // No return follows, so this relies on BladKrytyczny never coming back to its caller.
        BladKrytyczny(e.Message());
    }
}

} // namespace

void TdtmMainQV::SetStartData(const UstawieniaBazy& ustawienia, bool wspolnaInstalacja, int minutyDBPing)
{
    // Steps 2-4: the storage mode and both connections; a failure reaches CreateDtmMainIB.
    {
        // Taken before the file is opened and held to the end of this block, so the check for an
        // empty database and its creation are one step to other computers.
        const std::unique_ptr<BlokadaBazy> przygotowanie = CzekajNaPrzygotowanieBazy(ustawienia);
        PolaczBazy(ustawienia);
        // The lock is older than the connection, so it can be given m_db only after PolaczBazy has
        // opened it.
        if (przygotowanie)
            przygotowanie->Obejmij(m_db);
        if (g_tworzenieBazy)
            g_tworzenieBazy(m_db);
    }
    try {
        m_params->Close();
        m_params->Open();
    } catch (const EAbort&) {
        // A deliberate stop passes through unreported; the catch below would turn it into a fatal
        // error message.
        throw;
    } catch (...) {
        ZglosBladSzczegoly(QStringLiteral("(tylko rxqrParams.Open)"), QString(), QStringLiteral("TdtmMainQV.SetStartData"),
                           true);
        BladKrytyczny(kBladTabelPodstawowych);
    }
    if (!PierwszeUruchomienie(wspolnaInstalacja))
        return;
    try {
        {
            // Written at every start: never beside another computer's creation or upgrade (it is
            // waited for in the wait window, not the engine's short busy wait).
            BlokadaBazy blokada(m_db);
            // Has to come before OtworzOkresy, which reads the OKRESD rows that these statements
            // complete. The inner block frees the lock before the tables are opened.
            UruchomInstrukcjeStartowe();
        }
        m_okresD->Close();
        if (!m_conf->Active())
            m_conf->Open();
        OtworzOkresy();
        m_listy->OtworzRejestr();
        if (minutyDBPing > 0)
            UruchomDBPing(minutyDBPing, m_db, this);
    } catch (const EAbort&) {
        throw;
    } catch (...) {
        ZglosBladSzczegoly(QStringLiteral("(koniec procedury)"), QString(), QStringLiteral("TdtmMainQV.SetStartData"), true);
        BladKrytyczny(kBladTabelPodstawowych);
    }
}

void TdtmMainQV::OpenStartDATA()
{
    try {
        // The upgrade has just made or completed this workstation's buffer.
        PodlaczBufor();
        // Tables that are already open are left as they are, with their position.
        for (db::DataSet* t : std::initializer_list<db::DataSet*>{m_sprawPlan, m_sprawozd, m_sprCzast})
            if (!t->Active())
                t->Open();
        m_listy->OtworzListeSprawozdan();
    } catch (const EAbort&) {
        throw;
    } catch (...) {
        ZglosBladSzczegoly(QString(), QString(), QStringLiteral("TdtmMainQV.OpenStartDATA"), true);
        BladKrytyczny(kBladTabelPodstawowych);
    }
}

TdtmMainQV* CreateDtmMainIB(QObject* parent, const UstawieniaBazy& ustawienia, bool wspolnaInstalacja, int minutyDBPing)
{
    TdtmMainQV* modul = nullptr;
    try {
        modul = new TdtmMainQV(parent);
    } catch (...) {
        BladKrytyczny(QStringLiteral("Błąd w czasie tworzenia modułu dostępu do bazy danych."));
    }
    // Published before SetStartData, so that whatever the start runs, the registered hooks
    // included, can already reach the module through the global.
    dtmMainQV = modul;
    try {
        modul->SetStartData(ustawienia, wspolnaInstalacja, minutyDBPing);
    } catch (const EAbort&) {
        throw;
    } catch (...) {
        ZglosBladSzczegoly(QString(), QString(), QStringLiteral("dmMainQV.CreateDtmMainIB"), true);
        BladKrytyczny(kBladOtwarciaBazy);
    }
    return modul;
}

TdtmMainQV::~TdtmMainQV()
{
    // Destroying some other instance must not clear the pointer to the one in use.
    if (dtmMainQV == this)
        dtmMainQV = nullptr;
}

void TdtmMainQV::UstalTrybInterbase(const QString& gdbPath)
{
    // Spaces alone count as blank, so "  " still means the embedded mode.
    g_jestInterbase = !gdbPath.trimmed().isEmpty();
}

bool TdtmMainQV::JestInterbase()
{
    return g_jestInterbase;
}

void TdtmMainQV::PolaczBazy(const UstawieniaBazy& u)
{
    // Both connections are closed before the mode changes, so neither stays open on the old kind
    // of database.
    m_db->close();
    m_dbi->close();
    UstalTrybInterbase(u.GDBPath);
    if (JestInterbase()) {
        db::FirebirdSettings s;
        // A host in the path wins over SerwerHost: "srv:/d/x.fdb" connects to srv, while
        // "/d/x.fdb" uses SerwerHost, which is localhost unless set.
        RozdzielGDBPath(u.GDBPath, &s.host, &s.path);
        if (s.host.isEmpty())
            s.host = u.SerwerHost;
        s.user = u.SerwerUzytkownik.isEmpty() ? QStringLiteral("SYSDBA") : u.SerwerUzytkownik;
        s.password = u.SerwerHaslo.isEmpty() ? u.DomyslneHasloSerwera : u.SerwerHaslo;
        // No password is built into the program: without one the connection is not even tried.
        if (s.password.isEmpty())
            throw db::Error(QStringLiteral("Brak hasła dostępu do serwera bazy danych w ustawieniach programu."));
        // Kept, like m_plikBazy in the other branch, so that PolaczPonownieDBi can reach the same
        // database without the settings.
        m_serwer = s;
        m_db->openFirebird(s);
        m_dbi->openFirebird(s);
    } else {
        m_plikBazy = QDir(u.KatalogDanych).filePath(NazwaPlikuBazy());
        m_db->openSqlite(m_plikBazy);
        m_dbi->openSqlite(m_plikBazy);
    }
    // Must be stored before PodlaczBufor, which takes the folder from this member.
    m_katalogBufora = u.KatalogBufora;
    PodlaczBufor();
}

void TdtmMainQV::PolaczPonownieDBi()
{
    m_dbi->close();
    if (JestInterbase())
        m_dbi->openFirebird(m_serwer);
    else
        m_dbi->openSqlite(m_plikBazy);
    // SQLite drops attached databases and temporary views with the connection, so the buffer has
    // to be attached anew.
    PodlaczBufor();
}

void TdtmMainQV::PodlaczBufor()
{
    if (JestInterbase() || m_dbi->isServer() || !m_dbi->isOpen() || m_katalogBufora.trimmed().isEmpty())
        return;
    const QString plik = QDir(m_katalogBufora).filePath(NazwaPlikuBufora());
    // Checked before attaching, because SQLite's ATTACH can create an absent file and would leave
    // an empty buffer behind.
    if (!QFileInfo::exists(plik))
        return;
    try {
        PodlaczPlikBufora(plik);
    } catch (const db::Error&) {
        // Reports still open from the main tables; only the buffered ones cannot be read.
        ZglosBlad(QStringLiteral("TdtmMainQV.PodlaczBufor"), QStringLiteral("Nie podłączono bufora stanowiska."), true, plik,
                  true);
    }
}

void TdtmMainQV::PodlaczPlikBufora(const QString& plik)
{
    // SQLite refuses to attach a second database under a name in use, and this method runs more
    // than once per connection, so the list is checked first. Column 1 of database_list is the
    // name.
    bool podlaczony = false;
    QSqlQuery bazy = m_dbi->exec(QStringLiteral("PRAGMA database_list"));
    while (bazy.next())
        podlaczony = podlaczony || bazy.value(1).toString().compare(QLatin1String("BUFOR"), Qt::CaseInsensitive) == 0;
    if (!podlaczony)
        m_dbi->exec(QStringLiteral("ATTACH DATABASE ? AS BUFOR"), {plik});
    // Only plain table names become views: the file is the workstation's, yet its names still
    // reach SQL text.
    static const QRegularExpression nazwaBufora(QStringLiteral("^BUF_[A-Za-z0-9_]+$"));
    // Names are gathered first and the views made afterwards, so the schema does not change while
    // its table list is being read. BUF_BLEDY passes the pattern; BUF_A-B or a name without the
    // prefix is left out.
    QStringList tabele;
    QSqlQuery q = m_dbi->exec(QStringLiteral("SELECT name FROM BUFOR.sqlite_master WHERE type = 'table'"));
    while (q.next())
        if (nazwaBufora.match(q.value(0).toString()).hasMatch())
            tabele << q.value(0).toString();
    // Existing views are kept, so a repeated call adds only those for new tables.
    for (const QString& t : tabele)
        m_dbi->exec(QStringLiteral("CREATE TEMP VIEW IF NOT EXISTS \"%1\" AS SELECT * FROM BUFOR.\"%1\"").arg(t));
}

void TdtmMainQV::RozdzielGDBPath(const QString& gdbPath, QString* host, QString* sciezka)
{
    // "host:path" names the server; a bare path (or a drive letter "C:...") is on this computer.
    const QString t = gdbPath.trimmed();
    const int dwukropek = t.indexOf(QLatin1Char(':'));
    // A colon at index 1 is a drive letter, so "C:/x.fdb" stays whole with an empty host. In
    // "srv:/d/x.fdb" it is at index 3, giving srv and "/d/x.fdb". No colon (-1) or a leading one
    // (0) also means a bare path.
    if (dwukropek > 1) {
        *host = t.left(dwukropek);
        *sciezka = t.mid(dwukropek + 1);
    } else {
        host->clear();
        *sciezka = t;
    }
}

QString TdtmMainQV::KluczGenerowany(const QString& nazwa, const db::DataSet& tabela)
{
    struct Wiersz {
        QStringList tabele;
        const char* kolumna;
    };
    // Names in one row share a generated column, mostly a table and its QV and BUF_ twins.
    // Matching is exact and case-sensitive, so a new twin must be added in the spelling its data
    // set uses.
    static const Wiersz wiersze[] = {
        {{"ADRESAT"}, "IDTF"},
        {{"S_BILANSPOZ"}, "ID_S_BILPOZ"},
        {{"S_CZESCIB"}, "CZB_ID"},
        {{"CONF"}, "IDPAR"},
        {{"ZDARZEN"}, "ID_ZD"},
        {{"SPRAWOZD", "QVSPRAWOZD", "BUF_SPRAWOZD", "BUF_QVSPRAWOZD"}, "IDSPRAW"},
        {{"SPRAWPLAN", "QVSPRAWPLAN", "BUF_SPRAWPLAN", "BUF_QVSPRAWPLAN"}, "PODTYP"},
        {{"BLEDY", "QVBLEDY", "BUF_BLEDY", "BUF_QVBLEDY"}, "IDBL"},
        {{"KONTR", "QVKONTR"}, "IDKONTR"},
        {{"BILPOZ", "QVBILPOZ", "BUF_BILPOZ", "BUF_QVBILPOZ"}, "ID_BILPOZ"},
        {{"QVSPRAWOZDPARAMS", "BUF_QVSPRAWOZDPARAMS"}, "IDSPRAWOZDPARAMS"},
    };
    for (const Wiersz& w : wiersze)
        if (w.tabele.contains(nazwa))
            return QString::fromLatin1(w.kolumna);
    // Tables not listed above still get IDD when they have such a field; a listed table never
    // reaches this test.
    if (tabela.FindField(QStringLiteral("IDD")))
        return QStringLiteral("IDD");
    return {};
}

void TdtmMainQV::KluczeTylkoDoOdczytu(db::DataSet* tabela)
{
    if (!JestInterbase() || !tabela)
        return;
    try {
        // A table, or a live query writing to one table.
        QString nazwa;
        if (auto* t = qobject_cast<db::SqlTable*>(tabela))
            nazwa = t->TableName();
        else if (auto* q = qobject_cast<db::SqlQuery*>(tabela); q && q->RequestLive())
            nazwa = q->UpdateTable();
        // A query that is not live, or any other kind of data set, leaves the name empty and its
        // fields untouched.
        if (nazwa.isEmpty())
            return;
        const QString kolumna = KluczGenerowany(nazwa, *tabela);
        if (db::Field* pole = kolumna.isEmpty() ? nullptr : tabela->FindField(kolumna))
            pole->SetReadOnly(true);
    } catch (...) {
        // A table without the expected shape keeps its fields as they are.
    }
}

void TdtmMainQV::TabelaAfterOpen(db::DataSet* tabela)
{
    KluczeTylkoDoOdczytu(tabela);
}

void TdtmMainQV::UruchomInstrukcjeStartowe()
{
    const TSqlMain skrypt(m_db);
    // A failure here is not caught: it reaches SetStartData and ends the start, unlike the
    // statements below.
    for (int numer : {2, 3, 4, 12})
        skrypt.Wykonaj(numer);
    const QList<int> poprawki = JestInterbase() ? QList<int>{25} : QList<int>{24, 25};
    for (int numer : poprawki) {
        // Each statement has its own try, so a failing 24 does not keep 25 from running. Only
        // database errors are ignored.
        try {
            skrypt.Wykonaj(numer);
        } catch (const db::Error&) {
            // The column exists already, or another computer holds the table.
        }
    }
}

void TdtmMainQV::UstawKreatorPierwszegoUruchomienia(std::function<bool()> kreator)
{
    g_kreator = std::move(kreator);
}

bool TdtmMainQV::PierwszeUruchomienie(bool wspolnaInstalacja)
{
    // Counts on the connection itself, because m_params holds the rows of its last opening and
    // would miss what another computer has written since.
    const auto parametryWpisane = [this] {
        QSqlQuery params = m_db->exec(QStringLiteral("SELECT COUNT(*) FROM PARAMS"));
        return params.next() && params.value(0).toInt() > 0;
    };
    if (parametryWpisane())
        return true;
    try {
        // The first run is made by one computer: another one starting now waits for it and then
        // finds PARAMS filled.
        BlokadaBazy blokada(m_db);
        // Asked again under the lock: the first answer may be out of date after the wait. m_params
        // was opened while PARAMS was empty, so it is reopened to show the new rows.
        if (parametryWpisane()) {
            m_params->Close();
            m_params->Open();
            return true;
        }
        if (wspolnaInstalacja)
            BladKrytyczny(QStringLiteral("Przed pierwszym uruchomieniem programu <Teravo - Sprawozdania Jednostkowe> należy "
                                         "zainicjalizować bazę z użyciem programu <Kalmeno>."));
        // The current state and CONF are made ready before the wizard is called. MemMain is closed
        // afterwards, and OtworzOkresy sets it up again.
        UtworzMemMain(*m_memMain);
        if (!m_conf->Active())
            m_conf->Open();
        // Until the wizard is part of the program the start goes on without it.
        if (g_kreator && !g_kreator())
            RaiseAbort(QString());
        m_memMain->Close();
        return true;
    } catch (...) {
        // The abort raised for an unfinished wizard lands here too, so giving up the wizard ends
        // the start with this message.
        BladKrytyczny(QStringLiteral("Czynności związane z pierwszym uruchomieniem programu nie zostały ukończone z sukcesem. "
                                     "Trzeba będzie je powtórzyć przy ponownym uruchomieniu programu."));
    }
}
