// The Rb-UN and Rb-UZ entry window: its controls, the base's operations, the sum rows, the keys,
// the rounded views, and the openers.

#include "reports/rb50_zz_debt_unz/unz/UNZ.h"

#include "reports/rb50_zz_debt_unz/unz/dmSprawQV_UNZ.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/uFiltryWprowadzania.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/WidokiPozycji.h"
#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/entry/PasekWersji.h"
#include "framework/printing/TekstZaokraglenia.h"

#include "core/data/FQutilsSprawozdania.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/Zaokraglenia.h"
#include "core/ui/PleaseWait2.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/DropDownToolButton.h"
#include "platform/ui/FieldBinders.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// The type makes the template names: "UN" gives qv_UN.frf and qv_UN_epodpis.frf for the e-signed
// print. The layout is built before the module's hooks are set, since the hooks work on the pages
// and grids.
TfrmUNZ::TfrmUNZ(const QString& typ, QWidget* parent)
    : TfrmInpRb3xQV(typ, QStringLiteral("qv_") + typ + QStringLiteral(".frf"), QStringLiteral("qv_") + typ + QStringLiteral("_epodpis.frf"),
                    parent)
{
    ModulUNZ = dtmSprawQV_UNZ;
    Modul = ModulUNZ;
    // Unlike the other Rb-3x windows, its METRYKA rows leave a cell between label and value.
    UkladMetrykiArkusza = UkladMetryki::ZPustaKomorka;
    // The window keeps no modified mark and asks nothing of the group's sums on opening ("Sumuj QV"
    // takes them on request); "Xlsx" is always there; there is no 2009 print.
    UstawZmiany(false);
    SumyGrupy = false;
    ZeszytZawsze = true;
    Przyciski->BtnView->setMenu(nullptr);
    btnXlsx->show();
    UtworzUklad();
    resize(900, 640);
    frReport1().setVariableHandler([this](const QString& nazwa) { return frReport1GetValue(nazwa); });
    if (ModulUNZ) {
        // The hooks tie the window to the module: sums after a row is posted, pages split from the
        // body after a load, and pages merged back before a save. They capture this, so the
        // destructor has to clear them.
        ModulUNZ->PrzeliczPoZapisie = [this] { PrzeliczSumy(); };
        ModulUNZ->PoWczytaniu = [this] { RozdzielStrony(); };
        ModulUNZ->PrzedZapisem = [this] { ScalStrony(); };
        // A version may already be loaded when the window is made, and its sum rows must be known
        // before the first cell is drawn or edited.
        if (ModulUNZ->MemUNZ->Active())
            m_drzewo.BudujListySum(*ModulUNZ->MemUNZ);
    }
}

TfrmUNZ::~TfrmUNZ()
{
    silenceChildren();
    if (ModulUNZ) {
        // The hooks point into this window; left in place, the module's next load or save would
        // call a destroyed object.
        ModulUNZ->PrzeliczPoZapisie = nullptr;
        ModulUNZ->PoWczytaniu = nullptr;
        ModulUNZ->PrzedZapisem = nullptr;
        // Left on, so that nothing recomputes sums for a window that is going away.
        ModulUNZ->WstrzymajSumy = true;
    }
}

void TfrmUNZ::UtworzUklad()
{
    auto* uklad = new QVBoxLayout(PanelDanych);
    uklad->setContentsMargins(0, 0, 0, 0);
    RoundCombo = new QComboBox(PanelDanych);
    RoundCombo->setObjectName(QStringLiteral("RoundCombo"));
    // The position in the list is the view number used throughout: 0 edits in grosze, 1 shows
    // złote, 2 shows thousands. Reordering the entries would change what Zaokraglenie and
    // ZaokraglijDane do.
    RoundCombo->addItems({QStringLiteral("(EDYCJA DANYCH) w groszach"), QStringLiteral("(TYLKO PODGLĄD) zaokrąglone do złotych"),
                          QStringLiteral("(TYLKO PODGLĄD) zaokrąglone do tysięcy złotych")});
    BtnSumujQV = new QToolButton(PanelDanych);
    BtnSumujQV->setObjectName(QStringLiteral("BtnSumujQV"));
    BtnSumujQV->setText(QStringLiteral("Sumuj QV"));
    BtnSumujQV->setToolTip(QStringLiteral("Sumy kwot z jednostek budżetowych wchodzących w skład grupy"));
    BtnEPodpis = new QToolButton(PanelDanych);
    BtnEPodpis->setObjectName(QStringLiteral("BtnEPodpis"));
    BtnEPodpis->setText(QStringLiteral("E-Podpis"));
    BtnEPodpis->setToolTip(QStringLiteral("Podgląd wydruku/wydruk sprawozdania e-podpisanego"));
    connect(BtnEPodpis, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { Drukuj(true); }); });
    auto* gora = new QHBoxLayout;
    gora->addWidget(RoundCombo);
    gora->addWidget(BtnSumujQV);
    gora->addStretch(1);
    gora->addWidget(BtnEPodpis);
    uklad->addLayout(gora);
    connect(BtnSumujQV, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { WstawSumyZGrupy(); }); });
    StronyRbU = new QTabWidget(PanelDanych);
    StronyRbU->setObjectName(QStringLiteral("StronyRbU"));
    uklad->addWidget(StronyRbU, 1);
    GridStr1A = DodajStrone(QStringLiteral(" Str.1 &A "),
                            TypSpr == QLatin1String("UN")
                                ? QStringLiteral(" A. Należności z tytułu papierów wartościowych wg wartości księgowej")
                                : QStringLiteral(" A. Zobowiązania z tytułu papierów wartościowych wg wartości księgowej"),
                            QStringLiteral("GridStr1A"), &TytulStr1A);
    Grid = GridStr1A;
    // Connected only after the first page and Grid exist, because adding the first tab to a
    // QTabWidget already emits currentChanged.
    connect(StronyRbU, &QTabWidget::currentChanged, this, [this](int strona) {
        WykonajAkcjeOkna([this, strona] {
            // The row left on the page behind is posted (and summed) first.
            ZapiszTabeleDanych(true);
            // Gridy lists the grids in the order of the tabs, so the page number picks the grid
            // directly; the check covers -1, sent when there is no page.
            const QList<ui::DataGrid*> gridy = Gridy();
            if (strona < 0 || strona >= gridy.size())
                return;
            Grid = gridy[strona];
            Przyciski->DBNavigator1->setDataSource(Grid->dataSource());
            Grid->setFocus(Qt::OtherFocusReason);
        });
    });
    // Connected after the entries are added, since filling an empty combo box moves its index from
    // -1 to 0 and would start a view change.
    connect(RoundCombo, &QComboBox::currentIndexChanged, this, [this](int i) { WykonajAkcjeOkna([this, i] { RoundComboChange(i); }); });
}

