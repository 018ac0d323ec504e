/*
 * Builds and drives the modal window that sums the reports of a unit group. The constructor
 * creates three pages, each a sums table paired with a unit-rows table, and two grids that show
 * one page at a time. LiczSumy fills the tables, has the units named, links each pair by IDPOZ and
 * shows page 0. PokazStrone switches the page and records it in m_strona, which tells the name
 * filter and the tick-all menu which tables to work on. The group list stays empty until
 * WypelnijListy runs, so OtworzGrupySpr calls it before showing the window.
 */
#include "fmGrupySpr.h"

#include "summaries/groups/LiczenieGrup.h"
#include "summaries/groups/OpisyTypowGrup.h"
#include "summaries/groups/PodpisyKolumnGrup.h"
#include "summaries/groups/StronaSum.h"
#include "summaries/groups/TabelaJednostek.h"
#include "summaries/groups/UzupelnijNazwy.h"

#include "core/data/ListyJednostek.h"
#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/bulk/RowStream.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/text/PolishText.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace fmGrupySprPomocnicze {

// The items of the type list; the first two stand for D and W.
const char* const kTypy[] = {"RB27s - Dochody", "RB28 - Wydatki", "RB30", "RB31", "RB33", "RB34", "RB50", "RBZZ", "RBST", "WS",
                             "NWS", "BILJ", "FJ", "ZS", "Z", "N", "ZN", "UN", "UZ"};

// The owner becomes the parent of the new data set, so the window's pointers to its tables are
// never deleted by hand.
template <typename T = db::MemTable>
T* Tabela(QObject* wlasciciel, const char* nazwa)
{
    auto* t = new T(wlasciciel);
    t->SetName(QString::fromLatin1(nazwa));
    return t;
}

// Display widths, in characters, of the columns that have one: the expand flag, the caption of a
// sum and the unit's name.
int SzerokoscZnakow(const QString& pole)
{
    if (pole == QLatin1String("ROZWIN"))
        return 3;
    if (pole == QLatin1String("OPIS") || pole == QLatin1String("NAZWA"))
        return 80;
    // Zero means no fixed width; UstawSzerokosci then sizes the column only if its title has
    // several lines.
    return 0;
}

// A display width in pixels as the grid measures its columns: the width of that many digits, never
// narrower than the column's title. An amount's title of several lines is as wide as its longest
// line in the header's font, and the column as wide as an amount or that.
void UstawSzerokosci(ui::DataGrid& siatka)
{
    const QFontMetrics fm = siatka.fontMetrics();
    const int cyfra = fm.horizontalAdvance(QLatin1Char('0'));
    // Set together: the grid fits its columns once, not once for every column of a wide page.
    QList<std::pair<int, int>> szerokosci;
    for (int i = 0; i < siatka.columnCount(); ++i) {
        const ui::GridColumn& k = siatka.column(i);
        const QString tytul = siatka.model() ? siatka.model()->headerData(i, Qt::Horizontal).toString() : QString();
        const int znakow = SzerokoscZnakow(k.fieldName);
        // With digits 7 pixels wide, ROZWIN gets 3 * 7 + 8 = 29 pixels and NAZWA 80 * 7 + 8 = 568,
        // unless the title plus 16 pixels is wider.
        if (znakow > 0)
            szerokosci.append({i, std::max(cyfra * znakow + 8, fm.horizontalAdvance(tytul) + 16)});
        else if (tytul.contains(u'\n'))
            szerokosci.append({i, std::max(cyfra * 15 + 8, siatka.horizontalHeader()->sectionSizeHint(i))});
    }
    siatka.setColumnWidthsPx(szerokosci);
}

} // namespace fmGrupySprPomocnicze

