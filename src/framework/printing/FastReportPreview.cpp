/*
 * Shows prepared pages in a modal dialog and keeps the view buttons, the zoom menu and the zoom
 * caption in step. A view button sets the zoom or the zoom mode and then calls WybierzWidok, which
 * ticks the menu item and passes the matching button to UstawPrzyciskWidoku. Keys reach
 * ObsluzKlawisz both from the dialog and, through the event filter, from the preview control. The
 * free functions at the end manage one shared window: UtworzPodglad must come before PokazPodglad,
 * and the caller puts the pages into the preview control itself.
 */
#include "framework/printing/FastReportPreview.h"

#include "framework/printing/ZapiszWydruk.h"

#include "core/ui/FQutilsKontrolki.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"

#include "platform/report/PreviewWidget.h"
#include "platform/report/Report.h"
#include "platform/report/Template.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString Zoom100 = QStringLiteral("100%");
const QString SzerokoscStrony = QStringLiteral("Szerokość strony");
const QString CalaStrona = QStringLiteral("Cała strona");
const QString DwieStrony = QStringLiteral("Dwie strony");

// A QPointer turns null by itself when the window is deleted, for instance together with its
// parent, so UtworzPodglad then makes a new one.
QPointer<TFastReportPreviewForm> g_podglad;

// Moves a scroll bar by o and stops at its ends: at value 30 with minimum 0, a move of -40 gives
// 0.
void PrzesunPasek(QScrollBar* pasek, int o)
{
    pasek->setValue(std::clamp(pasek->value() + o, pasek->minimum(), pasek->maximum()));
}

} // namespace

