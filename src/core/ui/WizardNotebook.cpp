/*
 * Runs a wizard on a stacked widget, with buttons and labels that belong to the surrounding form.
 * A click goes through a handler set in setBtnNext or setBtnBack to KrokDalej or KrokWstecz, which
 * change the page and then bring labels, captions and button visibility into line with it.
 * m_nextModalResult decides whether a click on Next also closes the dialog. The free functions at
 * the end build the labels and buttons and attach them to a notebook.
 */
#include "core/ui/WizardNotebook.h"

#include "core/errors/ZglosBlad.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace {

const char* const TekstDalej = "&Dalej >>";
const char* const TekstZakoncz = "&Zakończ";

// Sets the guard for the length of a step and restores it also when the step raises.
class Straznik {
public:
    // Holds a reference to the flag, so the notebook must outlive the guard.
    explicit Straznik(bool& gotowy) : m_gotowy(gotowy) { m_gotowy = false; }
    ~Straznik() { m_gotowy = true; }
    Straznik(const Straznik&) = delete;
    Straznik& operator=(const Straznik&) = delete;

private:
    bool& m_gotowy;
};

} // namespace

TWizardNotebook::TWizardNotebook(QWidget* owner) : QStackedWidget(owner) {}

void TWizardNotebook::setBtnNext(QPushButton* przycisk)
{
    // The former button must stop driving this notebook; otherwise two buttons would step it.
    if (m_btnNext)
        disconnect(m_btnNext, nullptr, this, nullptr);
    m_btnNext = przycisk;
    if (!przycisk)
        return;
    // A click carries the button's modal result to the form, as a click on a dialog button does:
    // the form closes after the step unless a handler resets the form's result.
    connect(przycisk, &QPushButton::clicked, this, [this] {
        // Read before the step, because arriving at the last page sets m_nextModalResult to mrOk.
        // With three pages, the click that leads from index 1 to 2 still carries the old result
        // and only the next click closes the form.
        const int wynik = m_nextModalResult;
        auto* forma = qobject_cast<QDialog*>(window());
        // Set before the step so that a handler can take it back with setResult and keep the form
        // open; the check after the step sees the change.
        if (forma && wynik == mrOk)
            forma->setResult(QDialog::Accepted);
        try {
            KrokDalej();
        } catch (...) {
            ZglosWyjatekAbort(QStringLiteral("TWizardNotebook.btnNextClick"), true);
            // A failed step must not close the form.
            return;
        }
        if (forma && wynik == mrOk && forma->result() == QDialog::Accepted)
            forma->done(QDialog::Accepted);
    });
    if (JednaStrona())
        przycisk->setText(QString::fromUtf8(TekstZakoncz));
}

void TWizardNotebook::setBtnBack(QPushButton* przycisk)
{
    if (m_btnBack)
        disconnect(m_btnBack, nullptr, this, nullptr);
    m_btnBack = przycisk;
    if (!przycisk)
        return;
    connect(przycisk, &QPushButton::clicked, this, [this] {
        try {
            KrokWstecz();
        } catch (...) {
            ZglosWyjatekAbort(QStringLiteral("TWizardNotebook.btnBackClick"), true);
        }
    });
    // Hidden until a step forward or a start page further on gives something to go back to.
    przycisk->hide();
}

void TWizardNotebook::setLblHeader(QLabel* etykieta)
{
    m_lblHeader = etykieta;
    // A label attached after the page was chosen gets its text at once.
    if (etykieta && currentIndex() >= 0 && currentIndex() < m_header.size())
        etykieta->setText(m_header.at(currentIndex()));
}

void TWizardNotebook::setLblInfo(QLabel* etykieta)
{
    m_lblInfo = etykieta;
    if (etykieta && currentIndex() >= 0 && currentIndex() < m_info.size())
        etykieta->setText(m_info.at(currentIndex()));
}

void TWizardNotebook::UstawEtykiety()
{
    // A page without a line keeps the label's text.
    const int i = currentIndex();
    if (i < 0)
        return;
    if (m_lblHeader && i < m_header.size())
        m_lblHeader->setText(m_header.at(i));
    if (m_lblInfo && i < m_info.size())
        m_lblInfo->setText(m_info.at(i));
}

// Keeps the result and the caption together: mrOk goes with Zakończ, other values with Dalej. The
// result is stored even while no button is attached.
void TWizardNotebook::UstawDalej(int wynik)
{
    m_nextModalResult = wynik;
    if (m_btnNext)
        m_btnNext->setText(QString::fromUtf8(wynik == mrOk ? TekstZakoncz : TekstDalej));
}

void TWizardNotebook::UstawWstecz(bool widoczny)
{
    if (m_btnBack)
        m_btnBack->setVisible(widoczny);
}

void TWizardNotebook::Loaded()
{
    // QStackedWidget ignores an index it has no page for, so the pages must be added before this
    // call.
    if (DefaultPageActive)
        setCurrentIndex(DefaultPage);
    UstawEtykiety();
}

