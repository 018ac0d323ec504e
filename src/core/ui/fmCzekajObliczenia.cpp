#include "core/ui/fmCzekajObliczenia.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QPointer<TfrmCzekajObliczenia> g_okno;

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
    if (QScreen* ekran = QGuiApplication::primaryScreen())
        move(ekran->availableGeometry().center() - rect().center());
}

void TfrmCzekajObliczenia::closeEvent(QCloseEvent* event)
{
    Teksty.clear();
    QWidget::closeEvent(event);
}

TfrmCzekajObliczenia* frmCzekajObliczenia()
{
    return g_okno.data();
}

bool PokazCzekajObliczenia(const QString& tekst)
{
    try {
        if (!g_okno)
            g_okno = new TfrmCzekajObliczenia;
        const QString pokazany = tekst.isEmpty() ? TekstDomyslny : tekst;
        g_okno->lbl->setText(pokazany);
        if (g_okno->isVisible())
            g_okno->raise();
        else
            g_okno->show();
        QCoreApplication::processEvents();
        g_okno->Teksty.append(pokazany);
        return true;
    } catch (...) {
        return false;
    }
}

bool UkryjCzekajObliczenia()
{
    try {
        if (!g_okno) {
            QCoreApplication::processEvents();
            return true;
        }
        if (g_okno->Teksty.isEmpty())
            return false;
        g_okno->Teksty.removeLast();
        if (!g_okno->Teksty.isEmpty()) {
            g_okno->lbl->setText(g_okno->Teksty.last());
            g_okno->raise();
        } else {
            g_okno->hide();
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
        if (g_okno)
            g_okno->repaint();
        if (przetwarzajKomunikaty)
            QCoreApplication::processEvents();
    } catch (...) {
    }
}

void ZwolnijCzekajObliczenia()
{
    try {
        delete g_okno.data();
    } catch (...) {
    }
}