ui::DataGrid* TfrmUNZ::DodajStrone(const QString& podpis, const QString& tytul, const QString& nazwa, QLabel** etykieta)
{
    auto* strona = new QWidget(StronyRbU);
    auto* uklad = new QVBoxLayout(strona);
    uklad->setContentsMargins(2, 2, 2, 2);
    auto* naglowek = new QLabel(tytul, strona);
    // The first four letters, "Grid", are cut off: GridStr1A gets the title label TytulStr1A.
    naglowek->setObjectName(QStringLiteral("Tytul") + nazwa.mid(4));
    naglowek->setWordWrap(true);
    QFont f = naglowek->font();
    f.setBold(true);
    naglowek->setFont(f);
    uklad->addWidget(naglowek);
    auto* g = new ui::DataGrid(strona);
    g->setObjectName(nazwa);
    g->setOptions(ui::GridOption::Editing | ui::GridOption::Titles | ui::GridOption::ColLines | ui::GridOption::RowLines |
                  ui::GridOption::CancelOnExit);
    uklad->addWidget(g, 1);
    StronyRbU->addTab(strona, podpis);
    if (etykieta)
        *etykieta = naglowek;
    g->OnKeyDown = [this](ui::DataGrid& s, int& key, Qt::KeyboardModifiers m) { FormKeyDown(s, key, m); };
    g->OnKeyPress = [this](ui::DataGrid& s, QChar& ch) { FormKeyPress(s, ch); };
    g->OnGetCellParams = [this](ui::DataGrid& s, db::Field* pole, int w, ui::CellParams& p, bool) { GridGetCellParams(s, pole, w, p); };
    // The number and the name are the row's own: the cursor lands on the amount the clerk types.
    g->OnColEnter = [](ui::DataGrid& s, int) { NaKolumneKwoty(s); };
    // Asked for each cell: a closed version, a sum row or a computed total refuses editing.
    // PierwszaKolumnaKwoty relies on the same answer, so the cursor avoids the cells refused here.
    g->OnCellEditable = [this](const ui::DataGrid& s, int kolumna, int wiersz) {
        if (!Edytowalny() || m_drzewo.JestSuma(KodWiersza(s, wiersz)))
            return false;
        // The row total of Rb-UZ's sections B and C is computed.
        const db::Field* pole = s.columnField(kolumna);
        return !(TypSpr == QLatin1String("UZ") && pole && pole->FieldName() == QLatin1String("KWOTA1") && MaSumeWiersza(KodWiersza(s, wiersz)));
    };
    return g;
}

QList<ui::DataGrid*> TfrmUNZ::Gridy() const
{
    return {GridStr1A};
}

// The amount columns in use for the period: one for Rb-UN, the module's list for Rb-UZ, without
// KWOTA7 where CzyOkresOd20131001 does not hold.
QStringList TfrmUNZ::KolumnyKwot() const
{
    if (TypSpr == QLatin1String("UN"))
        return {QStringLiteral("KWOTA1")};
    QStringList k = TdtmSprawQV_UNZ::KolumnyKwot(TypSpr);
    if (!CzyOkresOd20131001())
        k.removeAll(QStringLiteral("KWOTA7"));
    return k;
}

int TfrmUNZ::Zaokraglenie() const
{
    // A combo box with nothing chosen gives -1 and one not made yet gives nothing; both count as
    // the editing view.
    return RoundCombo ? std::max(0, RoundCombo->currentIndex()) : 0;
}

QString TfrmUNZ::TekstZaokraglenia() const
{
    return TekstZaokragleniaWydruku(RoundCombo ? RoundCombo->currentText() : QString());
}

