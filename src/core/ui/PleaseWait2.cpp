/*
 * Runs one progress window for long work that occupies the GUI thread. The free routines create
 * it, show it, step its bars and delete it, all through one weak global pointer. The window gets
 * its paints and clicks only when a routine calls processEvents, so a confirmed abort is noted
 * during such a call and reaches the working loop as the false result of a step. Creating the
 * window already disables the owner form's controls, before it is shown; hiding it gives back only
 * the cursor, and the rest waits for deletion.
 */
#include "core/ui/PleaseWait2.h"

#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PleaseWait.h"
#include "core/ui/PolozenieOknaCzekania.h"
#include "core/ui/PokazKomunikat.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/fmCzekajObliczenia.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Becomes null by itself when the window is deleted, whether by PleaseWait2Zamknij, by its Qt
// parent or through its owner's destroyed signal.
QPointer<TPleaseWait2Frm> g_oknoPostepu;

const QString BladWyswietlania = QStringLiteral("Błąd w trakcie wyświetlania okna z paskiem postępu.");
const QString BladPrzygotowania = QStringLiteral("Błąd w trakcie przygotowania okna z paskiem postępu.");

// Runs one routine of the window; an error is reported under the routine's name and goes no further.
template <class F>
void Wykonaj(const char* funkcja, const QString& komunikat, F&& praca)
{
    try {
        praca();
    } catch (...) {
        // An empty komunikat, as PleaseWait2Ukryj and PleaseWait2SchowajPasek2 pass, selects
        // ZglosWyjatek, which gets just the routine's name; otherwise the fixed text is reported
        // with it.
        if (komunikat.isEmpty())
            ZglosWyjatek(QString::fromLatin1(funkcja));
        else
            ZglosBlad(QString::fromLatin1(funkcja), komunikat, true, QString(), false);
    }
}

// Runs a routine on the window when there is one; errors are swallowed.
template <class F>
void NaOknie(F&& praca)
{
    // The pointer is checked once and handed over raw, so praca must not use the window after a
    // call that may delete it.
    try {
        if (g_oknoPostepu)
            praca(g_oknoPostepu.data());
    } catch (...) {
    }
}

QFrame* Panel(QWidget* rodzic, const char* nazwa)
{
    auto* panel = new QFrame(rodzic);
    panel->setObjectName(QString::fromLatin1(nazwa));
    return panel;
}

// Sizes are in pixels, not points, to match the fixed pixel sizes of the panels and the window.
QFont Czcionka(const char* nazwa, int piksele, bool gruba)
{
    QFont czcionka{QString::fromLatin1(nazwa)};
    czcionka.setPixelSize(piksele);
    czcionka.setBold(gruba);
    return czcionka;
}

// A bar panel: the bar filling it and its percent label 205 pixels from the left, hidden at first.
void PanelPaska(QFrame* panel, QProgressBar*& pasek, QLabel*& procent, const char* nazwaPaska,
                const char* nazwaProcentu)
{
    // pasek and procent are outputs: the constructor passes its own member pointers, which are
    // filled here.
    panel->setFixedHeight(19);
    auto* uklad = new QVBoxLayout(panel);
    uklad->setContentsMargins(0, 0, 0, 0);
    pasek = new QProgressBar(panel);
    pasek->setObjectName(QString::fromLatin1(nazwaPaska));
    pasek->setTextVisible(false);
    pasek->setRange(0, 100);
    pasek->setValue(0);
    uklad->addWidget(pasek);
    procent = new QLabel(QStringLiteral("0%"), panel);
    procent->setObjectName(QString::fromLatin1(nazwaProcentu));
    procent->setFont(Czcionka("Verdana", 13, true));
    procent->setAlignment(Qt::AlignCenter);
    // The label is outside the layout and lies over the bar. Its middle is at 205 + 48 / 2 = 229,
    // near the middle of the 472-pixel window (236).
    procent->setGeometry(205, 1, 48, 16);
    procent->hide();
}

} // namespace

