// The import wizard's window: the panel, the eight pages and the buttons.

#include "fmDyskWizQV.h"
#include "MiejscaPlikow.h"
#include "PodpisyKolumnKreatora.h"

#include "intake/import/dtmUnArchQV.h"

#include "core/ui/WizardNotebook.h"
#include "core/ui/uPomoc.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"
#include "platform/ui/DataGrid.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace kreator_importu {
namespace {

// Builds the wizard's window: the heading, the file field, the notebook with its eight pages, and
// the row of buttons. UtworzStrony calls one builder for each page, and these builders fill the
// control pointers that the rest of the class uses. Grids reach the import module's tables through
// data sources, so the module must exist before the pages are built. The page buttons only pass
// the click to the action methods, while the error memo and the report buttons follow the current
// record of their tables.
const QColor kCzerwony(Qt::red);
const QColor kTurkusowy(Qt::cyan);

// Makes a grid that selects whole rows and keeps the selection visible when the focus is
// elsewhere. The caller sets the columns or titles afterwards.
ui::DataGrid* Siatka(QWidget* rodzic, const QString& nazwa, db::DataSource* zrodlo, bool wieleWierszy = false)
{
    auto* g = new ui::DataGrid(rodzic);
    g->setObjectName(nazwa);
    ui::GridOptions opcje = ui::GridOptions(ui::GridOption::Titles) | ui::GridOption::ColLines | ui::GridOption::RowLines |
                            ui::GridOption::RowSelect | ui::GridOption::AlwaysShowSelection;
    // Only the reports grid asks for this, since several reports can be picked there at once.
    if (wieleWierszy)
        opcje |= ui::GridOption::MultiSelect;
    g->setOptions(opcje);
    g->setDataSource(zrodlo);
    return g;
}

// Besides making the label, it adds it to the list, so the file's description can be set on every
// page that shows it in one loop. The list follows the order in which the pages are built.
QLabel* EtykietaOpisu(QWidget* rodzic, QList<QLabel*>& etykiety)
{
    auto* e = new QLabel(rodzic);
    e->setWordWrap(true);
    etykiety << e;
    return e;
}

// The clerk can select and copy the text but not change it; the program fills it in.
QPlainTextEdit* Notatka(QWidget* rodzic, const QString& nazwa)
{
    auto* m = new QPlainTextEdit(rodzic);
    m->setObjectName(nazwa);
    m->setReadOnly(true);
    return m;
}

} // namespace
} // namespace kreator_importu

using namespace kreator_importu;

