/*
 * Opens two connections to one database, either on a Firebird server or in an SQLite file, and
 * carries out the data steps of the program start. The storage mode is shared by the whole
 * process: PolaczBazy sets it, and the read-only marking of key columns and the start statements
 * read it later, so connecting has to come first. The first-run check looks at PARAMS and hands
 * over to a wizard callback that must be registered beforehand to have any effect.
 */
#include "dmMainQV.h"

#include "BladKrytyczny.h"
#include "Wyjatki.h"
#include "ZglosBlad.h"
#include "sqlMain.h"

#include "platform/db/SqlTable.h"

#include <QDir>

TdtmMainQV* dtmMainQV = nullptr;

namespace {
bool g_jestInterbase = false;
std::function<bool()> g_kreator;
} // namespace

TdtmMainQV::TdtmMainQV(QObject* parent)
    : QObject(parent), m_db(new db::Connection(QStringLiteral("DB_QV"), this)),
      m_dbi(new db::Connection(QStringLiteral("DBi_QV"), this))
{
    setObjectName(QStringLiteral("dtmMainQV"));
}

TdtmMainQV::~TdtmMainQV()
{
    // Destroying some other instance must not clear the pointer to the one in use.
    if (dtmMainQV == this)
        dtmMainQV = nullptr;
}

void TdtmMainQV::UstalTrybInterbase(const QString& gdbPath)
{
    g_jestInterbase = !gdbPath.trimmed().isEmpty();
}

bool TdtmMainQV::JestInterbase()
{
    return g_jestInterbase;
}

void TdtmMainQV::PolaczBazy(const UstawieniaBazy& u)
{
    // Both connections are closed before the mode changes, so a repeated call cannot leave one of
    // them on the previous database. If the missing password stops the call below, both stay
    // closed while the mode already says server.
    m_db->close();
    m_dbi->close();
    UstalTrybInterbase(u.GDBPath);
    if (JestInterbase()) {
        db::FirebirdSettings s;
        RozdzielGDBPath(u.GDBPath, &s.host, &s.path);
        // A host written in GDBPath wins over SerwerHost, which serves only paths without one.
        if (s.host.isEmpty())
            s.host = u.SerwerHost;
        s.user = u.SerwerUzytkownik.isEmpty() ? QStringLiteral("SYSDBA") : u.SerwerUzytkownik;
        s.password = u.SerwerHaslo.isEmpty() ? u.DomyslneHasloSerwera : u.SerwerHaslo;
        // No password is built into the program: without one the connection is not even tried.
        if (s.password.isEmpty())
            throw db::Error(QStringLiteral("Brak hasła dostępu do serwera bazy danych w ustawieniach programu."));
        m_db->openFirebird(s);
        m_dbi->openFirebird(s);
    } else {
        const QString plik = QDir(u.KatalogDanych).filePath(NazwaPlikuBazy());
        m_db->openSqlite(plik);
        m_dbi->openSqlite(plik);
    }
}

void TdtmMainQV::RozdzielGDBPath(const QString& gdbPath, QString* host, QString* sciezka)
{
    // "host:path" names the server; a bare path (or a drive letter "C:...") is on this computer.
    const QString t = gdbPath.trimmed();
    // The position decides: in "srv:/db/q.fdb" it is 3, giving host "srv" and path "/db/q.fdb"; in
    // "C:/db/q.fdb" it is 1, so the whole text is the path. No colon gives -1 and also means a
    // bare path. A one-letter host name is therefore taken for a drive.
    const int dwukropek = t.indexOf(QLatin1Char(':'));
    if (dwukropek > 1) {
        *host = t.left(dwukropek);
        *sciezka = t.mid(dwukropek + 1);
    } else {
        host->clear();
        *sciezka = t;
    }
}

// The fixed list is searched first, with case-sensitive names, and a listed table gets its column
// without a check that the field exists; the caller looks it up. The IDD fallback applies to
// unlisted tables only.
QString TdtmMainQV::KluczGenerowany(const QString& nazwa, const db::DataSet& tabela)
{
    struct Wiersz {
        QStringList tabele;
        const char* kolumna;
    };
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
    if (tabela.FindField(QStringLiteral("IDD")))
        return QStringLiteral("IDD");
    return {};
}

void TdtmMainQV::KluczeTylkoDoOdczytu(db::DataSet* tabela)
{
    if (!JestInterbase() || !tabela)
        return;
    try {
        // The table name is needed for the lookup, so a data set that is not an SqlTable is left
        // unchanged.
        auto* t = qobject_cast<db::SqlTable*>(tabela);
        if (!t)
            return;
        const QString nazwa = t->TableName();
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
    // Statement 2 must come first: it adds the missing OKRESD rows whose OpZam the other three
    // then set. An error here is not caught and ends the start steps.
    for (int numer : {2, 3, 4, 12})
        skrypt.Wykonaj(numer);
    const QList<int> poprawki = JestInterbase() ? QList<int>{25} : QList<int>{24, 25};
    for (int numer : poprawki) {
        // The try block sits inside the loop so that a failure of 24 still lets 25 run. Errors
        // other than db::Error pass through.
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
    QSqlQuery params = m_db->exec(QStringLiteral("SELECT COUNT(*) FROM PARAMS"));
    if (params.next() && params.value(0).toInt() > 0)
        return true;
    // Ends the finished SELECT before the wizard starts its own work, so no open read is left on
    // the connection.
    params.finish();
    try {
        if (wspolnaInstalacja)
            BladKrytyczny(QStringLiteral("Przed pierwszym uruchomieniem programu <Teravo - Sprawozdania Jednostkowe> należy "
                                         "zainicjalizować bazę z użyciem programu <Kalmeno>."));
        // Until the wizard is part of the program the start goes on without it.
        if (g_kreator && !g_kreator())
            RaiseAbort(QString());
        return true;
    } catch (...) {
        BladKrytyczny(QStringLiteral("Czynności związane z pierwszym uruchomieniem programu nie zostały ukończone z sukcesem. "
                                     "Trzeba będzie je powtórzyć przy ponownym uruchomieniu programu."));
    }
}