// The window starts without a parent and gets its parent and flags only at the end, once its
// contents are built and the owner form's controls are disabled. It is not shown here; Wyswietl
// does that.
TPleaseWait2Frm::TPleaseWait2Frm(QObject* owner, QWidget* parentWindow, QStatusBar* statusBar)
    : QWidget(nullptr)
{
    if (!parentWindow)
        parentWindow = QApplication::activeWindow();

    // Created stopped; it ticks once a second only after UstawTimer(true).
    Timer = new QTimer(this);
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, &TPleaseWait2Frm::TimerTimer);
    if (statusBar)
        PodlaczPasekStanu(statusBar);

    setWindowTitle(QStringLiteral(" "));
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);

    PanelTopNapisy = Panel(this, "PanelTopNapisy");
    PanelTopNapisy->setAutoFillBackground(true);
    PanelTopNapisy->setBackgroundRole(QPalette::ToolTipBase);
    auto* napisy = new QVBoxLayout(PanelTopNapisy);
    napisy->setContentsMargins(2, 2, 2, 2);
    napisy->setSpacing(0);
    LabelProszeCzekac = new QLabel(QStringLiteral("Proszę czekać..."), PanelTopNapisy);
    LabelProszeCzekac->setObjectName(QStringLiteral("LabelProszeCzekac"));
    LabelProszeCzekac->setFont(Czcionka("Arial", 24, true));
    LabelProszeCzekac->setAlignment(Qt::AlignCenter);
    napisy->addWidget(LabelProszeCzekac, 1);
    LabelKomentarz = new QLabel(QStringLiteral(" "), PanelTopNapisy);
    LabelKomentarz->setObjectName(QStringLiteral("LabelKomentarz"));
    LabelKomentarz->setFont(Czcionka("Tahoma", 13, false));
    LabelKomentarz->setMinimumHeight(16);
    LabelKomentarz->setWordWrap(true);
    napisy->addWidget(LabelKomentarz);
    uklad->addWidget(PanelTopNapisy, 1);

    PanelProgBar = Panel(this, "PanelProgBar");
    // Room for two bar panels of 19 pixels each: the second bar on top, the first one below.
    PanelProgBar->setFixedHeight(38);
    PanelProgBar->setStyleSheet(QStringLiteral("#PanelProgBar { background: aqua; }"));
    auto* paski = new QVBoxLayout(PanelProgBar);
    paski->setContentsMargins(0, 0, 0, 0);
    paski->setSpacing(0);
    PanelPaskaPostepu2 = Panel(PanelProgBar, "PanelPaskaPostepu2");
    PanelPaska(PanelPaskaPostepu2, PasekPostepu2, ProcentPostepu2, "PasekPostepu2", "ProcentPostepu2");
    paski->addWidget(PanelPaskaPostepu2, 0, Qt::AlignTop);
    paski->addStretch(1);
    PanelPaskaPostepu = Panel(PanelProgBar, "PanelPaskaPostepu");
    PanelPaska(PanelPaskaPostepu, PasekPostepu, ProcentPostepu, "PasekPostepu", "ProcentPostepu");
    paski->addWidget(PanelPaskaPostepu, 0, Qt::AlignBottom);
    uklad->addWidget(PanelProgBar);

    PanelCzyPrzerwac = Panel(this, "PanelCzyPrzerwac");
    PanelCzyPrzerwac->setFixedHeight(44);
    PanelCzyPrzerwac->setStyleSheet(QStringLiteral("#PanelCzyPrzerwac { background: teal; }"));
    ButtonCzyPrzerwac = new QToolButton(PanelCzyPrzerwac);
    ButtonCzyPrzerwac->setObjectName(QStringLiteral("ButtonCzyPrzerwac"));
    ButtonCzyPrzerwac->setText(QStringLiteral("Anuluj"));
    // Checkable, so each click flips the button before the handler runs; ButtonCzyPrzerwacClick
    // then sets the state that matches the answer.
    ButtonCzyPrzerwac->setCheckable(true);
    ButtonCzyPrzerwac->setGeometry(182, 10, 96, 24);
    connect(ButtonCzyPrzerwac, &QToolButton::clicked, this, &TPleaseWait2Frm::ButtonCzyPrzerwacClick);
    uklad->addWidget(PanelCzyPrzerwac);
    // 140 pixels of height are 44 for the abort panel, 38 for the bars and the remaining 58 for
    // the texts, whose panel alone stretches.
    setFixedSize(472, 140);

    // The user drags the window by its texts, bars and the abort panel.
    m_przesun = std::make_unique<TPrzesunOkno>(this);
    for (QWidget* w : std::initializer_list<QWidget*>{LabelProszeCzekac, LabelKomentarz, PasekPostepu, PasekPostepu2,
                                                      ProcentPostepu, ProcentPostepu2, PanelCzyPrzerwac}) {
        // With tracking on, moves arrive even when no button is held; eventFilter passes the
        // button state along with each of them.
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }

    // Only an owner that is a top-level widget is disabled; qApp, the owner used when no form is
    // given, fails the cast. This comes before setParent, while the window is not yet a child of
    // the form, so its own "Anuluj" is not among the form's controls.
    auto* forma = qobject_cast<QWidget*>(owner);
    if (forma && forma->isWindow())
        m_stanKontrolek = DisableWszystkie(forma);
    // The owner frees the window; a form passed as parent does so by itself.
    if (owner && owner != parentWindow)
        connect(owner, &QObject::destroyed, this, [this] { delete this; });

    // Qt::Tool keeps the window above its parent, and setting the flags together with the parent
    // avoids a second change of window type.
    setParent(parentWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    WysrodkujOknoCzekania(this, parentWindow);
}

