// The Rb-50 window: its controls and tables, their handlers, filling the tables from the module's
// rows and writing them back, and the opener.

#include "reports/rb3x/rb50/FrmInpRB50QV.h"

#include "reports/rb3x/ElementyOknaRb3x.h"
#include "reports/rb3x/dmSprawQV_RB.h"
#include "reports/rb3x/rb50/SekcjeRB50.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/uFiltryWprowadzania.h"
#include "framework/entry/uKontrolaKlasyfikacji.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/BramkiOkresow.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/connection/DbError.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/text/CompositeKey.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/HeadingBand.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/FieldBinders.h"
#include "platform/ui/LookupList.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

// Set by the opener once the form is prepared and reset when the opener ends; being a QPointer, it
// also turns null by itself if the form is destroyed earlier.
QPointer<TfrmInpRB50QV> frmInpRB50QV;

namespace {

const QString kNiepelne = QStringLiteral("Niepełne dane\r- błędna podziałka klasyfikacyjna -\rpopraw");
const QString kPowtorzona = QStringLiteral("Taka klasyfikacja budżetowa już jest wprowadzona!");
const QString kNieZakonczona = QStringLiteral(
    "Nie zakończyłeś edycji pozycji sprawozdania.\rCzy chcesz zapamiętać pozycję, którą właśnie poprawiałeś?");

// The columns a row carries between MemRB50 and the form's tables.
const QStringList kPolaWiersza{"KODN", "KOD", "SYMBOL", "DZIAL", "ROZDZIAL", "PAR", "PAR4", "KW1", "KW2", "UWAGI"};

// The entry rows and the control rows share these columns, so WypelnijZakladki can copy a source
// row into either table by the same field names. STATUS is not in kPolaWiersza and is set
// separately on each copy.
void DodajPolaWiersza(db::MemTable& t)
{
    t.AddField(QStringLiteral("UWAGI"), db::FieldType::Memo);
    t.AddField(QStringLiteral("CZESC"), db::FieldType::String, 5);
    t.AddField(QStringLiteral("SYMBOL"), db::FieldType::String, 1);
    t.AddField(QStringLiteral("KODN"), db::FieldType::String, 1);
    t.AddField(QStringLiteral("KOD"), db::FieldType::String, 1);
    t.AddField(QStringLiteral("DZIAL"), db::FieldType::String, 3);
    t.AddField(QStringLiteral("ROZDZIAL"), db::FieldType::String, 5);
    t.AddField(QStringLiteral("STATUS"), db::FieldType::String, 1);
    // Seven characters, since in a control row this column holds the chapter's control number and
    // not a paragraph.
    t.AddField(QStringLiteral("PAR"), db::FieldType::String, 7);
    t.AddField(QStringLiteral("KW1"), db::FieldType::Float);
    t.AddField(QStringLiteral("KW2"), db::FieldType::Float);
    t.AddField(QStringLiteral("PAR4"), db::FieldType::String, 1);
    t.AddField(QStringLiteral("JESTU"), db::FieldType::String, 1);
}

} // namespace

// The order of the calls matters: CzwartaDochodow is read by the fill and the insert handler, the
// layout binds its fields to the data sources made by UtworzTabele, and PodlaczZdarzenia connects
// widgets that UtworzUklad has made.
TfrmInpRB50QV::TfrmInpRB50QV(QWidget* parent) : TfrmInpRb3xQV(QStringLiteral("RB50"), QString(), QString(), parent)
{
    setObjectName(QStringLiteral("frmInpRB50QV"));
    CzwartaDochodow = CzyRokOd2004();
    // The opener rebuilds an open group report itself: no question of the group's sums at opening.
    SumyGrupy = false;
    TekstTytulu = TytulCzesci();
    UstawZmiany(Zmieniony);
    UtworzTabele();
    UtworzUklad();
    UtworzMenuWydruku();
    PodlaczZdarzenia();
    resize(900, 650);
}

TfrmInpRB50QV::~TfrmInpRB50QV()
{
    silenceChildren();
}

void TfrmInpRB50QV::UtworzTabele()
{
    // Holds the entry rows of every section at once; the filter below shows one section, so
    // changing the tab needs no reload and no save.
    InpRB50 = new db::MemTable(this);
    InpRB50->SetName(QStringLiteral("InpRB50"));
    DodajPolaWiersza(*InpRB50);
    // The two indexes hold the same six columns in a different order, so a row unique in one is
    // unique in the other and the sort order can change without a key clash. A duplicate raises
    // the key violation that InpRB50PostError answers.
    InpRB50->AddIndex(QStringLiteral("PrimIndex"), QStringLiteral("SYMBOL;KODN;DZIAL;ROZDZIAL;PAR;PAR4"), db::UniqueIndex);
    InpRB50->AddIndex(QStringLiteral("ParIndex"), QStringLiteral("SYMBOL;KODN;PAR;PAR4;DZIAL;ROZDZIAL"), db::UniqueIndex);
    InpRB50->CreateTable();
    InpRB50->SetIndexName(QStringLiteral("PrimIndex"));
    // Only the rows of the section shown.
    InpRB50->SetOnFilterRecord([this](db::DataSet& ds) {
        // Symbol and Kodn are read each time a row is tested, so after they change the filter has
        // to be applied again, as UstawSekcjeStrony does.
        return ds.FieldByName(QStringLiteral("SYMBOL")).AsString() == Symbol && ds.FieldByName(QStringLiteral("KODN")).AsString() == Kodn;
    });
    InpRB50->SetFiltered(true);

    // At most one control row per chapter, which the unique SumIndex enforces. PAR, KW1 and KW2
    // hold the figures that are typed and stored; APAR, AKW1 and AKW2 hold the computed ones.
    InpRB50SUM = new db::MemTable(this);
    InpRB50SUM->SetName(QStringLiteral("InpRB50SUM"));
    DodajPolaWiersza(*InpRB50SUM);
    // The computed columns are absent from kPolaWiersza, so they are neither loaded from the
    // module's table nor written back to it.
    InpRB50SUM->AddField(QStringLiteral("APAR"), db::FieldType::String, 7);
    InpRB50SUM->AddField(QStringLiteral("AKW1"), db::FieldType::Float);
    InpRB50SUM->AddField(QStringLiteral("AKW2"), db::FieldType::Float);
    InpRB50SUM->AddIndex(QStringLiteral("SumIndex"), rb50::kPolaRozdzialu, db::UniqueIndex);
    InpRB50SUM->CreateTable();
    InpRB50SUM->SetIndexName(QStringLiteral("SumIndex"));
    // The control row follows the chapter of the current entry row, so the sum fields bound to it
    // change with each move in the grid. Code that has to see all control rows must drop this link
    // first.
    InpRB50SUM->SetMasterSource(InpRB50, rb50::kPolaRozdzialu, rb50::kPolaRozdzialu);

    DSInpRB50 = new db::DataSource(InpRB50, this);
    DSInpRB50SUM = new db::DataSource(InpRB50SUM, this);
    for (db::MemTable* t : {InpRB50, InpRB50SUM})
        UstawFormatyPol(t, true, 0, true);
}

