/*
 * Builds and runs a modal window with two linked grids, units on the left and the reports of the
 * current unit on the right, over the memory tables of TDanePodpisuWielu. OtworzPodpisWieluSpr
 * takes the signature module, creates the window and runs it; the first showEvent fills the tables
 * through Odswiez. Clicks on the grids change marks in the tables, whose own post handlers then
 * carry or refuse them. The choosing buttons hand over to m_dane, while signing, export and the
 * jump to a unit are methods of the window.
 */
#include "fmPodpisWieluSpr.h"

#include "dmPodpis.h"
#include "fmPodpisWieluSprDane.h"

#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/SzerokosciKolumn.h"
#include "core/users/Uprawnienia.h"

#include "platform/db/forms/DataSetModel.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QVBoxLayout>

#include <memory>

namespace fm_podpis_wielu_spr {

const QString kZaznaczone = QStringLiteral("ZAZNACZONE");
const QColor kZielonyJasny(0x00, 0xFF, 0x00);
const QColor kZolty(0xFF, 0xFF, 0x00);
const QColor kZielony(0x00, 0x80, 0x00);

// The value of a field of the grid's row (a model row) without moving the data set.
int Wartosc(ui::DataGrid& siatka, int wiersz, const QString& pole)
{
    db::DataSet* t = siatka.dataSet();
    // The grid's row number belongs to the model and is translated to a row of the data set first.
    // Where there is no such row the result is 0, which both colouring handlers take as "no
    // signatures" and leave the row uncoloured.
    const int w = siatka.dataModel() ? siatka.dataModel()->viewRowOfModel(wiersz) : -1;
    if (!t || !t->Active() || w < 0)
        return 0;
    return t->valueAt(w, t->fieldIndex(pole)).toInt();
}

QPushButton* Przycisk(QWidget* rodzic, const char* nazwa, const QString& tekst)
{
    auto* b = new QPushButton(tekst, rodzic);
    b->setObjectName(QString::fromLatin1(nazwa));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter pressed in a grid
    // could set off one of these actions.
    b->setAutoDefault(false);
    return b;
}

} // namespace fm_podpis_wielu_spr

TfmPodWieluSprawozdan::TfmPodWieluSprawozdan(TdtmPodpis* modul, QWidget* parent)
    : ui::Dialog(parent), m_modul(modul), m_dane(new TDanePodpisuWielu(dtmMainQV->DB_QV(), this))
{
    setObjectName(QStringLiteral("fmPodWieluSprawozdan"));
    setWindowTitle(QStringLiteral("Podpisywanie wielu sprawozdań"));
    // The sources need the tables of m_dane, and ZbudujOkno attaches the grids to the sources, so
    // the three steps keep this order.
    m_srcJednostki = new db::DataSource(m_dane->memJednostki, this);
    m_srcSprawozdania = new db::DataSource(m_dane->memSprawozd, this);
    ZbudujOkno();
}

TfmPodWieluSprawozdan::~TfmPodWieluSprawozdan()
{
    // The grids go before the tables they show.
    dbgJednostki->setDataSource(nullptr);
    dbgSprawozdania->setDataSource(nullptr);
}