void TWizardNotebook::KrokDalej()
{
    // A handler that runs its own event loop or calls the step again would advance twice; the
    // inner call returns here instead. Back has a flag of its own and is not blocked by this one.
    if (!m_gotowyDalej)
        return;
    Straznik straznik(m_gotowyDalej);
    // Taken before the page changes, so it tells whether the click was made on the last page.
    // Moving from index 1 to 2 of three pages reports false, the following click reports true.
    const bool FinalState = JednaStrona() || OstatniaStrona();
    if (!FinalState) {
        int NewPageIndex = currentIndex() + 1;
        if (OnButtonBeforeNextClick)
            OnButtonBeforeNextClick(this, false, NewPageIndex);
        setCurrentIndex(NewPageIndex);
        // Must come after setCurrentIndex, since the labels are chosen by the current index.
        UstawEtykiety();
        UstawWstecz(true);
    }
    // Asked again after the move, as the step may just have reached the last page.
    if (OstatniaStrona())
        UstawDalej(mrOk);
    if (OnButtonNextClick)
        OnButtonNextClick(this, FinalState);
}

void TWizardNotebook::KrokWstecz()
{
    if (!m_gotowyWstecz)
        return;
    Straznik straznik(m_gotowyWstecz);
    if (JednaStrona() || currentIndex() == 0) {
        // Nothing lies before this page, so only the button goes; OnButtonBackClick is still
        // called below.
        UstawWstecz(false);
    } else {
        int NewPageIndex = currentIndex() - 1;
        // The page changes even when the handler raises; its error goes on afterwards.
        std::exception_ptr blad;
        if (OnButtonBeforeBackClick) {
            try {
                OnButtonBeforeBackClick(this, NewPageIndex);
            } catch (...) {
                blad = std::current_exception();
            }
        }
        setCurrentIndex(NewPageIndex);
        if (blad)
            std::rethrow_exception(blad);
        UstawEtykiety();
        // Going back from the last page turns Zakończ into Dalej again and stops the next click
        // from closing the form.
        UstawDalej(mrNone);
    }
    if (currentIndex() == 0 && !JednaStrona())
        UstawWstecz(false);
    if (OnButtonBackClick)
        OnButtonBackClick(this);
}

void TWizardNotebook::setStartPage(int strona)
{
    // An index without a page falls back to the first one: 5 in a notebook of three pages becomes
    // 0.
    if (strona < 0 || strona >= count())
        strona = 0;
    m_startPage = strona;
    setCurrentIndex(strona);
    if (!JednaStrona() && strona != 0) {
        if (OstatniaStrona()) {
            if (m_btnNext)
                UstawDalej(mrOk);
        } else {
            UstawEtykiety();
            if (m_btnNext)
                UstawDalej(mrNone);
            UstawWstecz(true);
        }
    } else {
        UstawWstecz(false);
        if (!JednaStrona() && m_btnNext)
            UstawDalej(mrNone);
    }
}

// Adds the bold header, the wrapped information line and the cancel hint in that order. The labels
// belong to okno; the returned pointers are for PodlaczRamkeKreatora.
GlowaKreatora DodajGloweKreatora(QWidget* okno, QBoxLayout* uklad, const QString& rezygnacja)
{
    auto* naglowek = new QLabel(okno);
    naglowek->setObjectName(QStringLiteral("lblHeader"));
    QFont pogrubiona = naglowek->font();
    pogrubiona.setBold(true);
    naglowek->setFont(pogrubiona);
    auto* informacja = new QLabel(okno);
    informacja->setObjectName(QStringLiteral("lblInfo"));
    informacja->setWordWrap(true);
    uklad->addWidget(naglowek);
    uklad->addWidget(informacja);
    uklad->addWidget(new QLabel(rezygnacja, okno));
    return {naglowek, informacja};
}

PrzyciskiKreatora DodajPrzyciskiKreatora(QDialog* okno, QBoxLayout* uklad, const QString& dalej, QPushButton* lewy)
{
    auto* wiersz = new QHBoxLayout;
    if (lewy) {
        // QDialog presses an auto-default button on Enter. Turning this off for the whole row
        // keeps Enter in a field from moving the wizard.
        lewy->setAutoDefault(false);
        wiersz->addWidget(lewy);
    }
    // Pushes the three wizard buttons to the right and leaves lewy at the left edge.
    wiersz->addStretch();
    const PrzyciskiKreatora p{new QPushButton(QStringLiteral("<< &Cofnij"), okno), new QPushButton(dalej, okno),
                              new QPushButton(QStringLiteral("&Anuluj"), okno)};
    for (QPushButton* b : {p.wstecz, p.dalej, p.anuluj}) {
        b->setAutoDefault(false);
        wiersz->addWidget(b);
    }
    uklad->addLayout(wiersz);
    // Cancel goes straight to the dialog and does not pass through the notebook's steps.
    QObject::connect(p.anuluj, &QPushButton::clicked, okno, &QDialog::reject);
    return p;
}

void NazwijPrzyciskiKreatora(const PrzyciskiKreatora& przyciski)
{
    przyciski.wstecz->setObjectName(QStringLiteral("btnBack"));
    przyciski.dalej->setObjectName(QStringLiteral("btnNext"));
    przyciski.anuluj->setObjectName(QStringLiteral("btnCancel"));
}

// Call it once the pages and their texts are in place: the setters read the current page for the
// labels and the number of pages for the caption of Next.
void PodlaczRamkeKreatora(TWizardNotebook* notatnik, const GlowaKreatora& glowa, const PrzyciskiKreatora& przyciski)
{
    notatnik->setLblHeader(glowa.naglowek);
    notatnik->setLblInfo(glowa.informacja);
    notatnik->setBtnNext(przyciski.dalej);
    notatnik->setBtnBack(przyciski.wstecz);
}
