/*
 * Lets the user choose a source, a grouping order and optional filters, and has the data module
 * print, export or copy the paragraph summary built from them. The constructor opens the period's
 * dictionaries and lays them out as grids on four filter tabs. A Wybor record ties a grid to its
 * selection table and its edit; toggling a row changes the table, and the edit and the green rows
 * are then read back from it. The output methods call PrzekazWybor before they start the data
 * module, which works on the choice stored in it. MorvikWE runs the window modally.
 */
#include "MorvikFM.h"

#include "MorvikDM.h"

#include "framework/printing/PokazRaport.h"

#include "core/data/FQutilsZapytania.h"
#include "core/data/dmMainQV.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"
#include "core/ui/PleaseWait2.h"
#include "core/ui/SzerokosciKolumn.h"
#include "core/ui/SzybkieSzukanieFM.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace morvik_fm {

// Given to ZglosBlad by SkopiujZestawienie as the place of the error, where the other calls give a
// method name.
const char* const kIdSchowek = "{A7C3E915-4D2B-4F80-9E6A-0B5D3F8C2E51}";
// The toggling keys named here are the ones handled by the callbacks in NowyGrid, so the text and
// the callbacks have to change together.
const QString kPodpowiedzGrida = QStringLiteral("Zaznaczenie wiersza: Enter, spacja lub dwuklik myszą.\r\nSzybkie wyszukiwanie: F3");
const QString kOkno = QStringLiteral("Błąd w trakcie tworzenia okna zestawienia paragrafów w jednostkach.");
// Keeps dictionary rows whose validity overlaps the report period; a null date leaves that side
// open. For a period from 1 January to 31 March, a row starting on 1 March with no end passes, and
// a row that ended on 31 December before it does not. Both OR pairs are bracketed, so further
// conditions can be appended with AND, as the QVDOP query does.
const QString kWazny = QStringLiteral("(DPOCZ IS NULL OR DPOCZ <= :DKON) AND (DKON IS NULL OR DKON >= :DPOCZ)");

void Pogrub(QWidget* w, bool gruby)
{
    QFont f = w->font();
    f.setBold(gruby);
    w->setFont(f);
}

} // namespace morvik_fm

// One filter list of the window. The record is owned by m_wybory, while the grid, the tables and
// the edit it points to belong to their Qt parents.
struct TMorvikOkno::Wybor {
    ui::DataGrid* grid = nullptr;
    // Name of the code column, which must be the same in the grid's dataset and in the selection
    // table, since both are searched by it.
    QString pole;
    db::MemTable* tabelaD = nullptr;   // the selection (of incomes when there are two)
    db::MemTable* tabelaW = nullptr;   // of expenditures, or none
    QLineEdit* edit = nullptr;
};

