#pragma once
// "Wykaz sprawozdań": the modal window that edits the plan of reports of one unit for the current
// period (TdtmSprawPlanQV): which Rb-30 to Rb-34, Rb-50, Rb-27ZZ, Rb-N(BP), Rb-Z(BP) and Rb-ZN reports
// the unit delivers, which Rb-30 to Rb-32 report is the summary of the others and, for a group of
// units, the positions taken over from its members. The grids are read-only; positions change only
// through the four toggle buttons "&Utwórz pozycję", "&Potwierdź zmiany w zest.", "Usuń pozycję" and
// "Anuluj zmiany w zest.".
//
// A confirmed change is one transaction: the new position, the positions it removes with all their
// reports, the summary links and the PRZEKAZ flags; every question is asked before anything is
// written, and a failure leaves the plan as it was with the view still inserting.

#include "platform/ui/Dialog.h"
#include <QList>
#include <QString>

#include <functional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class QIdentityProxyModel;

namespace db {
class Connection;
class DataSource;
class SqlQuery;
} // namespace db
namespace ui {
class DataNavigator;
}

class TfrmSprawPlanQV : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfrmSprawPlanQV(QWidget* parent = nullptr);
    ~TfrmSprawPlanQV() override;

    // ---- header ------------------------------------------------------------------------------
    QLabel* lblTytul;
    QLabel* lblRok;
    QLabel* lblOkres;
    QLabel* lblJednostka;
    QComboBox* cbJednostka;
    ui::DataNavigator* navJednostki;

    // ---- pages: buttons 0 to 9 over three panels (Rb-3x, budget parts, groups) ---------------
    QList<QPushButton*> BtnStrony;
    QStackedWidget* pcStrony;

    QLabel* lblSymbol;
    QLineEdit* edSymbol;
    QComboBox* cbSymbolRb33;
    QLabel* lblDzial;
    QComboBox* cbDzial;
    QLabel* lblRozdzial;
    QComboBox* cbRozdzial;
    QLabel* lblRodzaj;
    QComboBox* cbRodzaj;
    QPushButton* BtnRb34Sum;
    QTableView* gridRb30;

    QLabel* lblCzesc;
    QComboBox* cbCzesc;
    QTableView* gridRb50;

    QLabel* lblGrupa;
    QComboBox* cbGrupa;
    QTableView* gridRbBP;

    // ---- buttons -----------------------------------------------------------------------------
    QPushButton* BtnUtworz;
    QPushButton* BtnPotwierdz;
    QPushButton* BtnUsun;
    QPushButton* BtnAnuluj;
    QPushButton* BtnGeneruj;
    QPushButton* BtnZamknij;

    // The report type of the active page and its number (0 to 9; no page counts as 0).
    QString TypStrony() const;
    int NumerStrony() const;
    // The caption of a page ("Rb 30" ...).
    static QString NazwaStrony(int numer);
    // Whether the unit's plan already holds the position being added.
    bool CzyPozycjaIstnieje();
    // Whether "Generuj zbiorcze" is offered: a group of units on Rb 30, Rb 31, Rb 33, Rb 34, Rb 50
    // or Rb-ZN.
    bool CzyGenerowacZbiorcze() const;

    // The pages due in the period; the first becomes active.
    void FormShow();
    // Activates a page; refused while an operation is under way. False when refused.
    bool UstawStrone(int numer);

    // The buttons' handlers.
    void BtnUtworzClick();
    void BtnPotwierdzClick();
    void BtnUsunClick();
    void BtnAnulujClick();
    void BtnGenerujClick();
    void BtnRb34SumClick();
    void cbRodzajChange(int indeks);

    // Every close attempt: refused while a position is marked or a view is editing; either way the
    // placeholders of the plan's new positions are made.
    bool FormCloseQuery();

    // What builds the placeholders of the period's plan (the periods' register installs it).
    static void UstawTworzenieListyRb3x(std::function<int(db::Connection*, const QString& rok, const QString& okres)> utworz);

    void done(int wynik) override;

protected:
    void showEvent(QShowEvent* zdarzenie) override;

private:
    void UtworzUklad();
    void UtworzStronyRb3x();
    void UtworzStronyCzesci();
    void PodlaczSiatke(QTableView* siatka, db::SqlQuery* widok, const QStringList& pola, const QStringList& tytuly);
    void WypelnijListy();
    void WypelnijJednostki();
    void WypelnijRozdzialy();
    void PoRuchuJednostek();
    void WybierzJednostke(int indeks);
    void WybierzSymbol(int indeks);
    void WybierzDzial(int indeks);
    void WybierzRozdzial(int indeks);
    void WybierzCzesc(int indeks);
    void WybierzGrupe(int indeks);
    void PokazRodzaj(const QString& rodzaj);
    void UstawTytulPierwszejKolumny(const QString& tytul);

    db::SqlQuery* Widok() const;
    QTableView* Siatka() const;
    bool CzyOznaczona(db::SqlQuery* widok) const;
    bool CzyWstawia(db::SqlQuery* widok) const;
    void UstawSpoczynek();
    void UstawPoOperacji();
    void WlaczPolaNowej(bool wlacz);
    void WlaczWybor(bool wlacz);

    // The confirmation's steps; false when the operation stopped.
    bool PotwierdzUsuniecie(db::SqlQuery* widok);
    bool PotwierdzRb3x(db::SqlQuery* widok);
    bool PotwierdzCzesc(db::SqlQuery* widok, bool grupa);
    bool Pytaj(const QString& tekst);
    // Posts the new position and removes the others in one transaction, then sets the summary links
    // (Rb-3x pages); false when it failed or the post was refused (the view is inserting again).
    bool ZapiszNowa(db::SqlQuery* widok, const QList<int>& usuwane, bool powiazania);
    QString DomyslnySymbol() const;

    int m_strona = -1;
    bool m_zamykanie = false;
    bool m_wypelnianie = false;
    QButtonGroup* m_grupaStron;
    QIdentityProxyModel* m_modelRb30 = nullptr;
    QStringList m_tytulyRb30;
    db::DataSource* m_srcJednostki = nullptr;
};

// Opens "Wykaz sprawozdań" for the current unit and period: takes the shared report module with its
// section and chapter look-ups of the period's last day and the plan module, shows the window
// modally, then frees the window and both modules; false when the window ended with cancel.
bool PokazWykazSprawozdan();