void TfrmInpRB50QV::UtworzUklad()
{
    auto* uklad = new QVBoxLayout(PanelDanych);
    uklad->setContentsMargins(0, 0, 0, 0);

    auto* gora = new QHBoxLayout;
    DodajNazweCzesci(gora, PanelDanych);
    RxSwitch1 = rb3x::UtworzPrzelacznikSum(PanelDanych);
    gora->addWidget(RxSwitch1);
    uklad->addLayout(gora);

    PCtrl = new QTabBar(PanelDanych);
    PCtrl->setObjectName(QStringLiteral("PCtrl"));
    PCtrl->setExpanding(false);
    // Eight tabs of a city stand side by side, their captions shortened where the width asks.
    PCtrl->setUsesScrollButtons(false);
    PCtrl->setElideMode(Qt::ElideRight);
    // A tab's index is also its section's index in rb50::Sekcje(), which UstawSekcjeStrony relies
    // on; tabs are hidden for a kind of unit, not removed, to keep the two equal.
    for (const rb50::Sekcja& s : rb50::Sekcje())
        PCtrl->setTabToolTip(PCtrl->addTab(QString::fromUtf8(s.Tytul)), QString::fromUtf8(s.Tytul));
    uklad->addWidget(PCtrl);

    rb3x::UtworzPrzyciskiSortowania(PanelDanych, BtnSortD, BtnSortP);
    auto* uwaga = new QHBoxLayout;
    uwaga->addStretch(1);
    uwaga->addWidget(new QLabel(QStringLiteral("w pełnych złotych (bez znaku po przecinku)"), PanelDanych));
    uwaga->addWidget(BtnSortD);
    uwaga->addWidget(BtnSortP);
    uklad->addLayout(uwaga);

    GridPD = new ui::DataGrid(PanelDanych);
    GridPD->setObjectName(QStringLiteral("GridPD"));
    GridPD->setDataSource(DSInpRB50);
    // Other methods address these columns by position: 1 is DZIAL, 4 the fourth digit, 5 the plan
    // and 6 the execution. The heading and sum bands use the same positions, so a column added or
    // moved here shifts them all.
    GridPD->setColumns({ui::GridColumn::of(QStringLiteral("KOD"), QStringLiteral("9"), 40),
                        ui::GridColumn::of(QStringLiteral("DZIAL"), QStringLiteral("10"), 55),
                        ui::GridColumn::of(QStringLiteral("ROZDZIAL"), QStringLiteral("11"), 65),
                        ui::GridColumn::of(QStringLiteral("PAR"), QStringLiteral("12"), 70),
                        ui::GridColumn::of(QStringLiteral("PAR4"), QStringLiteral(" "), 30),
                        ui::GridColumn::of(QStringLiteral("KW1"), QStringLiteral("13"), 216),
                        ui::GridColumn::of(QStringLiteral("KW2"), QStringLiteral("14"), 216)});
    // The headings follow their columns: the paragraph's spans the fourth digit's column, the
    // plan's goes with its column on the A and B tabs.
    NaglowekPD = new ui::HeadingBand(GridPD, PanelDanych);
    NaglowekPD->setObjectName(QStringLiteral("NaglowekPD"));
    NaglowekPD->addHeading(QStringLiteral("Kod"), 0, 0);
    NaglowekPD->addHeading(QStringLiteral("Dział"), 1, 1);
    NaglowekPD->addHeading(QStringLiteral("Rozdział"), 2, 2);
    NaglowekPD->addHeading(QStringLiteral("Paragraf"), 3, 4);
    NaglowekPD->addHeading(QStringLiteral("Plan (po zmianach)"), 5, 5);
    NaglowekPD->addHeading(QStringLiteral("Wykonanie"), 6, 6);
    uklad->addWidget(NaglowekPD);
    uklad->addWidget(GridPD, 1);
    RXLook1 = new ui::LookupList(GridPD);
    RXLook1->setObjectName(QStringLiteral("RXLook1"));
    RXLook1->hide();

    // The computed line, and in manual mode the typed figures beside it, under the columns they
    // sum: the control number under the paragraph's, the sums under the plan and the execution.
    auto* sumy = new ui::HeadingBand(GridPD, PanelDanych);
    sumy->setObjectName(QStringLiteral("LiniaWyliczona"));
    sumy->addSection(new QLabel(QStringLiteral("Wyliczone:"), PanelDanych), 0, 2);
    Ed_APAR = rb3x::PoleSumy(PanelDanych, QStringLiteral("Ed_APAR"), true, QStringLiteral("Liczba kontrolna rozdziału"));
    Ed_AKW1 = rb3x::PoleSumy(PanelDanych, QStringLiteral("Ed_AKW1"), true, QStringLiteral("Suma rozdziału"));
    Ed_AKW2 = rb3x::PoleSumy(PanelDanych, QStringLiteral("Ed_AKW2"), true);
    sumy->addSection(Ed_APAR, 3, 4);
    sumy->addSection(Ed_AKW1, 5, 5);
    sumy->addSection(Ed_AKW2, 6, 6);
    uklad->addWidget(sumy);
    auto* reczne = new ui::HeadingBand(GridPD, PanelDanych);
    Panel6 = reczne;
    Panel6->setObjectName(QStringLiteral("Panel6"));
    RxSpeedButton2 = rb3x::UtworzPrzyciskKopiowania(Panel6);
    reczne->addSection(RxSpeedButton2, 0, 2);
    EdSum_PAR = rb3x::PoleSumy(Panel6, QStringLiteral("EdSum_PAR"), false);
    EdSum_R1 = rb3x::PoleSumy(Panel6, QStringLiteral("EdSum_R1"), false);
    EdSum_R2 = rb3x::PoleSumy(Panel6, QStringLiteral("EdSum_R2"), false);
    reczne->addSection(EdSum_PAR, 3, 4);
    reczne->addSection(EdSum_R1, 5, 5);
    reczne->addSection(EdSum_R2, 6, 6);
    Panel6->hide();
    uklad->addWidget(Panel6);
    Ed_APAR->bind(DSInpRB50SUM, QStringLiteral("APAR"));
    Ed_AKW1->bind(DSInpRB50SUM, QStringLiteral("AKW1"));
    Ed_AKW2->bind(DSInpRB50SUM, QStringLiteral("AKW2"));
    // The typed fields edit the stored columns of the same control row whose computed columns are
    // shown above.
    EdSum_PAR->bind(DSInpRB50SUM, QStringLiteral("PAR"));
    EdSum_R1->bind(DSInpRB50SUM, QStringLiteral("KW1"));
    EdSum_R2->bind(DSInpRB50SUM, QStringLiteral("KW2"));

    // The current row's codes and remark.
    auto* dol = new QGridLayout;
    auto* biezacy = new QLabel(QStringLiteral("Bieżący wiersz"), PanelDanych);
    m_etykietaBiezacego = biezacy;
    dol->addWidget(biezacy, 0, 0);
    int k = 1;
    // The tuples carry the addresses of the member pointers, so the loop both creates a field and
    // stores it in its member. k runs from 1 to 4 here and ends at 5, which puts the remark button
    // in column 5 and lets the memo span all six columns.
    for (auto [pole, nazwa, cel] : {std::tuple{"DZIAL", "EdDzial", &EdDzial}, std::tuple{"ROZDZIAL", "EdRozdzial", &EdRozdzial},
                                    std::tuple{"PAR", "EdPar", &EdPar}, std::tuple{"PAR4", "EdPar4", &EdPar4}}) {
        *cel = rb3x::PoleSumy(PanelDanych, nazwa, true);
        (*cel)->bind(DSInpRB50, QString::fromLatin1(pole));
        dol->addWidget(*cel, 0, k++);
    }
    btnIsU = rb3x::UtworzPrzyciskUwagi(PanelDanych, QStringLiteral("btnIsU"));
    dol->addWidget(btnIsU, 0, k);
    MemoUwagi = new ui::FieldMemo(PanelDanych);
    MemoUwagi->setObjectName(QStringLiteral("MemoUwagi"));
    MemoUwagi->setMaximumHeight(48);
    MemoUwagi->bind(DSInpRB50, QStringLiteral("UWAGI"));
    dol->addWidget(MemoUwagi, 1, 0, 1, k + 1);
    uklad->addLayout(dol);
    Przyciski->DBNavigator1->setDataSource(DSInpRB50);
}

