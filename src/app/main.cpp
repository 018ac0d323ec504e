// The program's entry: one instance per user, the error reporter, the start of the main window
// (configuration, database, checks, upgrade, sign-in), then the message loop unless the start ended
// in a fatal stop.

#include "core/Appex.h"
#include "core/TeravoApplication.h"
#include "core/fmPierwszyAdministrator.h"
#include "core/fmStartWiz.h"
#include "mainform/StartProgramu.h"

#include "platform/win/SingleInstance.h"

#include <QMainWindow>

int main(int argc, char* argv[])
{
    TeravoApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Wendral"));
    QCoreApplication::setApplicationName(QStringLiteral("Teravo"));
    QCoreApplication::setApplicationVersion(kWersjaProgramuTekst + QStringLiteral(".0"));
    QApplication::setApplicationDisplayName(QStringLiteral("Teravo - Sprawozdania Jednostkowe"));
    // One instance per user: a second start wakes the running one and ends without a window.
    win::SingleInstance instancja;
    if (!instancja.tryBecomePrimary())
        return 0;

    TAppException reporter;
    app.UstawObslugeWyjatkow(&reporter);

    ZarejestrujKreatorPierwszegoUruchomienia();

    QMainWindow okno;
    StanStartu stan;
    OknoStartu start;
    start.PierwszyAdministrator = ZapytajOPierwszegoAdministratora;
    if (!FormCreate(reporter, stan, start, &app))
        return 1;

    okno.setObjectName(QStringLiteral("MainForm"));
    okno.setWindowTitle(QStringLiteral("Teravo - sprawozdania jednostkowe"));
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
