// The Rb-30 window: its controls and tables, their handlers, filling the tabs and writing them back,
// and the opener.

#include "reports/rb3x/FrmInpRB30QV.h"

#include "reports/rb3x/WyszczegolnienieRb3x.h"
#include "reports/rb3x/dmSprawQV_RB.h"

#include "framework/entry/InpGrid.h"
#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/uFiltryWprowadzania.h"
#include "framework/entry/uKontrolaKlasyfikacji.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/uInpWspolneQV.h"

#include "core/errors/ZglosBlad.h"
#include "core/services/BramkiOkresow.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/DataSource.h"
#include "platform/db/DbError.h"
#include "platform/db/MemTable.h"
#include "platform/db/SqlQuery.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/FieldBinders.h"
#include "platform/ui/LookupList.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

QPointer<TfrmInpRB30QV> frmInpRB30QV;

namespace {

using rb3x::Okres;
using rb3x::WierszStaly;

// The fixed rows of each tab, in their order, with the periods they exist in.
const WierszStaly kWierszeA1[] = {{"I", "110", Okres::Postac2005}, {"K", "100", Okres::Zawsze}, {"H", "", Okres::Zawsze},
                                  {"K", "110", Okres::Zawsze},     {"L", "190", Okres::Zawsze}};
const WierszStaly kWierszeB1[] = {{"J", "100", Okres::Postac2005}, {"I", "100", Okres::Postac2005}, {"P", "100", Okres::Zawsze},
                                  {"N", "", Okres::Zawsze},        {"P", "110", Okres::Zawsze},     {"P", "120", Okres::Zawsze},
                                  {"P", "130", Okres::Zawsze},     {"S", "190", Okres::Zawsze},     {"T", "140", Okres::Od2014}};
const WierszStaly kWierszeC[] = {
    {"W", "010", Okres::Zawsze},     {"W", "020", Okres::Zawsze},     {"W", "021", Okres::Postac2005}, {"W", "022", Okres::Postac2005},
    {"W", "023", Okres::Od2014},     {"W", "030", Okres::Zawsze},     {"W", "040", Okres::Postac2005}, {"W", "041", Okres::Postac2005},
    {"W", "042", Okres::Postac2005}, {"W", "043", Okres::Postac2005}, {"W", "044", Okres::Od2014},     {"W", "050", Okres::Dawna},
    {"W", "051", Okres::Dawna},      {"W", "052", Okres::Dawna},      {"W", "053", Okres::Dawna},      {"W", "070", Okres::Zawsze},
    {"W", "080", Okres::Postac2005}, {"W", "081", Okres::Postac2005}, {"W", "090", Okres::Postac2005}, {"W", "091", Okres::Postac2005},
    {"W", "092", Okres::Postac2005}, {"W", "093", Okres::Postac2005}, {"W", "094", Okres::Postac2005}};
const WierszStaly kWierszeD1[] = {{"U", "100", Okres::Zawsze}, {"U", "200", Okres::Zawsze}, {"U", "201", Okres::Zawsze},
                                  {"U", "202", Okres::Zawsze}, {"U", "203", Okres::Zawsze}, {"U", "204", Okres::Zawsze},
                                  {"U", "300", Okres::Zawsze}, {"U", "301", Okres::Zawsze}, {"U", "302", Okres::Zawsze},
                                  {"U", "303", Okres::Zawsze}};
const WierszStaly kWierszeD2[] = {{"Z", "100", Okres::Zawsze}, {"Z", "101", Okres::Zawsze}, {"Z", "102", Okres::Przed2018}};

template <int N>
QList<WierszStaly> Lista(const WierszStaly (&w)[N])
{
    return QList<WierszStaly>(std::begin(w), std::end(w));
}

const QStringList kPolaWiersza{"KOD", "PAR", "R1", "R4", "R5", "PAR4", "UWAGI"};

QVariantList WartosciWiersza(const db::DataSet& zrodlo)
{
    QVariantList w;
    for (const QString& p : kPolaWiersza)
        w << zrodlo.FieldByName(p).Value();
    return w;
}

void UstawWartosci(db::DataSet& cel, const QVariantList& w, bool zKluczem)
{
    for (int i = zKluczem ? 0 : 2; i < kPolaWiersza.size(); ++i)
        cel.FieldByName(kPolaWiersza[i]).SetValue(w[i]);
}

QString Tekst(const db::DataSet& t, const char* pole)
{
    return t.FieldByName(QString::fromLatin1(pole)).AsString();
}

ui::DataGrid* Siatka(QWidget* rodzic, const char* nazwa, bool wstawiaj)
{
    ui::DataGrid* g = wstawiaj ? new ui::DataGrid(rodzic) : new TInpGrid(rodzic);
    g->setObjectName(QString::fromLatin1(nazwa));
    return g;
}

QLineEdit* PoleTylkoDoOdczytu(QWidget* rodzic, const char* nazwa)
{
    auto* e = new QLineEdit(rodzic);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

// The first column after the row's fixed codes on the left (KOD, PAR, WYSZ as the grid shows them),
// where the clerk's typing of a row begins.
int PierwszaKolumnaWpisywana(const ui::DataGrid& s)
{
    int k = 0;
    while (k < s.columnCount() - 1 && (!s.column(k).visible || s.column(k).readOnly))
        ++k;
    return k;
}

} // namespace

TfrmInpRB30QV::TfrmInpRB30QV(QWidget* parent)
    : TfrmInpRb3xQV(QStringLiteral("RB30"), QStringLiteral("qv_frSprRB30.frf"), QStringLiteral("qv_frSprRB30_epodpis.frf"), parent)
{
    setObjectName(QStringLiteral("frmInpRB30QV"));
    Postac2005 = CzyPostac2005(QString());
    FlagaPar4 = CzyRokOd2004();
    UtworzTabele();
    UtworzUklad();
    PodlaczZdarzenia();
    resize(900, 650);
}

TfrmInpRB30QV::~TfrmInpRB30QV()
{
    silenceChildren();
    disconnect(m_zmianaUwag);
}

void TfrmInpRB30QV::UtworzTabele()
{
    struct T {
        db::MemTable*& t;
        const char* nazwa;
        bool tekst;
    };
    for (const T& t : {T{TblA, "TblA", false}, T{TblA1, "TblA1", false}, T{TblB, "TblB", false}, T{TblB1, "TblB1", false},
                       T{TblC, "TblC", true}, T{TblD1, "TblD1", true}, T{TblD2, "TblD2", true}}) {
        t.t = new db::MemTable(this);
        rb3x::UtworzTabeleZakladki(*t.t, QString::fromLatin1(t.nazwa), t.tekst, t.tekst ? 3 : 7);
    }
    // A paragraph is entered once: with its fourth digit from 2004 on.
    TblA->AddIndex(QStringLiteral("PrimIndex"), FlagaPar4 ? QStringLiteral("PAR;PAR4") : QStringLiteral("PAR"), db::UniqueIndex);
    TblA->SetIndexName(QStringLiteral("PrimIndex"));
    TblB->AddIndex(QStringLiteral("PrimIndex"), QStringLiteral("PAR;PAR4"), db::UniqueIndex);
    TblB->SetIndexName(QStringLiteral("PrimIndex"));
}

void TfrmInpRB30QV::UtworzUklad()
{
    setWindowTitle(QStringLiteral("Sprawozdanie z wykonania planów finansowych zakładów budżetowych"));
    auto* panel3 = new QWidget(PanelDanych);
    panel3->setObjectName(QStringLiteral("Panel3"));
    Ed_DZIAL = PoleTylkoDoOdczytu(panel3, "Ed_DZIAL");
    Ed_ROZDZIAL = PoleTylkoDoOdczytu(panel3, "Ed_ROZDZIAL");
    Ed_TYPJST = PoleTylkoDoOdczytu(panel3, "Ed_TYPJST");
    btnSumy = new QToolButton(panel3);
    btnSumy->setObjectName(QStringLiteral("btnSumy"));
    btnSumy->setText(QStringLiteral("Σ"));
    btnSumy->setCheckable(true);
    btnSumy->setToolTip(QStringLiteral("Przelicz liczby kontrolne\r\ni sumy dla całego sprawozdania"));
    auto* gora = new QHBoxLayout(panel3);
    gora->setContentsMargins(0, 0, 0, 0);
    gora->addWidget(new QLabel(QStringLiteral("Dział"), panel3));
    gora->addWidget(Ed_DZIAL);
    gora->addWidget(new QLabel(QStringLiteral("Rozdział"), panel3));
    gora->addWidget(Ed_ROZDZIAL);
    gora->addWidget(new QLabel(QStringLiteral("Symbol zakładu budżetowego"), panel3));
    gora->addWidget(Ed_TYPJST);
    gora->addStretch(1);
    gora->addWidget(btnSumy);

    PCtrl = new QTabWidget(PanelDanych);
    PCtrl->setObjectName(QStringLiteral("PCtrl"));
    auto dodajZakladke = [this](const char* nazwa, const QString& tytul, const QString& podpowiedz, QList<ui::DataGrid*> siatki) {
        auto* strona = new QWidget(PCtrl);
        strona->setObjectName(QString::fromLatin1(nazwa));
        auto* uklad = new QVBoxLayout(strona);
        uklad->setContentsMargins(2, 2, 2, 2);
        for (ui::DataGrid* g : siatki) {
            g->setParent(strona);
            uklad->addWidget(g, 1);
        }
        const int i = PCtrl->addTab(strona, tytul);
        PCtrl->setTabToolTip(i, podpowiedz);
    };
    GridA = Siatka(PanelDanych, "GridA", true);
    GridA1 = static_cast<TInpGrid*>(Siatka(PanelDanych, "GridA1", false));
    GridB = Siatka(PanelDanych, "GridB", true);
    GridB1 = static_cast<TInpGrid*>(Siatka(PanelDanych, "GridB1", false));
    GridC = Siatka(PanelDanych, "GridC", true);
    GridD1 = Siatka(PanelDanych, "GridD1", true);
    GridD2 = Siatka(PanelDanych, "GridD2", true);
    dodajZakladke("TabSheetA", QStringLiteral("A. Przychody"), QStringLiteral("A. Przychody"), {GridA, GridA1});
    dodajZakladke("TabSheetB", QStringLiteral("B. Koszty"), QStringLiteral("B. Koszty i inne obciążenia"), {GridB, GridB1});
    dodajZakladke("TabSheetC", QStringLiteral("C. Stan"), QStringLiteral("C. Stan na początek i koniec\r\nokresu sprawozdawczego"), {GridC});
    dodajZakladke("TabSheetD1", QStringLiteral("D.1. Finansowanie inwestycji"),
                  QStringLiteral("D.1. Informacja o finansowaniu inwestycji zakładu budżetowego"), {GridD1});
    dodajZakladke("TabSheetD2", QStringLiteral("D.2. Rozliczenie kasowe z budżetem"),
                  QStringLiteral("D.2. Informacja o rozliczeniu kasowym z budżetem - \r\nw okresie od dnia 1 stycznia do końca roku  budżetowego"),
                  {GridD2});

    using ui::GridColumn;
    const int szerPar = FlagaPar4 ? 120 : 140;
    GridA->setColumns({GridColumn::of("KOD", "Kod", 40, true), GridColumn::of("PAR", "Paragraf", szerPar), GridColumn::of("PAR4", " ", 30),
                       GridColumn::of("R1", "Plan (R1)", 130), GridColumn::of("R4", "Wykonanie (R4)", 130),
                       GridColumn::of("R5", "Należności (R5)", 130), GridColumn::of("U", "U", 20, true)});
    GridA1->setColumns({GridColumn::of("KOD", "Kod", 40, true), GridColumn::of("PAR", "Paragraf", szerPar + 30, true),
                        GridColumn::of("R1", "Plan (R1)", 130), GridColumn::of("R4", "Wykonanie (R4)", 130),
                        GridColumn::of("R5", "Należności (R5)", 130), GridColumn::of("U", "U", 20, true)});
    GridB->setColumns({GridColumn::of("KOD", "Kod", 40, true), GridColumn::of("PAR", "Paragraf", 120), GridColumn::of("PAR4", " ", 30),
                       GridColumn::of("R1", "Plan (R1)", 130), GridColumn::of("R4", "Wykonanie (R4)", 130),
                       GridColumn::of("R5", "Zobowiązania (R5)", 130), GridColumn::of("U", "U", 20, true)});
    GridB1->setColumns({GridColumn::of("KOD", "Kod", 40, true), GridColumn::of("PAR", "Paragraf", 150, true),
                        GridColumn::of("R1", "Plan (R1)", 130), GridColumn::of("R4", "Wykonanie (R4)", 130),
                        GridColumn::of("R5", "Zobowiązania (R5)", 130), GridColumn::of("U", "U", 20, true)});
    auto kolumnyStale = [](const QString& r1, const QString& r4) {
        return QList<GridColumn>{GridColumn::of("KOD", "Kod", 40, true), GridColumn::of("PAR", "Symbol", 50, true),
                                 GridColumn::of("WYSZ", "Wyszczególnienie", 380, true), GridColumn::of("R1", r1, 130),
                                 GridColumn::of("R4", r4, 130), GridColumn::of("U", "U", 20, true)};
    };
    GridC->setColumns(kolumnyStale(QStringLiteral("początek okresu"), QStringLiteral("koniec okresu")));
    GridD1->setColumns(kolumnyStale(QStringLiteral("Plan (R1)"), QStringLiteral("Wykonanie (R4)")));
    GridD2->setColumns(kolumnyStale(QStringLiteral("za poprz. r. budż.(R1)"), QStringLiteral("za okr. sprawozd. (R4)")));
    const std::pair<ui::DataGrid*, db::MemTable*> pary[] = {{GridA, TblA},   {GridA1, TblA1}, {GridB, TblB},  {GridB1, TblB1},
                                                            {GridC, TblC},   {GridD1, TblD1}, {GridD2, TblD2}};
    for (const auto& [g, t] : pary)
        g->setDataSource(new db::DataSource(t, this));
    if (Postac2005) {
        for (ui::DataGrid* g : std::initializer_list<ui::DataGrid*>{GridA, GridA1, GridB, GridB1})
            g->setColumnVisible(g->columnOfField(QStringLiteral("R5")), false);
    } else {
        GridA->setMinimumHeight(166);
        GridB->setMinimumHeight(130);
    }
    if (!FlagaPar4)
        GridA->setColumnVisible(GridA->columnOfField(QStringLiteral("PAR4")), false);

    RxLookA = new ui::LookupList(this);
    RxLookA->setObjectName(QStringLiteral("RxLookA"));
    RxLookA->hide();
    RxLookB = new ui::LookupList(this);
    RxLookB->setObjectName(QStringLiteral("RxLookB"));
    RxLookB->hide();
    editH = new QLineEdit(GridA1->viewport());
    editH->setObjectName(QStringLiteral("editH"));
    editN = new QLineEdit(GridB1->viewport());
    editN->setObjectName(QStringLiteral("editN"));

    Uwagi = new ui::FieldMemo(PanelDanych);
    Uwagi->setObjectName(QStringLiteral("Uwagi"));
    Uwagi->setReadOnly(true);
    Uwagi->setMaximumHeight(50);

    auto* uklad = new QVBoxLayout(PanelDanych);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->addWidget(panel3);
    uklad->addWidget(PCtrl, 1);
    uklad->addWidget(Uwagi);
}

void TfrmInpRB30QV::PodlaczZdarzenia()
{
    PodlaczTabeleWolna(TblA, GridA, QStringLiteral("G"), false);
    PodlaczTabeleWolna(TblB, GridB, QStringLiteral("M"), true);
    for (db::MemTable* t : {TblA1, TblB1, TblC, TblD1, TblD2})
        PodlaczTabeleStala(t);
    // The R1 of (J, 100) is not typed in the 2005 layout: only its R4.
    // The R1 of (J, 100) is not typed in the 2005 layout (only its R4); nor are the totals of D.1.
    GridB1->OnCellEditable = [this](const ui::DataGrid& g, int kolumna, int wiersz) {
        const db::DataSet* t = g.dataSet();
        return !(Postac2005 && g.column(kolumna).fieldName == QLatin1String("R1") &&
                 t->valueAt(wiersz, t->fieldIndex(QStringLiteral("KOD"))).toString() == QLatin1String("J"));
    };
    GridD1->OnCellEditable = [this](const ui::DataGrid& g, int kolumna, int wiersz) {
        const db::DataSet* t = g.dataSet();
        return KomorkaD1Edytowalna(t->valueAt(wiersz, t->fieldIndex(QStringLiteral("PAR"))).toString().trimmed(),
                                   g.column(kolumna).fieldName);
    };

    for (ui::DataGrid* g : std::initializer_list<ui::DataGrid*>{GridA, GridA1, GridB, GridB1, GridC, GridD1, GridD2}) {
        g->OnColExit = [this](ui::DataGrid& s) { GridColExit(s); };
        if (g == GridD1)
            g->OnColEnter = [this](ui::DataGrid& s, int) { GridD1ColEnter(s); };
        else
            g->OnColEnter = [this](ui::DataGrid& s, int poprzednia) { GridAColEnter(s, poprzednia); };
        if (g == GridC || g == GridD1)
            g->OnExit = [this](ui::DataGrid& s, QWidget*) { GridCExit(s); };
        else
            g->OnExit = [this](ui::DataGrid& s, QWidget* fokus) { GridAExit(s, fokus); };
        g->OnKeyPress = [this](ui::DataGrid& s, QChar& ch) { GridAKeyPress(s, ch); };
        g->OnKeyDown = [this](ui::DataGrid& s, int& klawisz, Qt::KeyboardModifiers mod) { GridAKeyDown(s, klawisz, mod); };
        g->OnEnter = [this](ui::DataGrid& s) { Uwagi->bind(s.dataSource(), QStringLiteral("UWAGI")); };
        g->OnGetCellParams = [this](ui::DataGrid& s, db::Field* pole, int wiersz, ui::CellParams& p, bool) {
            if (!pole)
                return;
            const QString n = pole->FieldName();
            db::DataSet* ds = s.dataSet();
            auto kod = [&] { return ds->valueAt(wiersz, ds->fieldIndex(QStringLiteral("KOD"))).toString(); };
            auto par = [&] { return ds->valueAt(wiersz, ds->fieldIndex(QStringLiteral("PAR"))).toString().trimmed(); };
            const QColor przycisk = palette().color(QPalette::Button);
            if (n == QLatin1String("KOD") || n == QLatin1String("WYSZ") || (n == QLatin1String("PAR") && &s != GridA && &s != GridB))
                p.background = przycisk;
            if (n == QLatin1String("U") && !ds->valueAt(wiersz, ds->fieldIndex(QStringLiteral("UWAGI"))).toString().trimmed().isEmpty())
                p.background = QColor(128, 128, 0);
            const bool liczone = AutoSum && ((&s == GridA1 && (kod() == QLatin1String("H") || kod() == QLatin1String("L"))) ||
                                             (&s == GridB1 && (kod() == QLatin1String("N") || kod() == QLatin1String("S"))) ||
                                             (&s == GridC && par() == QLatin1String("070")));
            if (liczone || (&s == GridB1 && Postac2005 && n == QLatin1String("R1") && kod() == QLatin1String("J")))
                p.background = przycisk;
            if (&s == GridD1 && Postac2005 &&
                (par() == QLatin1String("200") || par() == QLatin1String("300") ||
                 (n == QLatin1String("R1") && (par() == QLatin1String("301") || par() == QLatin1String("302") || par() == QLatin1String("303")))))
                p.background = przycisk;
        };
    }
    // Typing into a grid's data recomputes its section (when the rows are not being edited).
    auto poZmianie = [this](db::MemTable* a, db::MemTable* b, void (TfrmInpRB30QV::*przelicz)()) {
        for (db::MemTable* t : {a, b}) {
            if (!t)
                continue;
            connect(t, &db::DataSet::dataChange, this, [this, a, b, przelicz](db::Field*) {
                if (!ObslugaZdarzen || !Edytowalne)
                    return;
                if ((a && a->State() != db::DataSetState::Browse) || (b && b->State() != db::DataSetState::Browse))
                    return;
                (this->*przelicz)();
            });
        }
    };
    poZmianie(TblA, TblA1, &TfrmInpRB30QV::PrzeliczA);
    poZmianie(TblB, TblB1, &TfrmInpRB30QV::PrzeliczB);
    poZmianie(TblC, nullptr, &TfrmInpRB30QV::PrzeliczC);

    connect(editH, &QLineEdit::textEdited, this, [this] {
        if (!ObslugaZdarzen)
            return;
        UstawParDlaKodu(TblA1, editH, QStringLiteral("H"));
        UstawZmiany(true);
        if (Edytowalne)
            PrzeliczA();
    });
    connect(editN, &QLineEdit::textEdited, this, [this] {
        if (!ObslugaZdarzen)
            return;
        UstawParDlaKodu(TblB1, editN, QStringLiteral("N"));
        UstawZmiany(true);
        if (Edytowalne)
            PrzeliczB();
    });
    // A control number is a whole number: separators and letters are not taken.
    for (QLineEdit* e : {editH, editN}) {
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
        e->installEventFilter(this);
    }
    for (ui::LookupList* l : {RxLookA, RxLookB}) {
        l->OnCloseUp = [this](ui::LookupList& lista, bool) { RxLookCloseUp(lista); };
        l->OnKeyDown = [this](ui::LookupList& lista, int& klawisz, Qt::KeyboardModifiers) {
            if (klawisz == Qt::Key_Escape)
                RxLookKeyDown(lista);
        };
    }
    connect(btnSumy, &QToolButton::clicked, this, [this](bool on) { WykonajAkcjeOkna([this, on] { btnSumyClick(on); }); });
    connect(PCtrl, &QTabWidget::currentChanged, this, [this](int i) {
        ui::DataGrid* g = i == 0 ? GridA : i == 1 ? GridB : i == 2 ? GridC : i == 3 ? GridD1 : GridD2;
        Uwagi->bind(g->dataSource(), QStringLiteral("UWAGI"));
        if (isVisible())
            UaktywnijGrid(g);
        Przyciski->DBNavigator1->setDataSource(i == 0 ? GridA->dataSource() : i == 1 ? GridB->dataSource() : nullptr);
        if (i == 0)
            TabSheetAShow();
        else if (i == 1)
            TabSheetBShow();
    });
}

void TfrmInpRB30QV::PodlaczTabeleWolna(db::MemTable* t, ui::DataGrid* siatka, const QString& kod, bool wydatki)
{
    t->BeforeInsert = [this, siatka](db::DataSet& ds) {
        if (!ObslugaZdarzen)
            return;
        siatka->setSelectedIndex(1);
        if (!ds.IsEmpty() && (ds.FieldByName(QStringLiteral("PAR")).AsString().trimmed().isEmpty() ||
                              (FlagaPar4 && ds.FieldByName(QStringLiteral("PAR4")).AsString().trimmed().isEmpty())))
            RaiseAbort(QString());
    };
    t->AfterInsert = [kod](db::DataSet& ds) {
        ds.FieldByName(QStringLiteral("KOD")).SetAsString(kod);
        for (const char* k : {"R1", "R4", "R5"})
            ds.FieldByName(QString::fromLatin1(k)).SetAsFloat(0);
    };
    t->BeforePost = [this, siatka, wydatki](db::DataSet& ds) {
        if (ObslugaZdarzen)
            SprawdzPozycjePrzedZapisem(&ds, wydatki, siatka);
    };
    t->AfterPost = [this](db::DataSet&) {
        if (!ObslugaZdarzen)
            return;
        if (Wersje && !Wersje->IsEmpty()) {
            Wersje->Edit();
            Wersje->FieldByName(QStringLiteral("LastModify")).SetValue(QDateTime::currentDateTime());
            Wersje->Post();
        }
        UstawZmiany(true);
    };
    t->BeforeCancel = [this, siatka](db::DataSet&) {
        if (ObslugaZdarzen)
            siatka->setSelectedIndex(1);
    };
    t->AfterDelete = [this, siatka](db::DataSet&) {
        if (!ObslugaZdarzen)
            return;
        UstawZmiany(true);
        siatka->setSelectedIndex(1);
    };
    t->BeforeDelete = [this](db::DataSet& ds) {
        if (ObslugaZdarzen && !Edytowalne) {
            ds.Cancel();
            RaiseAbort(QString());
        }
    };
    t->OnPostError = [this](db::DataSet& ds, const db::Error& e) { return TblAPostError(ds, e); };
}

void TfrmInpRB30QV::PodlaczTabeleStala(db::MemTable* t)
{
    // Fixed rows are neither added nor removed.
    t->BeforeInsert = [this](db::DataSet&) {
        if (ObslugaZdarzen)
            RaiseAbort(QString());
    };
    t->BeforeDelete = [this](db::DataSet&) {
        if (ObslugaZdarzen)
            RaiseAbort(QString());
    };
    t->AfterPost = [this](db::DataSet&) {
        if (ObslugaZdarzen)
            UstawZmiany(true);
    };
}

db::PostErrorAction TfrmInpRB30QV::TblAPostError(db::DataSet& ds, const db::Error& blad)
{
    if (blad.message() != db::KeyViolation().message())
        return db::PostErrorAction::Fail;
    TdtmSprawQV_RB* m = ModulRB();
    const short stan = m ? m->TrybPowtorzen : 1;
    if (stan == 0)
        return db::PostErrorAction::Abort;
    if (stan == 1) {
        PokazKomunikat(QStringLiteral("Taki paragraf już jest wprowadzony!"), 0x2);
        return db::PostErrorAction::Abort;
    }
    // Loading: the doubled paragraph gets a numbered code, or is set aside when none fits.
    m->PodwojnaKlasyfikacja = true;
    const QString nowy = rb3x::KodPodwojenia(ds.FieldByName(QStringLiteral("PAR")).AsString());
    if (nowy.isEmpty()) {
        m_odrzucWiersz = true;
        return db::PostErrorAction::Abort;
    }
    ds.FieldByName(QStringLiteral("PAR")).SetAsString(nowy);
    return db::PostErrorAction::Retry;
}

bool TfrmInpRB30QV::KomorkaD1Edytowalna(const QString& par, const QString& pole) const
{
    if (!Postac2005)
        return !(pole == QLatin1String("R1") && par.startsWith(u'3'));
    if (par == QLatin1String("200") || par == QLatin1String("300"))
        return false;
    return !(pole == QLatin1String("R1") && (par == QLatin1String("301") || par == QLatin1String("302") || par == QLatin1String("303")));
}

void TfrmInpRB30QV::GridAKeyDown(ui::DataGrid& s, int& klawisz, Qt::KeyboardModifiers mod)
{
    if (!Edytowalne || TrybBufora)
        return;
    db::DataSet* t = s.dataSet();
    if (klawisz == Qt::Key_F5 && (&s == GridA || &s == GridB)) {
        // The paragraph list, on a first row when the table has none.
        klawisz = 0;
        if (t->IsEmpty()) {
            BezObslugiZdarzen wylaczone(*this);
            t->Append();
        }
        // Inside the grid's key the move to the paragraph column is queued: the list opens after it.
        s.setSelectedIndex(1);
        QTimer::singleShot(0, this, [this, g = &s] {
            WykonajAkcjeOkna([this, g] {
                SprawdzKlasyfikacjeKolumny(g, g == GridB ? RxLookB : RxLookA, true, g == GridB ? QStringLiteral("W") : QStringLiteral("D"));
            });
        });
        return;
    }
    if (klawisz == Qt::Key_Delete && mod == Qt::ShiftModifier && !t->IsEmpty()) {
        // Shift+Delete clears the cell: a code to empty, an amount to 0.
        klawisz = 0;
        const int k = s.selectedIndex();
        db::Field* pole = s.selectedField();
        if (!pole || !s.cellEditable(k, s.currentRow()))
            return;
        if (t->State() == db::DataSetState::Browse)
            t->Edit();
        if (pole->DataType() == db::FieldType::Float)
            pole->SetAsFloat(0);
        else
            pole->SetAsString(QString());
    }
}

void TfrmInpRB30QV::GridColExit(ui::DataGrid& s)
{
    if (!Edytowalne || TrybBufora)
        return;
    ui::LookupList* lista = &s == GridB ? RxLookB : RxLookA;
    bool listaOtwarta = false;
    if (&s == GridA || &s == GridB)
        listaOtwarta = SprawdzKlasyfikacjeKolumny(&s, lista, false, &s == GridB ? QStringLiteral("W") : QStringLiteral("D"));
    if (listaOtwarta)
        return;
    const int k = s.selectedIndex();
    if ((&s == GridA && k > 1) || &s == GridA1)
        PrzeliczA();
    else if ((&s == GridB && k > 1) || &s == GridB1) {
        if (&s == GridB1 && Postac2005 && s.selectedField() && s.selectedField()->FieldName() == QLatin1String("R1") &&
            TblB1->State() != db::DataSetState::Browse)
            TblB1->Post();
        PrzeliczB();
    } else if (&s == GridC)
        PrzeliczC();
    else if (&s == GridD1)
        PrzeliczD1();
}

void TfrmInpRB30QV::GridAColEnter(ui::DataGrid& s, int poprzednia)
{
    // A report the clerk only reads is moved through freely.
    if (!s.options().testFlag(ui::GridOption::Editing) || !s.dataSet() || !s.dataSet()->CanModify())
        return;
    const int kolumna = s.selectedIndex();
    const int wiersz = s.currentRow();
    const int pierwsza = PierwszaKolumnaWpisywana(s);
    const int ostatnia = s.columnCount() - 1;
    auto wolna = [&](int k) { return s.column(k).visible && s.cellEditable(k, wiersz); };
    if (kolumna < pierwsza) {
        // The codes on the left are the row's own: Home lands on the first typed column, whichever
        // row the move then goes on to.
        for (int k = pierwsza; k <= ostatnia; ++k)
            if (s.column(k).visible && s.columnEditable(k)) {
                s.setSelectedIndex(k);
                return;
            }
        return;
    }
    // Landed on from the codes (a row's start) it is kept, even where this row does not take it.
    if (poprzednia < pierwsza || wolna(kolumna))
        return;
    const int krok = poprzednia < kolumna ? 1 : -1;
    int k = kolumna;
    while (k > pierwsza && k < ostatnia && !wolna(k))
        k += krok;
    if (wolna(k))
        s.setSelectedIndex(k);
    else
        s.queueNextRowFirstColumn();
}

void TfrmInpRB30QV::GridD1ColEnter(ui::DataGrid& s)
{
    const int kolumna = s.selectedIndex();
    const int pierwsza = PierwszaKolumnaWpisywana(s);
    if (kolumna < pierwsza)
        s.setSelectedIndex(pierwsza);
    else if (kolumna == s.columnCount() - 1)
        s.queueNextRowFirstColumn();
}

void TfrmInpRB30QV::GridAExit(ui::DataGrid& s, QWidget* nowyFokus)
{
    if (!Edytowalne || TrybBufora)
        return;
    const bool sekcjaA = &s == GridA || &s == GridA1;
    ui::LookupList* lista = sekcjaA ? RxLookA : RxLookB;
    const QString strona = sekcjaA ? QStringLiteral("D") : QStringLiteral("W");
    auto listaMaFokus = [&] {
        QWidget* f = nowyFokus ? nowyFokus : QApplication::focusWidget();
        return f && (f == lista || lista->isAncestorOf(f) || f == lista->listView());
    };
    // Only the paragraph grids hold a classification; the total grids' codes are fixed.
    if (&s == GridA || &s == GridB) {
        db::DataSet* t = s.dataSet();
        try {
            bool otwarta = false;
            if (!listaMaFokus() && !Tekst(*t, "PAR").trimmed().isEmpty())
                otwarta = SprawdzKlasyfikacjeKolumny(&s, lista, false, strona);
            const int pierwszaKwota = s.columnOfField(QStringLiteral("R1"));
            if (!otwarta && !lista->isDroppedDown() && s.selectedIndex() < pierwszaKwota) {
                ZapiszRekord(t, false, true);
                if (!listaMaFokus())
                    SprawdzKlasyfikacjeKolumny(&s, lista, false, strona);
            }
        } catch (...) {
            s.setFocus();
            throw;
        }
    }
    if (sekcjaA)
        PrzeliczA();
    else
        PrzeliczB();
}

void TfrmInpRB30QV::GridCExit(ui::DataGrid& s)
{
    if (!Edytowalne)
        return;
    if (&s == GridC)
        PrzeliczC();
    else
        PrzeliczD1();
}

// ---- filling and writing back --------------------------------------------------------------------

void TfrmInpRB30QV::WypelnijZakladki(db::DataSet& zrodlo)
{
    m_odlozone.clear();
    const std::pair<db::MemTable*, QList<WierszStaly>> stale[] = {
        {TblA1, Lista(kWierszeA1)}, {TblB1, Lista(kWierszeB1)}, {TblC, Lista(kWierszeC)}, {TblD1, Lista(kWierszeD1)}, {TblD2, Lista(kWierszeD2)}};
    QList<db::MemTable*> wszystkie{TblA, TblB};
    for (const auto& [t, w] : stale)
        wszystkie << t;
    for (db::MemTable* t : wszystkie) {
        t->DisableControls();
        t->SetReadOnly(false);
        t->CheckBrowseMode();
        t->EmptyTable();
    }
    // The fixed rows of the period, empty.
    QHash<QString, QPair<db::MemTable*, int>> miejsca;   // "KOD|PAR" -> table, row
    for (const auto& [t, wiersze] : stale) {
        for (const WierszStaly& w : wiersze) {
            if (!rb3x::WierszWOkresie(w.okres, Postac2005))
                continue;
            t->Append();
            t->FieldByName(QStringLiteral("KOD")).SetAsString(QString::fromLatin1(w.kod));
            t->FieldByName(QStringLiteral("PAR")).SetAsString(*w.par ? QString::fromLatin1(w.par) : QStringLiteral("0"));
            if (db::Field* tekst = t->FindField(QStringLiteral("WYSZ"))) {
                QString opis;
                PodajWyszczegolnienieRB30(QString::fromLatin1(w.kod), QString::fromLatin1(w.par), opis);
                tekst->SetAsString(opis);
            }
            for (const char* k : {"R1", "R4", "R5"})
                t->FieldByName(QString::fromLatin1(k)).SetAsFloat(0);
            t->Post();
            miejsca.insert(QString::fromLatin1(w.kod) + u'|' + QString::fromLatin1(w.par), {t, t->RecNo()});
        }
    }
    QSet<QString> zajete;
    for (zrodlo.First(); !zrodlo.Eof(); zrodlo.Next()) {
        const QVariantList w = WartosciWiersza(zrodlo);
        const QString kod = w[0].toString();
        if (kod == QLatin1String("G") || kod == QLatin1String("M")) {
            db::MemTable* t = kod == QLatin1String("G") ? TblA : TblB;
            m_odrzucWiersz = false;
            t->Append();
            UstawWartosci(*t, w, true);
            t->Post();
            if (t->State() != db::DataSetState::Browse) {
                t->Cancel();
                m_odlozone << w;
            }
            continue;
        }
        const bool kontrolny = kod == QLatin1String("H") || kod == QLatin1String("N");
        const QString klucz = kod + u'|' + (kontrolny ? QString() : w[1].toString().trimmed());
        const auto it = miejsca.constFind(klucz);
        if (it == miejsca.cend() || zajete.contains(klucz)) {
            m_odlozone << w;
            continue;
        }
        zajete.insert(klucz);
        db::MemTable* t = it->first;
        t->SetRecNo(it->second);
        t->Edit();
        // A control row keeps its control number in PAR.
        for (int i = kontrolny ? 1 : 2; i < kPolaWiersza.size(); ++i)
            t->FieldByName(kPolaWiersza[i]).SetValue(w[i]);
        t->Post();
    }
    for (db::MemTable* t : wszystkie) {
        t->First();
        t->EnableControls();
    }
    if (rb3x::ZnajdzWiersz(*TblA1, QStringLiteral("H"), QString()))
        editH->setText(Tekst(*TblA1, "PAR").trimmed());
    if (rb3x::ZnajdzWiersz(*TblB1, QStringLiteral("N"), QString()))
        editN->setText(Tekst(*TblB1, "PAR").trimmed());
    TblA1->First();
    TblB1->First();
    UstawEdycjeZakladek(Edytowalne);
}

void TfrmInpRB30QV::PrzepiszZakladki()
{
    // A doubled paragraph keeps its numbered code until the clerk corrects it.
    for (ui::DataGrid* g : {GridA, GridB}) {
        db::DataSet* t = g->dataSet();
        for (t->First(); !t->Eof(); t->Next()) {
            const QString par = Tekst(*t, "PAR").trimmed();
            if (!par.contains(u'_'))
                continue;
            PCtrl->setCurrentIndex(g == GridA ? 0 : 1);
            g->setFocus();
            PokazKomunikat(QStringLiteral("Sprawozdanie zawiera podwojone rekordy (kod %1, par. %2). Popraw je lub usuń przed zapisem.")
                               .arg(Tekst(*t, "KOD"), par),
                           0x2);
            RaiseAbort(QString());
        }
        t->First();
    }
    db::MemTable* pamiec = TabelaSprawozdania();
    if (!pamiec)
        return;
    pamiec->DisableControls();
    try {
        pamiec->SetReadOnly(false);
        pamiec->CheckBrowseMode();
        pamiec->EmptyTable();
        for (db::MemTable* t : {TblA, TblA1, TblB, TblB1, TblC, TblD1, TblD2}) {
            const db::Bookmark miejsce = t->GetBookmark();
            for (t->First(); !t->Eof(); t->Next()) {
                pamiec->Append();
                UstawWartosci(*pamiec, WartosciWiersza(*t), true);
                pamiec->Post();
            }
            if (t->BookmarkValid(miejsce))
                t->GotoBookmark(miejsce);
        }
        for (const QVariantList& w : m_odlozone) {
            pamiec->Append();
            UstawWartosci(*pamiec, w, true);
            pamiec->Post();
        }
    } catch (...) {
        pamiec->EnableControls();
        throw;
    }
    pamiec->EnableControls();
}

void TfrmInpRB30QV::ZapiszTabeleDanych(bool ZachowajBeforePost)
{
    for (db::MemTable* t : {TblA, TblA1, TblB, TblB1, TblC, TblD1, TblD2})
        ZapiszRekordTabeli(t, ZachowajBeforePost);
}

void TfrmInpRB30QV::UstawEdycjeZakladek(bool edycja)
{
    const ui::GridOptions edytowalne = ui::GridOptions(ui::GridOption::Editing) | ui::GridOption::Titles | ui::GridOption::ColLines |
                                       ui::GridOption::RowLines | ui::GridOption::ConfirmDelete | ui::GridOption::CancelOnExit;
    const ui::GridOptions przegladane = ui::GridOptions(ui::GridOption::Titles) | ui::GridOption::ColLines | ui::GridOption::RowLines |
                                        ui::GridOption::RowSelect | ui::GridOption::AlwaysShowSelection |
                                        ui::GridOption::ConfirmDelete | ui::GridOption::CancelOnExit;
    for (ui::DataGrid* g : std::initializer_list<ui::DataGrid*>{GridA, GridA1, GridB, GridB1, GridC, GridD1, GridD2}) {
        g->dataSet()->SetReadOnly(!edycja);
        g->setOptions(edycja ? edytowalne : przegladane);
        UstawFormatyPol(g->dataSet(), false, 0, false);
    }
    for (QLineEdit* e : {editH, editN})
        e->setReadOnly(!edycja || AutoSum);
    const QPalette::ColorRole rola = AutoSum ? QPalette::Button : QPalette::Base;
    for (QLineEdit* e : {editH, editN}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, palette().color(rola));
        e->setPalette(p);
    }
    btnSumy->setChecked(AutoSum);
    btnSumy->setEnabled(edycja);
    if (Modul && Modul->rxqrQVSprawPlan->Active() && !Modul->rxqrQVSprawPlan->IsEmpty()) {
        Ed_DZIAL->setText(Modul->rxqrQVSprawPlan->FieldByName(QStringLiteral("DZIAL")).AsString());
        Ed_ROZDZIAL->setText(Modul->rxqrQVSprawPlan->FieldByName(QStringLiteral("ROZDZIAL")).AsString());
        Ed_TYPJST->setText(Modul->rxqrQVSprawPlan->FieldByName(QStringLiteral("VAL1")).AsString());
    }
}

