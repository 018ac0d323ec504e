/*
 * Builds and runs the modal window in which paragraph groups are edited and paragraphs are
 * assigned to them. The window keeps no rows of its own: grids, boxes and buttons work on the data
 * sets of TdtmGrupyP, and its methods carry user actions to that module and then re-read its
 * state. The first tab edits a group row together with its ten digit boxes; the second joins
 * paragraphs of the current flow to the group that is current on the first. A pending group edit
 * has to be settled before the flow, the tab or the window can change. OtworzGrupyP frames all
 * this: it creates the module, shows the window, and frees the window before the module.
 */
#include "fmGrupyP.h"

#include "dmGrupyP.h"

#include "core/data/MemMain.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"
#include "core/services/TekstyKwoty.h"
#include "core/services/Zegar.h"
#include "core/ui/SzybkieSzukanieFM.h"
#include "core/users/Uprawnienia.h"
#include "registers/StanRejestrow.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/FieldBinders.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace fmgrupyp {

const QColor kTloInformacji(255, 255, 225);
const QColor kNiewazny(Qt::yellow);

// The search box over a list's "Paragraf" title: each change finds the first paragraph starting
// with the text; Enter, Esc or leaving it closes it and gives the focus back to the list.
class PoleSzukania : public QLineEdit {
public:
    // The box is a child of the list it searches, yet holds it through a QPointer, so a vanished
    // list reads as null. Text that is blank after trimming starts no search and leaves the
    // current row where it is.
    PoleSzukania(ui::DataGrid* lista, QWidget* rodzic) : QLineEdit(rodzic), m_lista(lista)
    {
        setObjectName(QStringLiteral("edSzukajParagrafu"));
        setMaxLength(3);
        connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
            db::DataSet* ds = m_lista ? m_lista->dataSet() : nullptr;
            const QString szukany = t.trimmed();
            if (ds && ds->Active() && !szukany.isEmpty())
                ds->Locate(QStringLiteral("PAR"), szukany, db::CaseInsensitive | db::PartialKey);
        });
    }
    void Zamknij()
    {
        // Giving the focus to the list takes it from this box, so focusOutEvent calls Zamknij
        // again from inside setFocus. The flag has to be raised before that call; the nested call
        // then returns at once.
        if (m_zamykane)
            return;
        m_zamykane = true;
        if (m_lista)
            m_lista->setFocus();
        hide();
        // Deletion is deferred because Zamknij runs from the box's own key and focus handlers,
        // which still use the object after it returns.
        deleteLater();
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // These keys stop here and are not passed on. If they reached the dialog, Esc would close
        // the whole window instead of the search box.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
            Zamknij();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QLineEdit::focusOutEvent(e);
        Zamknij();
    }

private:
    QPointer<ui::DataGrid> m_lista;
    bool m_zamykane = false;
};

// A version outside the current period stands out in yellow; a member of the group, in the
// paragraph list, is grey and italic.
void KolorujWiersz(const TdtmGrupyP* modul, db::DataSet* ds, int wiersz, const QString& pocz, const QString& kon, bool sprawdzCzlonka,
                   ui::CellParams& p, bool zaznaczony)
{
    // The row number comes from the grid's painting, so a missing data set or a row outside the
    // records is left with its default look.
    if (!ds || wiersz < 0 || wiersz >= ds->RecordCount())
        return;
    if (sprawdzCzlonka &&
        modul->JestCzlonkiem(ds->valueAt(wiersz, ds->fieldIndex(QStringLiteral("PAR"))).toString(),
                             ds->valueAt(wiersz, ds->fieldIndex(QStringLiteral("HIST"))).toInt())) {
        p.text = Qt::gray;
        p.font.setItalic(true);
    }
    // Validity is tested after membership, so the two marks combine. An outdated member is grey
    // italic on yellow; when its row is selected, yellow text replaces the grey and the italic
    // stays, while the selection background is kept.
    if (!modul->WaznyWOkresie(ds->valueAt(wiersz, ds->fieldIndex(pocz)), ds->valueAt(wiersz, ds->fieldIndex(kon)))) {
        if (zaznaczony)
            p.text = kNiewazny;
        else
            p.background = kNiewazny;
    }
}

