/*
 * Runs the pairing of balance positions as one modal session over memory tables held by the data
 * module. OtworzBilMap makes the module, gives it the year and unit, loads the data, shows the
 * window, saves unless it was cancelled, and frees the module. The window holds only a reference
 * to the module and passes every change of pairs to it. Which rows stand out is worked out at
 * painting time from the focus, the check boxes, the module's tied positions and the row numbers
 * remembered here, so a change in these has to be followed by a repaint.
 */
#include "fmBilMapQV.h"

#include "dmBilMapQV.h"

#include "core/data/MemMain.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

QPushButton* PrzyciskMapowania(QWidget* rodzic, const char* nazwa, const QString& napis, const QString& podpowiedz)
{
    auto* p = new QPushButton(napis, rodzic);
    p->setObjectName(QString::fromLatin1(nazwa));
    p->setToolTip(podpowiedz);
    // Qt makes buttons in a dialog auto-default, so Enter could press one of them; with this off,
    // Enter in a grid does not assign or remove a pair.
    p->setAutoDefault(false);
    return p;
}

ui::DataGrid* SiatkaMapowania(QWidget* rodzic, const char* nazwa, db::DataSet* dane, const QList<ui::GridColumn>& kolumny)
{
    auto* g = new ui::DataGrid(rodzic);
    g->setObjectName(QString::fromLatin1(nazwa));
    g->setOptions(ui::GridOptions(ui::GridOption::Titles) | ui::GridOption::ColLines | ui::GridOption::RowLines | ui::GridOption::RowSelect);
    // Each grid gets a data source of its own, with the grid as its owner, while the data set
    // passed in belongs to the module and outlives the window.
    g->setDataSource(new db::DataSource(dane, g));
    g->setColumns(kolumny);
    return g;
}

} // namespace