TPleaseWait2Frm::~TPleaseWait2Frm()
{
    // Detaching with nullptr puts the remembered text back on the status bar.
    PodlaczPasekStanu(nullptr);
    m_przesun.reset();
    // The table belongs to the owner form: it is gone when the form went first.
    if (QPointer<TTabelaStanuKontrolek> tabela = m_stanKontrolek; tabela) {
        TTabelaStanuKontrolek* t = tabela.data();
        EnableWszystkie(t);
    }
    Timer->stop();
    m_kursor.reset();
    // Read last, so whoever wants the sound must set the flag before the delete, as
    // PleaseWait2Zamknij does.
    if (SygnalPrzyZamknieciu)
        SygnalDzwiekowy();
}

// Gives the old bar its text back first and only then reads the new bar's message. The order
// matters when the same bar is attached again: a bar that said "Gotowe" and now shows "Proszę
// czekać - ..." returns to "Gotowe", and that is what gets remembered, not the echo. A bar
// destroyed meanwhile reads as null and is skipped.
void TPleaseWait2Frm::PodlaczPasekStanu(QStatusBar* pasek)
{
    if (m_pasekStanu) {
        if (m_tekstPaska.isEmpty())
            m_pasekStanu->clearMessage();
        else
            m_pasekStanu->showMessage(m_tekstPaska);
    }
    m_pasekStanu = pasek;
    m_tekstPaska = pasek ? pasek->currentMessage() : QString();
}

// The text is compared after trimming, and an unchanged comment costs neither a repaint nor a
// status bar update. So a status bar attached later shows the echo only from the next different
// comment. "  Zapis " gives "Zapis" in the window and "Proszę czekać - Zapis" on the bar.
void TPleaseWait2Frm::UstawKomentarz(const QString& tekst)
{
    const QString komentarz = tekst.trimmed();
    if (komentarz == LabelKomentarz->text())
        return;
    // repaint() draws at once, so the comment is seen even if the caller handles no events.
    LabelKomentarz->setText(komentarz);
    LabelKomentarz->repaint();
    if (m_pasekStanu)
        m_pasekStanu->showMessage(QStringLiteral("Proszę czekać - ") + komentarz);
}

void TPleaseWait2Frm::PokazPaski()
{
    Wykonaj("TPleaseWait2Frm.PokazPaski", BladPrzygotowania, [this] { PanelProgBar->show(); });
}

void TPleaseWait2Frm::SchowajPaski()
{
    // The window keeps its height; the text panel takes over the space of the bars.
    Wykonaj("TPleaseWait2Frm.SchowajPaski", BladPrzygotowania, [this] { PanelProgBar->hide(); });
}

void TPleaseWait2Frm::SchowajPasek2()
{
    Wykonaj("TPleaseWait2Frm.SchowajPasek2", BladPrzygotowania, [this] {
        PanelPaskaPostepu2->hide();
        // 19 + 1 = 20 pixels instead of 38; the text panel gains the other 18. PokazPaski does not
        // bring the second bar back.
        PanelProgBar->setFixedHeight(PanelPaskaPostepu->height() + 1);
    });
}