// The order of the steps matters: the queries take their period from Dane, the grids need open
// queries, and UstawTryb at the end needs the tabs, selections and check box that it switches.
TMorvikOkno::TMorvikOkno(QWidget* owner) : ui::Dialog(owner)
{
    using namespace morvik_fm;
    setObjectName(QStringLiteral("MorvikOkno"));
    setWindowTitle(QStringLiteral("Zestawienia paragrafów w jednostkach"));
    setMinimumSize(780, 560);
    try {
        Dane = new TMorvikDane(this);
        // Incomes and expenditures get separate tables for paragraphs and fourth digits, so a
        // choice made for one source is still there after switching to the other and back.
        MemParD = NowaTabelaWyboru(QStringLiteral("PAR"), false);
        MemParW = NowaTabelaWyboru(QStringLiteral("PAR"), false);
        MemPar4D = NowaTabelaWyboru(QStringLiteral("PAR4"), false);
        MemPar4W = NowaTabelaWyboru(QStringLiteral("PAR4"), false);
        MemJednostki = NowaTabelaWyboru(QStringLiteral("ID_QV"), true);
        MemDzialy = NowaTabelaWyboru(QStringLiteral("DZIAL"), false);
        MemRozdzialy = NowaTabelaWyboru(QStringLiteral("ROZDZIAL"), false);

        // Creates and opens one dictionary query. The flag okres must be true exactly when the SQL
        // contains kWazny, because only then do the parameters DPOCZ and DKON exist.
        const auto slownik = [this](const QString& nazwa, const QString& sql, bool okres) {
            auto* q = new db::SqlQuery(dtmMainQV->DB_QV(), this);
            q->SetName(nazwa);
            q->SetSQL(sql);
            if (okres) {
                q->ParamByName(QStringLiteral("DPOCZ")).SetAsDate(Dane->DataPocz());
                q->ParamByName(QStringLiteral("DKON")).SetAsDate(Dane->DataKonc());
            }
            // Only the QVDOP query has this parameter, hence FindParam with a null test instead of
            // ParamByName.
            if (db::Param* p = q->FindParam(QStringLiteral("ID_VEK")))
                p->SetAsInteger(Dane->IdVek());
            // A dictionary that fails to open stops the whole construction; the abort is caught at
            // the end of the constructor.
            if (!OtworzTabele(q))
                RaiseAbort(QString());
            return q;
        };
        S_PARD = slownik(QStringLiteral("S_PARD"), QStringLiteral("SELECT PAR, NAZWA FROM S_PARD WHERE ") + kWazny + QStringLiteral(" ORDER BY PAR"), true);
        S_PARW = slownik(QStringLiteral("S_PARW"), QStringLiteral("SELECT PAR, NAZWA FROM S_PARW WHERE ") + kWazny + QStringLiteral(" ORDER BY PAR"), true);
        S_PARD4 = slownik(QStringLiteral("S_PARD4"), QStringLiteral("SELECT PAR4, NAZWA FROM S_PARD4 ORDER BY PAR4"), false);
        S_PARW4 = slownik(QStringLiteral("S_PARW4"), QStringLiteral("SELECT PAR4, NAZWA FROM S_PARW4 ORDER BY PAR4"), false);
        // COALESCE guards both halves of the REGON, because in SQL joining a text with NULL gives
        // NULL and one missing half would blank the whole number.
        QVDOP = slownik(QStringLiteral("QVDOP"),
                        QStringLiteral("SELECT ID_QV, URZAD, COALESCE(REGON, '') || COALESCE(REGON_2, '') AS REGON, TYP_QV FROM QVDOP WHERE ") + kWazny +
                            QStringLiteral(" AND ID_VEK = :ID_VEK ORDER BY TYP_QV DESC, URZAD"),
                        true);
        S_DZIAL = slownik(QStringLiteral("S_DZIAL"), QStringLiteral("SELECT DZIAL, NAZWA FROM S_DZIAL WHERE ") + kWazny + QStringLiteral(" ORDER BY DZIAL"), true);
        S_ROZDZ = slownik(QStringLiteral("S_ROZDZ"),
                          QStringLiteral("SELECT DZIAL, ROZDZIAL, NAZWA FROM S_ROZDZ WHERE ") + kWazny + QStringLiteral(" ORDER BY ROZDZIAL"), true);

        auto* glowny = new QVBoxLayout(this);
        auto* okres = new QHBoxLayout;
        okres->addWidget(new QLabel(QStringLiteral("Okres sprawozdawczy: "), this));
        // Rok() supplies the last two digits of the year, so "24" is shown as "2024".
        auto* rok = new QLineEdit(QStringLiteral("20") + Dane->Rok(), this);
        rok->setReadOnly(true);
        auto* okresTekst = new QLineEdit(NazwaOkresuArabska(Dane->Okres()), this);
        okresTekst->setReadOnly(true);
        okres->addWidget(rok);
        okres->addWidget(okresTekst);
        okres->addStretch();
        Zamknij = new QPushButton(QStringLiteral("Zam&knij"), this);
        connect(Zamknij, &QPushButton::clicked, this, &QDialog::reject);
        okres->addWidget(Zamknij);
        glowny->addLayout(okres);

        auto* zrodlo = new QGroupBox(QStringLiteral(" Źródło zestawienia: "), this);
        auto* zl = new QHBoxLayout(zrodlo);
        DW = new QButtonGroup(this);
        // The button ids follow the order of the texts: 0 for incomes, 1 for expenditures. Zrodlo
        // turns id 1 into "W", so the order must not change on its own.
        int i = 0;
        for (const char* t : {"DOCHODY", "WYDATKI"}) {
            auto* rb = new QRadioButton(QString::fromUtf8(t), zrodlo);
            DW->addButton(rb, i++);
            zl->addWidget(rb);
        }
        DW->button(0)->setChecked(true);
        // idClicked comes only from a user's click, so the preset above does not call DWClick.
        // None is needed, since the first two grids start on the income dictionaries.
        connect(DW, &QButtonGroup::idClicked, this, [this](int) { DWClick(); });
        glowny->addWidget(zrodlo);

        auto* grupowanie = new QGroupBox(QStringLiteral(" Porządek grupowania danych: "), this);
        auto* gl = new QHBoxLayout(grupowanie);
        Grupowanie = new QButtonGroup(this);
        // The ids 0, 1 and 2 given here become Dane->Uklad in PrzekazWybor, and ZapisDoXLS picks
        // the export by them, so a new order of these texts would change the meaning of the
        // layouts.
        i = 0;
        for (const char* t : {"Jednostka - Dział - Rozdział", "Dział - Rozdział - Jednostka", "Dział - Rozdział"}) {
            auto* rb = new QRadioButton(QString::fromUtf8(t), grupowanie);
            Grupowanie->addButton(rb, i++);
            gl->addWidget(rb);
        }
        Grupowanie->button(0)->setChecked(true);
        glowny->addWidget(grupowanie);

        glowny->addWidget(new QLabel(QStringLiteral("Filtrowanie danych:"), this));
        Zakladki = new QTabWidget(this);
        glowny->addWidget(Zakladki, 1);

        // One selection: its edit, its "Wyczyść" button and its grid.
        const auto blok = [this](QWidget* rodzic, QVBoxLayout* l, ui::DataGrid* grid, QLineEdit*& edit, const QString& pole,
                                 db::MemTable* d, db::MemTable* w, const QString& podpowiedz, int zakladka) {
            auto* wiersz = new QHBoxLayout;
            // edit is a reference to the window's own pointer, so the new widget is stored in the
            // member named by the caller.
            edit = new QLineEdit(rodzic);
            edit->setReadOnly(true);
            auto* wyczysc = new QPushButton(QStringLiteral("Wyczyść"), rodzic);
            wyczysc->setToolTip(podpowiedz);
            wiersz->addWidget(edit, 1);
            wiersz->addWidget(wyczysc);
            l->addLayout(wiersz);
            l->addWidget(grid, 1);
            auto* wybor = new Wybor{grid, pole, d, w, edit};
            // The position in this list is the selection's number: paragraphs 0, fourth digits 1,
            // units 2, chapters 3, sections 4. UstawTryb, DWClick and PrzekazWybor rely on these
            // numbers, so the calls of blok must keep their order.
            m_wybory << wybor;
            const int ktory = int(m_wybory.size()) - 1;
            connect(wyczysc, &QPushButton::clicked, this, [this, ktory] { Wyczysc(ktory); });
            // UstawTryb enables and disables these widgets together when the tab changes between
            // all and chosen.
            m_panele[zakladka] << edit << wyczysc << grid;
        };
        const auto para = [this](QWidget* rodzic, QHBoxLayout* l, QRadioButton*& wszystkie, QRadioButton*& wybrane, const QString& tekst,
                                 int zakladka) {
            wszystkie = new QRadioButton(tekst, rodzic);
            wybrane = new QRadioButton(QStringLiteral("wybrane:"), rodzic);
            // The explicit group makes the two buttons exclude each other, whatever other buttons
            // share their parent.
            auto* grupa = new QButtonGroup(rodzic);
            grupa->addButton(wszystkie);
            grupa->addButton(wybrane);
            wszystkie->setChecked(true);
            l->addWidget(wszystkie);
            l->addWidget(wybrane);
            // clicked is sent for a user's click and not for setChecked, so UstawTryb can set both
            // buttons without calling itself again.
            connect(wszystkie, &QRadioButton::clicked, this, [this, zakladka] { UstawTryb(zakladka, true); });
            connect(wybrane, &QRadioButton::clicked, this, [this, zakladka] { UstawTryb(zakladka, false); });
        };

        // Paragraphs and fourth digits.
        auto* strona = new QWidget;
        auto* sl = new QVBoxLayout(strona);
        auto* radia = new QHBoxLayout;
        para(strona, radia, ParWszystkie, ParWybrane, QStringLiteral("wszystkie"), 0);
        radia->addStretch();
        sl->addLayout(radia);
        auto* splitter = new QSplitter(strona);
        sl->addWidget(splitter, 1);
        auto* lewa = new QWidget(splitter);
        auto* ll = new QVBoxLayout(lewa);
        GridParagrafy = NowyGrid(S_PARD, {{QStringLiteral("PAR"), QStringLiteral("PARAGRAF")}, {QStringLiteral("NAZWA"), QStringLiteral("NAZWA PARAGRAFU")}});
        // The data sources of the first two grids are kept because DWClick later puts another
        // dictionary under the same grid.
        m_srcPar = GridParagrafy->dataSource();
        blok(lewa, ll, GridParagrafy, EditParagrafy, QStringLiteral("PAR"), MemParD, MemParW, QStringLiteral("Wyczyść wybór paragrafów"), 0);
        auto* prawa = new QWidget(splitter);
        auto* pl = new QVBoxLayout(prawa);
        GridCzwarte = NowyGrid(S_PARD4, {{QStringLiteral("PAR4"), QStringLiteral("4-ta CYFRA")}, {QStringLiteral("NAZWA"), QStringLiteral("OPIS")}});
        m_srcPar4 = GridCzwarte->dataSource();
        blok(prawa, pl, GridCzwarte, EditCzwarte, QStringLiteral("PAR4"), MemPar4D, MemPar4W, QStringLiteral("Wyczyść wybór czwartej cyfry paragrafów"), 0);
        Zakladki->addTab(strona, QStringLiteral("Paragrafy"));

        strona = new QWidget;
        sl = new QVBoxLayout(strona);
        radia = new QHBoxLayout;
        para(strona, radia, JedWszystkie, JedWybrane, QStringLiteral("wszystkie,"), 1);
        ZGrupami = new QCheckBox(QStringLiteral("łącznie z grupami jednostek "), strona);
        QFont f = ZGrupami->font();
        f.setBold(true);
        f.setItalic(true);
        ZGrupami->setFont(f);
        // Position 1 puts the check box between the two radio buttons, so it reads on from the
        // label "wszystkie,".
        radia->insertWidget(1, ZGrupami);
        radia->addStretch();
        sl->addLayout(radia);
        GridJednostki = NowyGrid(QVDOP, {{QStringLiteral("ID_QV"), QStringLiteral("IDENT.")},
                                         {QStringLiteral("URZAD"), QStringLiteral("NAZWA")},
                                         {QStringLiteral("REGON"), QStringLiteral("REGON")},
                                         {QStringLiteral("TYP_QV"), QStringLiteral("TYP")}});
        blok(strona, sl, GridJednostki, EditJednostki, QStringLiteral("ID_QV"), MemJednostki, nullptr, QStringLiteral("Wyczyść wybór jednostek"), 1);
        Zakladki->addTab(strona, QStringLiteral("Jednostki"));

        strona = new QWidget;
        sl = new QVBoxLayout(strona);
        radia = new QHBoxLayout;
        para(strona, radia, DzWszystkie, DzWybrane, QStringLiteral("wszystkie"), 2);
        radia->addStretch();
        sl->addLayout(radia);
        GridDzialy = NowyGrid(S_DZIAL, {{QStringLiteral("DZIAL"), QStringLiteral("DZIAŁ")}, {QStringLiteral("NAZWA"), QStringLiteral("NAZWA DZIAŁU")}});
        blok(strona, sl, GridDzialy, EditDzialy, QStringLiteral("DZIAL"), MemDzialy, nullptr, QStringLiteral("Wyczyść wybór działów"), 2);
        Zakladki->addTab(strona, QStringLiteral("Działy"));

        strona = new QWidget;
        sl = new QVBoxLayout(strona);
        radia = new QHBoxLayout;
        para(strona, radia, RozWszystkie, RozWybrane, QStringLiteral("wszystkie"), 3);
        radia->addStretch();
        sl->addLayout(radia);
        GridRozdzialy = NowyGrid(S_ROZDZ, {{QStringLiteral("DZIAL"), QStringLiteral("DZIAŁ")},
                                           {QStringLiteral("ROZDZIAL"), QStringLiteral("ROZDZIAŁ")},
                                           {QStringLiteral("NAZWA"), QStringLiteral("NAZWA ROZDZIAŁU")}});
        blok(strona, sl, GridRozdzialy, EditRozdzialy, QStringLiteral("ROZDZIAL"), MemRozdzialy, nullptr, QStringLiteral("Wyczyść wybór rozdziałów"), 3);
        Zakladki->addTab(strona, QStringLiteral("Rozdziały"));

        auto* przyciski = new QHBoxLayout;
        Wydruk = new QPushButton(QStringLiteral("WYDRUK"), this);
        Wydruk->setToolTip(QStringLiteral("Podgląd wydruku zestawienia"));
        Zapis = new QPushButton(QStringLiteral("ZAPIS"), this);
        Zapis->setToolTip(QStringLiteral("Zapis zestawienia do pliku MS-Excel"));
        WydrukDesign = new QPushButton(QStringLiteral("Projekt wydruku"), this);
        Schowek = new QPushButton(QStringLiteral("Skopiuj do schowka"), this);
        for (QPushButton* b : {Wydruk, Zapis, WydrukDesign, Schowek})
            przyciski->addWidget(b);
        przyciski->addStretch();
        glowny->addLayout(przyciski);
        connect(Wydruk, &QPushButton::clicked, this, &TMorvikOkno::WydrukClick);
        connect(WydrukDesign, &QPushButton::clicked, this, &TMorvikOkno::WydrukDesignClick);
        connect(Zapis, &QPushButton::clicked, this, &TMorvikOkno::ZapisClick);
        connect(Schowek, &QPushButton::clicked, this, &TMorvikOkno::SchowekKlawiszClick);
        StatusBarGlowny = new QStatusBar(this);
        glowny->addWidget(StatusBarGlowny);

        WydrukDesign->setVisible(CzyPrzelacznikFrf());
        // Brings the tabs to their starting state: everything included, empty selections and
        // disabled grids.
        for (int z = 0; z < 4; ++z)
            UstawTryb(z, true);
    } catch (...) {
        // The failure is reported here and then turned into an abort, so the caller gets no
        // half-built window.
        ZglosBlad(QStringLiteral("TMorvikOkno.Create"), kOkno, true, QString(), true);
        RaiseAbort(QString());
    }
}

