// The program's entry: the error reporter, the configuration, the database (the embedded file in the
// data folder, or the server database GDBPath names) created on the first start and upgraded on
// later ones, its first administrator, then the main window.

#include "core/Appex.h"
#include "core/BladKrytyczny.h"
#include "core/Konfiguracja.h"
#include "core/TeravoApplication.h"
#include "core/Wyjatki.h"
#include "core/ZglosBlad.h"
#include "core/dmMainQV.h"
#include "core/fmPierwszyAdministrator.h"
#include "schema/DaneStartowe.h"
#include "schema/PrzygotowanieBazy.h"

#include "platform/win/SingleInstance.h"

#include <QDir>
#include <QMainWindow>

namespace {

// Ends the start with a fatal message; the message box is the only thing the user sees.
int Zakoncz(const QString& komunikat)
{
    try {
        BladKrytyczny(komunikat);
    } catch (const EAbort&) {
    }
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    TeravoApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Wendral"));
    QCoreApplication::setApplicationName(QStringLiteral("Teravo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Teravo - Sprawozdania Jednostkowe"));
    // One instance per user: a second start wakes the running one and ends without a window.
    win::SingleInstance instancja;
    if (!instancja.tryBecomePrimary())
        return 0;

    TAppException reporter;
    reporter.SetUserName(QStringLiteral("Not Defined"));
    app.UstawObslugeWyjatkow(&reporter);

    TKonfiguracja konfiguracja;
    try {
        konfiguracja.CzytajKonfiguracje();
    } catch (const EAbort&) {
        return 1;
    } catch (...) {
        return Zakoncz(QStringLiteral("Błąd w odczycie konfiguracji systemu."));
    }
    konfiguracja.SprawdzAktualizacje();
    QDir().mkpath(konfiguracja.PathData);
    reporter.SetErrorLog(QDir(konfiguracja.PathData).filePath(QStringLiteral("except.log")));
    UstawAppException(&reporter);

    TdtmMainQV modul;
    dtmMainQV = &modul;
    try {
        UstawieniaBazy ustawienia;
        ustawienia.KatalogDanych = konfiguracja.PathData;
        ustawienia.GDBPath = konfiguracja.GDBPath;
        ustawienia.SerwerUzytkownik = konfiguracja.UserInterbase;
        ustawienia.SerwerHaslo = konfiguracja.PasswordInterbase;
        modul.PolaczBazy(ustawienia);
    } catch (...) {
        ZglosBladSzczegoly(QString(), QString(), QStringLiteral("dmMainQV.CreateDtmMainIB"), true);
        return Zakoncz(QStringLiteral("Błąd w trakcie otwierania tabel bazy danych."));
    }
    try {
        KontekstAktualizacji kontekst;
        kontekst.DB_QV = modul.DB_QV();
        kontekst.DBi_QV = modul.DBi_QV();
        kontekst.JestInterbase = TdtmMainQV::JestInterbase();
        kontekst.WspolnaInstalacja = konfiguracja.WspolnaInstalacja;
        kontekst.PathData = konfiguracja.PathData;
        kontekst.PathBufor = konfiguracja.PathBufor;
        kontekst.PathBuforIni = konfiguracja.PathBuforIni;
        PrzygotujBaze(kontekst, KatalogDanychProgramu() + QStringLiteral("/seed"), ZapytajOPierwszegoAdministratora);
    } catch (const EAbort&) {
        return 1;
    } catch (...) {
        ZglosBladSzczegoly(QString(), QString(), QStringLiteral("TMainForm.FormCreate"), true);
        return Zakoncz(QStringLiteral("Próba aktualizacji bazy zakończyła się niepowodzeniem. Program zostanie zamknięty."));
    }

    QMainWindow okno;
    okno.setObjectName(QStringLiteral("MainForm"));
    okno.setWindowTitle(QStringLiteral("Teravo - Sprawozdania Jednostkowe"));
    okno.resize(1024, 700);
    QObject::connect(&instancja, &win::SingleInstance::wakeRequested, &okno, [&okno] {
        if (okno.isMinimized())
            okno.showNormal();
        okno.raise();
        okno.activateWindow();
    });
    okno.show();
    return app.exec();
}