// Both flow tables share these field names, so the same set serves again when ZmienPrzeplyw swaps
// the table. Position 1 must remain the name, since RozciagnijNazwe stretches that section by
// index.
QList<ui::GridColumn> KolumnyParagrafow()
{
    return {ui::GridColumn::of(QStringLiteral("PAR"), QStringLiteral("Paragraf"), 70), ui::GridColumn::of(QStringLiteral("NAZWA"), QStringLiteral("Nazwa paragrafu"), 400),
            ui::GridColumn::of(QStringLiteral("DPOCZ"), QStringLiteral("OD"), 90), ui::GridColumn::of(QStringLiteral("DKON"), QStringLiteral("DO"), 90)};
}

// The name column takes the width the other columns leave.
void RozciagnijNazwe(ui::DataGrid* g)
{
    // A header with fewer than two sections has no section 1 to stretch, for instance before
    // columns are set.
    if (g->horizontalHeader()->count() > 1)
        g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

// Common base of the two paragraph lists. It sets no columns; the callers do, because those of the
// member list depend on the flow.
ui::DataGrid* Lista(db::DataSource* zrodlo, QWidget* rodzic)
{
    auto* g = new ui::DataGrid(rodzic);
    g->setOptions(ui::GridOptions(ui::GridOption::Titles) | ui::GridOption::ColLines | ui::GridOption::RowLines |
                  ui::GridOption::RowSelect | ui::GridOption::AlwaysShowSelection);
    g->setDataSource(zrodlo);
    return g;
}

} // namespace fmgrupyp

using namespace fmgrupyp;

// The order matters. The data sources must exist before the tabs are built, as the grids bind to
// them, and both tabs must exist before UstawKolumnyCzlonkow, which touches the grids of both. The
// tab signal is connected after the pages are added, so adding them does not run ZmienZakladke on
// a half-built window.
TfrmGrupyP::TfrmGrupyP(TdtmGrupyP* modul, QWidget* parent) : ui::Dialog(parent), m_modul(modul)
{
    setObjectName(QStringLiteral("frmGrupyP"));
    setWindowTitle(QStringLiteral("Grupy paragrafów"));
    resize(760, 600);
    m_modul->OtworzTabele();
    m_srcGrupy = new db::DataSource(m_modul->tblGrupy(), this);
    m_srcParagrafy = new db::DataSource(m_modul->tblParagrafy(), this);
    m_srcCzlonkowie = new db::DataSource(m_modul->qrCzlonkowie(), this);

    auto* uklad = new QVBoxLayout(this);
    auto* okres = new QHBoxLayout;
    okres->addWidget(new QLabel(QStringLiteral("Okres sprawozdawczy"), this));
    auto* rok = new QLineEdit(PelnyRok(PoleMemMain("ROK").toString()), this);
    auto* kwartal = new QLineEdit(PoleMemMain("OkresNazwa").toString(), this);
    for (QLineEdit* e : {rok, kwartal}) {
        e->setReadOnly(true);
        okres->addWidget(e);
    }
    okres->addStretch();
    uklad->addLayout(okres);

    m_zakladki = new QTabWidget(this);
    auto* stronaGrup = new QWidget(m_zakladki);
    auto* stronaParagrafow = new QWidget(m_zakladki);
    m_zakladki->addTab(stronaGrup, QStringLiteral("&Grupy"));
    m_zakladki->addTab(stronaParagrafow, QStringLiteral("&Paragrafy"));
    uklad->addWidget(m_zakladki);
    ZbudujZakladkeGrup(stronaGrup);
    ZbudujZakladkeParagrafow(stronaParagrafow);
    connect(m_zakladki, &QTabWidget::currentChanged, this, &TfrmGrupyP::ZmienZakladke);

    // The boxes go into the row when it is posted: none checked refuses the post.
    m_hakZapisu = m_modul->tblGrupy()->addUpdateRecordHook([this] {
        // The state test limits the check to posting an edited or inserted row; other record
        // updates pass through. The abort text is empty because ZapiszCyfry has already warned the
        // user.
        const db::DataSetState s = m_modul->tblGrupy()->State();
        if ((s == db::DataSetState::Edit || s == db::DataSetState::Insert) && !m_modul->ZapiszCyfry(Cyfry()))
            RaiseAbort(QString());
    });
    db::DataSet* grupy = m_modul->tblGrupy();
    // Moving to another row or leaving an edit re-reads the flags, so a cancelled edit brings the
    // boxes back to what the row holds.
    connect(grupy, &db::DataSet::recordMoved, this, &TfrmGrupyP::PokazCyfryGrupy);
    connect(grupy, &db::DataSet::stateChanged, this, &TfrmGrupyP::PokazCyfryGrupy);

    // Checking a button fires toggled and so runs ZmienPrzeplyw, but with the flow the module
    // already has. It therefore takes the unchanged branch and leaves the paragraph table and its
    // filter alone.
    m_wydatki->setChecked(m_modul->Przeplyw() == QLatin1String("W"));
    m_dochody->setChecked(m_modul->Przeplyw() == QLatin1String("D"));
    m_btnUstawowe->setVisible(m_modul->MoznaDopisacGrupyUstawowe());
    UstawKolumnyCzlonkow();
    UstawTrybListy();
    PokazCyfryGrupy();
}