TFastReportPreviewForm::TFastReportPreviewForm(QWidget* parent)
    : ui::Dialog(parent), m_podglad(new report::PreviewWidget(this)), m_pasek(new QWidget(this)), m_menuZoom(new QMenu(this))
{
    setWindowTitle(QStringLiteral("Podgląd wydruku"));
    setMinimumSize(640, 480);
    setWindowState(Qt::WindowMaximized);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    // The layout must be on m_pasek before the first DodajPrzycisk, which fetches it from there.
    auto* pasek = new QHBoxLayout(m_pasek);
    pasek->setContentsMargins(2, 2, 2, 2);
    pasek->setSpacing(1);
    QToolButton* calaStrona = DodajPrzycisk(QStringLiteral("Widok całej strony"), QStringLiteral("▣"));
    QToolButton* widok100 = DodajPrzycisk(QStringLiteral("Widok 100%"), QStringLiteral("1:1"));
    QToolButton* szerokosc = DodajPrzycisk(QStringLiteral("Widok na szerokość strony"), QStringLiteral("↔"));
    QToolButton* pierwsza = DodajPrzycisk(QStringLiteral("Idź do pierwszej strony"), QStringLiteral("|◀"));
    QToolButton* poprzednia = DodajPrzycisk(QStringLiteral("Idź do poprzedniej strony"), QStringLiteral("◀"));
    QToolButton* nastepna = DodajPrzycisk(QStringLiteral("Idź do następnej strony"), QStringLiteral("▶"));
    QToolButton* ostatnia = DodajPrzycisk(QStringLiteral("Idź do ostatniej strony"), QStringLiteral("▶|"));
    QToolButton* otworz = DodajPrzycisk(QStringLiteral("Otwórz wydruk"), QStringLiteral("Otwórz"));
    QToolButton* zapisz = DodajPrzycisk(QStringLiteral("Zapisz wydruk"), QStringLiteral("Zapisz"));
    QToolButton* drukuj = DodajPrzycisk(QStringLiteral("Drukuj"), QStringLiteral("Drukuj"));
    QToolButton* znajdz = DodajPrzycisk(QStringLiteral("Znajdź tekst"), QStringLiteral("Znajdź"));
    QToolButton* ustawienia = DodajPrzycisk(QStringLiteral("Ustawienia strony"), QStringLiteral("Strona"));
    m_przyciskZoom = DodajPrzycisk(QStringLiteral("Wybierz powiększenie"), Zoom100);
    QToolButton* dwieStrony = DodajPrzycisk(QStringLiteral("Widok dwóch stron"), QStringLiteral("▯▯"));
    pasek->addStretch(1);
    QToolButton* zakoncz = DodajPrzycisk(QStringLiteral("Zakończ podgląd wydruku"), QStringLiteral("Zamknij"));

    // The order matters: WybierzWidok and UstawWidokPoczatkowy pick these buttons by index, 0
    // whole page, 1 100%, 2 page width, 3 two pages.
    m_przyciskiWidoku = {calaStrona, widok100, szerokosc, dwieStrony};
    for (QToolButton* b : m_przyciskiWidoku)
        b->setCheckable(true);

    // The zoom menu: radio items, ticked by WybierzWidok.
    for (int procent : {200, 150, 100, 75, 50, 25, 10}) {
        QAction* a = m_menuZoom->addAction(QStringLiteral("%1%").arg(procent));
        a->setCheckable(true);
        // Choosing an item that is already ticked would untick it, as it is checkable;
        // WybierzWidok ticks it again.
        connect(a, &QAction::triggered, this, [this, a, procent] {
            UstawZoom(procent);
            WybierzWidok(a);
        });
    }
    m_menuZoom->addSeparator();
    const QList<QPair<QString, QToolButton*>> widoki = {{SzerokoscStrony, szerokosc}, {CalaStrona, calaStrona}, {DwieStrony, dwieStrony}};
    for (const auto& [tekst, przycisk] : widoki) {
        QAction* a = m_menuZoom->addAction(tekst);
        a->setCheckable(true);
        // A structured binding cannot be captured by a lambda before C++20, hence the plain copy.
        QToolButton* b = przycisk;
        // The click does the real work through the button's own handler, so menu and button share
        // one path.
        connect(a, &QAction::triggered, this, [this, a, b] {
            b->click();
            WybierzWidok(a);
        });
    }

    using Mode = report::PreviewWidget::ZoomMode;
    connect(widok100, &QToolButton::clicked, this, [this] {
        UstawZoom(100);
        WybierzWidok(PozycjaMenu(Zoom100));
    });
    connect(calaStrona, &QToolButton::clicked, this, [this] {
        m_podglad->setZoomMode(Mode::WholePage);
        // With -1 the zoom itself stays as the mode has set it and only the caption is read again.
        UstawZoom(-1);
        WybierzWidok(PozycjaMenu(CalaStrona));
    });
    connect(szerokosc, &QToolButton::clicked, this, [this] {
        m_podglad->setZoomMode(Mode::PageWidth);
        UstawZoom(-1);
        WybierzWidok(PozycjaMenu(SzerokoscStrony));
    });
    connect(dwieStrony, &QToolButton::clicked, this, [this] {
        m_podglad->setZoomMode(Mode::TwoPages);
        UstawZoom(-1);
        WybierzWidok(PozycjaMenu(DwieStrony));
    });
    connect(pierwsza, &QToolButton::clicked, m_podglad, &report::PreviewWidget::firstPage);
    connect(poprzednia, &QToolButton::clicked, m_podglad, &report::PreviewWidget::previousPage);
    connect(nastepna, &QToolButton::clicked, m_podglad, &report::PreviewWidget::nextPage);
    connect(ostatnia, &QToolButton::clicked, m_podglad, &report::PreviewWidget::lastPage);
    connect(otworz, &QToolButton::clicked, m_podglad, &report::PreviewWidget::openPrintoutDialog);
    connect(zapisz, &QToolButton::clicked, this, [this] {
        // Without pages in the preview control nothing is saved; without a report the title passed
        // on is empty.
        if (const report::PreparedReport* wydruk = m_podglad->report())
            ZapiszWydruk(this, *wydruk, m_raport ? m_raport->templ().title() : QString());
    });
    connect(drukuj, &QToolButton::clicked, m_podglad, &report::PreviewWidget::printDialog);
    connect(znajdz, &QToolButton::clicked, m_podglad, &report::PreviewWidget::findTextDialog);
    connect(ustawienia, &QToolButton::clicked, m_podglad, &report::PreviewWidget::pageSetupDialog);
    connect(m_przyciskZoom, &QToolButton::clicked, this,
            [this] { m_menuZoom->popup(m_przyciskZoom->mapToGlobal(QPoint(0, m_przyciskZoom->height()))); });
    connect(zakoncz, &QToolButton::clicked, this, &QDialog::accept);

    m_podglad->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_podglad, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { m_menuZoom->popup(m_podglad->mapToGlobal(p)); });
    // Passing -1 only refreshes the caption, so the answer to a zoom change cannot set the zoom
    // again and start a loop.
    connect(m_podglad, &report::PreviewWidget::zoomChanged, this, [this] { UstawZoom(-1); });
    // Keys pressed while the preview control has the focus go to that control first, so the filter
    // is needed to give them the same meaning as in the dialog.
    m_podglad->installEventFilter(this);

    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    uklad->addWidget(m_pasek);
    uklad->addWidget(m_podglad, 1);

    // Called from a constructor, a virtual method runs in this class's version, so an override in
    // a descendant is not reached here.
    UstawRaport(nullptr);
}

