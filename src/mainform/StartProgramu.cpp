/*
 * Carries out the program's start as one fixed sequence: configuration, database connection, view
 * settings, folder checks, upgrade, first period, login. FormCreate drives it; the helpers above
 * it each take one step, reading settings and the connected module from StanStartu and leaving
 * their results there. OknoStartu supplies the window's part as hooks for screens and questions. A
 * step stops the start either by an exception or by the critical-error flag, and FormCreate turns
 * both into false. That flag also decides whether closing the program asks for confirmation.
 */
#include "StartProgramu.h"

#include "core/errors/Appex.h"
#include "core/errors/BladKrytyczny.h"
#include "core/data/BlokadaBazy.h"
#include "core/data/DBPing.h"
#include "core/services/TekstyKwoty.h"
#include "core/ui/PokazKomunikat.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/data/dmMainQV.h"
#include "core/ui/fmNetWarning.h"
#include "schema/creation/BlokadaAktualizacji.h"
#include "schema/creation/DaneStartowe.h"
#include "schema/creation/PrzygotowanieBazy.h"
#include "schema/creation/TworzenieBazy.h"
#include "schema/creation/WersjaBazy.h"
#include "schema/ladder/BladKroku.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLocale>

namespace {

// Shared by UstawOtworzNowyOkres, which sets it, and SprawdzPierwszyOkres, which calls it, so it
// has to be set before FormCreate runs. While it is empty, a database without periods raises no
// question.
std::function<bool(bool)> g_nowyOkres;

// Compares cleaned paths as text and touches no disk, so the folder need not exist yet. With /dane
// as katalog, /dane/temp becomes "temp" and passes, /dane itself becomes "." and fails, and /inne
// becomes "../inne" and fails.
bool LezyWKatalogu(const QString& folder, const QString& katalog)
{
    if (folder.trimmed().isEmpty())
        return false;
    const QString wzgledny = QDir(QDir::cleanPath(katalog)).relativeFilePath(QDir::cleanPath(folder));
    return !wzgledny.isEmpty() && wzgledny != QLatin1String(".") && !wzgledny.startsWith(QLatin1String(".."));
}

// The hourglass from the first step to the last; restored on every way out.
class KursorCzekania {
public:
    // Qt keeps override cursors on a stack, so this set needs exactly one restore, which the
    // destructor gives even when an exception unwinds FormCreate.
    KursorCzekania() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~KursorCzekania() { QApplication::restoreOverrideCursor(); }
    // A copy would run the destructor a second time and pop a cursor it never pushed.
    KursorCzekania(const KursorCzekania&) = delete;
    KursorCzekania& operator=(const KursorCzekania&) = delete;
};

// Ini remembers its file, section, entry and default between calls, and other code points it
// elsewhere, so all four are set before each read.
QString CzytajIni(TKonfiguracja& k, const char* sekcja, const char* klucz)
{
    k.Ini.SetFileName(k.PlikIni);
    k.Ini.SetSection(QString::fromLatin1(sekcja));
    k.Ini.SetEntry(QString::fromLatin1(klucz));
    k.Ini.SetDefaultText(QString());
    return k.Ini.Text();
}

// Only the word itself counts, whatever its case or surrounding spaces: " TAK " is true, while "1"
// and an empty value are false.
bool Tak(const QString& wartosc)
{
    return wartosc.trimmed().compare(QLatin1String("tak"), Qt::CaseInsensitive) == 0;
}

WyborUstawienSieci PokazOstrzezenieSieci(const QString& wBazie, const QString& wKomputerze)
{
    TfrmNetWarning okno(QApplication::activeWindow());
    okno.lblDBInDB()->setText(wBazie);
    okno.lblDBInComp()->setText(wKomputerze);
    switch (okno.exec()) {
    case mrTak: return WyborUstawienSieci::UstawJakWBazie;
    case mrPrzerwij: return WyborUstawienSieci::ZakonczProgram;
    case mrNie: return WyborUstawienSieci::UstawWBazieJakWKomputerze;
    // Reached when the window ends with any other result, so that no direction of copying is
    // assumed.
    default: return WyborUstawienSieci::Zamknieto;
    }
}

// Steps 6-7: the group-sums and signature settings from the INI file and CONF.
void CzytajUstawieniaWidoku(StanStartu& stan)
{
    TKonfiguracja& k = stan.Konfiguracja;
    db::Connection* baza = stan.Modul->DB_QV();
    stan.StanSumGrupowych = CzytajStanSumGrupowych(baza, CzytajIni(k, "SumyGrupowych", "PokazSumyGrupowych"));
    stan.StanPodpisu = CzytajStanPodpisu(baza, CzytajIni(k, "PodpisElektroniczny", "PokazPodpis"));
    // Unlike the two settings before it, this one comes from the INI file alone.
    stan.PokazWieloPodpis = Tak(CzytajIni(k, "PodpisElektroniczny", "PokazWieloPodpis"));
}

// Step 8: this computer's folders against the rows of the shared database.
void SprawdzKatalogi(StanStartu& stan, OknoStartu& okno, const QString& adresKarty)
{
    TKonfiguracja& k = stan.Konfiguracja;
    db::Connection* baza = stan.Modul->DB_QV();
    SprawdzenieKataloguBazy interakcja;
    // The caller's own question takes precedence; the built-in dialog is the fallback.
    interakcja.pokazOstrzezenie = okno.OstrzezenieSieci ? okno.OstrzezenieSieci : PokazOstrzezenieSieci;
    // The network card address serves as the section name, so without an address nothing is
    // written. Holding k by reference is sound because stan outlives this call.
    interakcja.zapiszWIni = [&k, adresKarty](const QString& katalog) {
        if (adresKarty.isEmpty())
            return;
        k.Ini.SetFileName(k.PlikIni);
        k.Ini.SetSection(adresKarty);
        k.Ini.SetEntry(QStringLiteral("PathData"));
        k.Ini.SetText(katalog);
    };
    SprawdzKatalogBazy(baza, k.PathData, interakcja);
    SprawdzKatalogBufora(baza, adresKarty, k.PathBufor);
    SprawdzKatalogTemp(baza, adresKarty, k.PathTemp);
}

// Steps 9-11: the version read (WerPl from WerP when missing), a newer database refused, both
// upgrade passes under the upgrade lock, the first administrator, the start tables.
void AktualizujBaze(StanStartu& stan, OknoStartu& okno)
{
    const TKonfiguracja& k = stan.Konfiguracja;
    TdtmMainQV* modul = stan.Modul;
    KontekstAktualizacji kontekst;
    kontekst.DB_QV = modul->DB_QV();
    kontekst.DBi_QV = modul->DBi_QV();
    kontekst.JestInterbase = TdtmMainQV::JestInterbase();
    kontekst.WspolnaInstalacja = k.WspolnaInstalacja;
    kontekst.PathData = k.PathData;
    kontekst.PathBufor = k.PathBufor;
    kontekst.PathBuforIni = k.PathBuforIni;
    kontekst.PolaczPonownieDBi = [modul] { modul->PolaczPonownieDBi(); };
    // Read without writing; the row WerPl is made under the lock of the upgrade, once.
    stan.WersjaBazy = WersjaBazyBezZapisu(kontekst.DB_QV);
    try {
        // Until this returns, WersjaBazy holds the version merely read; afterwards it holds the
        // one the upgrade reports.
        stan.WersjaBazy = UruchomAktualizacje(kontekst);
    } catch (const EAbort&) {
        // A deliberate stop passes through untouched; the handler below would report it as a
        // failed upgrade.
        throw;
    } catch (...) {
        // The clerk reads in Polish what was not done; the statement and the engine's text are logged.
        ZglosBladKroku(QStringLiteral("TMainForm.FormCreate"), QStringLiteral("Nie dokończono aktualizacji bazy danych."));
        BladKrytyczny(kKomunikatNieudanaAktualizacja);
    }
    // Both calls follow the upgrade so that they work on tables in their upgraded form.
    ZapewnijAdministratora(kontekst.DB_QV, okno.PierwszyAdministrator);
    modul->OpenStartDATA();
}

// Step 14: a database without periods needs its first one.
void SprawdzPierwszyOkres(TdtmMainQV* modul)
{
    db::SqlQuery okresD(modul->DB_QV());
    okresD.SetSQL(QStringLiteral("SELECT COUNT(*) AS ILOSC FROM OKRESD"));
    okresD.Open();
    // COUNT(*) yields one row even for an empty table, so the field can be read without testing
    // for end of data.
    const bool pusty = okresD.FieldByName(QStringLiteral("ILOSC")).AsInteger() == 0;
    okresD.Close();
    // The hook is called only when the table is empty, and after the query is closed. An answer of
    // false is a critical error.
    if (pusty && g_nowyOkres && !g_nowyOkres(true))
        BladKrytyczny(QStringLiteral("Nie zainicjalizowano pierwszego okresu sprawozdawczego!"));
}

QString NumerKompilacji()
{
    const QStringList czesci = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    return czesci.size() >= 4 ? czesci.at(3) : QStringLiteral("0");
}

// Calling an empty std::function throws std::bad_function_call, so hooks left unset are skipped
// here.
void Wywolaj(const std::function<void()>& hak)
{
    if (hak)
        hak();
}

} // namespace

