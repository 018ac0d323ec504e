#pragma once
// The page container of the program's wizards: it drives a Back and a Next button, shows a header and
// an information text per page, turns Next into the finish button on the last page, and lets the
// wizard's form veto or redirect each step through its events.

#include <QStackedWidget>
#include <QStringList>

#include <functional>

class QLabel;
class QPushButton;

class TWizardNotebook : public QStackedWidget {
    Q_OBJECT
public:
    // Modal results a button carries: none, or OK (a click on it closes the wizard's modal form).
    static constexpr int mrNone = 0;
    static constexpr int mrOk = 1;

    explicit TWizardNotebook(QWidget* owner = nullptr);

    QPushButton* btnNext() const { return m_btnNext; }
    void setBtnNext(QPushButton* przycisk);
    QPushButton* btnBack() const { return m_btnBack; }
    void setBtnBack(QPushButton* przycisk);
    QLabel* lblHeader() const { return m_lblHeader; }
    void setLblHeader(QLabel* etykieta);
    QLabel* lblInfo() const { return m_lblInfo; }
    void setLblInfo(QLabel* etykieta);

    const QStringList& HeaderCaption() const { return m_header; }
    void setHeaderCaption(const QStringList& linie) { m_header = linie; }
    const QStringList& InfoCaption() const { return m_info; }
    void setInfoCaption(const QStringList& linie) { m_info = linie; }

    int StartPage() const { return m_startPage; }
    void setStartPage(int strona);

    int DefaultPage = 0;
    bool DefaultPageActive = false;

    // The modal result the Next button carries now.
    int NextModalResult() const { return m_nextModalResult; }

    // Call once the pages, buttons and texts are set up (what loading the form did): applies
    // DefaultPage when DefaultPageActive is set and shows the current page's texts.
    void Loaded();

    // The two steps the buttons run; public so that a form can step without a click.
    void KrokDalej();
    void KrokWstecz();

    std::function<void(QObject* Sender)> OnButtonBackClick;
    std::function<void(QObject* Sender, bool FinalState)> OnButtonNextClick;
    std::function<void(QObject* Sender, int& NewPageIndex)> OnButtonBeforeBackClick;
    std::function<void(QObject* Sender, bool FinalState, int& NewPageIndex)> OnButtonBeforeNextClick;

private:
    bool JednaStrona() const { return count() <= 1; }
    bool OstatniaStrona() const { return currentIndex() == count() - 1; }
    void UstawEtykiety();
    void UstawDalej(int wynik);
    void UstawWstecz(bool widoczny);
    void ZamknijFormeGdyOK(int wynik);

    QPushButton* m_btnNext = nullptr;
    QPushButton* m_btnBack = nullptr;
    QLabel* m_lblHeader = nullptr;
    QLabel* m_lblInfo = nullptr;
    QStringList m_header;
    QStringList m_info;
    int m_startPage = 0;
    int m_nextModalResult = mrNone;
    // Re-entry guards of the two steps: true while a step may start.
    bool m_gotowyDalej = true;
    bool m_gotowyWstecz = true;
};

class QBoxLayout;
class QDialog;

// The frame every wizard window of the program shares. Above the notebook: a bold header and an
// information line, which the notebook fills page by page (hand them over with
// PodlaczRamkeKreatora), then the window's own sentence on cancelling.
struct GlowaKreatora {
    QLabel* naglowek;
    QLabel* informacja;
};
GlowaKreatora DodajGloweKreatora(QWidget* okno, QBoxLayout* uklad, const QString& rezygnacja);

// Below the notebook, on the right: "<< &Cofnij", the forward button and "&Anuluj", which rejects
// the window; `lewy`, when given, stands alone on the left.
struct PrzyciskiKreatora {
    QPushButton* wstecz;
    QPushButton* dalej;
    QPushButton* anuluj;
};
PrzyciskiKreatora DodajPrzyciskiKreatora(QDialog* okno, QBoxLayout* uklad, const QString& dalej, QPushButton* lewy = nullptr);
// The buttons named "btnBack", "btnNext" and "btnCancel", for the windows found by those names.
void NazwijPrzyciskiKreatora(const PrzyciskiKreatora& przyciski);

// Hands the frame's header, information line, Back and Next to the notebook.
void PodlaczRamkeKreatora(TWizardNotebook* notatnik, const GlowaKreatora& glowa, const PrzyciskiKreatora& przyciski);
