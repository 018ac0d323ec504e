#pragma once
// A line edit the program fills in for the clerk (the mail settings taken from the e-mail address).
// Until the clerk types into it, its text is the program's: entering the field, by Tab or by a
// click, chooses the text whole, so that the first keystroke replaces it, while an arrow key or
// a second click starts editing it. Once typed into, the text is the clerk's own and the field
// behaves as any other.

#include <QObject>

class QLineEdit;

class TWypelnianePole : public QObject {
    Q_OBJECT
public:
    // Lives as a child of the edit.
    explicit TWypelnianePole(QLineEdit* pole);

    // The program's text for the field; chosen whole at once when the field has the focus.
    void Wypelnij(const QString& tekst);
    // The text is still the program's (filled, not typed into since).
    bool Wypelnione() const { return m_wypelnione; }

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    QLineEdit* m_pole;
    bool m_wypelnione = false;
    bool m_wybierzPoKliknieciu = false;
};