void TfrmInpRB50QV::PodlaczZdarzenia()
{
    // Rows appended by WypelnijZakladki pass through these handlers too; Gotowy is off during a
    // fill, so they return at once and the loaded values stay as read.
    InpRB50->BeforeInsert = [this](db::DataSet& ds) {
        if (!Gotowy)
            return;
        PrzejdzDoKolumny(1);
        // Taken before the insert, while the cursor still stands on the old row. Adding after a
        // row of DZIAL 750 thus starts the new one with 750; in an empty section nothing is
        // carried over.
        m_dzialWstawiany = ds.IsEmpty() ? QString() : rb50::TekstPola(ds, QStringLiteral("DZIAL"));
    };
    InpRB50->AfterInsert = [this](db::DataSet& ds) {
        if (!Gotowy)
            return;
        // Without the current section's SYMBOL and KODN the new row would fail the table's filter
        // and drop out of the section shown.
        ds.FieldByName(QStringLiteral("SYMBOL")).SetAsString(Symbol);
        ds.FieldByName(QStringLiteral("KODN")).SetAsString(Kodn);
        ds.FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("0"));
        ds.FieldByName(QStringLiteral("KW1")).SetAsFloat(0);
        ds.FieldByName(QStringLiteral("KW2")).SetAsFloat(0);
        if (!m_dzialWstawiany.isEmpty())
            ds.FieldByName(QStringLiteral("DZIAL")).SetAsString(m_dzialWstawiany);
        // Where revenue has no fourth digit the form keeps "0" in the key column PAR4;
        // PrzepiszZakladki clears it again when the rows go back to the module.
        if (Symbol == QLatin1String("D") && !CzwartaDochodow)
            ds.FieldByName(QStringLiteral("PAR4")).SetAsString(QStringLiteral("0"));
    };
    InpRB50->BeforePost = [this](db::DataSet& ds) {
        if (!Gotowy || !WEdycji())
            return;
        // A result of 0 lets the row through. Other results stop it, except that with the grid on
        // column 1 only result 4 does: result 2 is posted from column 1, but refused with the
        // message from column 3.
        const int wynik = SprawdzKlasyfikacje(rb50::TekstPola(ds, QStringLiteral("DZIAL")), rb50::TekstPola(ds, QStringLiteral("ROZDZIAL")),
                                              rb50::TekstPola(ds, QStringLiteral("PAR")), rb50::TekstPola(ds, QStringLiteral("PAR4")));
        if (wynik != 0 && (GridPD->selectedIndex() != 1 || wynik == 4)) {
            PokazKomunikat(kNiepelne, 0x2);
            // The exception leaves Post before the row is stored, so it stays in edit for
            // correction; PCtrlChanging catches it and keeps the tab.
            RaiseAbort(QString());
        }
    };
    // Shared by posts and deletes of entry rows and by posts of control rows. Both flags must be
    // on, so filling the tables does not mark the report as changed.
    auto zmiana = [this](db::DataSet&) {
        if (Gotowy && ObslugaZdarzen)
            UstawZmiany(true);
    };
    InpRB50->AfterPost = zmiana;
    InpRB50->AfterDelete = [this, zmiana](db::DataSet& ds) {
        zmiana(ds);
        if (Gotowy)
            PrzejdzDoKolumny(1);
    };
    InpRB50->AfterCancel = [this](db::DataSet&) {
        if (Gotowy)
            PrzejdzDoKolumny(1);
    };
    // Decides what a failed post does: a duplicate classification gets a message, other errors go
    // on as failures.
    InpRB50->OnPostError = [this](db::DataSet& ds, const db::Error& e) { return InpRB50PostError(ds, e); };
    // A typed control number or sum marks the report changed as soon as it reaches its row.
    InpRB50SUM->AfterPost = zmiana;
    // A field is passed when a single value has changed. Values altered while m_liczenie is on, or
    // while the control row is merely browsed, are not the user's typing and leave the change mark
    // alone.
    connect(DSInpRB50SUM, &db::DataSource::dataChange, this, [this](db::Field* pole) {
        if (pole && Gotowy && ObslugaZdarzen && !m_liczenie && InpRB50SUM->State() != db::DataSetState::Browse)
            UstawZmiany(true);
    });
    // A move to another row recomputes its chapter; the remark button shows whether it has one.
    connect(DSInpRB50, &db::DataSource::dataChange, this, [this](db::Field* pole) {
        // A change of one field is no move to another row, so it needs neither the button nor the
        // sums refreshed.
        if (pole)
            return;
        rb3x::OznaczUwage(btnIsU, *InpRB50);
        // A row still being edited is left alone, as are a report closed to editing and a recount
        // already running; without the m_liczenie test a recount's own changes could start
        // another.
        if (Gotowy && ObslugaZdarzen && !m_liczenie && !WEdycji() && Edytowalne)
            WykonajAkcjeOkna([this] { LiczSumeRozdzialu(); });
    });

    GridPD->OnColExit = [this](ui::DataGrid&) { GridPDColExit(); };
    GridPD->OnExit = [this](ui::DataGrid&, QWidget*) { GridPDExit(); };
    GridPD->OnKeyDown = [this](ui::DataGrid&, int& klawisz, Qt::KeyboardModifiers m) { GridPDKeyDown(klawisz, m); };
    GridPD->OnKeyPress = [](ui::DataGrid& g, QChar& ch) { FiltrujKlawiszGrida(&g, ch, true); };
    RXLook1->OnCloseUp = [this](ui::LookupList&, bool) { RXLook1CloseUp(); };
    RXLook1->OnKeyDown = [this](ui::LookupList&, int& klawisz, Qt::KeyboardModifiers) { RXLook1KeyDown(klawisz); };
    // A click on "Bieżący wiersz" or the current row's codes shows their descriptions.
    for (QWidget* w : {m_etykietaBiezacego, static_cast<QWidget*>(EdDzial), static_cast<QWidget*>(EdRozdzial),
                       static_cast<QWidget*>(EdPar), static_cast<QWidget*>(EdPar4), static_cast<QWidget*>(EdSum_R1),
                       static_cast<QWidget*>(EdSum_R2)})
        if (w)
            w->installEventFilter(this);

    // The signal comes when the tab bar has already moved, so a refusal has to move it back. Going
    // from tab 2 to tab 5 with a row that cannot be posted, m_strona is still 2 and the bar
    // returns there; m_zmianaStrony keeps that return from being handled as another change.
    connect(PCtrl, &QTabBar::currentChanged, this, [this](int strona) {
        if (m_zmianaStrony || strona == m_strona)
            return;
        WykonajAkcjeOkna([this, strona] {
            if (!PCtrlChanging()) {
                m_zmianaStrony = true;
                PCtrl->setCurrentIndex(m_strona);
                m_zmianaStrony = false;
                return;
            }
            PCtrlChange(strona);
        });
    });
    // Checked means the typed sums, unchecked the computed ones.
    connect(RxSwitch1, &QCheckBox::toggled, this, [this](bool reczne) {
        WykonajAkcjeOkna([this, reczne] { reczne ? RxSwitch1On() : RxSwitch1Off(); });
    });
    connect(RxSpeedButton2, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { RxSpeedButton2Click(); }); });
    connect(BtnSortD, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { BtnSortDClick(); }); });
    connect(BtnSortP, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { BtnSortPClick(); }); });
    connect(btnIsU, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { BtnUwagiWierszaClick(); }); });
}

