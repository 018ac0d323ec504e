#pragma once
// The first-run wizard: the clerk states which local-government unit receives the units' reports,
// its kind and, from the national register S_VEKWYK, the unit itself. Finishing writes the PARAMS
// row and marks the unit's details row in VEKDOP as served.

#include "platform/ui/Dialog.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class TWizardNotebook;
namespace db {
class Connection;
class DataSetModel;
class SqlQuery;
} // namespace db

class TfrmStartWiz : public ui::Dialog {
    Q_OBJECT
public:
    // The kinds of unit, in the order of the choice.
    enum Rodzaj { rjGmina = 0, rjPowiat, rjMiasto, rjWojewodztwo, rjZwiazek };
    // The pages, in the notebook's order.
    enum Strona { stRodzaj = 0, stWojewodztwo, stPowiat, stGmina, stZwiazek, stSprawdzenie };

    explicit TfrmStartWiz(db::Connection* baza, QWidget* parent = nullptr);
    ~TfrmStartWiz() override;

    TWizardNotebook* Notatnik() const { return m_notatnik; }
    QPushButton* btnNext() const { return m_btnNext; }
    QPushButton* btnBack() const { return m_btnBack; }
    QPushButton* btnAnuluj() const { return m_btnAnuluj; }
    QCheckBox* cbDodatkoweDane() const { return m_dodatkowe; }
    QLabel* lblBrakZwiazkow() const { return m_brakZwiazkow; }
    Rodzaj WybranyRodzaj() const;
    void UstawRodzaj(Rodzaj rodzaj);
    // The list of a page (nullptr for the kind and check pages) and its rows.
    QTableView* Lista(Strona strona) const;
    db::SqlQuery* DaneListy(Strona strona) const;
    // The text of the check page.
    QString TekstSprawdzenia() const;
    bool Anulowano() const { return m_anulowano; }

    // Cancelling ("&Anuluj", the close box, Cancel at the final question).
    void reject() override;

private:
    QWidget* StronaListy(Strona strona, db::SqlQuery* dane, const QStringList& kolumny, const QStringList& naglowki,
                         QLabel*& wybor);
    void PrzedDalej(int& nowaStrona);
    void PrzedWstecz(int& nowaStrona);
    void PoDalej(bool stanKoncowy);
    void OtworzListe(Strona strona);
    void OdswiezWybor();
    QString Pole(Strona strona, const char* nazwa) const;
    bool Zapisz();

    db::Connection* m_baza;
    TWizardNotebook* m_notatnik = nullptr;
    QPushButton* m_btnNext = nullptr;
    QPushButton* m_btnBack = nullptr;
    QPushButton* m_btnAnuluj = nullptr;
    QButtonGroup* m_rodzaj = nullptr;
    QCheckBox* m_dodatkowe = nullptr;
    QLabel* m_sprawdzenie = nullptr;
    QLabel* m_brakZwiazkow = nullptr; // the union page while the register holds no union
    db::SqlQuery* m_dane[6] = {};
    db::DataSetModel* m_modele[6] = {};
    QTableView* m_listy[6] = {};
    QLabel* m_wybor[6] = {};
    bool m_anulowano = false;
};

// The wizard, modally; unless it was cancelled and while "Chcę wprowadzić dodatkowe dane o
// użytkowniku" is ticked, the parameters window next. True unless cancelled.
bool OtworzStartWiz();
// The same on the given database, with the given opening of the parameters window.
bool OtworzStartWiz(db::Connection* baza, const std::function<void()>& otworzParametry);
// Makes OtworzStartWiz the first-run wizard of the global data module's first-run check.
void ZarejestrujKreatorPierwszegoUruchomienia();