TfrmGrupyP::~TfrmGrupyP()
{
    // The hook captures this window while the table belongs to the module, which outlives it. Left
    // registered, it would call into a destroyed window at the next post. A negative number means
    // that no hook was registered.
    if (m_hakZapisu >= 0)
        m_modul->tblGrupy()->removeUpdateRecordHook(m_hakZapisu);
}

// Creates the groups tab and connects its signals but sets no flow or digits; the constructor does
// that once both tabs exist.
void TfrmGrupyP::ZbudujZakladkeGrup(QWidget* strona)
{
    auto* uklad = new QVBoxLayout(strona);
    auto* przeplyw = new QHBoxLayout;
    m_dochody = new QRadioButton(QStringLiteral("&Dochody"), strona);
    m_wydatki = new QRadioButton(QStringLiteral("&Wydatki"), strona);
    przeplyw->addWidget(m_dochody);
    przeplyw->addWidget(m_wydatki);
    przeplyw->addStretch();
    uklad->addLayout(przeplyw);
    // One switch of flow toggles both radio buttons. Reacting just to the one being turned on
    // gives a single ZmienPrzeplyw per switch.
    connect(m_dochody, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ZmienPrzeplyw(QStringLiteral("D"));
    });
    connect(m_wydatki, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ZmienPrzeplyw(QStringLiteral("W"));
    });

    m_gridGrup = new ui::DataGrid(strona);
    m_gridGrup->setObjectName(QStringLiteral("dbgGrupy"));
    m_gridGrup->setDataSource(m_srcGrupy);
    m_gridGrup->setColumns({ui::GridColumn::of(QStringLiteral("KOD_GRPAR"), QStringLiteral("KOD"), 60), ui::GridColumn::of(QStringLiteral("NAZWA"), QStringLiteral("NAZWA GRUPY"), 400),
                            ui::GridColumn::of(QStringLiteral("PAR4G"), QStringLiteral("4-ta CYFRA"), 90, true)});
    RozciagnijNazwe(m_gridGrup);
    m_gridGrup->OnGetCellParams = [](ui::DataGrid& g, db::Field* f, int, ui::CellParams& p, bool zaznaczony) {
        // Column 2 is the fourth-digit summary, tinted as information; a selected row keeps its
        // selection colour.
        if (f && f == g.columnField(2) && !zaznaczony)
            p.background = kTloInformacji;
    };
    uklad->addWidget(m_gridGrup, 1);

    auto* nawigatory = new QHBoxLayout;
    auto* ruch = new ui::DataNavigator(strona);
    ruch->setDataSource(m_srcGrupy);
    ruch->setVisibleButtons(ui::NavButton::First | ui::NavButton::Prior | ui::NavButton::Next | ui::NavButton::Last | ui::NavButton::Refresh);
    m_nawEdycji = new ui::DataNavigator(strona);
    m_nawEdycji->setDataSource(m_srcGrupy);
    m_nawEdycji->setVisibleButtons(ui::NavButton::Insert | ui::NavButton::Delete | ui::NavButton::Edit | ui::NavButton::Post |
                                   ui::NavButton::Cancel);
    nawigatory->addWidget(ruch);
    nawigatory->addStretch();
    nawigatory->addWidget(m_nawEdycji);
    uklad->addLayout(nawigatory);

    auto* cyfry = new QGroupBox(QStringLiteral("Zawiera paragrafy z 4-tą cyfrą równą: "), strona);
    auto* ukladCyfr = new QVBoxLayout(cyfry);
    auto* pola = new QHBoxLayout;
    for (int c = 0; c <= 9; ++c) {
        m_cyfry[c] = new QCheckBox(QString::number(c), cyfry);
        // The signal is clicked rather than toggled, so boxes set from code by PokazCyfryGrupy or
        // UstawCyfry do not put the row into edit.
        connect(m_cyfry[c], &QCheckBox::clicked, this, [this, c] { CyfraKliknieta(c); });
        pola->addWidget(m_cyfry[c]);
    }
    pola->addStretch();
    ukladCyfr->addLayout(pola);
    auto* przyciski = new QHBoxLayout;
    przyciski->addWidget(new QLabel(QStringLiteral("Zaznacz 4-te cyfry paragrafów: "), cyfry));
    // Makes one button per preset. The rule is captured by value because the click handler
    // outlives this method. On a click the rule is asked for digits 0 to 9: "tylko 8 i 9" yields
    // true for 8 and 9 and false for the other eight, and UstawCyfry applies the result.
    auto zestaw = [&](const char* napis, auto wybrana) {
        auto* b = new QPushButton(QString::fromUtf8(napis), cyfry);
        // Push buttons in a dialog are auto-default otherwise, and Enter pressed elsewhere could
        // then trigger one of them.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, wybrana] {
            std::array<bool, 10> c{};
            for (int i = 0; i <= 9; ++i)
                c[i] = wybrana(i);
            UstawCyfry(c);
        });
        przyciski->addWidget(b);
    };
    zestaw("wszystkie", [](int) { return true; });
    zestaw("żadna", [](int) { return false; });
    zestaw("tylko 0", [](int i) { return i == 0; });
    zestaw("większe od 0", [](int i) { return i > 0; });
    zestaw("tylko 8 i 9", [](int i) { return i >= 8; });
    przyciski->addStretch();
    ukladCyfr->addLayout(przyciski);
    uklad->addWidget(cyfry);

    uklad->addWidget(new QLabel(QStringLiteral("Uwagi: "), strona));
    auto* uwagi = new ui::FieldMemo(strona);
    uwagi->bind(m_srcGrupy, QStringLiteral("UWAGI"));
    uwagi->setMaximumHeight(70);
    uklad->addWidget(uwagi);

    auto* dol = new QHBoxLayout;
    m_btnUstawowe = new QPushButton(QStringLiteral("Dopisz wg. ust. z 27-08-2009r."), strona);
    m_btnUstawowe->setToolTip(QStringLiteral("Dodanie do słownika grup paragrafów wynikających z ustawy z dnia 27 sierpnia 2009 r. o finansach "
                                             "publicznych (Dz. U. z dnia 24 września 2009 r.)"));
    m_btnUstawowe->setAutoDefault(false);
    connect(m_btnUstawowe, &QPushButton::clicked, this, &TfrmGrupyP::DopiszUstawowe);
    auto* zamknij = new QPushButton(QStringLiteral("&Zamknij"), strona);
    zamknij->setAutoDefault(false);
    connect(zamknij, &QPushButton::clicked, this, &QDialog::accept);
    dol->addWidget(m_btnUstawowe);
    dol->addStretch();
    dol->addWidget(zamknij);
    uklad->addLayout(dol);
}