// Adds a button to the tool bar and to the list that Przycisk searches by hint. The constructor
// makes 15 buttons, the closing one last. With 14 in the list the closing button is still
// appended; the 16th is inserted at index 15 of the 16 layout items, between the stretch and the
// closing button. Adding or removing a button in the constructor means changing the limit of 15
// too.
QToolButton* TFastReportPreviewForm::DodajPrzycisk(const QString& podpowiedz, const QString& tekst)
{
    auto* b = new QToolButton(m_pasek);
    b->setToolTip(podpowiedz);
    b->setText(tekst);
    b->setAutoRaise(true);
    // Clicking a button leaves the keyboard focus where it was, so the scrolling keys go on
    // working.
    b->setFocusPolicy(Qt::NoFocus);
    auto* uklad = static_cast<QHBoxLayout*>(m_pasek->layout());
    // Buttons added later by the descendants stand before the closing button.
    if (m_przyciski.size() >= 15)
        uklad->insertWidget(uklad->count() - 1, b);
    else
        uklad->addWidget(b);
    m_przyciski << b;
    return b;
}

QToolButton* TFastReportPreviewForm::Przycisk(const QString& podpowiedz) const
{
    // The hint must match exactly, and of two buttons with the same hint the one added first is
    // found.
    for (QToolButton* b : m_przyciski)
        if (b->toolTip() == podpowiedz)
            return b;
    return nullptr;
}

QAction* TFastReportPreviewForm::PozycjaMenu(const QString& tekst) const
{
    for (QAction* a : m_menuZoom->actions())
        if (!a->isSeparator() && a->text() == tekst)
            return a;
    return nullptr;
}

void TFastReportPreviewForm::UstawRaport(report::Report* raport)
{
    // Only the pointer is kept, so the report must outlive its use here. The pages in the preview
    // control do not change with it.
    m_raport = raport;
}

void TFastReportPreviewForm::UstawZoom(double zoom)
{
    // Exactly -1 fails this test and leaves the zoom alone, while 0 would be set.
    if (zoom > -1)
        m_podglad->setZoom(zoom);
    // The caption shows the control's own zoom, rounded, rather than the value asked for: 66.6
    // gives "67%".
    m_przyciskZoom->setText(QStringLiteral("%1%").arg(qRound(m_podglad->zoom()), 2));
}

// Makes one menu item the only ticked one and finds the view button that belongs to it by the
// item's text. For "150%" there is no such button, so przycisk stays null and UstawPrzyciskWidoku
// releases all four. A null item, which PozycjaMenu gives for an unknown text, changes nothing.
void TFastReportPreviewForm::WybierzWidok(QAction* pozycja)
{
    if (!pozycja)
        return;
    for (QAction* a : m_menuZoom->actions())
        a->setChecked(false);
    pozycja->setChecked(true);
    QToolButton* przycisk = nullptr;
    const QString t = pozycja->text();
    if (t == Zoom100)
        przycisk = m_przyciskiWidoku[1];
    else if (t == SzerokoscStrony)
        przycisk = m_przyciskiWidoku[2];
    else if (t == CalaStrona)
        przycisk = m_przyciskiWidoku[0];
    else if (t == DwieStrony)
        przycisk = m_przyciskiWidoku[3];
    UstawPrzyciskWidoku(przycisk);
}

void TFastReportPreviewForm::UstawPrzyciskWidoku(QToolButton* przycisk)
{
    // A click on a button that is already down would release it; setting each state here presses
    // it again.
    for (QToolButton* b : m_przyciskiWidoku)
        b->setChecked(b == przycisk);
}

// Opens the view by clicking its button, so zoom, menu tick and pressed button are set together.
// Initial zoom 1 clicks index 2, page width; 2 clicks index 0, whole page; 3 clicks index 3, two
// pages; other values, or no report, give 100%.
void TFastReportPreviewForm::UstawWidokPoczatkowy()
{
    const int widok = m_raport ? m_raport->initialZoom() : 0;
    switch (widok) {
    case 1: m_przyciskiWidoku[2]->click(); break;
    case 2: m_przyciskiWidoku[0]->click(); break;
    case 3: m_przyciskiWidoku[3]->click(); break;
    default: m_przyciskiWidoku[1]->click(); break;
    }
}