// The Wybor records are plain structs without a Qt parent and have to be deleted by hand. Dane is
// deleted before the base class removes the remaining children, and an exception from it is
// swallowed because none may leave a destructor.
TMorvikOkno::~TMorvikOkno()
{
    qDeleteAll(m_wybory);
    try {
        delete Dane;
    } catch (...) {
    }
    Dane = nullptr;
}

// Builds an empty one-column table that holds the chosen codes of one dictionary. Text codes get 5
// characters for ROZDZIAL, 1 for PAR4 and 3 for the others; units are stored as integers.
db::MemTable* TMorvikOkno::NowaTabelaWyboru(const QString& pole, bool liczba)
{
    auto* t = new db::MemTable(this);
    t->SetName(QStringLiteral("Mem") + pole);
    if (liczba)
        t->AddField(pole, db::FieldType::Integer);
    else
        t->AddField(pole, db::FieldType::String, pole == QLatin1String("ROZDZIAL") ? 5 : pole == QLatin1String("PAR4") ? 1 : 3);
    // The unique index keeps a code from being stored twice, and setting it as the current index
    // gives the ascending order in which Kody lists the codes.
    t->AddIndex(QStringLiteral("KOD"), pole, db::UniqueIndex);
    t->CreateTable();
    t->SetIndexName(QStringLiteral("KOD"));
    return t;
}