// The order of the steps matters: the pages come before the frame is connected, and the row of
// buttons is added to the layout last, because the left-hand buttons are then inserted into the
// layout's last item.
void TfrmDyskWizQV::UtworzStrony()
{
    setObjectName(QStringLiteral("frmDyskWizQV"));
    setWindowTitle(QStringLiteral("Zaczytywanie danych z dysku/dyskietki"));
    resize(900, 640);
    auto* uklad = new QVBoxLayout(this);
    const GlowaKreatora glowa = DodajGloweKreatora(this, uklad, QStringLiteral("Można zrezygnować klikając przycisk \"Anuluj\"."));
    auto* wierszPliku = new QHBoxLayout;
    wierszPliku->addWidget(new QLabel(QStringLiteral("Plik:"), this));
    FileEdit = new QLineEdit(this);
    FileEdit->setObjectName(QStringLiteral("FileEdit"));
    // The name cannot be typed in; it is set by the program, so the field shows a file that was
    // picked.
    FileEdit->setReadOnly(true);
    wierszPliku->addWidget(FileEdit, 1);
    uklad->addLayout(wierszPliku);

    wzrdImport = new TWizardNotebook(this);
    wzrdImport->setObjectName(QStringLiteral("wzrdImport"));
    // The order must match the enum Strona: StronaBledow stands third, and Bledy is 2. A braced
    // list is evaluated from left to right, so the builders also run in this order.
    for (QWidget* s : {StronaWyboru(), StronaPodgladu(), StronaBledow(), StronaDopasowania(), StronaPozycji(), StronaSprawozdan(),
                       StronaKontrolna(), StronaWczytywania()})
        wzrdImport->addWidget(s);
    uklad->addWidget(wzrdImport, 1);

    btnPomoc = new QPushButton(QStringLiteral("Pomoc"), this);
    auto* lewe = new QWidget(this);
    auto* ulewe = new QHBoxLayout(lewe);
    ulewe->setContentsMargins(0, 0, 0, 0);
    btnPokazDbf = new QPushButton(QStringLiteral("Pokaż zawartość dbf"), lewe);
    btnPokazDbf->setObjectName(QStringLiteral("btnPokazDbf"));
    // Push buttons in a Qt dialog are auto-default, so without this Enter could press this one
    // instead of the wizard's own button.
    btnPokazDbf->setAutoDefault(false);
    // The button was made as a child of the dialog and moves into the box that holds the left-hand
    // pair.
    btnPomoc->setParent(lewe);
    ulewe->addWidget(btnPomoc);
    ulewe->addWidget(btnPokazDbf);
    // The shared helper takes a single left button, while this wizard has two. It gets a hidden
    // one, and the visible pair goes into the row separately.
    auto* lewyPrzycisk = new QPushButton(this);
    lewyPrzycisk->hide();
    // Nothing may be added to the layout between this call and the next step, which takes the
    // layout's last item for the row of buttons.
    const PrzyciskiKreatora przyciski = DodajPrzyciskiKreatora(this, uklad, QStringLiteral("&Dalej>>"), lewyPrzycisk);
    // The help and preview buttons stand on the left, before the stretch.
    if (auto* wiersz = qobject_cast<QHBoxLayout*>(uklad->itemAt(uklad->count() - 1)->layout()))
        wiersz->insertWidget(0, lewe);
    // The shared helper makes these buttons; the members only point to them, so the steps of the
    // wizard can switch them on and off.
    btnBack = przyciski.wstecz;
    btnNext = przyciski.dalej;
    btnCancel = przyciski.anuluj;
    NazwijPrzyciskiKreatora(przyciski);
    connect(btnPomoc, &QPushButton::clicked, this, [] { ShowHelp(QStringLiteral("2.4.1 Wczytanie danych z pliku (import danych)")); });

    // One title for each page in the order of Strona. A page added or moved there needs the same
    // change here and in the hints below.
    wzrdImport->setHeaderCaption({QStringLiteral("Wybór zbioru do wczytania"), QStringLiteral("Podgląd zbioru do wczytania"),
                                  QStringLiteral("Błędy przy wczytaniu do bufora"), QStringLiteral("Dopasowanie QV"),
                                  QStringLiteral("Niezgodne pozycje bilansu"), QStringLiteral("Podgląd sprawozdań wczytanych do bufora"),
                                  QStringLiteral("Podgląd zbioru z danymi kontrolnymi"), QStringLiteral("Wczytywanie do bazy")});
    // Eight hints for eight pages; the empty one at the end belongs to the loading page, which
    // shows its own summary.
    wzrdImport->setInfoCaption(
        {QStringLiteral("Wybierz zbiór do wczytania i kliknij przycisk 'Dalej' lub 'Rozpakuj'"),
         QStringLiteral("Podgląd zbioru do wczytania - kliknij 'Dalej' aby wczytać go do bufora"),
         QStringLiteral("Kliknij 'Dalej' aby obejrzeć sprawozdania wczytane do bufora"),
         QStringLiteral("Dopasowanie QV - kliknij 'Dalej' aby kontynuować wczytywanie"),
         QStringLiteral("Niezgodne pozycje bilansu - kliknij 'Dalej' aby kontynuować wczytywanie"),
         QStringLiteral("Podgląd sprawozdań wczytanych do bufora - kliknij 'Dalej' aby wczytać je do bazy"),
         QStringLiteral("Podgląd danych kontrolnych - kliknij 'Dalej' aby wczytać je do bazy"), QString()});
    // Comes last because it ties together the notebook, the heading and the buttons, which must
    // all exist by now.
    PodlaczRamkeKreatora(wzrdImport, glowa, przyciski);
}