// Reads the code of any row by its index without moving the data set's cursor, as it is called
// while cells are painted. A row outside the data gives an empty code.
QString TfrmUNZ::KodWiersza(const ui::DataGrid& g, int wiersz)
{
    db::DataSet* ds = g.dataSet();
    if (!ds || wiersz < 0 || wiersz >= ds->RecordCount())
        return QString();
    return ds->valueAt(wiersz, ds->fieldIndex(QStringLiteral("KOD"))).toString().trimmed();
}

bool TfrmUNZ::WierszSumy(const ui::DataGrid& g) const
{
    db::DataSet* ds = g.dataSet();
    return ds && ds->Active() && !ds->IsEmpty() && m_drzewo.JestSuma(ds->FieldByName(QStringLiteral("KOD")).AsString());
}

// ---- sums --------------------------------------------------------------------------------------

void TfrmUNZ::PrzeliczSumy()
{
    if (ModulUNZ)
        PrzeliczSumy(*ModulUNZ->MemUNZ);
}

void TfrmUNZ::PrzeliczSumy(db::MemTable& t)
{
    // Recomputes the whole table with its handlers and controls off, then puts the cursor back on
    // the row it stood on.
    if (!ModulUNZ || !t.Active() || t.IsEmpty())
        return;
    // The earlier value is kept and restored instead of simply cleared, because OdswiezWidok
    // leaves the flag set for a version that cannot be edited.
    const bool wstrzymane = ModulUNZ->WstrzymajSumy;
    // Without this the posts made below would call PrzeliczSumy again through the module's hook.
    ModulUNZ->WstrzymajSumy = true;
    const int rekord = t.RecNo();
    t.DisableControls();
    try {
        TBezObslugiZapisu bez(t);
        // Row totals come first, since KWOTA1 of the children is among the amounts their parents
        // add up.
        if (TypSpr == QLatin1String("UZ"))
            SumyWierszy(t);
        // Deepest first: each parent adds children already summed.
        for (const QString& kod : m_drzewo.Sumy())
            WstawSumeAuto(t, kod);
    } catch (...) {
        // The same three steps as on the normal path; skipping them would leave the grid frozen
        // and the sums switched off after an error.
        t.SetRecNo(rekord);
        t.EnableControls();
        ModulUNZ->WstrzymajSumy = wstrzymane;
        throw;
    }
    t.SetRecNo(rekord);
    t.EnableControls();
    ModulUNZ->WstrzymajSumy = wstrzymane;
}

void TfrmUNZ::WstawSumeAuto(db::DataSet& ds, const QString& kod)
{
    // Takes the module's column list, not this window's KolumnyKwot, which may leave KWOTA7 out
    // for the period.
    if (ModulUNZ)
        m_drzewo.WstawSumeAuto(ds, kod, TdtmSprawQV_UNZ::KolumnyKwot(ModulUNZ->TypSprawozdania));
}

// Recomputes the table behind one grid. With zachowaj the cursor stays on its row; without it the
// cursor goes to the first row that can be typed in.
void TfrmUNZ::PrzeliczSumyGrida(ui::DataGrid& g, bool zachowaj)
{
    if (!ModulUNZ || ModulUNZ->WstrzymajSumy)
        return;
    auto* t = dynamic_cast<db::MemTable*>(g.dataSet());
    if (!t)
        return;
    PrzeliczSumy(*t);
    if (!zachowaj) {
        t->First();
        OminWierszeSum(g, true);
    }
}

bool TfrmUNZ::MaSumeWiersza(const QString& kod)
{
    // Decided by the first letter alone: a code such as A1 has no row total, while B1 and C2 have
    // one. An empty code counts as having one.
    return !kod.trimmed().startsWith(u'A');
}

void TfrmUNZ::SumyWierszy(db::DataSet& ds)
{
    // Outside section A the first column is the row's total: KWOTA2 to KWOTA6 (the second currency
    // column KWOTA7 is not part of it), in whole grosze.
    for (ds.First(); !ds.Eof(); ds.Next()) {
        if (!MaSumeWiersza(ds.FieldByName(QStringLiteral("KOD")).AsString()))
            continue;
        // KWOTA2 of 10.00 and KWOTA3 of 5.50 with the rest empty give 1000 + 550 = 1550, written
        // to KWOTA1 as 15.50.
        qint64 suma = 0;
        for (int i = 2; i <= 6; ++i) {
            const QVariant v = ds.FieldByName(QStringLiteral("KWOTA%1").arg(i)).Value();
            suma += v.isNull() ? 0 : std::llround(v.toDouble() * 100.0);
        }
        db::Field& ogolem = ds.FieldByName(QStringLiteral("KWOTA1"));
        // Compared in grosze, so a tiny difference between doubles causes no write. An empty
        // KWOTA1 is still filled in, even with 0.
        if (!ogolem.IsNull() && std::llround(ogolem.AsFloat() * 100.0) == suma)
            continue;
        ds.Edit();
        ogolem.SetValue(double(suma) / 100.0);
        ds.Post();
    }
}

// ---- the cursor and the keys -------------------------------------------------------------------

