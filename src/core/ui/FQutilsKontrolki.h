#pragma once
// Small routines on controls shared by the forms: blocking a form's controls during a long operation,
// freeing objects safely, the hourglass cursor, dragging a borderless window, horizontal scrolling of
// report grids by keyboard and a few control setters.

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

class QCheckBox;
class QPlainTextEdit;
class QRadioButton;
class QStatusBar;
class QTableView;
class QWidget;

// One direct child of a blocked control, as it was before.
struct TStanKontrolki {
    int indeks = 0; // position among the control's direct children
    bool wlaczone = false;
    QString nazwa; // at most 50 characters
    // Qt reorders children when one is raised, so the state goes back by the child itself.
    QPointer<QWidget> kontrolka;
};

// The states DisableWszystkie recorded; owned by the blocked control, so it goes with it.
class TTabelaStanuKontrolek : public QObject {
    Q_OBJECT
public:
    explicit TTabelaStanuKontrolek(QWidget* wlasciciel);
    QList<TStanKontrolki> wiersze;
};

// Records and disables every direct child; the result belongs to the control.
TTabelaStanuKontrolek* DisableWszystkie(QWidget* kontrolka);
// Gives each recorded child its state back (a child disabled before stays disabled), then frees the
// table and clears the reference. An empty reference does nothing.
void EnableWszystkie(TTabelaStanuKontrolek*& tabela);
// Disables, or enables, every descendant of the control (children before their parent); the control
// itself is untouched.
void DisablePodrzedne(QWidget* kontrolka);
void EnablePodrzedne(QWidget* kontrolka);

// Clears the reference, then frees the object; errors are ignored.
template <class T>
void FreeAndNilX(T*& obiekt)
{
    T* doZwolnienia = obiekt;
    obiekt = nullptr;
    try {
        delete doZwolnienia;
    } catch (...) {
    }
}

// Frees the object and clears the reference, also when freeing failed; true when it did not fail.
template <class T>
bool FreeAndNilOK(T*& obiekt)
{
    bool ok = true;
    try {
        delete obiekt;
    } catch (...) {
        ok = false;
    }
    obiekt = nullptr;
    return ok;
}

// True for an empty reference; otherwise as FreeAndNilOK.
template <class T>
bool FreeAndNilJesliJest(T*& obiekt)
{
    return obiekt == nullptr || FreeAndNilOK(obiekt);
}

// Keeps the cursor for the length of an operation: the hourglass on request, the cursor of before
// (and an empty status bar) when it goes.
class TZapiszKursor {
public:
    explicit TZapiszKursor(QStatusBar* pasekStanu = nullptr);
    ~TZapiszKursor();
    TZapiszKursor(const TZapiszKursor&) = delete;
    TZapiszKursor& operator=(const TZapiszKursor&) = delete;

    void UstawKlepsydre();

private:
    QPointer<QStatusBar> m_pasekStanu;
    bool m_klepsydra = false;
};

// Lets a window without a frame be dragged by a control inside it: call PrzesunMysza from the
// control's mouse-move handler with the mouse position in the control.
class TPrzesunOkno {
public:
    explicit TPrzesunOkno(QWidget* okno);
    void PrzesunMysza(QObject* sender, Qt::MouseButtons przyciski, int x, int y);

private:
    QPointer<QWidget> m_okno;
    QPoint m_pozycja;
};

// Set the state without the handlers of the control's signals running.
void UstawRadioButtonBezOnClick(QRadioButton* przycisk, bool stan);
void UstawCheckBoxBezOnClick(QCheckBox* pole, bool stan);
// A check box's caption is bold while it is ticked, plain otherwise; other controls are left alone.
void PogrubZaznaczony(QWidget* kontrolka);
// The memo's non-empty lines joined by the separator; empty without a memo.
QString TekstZMemo(const QPlainTextEdit* memo, const QString& separator);

// Report grids. A column is the model's column; "before" and "after" follow the order on screen;
// a QTableView has no fixed columns.
int LiczbaWidocznychKolumn(const QTableView* grid);
// The first column on screen that is not hidden, or -1.
int PierwszaWidocznaKolumna(const QTableView* grid);
// How many visible columns stand before the column; -1 when it is hidden or absent.
int NumerWidocznejKolumny(const QTableView* grid, int kolumna);
// Key handler of report grids with many amount columns: Left and Right scroll the grid by one column,
// Ctrl+Left/Ctrl+Home and Ctrl+Right/Ctrl+End to the first and last columns, without moving the
// current cell; those keys are consumed (`klawisz` becomes 0). Home and End without Ctrl and every
// other key keep their meaning. Only a grid (QTableView) as sender is handled.
void NawigacjaKolumnGrida(QObject* sender, int& klawisz, Qt::KeyboardModifiers shift);

// The active window of the application, or nullptr.
QWidget* UchwytAktywnegoOkna();
