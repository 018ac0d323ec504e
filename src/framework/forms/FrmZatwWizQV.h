#pragma once
// The approval wizard "Zatwierdzanie sprawozdania jednostki organizacyjnej": three pages that show
// what is approved, the result of the last verification (critical errors block; errors or warnings
// ask for the user's password again), and the report date with the signatories printed under the
// report. It works on the header row (MemSprawozd) of the report module in use, dtmSprawAkt.

#include "platform/ui/Dialog.h"
#include <QList>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TWizardNotebook;
namespace db {
class DataSource;
}

class TfrmZatwWizQV : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfrmZatwWizQV(QWidget* parent = nullptr);
    ~TfrmZatwWizQV() override;

    // Event handlers (names as in the form).
    void FormCreate();
    void FormShow();
    void FormClose();
    void wzrdZatwButtonNextClick(bool koniec);
    void wzrdZatwButtonBackClick();
    void ePassChange();
    void DatSprawExit();
    void btnPokazBledyClick();
    void btnCancelClick();
    void SpeedButton1Click();

    // Controls, for the caller (lblStartInfo, DatSpraw) and the tests.
    TWizardNotebook* wzrdZatw = nullptr;
    QLabel* lblHeader = nullptr;
    QLabel* lblInfo = nullptr;
    QLabel* lblStartInfo = nullptr;
    QLabel* lCountB = nullptr;
    QLabel* lCountI = nullptr;
    QLabel* lCountO = nullptr;
    QLineEdit* eCountB = nullptr;
    QLineEdit* eCountI = nullptr;
    QLineEdit* eCountO = nullptr;
    QLabel* lblErrInfo = nullptr;
    QLabel* lblPass = nullptr;
    QLineEdit* ePass = nullptr;
    QPushButton* btnPokazBledy = nullptr;
    QLabel* Label1 = nullptr;
    QDateEdit* DatSpraw = nullptr;
    QWidget* PanelPodpisow = nullptr;
    QLabel* lblPrzewZarz = nullptr;
    QLabel* lblSkarbnik = nullptr;
    QLineEdit* ePrzewZarz = nullptr;
    QLineEdit* eSkarbnik = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnCancel = nullptr;

    // Bound to the report module's signatories when [Druk] DrukujPodpisy is on; empty otherwise.
    db::DataSource* MemSprawozdPodpisyDataSource;

    void done(int wynik) override;

protected:
    void showEvent(QShowEvent* zdarzenie) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    class EdycjaPola;
    // The counters, their labels and "Pokaż błędy", hidden together for a negative report.
    QList<QWidget*> KontrolkiLicznikow() const;
    // The verification result; false when the error list cancelled the approval.
    bool PokazWynik();
    // Whether no other version has a later DAT_SKW than DatSpraw; if one has, says so and puts
    // the header's date back.
    bool DataSprawozdaniaDozwolona();

    QList<EdycjaPola*> m_liczniki;
    QList<EdycjaPola*> m_podpisy;
    bool m_sprawdzanieDaty = false;
    // Errors or warnings remain: Next waits for the user's password.
    bool m_hasloWymagane = false;
};

// The one window, from UtworzOknoZatwierdzania to the end of PokazOknoZatwierdzania.
extern TfrmZatwWizQV* frmZatwWizQV;

// Creates the window (owned by the application) unless it exists; the caller then sets
// lblStartInfo and DatSpraw. A window whose making fails is freed and the global stays empty.
void UtworzOknoZatwierdzania();
// Shows the window modally; accepted unless cancelled (also through the error list's "Anuluj
// zatwierdzanie"). When accepted the header row of dtmSprawAkt takes DatSpraw as DAT_SKW and is
// posted. The window is freed in every case. Returns whether it was accepted.
bool PokazOknoZatwierdzania();