// Creates the paragraph list with its filter above and the member list below. Double click, Enter
// and the button lead to the same slot for each list, so the conditions are tested there and not
// here.
void TfrmGrupyP::ZbudujZakladkeParagrafow(QWidget* strona)
{
    auto* uklad = new QVBoxLayout(strona);
    auto* filtr = new QGroupBox(QStringLiteral("Filtr listy paragrafów"), strona);
    auto* ukladFiltra = new QHBoxLayout(filtr);
    ukladFiltra->addWidget(new QLabel(QStringLiteral(" Pokaż na liście: "), filtr));
    // The positions must match the TrybListy values, because UstawTrybListy casts the index of the
    // checked button to that enum: 0 every row, 1 the current period, 2 a given day.
    const char* tryby[3] = {"wszystkie", "tylko dla bieżącego okresu", "wg stanu na dzień:"};
    for (int t = 0; t < 3; ++t) {
        m_tryby[t] = new QRadioButton(QString::fromUtf8(tryby[t]), filtr);
        ukladFiltra->addWidget(m_tryby[t]);
        connect(m_tryby[t], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                UstawTrybListy();
        });
    }
    m_dataListy = new QDateEdit(Dzisiaj(), filtr);
    m_dataListy->setDisplayFormat(kFormatDatyPolskiej);
    m_dataListy->setCalendarPopup(true);
    connect(m_dataListy, &QDateEdit::dateChanged, this, [this] { UstawTrybListy(); });
    ukladFiltra->addWidget(m_dataListy);
    ukladFiltra->addStretch();
    uklad->addWidget(filtr);

    m_gridParagrafow = Lista(m_srcParagrafy, strona);
    m_gridParagrafow->setObjectName(QStringLiteral("dbgParagrafy"));
    m_gridParagrafow->setColumns(KolumnyParagrafow());
    // The true asks for the membership mark, which makes sense just in this list; the member list
    // passes false, since its rows are members anyway.
    m_gridParagrafow->OnGetCellParams = [this](ui::DataGrid& g, db::Field*, int wiersz, ui::CellParams& p, bool zaznaczony) {
        KolorujWiersz(m_modul, g.dataSet(), wiersz, QStringLiteral("DPOCZ"), QStringLiteral("DKON"), true, p, zaznaczony);
    };
    m_gridParagrafow->OnDblClick = [this](ui::DataGrid&) { DodajParagraf(); };
    m_gridParagrafow->OnKeyDown = [this](ui::DataGrid& g, int& key, Qt::KeyboardModifiers) {
        // Quick search gets the key first. Enter adds the paragraph if the search has not taken
        // it.
        if (SzybkieSzukanieKeyDown(this, &g, key))
            return;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            DodajParagraf();
        }
    };

    auto* grupa = new QHBoxLayout;
    grupa->addWidget(new QLabel(QStringLiteral("Grupa: "), strona));
    m_grupa = new QLabel(strona);
    m_grupa->setObjectName(QStringLiteral("lblGrupa"));
    grupa->addWidget(m_grupa, 1);

    m_gridCzlonkow = Lista(m_srcCzlonkowie, strona);
    m_gridCzlonkow->setObjectName(QStringLiteral("dbgCzlonkowie"));
    m_gridCzlonkow->OnDblClick = [this](ui::DataGrid&) { UsunPrzypisanie(); };
    m_gridCzlonkow->OnKeyDown = [this](ui::DataGrid& g, int& key, Qt::KeyboardModifiers) {
        if (SzybkieSzukanieKeyDown(this, &g, key))
            return;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            UsunPrzypisanie();
        }
    };
    for (ui::DataGrid* g : {m_gridParagrafow, m_gridCzlonkow})
        connect(g->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, g](int kolumna) {
            // The column is looked up by field at each click, so the test holds after
            // UstawKolumnyCzlonkow or ZmienPrzeplyw has replaced the columns.
            if (kolumna == g->columnOfField(QStringLiteral("PAR")))
                OtworzSzukanie(g);
        });

    // The two lists share the tab's height equally.
    uklad->addWidget(m_gridParagrafow, 1);
    uklad->addLayout(grupa);
    uklad->addWidget(new QLabel(QStringLiteral("Paragrafy w grupie: "), strona));
    uklad->addWidget(m_gridCzlonkow, 1);

    auto* dol = new QHBoxLayout;
    m_btnDodaj = new QPushButton(QStringLiteral("Dodaj paragraf"), strona);
    m_btnUsun = new QPushButton(QStringLiteral("Usuń przypisanie"), strona);
    auto* zamknij = new QPushButton(QStringLiteral("&Zamknij"), strona);
    for (QPushButton* b : {m_btnDodaj, m_btnUsun, zamknij}) {
        b->setAutoDefault(false);
        dol->addWidget(b);
    }
    // The stretch goes in at position 2, after the two assignment buttons, and pushes the closing
    // button to the right edge.
    dol->insertStretch(2);
    connect(m_btnDodaj, &QPushButton::clicked, this, &TfrmGrupyP::DodajParagraf);
    connect(m_btnUsun, &QPushButton::clicked, this, &TfrmGrupyP::UsunPrzypisanie);
    connect(zamknij, &QPushButton::clicked, this, &QDialog::accept);
    uklad->addLayout(dol);
}