void TfrmInpRB50QV::PrzejdzDoKolumny(int kolumna)
{
    // The form's own moves check nothing of the column left (a row not yet made, another section's).
    const bool bylo = m_wstawianie;
    // The old value is restored, not simply cleared, so a call made while the flag is already on
    // does not switch it off for the outer caller. The guard object does so even if a column
    // handler throws.
    m_wstawianie = true;
    struct Przywroc {
        bool& f;
        bool b;
        ~Przywroc() { f = b; }
    } przywroc{m_wstawianie, bylo};
    GridPD->setSelectedIndex(kolumna);
}

bool TfrmInpRB50QV::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    // A typed chapter sum takes "." and "," alike as the decimal separator.
    if (zdarzenie->type() == QEvent::KeyPress && (obiekt == EdSum_R1 || obiekt == EdSum_R2)) {
        // Works on the key's text, so the dot of the main keyboard and of the numeric pad are
        // treated alike.
        const QString znak = static_cast<QKeyEvent*>(zdarzenie)->text();
        if (znak == QLatin1String(".") || znak == QLatin1String(",")) {
            static_cast<QLineEdit*>(obiekt)->insert(QStringLiteral(","));
            // The original key is swallowed; letting it through would put a second separator after
            // the inserted comma.
            return true;
        }
    }
    // The sum fields share this filter but are not in the list, so a click on them goes on to the
    // base class. An empty section has no codes to describe.
    if (zdarzenie->type() == QEvent::MouseButtonRelease && InpRB50->Active() && !InpRB50->IsEmpty() &&
        (obiekt == m_etykietaBiezacego || obiekt == EdDzial || obiekt == EdRozdzial || obiekt == EdPar || obiekt == EdPar4)) {
        WykonajAkcjeOkna([this] {
            PokazOpisKlasyfikacji(rb50::TekstPola(*InpRB50, QStringLiteral("DZIAL")), rb50::TekstPola(*InpRB50, QStringLiteral("ROZDZIAL")),
                                  rb50::TekstPola(*InpRB50, QStringLiteral("PAR")), rb50::TekstPola(*InpRB50, QStringLiteral("PAR4")));
        });
        return true;
    }
    return TfrmInpRb3xQV::eventFilter(obiekt, zdarzenie);
}