void TfrmUNZ::OminWierszeSum(ui::DataGrid& g, bool naprzod)
{
    // Moves the cursor only when it stands on a sum row. With rows S, S, E, where S is a sum row,
    // a start on the first S ends on E.
    db::DataSet* ds = g.dataSet();
    if (!ds || !ds->Active() || ds->IsEmpty() || !WierszSumy(g))
        return;
    const int start = ds->RecNo();
    // Onwards first; where only sum rows remain that way, back to the nearest entry row.
    for (const bool kierunek : {naprzod, !naprzod}) {
        // The second direction begins from the original row again, not from the end reached by the
        // first search.
        ds->SetRecNo(start);
        while (WierszSumy(g)) {
            const int przed = ds->RecNo();
            if (kierunek)
                ds->Next();
            else
                ds->Prior();
            // An unchanged record number means the first or last row was reached; without this
            // test the loop would not end on a table closed by sum rows.
            if (ds->RecNo() == przed)
                break;
        }
        if (!WierszSumy(g))
            return;
    }
    // Nothing but sum rows both ways: the cursor returns to where it was.
    ds->SetRecNo(start);
}

void TfrmUNZ::NaPierwszyWiersz()
{
    // Each page's table is placed, not just the one in front, so a page opened later already has
    // its cursor on an entry row.
    for (ui::DataGrid* g : Gridy()) {
        db::DataSet* ds = g->dataSet();
        if (!ds || !ds->Active())
            continue;
        ds->First();
        OminWierszeSum(*g, true);
        NaKolumneKwoty(*g);
    }
}

int TfrmUNZ::PierwszaKolumnaKwoty(const ui::DataGrid& g)
{
    // The result depends on the current row, as cellEditable does: a sum row has no such column
    // and gives -1. The row must therefore be chosen before the column, as NaPierwszyWiersz does.
    const int wiersz = g.currentRow();
    for (int k = 0; k < g.columnCount(); ++k) {
        const db::Field* pole = g.columnField(k);
        if (g.column(k).visible && pole && pole->FieldName().startsWith(QLatin1String("KWOTA")) && g.cellEditable(k, wiersz))
            return k;
    }
    return -1;
}

void TfrmUNZ::NaKolumneKwoty(ui::DataGrid& g)
{
    // A cursor already on an amount is left there, so moving between amount columns is not
    // disturbed.
    const db::Field* pole = g.selectedField();
    if (pole && pole->FieldName().startsWith(QLatin1String("KWOTA")))
        return;
    const int k = PierwszaKolumnaKwoty(g);
    if (k >= 0)
        g.setSelectedIndex(k);
}

void TfrmUNZ::FormKeyDown(ui::DataGrid& g, int& key, Qt::KeyboardModifiers modyfikatory)
{
    const bool ctrl = modyfikatory & Qt::ControlModifier;
    // The rows follow the position dictionary: none is added or removed here.
    if (key == Qt::Key_Insert || (key == Qt::Key_Delete && ctrl)) {
        // A zeroed key tells the grid that the keystroke has been dealt with.
        key = 0;
        return;
    }
    db::DataSet* ds = g.dataSet();
    if (!ds || !ds->Active() || ds->IsEmpty())
        return;
    const bool kraniec = ctrl && (key == Qt::Key_Home || key == Qt::Key_End);
    if (key != Qt::Key_Down && key != Qt::Key_Up && !kraniec)
        return;
    // Remembered before key is zeroed, because the direction is still needed below.
    const int klawisz = key;
    key = 0;
    // The row being typed is posted before the cursor moves; when the post is refused, the cursor
    // stays so that the clerk can correct it.
    if (g.isEditing() || ds->State() != db::DataSetState::Browse)
        if (!g.post())
            return;
    if (kraniec) {
        if (klawisz == Qt::Key_Home)
            ds->First();
        else
            ds->Last();
        // From the first row the search goes down and from the last row up, so the cursor lands on
        // the outermost entry row.
        OminWierszeSum(g, klawisz == Qt::Key_Home);
        return;
    }
    const bool naprzod = klawisz == Qt::Key_Down;
    const int start = ds->RecNo();
    // One step to the next entry row that way; none there: the cursor stays.
    while (true) {
        // Unlike OminWierszeSum this does not turn back: on the last entry row, Down with only sum
        // rows below returns to the starting row.
        const int przed = ds->RecNo();
        if (naprzod)
            ds->Next();
        else
            ds->Prior();
        if (ds->RecNo() == przed) {
            ds->SetRecNo(start);
            return;
        }
        if (!WierszSumy(g))
            return;
    }
}

void TfrmUNZ::FormKeyPress(ui::DataGrid& g, QChar& ch)
{
    // The rounded views are for review only.
    if (Zaokraglenie() > 0 && m_edytowalny && !ch.isNull() && ch.isPrint()) {
        // An emptied character keeps the keystroke out of the cell. The message appears only for
        // printable characters in a version that could otherwise be edited.
        ch = QChar();
        PokazKomunikat(TdtmSprawQV_UNZ::KomunikatTylkoPodglad(), 0x40);
        return;
    }
    // A sum row takes nothing typed.
    if (WierszSumy(g)) {
        ch = QChar();
        return;
    }
    FiltrujKlawiszGrida(&g, ch, true);
}

void TfrmUNZ::GridGetCellParams(ui::DataGrid& g, db::Field* pole, int wiersz, ui::CellParams& p)
{
    if (!pole || pole->FieldName() == QLatin1String("LP"))
        return;
    // Sum rows stand out by a bold font, and their amounts by the button colour, which marks them
    // as not for typing. The number column keeps its plain look.
    if (m_drzewo.JestBold(KodWiersza(g, wiersz))) {
        p.font.setBold(true);
        if (pole->FieldName().startsWith(QLatin1String("KWOTA")))
            p.background = palette().color(QPalette::Button);
    }
}