// Builds the page for choosing a file: the place at the top, folders on the left, the files of the
// folder on the right and a description below. The folder and file lists each have their own model
// because the filter belongs to the model, not to the view.
QWidget* TfrmDyskWizQV::StronaWyboru()
{
    auto* s = new QWidget;
    auto* u = new QVBoxLayout(s);
    auto* gora = new QHBoxLayout;
    gora->addWidget(new QLabel(QStringLiteral("Stacja dysków/dyskietek:"), s));
    DriveComboBox = new TMiejscaPlikow(s);
    DriveComboBox->setObjectName(QStringLiteral("DriveComboBox"));
    gora->addWidget(DriveComboBox, 1);
    btnOdswiez = new QPushButton(QStringLiteral("Odśwież"), s);
    btnOdswiez->setObjectName(QStringLiteral("btnOdswiez"));
    btnOdswiez->setAutoDefault(false);
    gora->addWidget(btnOdswiez);
    u->addLayout(gora);

    auto* listy = new QHBoxLayout;
    // Both file models belong to the dialog, not to the page, and the class keeps pointers to them
    // so that the lists can be pointed at another folder later.
    m_katalogi = new QFileSystemModel(this);
    // Leaves out files and the entries "." and "..", so the tree holds real folders only.
    m_katalogi->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    DirectoryListBox = new QTreeView(s);
    DirectoryListBox->setObjectName(QStringLiteral("DirectoryListBox"));
    DirectoryListBox->setModel(m_katalogi);
    // Column 0 is the name; the size, type and date columns that the model also offers are hidden.
    for (int c = 1; c < m_katalogi->columnCount(); ++c)
        DirectoryListBox->hideColumn(c);
    DirectoryListBox->header()->hide();
    listy->addWidget(DirectoryListBox, 1);

    auto* prawa = new QVBoxLayout;
    prawa->addWidget(new QLabel(QStringLiteral("Pliki w katalogu:"), s));
    m_pliki = new QFileSystemModel(this);
    // Folders are left out here, so a row picked in this list is a file.
    m_pliki->setFilter(QDir::Files);
    FileListBox = new QListView(s);
    FileListBox->setObjectName(QStringLiteral("FileListBox"));
    FileListBox->setModel(m_pliki);
    prawa->addWidget(FileListBox, 1);
    listy->addLayout(prawa, 1);
    u->addLayout(listy, 1);

    MemoOpis = Notatka(s, QStringLiteral("MemoOpis"));
    // Keeps the description low, so the two lists get the rest of the page's height.
    MemoOpis->setMaximumHeight(90);
    u->addWidget(MemoOpis);
    return s;
}

// Builds the page that shows the rows of the chosen member before it is read into the buffer.
QWidget* TfrmDyskWizQV::StronaPodgladu()
{
    auto* s = new QWidget;
    auto* u = new QVBoxLayout(s);
    u->addWidget(EtykietaOpisu(s, EtykietyOpisu));
    // Starts without a dataset, because no member has been opened when the window is built; the
    // grid stays empty until one is attached.
    m_zrodloDbf = new db::DataSource(nullptr, this);
    GridDbf = Siatka(s, QStringLiteral("GridDbf"), m_zrodloDbf);
    // The columns depend on the member's table, so only the titles are arranged here and no fixed
    // column list is given.
    PodpiszKolumnyCzlonu(GridDbf);
    u->addWidget(GridDbf, 1);
    return s;
}