void TfrmInpRB30QV::PokazZakladki()
{
    PCtrl->setCurrentIndex(0);
    TabSheetAShow();
    TabSheetBShow();
    UaktywnijGrid(GridA);
}

void TfrmInpRB30QV::TabSheetAShow()
{
    const int wiersz = rb3x::ZnajdzWiersz(*TblA1, QStringLiteral("H"), QString()) ? TblA1->RecNo() - 1 : 0;
    GridA1->SetCtrlPos(editH, 1, wiersz);
    editH->show();
    editH->raise();
    TblA1->First();
}

void TfrmInpRB30QV::TabSheetBShow()
{
    const int wiersz = rb3x::ZnajdzWiersz(*TblB1, QStringLiteral("N"), QString()) ? TblB1->RecNo() - 1 : 0;
    GridB1->SetCtrlPos(editN, 1, wiersz);
    editN->show();
    editN->raise();
    TblB1->First();
}

void TfrmInpRB30QV::DisableTabele()
{
    TfrmInpRb3xQV::DisableTabele();
    if (TdtmSprawQV_RB* m = ModulRB())
        m->DisableTabele();
}

void TfrmInpRB30QV::EnableTabele()
{
    if (TdtmSprawQV_RB* m = ModulRB())
        m->EnableTabele();
    TfrmInpRb3xQV::EnableTabele();
}