// The array index is the digit itself. The record hook passes this array to ZapiszCyfry when the
// row is posted.
std::array<bool, 10> TfrmGrupyP::Cyfry() const
{
    std::array<bool, 10> c{};
    for (int i = 0; i <= 9; ++i)
        c[i] = m_cyfry[i]->isChecked();
    return c;
}

// Bold follows the checked state and does not update by itself, so whoever changes a box calls
// this afterwards.
void TfrmGrupyP::OznaczCyfre(int cyfra)
{
    QFont f = m_cyfry[cyfra]->font();
    f.setBold(m_cyfry[cyfra]->isChecked());
    m_cyfry[cyfra]->setFont(f);
}

void TfrmGrupyP::PokazCyfryGrupy()
{
    db::SqlTable* g = m_modul->tblGrupy();
    // During an edit the boxes hold choices that reach the row at posting. Since Edit() itself
    // changes the state and leads here, reading the row now would undo the very click that began
    // the edit.
    if (g->State() == db::DataSetState::Edit)
        return;
    const bool jest = g->Active() && (!g->IsEmpty() || g->State() == db::DataSetState::Insert);
    for (int c = 0; c <= 9; ++c) {
        const QSignalBlocker blokada(m_cyfry[c]);
        // A flag counts as set unless it is "N": with PAR4_3 equal to "N" box 3 is cleared, while
        // an empty PAR4_5 leaves box 5 checked. With no row to show, every box is cleared and no
        // field is read.
        m_cyfry[c]->setChecked(jest && g->FieldByName(QStringLiteral("PAR4_%1").arg(c)).AsString().trimmed() != QLatin1String("N"));
        OznaczCyfre(c);
    }
}