// Builds both pages first, then wires the buttons to the module, and only at the end lets the
// module call back. The callbacks use the grids and check boxes, so these must exist before any of
// them can run.
TfrmBilMapQV::TfrmBilMapQV(TdtmBilMapQV& modul, QWidget* parent) : ui::Dialog(parent), Modul(modul)
{
    setObjectName(QStringLiteral("frmBilMapQV"));
    setWindowTitle(QStringLiteral("Mapowanie pozycji bilansu"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(1000, 640);
    auto* uklad = new QVBoxLayout(this);
    pcStrony = new QTabWidget(this);
    pcStrony->setObjectName(QStringLiteral("pcStrony"));

    auto* edycja = new QWidget(pcStrony);
    auto* siatki = new QGridLayout(edycja);
    siatki->addWidget(new QLabel(QStringLiteral("Pozycje bilansu jednostki"), edycja), 0, 0);
    siatki->addWidget(new QLabel(QStringLiteral("Pozycje bilansu skonsolidowanego"), edycja), 0, 2);
    dbgQV = SiatkaMapowania(edycja, "dbgQV", Modul.memBilMapQV,
                            {ui::GridColumn::of(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), 340, true),
                             ui::GridColumn::of(QStringLiteral("Map_Temp"), QStringLiteral("Mapowanie"), 80, true)});
    dbgSkons = SiatkaMapowania(edycja, "dbgSkons", Modul.memBilMapSkons, {ui::GridColumn::of(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), 400, true)});
    siatki->addWidget(dbgQV, 1, 0);
    auto* srodek = new QVBoxLayout;
    btnPrzypisz = PrzyciskMapowania(edycja, "btnPrzypisz", QStringLiteral("Przypisz -->  "), QStringLiteral("Przypianie mapowania"));
    btnUsun = PrzyciskMapowania(edycja, "btnUsun", QStringLiteral("Usuń"), QStringLiteral("Usunięcie mapowania"));
    srodek->addStretch();
    srodek->addWidget(btnPrzypisz);
    srodek->addWidget(btnUsun);
    srodek->addStretch();
    siatki->addLayout(srodek, 1, 1);
    siatki->addWidget(dbgSkons, 1, 2);
    const QString podpowiedzBlokady = QStringLiteral("Włączenie/Wyłaczenie zaznaczania powiązanych pozycji");
    chkBlokujQV = new QCheckBox(QStringLiteral("Blokuj śledzenie"), edycja);
    chkBlokujQV->setObjectName(QStringLiteral("chkBlokujQV"));
    chkBlokujQV->setToolTip(podpowiedzBlokady);
    chkBlokujSkons = new QCheckBox(QStringLiteral("Blokuj śledzenie"), edycja);
    chkBlokujSkons->setObjectName(QStringLiteral("chkBlokujSkons"));
    chkBlokujSkons->setToolTip(podpowiedzBlokady);
    siatki->addWidget(chkBlokujQV, 2, 0);
    siatki->addWidget(chkBlokujSkons, 2, 2);
    // Only the two grid columns stretch; the column of buttons between them keeps its natural
    // width.
    siatki->setColumnStretch(0, 1);
    siatki->setColumnStretch(2, 1);
    pcStrony->addTab(edycja, QStringLiteral("Przypisania"));

    auto* podglad = new QWidget(pcStrony);
    auto* ukladPodgladu = new QVBoxLayout(podglad);
    dbgPary = SiatkaMapowania(podglad, "dbgPary", Modul.memBilMap,
                              {ui::GridColumn::of(QStringLiteral("Nazwa1"), QStringLiteral("Pozycja bilansu jednostki"), 380, true),
                               ui::GridColumn::of(QStringLiteral("Nazwa2"), QStringLiteral("Pozycja bilansu skonsolidowanego"), 380, true),
                               ui::GridColumn::of(QStringLiteral("CZESC"), QStringLiteral("Udział"), 70, true)});
    ukladPodgladu->addWidget(dbgPary, 1);
    auto* przyciskiPodgladu = new QHBoxLayout;
    btnUsunPare = PrzyciskMapowania(podglad, "btnUsunPare", QStringLiteral("Usuń"), QStringLiteral("Usunięcie mapowania"));
    przyciskiPodgladu->addWidget(btnUsunPare);
    przyciskiPodgladu->addStretch();
    ukladPodgladu->addLayout(przyciskiPodgladu);
    pcStrony->addTab(podglad, QStringLiteral("Podgląd"));
    uklad->addWidget(pcStrony, 1);

    auto* dol = new QHBoxLayout;
    btnDaneZBazy = PrzyciskMapowania(this, "btnDaneZBazy", QStringLiteral("Dane z bazy"), QStringLiteral("Wczytanie danych ze słownika"));
    btnPobierzAktualne = PrzyciskMapowania(this, "btnPobierzAktualne", QStringLiteral("Pobierz aktualne"),
                                           QStringLiteral("Wczytanie aktualnie zdefiniwanych przypisań"));
    btnDrukuj = PrzyciskMapowania(this, "btnDrukuj", QStringLiteral("Drukuj"), QStringLiteral("Wydruk listy mapowań"));
    btnOK = PrzyciskMapowania(this, "btnOK", QStringLiteral("OK"), QString());
    btnAnuluj = PrzyciskMapowania(this, "btnAnuluj", QStringLiteral("Anuluj"), QString());
    for (QPushButton* p : {btnDaneZBazy, btnPobierzAktualne, btnDrukuj})
        dol->addWidget(p);
    dol->addStretch();
    dol->addWidget(btnOK);
    dol->addWidget(btnAnuluj);
    uklad->addLayout(dol);

    connect(btnPrzypisz, &QPushButton::clicked, this, [this] { Modul.Przypisz(); });
    connect(btnUsun, &QPushButton::clicked, this, [this] { Modul.UsunPrzypisanie(); });
    connect(btnUsunPare, &QPushButton::clicked, this, [this] { Modul.UsunBiezacePrzypisanie(); });
    connect(btnDaneZBazy, &QPushButton::clicked, this, [this] { Modul.WczytajZeSlownika(); });
    connect(btnPobierzAktualne, &QPushButton::clicked, this, [this] { Modul.PobierzAktualne(); });
    connect(btnDrukuj, &QPushButton::clicked, this, [this] { Modul.Drukuj(); });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAnuluj, &QPushButton::clicked, this, &TfrmBilMapQV::Anuluj);
    // A ticked box means blocked, hence the negation. The boxes start unticked and are not set
    // from the module, which matches only a module whose two switches start as true.
    connect(chkBlokujQV, &QCheckBox::toggled, this, [this](bool b) { Modul.FSledzQV = !b; });
    connect(chkBlokujSkons, &QCheckBox::toggled, this, [this](bool b) { Modul.FSledzSkons = !b; });
    // The highlight depends on which grid has the focus, and that changes with the page, so both
    // grids are painted anew on return to the first page.
    connect(pcStrony, &QTabWidget::currentChanged, this, [this](int strona) {
        if (strona == 0) {
            dbgQV->viewport()->update();
            dbgSkons->viewport()->update();
        }
    });

    dbgSkons->OnGetCellParams = [this](ui::DataGrid& g, db::Field*, int wiersz, ui::CellParams& p, bool) {
        if (PodswietlSkons(wiersz)) {
            p.background = g.palette().color(QPalette::Highlight);
            p.text = g.palette().color(QPalette::HighlightedText);
        }
    };
    dbgQV->OnGetCellParams = [this](ui::DataGrid& g, db::Field*, int wiersz, ui::CellParams& p, bool) {
        if (PodswietlQV(wiersz)) {
            p.background = g.palette().color(QPalette::Highlight);
            p.text = g.palette().color(QPalette::HighlightedText);
        }
    };
    // Entering a grid does not scroll its table, so the tracking is started here by hand. It comes
    // before the repaint because the other grid draws its marks from the list of tied positions,
    // and from this grid now having the focus.
    dbgQV->OnEnter = [this](ui::DataGrid&) {
        ZapamietajPozycje();
        if (Modul.FSledzQV)
            Modul.SledzQV();
        dbgSkons->viewport()->update();
    };
    // The row numbers are refreshed only on entering and leaving a grid. Moves made while the grid
    // had the focus are caught here, just before its own row starts to be marked by the remembered
    // number.
    dbgQV->OnExit = [this](ui::DataGrid&, QWidget*) {
        ZapamietajPozycje();
        dbgSkons->viewport()->update();
    };
    dbgSkons->OnEnter = [this](ui::DataGrid&) {
        ZapamietajPozycje();
        if (Modul.FSledzSkons)
            Modul.SledzSkons();
        dbgQV->viewport()->update();
    };
    dbgSkons->OnExit = [this](ui::DataGrid&, QWidget*) {
        ZapamietajPozycje();
        dbgQV->viewport()->update();
    };
    Modul.OnPowiazaniaZmienione = [this] {
        dbgQV->viewport()->update();
        dbgSkons->viewport()->update();
    };
    // Set last: from here on a scroll in either table may start the tracking, which ends in the
    // callback assigned above.
    Modul.FOknoOtwarte = true;
}