// Creates a grid over one dictionary, with wide columns for NAZWA and URZAD and narrow ones for
// codes. The callbacks look up the Wybor record at run time, because the grid exists before blok
// registers it.
ui::DataGrid* TMorvikOkno::NowyGrid(db::SqlQuery* q, const QList<QPair<QString, QString>>& kolumny)
{
    auto* grid = new ui::DataGrid(this);
    grid->setDataSource(new db::DataSource(q, grid));
    QList<ui::GridColumn> k;
    for (const auto& [pole, tytul] : kolumny)
        k << ui::GridColumn::of(pole, tytul, pole == QLatin1String("NAZWA") || pole == QLatin1String("URZAD") ? 360 : 70, true);
    grid->setColumns(k);
    PilnujSzerokosciTytulow(grid);
    grid->setOptions(ui::GridOption::Titles | ui::GridOption::ColLines | ui::GridOption::RowLines);
    grid->setToolTip(morvik_fm::kPodpowiedzGrida);
    grid->OnDblClick = [this](ui::DataGrid& g) { PrzelaczWiersz(&g); };
    grid->OnKeyDown = [this](ui::DataGrid& g, int& key, Qt::KeyboardModifiers) {
        // Quick search gets the key first; only a key it leaves alone can toggle a row.
        if (SzybkieSzukanieKeyDown(this, &g, key))
            return;
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            // The toggle works on the current row, so it has to come before Next. Moving on
            // afterwards lets repeated presses of Space mark consecutive rows.
            PrzelaczWiersz(&g);
            if (g.dataSet())
                g.dataSet()->Next();
        }
    };
    grid->OnGetCellParams = [this](ui::DataGrid& g, db::Field*, int row, ui::CellParams& p, bool) {
        // A grid without a Wybor record yet, or one with a closed dataset, is painted with its
        // default look.
        Wybor* w = WyborGrida(&g);
        db::DataSet* ds = g.dataSet();
        if (!w || !ds || !ds->Active())
            return;
        // The code is read by the painted row's number and not from the current record, since
        // painting covers rows other than the current one.
        const QString kod = ds->valueAt(row, ds->FieldByName(w->pole).Index()).toString().trimmed();
        if (Kody(TabelaWyboru(*w)).contains(kod))
            p.background = QColor(0x00, 0xFF, 0x00);
        // Units of type "G" are shown in italics, whether or not they are selected.
        if (&g == GridJednostki && ds->valueAt(row, ds->FieldByName(QStringLiteral("TYP_QV")).Index()).toString().trimmed() == QLatin1String("G"))
            p.font.setItalic(true);
    };
    return grid;
}

