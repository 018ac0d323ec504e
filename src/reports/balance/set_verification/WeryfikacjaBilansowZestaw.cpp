/*
 * Shows the verification results of the units' financial statements in a modal window with three
 * tabs, and leads from there to a report's error list and to the print preview. The three grids
 * share one query through one data source, so a tab change filters that query anew instead of
 * opening another. The row left on each tab is remembered by IDSPRAW before the filter changes and
 * looked up again on return. The data module has to exist before the window is built, since the
 * grids take their source only then. The free functions at the end create, show and release the
 * single window, in that order.
 */
#include "WeryfikacjaBilansowZestaw.h"

#include "WeryfikacjaBilansowZestawDM.h"

#include "core/data/FQutilsEdycja.h"
#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"
#include "core/services/TekstyKwoty.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"
#include "framework/verification/FrmBledyQV.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/text/PolishText.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

// The window has no parent, so this pointer is its only owner; it is null before
// UtworzFmWeryfikacji and after ZwolnijFmWeryfikacji.
TfmWeryfikacjaBilansowZestaw* fmWeryfikacjaBilansowZestaw = nullptr;

namespace {

const QString kBrakSprawozdan = QStringLiteral("Brak sprawozdań brakujących lub z błędami.");
// Indexed by tab number, so the order has to match the tabs built in the constructor and
// GridZakladki.
const char* const kTypyZakladek[] = {"BIL", "ZS", "FJ"};

// Null while the data module does not exist; callers test for that and for a closed query.
db::SqlQuery* Wynik()
{
    return dmWeryfikacjaBilansowZestaw ? dmWeryfikacjaBilansowZestaw->qryQVSprawozdWynik : nullptr;
}

// The grid's columns: field, title, width in pixels (-1: from the field).
const ui::GridColumn& Kolumna(int i)
{
    static const QList<ui::GridColumn> k{
        ui::GridColumn::of(QStringLiteral("NAZWA"), QStringLiteral("Nazwa jednostki"), 364, true),
        ui::GridColumn::of(QStringLiteral("REGONpelny"), QStringLiteral("REGON"), 92, true),
        ui::GridColumn::of(QStringLiteral("ID_QV"), QStringLiteral("Identyf."), 53, true),
        ui::GridColumn::of(QStringLiteral("TYP_QV"), QStringLiteral("Typ"), -1, true),
        ui::GridColumn::of(QStringLiteral("NAZWAS"), QStringLiteral("Wykaz aktualnych sprawozdań"), 174, true),
        ui::GridColumn::of(QStringLiteral("COUNTB"), QStringLiteral("Błędy"), 33, true),
        ui::GridColumn::of(QStringLiteral("COUNTI"), QStringLiteral("Kryt."), 31, true),
        ui::GridColumn::of(QStringLiteral("COUNTO"), QStringLiteral("Ostrz."), 32, true),
        ui::GridColumn::of(QStringLiteral("STAN"), QStringLiteral("Stan"), 59, true),
    };
    // The index is not checked: it has to stay between 0 and kKolumn - 1.
    return k[i];
}
// Has to equal the number of entries in the list above, because the loops over the columns run to
// it.
constexpr int kKolumn = 9;

} // namespace