// ---- the opener ----------------------------------------------------------------------------------

void OtworzInpRB30(bool ZBufora, int Podtyp, int Kontekst)
{
    OtwarcieSprawozdania otwarcie;
    otwarcie.Typ = QStringLiteral("RB30");
    otwarcie.Podtyp = Podtyp;
    otwarcie.TrybBufora = ZBufora;
    otwarcie.IdBufora = Kontekst;
    KrokiOtwieracza kroki;
    kroki.WarunkiWstepne = [](OtwarcieSprawozdania&) {
        if (dtmSprawQV_RB)
            dtmSprawQV_RB->MemRB30->SetReadOnly(false);
        return true;
    };
    kroki.UtworzFormularz = [](const OtwarcieSprawozdania& o, const StanOtwartegoSprawozdania& s) {
        auto forma = std::make_unique<TfrmInpRB30QV>();
        forma->TrybBufora = o.TrybBufora;
        forma->MozeModyfikowac = s.CzyModyfikacja;
        forma->EdycjaJednostki = s.EdycjaJednostki;
        frmInpRB30QV = forma.get();
        return std::unique_ptr<QDialog>(std::move(forma));
    };
    struct Wyczysc {
        ~Wyczysc() { frmInpRB30QV = nullptr; }
    } wyczysc;
    OtworzFormularzSprawozdania(otwarcie, kroki);
}