// The module lives longer than the window and its callback captures this window. Both links are
// cut here, while the grids still exist; otherwise a later scroll would repaint deleted widgets.
TfrmBilMapQV::~TfrmBilMapQV()
{
    Modul.FOknoOtwarte = false;
    Modul.OnPowiazaniaZmienione = nullptr;
}

void TfrmBilMapQV::ZapamietajPozycje()
{
    // RecNo counts from 1 and the grid's rows from 0, so Podswietl compares with recNo - 1: RecNo
    // 5 marks row 4. The initial 0 gives -1, which matches no row.
    FRecNoQV = Modul.memBilMapQV->RecNo();
    FRecNoSkons = Modul.memBilMapSkons->RecNo();
}

// Decides for one row of the grid "wlasna", with "druga" as the opposite one. The ID is read by
// row number through valueAt, not by moving the cursor, since a move during painting would start
// the tracking again. With the focus in "druga" and its tracking on, only tied rows are marked;
// ticking its block swaps them for this grid's own remembered row.
bool TfrmBilMapQV::Podswietl(int wiersz, const db::DataSet& tabela, const QStringList& powiazane, const ui::DataGrid* druga,
                             const QCheckBox* blokadaDrugiej, const QCheckBox* blokadaWlasna, const ui::DataGrid* wlasna, int recNo) const
{
    // The rows tied to the other side's current row, while the other grid has the focus and its
    // tracking is not blocked.
    if (!powiazane.isEmpty() && druga->hasFocus() && !blokadaDrugiej->isChecked() &&
        powiazane.contains(tabela.valueAt(wiersz, tabela.fieldIndex(QStringLiteral("ID_BILPOZ"))).toString()))
        return true;
    // This grid's own row while it has not the focus.
    if (!wlasna->hasFocus() && wiersz == recNo - 1)
        return blokadaDrugiej->isChecked() || (!druga->hasFocus() && !blokadaWlasna->hasFocus());
    return false;
}