// The order of creation matters: the data sources take the tables, the pages take the table pairs
// and the grids take the data sources, so each group must exist before the next. FormCreate comes
// last because it sets the type list built here.
TfrmGrupySpr::TfrmGrupySpr(QWidget* parent) : ui::Dialog(parent)
{
    using namespace fmGrupySprPomocnicze;
    setObjectName(QStringLiteral("frmGrupySpr"));
    setWindowTitle(QStringLiteral("Raport sum dla grupy jednostek"));
    resize(1000, 650);

    tblSprS = Tabela(this, "tblSprS");
    TblSprJed = Tabela<TTabelaJednostek>(this, "TblSprJed");
    TblSprS1 = Tabela(this, "TblSprS1");
    TblSprJed1 = Tabela<TTabelaJednostek>(this, "TblSprJed1");
    TblSprS2 = Tabela(this, "TblSprS2");
    TblSprJed2 = Tabela<TTabelaJednostek>(this, "TblSprJed2");
    dsSprS = new db::DataSource(tblSprS, this);
    dsSprS->setObjectName(QStringLiteral("dsSprS"));
    dsSprS1 = new db::DataSource(TblSprS1, this);
    dsSprS1->setObjectName(QStringLiteral("dsSprS1"));
    dsSprS2 = new db::DataSource(TblSprS2, this);
    dsSprS2->setObjectName(QStringLiteral("dsSprS2"));
    dsSprJed = new db::DataSource(TblSprJed, this);
    dsSprJed->setObjectName(QStringLiteral("dsSprJed"));
    // The pages get no Qt parent, so the destructor has to delete them.
    m_strony[0] = new TStronaSum(tblSprS, TblSprJed);
    m_strony[1] = new TStronaSum(TblSprS1, TblSprJed1);
    m_strony[2] = new TStronaSum(TblSprS2, TblSprJed2);
    // The print's copies of the unit rows (`PrzygotujWydruk`) filter by the same handler. The grid
    // shows the units of one sum at a time: the others stay compact.
    for (TTabelaJednostek* t : {TblSprJed, TblSprJed1, TblSprJed2}) {
        t->SetOnFilterRecord([this](db::DataSet& jednostki) { return mtbSprJedFilterRecord(jednostki); });
        t->OgraniczDoSumyNadrzednej(true);
    }
    const char* const kopie[] = {"JednostkiWydruku", "JednostkiWydruku1", "JednostkiWydruku2"};
    for (int s = 0; s < 3; ++s)
        m_jednostkiWydruku[s] = Tabela<TTabelaJednostek>(this, kopie[s]);

    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    cmbWybierzTypspr = new QComboBox(this);
    cmbWybierzTypspr->setObjectName(QStringLiteral("cmbWybierzTypspr"));
    cmbWybierzTypspr->setPlaceholderText(QStringLiteral("Wybierz TYPSPR"));
    cmbWybierzTypspr->setMaxVisibleItems(10);
    for (const char* t : kTypy)
        cmbWybierzTypspr->addItem(QString::fromLatin1(t));
    cmbGrupy = new QComboBox(this);
    cmbGrupy->setObjectName(QStringLiteral("cmbGrupy"));
    cmbGrupy->setPlaceholderText(QStringLiteral("Wybierz grupę jednostek"));
    cmbGrupy->setMinimumContentsLength(30);
    cmbSPRPLAN = new QComboBox(this);
    cmbSPRPLAN->setObjectName(QStringLiteral("cmbSPRPLAN"));
    // Stays hidden until WypelnijPlan finds plan rows for the chosen type.
    cmbSPRPLAN->setVisible(false);
    cmbWybierzCzastkowe = new QComboBox(this);
    cmbWybierzCzastkowe->setObjectName(QStringLiteral("cmbWybierzCzastkowe"));
    cmbWybierzCzastkowe->setVisible(false);
    btnPoliczSumeGropowego = new QPushButton(QStringLiteral("Policz sumę"), this);
    btnPoliczSumeGropowego->setObjectName(QStringLiteral("btnPoliczSumeGropowego"));
    gora->addWidget(cmbWybierzTypspr);
    gora->addWidget(cmbGrupy, 1);
    gora->addWidget(cmbSPRPLAN);
    gora->addWidget(cmbWybierzCzastkowe);
    gora->addWidget(btnPoliczSumeGropowego);
    uklad->addLayout(gora);
    auto* opis = new QHBoxLayout;
    edOpis = new QLineEdit(this);
    edOpis->setObjectName(QStringLiteral("edOpis"));
    edOpis->setReadOnly(true);
    cmbStrona = new QComboBox(this);
    cmbStrona->setObjectName(QStringLiteral("cmbStrona"));
    cmbStrona->setVisible(false);
    opis->addWidget(edOpis, 1);
    opis->addWidget(cmbStrona, 1);
    uklad->addLayout(opis);

    auto* podzial = new QSplitter(Qt::Vertical, this);
    dbgSprS = new ui::DataGrid(podzial);
    dbgSprS->setObjectName(QStringLiteral("dbgSprS"));
    // The sums grid allows editing for the sake of the expand flag; the unit grid below is given
    // no Editing option.
    dbgSprS->setOptions(ui::GridOption::Editing | ui::GridOption::Titles | ui::GridOption::ColLines | ui::GridOption::RowLines);
    dbgSprS->setDataSource(dsSprS);
    dbgSprJed = new ui::DataGrid(podzial);
    dbgSprJed->setObjectName(QStringLiteral("dbgSprJed"));
    dbgSprJed->setOptions(ui::GridOption::Titles | ui::GridOption::ColLines | ui::GridOption::RowLines);
    dbgSprJed->setDataSource(dsSprJed);
    podzial->addWidget(dbgSprS);
    podzial->addWidget(dbgSprJed);
    uklad->addWidget(podzial, 1);

    mnuRozwin = new QMenu(this);
    mnuRozwin->setObjectName(QStringLiteral("mnuRozwin"));
    Zaznaczwszystkie1 = mnuRozwin->addAction(QStringLiteral("Zaznacz wszystkie"));
    Odznaczwszystkie1 = mnuRozwin->addAction(QStringLiteral("Odznacz wszystkie"));
    dbgSprS->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the signal's point is in viewport coordinates, hence the mapping through
    // viewport() and not through the grid itself.
    connect(dbgSprS, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { mnuRozwin->popup(dbgSprS->viewport()->mapToGlobal(p)); });
    connect(Zaznaczwszystkie1, &QAction::triggered, this, [this] { Zaznaczwszystkie1Click(); });
    connect(Odznaczwszystkie1, &QAction::triggered, this, [this] { Odznaczwszystkie1Click(); });

    auto* dol = new QHBoxLayout;
    BtnDruk = new QPushButton(QStringLiteral("&Druk raportu"), this);
    BtnDruk->setObjectName(QStringLiteral("BtnDruk"));
    edNazwa = new QLineEdit(this);
    edNazwa->setObjectName(QStringLiteral("edNazwa"));
    btnFiltruj = new QToolButton(this);
    btnFiltruj->setObjectName(QStringLiteral("btnFiltruj"));
    btnFiltruj->setText(QStringLiteral("Filtruj"));
    btnFiltruj->setCheckable(true);
    btnXlsx = new QPushButton(QStringLiteral("Xlsx"), this);
    btnXlsx->setObjectName(QStringLiteral("btnXlsx"));
    BtnClose = new QPushButton(QStringLiteral("Z&amknij"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    dol->addWidget(BtnDruk);
    dol->addStretch();
    dol->addWidget(new QLabel(QStringLiteral("Nazwa:"), this));
    dol->addWidget(edNazwa, 1);
    dol->addWidget(btnFiltruj);
    dol->addWidget(btnXlsx);
    dol->addStretch();
    dol->addWidget(BtnClose);
    uklad->addLayout(dol);
    // Nothing to print or write before the first computation.
    BtnDruk->setEnabled(false);
    btnXlsx->setEnabled(false);

    connect(cmbWybierzTypspr, &QComboBox::activated, this, [this] { cmbWybierzTypsprChange(); });
    connect(btnPoliczSumeGropowego, &QPushButton::clicked, this, [this] { btnPoliczSumeGropowegoClick(); });
    // QComboBox emits activated for a user's choice only, so LiczSumy can refill this list and set
    // its index without showing a page too early.
    connect(cmbStrona, &QComboBox::activated, this, [this] { cmbStronaChange(); });
    connect(edNazwa, &QLineEdit::textEdited, this, [this] { edNazwaChange(); });
    connect(edNazwa, &QLineEdit::editingFinished, this, [this] { edNazwaExit(); });
    connect(btnFiltruj, &QToolButton::clicked, this, [this] { btnFiltrujClick(); });
    connect(BtnDruk, &QPushButton::clicked, this, [this] { BtnDrukClick(); });
    connect(btnXlsx, &QPushButton::clicked, this, [this] { btnXlsxClick(); });
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);
    FormCreate();
}

// This body runs before QObject destroys the child objects, so the unit tables can still be
// unlinked from sums tables that exist.
TfrmGrupySpr::~TfrmGrupySpr()
{
    for (TTabelaJednostek* t : {TblSprJed, TblSprJed1, TblSprJed2})
        t->SetMasterSource(nullptr, QString(), QString());
    for (TStronaSum* s : m_strony)
        delete s;
}

void TfrmGrupySpr::FormCreate()
{
    // Preselects the expenditure item (type W). No activated signal follows, so the plan list is
    // not filled by this.
    cmbWybierzTypspr->setCurrentIndex(1);
    m_filtr.clear();
    // The year and period are taken once, when the window is created, and bound to the queries of
    // this window from then on. Without a current record both stay empty.
    if (const db::MemTable* m = BiezacyMemMain()) {
        m_rok = m->FieldByName(QStringLiteral("ROK")).AsString();
        m_okres = m->FieldByName(QStringLiteral("OKRES")).AsString();
    }
}

QString TfrmGrupySpr::UstawTypSpr(const QString& typ)
{
    if (!typ.isEmpty()) {
        m_typ = typ;
    } else {
        const int i = cmbWybierzTypspr->currentIndex();
        // The first two items are recognised by position and the others by their text: index 2
        // gives "RB30". A new item placed before them in kTypy would shift D and W.
        if (i == 0)
            m_typ = QStringLiteral("D");
        else if (i == 1)
            m_typ = QStringLiteral("W");
        else if (i > 1)
            m_typ = cmbWybierzTypspr->currentText();
    }
    // The list of partial reports is only ever switched on here; cmbWybierzTypsprChange hides it
    // before the type is worked out again.
    if (m_typ == QLatin1String("D") || m_typ == QLatin1String("W"))
        cmbWybierzCzastkowe->setVisible(true);
    return m_typ;
}

void TfrmGrupySpr::WypelnijListy()
{
    db::Connection* baza = dtmMainQV ? dtmMainQV->DBi_QV() : nullptr;
    if (!baza)
        return;
    cmbGrupy->clear();
    {
        db::RowStream q(baza, QStringLiteral("SELECT ID_QV, NAZWA FROM QVOBS WHERE ROK = :Rok AND OKRES = :Okres AND TYP_QV = 'G'"),
                        {{QStringLiteral("Rok"), m_rok}, {QStringLiteral("Okres"), m_okres}});
        // Each item carries its ID_QV as data, which LiczSumy later reads as the group number.
        while (q.next())
            cmbGrupy->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
    }
    // Preselects the group on which the main unit list stands. If that unit is not a group,
    // findData gives -1 and the box shows its placeholder.
    int wybrana = -1;
    if (dtmMainQV->Listy()) {
        db::SqlQuery* qvObs = dtmMainQV->Listy()->rxqrQVObs();
        if (qvObs && qvObs->Active() && !qvObs->IsEmpty())
            wybrana = cmbGrupy->findData(qvObs->FieldByName(QStringLiteral("ID_QV")).AsInteger());
    }
    cmbGrupy->setCurrentIndex(wybrana);

    cmbWybierzCzastkowe->clear();
    // The total is placed first with the value 0, the same value LiczSumy passes when nothing is
    // selected.
    cmbWybierzCzastkowe->addItem(QStringLiteral("SUMARYCZNE"), 0);
    db::RowStream q(baza, QStringLiteral("SELECT CZAST, NAZWA FROM S_SPRCZAST"), {});
    while (q.next())
        cmbWybierzCzastkowe->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
    cmbWybierzCzastkowe->setCurrentIndex(0);
}

void TfrmGrupySpr::cmbWybierzTypsprChange()
{
    // Must precede WypelnijPlan, which calls UstawTypSpr and so shows the list again for D and W.
    cmbWybierzCzastkowe->setVisible(false);
    WypelnijPlan();
}

void TfrmGrupySpr::WypelnijPlan()
{
    // Brings m_typ up to date with the type list before the query below binds it.
    UstawTypSpr(QString());
    cmbSPRPLAN->clear();
    if (dtmMainQV) {
        db::RowStream q(dtmMainQV->DBi_QV(),
                        QStringLiteral("SELECT VAL1, DZIAL, ROZDZIAL, MAX(PODTYP) FROM QVSPRAWPLAN WHERE ROK = :Rok AND KWARTAL = :Kwartal "
                                       "AND TYPSPR = :Typ GROUP BY VAL1, DZIAL, ROZDZIAL"),
                        {{QStringLiteral("Rok"), m_rok}, {QStringLiteral("Kwartal"), m_okres}, {QStringLiteral("Typ"), m_typ}});
        // DZIAL 801, ROZDZIAL 80101 and VAL1 "A" read as "D-801 , R-80101 ,SYMBOL-A". The item's
        // data is the highest PODTYP among the plan rows of that combination.
        while (q.next())
            cmbSPRPLAN->addItem(QStringLiteral("D-") + q.value(1).toString().trimmed() + QStringLiteral(" , R-") +
                                    q.value(2).toString().trimmed() + QStringLiteral(" ,SYMBOL-") + q.value(0).toString().trimmed(),
                                q.value(3).toInt());
    }
    // No plan is preselected: until the user picks one, LiczSumy passes 0 as Podtyp.
    cmbSPRPLAN->setCurrentIndex(-1);
    cmbSPRPLAN->setVisible(cmbSPRPLAN->count() > 0);
}

// Both checks run even if the first fails, so a user who chose neither a type nor a group is told
// about both.
bool TfrmGrupySpr::SprawdzWybor()
{
    bool ok = true;
    if (cmbWybierzTypspr->currentIndex() < 0) {
        PokazKomunikat(QStringLiteral("Wybierz typ sprawozdania"), 2);
        ok = false;
    }
    if (cmbGrupy->currentIndex() < 0) {
        PokazKomunikat(QStringLiteral("Wybierz grupę"), 2);
        ok = false;
    }
    return ok;
}

// The result counts from 1, unlike m_strona, because the column captions are looked up by that
// number. TblSprS1 gives 2, and a table of no page counts as page 1.
int TfrmGrupySpr::StronaSum(const db::MemTable* sumy) const
{
    for (int s = 0; s < 3; ++s)
        if (m_strony[s]->Sumy() == sumy)
            return s + 1;
    return 1;
}

// Sets visibility, editing, formats and captions for one page. The captions depend on
// m_typPoliczony, so LiczSumy stores the type before calling this. An exception ends the styling
// without a message, and fields already set keep their look.
void TfrmGrupySpr::UstawWygladPol(db::MemTable* jednostki, db::MemTable* sumy)
{
    try {
        // IDPOZ serves as the key that links unit rows to their sum, so it is hidden in both
        // tables.
        for (db::MemTable* t : {jednostki, sumy})
            if (db::Field* f = t->FindField(QStringLiteral("IDPOZ")))
                f->SetVisible(false);
        for (int i = 0; i < sumy->FieldCount(); ++i) {
            db::Field& f = sumy->Fields(i);
            // Only the expand flag is typed in the sums.
            f.SetReadOnly(f.FieldName() != QLatin1String("ROZWIN"));
        }
        const int strona = StronaSum(sumy);
        for (db::MemTable* t : {jednostki, sumy})
            for (int i = 0; i < t->FieldCount(); ++i) {
                db::Field& f = t->Fields(i);
                if (f.DataType() == db::FieldType::Float)
                    f.SetDisplayFormat(QStringLiteral("### ### ### ### ### ##0.00"));
                // The expand flag reads as a word and is typed as its first letter.
                if (f.DataType() == db::FieldType::Boolean) {
                    f.SetDisplayFormat(QStringLiteral("Tak;Nie"));
                    f.SetEditFormat(QStringLiteral("T;N"));
                }
                // An empty caption means there is none for this field, and its present label is
                // kept.
                const QString podpis = PodpisKolumnyGrup(m_typPoliczony, strona, f.FieldName());
                if (!podpis.isEmpty())
                    f.SetDisplayLabel(podpis);
            }
    } catch (...) {
    }
}

// Checks the choices, stores the parameters of the run, fills the three pages and then links and
// shows them. The returns for a missing choice, a group without members or a failed check all come
// before the tables are touched.
void TfrmGrupySpr::LiczSumy()
{
    cmbStrona->setVisible(false);
    const QString typ = UstawTypSpr(QString());
    if (!SprawdzWybor())
        return;
    TParametryGrup p;
    p.Baza = dtmMainQV ? dtmMainQV->DBi_QV() : nullptr;
    p.Rok = m_rok;
    p.Okres = m_okres;
    p.IdVek = BiezacyMemMain() ? BiezacyMemMain()->FieldByName(QStringLiteral("ID_VEK")).AsInteger() : 0;
    p.Grupa = cmbGrupy->currentData().toInt();
    p.Czast = cmbWybierzCzastkowe->currentIndex() >= 0 ? cmbWybierzCzastkowe->currentData().toInt() : 0;
    p.Podtyp = cmbSPRPLAN->currentIndex() >= 0 ? cmbSPRPLAN->currentData().toInt() : 0;
    // A group nobody belongs to in the period would sum to empty tables the clerk could take for
    // units that reported nothing: it is told, and the last result stays.
    try {
        if (!GrupaMaCzlonkow(p)) {
            const db::MemTable* memMain = BiezacyMemMain();
            const QString okres = memMain ? memMain->FieldByName(QStringLiteral("OkresNazwa")).AsString().trimmed() : m_okres;
            PokazKomunikat(QStringLiteral("Grupa jednostek \"%1\" nie ma żadnej jednostki w okresie %2 20%3.")
                               .arg(cmbGrupy->currentText(), okres, m_rok),
                           0x1);
            return;
        }
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TfrmGrupySpr.LiczSumy"));
        return;
    }
    // The unit table on the first page is detached before its sums are refilled; the links are
    // made anew once the computation is over.
    TblSprJed->SetMasterSource(nullptr, QString(), QString());
    // The parameters are kept apart from the controls, which the user may change after the
    // computation. The captions and the description line use these stored values.
    m_grupa = p.Grupa;
    m_nazwaGrupy = cmbGrupy->currentText();
    m_czast = p.Czast;
    m_podtyp = p.Podtyp;
    m_typPoliczony = typ;
    BtnDruk->setEnabled(true);
    btnXlsx->setEnabled(true);

    bool policzone = false;
    for (db::MemTable* t : {tblSprS, TblSprS1, TblSprS2})
        t->DisableControls();
    try {
        const QStringList podpisy = LiczTypGrup(typ, p, {m_strony[0], m_strony[1], m_strony[2]});
        // A type need not fill all three pages; those left closed or without fields are passed
        // over.
        for (TStronaSum* s : m_strony)
            if (s->Sumy()->Active() && s->Sumy()->FieldCount() > 0)
                UstawWygladPol(s->Jednostki(), s->Sumy());
        // Without captions the page selector stays hidden, as set at the start, and the user sees
        // page 0 only.
        if (!podpisy.isEmpty()) {
            cmbStrona->clear();
            cmbStrona->addItems(podpisy);
            // The first page is shown once its tables are linked (PokazStrone below), not before.
            cmbStrona->setCurrentIndex(0);
            cmbStrona->setVisible(true);
        }
        // Must come before the links are made below, because naming the units clears the master
        // source of each open table.
        UzupelnijNazwy({TblSprJed, TblSprJed1, TblSprJed2});
        policzone = true;
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TfrmGrupySpr.LiczSumy"));
    }
    // The catch above does not rethrow, so this runs after a failure too and every DisableControls
    // gets its EnableControls.
    for (db::MemTable* t : {tblSprS, TblSprS1, TblSprS2})
        t->EnableControls();
    dsSprS->setDataSet(tblSprS);
    dsSprS1->setDataSet(TblSprS1);
    dsSprS2->setDataSet(TblSprS2);
    const std::pair<TTabelaJednostek*, db::MemTable*> pary[] = {{TblSprJed, tblSprS}, {TblSprJed1, TblSprS1}, {TblSprJed2, TblSprS2}};
    // A sum with IDPOZ 7 thus shows the unit rows with IDPOZ 7. A pair is linked only if both of
    // its tables are open.
    for (const auto& [jednostki, sumy] : pary)
        if (jednostki->Active() && sumy->Active())
            jednostki->SetMasterSource(sumy, QStringLiteral("IDPOZ"), QStringLiteral("IDPOZ"));
    if (tblSprS->Active())
        tblSprS->First();
    PokazStrone(0);
    // After a failure the earlier description stays. The century is added here: a year stored as
    // "24" reads "Rok 2024".
    if (policzone)
        edOpis->setText(QStringLiteral("Rok 20") + m_rok + QStringLiteral(" Okres ") + m_okres + QStringLiteral(" Sprawozdanie ") +
                        m_typPoliczony + QStringLiteral(" Grupa jednostek ") + m_nazwaGrupy);
    WylaczFiltr();
}

void TfrmGrupySpr::btnPoliczSumeGropowegoClick()
{
    LiczSumy();
    // LiczSumy can return early without reaching its own call, so the filter is switched off here
    // as well.
    WylaczFiltr();
}

// Expects 0 to 2, which index the arrays directly. The sums grid moves to another data source,
// while the unit grid keeps dsSprJed and gets another table behind it. The widths are set last
// because they are measured on the columns and titles of the new page.
void TfrmGrupySpr::PokazStrone(int strona)
{
    m_strona = strona;
    db::DataSource* zrodla[] = {dsSprS, dsSprS1, dsSprS2};
    dbgSprS->setDataSource(zrodla[strona]);
    dsSprJed->setDataSet(m_strony[strona]->Jednostki());
    fmGrupySprPomocnicze::UstawSzerokosci(*dbgSprS);
    fmGrupySprPomocnicze::UstawSzerokosci(*dbgSprJed);
}

void TfrmGrupySpr::cmbStronaChange()
{
    const int n = cmbStrona->currentIndex();
    // Covers an empty selection (-1) and keeps the index within the three pages.
    if (n < 0 || n > 2)
        return;
    PokazStrone(n);
}

// Both accessors follow m_strona, so their result changes with each PokazStrone and should not be
// kept across a page switch.
TTabelaJednostek* TfrmGrupySpr::JednostkiNaEkranie() const { return m_strony[m_strona]->Jednostki(); }
db::MemTable* TfrmGrupySpr::SumyNaEkranie() const { return m_strony[m_strona]->Sumy(); }

// Every row passes while the button is up or the text is empty. Otherwise NAZWA must contain the
// text, whatever the case: "szk" keeps "Szkoła nr 1". The names must therefore have been filled in
// before.
bool TfrmGrupySpr::mtbSprJedFilterRecord(const db::DataSet& jednostki) const
{
    if (!btnFiltruj->isChecked() || m_filtr.isEmpty())
        return true;
    return text::upper(jednostki.FieldByName(QStringLiteral("NAZWA")).AsString()).contains(text::upper(m_filtr));
}

void TfrmGrupySpr::edNazwaChange()
{
    // The text is stored even when the table is closed, so it is ready for a later filtering.
    m_filtr = edNazwa->text();
    TTabelaJednostek* t = JednostkiNaEkranie();
    if (!t->Active())
        return;
    // The first edit turns filtering on, and later ones only refresh the rows. While the button is
    // up the handler still lets every row through.
    if (t->Filtered())
        t->Refresh();
    else
        t->SetFiltered(true);
}

void TfrmGrupySpr::edNazwaExit()
{
    if (JednostkiNaEkranie()->Active())
        JednostkiNaEkranie()->Refresh();
}

// Qt changes the state of a checkable button before it emits clicked, so the filter handler
// already sees the new state during this refresh.
void TfrmGrupySpr::btnFiltrujClick()
{
    if (JednostkiNaEkranie()->Active())
        JednostkiNaEkranie()->Refresh();
}

// Works on the page shown, which is why LiczSumy calls it after PokazStrone.
void TfrmGrupySpr::WylaczFiltr()
{
    TTabelaJednostek* t = JednostkiNaEkranie();
    if (t->Active())
        t->SetFiltered(false);
    if (btnFiltruj->isChecked())
        btnFiltrujClick();
}

// Writes the expand flag into the sums of the visible page, record by record. The controls are
// disabled for the walk so that the grid does not follow each step, and the bookmark brings the
// user back to the sum selected before.
void TfrmGrupySpr::UstawRozwin(bool wartosc)
{
    db::MemTable* sumy = SumyNaEkranie();
    if (!sumy->Active() || sumy->IsEmpty())
        return;
    sumy->DisableControls();
    const db::Bookmark miejsce = sumy->GetBookmark();
    try {
        // The field index is looked up once for the whole loop. ROZWIN is the one field of the
        // sums that UstawWygladPol leaves writable.
        const int rozwin = sumy->fieldIndex(QStringLiteral("ROZWIN"));
        for (sumy->First(); !sumy->Eof(); sumy->Next()) {
            sumy->Edit();
            sumy->setFieldValue(rozwin, wartosc);
            sumy->Post();
        }
        if (sumy->BookmarkValid(miejsce))
            sumy->GotoBookmark(miejsce);
    } catch (...) {
        // The controls must come back before the exception leaves, or the grid would stay cut off
        // from the table.
        sumy->EnableControls();
        throw;
    }
    sumy->EnableControls();
}

void TfrmGrupySpr::Zaznaczwszystkie1Click() { UstawRozwin(true); }
void TfrmGrupySpr::Odznaczwszystkie1Click() { UstawRozwin(false); }

void OtworzGrupySpr(const QString& typ)
{
    // The window lives on the stack: exec() returns when it is closed, and its tables and pages go
    // with it. Its constructor has already read the year and period that WypelnijListy needs for
    // the group query.
    TfrmGrupySpr okno(QApplication::activeWindow());
    okno.WypelnijListy();
    okno.UstawTypSpr(typ);
    okno.exec();
}