void TfrmGrupyP::CyfraKliknieta(int cyfra)
{
    OznaczCyfre(cyfra);
    db::SqlTable* g = m_modul->tblGrupy();
    try {
        // A row already being edited or inserted needs no second Edit(), and an empty table has no
        // row to edit. The flags themselves are written later, by the record hook.
        if (g->Active() && !g->IsEmpty() && g->State() == db::DataSetState::Browse)
            g->Edit();
    } catch (...) {
        ZglosWyjatekAbort(QStringLiteral("TfrmGrupyP.CyfraKliknieta"), true);
    }
}

void TfrmGrupyP::UstawCyfry(const std::array<bool, 10>& cyfry)
{
    for (int c = 0; c <= 9; ++c) {
        const QSignalBlocker blokada(m_cyfry[c]);
        m_cyfry[c]->setChecked(cyfry[c]);
        OznaczCyfre(c);
    }
    // Setting boxes from code emits no clicked, so the row is put into edit by hand. Digit 0 is
    // arbitrary: its font is merely marked again, and the edit concerns the whole row.
    CyfraKliknieta(0);
}

void TfrmGrupyP::ZmienPrzeplyw(const QString& przeplyw)
{
    try {
        // On the paragraph tab there is nothing to settle here, because ZmienZakladke did it when
        // the groups tab was left.
        if (m_zakladki->currentIndex() == 0)
            m_modul->tblGrupy()->CheckBrowseMode();
    } catch (...) {
        // The pending edit was refused: the flow stays.
        const QSignalBlocker d(m_dochody), w(m_wydatki);
        m_dochody->setChecked(m_modul->Przeplyw() == QLatin1String("D"));
        m_wydatki->setChecked(m_modul->Przeplyw() == QLatin1String("W"));
        ZglosWyjatekAbort(QStringLiteral("TfrmGrupyP.ZmienPrzeplyw"), true);
        return;
    }
    // Must be worked out before UstawPrzeplyw, after which the module already reports the new
    // flow.
    const bool zmiana = przeplyw != m_modul->Przeplyw();
    m_modul->UstawPrzeplyw(przeplyw);
    UstawKolumnyCzlonkow();
    if (zmiana) {
        m_srcParagrafy->setDataSet(m_modul->tblParagrafy());
        m_gridParagrafow->setColumns(KolumnyParagrafow());
        m_tryby[TdtmGrupyP::BiezacyOkres]->setChecked(true);
        // If the current-period button was already on, setChecked emits no toggled, so the filter
        // is applied explicitly to the newly chosen table.
        UstawTrybListy();
        if (m_modul->tblParagrafy()->Active())
            m_modul->tblParagrafy()->First();
        // The new flow has its own groups, so a visible paragraph tab needs its group, label and
        // members set again.
        if (m_zakladki->currentIndex() == 1)
            PokazZakladkeParagrafow();
    }
    PokazCyfryGrupy();
}