TfmWeryfikacjaBilansowZestaw::TfmWeryfikacjaBilansowZestaw(QWidget* parent) : ui::Dialog(parent)
{
    setObjectName(QStringLiteral("fmWeryfikacjaBilansowZestaw"));
    setWindowTitle(QStringLiteral("Zestawienie weryfikacji błędów sprawozdań od jednostek"));
    auto* uklad = new QVBoxLayout(this);

    // The period, centred in the top panel.
    auto* gora = new QFrame(this);
    auto* ukladGory = new QHBoxLayout(gora);
    ukladGory->addStretch(1);
    ukladGory->addWidget(new QLabel(QStringLiteral("Okres sprawozdawczy: "), gora));
    RokFull = new QLineEdit(gora);
    RokFull->setObjectName(QStringLiteral("RokFull"));
    OkresTekst = new QLineEdit(gora);
    OkresTekst->setObjectName(QStringLiteral("OkresTekst"));
    for (QLineEdit* e : {RokFull, OkresTekst}) {
        e->setReadOnly(true);
        QFont f = e->font();
        f.setBold(true);
        e->setFont(f);
        ukladGory->addWidget(e);
    }
    RokFull->setMaximumWidth(60);
    OkresTekst->setMinimumWidth(160);
    ukladGory->addStretch(1);
    uklad->addWidget(gora);

    Zakladki = new QTabWidget(this);
    Zakladki->setObjectName(QStringLiteral("Zakladki"));
    const std::pair<const char*, const char*> zakladki[] = {
        {" &Bilanse ", "grdBIL"}, {" &Rachunek zysków i strat ", "grdZS"}, {" Zmiany w &funduszu jednostki ", "grdFJ"}};
    // Addresses of the members, in the order of the titles above, so that the loop fills each grid
    // pointer as it builds its tab.
    ui::DataGrid** gridy[] = {&grdBIL, &grdZS, &grdFJ};
    for (int i = 0; i < 3; ++i) {
        auto* strona = new QWidget(Zakladki);
        auto* ukladStrony = new QVBoxLayout(strona);
        ukladStrony->setContentsMargins(0, 0, 0, 0);
        *gridy[i] = NowyGrid(strona, QString::fromLatin1(zakladki[i].second));
        ukladStrony->addWidget(*gridy[i]);
        // The titles hold Polish letters and are read as UTF-8; the object names are plain ASCII.
        Zakladki->addTab(strona, QString::fromUtf8(zakladki[i].first));
    }
    uklad->addWidget(Zakladki, 1);

    // The search box; it shows over the name column's title while used.
    teFind = new QLineEdit(this);
    teFind->setObjectName(QStringLiteral("teFind"));
    teFind->hide();
    // The filter lets Enter, Escape and a lost focus close the box.
    teFind->installEventFilter(this);
    // textEdited comes from the user's typing only, so clearing the box in GrdTitleClick starts no
    // search.
    connect(teFind, &QLineEdit::textEdited, this, &TfmWeryfikacjaBilansowZestaw::teFindChange);

    auto* dol = new QHBoxLayout;
    btnZamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    btnWydruk = new QPushButton(QStringLiteral("&Podgląd wydruku"), this);
    btnWydruk->setToolTip(QStringLiteral("Podgląd wydruku zestawienia błędów ze sprawozdań bilansowych od wszystkich jednostek budżetowych"));
    btnPokazBledy = new QPushButton(PodzielNaDwieLinie(QStringLiteral("Lista błędów w wybranym sprawozdaniu"), true), this);
    btnPokazBledy->setToolTip(UsunNoweLinie(btnPokazBledy->text(), true));
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    btnWydruk->setObjectName(QStringLiteral("btnWydruk"));
    btnPokazBledy->setObjectName(QStringLiteral("btnPokazBledy"));
    for (QPushButton* b : {btnPokazBledy, btnWydruk, btnZamknij}) {
        // In a dialog Enter would otherwise press an auto-default button.
        b->setAutoDefault(false);
        b->setMinimumHeight(40);
        dol->addWidget(b);
    }
    // Index 2 lies between the preview and the close button, so the stretch pushes the close
    // button to the right edge.
    dol->insertStretch(2, 1);
    uklad->addLayout(dol);
    // reject ends in done, which refreshes the main window's list before closing.
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnWydruk, &QPushButton::clicked, this, &TfmWeryfikacjaBilansowZestaw::btnWydrukClick);
    connect(btnPokazBledy, &QPushButton::clicked, this, &TfmWeryfikacjaBilansowZestaw::btnPokazBledyClick);

    // The period of the current state.
    if (db::MemTable* m = BiezacyMemMain(); m && m->Active()) {
        const QString rok = m->FieldByName(QStringLiteral("ROK")).AsString();
        const QString okres = m->FieldByName(QStringLiteral("OKRES")).AsString();
        const QDate koniec = KoniecOkresu(rok, okres);
        // The year comes from the period's last day; when no valid date results, the stored text
        // is shown as it is.
        RokFull->setText(koniec.isValid() ? QString::number(koniec.year()) : rok);
        OkresTekst->setText(OkresTekstOkresuD(okres, m->FieldByName(QStringLiteral("Okres2")).AsInteger()));
    }

    m_aktywny = grdBIL;
    // Connected after the tabs are added, because the first addTab already emits currentChanged,
    // when the other grids are not built. Inside, m_zakladka still names the tab being left, since
    // ZakladkiChange updates it only afterwards.
    connect(Zakladki, &QTabWidget::currentChanged, this, [this](int nowa) {
        ZakladkiChanging(m_zakladka);
        ZakladkiChange(nowa);
    });
    UstawFiltr();
    // The leading colons pick the free function, not the member. It looks at the global pointer on
    // each call and gives an empty text when there is no window.
    UstawNazweWybranejJednostki([] { return ::PodajNazweWybranejJednostki(); });
}