TMorvikOkno::Wybor* TMorvikOkno::WyborGrida(ui::DataGrid* grid) const
{
    for (Wybor* w : m_wybory)
        if (w->grid == grid)
            return w;
    return nullptr;
}

// Picks the table that the current source works on. Selections without a tabelaW share one table
// for both sources.
db::MemTable* TMorvikOkno::TabelaWyboru(const Wybor& w) const
{
    return w.tabelaW && Zrodlo() == QLatin1String("W") ? w.tabelaW : w.tabelaD;
}

// Reads column 0, which is the only column of a selection table, and gives an empty list for an
// empty table.
QStringList TMorvikOkno::Kody(db::MemTable* tabela)
{
    QStringList kody;
    const int pole = 0;
    for (int i = 0; i < tabela->RecordCount(); ++i)
        kody << tabela->valueAt(i, pole).toString().trimmed();
    return kody;
}

// Must follow each change of a selection table or of the source: the edit holds a copy of the
// codes, and the row colours change only when the grid is painted again.
void TMorvikOkno::OdswiezEdit(const Wybor& w)
{
    w.edit->setText(Kody(TabelaWyboru(w)).join(QStringLiteral(", ")));
    w.grid->viewport()->update();
}

// Toggles the code of the current row: the first call for paragraph 401 adds it to the table, the
// second one removes it. An empty or closed dictionary is ignored.
void TMorvikOkno::PrzelaczWiersz(ui::DataGrid* grid)
{
    Wybor* w = WyborGrida(grid);
    db::DataSet* ds = grid->dataSet();
    if (!w || !ds || !ds->Active() || ds->IsEmpty())
        return;
    db::MemTable* t = TabelaWyboru(*w);
    const db::Field& f = ds->FieldByName(w->pole);
    const QString kod = f.AsString().trimmed();
    // The search value must have the type of the table's field: an integer for units, trimmed text
    // for the other codes.
    const QVariant wartosc = w->pole == QLatin1String("ID_QV") ? QVariant(f.AsInteger()) : QVariant(kod);
    if (t->Locate(w->pole, wartosc)) {
        t->Delete();
    } else {
        t->Append();
        t->FieldByName(w->pole).SetValue(wartosc);
        t->Post();
    }
    OdswiezEdit(*w);
}