// Builds the page of buffer test results: the events on top with the text of the current one
// beside them, and below them the reports in which they occurred.
QWidget* TfrmDyskWizQV::StronaBledow()
{
    auto* s = new QWidget;
    auto* u = new QVBoxLayout(s);
    u->addWidget(EtykietaOpisu(s, EtykietyOpisu));
    auto* gora = new QHBoxLayout;
    m_zrodloZdarzen = new db::DataSource(m_modul->MemZdarzMast, this);
    GridZdarzenia = Siatka(s, QStringLiteral("GridZdarzenia"), m_zrodloZdarzen);
    GridZdarzenia->setColumns({ui::GridColumn::of(QStringLiteral("IdZd"), QStringLiteral("Nr"), 50, true),
                               ui::GridColumn::of(QStringLiteral("TypSpr"), QStringLiteral("Typ sprawozdania"), 70, true)});
    // Called after setColumns here and on the other pages with a fixed list, because it works on
    // the columns the grid already has.
    PodpiszKolumnySiatki(GridZdarzenia);
    gora->addWidget(GridZdarzenia, 1);
    auto* opis = new QVBoxLayout;
    opis->addWidget(new QLabel(QStringLiteral("Opis błędu "), s));
    MemoBledu = Notatka(s, QStringLiteral("MemoBledu"));
    opis->addWidget(MemoBledu, 1);
    gora->addLayout(opis, 2);
    u->addLayout(gora, 1);
    // The memo follows the current event.
    connect(m_modul->MemZdarzMast, &db::DataSet::recordMoved, this, [this] {
        // Read afresh at each move. A closed or emptied table clears the memo, so the text of an
        // earlier event does not stay behind.
        db::MemTable* z = m_modul->MemZdarzMast;
        MemoBledu->setPlainText(z->Active() && !z->IsEmpty() ? z->FieldByName(QStringLiteral("Opis")).AsString() : QString());
    });
    u->addWidget(new QLabel(QStringLiteral("Sprawozdania, w których wystąpił błąd"), s));
    // The reports table is a separate one; its IdZd column carries the event number, by which a
    // row can be matched to the grid above.
    m_zrodloSzczegolow = new db::DataSource(m_modul->MemZdarzDet, this);
    GridSzczegoly = Siatka(s, QStringLiteral("GridSzczegoly"), m_zrodloSzczegolow);
    QList<ui::GridColumn> kolumny;
    // Pairs of field and title. A null title means that the shared field titles are used: ILE gets
    // "Liczba wierszy" from here, while REGON is looked up by PodpisPolaCzlonu.
    const std::pair<const char*, const char*> szczegoly[] = {{"IdZd", "Nr zdarzenia"}, {"NazwaVEK", "Nazwa jednostki"},
                                                             {"ID_VEK", nullptr}, {"REGON", nullptr}, {"ROK", nullptr},
                                                             {"KWARTAL", nullptr}, {"idspraw", nullptr}, {"ILE", "Liczba wierszy"},
                                                             {"WK", nullptr}, {"PK", nullptr}, {"GK", nullptr}, {"GT", nullptr},
                                                             {"PT", nullptr}, {"ZWK", nullptr}, {"DZIAL", nullptr},
                                                             {"ROZDZIAL", nullptr}, {"PAR", nullptr}};
    for (const auto& [pole, podpis] : szczegoly)
        kolumny << ui::GridColumn::of(QString::fromLatin1(pole), podpis ? QString::fromUtf8(podpis) : PodpisPolaCzlonu(QString::fromLatin1(pole)),
                                      -1, true);
    GridSzczegoly->setColumns(kolumny);
    PodpiszKolumnySiatki(GridSzczegoly);
    u->addWidget(GridSzczegoly, 1);
    return s;
}

