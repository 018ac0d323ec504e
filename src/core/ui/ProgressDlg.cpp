/*
 * Builds a small window holding one 0 to 100 progress bar and remembers the newest such window, so
 * that other code can reach it through frmProgress.
 */
#include "core/ui/ProgressDlg.h"

#include "core/ui/PolozenieOknaCzekania.h"

#include <QGuiApplication>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

// A QPointer, so it becomes null by itself when the form is deleted.
QPointer<TfrmProgress> g_forma;

} // namespace

TfrmProgress::TfrmProgress(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("Postęp..."));
    resize(368, 48);
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    uklad->addWidget(ProgressBar);
    // Has to follow resize: the centring works from the window's size.
    WysrodkujOknoCzekania(this, parent);
    g_forma = this;
}

TfrmProgress::~TfrmProgress() = default;

TfrmProgress* frmProgress()
{
    return g_forma.data();
}
