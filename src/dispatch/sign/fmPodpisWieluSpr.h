#pragma once
// "Podpisywanie wielu sprawozdań": the units of the current year and period with the current
// versions of their reports and the signatures made so far. The clerk marks approved reports by
// several rules, signs every marked report with one PIN entry, hands the marked reports to the
// ministry's export program, or goes to a unit's reports in the main window.

#include "platform/ui/Dialog.h"

class QPushButton;
class TDanePodpisuWielu;
class TdtmPodpis;

namespace db {
class DataSource;
}
namespace ui {
class DataGrid;
}

class TfmPodWieluSprawozdan : public ui::Dialog {
    Q_OBJECT
public:
    // The lists are read when the window shows.
    explicit TfmPodWieluSprawozdan(TdtmPodpis* modul, QWidget* parent = nullptr);
    ~TfmPodWieluSprawozdan() override;

    TDanePodpisuWielu* Dane() const { return m_dane; }

    ui::DataGrid* dbgJednostki;
    ui::DataGrid* dbgSprawozdania;
    QPushButton* btnWybierzWszystkie;
    QPushButton* btnWybierzNiepodpisane;
    QPushButton* btnPodpisz;
    QPushButton* btnOdswiez;
    QPushButton* btnEksportuj;
    QPushButton* btnWybierzJedenPodpis;
    QPushButton* btnUsunZaznaczenie;
    QPushButton* btnPrzejdzDoJednostki;

    // "Odśwież listę sprawozdań": the lists of dtmMainQV's year and period.
    void Odswiez();
    // "Podpisz wybrane sprawozdania".
    void PodpiszWybrane();
    // "Eksportuj": the marked reports to the ministry's export program.
    void Eksportuj();
    // "Przejdź do sprawozdań jednostki".
    void PrzejdzDoJednostki();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ZbudujOkno();
    // A click on a grid's mark column turns the mark over and posts it.
    static bool PrzelaczZaznaczenie(ui::DataGrid& siatka);

    TdtmPodpis* m_modul;
    TDanePodpisuWielu* m_dane;
    db::DataSource* m_srcJednostki;
    db::DataSource* m_srcSprawozdania;
    bool m_wczytane = false;
};

// Takes the signature module, shows the window modally, frees both; 0 after OK, else -1. A user
// must be signed in.
int OtworzPodpisWieluSpr();