// Empties the selection of the current source by creating the table anew, then sets the index
// again as NowaTabelaWyboru does, so that the codes stay sorted.
void TMorvikOkno::Wyczysc(int ktory)
{
    const Wybor& w = *m_wybory.at(ktory);
    db::MemTable* t = TabelaWyboru(w);
    t->Close();
    t->CreateTable();
    t->SetIndexName(QStringLiteral("KOD"));
    OdswiezEdit(w);
}

// Switches one tab between all and chosen. Going to all empties the tab's selections, so returning
// to chosen starts from nothing; going to chosen leaves the tables as they are.
void TMorvikOkno::UstawTryb(int zakladka, bool wszystkie)
{
    QRadioButton* pary[4][2] = {{ParWszystkie, ParWybrane}, {JedWszystkie, JedWybrane}, {DzWszystkie, DzWybrane}, {RozWszystkie, RozWybrane}};
    QRadioButton* rbWszystkie = pary[zakladka][0];
    QRadioButton* rbWybrane = pary[zakladka][1];
    if (wszystkie) {
        // Only the current source's paragraphs are cleared.
        for (int i = 0; i < m_wybory.size(); ++i) {
            // Turns a selection number into its tab: 0 and 1 both belong to tab 0, then 2 gives 1,
            // 3 gives 2 and 4 gives 3.
            const int zak = i < 2 ? 0 : i - 1;
            if (zak == zakladka)
                Wyczysc(i);
        }
    }
    rbWszystkie->setChecked(wszystkie);
    rbWybrane->setChecked(!wszystkie);
    morvik_fm::Pogrub(rbWszystkie, wszystkie);
    morvik_fm::Pogrub(rbWybrane, !wszystkie);
    for (QWidget* w : m_panele[zakladka])
        w->setEnabled(!wszystkie);
    // Only the units tab has the group check box, which can be changed just while all units are
    // taken. Its tick is left as it was when it is disabled.
    if (zakladka == 1) {
        QFont f = ZGrupami->font();
        f.setBold(wszystkie);
        ZGrupami->setFont(f);
        ZGrupami->setEnabled(wszystkie);
    }
}