// ---- the rounded views -------------------------------------------------------------------------

void TfrmUNZ::Zaokraglij(int widok)
{
    if (ModulUNZ)
        ZaokraglijDane(widok, *ModulUNZ->MemUNZ, *ModulUNZ->MemUNZR);
}

// Fills r with a rounded copy of w, where widok 1 means złote and 2 thousands. Rows of w are read
// by index, so its cursor does not move, and w itself is not changed.
void TfrmUNZ::ZaokraglijDane(int widok, db::MemTable& w, db::MemTable& r)
{
    r.DisableControls();
    {
        // The inner block ends this guard before the controls are enabled again, so the grid sees
        // the finished table with its handlers back.
        TBezObslugiZapisu bez(r);
        // The read-only state is lifted for the refill and put back afterwards, so the view stays
        // closed to typing if it was before.
        const bool tylkoOdczyt = !r.CanModify();
        r.SetReadOnly(false);
        if (!r.Active())
            r.Open();
        r.EmptyTable();
        QList<int> kwoty;
        // Positions are looked up in w and used in r as well, so the two tables must keep their
        // fields in the same order.
        for (const QString& k : TdtmSprawQV_UNZ::KolumnyKwot(QStringLiteral("UZ")))
            kwoty.append(w.fieldIndex(k));
        for (int wiersz = 0; wiersz < w.RecordCount(); ++wiersz) {
            r.Append();
            // Calculated fields cannot be assigned; they are left for the data set to work out.
            for (int k = 0; k < w.FieldCount() && k < r.FieldCount(); ++k)
                if (!w.Fields(k).Calculated())
                    r.setFieldValue(k, w.valueAt(wiersz, k));
            // Each row rounded on its own, half away from zero, sum rows included.
            for (int k : kwoty) {
                // For 1234567.89 the grosze are 123456789: view 1 rounds 1234567.89 to 1234568,
                // and view 2 rounds 1234.56789 to 1235. As each row is rounded alone, two children
                // of 0.50 show 1 and 1 while their sum of 1.00 also shows 1.
                const QVariant v = w.valueAt(wiersz, k);
                const qint64 grosze = v.isNull() ? 0 : std::llround(v.toDouble() * 100.0);
                r.setFieldValue(k, RoundPL(widok == 2 ? double(grosze) / 100000.0 : double(grosze) / 100.0));
            }
            r.Post();
        }
        r.First();
        r.SetReadOnly(tylkoOdczyt);
    }
    r.EnableControls();
}

void TfrmUNZ::UstawZrodloGrida(bool zaokraglone)
{
    if (ModulUNZ)
        GridStr1A->setDataSource(zaokraglone ? ModulUNZ->SrcUNZR : ModulUNZ->SrcUNZ);
}

void TfrmUNZ::UstawTylkoOdczyt(bool tylkoOdczyt)
{
    if (ModulUNZ)
        ModulUNZ->MemUNZ->SetReadOnly(tylkoOdczyt);
}

// Switches between editing and the rounded copies. The copy is made anew at each choice of a
// rounded view, so it shows the amounts as they stand then.
void TfrmUNZ::RoundComboChange(int widok)
{
    if (!ModulUNZ)
        return;
    if (widok > 0) {
        // The row still being typed must be posted first, or the copy would miss its new amounts.
        ZapiszTabeleDanych(true);
        Zaokraglij(widok);
    }
    UstawZrodloGrida(widok > 0);
    // The navigator follows the grid's new source; otherwise its buttons would go on moving the
    // table no longer shown.
    Przyciski->DBNavigator1->setDataSource(Grid->dataSource());
    OdswiezWidok();
    // "Sumuj QV" is enabled only in the editing view, so the buttons have to be set again after a
    // change of view.
    UstawPrzyciski();
    NaPierwszyWiersz();
}

// ---- the group's sums --------------------------------------------------------------------------