// Builds the page where incoming units are matched to the register. Each row shows the unit as it
// came and, in the fields ending in _New, the register unit assigned to it; the buttons below work
// on the current row.
QWidget* TfrmDyskWizQV::StronaDopasowania()
{
    auto* s = new QWidget;
    auto* u = new QVBoxLayout(s);
    u->addWidget(EtykietaOpisu(s, EtykietyOpisu));
    m_zrodloDopasowania = new db::DataSource(m_modul->MemQV, this);
    GridDopasowanie = Siatka(s, QStringLiteral("GridDopasowanie"), m_zrodloDopasowania);
    GridDopasowanie->setColumns({ui::GridColumn::of(QStringLiteral("ID_QV"), QStringLiteral("id qv"), 60, true),
                                 ui::GridColumn::of(QStringLiteral("REGON"), QStringLiteral("Regon"), 90, true),
                                 ui::GridColumn::of(QStringLiteral("REGON_2"), QStringLiteral("Regon 2"), 60, true),
                                 ui::GridColumn::of(QStringLiteral("NAZWA"), QStringLiteral("Nazwa qv"), 200, true),
                                 ui::GridColumn::of(QStringLiteral("ID_QV_New"), QStringLiteral("Id qv nowy"), 70, true),
                                 ui::GridColumn::of(QStringLiteral("NAZWA_New"), QStringLiteral("Nazwa nowa"), 200, true),
                                 ui::GridColumn::of(QStringLiteral("REGON_New"), QStringLiteral("Regon nowy"), 90, true),
                                 ui::GridColumn::of(QStringLiteral("REGON_2_New"), QStringLiteral("Regon 2 nowy"), 70, true),
                                 ui::GridColumn::of(QStringLiteral("ZMIANA_REGONU"), QStringLiteral("Zmiana Regonu"), 90, true)});
    PodpiszKolumnySiatki(GridDopasowanie);
    // Units without a register counterpart stand out.
    GridDopasowanie->OnGetCellParams = [this](ui::DataGrid&, db::Field*, int wiersz, ui::CellParams& p, bool zaznaczony) {
        // A selected row keeps the selection colour; otherwise the clerk could not see which row
        // the buttons will act on.
        if (zaznaczony)
            return;
        db::MemTable* m = m_modul->MemQV;
        // The grid asks about any visible row, but fields can be read by name only from the
        // current record. The record is moved for the test, and its place is kept here to return
        // to.
        const db::Bookmark b = m->GetBookmark();
        // Grid rows count from 0 and records from 1, so row 0 is record 1.
        m->SetRecNo(wiersz + 1);
        // Zero and negative ids both mean no counterpart; the list of unmatched units for the
        // reports page follows the same rule.
        if (m->FieldByName(QStringLiteral("ID_QV_New")).AsInteger() <= 0)
            p.background = kTurkusowy;
        // Without this step painting would leave another unit current, and the buttons would then
        // act on the wrong one.
        m->GotoBookmark(b);
    };
    u->addWidget(GridDopasowanie, 1);
    auto* przyciski = new QHBoxLayout;
    btnDopasuj = new QPushButton(QStringLiteral("Dopasuj QV"), s);
    btnUsunDopasowanie = new QPushButton(QStringLiteral("Usuń dopasowanie QV"), s);
    btnZmianaRegonu = new QPushButton(QStringLiteral("Ustaw zmianę Regonu"), s);
    // Enter must not press a matching button by accident, so none of the three may become the
    // dialog's default.
    for (QPushButton* b : {btnDopasuj, btnUsunDopasowanie, btnZmianaRegonu}) {
        b->setAutoDefault(false);
        przyciski->addWidget(b);
    }
    // The stretch keeps the buttons on the left and pushes the check box to the right edge.
    przyciski->addStretch();
    chkPrzepiszDane = new QCheckBox(QStringLiteral("Przepisz dane z QV"), s);
    chkPrzepiszDane->setObjectName(QStringLiteral("chkPrzepiszDane"));
    przyciski->addWidget(chkPrzepiszDane);
    u->addLayout(przyciski);
    connect(btnDopasuj, &QPushButton::clicked, this, [this] { DopasujJednostke(); });
    connect(btnUsunDopasowanie, &QPushButton::clicked, this, [this] { UsunDopasowanie(); });
    connect(btnZmianaRegonu, &QPushButton::clicked, this, [this] { UstawZmianeRegonu(); });
    // Uses toggled, not clicked, so the module's flag also follows when the program changes the
    // box.
    connect(chkPrzepiszDane, &QCheckBox::toggled, this, [this](bool wlaczone) { m_modul->PrzepiszDaneZQV = wlaczone; });
    return s;
}

// Builds the list of balance positions that loading will add to the database. It is for viewing
// only and, unlike most pages, has no label with the file's description.
QWidget* TfrmDyskWizQV::StronaPozycji()
{
    auto* s = new QWidget;
    auto* u = new QVBoxLayout(s);
    u->addWidget(new QLabel(QStringLiteral("Pozycje bilansu, które będą dodane do bazy"), s));
    // Bound to the module's query once; the rows appear when the module opens it.
    m_zrodloPozycji = new db::DataSource(m_modul->qryBilPozI, this);
    GridPozycje = Siatka(s, QStringLiteral("GridPozycje"), m_zrodloPozycji);
    GridPozycje->setColumns({ui::GridColumn::of(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), 500, true),
                             ui::GridColumn::of(QStringLiteral("ID_QV"), QStringLiteral("Id qv"), 70, true)});
    PodpiszKolumnySiatki(GridPozycje);
    u->addWidget(GridPozycje, 1);
    return s;
}