bool TfrmInpRB50QV::WEdycji() const
{
    const db::DataSetState s = InpRB50->State();
    return s == db::DataSetState::Edit || s == db::DataSetState::Insert;
}

db::PostErrorAction TfrmInpRB50QV::InpRB50PostError(db::DataSet&, const db::Error& blad)
{
    // The violation is recognised by its message text, compared with that of a fresh KeyViolation,
    // so the two must keep the same wording.
    if (blad.message() != db::KeyViolation().message())
        return db::PostErrorAction::Fail;
    PokazKomunikat(kPowtorzona, 0x2);
    // Abort, because the user has already been told; Fail would pass the error on.
    return db::PostErrorAction::Abort;
}

// ---- preparation, sections ----------------------------------------------------------------------

bool TfrmInpRB50QV::Przygotuj(bool)
{
    // Stays off until PokazZakladki has finished, so the handlers ignore the preparation and the
    // first fill.
    Gotowy = false;
    m_liczenie = false;
    const QString rodzaj = sprawqv::PoleMemMain("TYPVEK").toString().trimmed();
    // A negative page means that this kind of unit has no section here. The method then returns
    // before opening any code list, and the opener shows no window.
    const int pierwsza = rb50::PierwszaStrona(rodzaj);
    if (pierwsza < 0)
        return false;
    if (Modul) {
        Modul->OtworzDzialy();
        Modul->OtworzParagrafyDochodow(rodzaj);
        Modul->OtworzParagrafyWydatkow(rodzaj);
        Modul->OtworzParagrafyDochodow4();
        Modul->OtworzParagrafyWydatkow4();
    }
    const QList<int> strony = rb50::StronyRodzaju(rodzaj);
    // Hiding the current tab makes the tab bar select another and signal it. The flag suppresses
    // that, and also the signal of setCurrentIndex, which is why the section is set by a direct
    // call afterwards.
    m_zmianaStrony = true;
    for (int i = 0; i < PCtrl->count(); ++i)
        PCtrl->setTabVisible(i, strony.contains(i));
    PCtrl->setCurrentIndex(pierwsza);
    m_zmianaStrony = false;
    UstawSekcjeStrony(pierwsza);
    return true;
}

void TfrmInpRB50QV::UstawSekcjeStrony(int strona)
{
    const rb50::Sekcja& s = rb50::Sekcje().at(strona);
    // From here on this is the tab to return to when a later change is refused.
    m_strona = strona;
    Symbol = QChar::fromLatin1(s.Symbol);
    Kodn = QChar::fromLatin1(s.Kodn);
    // Switching the filter off and on makes the table test its rows again with the new Symbol and
    // Kodn.
    InpRB50->SetFiltered(false);
    InpRB50->SetFiltered(true);
    PokazKolumnePlanu(s.Plan);
    // The fourth digit, once shown, stays for the form's life.
    if (ZCzwarta() && !GridPD->column(4).visible)
        GridPD->setColumnVisible(4, true);
    else if (!ZCzwarta() && !GridPD->column(4).visible)
        GridPD->setColumnVisible(4, false);
}