void TfrmUNZ::WstawSumyZGrupy()
{
    // The button's state is part of the condition, so a caller other than the button, such as the
    // opener, must run PrzygotujPrzyciski first.
    if (!ModulUNZ || !BtnSumujQV->isEnabled() || !Edytowalny())
        return;
    // Posted before the question, so a row left half typed is settled whatever the answer.
    ZapiszTabeleDanych(true);
    if (PokazKomunikat(QStringLiteral("Czy wprowadzić w sprawozdanie sumy kwot z jednostek\r\nbudżetowych wchodzących w skład grupy?"),
                       0x8 | 0x20 | 0x800) != mrTak)
        return;
    db::MemTable* w = ModulUNZ->MemUNZ;
    // The year, quarter, unit and group are taken from the current row of the body, so the table
    // must hold rows at this point.
    TparSumujQVwGrupie par;
    par.Tabela = TdtmSprawQV_UNZ::TabelaTypu(TypSpr);
    par.Rok = w->FieldByName(QStringLiteral("ROK")).AsString();
    par.Okres = w->FieldByName(QStringLiteral("KWARTAL")).AsString();
    par.IdVek = w->FieldByName(QStringLiteral("ID_VEK")).AsInteger();
    par.IdGrupy = w->FieldByName(QStringLiteral("ID_QV")).AsInteger();
    // Rb-UZ: the body is what the members' sums are written into.
    ScalStrony();
    PleaseWait2Utworz(nullptr, this, this);
    PleaseWait2UstawKomentarz(QStringLiteral("Sumowanie kwot z jednostek budżetowych grupy"));
    PleaseWait2PokazPaski();
    PleaseWait2SchowajPasek2();
    PleaseWait2PokazCzyPrzerwac();
    // One step of the bar for each row of the report.
    PleaseWait2UstawMax(w->RecordCount());
    PleaseWait2Wyswietl();
    bool wynik = false;
    try {
        // The step function's result goes back to the module, which lets the summing learn of an
        // interruption. A false result here skips both the recount and the closing message.
        wynik = ModulUNZ->SumujQVwGrupie(par, [] { return PleaseWait2Krok(); });
    } catch (...) {
        PleaseWait2Zamknij();
        // The pages were merged into the body above, so they are split again on an error too;
        // otherwise the window would show pages out of step with the body.
        RozdzielStrony();
        throw;
    }
    PleaseWait2Zamknij();
    // The new amounts belong to entry rows, so the sum rows are recomputed in the body before the
    // pages are split from it.
    if (wynik)
        PrzeliczSumy();
    RozdzielStrony();
    NaPierwszyWiersz();
    if (!wynik)
        return;
    PokazKomunikat(QStringLiteral("Sumy kwot z jednostek budżetowych wchodzących w\r\nskład grupy zostały wprowadzone do sprawozdania."), 0x40);
}

bool TfrmUNZ::CzyGrupaQV() const
{
    // Asks the dictionary database on each call. No module or a failed query counts as not being a
    // group, so opening the window is not stopped by it.
    if (!ModulUNZ)
        return false;
    try {
        return CzyGrupaJednostek(ModulUNZ->BazaSlownikow());
    } catch (...) {
        // The group's button stays hidden: the report is still typed in by hand.
        ZglosBlad(QStringLiteral("TfrmUNZ.CzyGrupaQV"), QStringLiteral("Nie można sprawdzić, czy jednostka jest grupą."), true, QString(),
                  true);
        return false;
    }
}

// Prepares a window that has not been shown yet. The order matters: the rights are needed by
// OdswiezWidok to decide on editing, and its result is needed by UstawPrzyciski.
void TfrmUNZ::PrzygotujPrzyciski()
{
    PodlaczModulDanych();
    UstalUprawnienia();
    OdswiezWidok();
    UstawPrzyciski();
}

void TfrmUNZ::UstawPrzyciski()
{
    // The base sets the buttons first and the lines below adjust them; called later, it could undo
    // those adjustments.
    TFrmInpQV::UstawPrzyciski();
    // The approval right alone approves an open version: typing in it is another right.
    const bool otwarta = Wersje && Wersje->Active() && !Wersje->IsEmpty() &&
                         CzyDataOtwarta(Wersje->FieldByName(QStringLiteral("DATAZAK")).Value());
    if (!TrybBufora && MozeZamykac && otwarta)
        Przyciski->BtnZakoncz->setEnabled(true);
    const bool grupa = CzyGrupaQV();
    BtnSumujQV->setVisible(!TrybBufora && grupa);
    // Follows BtnZakoncz, so it has to come after that button's final state is known. A rounded
    // view or a version that cannot be edited turns it off even when BtnZakoncz is on.
    BtnSumujQV->setEnabled(Przyciski->BtnZakoncz->isEnabled() && grupa && Zaokraglenie() == 0 && m_edytowalny);
}

// ---- the base's operations ---------------------------------------------------------------------

void TfrmUNZ::PodlaczModulDanych()
{
    TFrmInpQV::PodlaczModulDanych();
    if (!ModulUNZ)
        return;
    EdDataS->bind(ModulUNZ->SrcSpraw, QStringLiteral("DAT_SKW"));
    // The source comes before the columns, and it respects the view now chosen, so binding again
    // does not drop a rounded view back to editing.
    UstawZrodloGrida(Zaokraglenie() > 0);
    const QList<ui::DataGrid*> gridy = Gridy();
    for (int i = 0; i < gridy.size(); ++i) {
        // The page number selects the set of columns; the name column is widened afterwards
        // because it takes the space left by the others.
        gridy[i]->setColumns(KolumnyStrony(i));
        DopasujKolumneNazwy(*gridy[i]);
    }
    // Runs after setColumns, as the labels are copied from the column titles.
    UstawEtykieteKwoty();
    Przyciski->DBNavigator1->setDataSource(Grid->dataSource());
}

void TfrmUNZ::UstawEtykieteKwoty()
{
    UstawEtykietyKwot(*GridStr1A, 1);
}

// Gives the fields KWOTA1 to KWOTA of number ile the titles of their columns, so text built from a
// field's label names the amount as the grid does. A missing column, missing field or empty title
// leaves the label alone.
void TfrmUNZ::UstawEtykietyKwot(ui::DataGrid& g, int ile)
{
    db::DataSet* ds = g.dataSet();
    if (!ds)
        return;
    for (int i = 1; i <= ile; ++i) {
        const QString nazwa = QStringLiteral("KWOTA%1").arg(i);
        const int kolumna = g.columnOfField(nazwa);
        const int pole = ds->fieldIndex(nazwa);
        if (kolumna >= 0 && pole >= 0 && !g.column(kolumna).title.isEmpty())
            ds->Fields(pole).SetDisplayLabel(g.column(kolumna).title);
    }
}