TfmWeryfikacjaBilansowZestaw::~TfmWeryfikacjaBilansowZestaw()
{
    // Withdrawn first, so that the callback is no longer registered while the window is being
    // taken apart.
    UstawNazweWybranejJednostki({});
    silenceChildren();
}

// Builds one tab's grid. All three get the same columns and source, so what a tab shows depends on
// the filter alone.
ui::DataGrid* TfmWeryfikacjaBilansowZestaw::NowyGrid(QWidget* strona, const QString& nazwa)
{
    auto* g = new ui::DataGrid(strona);
    g->setObjectName(nazwa);
    g->setOptions(ui::GridOption::Titles | ui::GridOption::ColLines | ui::GridOption::RowLines | ui::GridOption::RowSelect |
                  ui::GridOption::AlwaysShowSelection);
    if (dmWeryfikacjaBilansowZestaw)
        g->setDataSource(dmWeryfikacjaBilansowZestaw->srcQVSprawozdWynik);
    QList<ui::GridColumn> kolumny;
    for (int i = 0; i < kKolumn; ++i)
        kolumny << Kolumna(i);
    g->setColumns(kolumny);
    // The columns keep their widths unless their titles or the longest texts they show need more
    // in the fonts in use: a REGON or a state cut short reads as another.
    const QFontMetrics litery(g->font());
    const QFontMetrics tytuly(g->horizontalHeader()->font());
    // Starts at 1 because FormResize sizes the name column.
    for (int i = 1; i < kKolumn; ++i) {
        const QString wzor = Kolumna(i).fieldName == QLatin1String("REGONpelny") ? QStringLiteral("99999999999999")
                             : Kolumna(i).fieldName == QLatin1String("STAN")     ? QStringLiteral("Zatwierdzone")
                                                                                 : QString();
        // The wider of title and sample text counts, plus 14 pixels: a title of 40 pixels needs
        // 54, so a column of 33 grows to 54. The column with width -1 is left to its field.
        const int potrzebna = std::max(tytuly.horizontalAdvance(Kolumna(i).title), litery.horizontalAdvance(wzor)) + 14;
        if (Kolumna(i).width > 0 && potrzebna > Kolumna(i).width)
            g->setColumnWidthPx(i, potrzebna);
    }
    g->OnKeyDown = [](ui::DataGrid& grid, int& klawisz, Qt::KeyboardModifiers shift) { NawigacjaKolumnGrida(&grid, klawisz, shift); };
    connect(g->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, g](int kolumna) { GrdTitleClick(g, kolumna); });
    return g;
}

ui::DataGrid* TfmWeryfikacjaBilansowZestaw::GridZakladki(int indeks) const
{
    switch (indeks) {
    case 1: return grdZS;
    case 2: return grdFJ;
    // Any other index falls back to the first grid, so the active grid is never null once the
    // grids exist.
    default: return grdBIL;
    }
}

void TfmWeryfikacjaBilansowZestaw::UstawFiltr()
{
    // With no current tab the index is -1, which is raised to 0 and filters by BIL.
    const int i = qBound(0, Zakladki->currentIndex(), 2);
    WeryfikacjaBilansowUstawFiltracjeWyniku(QString::fromLatin1(kTypyZakladek[i]), false);
}

// The name in the row the shared query stands on, read through column 0 of the active grid; empty
// when there is no source or no row.
QString TfmWeryfikacjaBilansowZestaw::PodajNazweWybranejJednostki() const
{
    db::DataSet* ds = m_aktywny ? m_aktywny->dataSet() : nullptr;
    if (!ds || !ds->Active() || ds->IsEmpty())
        return {};
    db::Field* f = m_aktywny->columnField(0);
    return f ? f->AsString() : QString();
}

// A missing or closed query counts as empty too. The button handlers rely on this: once it returns
// false, Wynik() is not null.
bool TfmWeryfikacjaBilansowZestaw::ListaPusta() const
{
    db::SqlQuery* w = Wynik();
    return !w || !w->Active() || w->IsEmpty();
}

void TfmWeryfikacjaBilansowZestaw::showEvent(QShowEvent* event)
{
    ui::Dialog::showEvent(event);
    FormShow();
}

void TfmWeryfikacjaBilansowZestaw::FormShow()
{
    // Each showing starts from the first row, also when the window is opened again after being
    // closed.
    if (db::SqlQuery* w = Wynik(); w && w->Active())
        w->First();
    m_aktywny->setFocus();
    FormResize();
}

void TfmWeryfikacjaBilansowZestaw::resizeEvent(QResizeEvent* event)
{
    ui::Dialog::resizeEvent(event);
    FormResize();
}