bool TfrmBilMapQV::PodswietlSkons(int wiersz) const
{
    // The tied consolidated positions come from tracking the unit grid, so that grid and its check
    // box are passed as the other side. PodswietlQV must stay the exact mirror of this call.
    return Podswietl(wiersz, *Modul.memBilMapSkons, Modul.FPowiazaneSkons, dbgQV, chkBlokujQV, chkBlokujSkons, dbgSkons, FRecNoSkons);
}

bool TfrmBilMapQV::PodswietlQV(int wiersz) const
{
    return Podswietl(wiersz, *Modul.memBilMapQV, Modul.FPowiazaneQV, dbgSkons, chkBlokujSkons, chkBlokujQV, dbgQV, FRecNoQV);
}

void TfrmBilMapQV::Anuluj()
{
    // Only an explicit Yes accepts; any other answer closes the window as cancelled and the pairs
    // edited in memory are not written.
    if (PokazKomunikat(QStringLiteral("Czy chcesz zapisać dane?"), 0x8 | 0x20) == mrTak)
        accept();
    else
        reject();
}

bool OtworzBilMap()
{
    auto kursor = std::make_unique<TZapiszKursor>();
    kursor->UstawKlepsydre();
    if (!UtworzModulBilMap())
        return false;
    bool wynik = false;
    try {
        TdtmBilMapQV& modul = *dtmBilMapQV;
        db::MemTable* memMain = BiezacyMemMain();
        // The year and the unit must be set before the loading below, which selects by them.
        // Without a MemMain the year stays empty and the unit 0.
        modul.FRok = memMain ? memMain->FieldByName(QStringLiteral("ROK")).AsString() : QString();
        modul.FOkres = QStringLiteral("4");
        modul.FIdVek = memMain ? memMain->FieldByName(QStringLiteral("ID_VEK")).AsInteger() : 0;
        modul.WczytajDane();
        auto okno = std::make_unique<TfrmBilMapQV>(modul);
        // The hourglass was meant for the loading only, so it is given up before the window starts
        // waiting for the user.
        kursor.reset();
        if (okno->exec() != QDialog::Rejected) {
            // Saving happens while the window still exists. The result tells how the window was
            // closed; Zapisz reports its own failure.
            modul.Zapisz();
            wynik = true;
        }
    } catch (...) {
        ZglosBlad(QStringLiteral("OtworzBilMap"), QStringLiteral("Błąd w trakcie mapowania pozycji bilansu."), true, QString(), true);
    }
    // Reached after success, cancel and exception alike. The window is local to the try block, so
    // it is already destroyed here and its destructor could still use the module.
    ZwolnijModulBilMap();
    return wynik;
}