void TfmPodWieluSprawozdan::ZbudujOkno()
{
    using namespace fm_podpis_wielu_spr;
    resize(1100, 600);
    const ui::GridOptions opcje = ui::GridOptions(ui::GridOption::Editing) | ui::GridOption::Titles |
                                  ui::GridOption::ColLines | ui::GridOption::RowLines | ui::GridOption::AlwaysShowSelection;
    auto* podzial = new QSplitter(Qt::Horizontal, this);

    dbgJednostki = new ui::DataGrid(podzial);
    dbgJednostki->setObjectName(QStringLiteral("dbgJednostki"));
    dbgJednostki->setOptions(opcje);
    dbgJednostki->setDataSource(m_srcJednostki);
    dbgJednostki->setColumns({ui::GridColumn::of(kZaznaczone, QStringLiteral("✓"), 30),
                              ui::GridColumn::of(QStringLiteral("ID_QV"), QStringLiteral("Identyfikator"), 50, true),
                              ui::GridColumn::of(QStringLiteral("NAZWA"), QStringLiteral("Nazwa jednostki"), 201, true),
                              ui::GridColumn::of(QStringLiteral("ZA"), QStringLiteral("Zakończone"), -1, true),
                              ui::GridColumn::of(QStringLiteral("POD"), QStringLiteral("Podpisane"), -1, true),
                              ui::GridColumn::of(QStringLiteral("ALL"), QStringLiteral("Wszystkie"), -1, true)});
    // Every report signed: lime; some signed: yellow.
    dbgJednostki->OnGetCellParams = [](ui::DataGrid& g, db::Field*, int wiersz, ui::CellParams& p, bool zaznaczona) {
        // With ALL = 5, POD = 2 gives yellow and POD = 5 gives lime; POD = 0 leaves the row as it
        // is. A selected row keeps its selection colours. Both counts date from the last reading
        // of the lists.
        const int pod = Wartosc(g, wiersz, QStringLiteral("POD"));
        if (zaznaczona || pod <= 0)
            return;
        p.background = pod == Wartosc(g, wiersz, QStringLiteral("ALL")) ? kZielonyJasny : kZolty;
        p.text = Qt::black;
    };
    // A click on the mark turns it over; a click on a marked unit marks its reports again.
    dbgJednostki->OnCellClick = [this](ui::DataGrid& g) {
        // When the mark itself was clicked, the post has already run AfterPost of memJednostki,
        // which marks the reports of a newly marked unit, so there is nothing left to do here.
        if (PrzelaczZaznaczenie(g))
            return;
        if (m_dane->ZdarzeniaWlaczone() && !m_dane->memJednostki->IsEmpty() &&
            m_dane->memJednostki->FieldByName(kZaznaczone).AsBoolean())
            m_dane->ZaznaczSprawozdaniaJednostki();
    };

    dbgSprawozdania = new ui::DataGrid(podzial);
    dbgSprawozdania->setObjectName(QStringLiteral("dbgSprawozdania"));
    dbgSprawozdania->setOptions(opcje);
    dbgSprawozdania->setDataSource(m_srcSprawozdania);
    dbgSprawozdania->setColumns({ui::GridColumn::of(kZaznaczone, QStringLiteral("✓"), 30),
                                 ui::GridColumn::of(QStringLiteral("PODPIS"), QStringLiteral("Liczba podpisów"), -1, true),
                                 ui::GridColumn::of(QStringLiteral("TYPSPR"), QStringLiteral("Typ"), -1, true),
                                 ui::GridColumn::of(QStringLiteral("STATUS"), QStringLiteral("Stan"), 90, true),
                                 ui::GridColumn::of(QStringLiteral("DATAZAK"), QStringLiteral("Data zatwierdzenia"), -1, true),
                                 ui::GridColumn::of(QStringLiteral("NAZWASPR"), QStringLiteral("Sprawozdanie"), 298, true),
                                 ui::GridColumn::of(QStringLiteral("PODPISY"), QStringLiteral("Podpisujący"), 200, true)});
    dbgSprawozdania->OnGetCellParams = [](ui::DataGrid& g, db::Field*, int wiersz, ui::CellParams& p, bool zaznaczona) {
        // One signature is enough for the green background; the number itself stands in the PODPIS
        // column.
        if (zaznaczona || Wartosc(g, wiersz, QStringLiteral("PODPIS")) <= 0)
            return;
        p.background = kZielony;
        p.text = Qt::white;
    };
    // A mark set on a report without an approval date does not last: BeforePost of memSprawozd
    // takes it off within the same post.
    dbgSprawozdania->OnCellClick = [](ui::DataGrid& g) { PrzelaczZaznaczenie(g); };
    PilnujSzerokosciTytulow(dbgJednostki);
    PilnujSzerokosciTytulow(dbgSprawozdania);
    podzial->setStretchFactor(0, 2);
    podzial->setStretchFactor(1, 3);

    btnWybierzWszystkie = Przycisk(this, "btnWybierzWszystkie", QStringLiteral("Wybierz wszystkie sprawozdania"));
    btnWybierzNiepodpisane = Przycisk(this, "btnWybierzNiepodpisane", QStringLiteral("Wybierz niepodpisane sprawozdania"));
    btnPodpisz = Przycisk(this, "btnPodpisz", QStringLiteral("Podpisz wybrane sprawozdania"));
    btnOdswiez = Przycisk(this, "btnOdswiez", QStringLiteral("Odśwież listę sprawozdań"));
    btnEksportuj = Przycisk(this, "btnEksportuj", QStringLiteral("Eksportuj"));
    btnWybierzJedenPodpis =
        Przycisk(this, "btnWybierzJedenPodpis", QStringLiteral("Wybierz sprawozdania z najwyżej jednym podpisem"));
    btnUsunZaznaczenie = Przycisk(this, "btnUsunZaznaczenie", QStringLiteral("Usuń zaznaczenie"));
    btnPrzejdzDoJednostki = Przycisk(this, "btnPrzejdzDoJednostki", QStringLiteral("Przejdź do sprawozdań jednostki"));

    // The four choosing buttons work on the reports of all listed units, not just on those of the
    // unit shown on the right.
    connect(btnWybierzWszystkie, &QPushButton::clicked, this, [this] { m_dane->WybierzWszystkie(); });
    connect(btnWybierzNiepodpisane, &QPushButton::clicked, this, [this] { m_dane->WybierzNiepodpisane(); });
    connect(btnWybierzJedenPodpis, &QPushButton::clicked, this, [this] { m_dane->WybierzNajwyzejJedenPodpis(); });
    connect(btnUsunZaznaczenie, &QPushButton::clicked, this, [this] { m_dane->UsunZaznaczenie(); });
    connect(btnPodpisz, &QPushButton::clicked, this, [this] { PodpiszWybrane(); });
    connect(btnOdswiez, &QPushButton::clicked, this, [this] { Odswiez(); });
    connect(btnEksportuj, &QPushButton::clicked, this, [this] { Eksportuj(); });
    connect(btnPrzejdzDoJednostki, &QPushButton::clicked, this, [this] { PrzejdzDoJednostki(); });

    auto* przyciski = new QGridLayout;
    przyciski->addWidget(btnWybierzWszystkie, 0, 0);
    przyciski->addWidget(btnWybierzNiepodpisane, 0, 1);
    przyciski->addWidget(btnWybierzJedenPodpis, 0, 2);
    przyciski->addWidget(btnUsunZaznaczenie, 0, 3);
    przyciski->addWidget(btnPodpisz, 1, 0);
    przyciski->addWidget(btnOdswiez, 1, 1);
    przyciski->addWidget(btnEksportuj, 1, 2);
    przyciski->addWidget(btnPrzejdzDoJednostki, 1, 3);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(podzial, 1);
    uklad->addLayout(przyciski);
}