void TfmWeryfikacjaBilansowZestaw::FormResize()
{
    // A resize may arrive before the constructor has chosen the active grid.
    if (!m_aktywny)
        return;
    // The name column takes what the other columns leave, never less than its own width.
    int inne = 0;
    for (int i = 1; i < m_aktywny->columnCount(); ++i)
        if (m_aktywny->column(i).visible)
            inne += m_aktywny->columnWidth(i);
    // With a viewport of 1200 and 600 taken by the others, the name gets 1200 - 600 - 56 = 544;
    // with a viewport of 900 only 244 would be left, so it stays at 364 and the grid may scroll.
    const int nazwa = std::max(364, m_aktywny->viewport()->width() - inne - 56);
    m_aktywny->setColumnWidthPx(0, nazwa);
    // The grids on the other tabs take over the widths, so the columns do not jump when the tab
    // changes.
    for (ui::DataGrid* g : {grdBIL, grdZS, grdFJ})
        if (g != m_aktywny)
            for (int i = 0; i < m_aktywny->columnCount() && i < g->columnCount(); ++i)
                g->setColumnWidthPx(i, m_aktywny->columnWidth(i));
}

// Has to run before the filter changes, while the query still stands on a row of the tab being
// left. An empty list removes the remembered row, so a later return starts at the top.
void TfmWeryfikacjaBilansowZestaw::ZakladkiChanging(int opuszczana)
{
    db::SqlQuery* w = Wynik();
    if (w && w->Active() && !w->IsEmpty())
        m_wiersze.insert(opuszczana, w->FieldByName(QStringLiteral("IDSPRAW")).Value());
    else
        m_wiersze.remove(opuszczana);
}

void TfmWeryfikacjaBilansowZestaw::ZakladkiChange(int nowa)
{
    m_zakladka = nowa;
    teFind->hide();
    // The active grid changes before the steps below, because FormResize and the focus work on it.
    m_aktywny = GridZakladki(nowa);
    UstawFiltr();
    if (db::SqlQuery* w = Wynik(); w && w->Active()) {
        const auto it = m_wiersze.constFind(nowa);
        // The remembered row may no longer be in the filtered list; then, as on a first visit, the
        // first row is taken.
        if (it == m_wiersze.cend() || !w->Locate(QStringLiteral("IDSPRAW"), it.value()))
            w->First();
    }
    FormResize();
    m_aktywny->setFocus();
}

void TfmWeryfikacjaBilansowZestaw::btnPokazBledyClick()
{
    db::SqlQuery* w = Wynik();
    if (ListaPusta()) {
        PokazKomunikat(kBrakSprawozdan, 0x4);
    } else if (w->FieldByName(QStringLiteral("WERSJA")).AsInteger() == -1) {
        // The caption was split into two lines for the button; it is joined again for the message.
        PokazKomunikat(UsunNoweLinie(btnPokazBledy->text(), true) + QStringLiteral(" - brak sprawozdania."), 0x4);
    } else {
        try {
            PokazListeBledow(w->FieldByName(QStringLiteral("TYPSPR")).AsString(), 1, w->FieldByName(QStringLiteral("IDSPRAW")).AsInteger(),
                             true);
        } catch (...) {
            // A failure to open the list is reported here, so the window stays usable and the grid
            // still gets the focus below.
            ZglosWyjatek(QStringLiteral("TfmWeryfikacjaBilansowZestaw.btnPokazBledyClick"));
        }
    }
    m_aktywny->setFocus();
}

void TfmWeryfikacjaBilansowZestaw::btnWydrukClick()
{
    if (ListaPusta()) {
        PokazKomunikat(kBrakSprawozdan, 0x4);
        return;
    }
    WeryfikacjaBilansowPodgladWydruku();
    m_aktywny->setFocus();
}

void TfmWeryfikacjaBilansowZestaw::GrdTitleClick(ui::DataGrid* grid, int kolumna)
{
    // Every header section sends its clicks here, but the search works on names only.
    if (!grid || kolumna != grid->columnOfField(QStringLiteral("NAZWA")))
        return;
    // Over the column's title, within the window.
    QHeaderView* naglowek = grid->horizontalHeader();
    // The box belongs to the window and not to the grid, so the title's position is converted to
    // window coordinates; sectionViewportPosition already allows for sideways scrolling.
    const QPoint lewyGorny = naglowek->mapTo(this, QPoint(naglowek->sectionViewportPosition(kolumna), 0)) + QPoint(1, -1);
    teFind->setGeometry(lewyGorny.x(), lewyGorny.y(), naglowek->sectionSize(kolumna), std::max(naglowek->height(), teFind->sizeHint().height()));
    const db::Field* pole = grid->columnField(kolumna);
    // The field's own length limits the typing; 252 applies when the field is missing or reports
    // no size.
    teFind->setMaxLength(pole && pole->Size() > 0 ? pole->Size() : 252);
    teFind->clear();
    // The search stays with the grid whose title was clicked.
    m_szukany = grid;
    teFind->show();
    teFind->raise();
    teFind->setFocus();
}