// Anything but button 1 counts as incomes, including a group that has not been created yet.
QString TMorvikOkno::Zrodlo() const
{
    return DW && DW->checkedId() == 1 ? QStringLiteral("W") : QStringLiteral("D");
}

// Puts the other source's dictionaries under the first two grids and shows that source's own
// selections. The remaining tabs do not depend on the source.
void TMorvikOkno::DWClick()
{
    const bool w = Zrodlo() == QLatin1String("W");
    m_srcPar->setDataSet(w ? S_PARW : S_PARD);
    m_srcPar4->setDataSet(w ? S_PARW4 : S_PARD4);
    OdswiezEdit(*m_wybory.at(0));
    OdswiezEdit(*m_wybory.at(1));
}

// Copies the state of the window into the data module. It has to run before each output, since the
// module is not told about single clicks.
void TMorvikOkno::PrzekazWybor()
{
    Dane->Zrodlo = Zrodlo();
    Dane->Uklad = Grupowanie->checkedId();
    WyborZestawieniaParagrafow& w = Dane->Wybor;
    // Starting from a fresh record drops the filters of the previous run; a tab set to all then
    // simply leaves its list empty.
    w = WyborZestawieniaParagrafow();
    if (ParWybrane->isChecked()) {
        w.Paragrafy = Kody(TabelaWyboru(*m_wybory.at(0)));
        w.CzwarteCyfry = Kody(TabelaWyboru(*m_wybory.at(1)));
    }
    if (JedWybrane->isChecked())
        for (const QString& k : Kody(MemJednostki))
            w.Jednostki << k.toInt();
    if (DzWybrane->isChecked())
        w.Dzialy = Kody(MemDzialy);
    if (RozWybrane->isChecked())
        w.Rozdzialy = Kody(MemRozdzialy);
    // The flag is passed beside the list, so that chosen units with nothing marked can be told
    // from all units; both give an empty list.
    w.JednostkiWybrane = JedWybrane->isChecked();
    w.ZGrupami = ZGrupami->isChecked();
}

