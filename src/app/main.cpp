// The program's entry: one instance per user, the error reporter, the start of the main window
// (configuration, database, checks, upgrade, sign-in), then the message loop unless the start ended
// in a fatal stop.

#include "app/features/FunkcjeProgramu.h"
#include "core/errors/Appex.h"
#include "core/ui/FrmParam.h"
#include "core/ui/TeravoApplication.h"
#include "core/ui/TlumaczeniaQt.h"
#include "core/users/fmPierwszyAdministrator.h"
#include "core/ui/uPomoc.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "intake/import/dtmUnArchQV.h"
#include "mainform/MainForm.h"
#include "mainform/StartProgramu.h"
#include "schema/creation/DaneStartowe.h"

#include "platform/win/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTabWidget>

#include <memory>

namespace {

// The hooks through which the start reaches the main window. The window shows the data sets of the
// global data module, so it is built once the module exists (the start's first call to it).
struct OknoProgramu {
    StanStartu stan;
    std::unique_ptr<TMainForm> okno;

    TMainForm& Okno()
    {
        if (!okno) {
            okno = std::make_unique<TMainForm>();
            okno->Konfiguracja = &stan.Konfiguracja;
            // The import wizard switches the current period to a file's; the window follows.
            TdtmUnArchQV::UstawReakcjeNaOkres([o = okno.get()](bool zmianaRoku) { o->PrzyjmijOkresZeStanu(zmianaRoku); });
        }
        return *okno;
    }

    void PrzepiszStan()
    {
        TMainForm& o = Okno();
        o.StanSumGrupowych = stan.StanSumGrupowych;
        o.StanPodpisu = stan.StanPodpisu;
        o.PokazWieloPodpis = stan.PokazWieloPodpis;
        o.WersjaBazy = stan.WersjaBazy;
        o.DataWersjiProgramu = stan.DataWersjiProgramu;
    }

    OknoStartu Haki()
    {
        OknoStartu h;
        h.Odswiez = [this] { Okno().repaint(); };
        h.UstawEtykietyWersji = [this](const QString& wersja, const QString& baza, bool testowa) {
            TMainForm& o = Okno();
            o.LblVer->setText(wersja);
            if (testowa)
                o.LblVer->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
            o.LblVerB->setText(baza);
        };
        h.PokazSprawozdania = [this] {
            PrzepiszStan();
            TMainForm& o = Okno();
            o.pgMain->setCurrentIndex(0);
            o.ZablokujPrzyciski();
        };
        h.PytajIZaloguj = [this] { return Okno().PytajIZaloguj(); };
        h.PoZalogowaniu = [this] { Okno().PoZalogowaniu(); };
        h.PierwszyAdministrator = ZapytajOPierwszegoAdministratora;
        return h;
    }
};

} // namespace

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
    // Qt's own dialogs and context menus in Polish; without the catalogue they stay English.
    WczytajTlumaczeniaQt(&reporter);
    ZarejestrujFunkcjeProgramu();
    UstawPlikPomocy(QDir(KatalogDanychProgramu()).filePath(QStringLiteral("help")));

    OknoProgramu program;
    // A second start brings this one to the front: during the start its wizard, prompt or wait
    // window, afterwards the main window.
    QObject::connect(&instancja, &win::SingleInstance::wakeRequested, &app, [&program] {
        QWidget* okno = QApplication::activeModalWidget();
        if (!okno && program.okno && program.okno->isVisible())
            okno = program.okno.get();
        if (!okno)
            okno = QApplication::activeWindow();
        if (!okno)
            return;
        if (okno->isMinimized())
            okno->showNormal();
        okno->raise();
        okno->activateWindow();
    });
    UstawKonfiguracjeParametrow(&program.stan.Konfiguracja);
    UstawKonfiguracjeSzkieletu(&program.stan.Konfiguracja);
    OknoStartu haki = program.Haki();
    if (!FormCreate(reporter, program.stan, haki, &app))
        return 1;

    TMainForm& okno = program.Okno();
    okno.show();
    okno.FormShow();
    return app.exec();
}