void TPleaseWait2Frm::PokazProcenty()
{
    // The labels are shown before UstawProcent, which skips a hidden label and would leave the
    // initial "0%".
    Wykonaj("TPleaseWait2Frm.PokazProcenty", BladPrzygotowania, [this] {
        ProcentPostepu->show();
        ProcentPostepu->raise();
        UstawProcent(ProcentPostepu, PasekPostepu);
        // isHidden() is true after SchowajPasek2 but not merely because the window itself is not
        // shown yet, so the percentages can be switched on before Wyswietl.
        if (!PanelPaskaPostepu2->isHidden()) {
            ProcentPostepu2->show();
            ProcentPostepu2->raise();
            UstawProcent(ProcentPostepu2, PasekPostepu2);
        }
    });
}

void TPleaseWait2Frm::PokazCzyPrzerwac()
{
    Wykonaj("TPleaseWait2Frm.PokazCzyPrzerwac", BladPrzygotowania, [this] {
        PanelCzyPrzerwac->show();
        setFixedHeight(140);
    });
}

void TPleaseWait2Frm::SchowajCzyPrzerwac()
{
    Wykonaj("TPleaseWait2Frm.SchowajCzyPrzerwac", BladPrzygotowania, [this] {
        PanelCzyPrzerwac->hide();
        // 140 - 44 = 96: the window shrinks by exactly the abort panel, so the texts and bars keep
        // their sizes. PokazCzyPrzerwac returns to 140.
        setFixedHeight(96);
    });
}

// The percent label is not recomputed here. At 5 of 10 it says "50%" and still does after the
// maximum becomes 20; the next step writes 6 of 20, "30%". Events are handled even when the
// maximum is unchanged.
void TPleaseWait2Frm::UstawMaxPaska(int n)
{
    if (PasekPostepu->maximum() != n) {
        PasekPostepu->setMaximum(n);
        PasekPostepu->repaint();
    }
    QCoreApplication::processEvents();
}

void TPleaseWait2Frm::UstawMaxPaska2(int n)
{
    if (PasekPostepu2->maximum() != n) {
        PasekPostepu2->setMaximum(n);
        PasekPostepu2->repaint();
    }
    QCoreApplication::processEvents();
}

// Works in double, so pozycja * 100 cannot overflow an int. Halves go to the even side: 1 of 8 is
// 12.5 and gives "12%", 3 of 8 is 37.5 and gives "38%".
QString TPleaseWait2Frm::TekstProcentu(int pozycja, int maksimum)
{
    // An empty bar has nothing done yet.
    if (maksimum == 0)
        return QStringLiteral("0%");
    // The default rounding mode sends an exact half to the even neighbour.
    const double procent = std::nearbyint(double(pozycja) * 100.0 / double(maksimum));
    return QString::number(qint64(procent)) + QLatin1Char('%');
}

void TPleaseWait2Frm::UstawProcent(QLabel* etykieta, const QProgressBar* pasek)
{
    // Tests visibility relative to the panel, so a label switched on is kept current even while
    // the window is hidden. The lower bound turns the minimum - 1 of a reset bar into the minimum,
    // giving "0%" instead of "-1%".
    if (etykieta->isVisibleTo(etykieta->parentWidget()))
        etykieta->setText(TekstProcentu(qMax(pasek->value(), pasek->minimum()), pasek->maximum()));
}

// The bar and label change before events are handled, so that pass can paint both. A click on
// "Anuluj" is handled in the same pass, and a confirmed abort makes this very step return false.
// Without event handling the result only reflects an earlier confirmation. An exception also
// counts as a request to stop.
bool TPleaseWait2Frm::Krok(QProgressBar* pasek, QLabel* procent, bool przetwarzajKomunikaty)
{
    try {
        KrokPaskaPostepu(pasek, 1);
        UstawProcent(procent, pasek);
        if (przetwarzajKomunikaty)
            QCoreApplication::processEvents();
        return !m_przerwano;
    } catch (...) {
        return false;
    }
}

bool TPleaseWait2Frm::KrokPaska(bool przetwarzajKomunikaty)
{
    return Krok(PasekPostepu, ProcentPostepu, przetwarzajKomunikaty);
}

bool TPleaseWait2Frm::KrokPaska2(bool przetwarzajKomunikaty)
{
    return Krok(PasekPostepu2, ProcentPostepu2, przetwarzajKomunikaty);
}