QList<ui::GridColumn> TfrmUNZ::KolumnyStrony(int) const
{
    return {ui::GridColumn::of(QStringLiteral("LP"), QStringLiteral("L.p."), 36, true),
            ui::GridColumn::of(QStringLiteral("NAZWA"), QStringLiteral("Wyszczególnienie"), 600, true),
            ui::GridColumn::of(QStringLiteral("KWOTA1"), QStringLiteral("papiery wartościowe"), 160)};
}

void TfrmUNZ::DisableTabele()
{
    TFrmInpQV::DisableTabele();
    if (ModulUNZ)
        ModulUNZ->DisableTabele();
}

void TfrmUNZ::EnableTabele()
{
    TFrmInpQV::EnableTabele();
    if (ModulUNZ)
        ModulUNZ->EnableTabele();
}

void TfrmUNZ::ZapiszTabeleDanych(bool ZachowajBeforePost)
{
    // The base posts its own tables first, then the body's current row is posted with the same
    // flag.
    TFrmInpQV::ZapiszTabeleDanych(ZachowajBeforePost);
    if (ModulUNZ)
        ZapiszRekordTabeli(ModulUNZ->MemUNZ, ZachowajBeforePost);
}

void TfrmUNZ::ZapiszSprawozdanie(bool Sumuj)
{
    TFrmInpQV::ZapiszSprawozdanie(Sumuj);
}

void TfrmUNZ::BtnTakClick()
{
    OdswiezWidok();
    // Loaded after the refresh, so WczytajDane lists the sum rows again itself; the list made by
    // OdswiezWidok came from the rows held before.
    WczytajDane();
    PasekWersji->collapse();
}

void TfrmUNZ::BtnKorClick()
{
    // The current amounts are saved before the correction is generated, and the reload then brings
    // in the data as they stand after it.
    ZapiszSprawozdanie(false);
    GenerujKorekte();
    WczytajPonownie();
    OdswiezWidok();
}

void TfrmUNZ::BtnViewClick()
{
    Drukuj(false);
}

void TfrmUNZ::ZapiszDane()
{
    // The header is saved before the body.
    ZapiszNaglowek();
    ZapiszSprawozdanie(false);
}

void TfrmUNZ::ZapiszNaglowek()
{
    TFrmInpQV::ZapiszNaglowek();
}

void TfrmUNZ::WczytajDane()
{
    if (Modul)
        Modul->WczytajSprawozdanie(TypSpr);
    // The tree follows the rows just loaded; with an old list the wrong rows would be locked and
    // summed.
    BudujListySum();
}

void TfrmUNZ::WczytajPonownie()
{
    PrzeladujDaneSprawozdania();
    BudujListySum();
}

void TfrmUNZ::BtnWeryfikujClick()
{
    TFrmInpQV::BtnWeryfikujClick();
}

void TfrmUNZ::BtnZakonczClick()
{
    TFrmInpQV::BtnZakonczClick();
}

void TfrmUNZ::BtnUsunSprClick()
{
    TFrmInpQV::BtnUsunSprClick();
}

void TfrmUNZ::BtnOtworzSprClick()
{
    if (!Modul || !Wersje || Wersje->IsEmpty())
        return;
    // The data are reloaded only when the approval was really withdrawn, while the view is
    // refreshed either way.
    if (Modul->CofnijZatwierdzenie(Wersje->FieldByName(QStringLiteral("IDSPRAW")).AsInteger()))
        WczytajPonownie();
    OdswiezWidok();
}

void TfrmUNZ::WypelnijZakladki(db::DataSet&)
{
    // The pages are filled from the body, so the data set passed in is not used.
    RozdzielStrony();
}

void TfrmUNZ::PrzepiszZakladki()
{
    ScalStrony();
}

void TfrmUNZ::PrzeliczWszystko()
{
    PrzeliczSumy();
}

void TfrmUNZ::PrzeliczPoSumach()
{
    PrzeliczSumy();
}

void TfrmUNZ::UstawEdycjeZakladek(bool edycja)
{
    // The flag is turned round: the base speaks of editing, the table of being read-only.
    UstawTylkoOdczyt(!edycja);
}

void TfrmUNZ::ZapiszPrzedUsunieciem()
{
    // The row in edit is settled before the base goes on with its own preparation for the
    // deletion.
    if (ModulUNZ)
        ZapiszRekordTabeli(ModulUNZ->MemUNZ, false);
    TFrmInpQV::ZapiszPrzedUsunieciem();
}

void TfrmUNZ::OdswiezWidok()
{
    const bool otwarta = Wersje && Wersje->Active() && !Wersje->IsEmpty() &&
                         CzyDataOtwarta(Wersje->FieldByName(QStringLiteral("DATAZAK")).Value());
    // Editing needs all three: an open version, the right to modify and a report outside the
    // buffer. It is set before the calls below, which depend on it.
    m_edytowalny = otwarta && MozeModyfikowac && !TrybBufora;
    if (ModulUNZ) {
        // Another version's rows may have come in: its own sum rows.
        BudujListySum();
        // Sums are recomputed only for a version that can be edited; otherwise the stored ones are
        // shown as they were saved.
        ModulUNZ->WstrzymajSumy = !Edytowalny();
        UstawTylkoOdczyt(!Edytowalny());
    }
    if (dtmInpQV)
        dtmInpQV->SprawdzajKwoty = Edytowalny();
    EdDataS->setEnabled(Edytowalny());
    TFrmInpQV::OdswiezWidok();
    // Bold rows and locked cells come from the sum list, which may have changed without any change
    // in the data, so the grids are repainted.
    for (ui::DataGrid* g : Gridy())
        g->viewport()->update();
}