bool TfrmInpRB50QV::ZCzwarta() const
{
    return rb50::ZCzwartaCyfra(Symbol, CzwartaDochodow);
}

void TfrmInpRB50QV::PokazKolumnePlanu(bool plan)
{
    GridPD->setColumnVisible(5, plan);
    // In a section without a plan the execution column widens from 216 to 449 and takes over the
    // heading number 13, so the numbering has no gap. The plan's two sum fields are hidden along
    // with it.
    GridPD->setColumnWidthPx(6, plan ? 216 : 449);
    GridPD->setColumnTitle(6, plan ? QStringLiteral("14") : QStringLiteral("13"));
    Ed_AKW1->setVisible(plan);
    EdSum_R1->setVisible(plan);
}

bool TfrmInpRB50QV::PCtrlChanging()
{
    // With no row in edit there is nothing to ask about and the change goes ahead.
    if (!WEdycji())
        return true;
    try {
        // Any answer but yes discards the edits of the row; a newly inserted row then disappears.
        if (PokazKomunikat(kNieZakonczona, 0x2 | 0x20) == mrTak)
            InpRB50->Post();
        else
            InpRB50->Cancel();
    } catch (...) {
        // A post refused by the classification check or by another error ends here, and the user
        // stays on the tab with the row.
        return false;
    }
    // Post may also return without an exception and leave the row in edit; that counts as a
    // refusal too.
    return !WEdycji();
}

void TfrmInpRB50QV::PCtrlChange(int strona)
{
    // The section comes first: the filter must already show its rows before First() can find the
    // first of them.
    UstawSekcjeStrony(strona);
    PrzejdzDoKolumny(0);
    InpRB50->First();
    if (isVisible())
        UaktywnijGrid(GridPD);
}

void TfrmInpRB50QV::PokazZakladki()
{
    // The base's first showing set the bare title: the caption names the budget part again.
    TekstTytulu = TytulCzesci();
    UstawZmiany(Zmieniony);
    if (m_strona >= 0)
        PCtrlChange(m_strona);
    // The mode of the header; the switch's handlers neither ask nor write before the form is ready.
    const bool reczne = !AutoSumaNaglowka();
    {
        // Setting the switch would otherwise run its toggled handler, and only when the state
        // really differs. The mode is applied by a direct call below, so it takes effect in either
        // case.
        const QSignalBlocker blokada(RxSwitch1);
        RxSwitch1->setChecked(reczne);
    }
    reczne ? RxSwitch1On() : RxSwitch1Off();
    // Last on purpose: from now on posts, moves and typed values are treated as the user's own.
    Gotowy = true;
}

// ---- filling and rebuilding ---------------------------------------------------------------------

void TfrmInpRB50QV::WypelnijZakladki(db::DataSet& zrodlo)
{
    const bool gotowy = Gotowy;
    // The previous value is kept and put back at the end, so a fill before the first showing
    // leaves the form not ready and a later reload leaves it ready.
    Gotowy = false;
    m_odlozone.clear();
    InpRB50->DisableControls();
    InpRB50SUM->DisableControls();
    // Runs on leaving the method, also by an exception. The filter and the link come back before
    // the cursor goes to the first row and the controls are switched on; Gotowy is restored last,
    // so none of these steps sets off the handlers.
    struct Przywroc {
        TfrmInpRB50QV& f;
        bool gotowy;
        ~Przywroc()
        {
            f.InpRB50->SetFiltered(true);
            f.InpRB50SUM->SetMasterSource(f.InpRB50, rb50::kPolaRozdzialu, rb50::kPolaRozdzialu);
            f.InpRB50->First();
            f.InpRB50SUM->EnableControls();
            f.InpRB50->EnableControls();
            f.Gotowy = gotowy;
        }
    } przywroc{*this, gotowy};
    // With the link and the filter off, the tables are handled as a whole and not as the one
    // section or chapter on view.
    InpRB50SUM->SetMasterSource(nullptr, QString(), QString());
    InpRB50->SetFiltered(false);
    for (db::MemTable* t : {InpRB50, InpRB50SUM}) {
        // UstawEdycjeZakladek makes the tables read-only when the report is not open to editing,
        // yet they still have to be filled.
        t->SetReadOnly(false);
        t->CheckBrowseMode();
        t->EmptyTable();
    }
    for (zrodlo.First(); !zrodlo.Eof(); zrodlo.Next()) {
        // The status decides where a row goes: empty sets it aside, "0" makes it an entry row, and
        // anything else, such as "1", a control row.
        const QString status = rb50::TekstPola(zrodlo, QStringLiteral("STATUS"));
        if (status.isEmpty()) {
            // Rows of no kind are not shown; they go back unchanged with the save.
            QVariantList w;
            for (const QString& p : kPolaWiersza)
                w << zrodlo.FieldByName(p).Value();
            m_odlozone << w;
            continue;
        }
        db::MemTable* t = status == QLatin1String("0") ? InpRB50 : InpRB50SUM;
        t->Append();
        for (const QString& p : kPolaWiersza)
            t->FieldByName(p).SetValue(zrodlo.FieldByName(p).Value());
        t->FieldByName(QStringLiteral("STATUS")).SetAsString(status);
        // The same rule as for a new row: the form shows "0" where the stored row has no fourth
        // digit.
        if (t == InpRB50 && rb50::TekstPola(zrodlo, QStringLiteral("SYMBOL")) == QLatin1String("D") && !CzwartaDochodow)
            t->FieldByName(QStringLiteral("PAR4")).SetAsString(QStringLiteral("0"));
        t->Post();
        // A row the table did not accept is still in insert here. It is dropped, so that the next
        // Append starts from a settled table.
        if (t->State() != db::DataSetState::Browse)
            t->Cancel();
    }
    EdNazwaCzB->setText(NazwaCzesci());
}