// Sets the position directly, without handling events or reporting an abort. QProgressBar ignores
// a value outside its range, and the label then repeats the old position.
void TPleaseWait2Frm::UstawPozycjePaska2(int n)
{
    if (PasekPostepu2->value() != n) {
        PasekPostepu2->setValue(n);
        UstawProcent(ProcentPostepu2, PasekPostepu2);
    }
}

void TPleaseWait2Frm::Wyswietl()
{
    Wykonaj("TPleaseWait2Frm.Wyswietl", BladWyswietlania, [this] {
        // show() runs showEvent, which sets the hourglass; the events handled next let the window
        // be drawn before the work goes on.
        show();
        QCoreApplication::processEvents();
    });
}

void TPleaseWait2Frm::UstawTimer(bool wlaczony)
{
    if (wlaczony)
        Timer->start();
    else
        Timer->stop();
}

void TPleaseWait2Frm::PrzywrocKursor()
{
    m_kursor.reset();
}

void TPleaseWait2Frm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Wykonaj("TPleaseWait2Frm.FormShow", BladWyswietlania, [this] {
        // An existing object is kept, so a repeated show does not save the cursor anew while the
        // hourglass is on. PrzywrocKursor drops it, and the next show makes a fresh one.
        if (!m_kursor)
            m_kursor = std::make_unique<TZapiszKursor>();
        m_kursor->UstawKlepsydre();
        QCoreApplication::processEvents();
    });
}

// Only watches: the base class result lets the event go on to its widget. The position is relative
// to the widget under the mouse, which is why obiekt is passed with it.
bool TPleaseWait2Frm::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    if (zdarzenie->type() == QEvent::MouseMove && m_przesun) {
        auto* mysz = static_cast<QMouseEvent*>(zdarzenie);
        const QPoint p = mysz->position().toPoint();
        m_przesun->PrzesunMysza(obiekt, mysz->buttons(), p.x(), p.y());
    }
    return QWidget::eventFilter(obiekt, zdarzenie);
}

void TPleaseWait2Frm::ButtonCzyPrzerwacClick()
{
    // Once the abort is confirmed, further clicks ask nothing. The question runs inside the
    // processEvents call that delivered the click, so the work waits for the answer.
    if (!m_przerwano) {
        const QString pytanie = LabelKomentarz->text().trimmed() + QStringLiteral("\r\nCzy przerwać?");
        // Confirmation, Yes and No, system-modal, with a beep.
        m_przerwano = PokazKomunikat(pytanie, 0x8 | 0x20 | 0x4000 | 0x40000) == mrTak;
    }
    // Undoes the flip made by the click: released after a No, pressed for good after a Yes.
    ButtonCzyPrzerwac->setChecked(m_przerwano);
}

// Ticks arrive only while events are being handled, so the timer cannot refresh the window during
// a stretch of work that handles none.
void TPleaseWait2Frm::TimerTimer()
{
    if (!isVisible())
        return;
    repaint();
    QCoreApplication::processEvents();
}

TPleaseWait2Frm* PleaseWait2Frm()
{
    return g_oknoPostepu.data();
}

// An existing window is kept with its first owner and parent; a further call can only attach
// another status bar. With a form, the form owns the window and, unless parentWindow is given, is
// also its parent if it is top-level. Without a form, qApp owns it and the active window serves as
// parent.
void PleaseWait2Utworz(QStatusBar* statusBar, QObject* form, QWidget* parentWindow)
{
    Wykonaj("PleaseWait2.PleaseWait2Utworz", BladWyswietlania, [&] {
        if (!g_oknoPostepu) {
            UstawZamykanieOkienCzekania(&ZamknijOknaCzekania);
            if (form) {
                auto* okno = qobject_cast<QWidget*>(form);
                if (!parentWindow)
                    parentWindow = okno && okno->isWindow() ? okno : QApplication::activeWindow();
                g_oknoPostepu = new TPleaseWait2Frm(form, parentWindow);
            } else {
                g_oknoPostepu = new TPleaseWait2Frm(qApp, parentWindow ? parentWindow : QApplication::activeWindow());
            }
        }
        if (statusBar)
            g_oknoPostepu->PodlaczPasekStanu(statusBar);
    });
}