void TfrmGrupyP::UstawKolumnyCzlonkow()
{
    // The member query carries the names and dates of both flows side by side; the suffix picks
    // one set, such as NAZWA_D or NAZWA_W.
    const QString s = m_modul->Przeplyw() == QLatin1String("D") ? QStringLiteral("_D") : QStringLiteral("_W");
    m_gridCzlonkow->setColumns({ui::GridColumn::of(QStringLiteral("PAR"), QStringLiteral("Paragraf"), 70), ui::GridColumn::of(QStringLiteral("NAZWA") + s, QStringLiteral("Nazwa paragrafu"), 400),
                                ui::GridColumn::of(QStringLiteral("DPOCZ") + s, QStringLiteral("Od"), 90), ui::GridColumn::of(QStringLiteral("DKON") + s, QStringLiteral("Do"), 90)});
    for (ui::DataGrid* g : {m_gridGrup, m_gridParagrafow, m_gridCzlonkow})
        RozciagnijNazwe(g);
    // The handler keeps its own copy of the suffix, so it has to be replaced along with the
    // columns. Otherwise rows would be coloured by the dates of the former flow.
    m_gridCzlonkow->OnGetCellParams = [this, s](ui::DataGrid& g, db::Field*, int wiersz, ui::CellParams& p, bool zaznaczony) {
        KolorujWiersz(m_modul, g.dataSet(), wiersz, QStringLiteral("DPOCZ") + s, QStringLiteral("DKON") + s, false, p, zaznaczony);
    };
}

void TfrmGrupyP::UstawTrybListy()
{
    // With no button checked, as on the constructor's call, the current period is the default.
    int tryb = TdtmGrupyP::BiezacyOkres;
    for (int t = 0; t < 3; ++t)
        if (m_tryby[t]->isChecked())
            tryb = t;
    if (!m_tryby[tryb]->isChecked()) {
        // Blocked because toggled would call this method again from within itself.
        const QSignalBlocker b(m_tryby[tryb]);
        m_tryby[tryb]->setChecked(true);
    }
    m_dataListy->setVisible(tryb == TdtmGrupyP::NaDzien);
    // The date goes along in each mode, though its picker is visible just for NaDzien.
    m_modul->UstawTrybListy(TdtmGrupyP::TrybListy(tryb), m_dataListy->date());
    OdswiezPrzyciskiPrzypisan();
}

void TfrmGrupyP::ZmienZakladke(int indeks)
{
    // The signal arrives after the tab has changed, so a refused edit is answered by switching
    // back. The blocker keeps that switch from re-entering this slot, and the remembered tab stays
    // 0, so the next attempt is checked again.
    if (m_poprzedniaZakladka == 0 && indeks != 0) {
        try {
            m_modul->tblGrupy()->CheckBrowseMode();
        } catch (...) {
            const QSignalBlocker b(m_zakladki);
            m_zakladki->setCurrentIndex(0);
            ZglosWyjatekAbort(QStringLiteral("TfrmGrupyP.ZmienZakladke"), true);
            return;
        }
    }
    m_poprzedniaZakladka = indeks;
    if (indeks == 1)
        PokazZakladkeParagrafow();
}

void TfrmGrupyP::PokazZakladkeParagrafow()
{
    const int grupa = m_modul->GrupaBiezaca();
    // UstawGrupe re-reads the members, so it is called just when the current row of the groups
    // table is not the group already listed. Without a row the number is 0 and the label is empty.
    if (grupa != m_modul->Grupa())
        m_modul->UstawGrupe(grupa);
    db::SqlTable* g = m_modul->tblGrupy();
    m_grupa->setText(grupa ? g->FieldByName(QStringLiteral("KOD_GRPAR")).AsString().trimmed() + QStringLiteral("  ") +
                                 g->FieldByName(QStringLiteral("NAZWA")).AsString()
                           : QString());
    OdswiezPrzyciskiPrzypisan();
}

// Called after whatever may change the lists, the group or its members. The repaint is needed
// because the grey italic mark comes from the module's member set, whose change does not itself
// redraw the paragraph grid.
void TfrmGrupyP::OdswiezPrzyciskiPrzypisan()
{
    db::SqlQuery* p = m_modul->tblParagrafy();
    db::SqlTable* g = m_modul->tblGrupy();
    m_btnDodaj->setEnabled(p->Active() && !p->IsEmpty() && g->Active() && !g->IsEmpty());
    m_btnUsun->setEnabled(m_modul->MaCzlonkow());
    m_gridParagrafow->viewport()->update();
}