// The letter after the version tells the server database ("i") from the embedded one ("p"). With
// build 457 the first line ends in "p build: 457" and the second holds the date in brackets,
// followed by " /testowa/" and its text only when one is given.
QString EtykietaWersji(bool serwer, const QString& numerKompilacji, const QString& dataWersji,
                       const QString& wersjaTestowa)
{
    QString t = QStringLiteral("Wersja: ") + kWersjaProgramuTekst + (serwer ? QStringLiteral("i") : QStringLiteral("p")) +
                QStringLiteral(" build: ") + numerKompilacji + QLatin1Char('\n') + QLatin1Char('(') + dataWersji +
                QLatin1Char(')');
    if (!wersjaTestowa.isEmpty())
        t += QStringLiteral(" /testowa/") + wersjaTestowa;
    return t;
}

void UstawOtworzNowyOkres(std::function<bool(bool)> kreator)
{
    g_nowyOkres = std::move(kreator);
}

// Returns true only when every step ended without an exception or a critical error. The reporter's
// address is handed on for later use, so it must outlive this call.
bool FormCreate(TAppException& reporter, StanStartu& stan, OknoStartu& okno, QObject* wlasciciel,
                const ZrodloKonfiguracji& zrodlo)
{
    // The flag is read below as the outcome of this start, so one left from an earlier attempt has
    // to go first.
    WyczyscBladKrytyczny();
    KursorCzekania kursor;
    try {
        reporter.SetUserName(QStringLiteral("Not Defined"));
        TKonfiguracja& k = stan.Konfiguracja;
        const QString adresKarty = zrodlo.Podany ? zrodlo.AdresKarty : GetMACAddress();
        try {
            if (zrodlo.Podany)
                k.CzytajKonfiguracje(zrodlo.SciezkaProgramu, adresKarty);
            else
                k.CzytajKonfiguracje();
        } catch (const EAbort&) {
            throw;
        } catch (...) {
            BladKrytyczny(QStringLiteral("Błąd w odczycie konfiguracji systemu."));
        }
        k.SprawdzAktualizacje();
        // Checked before the data folder is created below, so a folder that is missing is still
        // seen as missing.
        if (k.GDBPath.trimmed().isEmpty())
            SprawdzPlikBazy(QDir(k.PathData).filePath(TdtmMainQV::NazwaPlikuBazy()), k, adresKarty);
        QDir().mkpath(k.PathData);
        // This computer's work folders are made when they lie in the data folder (a fresh
        // installation's defaults); a folder named elsewhere may be another computer's or
        // mistyped, and is left to the clerk.
        for (const QString& folder : {k.PathTemp, k.PathBufor})
            if (LezyWKatalogu(folder, k.PathData))
                QDir().mkpath(folder);
        // The log lies in the data folder, hence after that folder is made.
        reporter.SetErrorLog(QDir(k.PathData).filePath(QStringLiteral("except.log")));
        UstawAppException(&reporter);
        UstawStroneAktualizacji(k.PathActuHTTP);

        UstawieniaBazy ustawienia;
        ustawienia.KatalogDanych = k.PathData;
        ustawienia.KatalogBufora = k.PathBufor;
        ustawienia.GDBPath = k.GDBPath;
        ustawienia.SerwerUzytkownik = k.UserInterbase;
        ustawienia.SerwerHaslo = k.PasswordInterbase;
        const QString katalogSeed = KatalogDanychProgramu() + QStringLiteral("/seed");
        // Registered before the module is created, since connecting may be what creates the
        // database. The folder is captured by value because the callback is kept beyond this
        // scope.
        TdtmMainQV::UstawTworzenieBazy([katalogSeed](db::Connection* baza) { PrzygotujPolaczonaBaze(baza, katalogSeed); });
        // Seconds become milliseconds: 30 is passed as 30000.
        UstawCzasCzekaniaNaBlokade(k.SekundyCzekaniaNaBaze() * 1000);
        PunktPrzerwaniaTworzenia("ini");
        stan.Modul = CreateDtmMainIB(wlasciciel, ustawienia, k.WspolnaInstalacja, k.MinutyDBPing());
        // Connecting can fail by raising the flag without throwing, so it is tested before the
        // steps that use stan.Modul.
        if (JestBladKrytyczny())
            return false;

        CzytajUstawieniaWidoku(stan);
        Wywolaj(okno.Odswiez);
        SprawdzKatalogi(stan, okno, adresKarty);
        AktualizujBaze(stan, okno);
        // The buffer file may have been made just now by the upgrade's every-start steps.
        if (stan.Modul)
            stan.Modul->PodlaczBufor();

        // The labels wait for the upgrade, so the database version shown is the one after it.
        stan.DataWersjiProgramu = DataPolska(kDataWersjiProgramu);
        if (okno.UstawEtykietyWersji)
            okno.UstawEtykietyWersji(EtykietaWersji(TdtmMainQV::JestInterbase(), NumerKompilacji(), stan.DataWersjiProgramu,
                                                    QString()),
                                     QStringLiteral("baza: ") + stan.WersjaBazy, false);
        Wywolaj(okno.PokazSprawozdania);
        SprawdzPierwszyOkres(stan.Modul);
        // The embedded database is made and set up: from now on this computer expects to find it.
        if (!TdtmMainQV::JestInterbase())
            k.ZapiszBazeUzywana(adresKarty);
        // Zero or a negative number of minutes leaves the ping off.
        const int minuty = k.MinutyDBPing();
        if (minuty > 0)
            UruchomDBPing(minuty);
        if (okno.PytajIZaloguj && !okno.PytajIZaloguj())
            BladKrytyczny(QStringLiteral("Rezygnacja z użytkowania programu."));
        Wywolaj(okno.PoZalogowaniu);
        // A hook may have raised the flag without throwing, so it is asked once more.
        return !JestBladKrytyczny();
    } catch (const EAbort&) {
        return false;
    } catch (...) {
        // Whatever else fails on the way: reported with its text, then the start ends, since the
        // window would otherwise run on half-made state.
        ZglosBladSzczegoly(QString(), QStringLiteral("Błąd w trakcie uruchamiania programu."),
                           QStringLiteral("TMainForm.FormCreate"), true);
        // Sets the critical state without a second message. An exception thrown inside a handler
        // is not caught by its sibling handlers, so the EAbort is swallowed here or it would leave
        // FormCreate.
        try {
            BladKrytyczny(QString());
        } catch (const EAbort&) {
        }
        return false;
    }
}

bool MoznaZamknacProgram(TKonfiguracja* konfiguracja)
{
    // After a critical error the program closes without asking.
    if (JestBladKrytyczny())
        return true;
    // Points Ini back at the main file, whichever file was used last; a null configuration is
    // accepted.
    if (konfiguracja)
        konfiguracja->Ini.SetFileName(konfiguracja->PlikIni);
    return PokazKomunikat(QStringLiteral("Koniec programu ?"), 0x8 | 0x20) == mrTak;
}
