#pragma once
// The editor of one addressee of printouts: its short name in the dictionary and the full address
// printed on the report. Saving inserts or updates the ADRESAT row; a blank name is refused.

#include "platform/ui/Dialog.h"
#include <QStringList>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TAdresatEdycja : public ui::Dialog {
    Q_OBJECT
public:
    enum Tryb { Dodawanie, Zmiana };

    TAdresatEdycja(Tryb tryb, int idtf, QWidget* parent = nullptr);
    ~TAdresatEdycja() override;

    QLineEdit* edNazwa() const { return m_nazwa; }
    QPlainTextEdit* memAdres() const { return m_adres; }
    QPushButton* btnZapisz() const { return m_zapisz; }
    QPushButton* btnAnuluj() const { return m_anuluj; }

    void UstawDane(const QString& nazwa, const QStringList& adres);
    // "Zapisz": refuses a blank name, else writes the row and closes with OK. A failure of the
    // write is reported and the editor stays with what was typed.
    void Zapisz();

private:
    Tryb m_tryb;
    int m_idtf;
    QLineEdit* m_nazwa = nullptr;
    QPlainTextEdit* m_adres = nullptr;
    QPushButton* m_zapisz = nullptr;
    QPushButton* m_anuluj = nullptr;
};

// The editor in add mode ("Dodaj nowego adresata"); nazwa returns the name field as the editor
// closed, also after "Anuluj".
void DodajAdresata(QWidget* okno, QString& nazwa);
// The editor in change mode ("Zmień dane adresata") over the row idtf.
void ZmienAdresata(QWidget* okno, int idtf, const QString& nazwa, const QStringList& adres);