void TMorvikOkno::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Puts the keyboard focus on the chosen source, or on incomes if none is checked.
    if (DW && DW->button(0))
        (DW->checkedButton() ? DW->checkedButton() : DW->button(0))->setFocus();
}

// Shared by the preview and the design button, which differ only in projekt. The wait window shows
// no bars and no cancel question here.
void TMorvikOkno::Drukuj(bool projekt)
{
    try {
        PleaseWait2Utworz(StatusBarGlowny, this);
        if (TPleaseWait2Frm* p = PleaseWait2Frm()) {
            p->SchowajPaski();
            p->SchowajCzyPrzerwac();
            p->UstawKomentarz(QString());
            p->Wyswietl();
        }
        PrzekazWybor();
        Dane->Drukuj(projekt);
    } catch (...) {
        ZglosBlad(QStringLiteral("TMorvikOkno.Drukuj"), QStringLiteral("Błąd w trakcie tworzenia podglądu wydruku."), true, QString(), true);
    }
    // Placed after the catch, so the wait window is closed after a reported error as well as after
    // success.
    PleaseWait2Zamknij();
}

void TMorvikOkno::WydrukClick() { Drukuj(false); }
void TMorvikOkno::WydrukDesignClick() { Drukuj(true); }

void TMorvikOkno::ZapisDoXLS()
{
    try {
        PleaseWait2Utworz(StatusBarGlowny, this);
        if (TPleaseWait2Frm* p = PleaseWait2Frm()) {
            p->PokazProcenty();
            p->UstawKomentarz(QString());
            p->SchowajPasek2();
        }
        PrzekazWybor();
        // Uklad is read only after PrzekazWybor has set it from the radio buttons; before that it
        // would still hold the layout of the previous run.
        if (Dane->Uklad == 0)
            Dane->ZapisDoXLS_JDR();
        else
            Dane->ZapisDoXLS();
    } catch (...) {
        ZglosBlad(QStringLiteral("TMorvikOkno.ZapisDoXLS"), QStringLiteral("Błąd w trakcie zapisu zestawienia do pliku Ms-Excel."), true, QString(), true);
    }
    PleaseWait2Zamknij();
}

void TMorvikOkno::ZapisClick() { ZapisDoXLS(); }

// Follows the same steps as the export, but the data module puts the result on the clipboard and
// chooses nothing by layout here.
void TMorvikOkno::SkopiujZestawienie()
{
    try {
        PleaseWait2Utworz(StatusBarGlowny, this, this);
        if (TPleaseWait2Frm* p = PleaseWait2Frm()) {
            p->PokazProcenty();
            p->UstawKomentarz(QString());
            p->SchowajPasek2();
        }
        PrzekazWybor();
        Dane->SkopiujDoSchowka();
    } catch (...) {
        ZglosBlad(QLatin1String(morvik_fm::kIdSchowek), QStringLiteral("Błąd w trakcie kopiowania zestawienia do schowka windowsowego."), true,
                  QString(), true);
    }
    PleaseWait2Zamknij();
}

void TMorvikOkno::SchowekKlawiszClick() { SkopiujZestawienie(); }

void MorvikWE()
{
    try {
        // The smart pointer destroys the window when the dialog ends or throws, without waiting
        // for its Qt parent. An abort raised in the constructor also ends in the catch below.
        std::unique_ptr<TMorvikOkno> okno;
        okno = std::make_unique<TMorvikOkno>(QApplication::activeWindow());
        okno->exec();
    } catch (...) {
        ZglosBlad(QStringLiteral("MorvikFM.MorvikWE"), morvik_fm::kOkno, true, QString(), true);
    }
}