// True means that the click fell on the mark column and has been dealt with; false leaves the
// click to the caller, as on another column or an empty table.
bool TfmPodWieluSprawozdan::PrzelaczZaznaczenie(ui::DataGrid& siatka)
{
    using fm_podpis_wielu_spr::kZaznaczone;
    db::Field* pole = siatka.selectedField();
    db::DataSet* t = siatka.dataSet();
    if (!pole || !t || t->IsEmpty() || pole->FieldName() != kZaznaczone)
        return false;
    const bool bylo = pole->AsBoolean();
    // The row may already be in edit or insert state, opened by the grid's own editor; then the
    // change joins that edit and is posted with it.
    if (t->State() == db::DataSetState::Browse)
        t->Edit();
    pole->SetAsBoolean(!bylo);
    t->Post();
    return true;
}

void TfmPodWieluSprawozdan::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window can be shown more than once, and reading again would empty the tables and lose the
    // clerk's marks. The flag is set before the reading, so a failed one is not repeated by the
    // next show; btnOdswiez remains for that.
    if (m_wczytane)
        return;
    m_wczytane = true;
    Odswiez();
}

void TfmPodWieluSprawozdan::Odswiez()
{
    // This runs from a show event and from a button's slot, and Qt does not support exceptions
    // that leave an event handler, so they end here in the error report.
    try {
        db::MemTable* stan = dtmMainQV->MemMain();
        m_dane->Wczytaj(stan->FieldByName(QStringLiteral("ROK")).AsString(), stan->FieldByName(QStringLiteral("OKRES")).AsString());
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TfmPodWieluSprawozdan.Odswiez"));
    }
}

int OtworzPodpisWieluSpr()
{
    if (CurrentUserID().isEmpty()) {
        PokazKomunikat(QStringLiteral("Podpisywanie sprawozdań wymaga zalogowanego użytkownika."), 0x12);
        return -1;
    }
    // Override cursors form a stack, so each way out of this function, the two failures included,
    // needs one matching restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!UtworzModulPodpis()) {
        QApplication::restoreOverrideCursor();
        return -1;
    }
    // Declared before okno on purpose of order: locals are destroyed in reverse, so the window,
    // which holds the module in m_modul, is gone before the module is released.
    const auto zwolnij = qScopeGuard([] { ZwolnijModulPodpis(); });
    std::unique_ptr<TfmPodWieluSprawozdan> okno;
    try {
        okno = std::make_unique<TfmPodWieluSprawozdan>(dtmPodpis, QApplication::activeWindow());
    } catch (...) {
        QApplication::restoreOverrideCursor();
        ZglosWyjatek(QStringLiteral("fmPodpisWieluSpr.OtworzPodpisWieluSpr"));
        return -1;
    }
    // The clerk works in the window with the usual cursor.
    QApplication::restoreOverrideCursor();
    // Closing with Esc or through PrzejdzDoJednostki ends in reject() and so gives -1, the same
    // value as a refusal or an error.
    return okno->exec() == QDialog::Accepted ? 0 : -1;
}
