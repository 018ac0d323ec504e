/*
 * Keeps one shared waiting window for nested calculations. Each PokazCzekajObliczenia pushes a
 * text and should be paired with one UkryjCzekajObliczenia, which brings back the text below or
 * hides the window. Exceptions stop at these functions, so a failing window does not break off the
 * calculation.
 */
#include "core/ui/fmCzekajObliczenia.h"

#include "core/ui/PolozenieOknaCzekania.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Turns null by itself when the window is deleted, and the next PokazCzekajObliczenia then creates
// a new one.
QPointer<TfrmCzekajObliczenia> g_oknoObliczen;

const QString TekstDomyslny = QStringLiteral("Proszę czekać na zakończenie obliczeń.");

} // namespace

TfrmCzekajObliczenia::TfrmCzekajObliczenia(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmCzekajObliczenia"));
    setWindowTitle(QStringLiteral("Obliczenia..."));
    setCursor(Qt::WaitCursor);
    setFixedSize(345, 124);
    auto* uklad = new QVBoxLayout(this);
    lbl = new QLabel(TekstDomyslny, this);
    lbl->setObjectName(QStringLiteral("lbl"));
    lbl->setAlignment(Qt::AlignCenter);
    lbl->setWordWrap(true);
    uklad->addWidget(lbl);
}

void TfrmCzekajObliczenia::closeEvent(QCloseEvent* event)
{
    // Closing the window drops all levels at once, so the UkryjCzekajObliczenia calls still due
    // return false.
    Teksty.clear();
    QWidget::closeEvent(event);
}

TfrmCzekajObliczenia* frmCzekajObliczenia()
{
    return g_oknoObliczen.data();
}

bool PokazCzekajObliczenia(const QString& tekst)
{
    try {
        if (!g_oknoObliczen)
            g_oknoObliczen = new TfrmCzekajObliczenia;
        const QString pokazany = tekst.isEmpty() ? TekstDomyslny : tekst;
        g_oknoObliczen->lbl->setText(pokazany);
        if (g_oknoObliczen->isVisible()) {
            g_oknoObliczen->raise();
        } else {
            WysrodkujOknoCzekania(g_oknoObliczen);
            g_oknoObliczen->show();
        }
        // Lets the window paint before the calculation takes over the thread.
        QCoreApplication::processEvents();
        // Pushed last: if a step above throws, false is returned and no level is left behind.
        g_oknoObliczen->Teksty.append(pokazany);
        return true;
    } catch (...) {
        return false;
    }
}

bool UkryjCzekajObliczenia()
{
    try {
        if (!g_oknoObliczen) {
            QCoreApplication::processEvents();
            return true;
        }
        if (g_oknoObliczen->Teksty.isEmpty())
            return false;
        // With "A" and "B" pushed, the first call shows "A" again and the second hides the window,
        // which is kept for reuse.
        g_oknoObliczen->Teksty.removeLast();
        if (!g_oknoObliczen->Teksty.isEmpty()) {
            g_oknoObliczen->lbl->setText(g_oknoObliczen->Teksty.last());
            g_oknoObliczen->raise();
        } else {
            g_oknoObliczen->hide();
        }
        QCoreApplication::processEvents();
        return true;
    } catch (...) {
        return false;
    }
}

void OdswiezCzekajObliczenia(bool przetwarzajKomunikaty)
{
    try {
        // repaint() draws at once without the event loop, so the window can be refreshed without
        // handling input.
        if (g_oknoObliczen)
            g_oknoObliczen->repaint();
        if (przetwarzajKomunikaty)
            QCoreApplication::processEvents();
    } catch (...) {
    }
}

void ZwolnijCzekajObliczenia()
{
    try {
        delete g_oknoObliczen.data();
    } catch (...) {
    }
}