// Searches from the top after each edit and stops at the first name that starts with the typed
// text, ignoring case: "szk" finds "Szkoła". Without a match, or with blanks only, the current row
// stays.
void TfmWeryfikacjaBilansowZestaw::teFindChange(const QString& tekst)
{
    db::DataSet* ds = m_szukany ? m_szukany->dataSet() : nullptr;
    const QString szukany = text::upper(tekst.trimmed());
    if (!ds || !ds->Active() || szukany.isEmpty())
        return;
    const int pole = ds->fieldIndex(QStringLiteral("NAZWA"));
    if (pole < 0)
        return;
    for (int wiersz = 0; wiersz < ds->RecordCount(); ++wiersz)
        if (text::upper(ds->valueAt(wiersz, pole).toString()).startsWith(szukany)) {
            // valueAt counts rows from 0, SetRecNo from 1.
            ds->SetRecNo(wiersz + 1);
            return;
        }
}

void TfmWeryfikacjaBilansowZestaw::teFindExit()
{
    // Hiding the box takes its focus away, which can lead back here through the event filter; the
    // second call ends at this test.
    if (!teFind->isVisible())
        return;
    teFind->hide();
    if (m_aktywny)
        m_aktywny->setFocus();
}

bool TfmWeryfikacjaBilansowZestaw::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    if (obiekt == teFind) {
        if (zdarzenie->type() == QEvent::KeyPress) {
            const int klawisz = static_cast<QKeyEvent*>(zdarzenie)->key();
            if (klawisz == Qt::Key_Return || klawisz == Qt::Key_Enter || klawisz == Qt::Key_Escape) {
                teFindExit();
                // The key is consumed, otherwise Escape would close the whole dialog and not just
                // the box.
                return true;
            }
        } else if (zdarzenie->type() == QEvent::FocusOut) {
            // The event is not consumed: it goes on to the base class, so the line edit still
            // handles its loss of focus.
            teFindExit();
        }
    }
    return ui::Dialog::eventFilter(obiekt, zdarzenie);
}

void TfmWeryfikacjaBilansowZestaw::done(int wynik)
{
    // Accepting and rejecting both pass through done, so the refresh runs whichever way the dialog
    // ends.
    FormClose();
    ui::Dialog::done(wynik);
}

void TfmWeryfikacjaBilansowZestaw::FormClose()
{
    // The main window's list of reports shows the new counters.
    try {
        // The list is refreshed only if the main module exists, has its lists and the query is
        // open; an error is reported and does not keep the window from closing.
        if (dtmMainQV && dtmMainQV->Listy()) {
            db::SqlQuery* lista = dtmMainQV->tblQVSprawAkt();
            if (lista && lista->Active())
                RefreshDataSet(lista, false);
        }
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TfmWeryfikacjaBilansowZestaw.FormClose"));
    }
}

// ---- the window's routines ----------------------------------------------------------------------

bool UtworzFmWeryfikacji()
{
    // A second call keeps the existing window, along with its tab and remembered rows.
    if (!fmWeryfikacjaBilansowZestaw)
        fmWeryfikacjaBilansowZestaw = new TfmWeryfikacjaBilansowZestaw();
    return true;
}

void PokazFmWeryfikacji()
{
    if (!fmWeryfikacjaBilansowZestaw)
        return;
    fmWeryfikacjaBilansowZestaw->setWindowState(fmWeryfikacjaBilansowZestaw->windowState() | Qt::WindowMaximized);
    // Returns only when the window is closed. The object stays alive until ZwolnijFmWeryfikacji,
    // so it can be shown again.
    fmWeryfikacjaBilansowZestaw->exec();
}

void ZwolnijFmWeryfikacji()
{
    // Deleting null does nothing, so a repeated call is harmless; the pointer is cleared so that
    // the tests above see no window.
    delete fmWeryfikacjaBilansowZestaw;
    fmWeryfikacjaBilansowZestaw = nullptr;
}

QString PodajNazweWybranejJednostki()
{
    return fmWeryfikacjaBilansowZestaw ? fmWeryfikacjaBilansowZestaw->PodajNazweWybranejJednostki() : QString();
}