void TfrmGrupyP::DodajParagraf()
{
    // The button's state doubles as the precondition for double click and Enter, which also lead
    // here and are not stopped by a disabled button.
    if (!m_btnDodaj->isEnabled())
        return;
    try {
        m_modul->DodajParagrafDoGrupy();
    } catch (...) {
        ZglosWyjatekAbort(QStringLiteral("TfrmGrupyP.DodajParagraf"), true);
    }
    OdswiezPrzyciskiPrzypisan();
}

void TfrmGrupyP::UsunPrzypisanie()
{
    db::SqlQuery* c = m_modul->qrCzlonkowie();
    // Besides the button's state, the query is tested itself, because the key of the assignment is
    // read from its current row.
    if (!m_btnUsun->isEnabled() || !c->Active() || c->IsEmpty())
        return;
    try {
        m_modul->UsunParagrafZGrupy(c->FieldByName(QStringLiteral("PAR")).AsString(), c->FieldByName(QStringLiteral("ID_GRPAR")).AsInteger(),
                                    c->FieldByName(QStringLiteral("HIST")).AsInteger());
    } catch (...) {
        ZglosWyjatekAbort(QStringLiteral("TfrmGrupyP.UsunPrzypisanie"), true);
    }
    OdswiezPrzyciskiPrzypisan();
}

void TfrmGrupyP::DopiszUstawowe()
{
    // On false nothing is re-read and the button stays for another try. After success it is
    // hidden, the groups are re-read to show the new rows, and the members and digit boxes follow.
    if (!m_modul->DopiszGrupyUstawowe())
        return;
    m_btnUstawowe->hide();
    try {
        m_modul->tblGrupy()->Refresh();
        m_modul->OdswiezCzlonkow();
    } catch (...) {
        ZglosWyjatekAbort(QStringLiteral("TfrmGrupyP.DopiszUstawowe"), true);
    }
    PokazCyfryGrupy();
}

void TfrmGrupyP::OtworzSzukanie(ui::DataGrid* lista)
{
    // One search box at a time. As closing defers the deletion, a header click before the box is
    // really gone opens no second one.
    if (m_szukanie)
        return;
    auto* pole = new fmgrupyp::PoleSzukania(lista, lista);
    m_szukanie = pole;
    connect(pole, &QObject::destroyed, this, [this, pole] {
        // By the time destroyed is emitted the box is being torn down, so its address is compared
        // and not used.
        if (m_szukanie == pole)
            m_szukanie = nullptr;
    });
    const int kolumna = lista->columnOfField(QStringLiteral("PAR"));
    const QHeaderView* h = lista->horizontalHeader();
    // The box covers the header cell of the column, in coordinates of the list, its parent. Its
    // width is at least 40: a column of 70 gives 70, one narrowed to 25 gives 40.
    pole->setGeometry(h->sectionViewportPosition(kolumna), 0, qMax(h->sectionSize(kolumna), 40), h->height());
    pole->show();
    pole->setFocus();
}

// Both accept and reject end in done, so the closing buttons, Esc and the title bar all meet this
// check. Returning without QDialog::done keeps the window open.
void TfrmGrupyP::done(int wynik)
{
    try {
        m_modul->tblGrupy()->CheckBrowseMode();
    } catch (const EAbort&) {
        // Refused with its message: the clerk finishes or cancels the edit first.
        return;
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TfrmGrupyP.FormClose"));
        return;
    }
    QDialog::done(wynik);
}

// Answers true when the window was closed by accepting it, and false without the right, without
// the module, after a rejection or after an exception. Once CreateDmGrupyP succeeds, control
// reaches FreeDmGrupyP even after a failure, which keeps the module's count balanced.
bool OtworzGrupyP()
{
    if (!HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Modyfikacja")))
        return false;
    if (!CreateDmGrupyP())
        return false;
    bool wynik = false;
    TfrmGrupyP* okno = nullptr;
    try {
        dtmGrupyP->OtworzTabele();
        okno = new TfrmGrupyP(dtmGrupyP, QApplication::activeWindow());
        wynik = okno->exec() == QDialog::Accepted;
    } catch (...) {
        ZglosWyjatekAbort(QStringLiteral("OtworzGrupyP"), true);
    }
    // The window must go first: its destructor removes the record hook through the module. If it
    // was never created, deleting the null pointer does nothing.
    delete okno;
    if (dtmGrupyP)
        dtmGrupyP->ZamknijTabele();
    FreeDmGrupyP();
    return wynik;
}