void PleaseWait2Wyswietl()
{
    Wykonaj("PleaseWait2.PleaseWait2Wyswietl", BladWyswietlania, [] {
        if (g_oknoPostepu)
            g_oknoPostepu->Wyswietl();
    });
}

void PleaseWait2Ukryj()
{
    Wykonaj("PleaseWait2.PleaseWait2Ukryj", QString(), [] {
        if (!g_oknoPostepu)
            return;
        g_oknoPostepu->hide();
        QCoreApplication::processEvents();
        // Checked again because code run by processEvents may have closed the window.
        if (g_oknoPostepu)
            g_oknoPostepu->PrzywrocKursor();
    });
}

void PleaseWait2Zamknij(bool sygnal)
{
    NaOknie([sygnal](TPleaseWait2Frm* okno) {
        // The flag goes first because the destructor plays the sound; after the delete okno is not
        // touched again.
        okno->SygnalPrzyZamknieciu = sygnal;
        delete okno;
        OdswiezCzekajObliczenia(true);
    });
}

void PleaseWait2UstawKomentarz(const QString& tekst)
{
    NaOknie([&](TPleaseWait2Frm* okno) { okno->UstawKomentarz(tekst); });
}

void PleaseWait2PokazKomentarz(const QString& tekst)
{
    // Unlike PleaseWait2UstawKomentarz this handles events, so the user may confirm an abort here;
    // the caller learns of it from the next step.
    NaOknie([&](TPleaseWait2Frm* okno) {
        okno->UstawKomentarz(tekst);
        QCoreApplication::processEvents();
    });
}

void PleaseWait2PokazPaski()
{
    Wykonaj("PleaseWait2PokazPaski", BladPrzygotowania, [] {
        if (g_oknoPostepu)
            g_oknoPostepu->PokazPaski();
    });
}

void PleaseWait2SchowajPaski()
{
    Wykonaj("PleaseWait2SchowajPaski", BladPrzygotowania, [] {
        if (g_oknoPostepu)
            g_oknoPostepu->SchowajPaski();
    });
}

void PleaseWait2SchowajPasek2()
{
    // An error in the hiding itself is caught and reported by the method's own Wykonaj, so it does
    // not reach this outer one.
    Wykonaj("PleaseWait2.PleaseWait2SchowajPasek2", QString(), [] {
        if (g_oknoPostepu)
            g_oknoPostepu->SchowajPasek2();
    });
}

void PleaseWait2PokazProcenty()
{
    Wykonaj("PleaseWait2PokazProcenty", BladPrzygotowania, [] {
        if (g_oknoPostepu)
            g_oknoPostepu->PokazProcenty();
    });
}

void PleaseWait2PokazCzyPrzerwac()
{
    Wykonaj("PleaseWait2PokazCzyPrzerwac", BladPrzygotowania, [] {
        if (g_oknoPostepu)
            g_oknoPostepu->PokazCzyPrzerwac();
    });
}

void PleaseWait2SchowajCzyPrzerwac()
{
    Wykonaj("PleaseWait2SchowajCzyPrzerwac", BladPrzygotowania, [] {
        if (g_oknoPostepu)
            g_oknoPostepu->SchowajCzyPrzerwac();
    });
}

// Acts on the first bar; the free routines have no counterpart for the second, which is driven
// through the pointer from PleaseWait2Frm().
void PleaseWait2UstawMax(int n)
{
    NaOknie([n](TPleaseWait2Frm* okno) { okno->UstawMaxPaska(n); });
}

bool PleaseWait2Krok(bool przetwarzajKomunikaty)
{
    // Without a window no events are handled either, whatever przetwarzajKomunikaty says.
    if (!g_oknoPostepu)
        return true;
    return g_oknoPostepu->KrokPaska(przetwarzajKomunikaty);
}

void PleaseWait2UstawTimer(bool wlaczony)
{
    NaOknie([wlaczony](TPleaseWait2Frm* okno) { okno->UstawTimer(wlaczony); });
}

void PleaseWait2Odswiez()
{
    QCoreApplication::processEvents();
}

// Either window may be absent, and its call then does nothing. Both close without the sound. The
// two creating routines register this function, so it is in place whichever window comes first.
void ZamknijOknaCzekania()
{
    PleaseWaitPokaz(false);
    PleaseWait2Zamknij(false);
}