int TFastReportPreviewForm::PokazModalnie()
{
    try {
        // Thrown inside the try on purpose of the flow: the handler below reports it with its
        // detail text and raises it again.
        if (!m_raport)
            throw Exception(QStringLiteral("FastReport jest nil"));
        UstawWidokPoczatkowy();
    } catch (...) {
        ZglosBladKomunikatInfo(QStringLiteral("TfmFastReportPreview.FormShow"),
                               QStringLiteral("Błąd w trakcie tworzenia interfejsu podglądu wydruku."),
                               m_raport ? QString() : QStringLiteral("FastReport jest nil"));
        throw;
    }
    // Outside the try, so an error during the modal loop is not reported as a failure to build the
    // window.
    return exec();
}

// Answers true when the key was used, which tells both callers to pass it no further. PageUp and
// PageDown scroll by one page step of the scroll bar, or with Ctrl turn a page of the printout. An
// arrow moves two single steps: with a step of 20, by 40.
bool TFastReportPreviewForm::ObsluzKlawisz(QKeyEvent* event)
{
    QScrollBar* pion = m_podglad->verticalScrollBar();
    QScrollBar* poziom = m_podglad->horizontalScrollBar();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_PageUp:
        if (ctrl)
            m_podglad->previousPage();
        else
            PrzesunPasek(pion, -pion->pageStep());
        return true;
    case Qt::Key_PageDown:
        if (ctrl)
            m_podglad->nextPage();
        else
            PrzesunPasek(pion, pion->pageStep());
        return true;
    case Qt::Key_End: m_podglad->lastPage(); return true;
    case Qt::Key_Home: m_podglad->firstPage(); return true;
    case Qt::Key_Left: PrzesunPasek(poziom, -2 * poziom->singleStep()); return true;
    case Qt::Key_Right: PrzesunPasek(poziom, 2 * poziom->singleStep()); return true;
    case Qt::Key_Up: PrzesunPasek(pion, -2 * pion->singleStep()); return true;
    case Qt::Key_Down: PrzesunPasek(pion, 2 * pion->singleStep()); return true;
    default: return false;
    }
}

void TFastReportPreviewForm::keyPressEvent(QKeyEvent* event)
{
    // Keys not used here keep their usual dialog meaning, such as Esc closing the window.
    if (!ObsluzKlawisz(event))
        QDialog::keyPressEvent(event);
}

bool TFastReportPreviewForm::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    // Answering true stops the event, so the preview control does not act on the same key a second
    // time.
    if (obiekt == m_podglad && zdarzenie->type() == QEvent::KeyPress && ObsluzKlawisz(static_cast<QKeyEvent*>(zdarzenie)))
        return true;
    return QDialog::eventFilter(obiekt, zdarzenie);
}

void TFastReportPreviewForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // In a view fitted to the window the zoom can change with the size, so the caption is read
    // again.
    UstawZoom(-1);
}

void TFastReportPreviewForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        UstawZoom(-1);
}

// Makes the shared window on first use and keeps an existing one. The active window becomes the
// parent and so also deletes it when it goes away.
bool UtworzPodglad()
{
    if (!g_podglad) {
        TZapiszKursor kursor;
        kursor.UstawKlepsydre();
        g_podglad = new TFastReportPreviewForm(QApplication::activeWindow());
    }
    return g_podglad;
}

report::PreviewWidget* PodajPodglad()
{
    // Null until UtworzPodglad has made the window, and again after ZwolnijPodglad.
    return g_podglad ? g_podglad->Podglad() : nullptr;
}

TFastReportPreviewForm* PodgladWspolny()
{
    return g_podglad;
}

void PokazPodglad(report::Report* raport)
{
    // Without the shared window nothing is shown and no error is raised.
    if (!g_podglad)
        return;
    g_podglad->UstawRaport(raport);
    g_podglad->PokazModalnie();
}

void ZwolnijPodglad()
{
    try {
        // Deleting null does nothing, so the call is also valid when no shared window exists.
        delete g_podglad.data();
    } catch (...) {
    }
    g_podglad.clear();
}
