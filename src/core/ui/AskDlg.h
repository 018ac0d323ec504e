#pragma once
// The small modal prompt for one value: caption, prompt label, one edit, OK and Cancel.

#include "platform/ui/Dialog.h"

class QLabel;
class QLineEdit;

class TAskDlg : public ui::Dialog {
    Q_OBJECT
public:
    explicit TAskDlg(QWidget* parent = nullptr);

    QLabel* Prompt() const { return m_prompt; }
    QLineEdit* Edit() const { return m_edit; }

private:
    QLabel* m_prompt;
    QLineEdit* m_edit;
};

// Shows the text (masked when a password character is given); on OK writes the edit's text back
// and returns true, otherwise returns false and leaves the text unchanged.
bool AskValue(const QString& tytul, const QString& pytanie, QChar znakHasla, QString& tekst);
bool AskText(const QString& tytul, const QString& pytanie, QString& tekst);

