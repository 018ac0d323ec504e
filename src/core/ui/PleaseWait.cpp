/*
 * Keeps one small wait window on screen during long work and moves its bar. PleaseWaitPokaz
 * creates the window and deletes it again; a weak global pointer tells the other routines whether
 * it exists, and without it they change nothing on screen but may still handle pending events. The
 * window is created without a parent, so it lives until PleaseWaitPokaz(false), which
 * ZamknijOknaCzekania also calls. KrokPaskaPostepu serves the bars of the progress window in
 * PleaseWait2 as well.
 */
#include "core/ui/PleaseWait.h"

#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PleaseWait2.h"
#include "core/ui/PolozenieOknaCzekania.h"
#include "core/ui/PokazKomunikat.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/fmCzekajObliczenia.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

// Clears itself when the window is destroyed, so no routine has to reset it after the delete.
QPointer<TPleaseWaitFrm> g_oknoCzekania;

} // namespace

TPleaseWaitFrm::TPleaseWaitFrm(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint)
{
    setWindowTitle(QStringLiteral(" "));
    setFixedSize(364, 76);
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    pnlCalosc = new QFrame(this);
    pnlCalosc->setObjectName(QStringLiteral("pnlCalosc"));
    pnlCalosc->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlCalosc->setLineWidth(2);
    pnlCalosc->setAutoFillBackground(true);
    pnlCalosc->setBackgroundRole(QPalette::ToolTipBase);
    uklad->addWidget(pnlCalosc);

    auto* wnetrze = new QVBoxLayout(pnlCalosc);
    wnetrze->setContentsMargins(2, 2, 2, 2);
    wnetrze->setSpacing(0);
    LabelProszeCzekac = new QLabel(QStringLiteral("Proszę czekać..."), pnlCalosc);
    LabelProszeCzekac->setObjectName(QStringLiteral("LabelProszeCzekac"));
    QFont duza(QStringLiteral("Arial"));
    duza.setPixelSize(24);
    duza.setBold(true);
    LabelProszeCzekac->setFont(duza);
    LabelProszeCzekac->setAlignment(Qt::AlignCenter);
    wnetrze->addWidget(LabelProszeCzekac, 1);

    LabelInfo = new QLabel(pnlCalosc);
    LabelInfo->setObjectName(QStringLiteral("LabelInfo"));
    QFont mala(QStringLiteral("Tahoma"));
    mala.setPixelSize(13);
    LabelInfo->setFont(mala);
    LabelInfo->setFixedHeight(16);
    wnetrze->addWidget(LabelInfo);

    pnlProgBar = new QFrame(pnlCalosc);
    pnlProgBar->setObjectName(QStringLiteral("pnlProgBar"));
    pnlProgBar->setFixedHeight(20);
    pnlProgBar->setStyleSheet(QStringLiteral("#pnlProgBar { background: aqua; }"));
    auto* pasekUklad = new QVBoxLayout(pnlProgBar);
    pasekUklad->setContentsMargins(0, 0, 0, 0);
    pbWait = new QProgressBar(pnlProgBar);
    pbWait->setObjectName(QStringLiteral("pbWait"));
    pbWait->setRange(0, 100);
    pbWait->setValue(0);
    pbWait->setTextVisible(false);
    pasekUklad->addWidget(pbWait);
    wnetrze->addWidget(pnlProgBar);
}

TPleaseWaitFrm::~TPleaseWaitFrm() = default;

TPleaseWaitFrm* PleaseWaitFrm()
{
    return g_oknoCzekania.data();
}

// A reset QProgressBar reports minimum - 1, so the step counts from the minimum at least. With a
// range of 0 to 100 a reset bar goes from -1 to 0 + 1 = 1, while 100 + 1 = 101 passes the maximum
// and wraps to 0.
void KrokPaskaPostepu(QProgressBar* pasek, int krok)
{
    int pozycja = qMax(pasek->value(), pasek->minimum()) + krok;
    if (pozycja > pasek->maximum())
        pozycja = pasek->minimum();
    pasek->setValue(pozycja);
}

// While the window exists, a further call with pokaz true only handles events: its range, step and
// position are ignored. With pokaz false and no window nothing happens, not even the sound.
void PleaseWaitPokaz(bool pokaz, int maksimum, int minimum, int krok, int pozycja, bool sygnalPrzyUkryciu,
                     bool zawszeNaWierzchu)
{
    try {
        if (pokaz) {
            if (!g_oknoCzekania) {
                UstawZamykanieOkienCzekania(&ZamknijOknaCzekania);
                auto* okno = new TPleaseWaitFrm;
                g_oknoCzekania = okno;
                okno->Kursor = std::make_unique<TZapiszKursor>();
                okno->Kursor->UstawKlepsydre();
                // The range comes before the position: QProgressBar ignores a value outside its
                // current range, so 150 would be lost while the maximum is still the constructor's
                // 100.
                okno->pbWait->setRange(minimum, maksimum);
                okno->pbWait->setValue(pozycja);
                okno->Krok = krok;
                // Set before show(), since changing the flags of a window already shown hides it.
                okno->setWindowFlag(Qt::WindowStaysOnTopHint, zawszeNaWierzchu);
                WysrodkujOknoCzekania(okno);
                okno->show();
            }
            QCoreApplication::processEvents();
        } else if (g_oknoCzekania) {
            delete g_oknoCzekania.data();
            if (sygnalPrzyUkryciu)
                SygnalDzwiekowy();
            OdswiezCzekajObliczenia(true);
        }
    } catch (...) {
    }
}

void PleaseWaitKrok(bool przetwarzajKomunikaty)
{
    try {
        if (g_oknoCzekania)
            KrokPaskaPostepu(g_oknoCzekania->pbWait, g_oknoCzekania->Krok);
        if (przetwarzajKomunikaty)
            QCoreApplication::processEvents();
    } catch (...) {
    }
}

// A maximum below the current position makes QProgressBar reset itself; the next PleaseWaitKrok
// then counts from the minimum.
void PleaseWaitUstawMax(int maksimum, bool przetwarzajKomunikaty)
{
    try {
        if (g_oknoCzekania) {
            g_oknoCzekania->pbWait->setMaximum(maksimum);
            g_oknoCzekania->pbWait->repaint();
        }
        if (przetwarzajKomunikaty)
            QCoreApplication::processEvents();
    } catch (...) {
    }
}

void PleaseWaitInfo(const QString& tekst, bool przetwarzajKomunikaty)
{
    try {
        // setText only schedules a repaint, so without event handling the new text appears when
        // events are next handled.
        if (g_oknoCzekania)
            g_oknoCzekania->LabelInfo->setText(QLatin1Char(' ') + tekst);
        if (przetwarzajKomunikaty)
            QCoreApplication::processEvents();
    } catch (...) {
    }
}

void PleaseWaitZeruj()
{
    try {
        if (g_oknoCzekania) {
            g_oknoCzekania->pbWait->setValue(0);
            g_oknoCzekania->pbWait->repaint();
        }
        QCoreApplication::processEvents();
    } catch (...) {
    }
}
