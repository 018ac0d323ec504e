#pragma once
// The calculations window "Obliczenia...": a stay-on-top text whose texts form a stack, so that nested
// operations push their text and, when they end, show the text of the one around them again.

#include <QStringList>
#include <QWidget>

class QLabel;

class TfrmCzekajObliczenia : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCzekajObliczenia(QWidget* parent = nullptr);

    QLabel* lbl;
    // The texts pushed and still in force; the count of levels is its size.
    QStringList Teksty;

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The window once created, else nullptr.
TfrmCzekajObliczenia* frmCzekajObliczenia();

// Pushes a text (the default text when empty) and shows the window; false on an error.
bool PokazCzekajObliczenia(const QString& tekst = QString());
// Pops a level: the text below shows again, or the window hides when none is left. False with no
// level pushed.
bool UkryjCzekajObliczenia();
void OdswiezCzekajObliczenia(bool przetwarzajKomunikaty);
void ZwolnijCzekajObliczenia();