// Builds the page of buffered reports: the choice between one report and all of them, the grid of
// headers, the actions on the current header and two warnings that start hidden.
QWidget* TfrmDyskWizQV::StronaSprawozdan()
{
    auto* s = new QWidget;
    auto* u = new QVBoxLayout(s);
    u->addWidget(EtykietaOpisu(s, EtykietyOpisu));
    auto* rodzaj = new QGroupBox(QStringLiteral("Rodzaj wczytywania"), s);
    auto* ur = new QVBoxLayout(rodzaj);
    rbPojedyncze = new QRadioButton(QStringLiteral("Wczytanie z bufora pojedynczego sprawozdania"), rodzaj);
    rbWszystkie = new QRadioButton(QStringLiteral("Wczytanie z bufora wszystkich sprawozdań"), rodzaj);
    // Loading a single report is the starting choice. The two buttons exclude each other because
    // they share the group box as parent.
    rbPojedyncze->setChecked(true);
    ur->addWidget(rbPojedyncze);
    ur->addWidget(rbWszystkie);
    u->addWidget(rodzaj);
    m_zrodloSprawozdan = new db::DataSource(m_modul->tblSprawozd, this);
    // The last argument allows several rows, which WybraneSprawozdania then collects for loading.
    GridSprawozdania = Siatka(s, QStringLiteral("GridSprawozdania"), m_zrodloSprawozdan, true);
    // The headers' columns under the titles the report windows give them.
    GridSprawozdania->setColumns({ui::GridColumn::of(QStringLiteral("ROK"), QStringLiteral("Rok"), 40, true),
                                  ui::GridColumn::of(QStringLiteral("OKRES"), QStringLiteral("Kwartał"), 60, true),
                                  ui::GridColumn::of(QStringLiteral("ID_QV"), QStringLiteral("Id qv"), 50, true),
                                  ui::GridColumn::of(QStringLiteral("ID_VEK"), QStringLiteral("Id vek"), 50, true),
                                  ui::GridColumn::of(QStringLiteral("Typ1"), QStringLiteral("Typ sprawozdania"), 200, true),
                                  ui::GridColumn::of(QStringLiteral("WERSJA"), QStringLiteral("Wersja"), 50, true),
                                  ui::GridColumn::of(QStringLiteral("DAT_SKW"), QStringLiteral("Data sprawozdania"), 80, true),
                                  ui::GridColumn::of(QStringLiteral("NazwaVEK"), QStringLiteral("Nazwa VEK"), 200, true),
                                  ui::GridColumn::of(QStringLiteral("DATAZAK"), QStringLiteral("Data Zak."), 80, true),
                                  ui::GridColumn::of(QStringLiteral("DATAROZP"), QStringLiteral("Data Rozp."), 80, true),
                                  ui::GridColumn::of(QStringLiteral("DATAWYSLANIA"), QStringLiteral("Data Wysł."), 80, true),
                                  ui::GridColumn::of(QStringLiteral("CountB"), QStringLiteral("Błędy"), 50, true),
                                  ui::GridColumn::of(QStringLiteral("CountO"), QStringLiteral("Ostrz."), 50, true),
                                  ui::GridColumn::of(QStringLiteral("CountI"), QStringLiteral("Kryt."), 50, true),
                                  ui::GridColumn::of(QStringLiteral("STAMP"), QStringLiteral("Znacznik"), 80, true),
                                  ui::GridColumn::of(QStringLiteral("TESTSTAMP"), PodpisPolaCzlonu(QStringLiteral("TESTSTAMP")), 80, true),
                                  ui::GridColumn::of(QStringLiteral("ZRODLODAN"), QStringLiteral("Źr. danych"), 60, true),
                                  ui::GridColumn::of(QStringLiteral("WERPROG"), PodpisPolaCzlonu(QStringLiteral("WERPROG")), 60, true),
                                  ui::GridColumn::of(QStringLiteral("CZAST"), PodpisPolaCzlonu(QStringLiteral("CZAST")), 50, true)});
    PodpiszKolumnySiatki(GridSprawozdania);
    // Reports that cannot be loaded are red.
    GridSprawozdania->OnGetCellParams = [this](ui::DataGrid&, db::Field*, int wiersz, ui::CellParams& p, bool zaznaczony) {
        // The selection colour wins here too, so a report that cannot be loaded shows red only
        // while it is not selected.
        if (zaznaczony)
            return;
        db::SqlTable* t = m_modul->tblSprawozd;
        // As in the matching grid, the test needs another record's field, so the current place is
        // kept first and restored below.
        const db::Bookmark b = t->GetBookmark();
        // Turns the grid's row, counted from 0, into a record number counted from 1.
        t->SetRecNo(wiersz + 1);
        // Only a negative ZDARZIMP marks a report that cannot be loaded: -1 turns the row red,
        // while 0 and 1 leave it plain.
        if (t->FieldByName(QStringLiteral("ZDARZIMP")).AsInteger() < 0)
            p.background = kCzerwony;
        // Preview, the choice of a part and the state of the buttons all go by the current header,
        // so painting must leave it where it was.
        t->GotoBookmark(b);
    };
    u->addWidget(GridSprawozdania, 1);
    auto* przyciski = new QHBoxLayout;
    btnPodglad = new QPushButton(QStringLiteral("Podgląd sprawozdania"), s);
    btnCzastkowe = new QPushButton(QStringLiteral("Wybierz cząstkowe"), s);
    btnPrzelicz = new QPushButton(QStringLiteral("Przelicz błędy w buforze"), s);
    btnPodglad->setObjectName(QStringLiteral("btnPodglad"));
    btnCzastkowe->setObjectName(QStringLiteral("btnCzastkowe"));
    btnPrzelicz->setObjectName(QStringLiteral("btnPrzelicz"));
    // As on the matching page, Enter is left to the wizard's own buttons.
    for (QPushButton* b : {btnPodglad, btnCzastkowe, btnPrzelicz}) {
        b->setAutoDefault(false);
        przyciski->addWidget(b);
    }
    przyciski->addStretch();
    u->addLayout(przyciski);
    lblCzerwone = new QLabel(QStringLiteral("Kolorem czerwonym oznaczono sprawozdania, których nie można wczytać do bazy."), s);
    lblCzerwone->setObjectName(QStringLiteral("lblCzerwone"));
    // No report has been read yet when the page is built, so the legend for the red rows starts
    // hidden.
    lblCzerwone->hide();
    u->addWidget(lblCzerwone);
    lblBezOdpowiednika = new QLabel(s);
    lblBezOdpowiednika->setObjectName(QStringLiteral("lblBezOdpowiednika"));
    // The text can name many units with a line for each and ends in a long instruction, so it has
    // to wrap.
    lblBezOdpowiednika->setWordWrap(true);
    lblBezOdpowiednika->setStyleSheet(QStringLiteral("color: darkred;"));
    // Hidden from the start, since there are no incoming units before a file has been read.
    lblBezOdpowiednika->hide();
    u->addWidget(lblBezOdpowiednika);
    connect(btnPodglad, &QPushButton::clicked, this, [this] { PodgladSprawozdania(); });
    connect(btnCzastkowe, &QPushButton::clicked, this, [this] { WybierzCzastkowe(); });
    connect(btnPrzelicz, &QPushButton::clicked, this, [this] { PrzeliczBledy(); });
    // Connected after the buttons are made, because the handler uses btnCzastkowe and btnPodglad
    // at every move of the current header.
    connect(m_modul->tblSprawozd, &db::DataSet::recordMoved, this, [this] { OdswiezAkcjeSprawozdania(); });
    return s;
}

// Builds the page that shows the control data before it is loaded into the database. It is laid
// out like the member preview, with a fixed line naming the table.
QWidget* TfrmDyskWizQV::StronaKontrolna()
{
    auto* s = new QWidget;
    auto* u = new QVBoxLayout(s);
    u->addWidget(EtykietaOpisu(s, EtykietyOpisu));
    u->addWidget(new QLabel(QStringLiteral("Tabela KONTR.DBF"), s));
    // Has no dataset until the control data is opened, as with the member preview.
    m_zrodloKontrolnych = new db::DataSource(nullptr, this);
    GridKontrolne = Siatka(s, QStringLiteral("GridKontrolne"), m_zrodloKontrolnych);
    PodpiszKolumnyCzlonu(GridKontrolne);
    u->addWidget(GridKontrolne, 1);
    return s;
}

// Builds the last page, a single read-only memo for the summary of the import; it takes the whole
// page.
QWidget* TfrmDyskWizQV::StronaWczytywania()
{
    auto* s = new QWidget;
    auto* u = new QVBoxLayout(s);
    MemoPodsumowanie = Notatka(s, QStringLiteral("MemoPodsumowanie"));
    u->addWidget(MemoPodsumowanie, 1);
    return s;
}