void TfrmInpRB50QV::PoWypelnieniu()
{
    // A report read from an archive: its control rows computed (typed ones too) and written back
    // at every load, while its version is open.
    TdtmSprawQV_RB* m = ModulRB();
    if (!BezZapisuImportu && m && Wersje && Wersje->Active() && !Wersje->IsEmpty() &&
        rb50::TekstPola(*Wersje, QStringLiteral("ZRODLODAN")) == QLatin1String("X")) {
        // The order is fixed: the sums are computed in the form's tables, copied to the module's
        // table, and only then stored from there.
        LiczSumy(true);
        PrzepiszZakladki();
        m->ZapiszRB50(TypSpr);
    }
}

void TfrmInpRB50QV::PrzepiszZakladki()
{
    db::MemTable* pamiec = TabelaSprawozdania();
    if (!pamiec)
        return;
    // A row still in edit has to be posted first, or its typed values would be missing from the
    // copy.
    ZapiszTabeleDanych(true);
    // Every section's rows in chapter order, whatever order is shown: by their codes' ordered key.
    const auto kodyRozdzialu = [](const QVariantList& w) {
        // The indexes follow kPolaWiersza: 2 is SYMBOL, 0 KODN, 3 DZIAL and 4 ROZDZIAL. Reordering
        // that list silently changes the keys built here.
        return QStringList{w[2].toString(), w[0].toString(), w[3].toString(), w[4].toString()};
    };
    std::map<text::OrderedKey, QList<QVariantList>> rozdzialy;   // SYMBOL, KODN, DZIAL, ROZDZIAL -> rows ordered PAR;PAR4
    {
        // The user's place is remembered and restored, since switching the filter can move the
        // cursor.
        const db::Bookmark miejsce = InpRB50->GetBookmark();
        InpRB50->DisableControls();
        InpRB50->SetFiltered(false);
        QList<int> pola;
        for (const QString& p : kPolaWiersza)
            pola << InpRB50->fieldIndex(p);
        std::map<text::OrderedKey, QVariantList> wiersze;
        // Rows are read by index, without moving the cursor; the filter is off, so the count
        // covers every section.
        for (int i = 0; i < InpRB50->RecordCount(); ++i) {
            QVariantList w;
            for (int p : pola)
                w << InpRB50->valueAt(i, p);
            // PAR is padded on the left to seven characters, so "401" becomes four spaces and 401,
            // and codes of different lengths line up at their last digit. PAR4 follows as the last
            // part of the key.
            wiersze.emplace(text::orderedKey(kodyRozdzialu(w) << w[5].toString().trimmed().rightJustified(7, u' ') << w[6].toString()), w);
        }
        // The map is walked in key order, so each chapter's list receives its rows already sorted
        // by PAR and PAR4.
        for (const auto& [k, w] : wiersze)
            rozdzialy[text::orderedKey(kodyRozdzialu(w))] << w;
        InpRB50->SetFiltered(true);
        if (InpRB50->BookmarkValid(miejsce))
            InpRB50->GotoBookmark(miejsce);
        InpRB50->EnableControls();
    }
    QHash<QString, QVariantList> kontrolne;
    {
        InpRB50SUM->CheckBrowseMode();
        QList<int> pola;
        for (const QString& p : kPolaWiersza)
            pola << InpRB50SUM->fieldIndex(p);
        // While linked, the table would offer just the current chapter's control row.
        InpRB50SUM->SetMasterSource(nullptr, QString(), QString());
        for (int i = 0; i < InpRB50SUM->RecordCount(); ++i) {
            QVariantList w;
            for (int p : pola)
                w << InpRB50SUM->valueAt(i, p);
            // Keyed by chapter for the lookup below, which uses the second part of the ordered
            // key.
            kontrolne.insert(text::compositeKey(kodyRozdzialu(w)), w);
        }
        InpRB50SUM->SetMasterSource(InpRB50, rb50::kPolaRozdzialu, rb50::kPolaRozdzialu);
    }
    pamiec->DisableControls();
    // Switches the controls back on even if a row fails to be written.
    struct Wlacz {
        db::MemTable* t;
        ~Wlacz() { t->EnableControls(); }
    } wlacz{pamiec};
    pamiec->SetReadOnly(false);
    pamiec->CheckBrowseMode();
    // The module's table is rebuilt whole, so a row deleted in the form is gone from it without
    // any separate deletion.
    pamiec->EmptyTable();
    auto dodaj = [&](const QVariantList& w, const QString& status) {
        pamiec->Append();
        for (int i = 0; i < kPolaWiersza.size(); ++i)
            pamiec->FieldByName(kPolaWiersza[i]).SetValue(w[i]);
        pamiec->FieldByName(QStringLiteral("STATUS")).SetAsString(status);
        // PAR4 is cleared in control rows, and in revenue rows without a fourth digit, whose "0"
        // is only the form's filler. On the next load WypelnijZakladki puts the "0" back.
        if (status == QLatin1String("1"))
            pamiec->FieldByName(QStringLiteral("PAR4")).Clear();
        else if (w[2].toString() == QLatin1String("D") && !CzwartaDochodow)
            pamiec->FieldByName(QStringLiteral("PAR4")).Clear();
        pamiec->Post();
    };
    for (const auto& [kluczRozdzialu, wiersze] : rozdzialy) {
        // A chapter's control row once, ahead of its rows; one without rows is not written.
        const auto k = kontrolne.constFind(kluczRozdzialu.second);
        // A chapter with no computed or typed control row is written with its entry rows alone.
        if (k != kontrolne.cend())
            dodaj(*k, QStringLiteral("1"));
        for (const QVariantList& w : wiersze)
            dodaj(w, QStringLiteral("0"));
    }
    // STATUS is left unset, so at the next load these rows are recognised and set aside again.
    for (const QVariantList& w : m_odlozone) {
        pamiec->Append();
        for (int i = 0; i < kPolaWiersza.size(); ++i)
            pamiec->FieldByName(kPolaWiersza[i]).SetValue(w[i]);
        pamiec->Post();
    }
    NaglowekZmieniony = false;
}

