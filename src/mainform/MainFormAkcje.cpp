// The signature, multi-signature, group-sums and BeSTi@ export actions, and starting outside programs.

#include "MainForm.h"

#include "core/services/Konfiguracja.h"
#include "core/ui/PokazKomunikat.h"
#include "core/users/Uprawnienia.h"
#include "core/errors/ZglosBlad.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QToolButton>

// Starts outside programs, passes on the verifier's answer, and runs the signature and BeSTi@
// export actions. AktualizujAkcje turns the start-up states, the sign-in and the current report's
// status into visible and enabled actions. The signature action hands the report's id and type to
// an opener. The export first resolves the program's path and then starts it detached, so a result
// of 0 means started, not finished. The verifier's receiver sits in a static slot that a
// registration call fills.
int UruchomProgram(const QString& program, const QStringList& argumenty, const QString& katalog, int pokaz)
{
    Q_UNUSED(pokaz);
    if (!QFileInfo(program).isFile())
        return -1;
    return QProcess::startDetached(program, argumenty, katalog) ? 0 : -1;
}

namespace {
// A function-local static is built on first use, so registration works whatever the order of
// static initialisation.
std::function<void()>& OdbiorWynikuWeryfikacji()
{
    static std::function<void()> odbior;
    return odbior;
}
} // namespace

void UstawOdbiorWynikuWeryfikacji(std::function<void()> odbior)
{
    OdbiorWynikuWeryfikacji() = std::move(odbior);
}

void TMainForm::WynikWeryfikacji()
{
    // Calling an empty std::function throws, so an answer that comes before registration is
    // dropped.
    if (OdbiorWynikuWeryfikacji())
        OdbiorWynikuWeryfikacji()();
}

QString ProgramEksportuBestia(const QString& katalogGlowny)
{
    const QString program = QDir(katalogGlowny).filePath(QStringLiteral("VuvavadIduvuv.exe"));
    if (QFileInfo(program).isFile())
        return program;
    PokazKomunikat(QStringLiteral("Nie znaleziono programu eksportu do systemu BeSTi@: ") + QDir::toNativeSeparators(program), 0x12);
    return QString();
}

// StanPodpisu gives three cases: below 0 hides both the signature and the export, 1 shows them
// disabled, and 0 enables the export at once but the signature only for a signed-in operator with
// an approved report. Each of the five buttons needs a default action, since the loop dereferences
// it.
void TMainForm::AktualizujAkcje()
{
    if (!ActionPodpis)
        return;
    db::SqlQuery* akt = tblQVSprawAkt();
    const bool zatwierdzone = akt && akt->Active() && !akt->IsEmpty() &&
                              akt->FieldByName(QStringLiteral("StatusSpraw")).AsString() == QLatin1String("Zatwierdzone");
    ActionPodpis->setVisible(StanPodpisu >= 0);
    ActionPodpis->setEnabled(StanPodpisu == 0 && zatwierdzone && Zalogowany());
    ActionWieloPodpis->setVisible(PokazWieloPodpis);
    ActionWieloPodpis->setEnabled(PokazWieloPodpis && Zalogowany());
    ActionSumyGrupowychQV->setVisible(StanSumGrupowych >= 0);
    ActionVuvavadIduvuv->setVisible(StanPodpisu >= 0);
    ActionVuvavadIduvuv->setEnabled(StanPodpisu == 0);
    // A button bound to an action follows its visibility too.
    for (QToolButton* b : {btnPodpis, btnWieloPodpis, Button2, btnGrupowe, Button3})
        b->setVisible(b->defaultAction()->isVisible());
}

void TMainForm::ActionPodpisExecute()
{
    db::SqlQuery* akt = tblQVSprawAkt();
    if (!akt || !akt->Active() || akt->IsEmpty())
        return;
    ArgumentyOtwieracza a;
    a.IdSpraw = akt->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
    a.Typ = akt->FieldByName(QStringLiteral("TYPSPR")).AsString();
    Otworz(QStringLiteral("OknoEPodpis"), a, false, false, QStringLiteral("TMainForm.ActionPodpisExecute"));
}

void TMainForm::ActionVuvavadIduvuvExecute()
{
    const QString katalog = Konfiguracja ? QDir::cleanPath(Konfiguracja->PathMain) : QString();
    const QString program = ProgramEksportuBestia(katalog);
    // ProgramEksportuBestia has already told the user, so this leaves without a second message.
    if (program.isEmpty())
        return;
    if (UruchomProgram(program, {CurrentUserID(), QStringLiteral("0,")}, katalog, 1) != 0)
        PokazKomunikat(QStringLiteral("Nie udało się uruchomić programu ") + QDir::toNativeSeparators(program), 0x12);
}