void TfrmUNZ::BudujListySum()
{
    if (!ModulUNZ)
        return;
    db::MemTable* t = ModulUNZ->MemUNZ;
    // The build walks the whole table, which would take the cursor off a row being edited or
    // inserted; in those states the present list is kept.
    if (!t->Active() || t->State() != db::DataSetState::Browse)
        return;
    // The walk ends on the first row, so the clerk's row is remembered and restored, with the
    // controls off to avoid flicker.
    const int rekord = t->RecNo();
    t->DisableControls();
    m_drzewo.BudujListySum(*t);
    t->SetRecNo(rekord);
    t->EnableControls();
}

void TfrmUNZ::UstawFokus()
{
    TFrmInpQV::UstawFokus();
    NaPierwszyWiersz();
    Grid->setFocus(Qt::OtherFocusReason);
}

void TfrmUNZ::showEvent(QShowEvent* event)
{
    TFrmInpQV::showEvent(event);
    // Each showing starts on the first page and its first entry row. The widths are fitted here
    // again because the pages get their real size only when shown.
    StronyRbU->setCurrentIndex(0);
    NaPierwszyWiersz();
    for (ui::DataGrid* g : Gridy())
        DopasujKolumneNazwy(*g);
}

void TfrmUNZ::resizeEvent(QResizeEvent* event)
{
    TFrmInpQV::resizeEvent(event);
    // Rb-UZ's later pages may not be made yet.
    for (ui::DataGrid* g : Gridy())
        if (g)
            DopasujKolumneNazwy(*g);
}

void TfrmUNZ::DopasujKolumneNazwy(ui::DataGrid& g)
{
    const int nazwa = g.columnOfField(QStringLiteral("NAZWA"));
    if (nazwa < 0)
        return;
    // Hidden columns take no room and are not counted.
    int reszta = 0;
    for (int k = 0; k < g.columnCount(); ++k)
        if (k != nazwa && g.column(k).visible)
            reszta += g.columnWidth(k);
    // The page in front sizes its grid; the pages behind take the same width.
    const int szerokosc = StronyRbU->currentWidget() ? StronyRbU->currentWidget()->width() : g.width();
    // For a page of 900 with other columns of 36 and 160, the name gets 900 - 196 - 42 = 662. On a
    // narrow page it stops at 230 and the grid scrolls instead.
    g.setColumnWidthPx(nazwa, std::max(230, szerokosc - reszta - 42));
}

// ---- the two reports ---------------------------------------------------------------------------

TfrmUN::TfrmUN(QWidget* parent) : TfrmUNZ(QStringLiteral("UN"), parent)
{
    setObjectName(QStringLiteral("frmUN"));
}


// ---- the openers -------------------------------------------------------------------------------

namespace {

// One opener for both reports, with the window class as the parameter. The steps hold references
// to local variables, so they must be run before this function returns.
template <class Forma>
void OtworzUNZ(const QString& typ, bool Kreator, int IdSpraw)
{
    OtwarcieSprawozdania otwarcie;
    otwarcie.Typ = typ;
    otwarcie.TrybBufora = Kreator;
    otwarcie.IdBufora = IdSpraw;
    bool nowe = false;
    KrokiOtwieracza kroki;
    kroki.WarunkiWstepne = [&nowe, &typ, Kreator](OtwarcieSprawozdania&) {
        // Worked out before the window is made, while the absence of a version can still be seen.
        // A report opened from the buffer does not count as new, so it is not offered the group's
        // sums.
        nowe = !Kreator && PodajNrWerSpr(typ, 0) == -1;
        return true;
    };
    kroki.UtworzFormularz = [&nowe, Kreator](const OtwarcieSprawozdania&, const StanOtwartegoSprawozdania&) {
        auto forma = std::make_unique<Forma>();
        forma->Kreator = Kreator;
        // Set before the group check below, since the preparation of the buttons and of editing
        // reads TrybBufora.
        forma->TrybBufora = Kreator;
        // A new report of a group is offered its members' sums before the window shows.
        if (nowe && forma->CzyGrupaQV()) {
            // Without this the sums would be refused, because their button is not enabled and
            // editing is not decided until the window is prepared.
            forma->PrzygotujPrzyciski();
            forma->WstawSumyZGrupy();
        }
        return std::unique_ptr<QDialog>(std::move(forma));
    };
    OtworzFormularzSprawozdania(otwarcie, kroki);
}

} // namespace

void OtworzUN(bool Kreator, int IdSpraw)
{
    OtworzUNZ<TfrmUN>(QStringLiteral("UN"), Kreator, IdSpraw);
}

void OtworzUZ(bool Kreator, int IdSpraw)
{
    OtworzUNZ<TfrmUZ>(QStringLiteral("UZ"), Kreator, IdSpraw);
}