void TfrmInpRB50QV::ZapiszTabeleDanych(bool ZachowajBeforePost)
{
    // The flag asks for the table's BeforePost to be kept, so the classification check applies as
    // PrzepiszZakladki passes true; control rows have no classification of their own to check.
    ZapiszRekordTabeli(InpRB50, ZachowajBeforePost);
    ZapiszRekordTabeli(InpRB50SUM, false);
}

void TfrmInpRB50QV::UstawEdycjeZakladek(bool edycja)
{
    InpRB50->SetReadOnly(!edycja);
    InpRB50SUM->SetReadOnly(!edycja);
    GridPD->setOptions(rb3x::OpcjeSiatki(edycja));
    for (ui::FieldLineEdit* e : {EdSum_PAR, EdSum_R1, EdSum_R2})
        e->setReadOnly(!edycja);
    // The switch and the navigator also need the right to modify; the typed fields and the copy
    // button follow the editing state alone.
    RxSwitch1->setEnabled(edycja && MozeModyfikowac);
    RxSpeedButton2->setEnabled(edycja);
    Przyciski->DBNavigator1->setEnabled(edycja && MozeModyfikowac);
}

void TfrmInpRB50QV::DisableTabele()
{
    InpRB50->DisableControls();
    InpRB50SUM->DisableControls();
}

void TfrmInpRB50QV::EnableTabele()
{
    // The reverse of the order in DisableTabele: the control rows are live again before the entry
    // table that leads them.
    InpRB50SUM->EnableControls();
    InpRB50->EnableControls();
}

// ---- opener -------------------------------------------------------------------------------------

void OtworzInpRB50(bool ZBufora, int Podtyp, int Kontekst)
{
    OtwarcieSprawozdania otwarcie;
    otwarcie.Typ = QStringLiteral("RB50");
    otwarcie.Podtyp = Podtyp;
    otwarcie.TrybBufora = ZBufora;
    otwarcie.IdBufora = Kontekst;
    // The steps are only described here; OtworzFormularzSprawozdania runs them at the end of the
    // function.
    KrokiOtwieracza kroki;
    // Refuses nothing: it only makes the module's table writable before the report is opened.
    kroki.WarunkiWstepne = [](OtwarcieSprawozdania&) {
        if (dtmSprawQV_RB)
            dtmSprawQV_RB->MemRB50->SetReadOnly(false);
        return true;
    };
    // An open group report is rebuilt from its members at every opening, without a question; the
    // form then loads the rows just written.
    kroki.PoOtwarciu = [](const OtwarcieSprawozdania& o, StanOtwartegoSprawozdania&) {
        TdtmSprawQV_RB* m = dtmSprawQV_RB;
        // Rebuilding is for group reports alone. One shown from the import buffer is left as
        // imported, and without an open report row there is nothing to rebuild.
        if (!m || o.TrybBufora || !CzyGrupaJednostek(m->BazaSlownikow()) || !m->MemSprawozd->Active() || m->MemSprawozd->IsEmpty())
            return;
        const QDate zatwierdzone = m->MemSprawozd->FieldByName(QStringLiteral("DATAZAK")).Value().toDate();
        // A DATAZAK after 1998-12-31 keeps the report as it stands: 2005-03-31 stops the rebuild,
        // while an empty date or 1998-12-31 itself lets it run.
        if (zatwierdzone.isValid() && zatwierdzone > QDate(1998, 12, 31))
            return;
        m->LiczZbiorczeRB50();
    };
    kroki.UtworzFormularz = [](const OtwarcieSprawozdania& o, const StanOtwartegoSprawozdania& s) -> std::unique_ptr<QDialog> {
        // Paired with WylaczNazwyCzesci in the guard below, which also runs when no form is made.
        if (dtmSprawQV_RB)
            dtmSprawQV_RB->WlaczNazwyCzesci();
        auto forma = std::make_unique<TfrmInpRB50QV>();
        forma->TrybBufora = o.TrybBufora;
        forma->MozeModyfikowac = s.CzyModyfikacja;
        forma->EdycjaJednostki = s.EdycjaJednostki;
        // A kind of unit without sections gets no form, and no message.
        if (!forma->Przygotuj(o.TrybBufora))
            return nullptr;
        // The raw pointer is taken before the move, after which forma is empty and the caller owns
        // the form.
        frmInpRB50QV = forma.get();
        return std::unique_ptr<QDialog>(std::move(forma));
    };
    // Cleans up on every way out, an exception included, so the global pointer does not outlast
    // the opener.
    struct Wyczysc {
        ~Wyczysc()
        {
            frmInpRB50QV = nullptr;
            if (dtmSprawQV_RB)
                dtmSprawQV_RB->WylaczNazwyCzesci();
        }
    } wyczysc;
    OtworzFormularzSprawozdania(otwarcie, kroki);
}
