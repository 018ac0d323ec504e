// The program's entry: the error reporter, the database of the embedded default (created on the
// first start, upgraded on later ones), its first administrator, then the main window.

#include "core/Appex.h"
#include "core/BladKrytyczny.h"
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
#include <QStandardPaths>

int main(int argc, char* argv[])
{
    TeravoApplication app(argc, argv);
    // One instance per user: a second start wakes the running one and ends without a window.
    win::SingleInstance instancja;
    if (!instancja.tryBecomePrimary())
        return 0;
    QCoreApplication::setOrganizationName(QStringLiteral("Wendral"));
    QCoreApplication::setApplicationName(QStringLiteral("Teravo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Teravo - Sprawozdania Jednostkowe"));

    TAppException reporter;
    reporter.SetUserName(QStringLiteral("Not Defined"));
    app.UstawObslugeWyjatkow(&reporter);

    // A new installation keeps its data under the user's data folder: the program folder is read-only.
    const QString katalogDanych = QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).filePath(QStringLiteral("dane"));
    QDir().mkpath(katalogDanych);
    reporter.SetErrorLog(QDir(katalogDanych).filePath(QStringLiteral("except.log")));
    UstawAppException(&reporter);

    TdtmMainQV modul;
    dtmMainQV = &modul;
    try {
        UstawieniaBazy ustawienia;
        ustawienia.KatalogDanych = katalogDanych;
        modul.PolaczBazy(ustawienia);
        KontekstAktualizacji kontekst;
        kontekst.DB_QV = modul.DB_QV();
        kontekst.DBi_QV = modul.DBi_QV();
        kontekst.JestInterbase = TdtmMainQV::JestInterbase();
        kontekst.PathData = katalogDanych;
        PrzygotujBaze(kontekst, KatalogDanychProgramu() + QStringLiteral("/seed"), ZapytajOPierwszegoAdministratora);
    } catch (const EAbort&) {
        return 1;
    } catch (...) {
        ZglosBladSzczegoly(QString(), QStringLiteral("Błąd w trakcie otwierania tabel bazy danych."),
                           QStringLiteral("dmMainQV.CreateDtmMainIB"), true);
        return 1;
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
