/*
 * Builds and runs the modal window in which partial reports are edited and assigned to units.
 * Three data sets feed its three grids: the editable table, a query of units rebuilt from the
 * filters, and a working list of assignments. Their move, state and reset signals all lead to
 * OdswiezPrzyciski, which decides what can be pressed. Zamknij finishes open edits and then stores
 * the assignments, while reject cancels open edits and leaves without that step.
 */
#include "fmSlownikSprCzast.h"

#include "TabelaSprCzast.h"

#include "core/data/FQutilsEdycja.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/SzerokosciKolumn.h"
#include "core/users/Uprawnienia.h"
#include "registers/StanRejestrow.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/BandPanel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/FieldBinders.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace fmslowniksprczast {

const QString kBladWyszukiwania = QStringLiteral("Błąd wyszukiwania. Spróbuj ponownie! ");

// A search box that forgets its text when the clerk leaves it, without moving the list.
class PoleSzukania : public QLineEdit {
public:
    PoleSzukania(const char* nazwa, QWidget* rodzic) : QLineEdit(rodzic) { setObjectName(QString::fromLatin1(nazwa)); }

protected:
    void focusOutEvent(QFocusEvent* e) override
    {
        QLineEdit::focusOutEvent(e);
        // Clearing would otherwise send textChanged with an empty text, which the search slots
        // answer by going to the first row, and the clerk would lose the row just found.
        const QSignalBlocker b(this);
        clear();
    }
};

// Gives the three lists the same look and whole-row selection. The grid of assignments later
// replaces these options, because its cells can be edited.
ui::DataGrid* Lista(db::DataSource* zrodlo, const char* nazwa, QWidget* rodzic)
{
    auto* g = new ui::DataGrid(rodzic);
    g->setObjectName(QString::fromLatin1(nazwa));
    g->setOptions(ui::GridOptions(ui::GridOption::Titles) | ui::GridOption::ColLines | ui::GridOption::RowLines |
                  ui::GridOption::RowSelect | ui::GridOption::AlwaysShowSelection);
    g->setDataSource(zrodlo);
    PilnujSzerokosciTytulow(g);
    return g;
}

QPushButton* Przycisk(const QString& napis, const char* nazwa, QWidget* rodzic)
{
    auto* b = new QPushButton(napis, rodzic);
    b->setObjectName(QString::fromLatin1(nazwa));
    // A QDialog presses an auto-default button on Enter; switched off so that Enter in a search
    // box or field does not start an export or an assignment.
    b->setAutoDefault(false);
    return b;
}

// Texts typed into a LIKE pattern match themselves only.
QString WzorzecZawiera(const QString& tekst)
{
    // Upper case matches the UPPER() in the query.
    QString t = tekst.toUpper();
    // The backslash has to be doubled first; done last, it would also double those added before %
    // and _. The text a_b% becomes %A\_B\%%, in which only the outer percent signs are wildcards.
    // The query must name the same character in its ESCAPE clause.
    t.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    return u'%' + t + u'%';
}

} // namespace fmslowniksprczast

using namespace fmslowniksprczast;

TfrmSlownikSprCzast::TfrmSlownikSprCzast(db::Connection* baza, QWidget* parent) : ui::Dialog(parent), m_baza(baza)
{
    setObjectName(QStringLiteral("frmSlownikSprCzast"));
    setWindowTitle(QStringLiteral("Słownik sprawozdań cząstkowych"));
    resize(960, 700);
    // Read before anything else is built, since the table's read-only state and later the buttons
    // depend on it.
    m_modyfikacja = HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Modyfikacja"));

    m_sprCzast = new TabelaSprCzast(baza, this);
    m_sprCzast->SetReadOnly(!m_modyfikacja);
    // Called from the table's deleteRecord, so the assignments the clerk marked as removed leave
    // in the same transaction as their partial report.
    m_sprCzast->UsunietePrzypisania = [this](int czast) { return UsunieteZapisane(czast); };
    m_sprCzast->BeforeDelete = [this](db::DataSet& ds) { PrzedUsunieciemSprCzast(ds); };
    // The number comes from a member because the deleted row can no longer be read at this point.
    m_sprCzast->AfterDelete = [this](db::DataSet&) { PoUsunieciuSprCzast(m_usuwanyCzast); };
    m_sprCzast->AfterPost = [](db::DataSet& ds) {
        // The list is read again: the order by name and what the database set in the row.
        if (!ForceCommitDataSet(&ds))
            ZglosBladKomunikat(QStringLiteral("TfrmSlownikSprCzast.tblSprCzastAfterPost"), QStringLiteral("Błąd w trakcie zapisu danych."));
    };
    m_sprCzast->Open();

    m_jednostki = new db::SqlQuery(baza, this);
    m_jednostki->SetName(QStringLiteral("qrJednostki"));
    // Has to come before the data sources below, one of which is given m_przypisania.
    UtworzListePrzypisan();

    // The sources must exist before the builders run, because grids, labels and fields are bound
    // to them as they are created.
    m_srcSprCzast = new db::DataSource(m_sprCzast, this);
    m_srcJednostki = new db::DataSource(m_jednostki, this);
    m_srcPrzypisania = new db::DataSource(m_przypisania, this);

    auto* uklad = new QVBoxLayout(this);
    ZbudujListeSprCzast(this, uklad);
    m_zakladki = new QTabWidget(this);
    auto* stronaPrzypisan = new QWidget(m_zakladki);
    auto* stronaCzastkowych = new QWidget(m_zakladki);
    m_zakladki->addTab(stronaPrzypisan, QStringLiteral("Przypisanie do QV"));
    m_zakladki->addTab(stronaCzastkowych, QStringLiteral("Cząstkowe"));
    ZbudujZakladkePrzypisan(stronaPrzypisan);
    ZbudujZakladkeCzastkowych(stronaCzastkowych);
    uklad->addWidget(m_zakladki, 2);

    auto* dol = new QHBoxLayout;
    m_btnEksport = Przycisk(QStringLiteral("Eksport"), "btnEksport", this);
    m_btnImport = Przycisk(QStringLiteral("Import"), "btnImport", this);
    m_btnZamknij = Przycisk(QStringLiteral("Zamknij"), "btnZamknij", this);
    dol->addWidget(m_btnEksport);
    dol->addWidget(m_btnImport);
    dol->addStretch();
    dol->addWidget(m_btnZamknij);
    uklad->addLayout(dol);
    connect(m_btnEksport, &QPushButton::clicked, this, &TfrmSlownikSprCzast::EksportujXml);
    connect(m_btnImport, &QPushButton::clicked, this, &TfrmSlownikSprCzast::ImportujXml);
    connect(m_btnZamknij, &QPushButton::clicked, this, &TfrmSlownikSprCzast::Zamknij);
    // The builders add their widgets to the same list; UstawUprawnienia later switches them all by
    // the user's right.
    m_edycje << m_btnImport;

    // Pressing depends on all three sets, so a move, a change of state or a reload in one of them
    // leads to the same refresh.
    for (db::DataSet* ds : std::initializer_list<db::DataSet*>{m_sprCzast, m_jednostki, m_przypisania}) {
        connect(ds, &db::DataSet::recordMoved, this, &TfrmSlownikSprCzast::OdswiezPrzyciski);
        connect(ds, &db::DataSet::stateChanged, this, &TfrmSlownikSprCzast::OdswiezPrzyciski);
        connect(ds, &db::DataSet::contentReset, this, &TfrmSlownikSprCzast::OdswiezPrzyciski);
    }

    // Runs after the builders, since the query text depends on the filter controls.
    OtworzJednostki();
    WczytajPrzypisania();
    // The order counts: this enables the editing widgets by right alone, and OdswiezPrzyciski then
    // narrows the assignment buttons by the state of the lists. The other way round, they would be
    // enabled over empty lists.
    UstawUprawnienia();
    OdswiezPrzyciski();
}

TfrmSlownikSprCzast::~TfrmSlownikSprCzast()
{
    // The links go before the data sets they point at.
    m_przypisania->SetMasterSource(nullptr, QString(), QString());
}

// The bold label above the list is bound to the same source as the grid, so it shows the full name
// of the current row, wrapped where the column would cut it.
void TfrmSlownikSprCzast::ZbudujListeSprCzast(QWidget* rodzic, QVBoxLayout* uklad)
{
    auto* nazwa = new ui::FieldLabel(rodzic);
    nazwa->setObjectName(QStringLiteral("lblNazwa"));
    nazwa->setWordWrap(true);
    nazwa->bind(m_srcSprCzast, QStringLiteral("NAZWA"));
    QFont f = nazwa->font();
    f.setBold(true);
    nazwa->setFont(f);
    uklad->addWidget(nazwa);

    auto* szukanie = new QHBoxLayout;
    szukanie->addWidget(new QLabel(QStringLiteral("Szukaj:"), rodzic));
    m_szukajNazwy = new PoleSzukania("edSzukajNazwy", rodzic);
    connect(m_szukajNazwy, &QLineEdit::textChanged, this, &TfrmSlownikSprCzast::SzukajSprCzast);
    szukanie->addWidget(m_szukajNazwy, 1);
    uklad->addLayout(szukanie);

    m_gridSprCzast = Lista(m_srcSprCzast, "dbgSprCzast", rodzic);
    m_gridSprCzast->setColumns({ui::GridColumn::of(QStringLiteral("CZAST"), QStringLiteral("Nr"), 50, true),
                                ui::GridColumn::of(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), 480, true),
                                ui::GridColumn::of(QStringLiteral("DPOCZ"), QStringLiteral("Data początkowa"), 110, true),
                                ui::GridColumn::of(QStringLiteral("DKON"), QStringLiteral("Data końcowa"), 110, true)});
    // Section 1 is NAZWA, the second column above; it takes the spare width, so a change in the
    // column order must be followed here.
    m_gridSprCzast->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    uklad->addWidget(m_gridSprCzast, 1);
}

// Changing a filter has no effect on the list by itself; the query is rebuilt when Zastosuj is
// pressed.
void TfrmSlownikSprCzast::ZbudujFiltry(QWidget* rodzic)
{
    m_filtry = new ui::BandPanel(QStringLiteral("Filtry"), rodzic);
    m_filtry->setObjectName(QStringLiteral("pnlFiltry"));
    m_filtry->setExpandedHeight(150);
    QWidget* c = m_filtry->content();
    auto* siatka = new QGridLayout(c);
    siatka->addWidget(new QLabel(QStringLiteral("Pokaż jednostki, które:"), c), 0, 0, 1, 2);
    m_cbWNazwie = new QCheckBox(QStringLiteral("mają w nazwie:"), c);
    m_cbWNazwie->setObjectName(QStringLiteral("cbWNazwie"));
    m_edWNazwie = new QLineEdit(c);
    m_edWNazwie->setObjectName(QStringLiteral("edWNazwie"));
    m_cbWSkroconej = new QCheckBox(QStringLiteral("mają w skróconej nazwie:"), c);
    m_cbWSkroconej->setObjectName(QStringLiteral("cbWSkroconejNazwie"));
    m_edWSkroconej = new QLineEdit(c);
    m_edWSkroconej->setObjectName(QStringLiteral("edWSkroconejNazwie"));
    siatka->addWidget(m_cbWNazwie, 1, 0);
    siatka->addWidget(m_edWNazwie, 1, 1);
    siatka->addWidget(m_cbWSkroconej, 2, 0);
    siatka->addWidget(m_edWSkroconej, 2, 1);
    auto* porzadek = new QGroupBox(QStringLiteral("Uporządkowanie"), c);
    auto* ukladPorzadku = new QVBoxLayout(porzadek);
    // The position of a caption is its meaning: OtworzJednostki picks the ORDER BY from the index
    // of the checked button, so the two must change together.
    const QString napisy[3] = {QStringLiteral("typ - identyfikator"), QStringLiteral("typ - nazwa"), QStringLiteral("typ - nazwa skrócona")};
    for (int i = 0; i < 3; ++i) {
        m_uporzadkowanie[size_t(i)] = new QRadioButton(napisy[i], porzadek);
        ukladPorzadku->addWidget(m_uporzadkowanie[size_t(i)]);
    }
    siatka->addWidget(porzadek, 0, 2, 3, 1);
    m_btnZastosuj = Przycisk(QStringLiteral("Zastosuj"), "btnZastosuj", c);
    siatka->addWidget(m_btnZastosuj, 3, 2);
    connect(m_btnZastosuj, &QPushButton::clicked, this, &TfrmSlownikSprCzast::ZastosujFiltry);
}

void TfrmSlownikSprCzast::ZbudujZakladkePrzypisan(QWidget* strona)
{
    auto* uklad = new QHBoxLayout(strona);

    auto* lewa = new QVBoxLayout;
    lewa->addWidget(new QLabel(QStringLiteral("Jednostki"), strona));
    ZbudujFiltry(strona);
    lewa->addWidget(m_filtry);
    auto* szukanie = new QFormLayout;
    m_szukajUrzad = new PoleSzukania("edSzukajUrzad", strona);
    m_szukajNazwaS = new PoleSzukania("edSzukajNazwaS", strona);
    szukanie->addRow(QStringLiteral("Szukaj wg nazwy:"), m_szukajUrzad);
    szukanie->addRow(QStringLiteral("Szukaj wg nazwy skróconej:"), m_szukajNazwaS);
    // Each box is captured by value and passes itself on, which tells SzukajJednostki which column
    // to search.
    for (QLineEdit* pole : {m_szukajUrzad, m_szukajNazwaS})
        connect(pole, &QLineEdit::textChanged, this, [this, pole] { SzukajJednostki(pole); });
    lewa->addLayout(szukanie);
    m_gridJednostek = Lista(m_srcJednostki, "dbgJednostki", strona);
    m_gridJednostek->setColumns({ui::GridColumn::of(QStringLiteral("ID_QV"), QStringLiteral("Identyfikator"), 60, true),
                                 ui::GridColumn::of(QStringLiteral("NAZWA_S"), QStringLiteral("Nazwa skrócona"), 120, true),
                                 ui::GridColumn::of(QStringLiteral("URZAD"), QStringLiteral("Nazwa"), 240, true),
                                 ui::GridColumn::of(QStringLiteral("REGON"), QStringLiteral("REGON"), 80, true),
                                 ui::GridColumn::of(QStringLiteral("REGON_2"), QStringLiteral("REGON 2"), 60, true)});
    lewa->addWidget(m_gridJednostek, 1);
    uklad->addLayout(lewa, 3);

    auto* srodek = new QVBoxLayout;
    srodek->addStretch();
    m_btnPrzypisz = Przycisk(QStringLiteral("Przypisz"), "btnPrzypisz", strona);
    m_btnUsunPrzypisanie = Przycisk(QStringLiteral("Usuń przypisanie"), "btnUsunPrzypisanie", strona);
    srodek->addWidget(m_btnPrzypisz);
    srodek->addWidget(m_btnUsunPrzypisanie);
    srodek->addStretch();
    uklad->addLayout(srodek);
    connect(m_btnPrzypisz, &QPushButton::clicked, this, &TfrmSlownikSprCzast::Przypisz);
    connect(m_btnUsunPrzypisanie, &QPushButton::clicked, this, &TfrmSlownikSprCzast::UsunPrzypisanie);
    // Listed for the user's right as well, although OdswiezPrzyciski sets both again, taking the
    // right into account.
    m_edycje << m_btnPrzypisz << m_btnUsunPrzypisanie;

    auto* prawa = new QVBoxLayout;
    prawa->addWidget(new QLabel(QStringLiteral("Jednostki przypisane"), strona));
    m_gridPrzypisanych = Lista(m_srcPrzypisania, "dbgPrzypisane", strona);
    // Replaces the options set by Lista: whole-row selection goes and cell editing comes, so that
    // the dates of an assignment can be changed in the list itself.
    m_gridPrzypisanych->setOptions(ui::GridOptions(ui::GridOption::Titles) | ui::GridOption::ColLines | ui::GridOption::RowLines |
                                   ui::GridOption::AlwaysShowSelection | ui::GridOption::Editing);
    m_gridPrzypisanych->setColumns({ui::GridColumn::of(QStringLiteral("CZAST"), QStringLiteral("Nr"), 40, true),
                                    ui::GridColumn::of(QStringLiteral("ID_QV"), QStringLiteral("Identyfikator"), 60, true),
                                    ui::GridColumn::of(QStringLiteral("URZAD"), QStringLiteral("Nazwa"), 200, true),
                                    ui::GridColumn::of(QStringLiteral("DPOCZ"), QStringLiteral("Data początkowa"), 100),
                                    ui::GridColumn::of(QStringLiteral("DKON"), QStringLiteral("Data końcowa"), 100)});
    prawa->addWidget(m_gridPrzypisanych, 1);
    uklad->addLayout(prawa, 3);
}

void TfrmSlownikSprCzast::ZbudujZakladkeCzastkowych(QWidget* strona)
{
    auto* uklad = new QVBoxLayout(strona);
    auto* pola = new QFormLayout;
    // Makes an edit box bound to one column of the current partial report. Object name and column
    // are separate arguments because they differ, as in edNumerRachunku and NUMER_RACHUNKU.
    auto tekst = [&](const char* nazwa, const char* pole, int szerokosc) {
        auto* e = new ui::FieldLineEdit(strona);
        e->setObjectName(QString::fromLatin1(nazwa));
        // The column's width: a longer text would not fit the server's column.
        e->setMaxLength(szerokosc);
        e->bind(m_srcSprCzast, QString::fromLatin1(pole));
        return e;
    };
    auto data = [&](const char* nazwa, const char* pole) {
        auto* e = new ui::FieldDateEdit(strona);
        e->setObjectName(QString::fromLatin1(nazwa));
        e->bind(m_srcSprCzast, QString::fromLatin1(pole));
        return e;
    };
    // The limits 255, 30 and 10 agree with SzerokoscKolumnySprCzast(). If a box allowed more, a
    // text typed here could be exported and then refused by the import.
    pola->addRow(QStringLiteral("Nazwa"), tekst("edNazwa", "NAZWA", 255));
    pola->addRow(QStringLiteral("Numer rachunku"), tekst("edNumerRachunku", "NUMER_RACHUNKU", 30));
    pola->addRow(QStringLiteral("ID rachunku"), tekst("edIdRachunku", "ID_RACHUNKU", 10));
    pola->addRow(QStringLiteral("Data początkowa"), data("edDataPoczatkowa", "DPOCZ"));
    pola->addRow(QStringLiteral("Data końcowa"), data("edDataKoncowa", "DKON"));
    uklad->addLayout(pola);
    m_nawigator = new ui::DataNavigator(strona);
    m_nawigator->setObjectName(QStringLiteral("nawSprCzast"));
    m_nawigator->setDataSource(m_srcSprCzast);
    // The buttons for moving between rows are left out; the list above serves for that.
    m_nawigator->setVisibleButtons(ui::NavButton::Insert | ui::NavButton::Delete | ui::NavButton::Edit | ui::NavButton::Post |
                                   ui::NavButton::Cancel);
    auto* pasek = new QHBoxLayout;
    pasek->addWidget(m_nawigator);
    pasek->addStretch();
    uklad->addLayout(pasek);
    uklad->addStretch();
    m_edycje << m_nawigator;
}

// Sets the widgets by right alone and has to be followed by OdswiezPrzyciski, which adds the
// conditions of the lists.
void TfrmSlownikSprCzast::UstawUprawnienia()
{
    for (QWidget* w : m_edycje)
        w->setEnabled(m_modyfikacja);
    if (!m_modyfikacja)
        m_gridPrzypisanych->setOptions(m_gridPrzypisanych->options() & ~ui::GridOptions(ui::GridOption::Editing));
}

void TfrmSlownikSprCzast::OdswiezPrzyciski()
{
    // Before the assignment buttons are built there is nothing to refresh.
    if (!m_btnPrzypisz)
        return;
    // Browse state is required because a row still being inserted may have no CZAST yet; the table
    // fills it in at posting, and an assignment needs that number.
    const bool czastkowe = m_sprCzast->Active() && !m_sprCzast->IsEmpty() && m_sprCzast->State() == db::DataSetState::Browse;
    m_btnPrzypisz->setEnabled(m_modyfikacja && czastkowe && m_jednostki->Active() && !m_jednostki->IsEmpty());
    // Removing depends on the working list alone, not on the state of the partial report.
    m_btnUsunPrzypisanie->setEnabled(m_modyfikacja && m_przypisania->Active() && !m_przypisania->IsEmpty());
}

void TfrmSlownikSprCzast::OtworzJednostki()
{
    // One row per unit, its latest entry; only program-built fragments go into the text.
    QString sql = QStringLiteral("SELECT D.ID_QV, D.NAZWA_S, D.URZAD, D.REGON, D.REGON_2, D.TYP_QV FROM QVDOP D "
                                 "WHERE D.HISTORIA = (SELECT MAX(E.HISTORIA) FROM QVDOP E WHERE E.ID_QV = D.ID_QV)");
    // The check box decides, not the text: words typed beside an unchecked box are ignored. A
    // checked box with an empty text gives the pattern %%, which passes each unit whose name is
    // not null.
    const bool wNazwie = m_cbWNazwie && m_cbWNazwie->isChecked();
    const bool wSkroconej = m_cbWSkroconej && m_cbWSkroconej->isChecked();
    if (wNazwie)
        sql += QStringLiteral(" AND UPPER(D.URZAD) LIKE :URZAD ESCAPE '\\'");
    if (wSkroconej)
        sql += QStringLiteral(" AND UPPER(D.NAZWA_S) LIKE :NAZWA_S ESCAPE '\\'");
    int porzadek = -1;
    for (int i = 0; i < 3; ++i)
        if (m_uporzadkowanie[size_t(i)] && m_uporzadkowanie[size_t(i)]->isChecked())
            porzadek = i;
    // Until Zastosuj is first pressed the units go by name. Afterwards the index of the checked
    // button counts: the middle one gives 1, that is the type descending and then the name.
    if (!m_filtryZastosowane)
        sql += QStringLiteral(" ORDER BY D.URZAD");
    else if (porzadek == 0)
        sql += QStringLiteral(" ORDER BY D.TYP_QV DESC, D.ID_QV");
    else if (porzadek == 1)
        sql += QStringLiteral(" ORDER BY D.TYP_QV DESC, D.URZAD");
    else if (porzadek == 2)
        sql += QStringLiteral(" ORDER BY D.TYP_QV DESC, D.NAZWA_S");
    // The query is closed before its text is replaced, and the parameters are set between the new
    // text and Open().
    m_jednostki->Close();
    m_jednostki->SetSQL(sql);
    // The same condition that put the marker into the text guards the parameter; otherwise a name
    // missing from the text would be asked for. The clerk's words travel as a parameter and never
    // become part of the SQL.
    if (wNazwie)
        m_jednostki->ParamByName(QStringLiteral("URZAD")).SetAsString(WzorzecZawiera(m_edWNazwie->text()));
    if (wSkroconej)
        m_jednostki->ParamByName(QStringLiteral("NAZWA_S")).SetAsString(WzorzecZawiera(m_edWSkroconej->text()));
    m_jednostki->Open();
}

void TfrmSlownikSprCzast::ZastosujFiltry()
{
    try {
        // Set before the call, because OtworzJednostki reads it to choose the order.
        m_filtryZastosowane = true;
        OtworzJednostki();
    } catch (...) {
        ZglosWyjatekAbort(QStringLiteral("TfrmSlownikSprCzast.ZastosujFiltry"), true);
    }
    m_filtry->collapse();
    OdswiezPrzyciski();
}

void TfrmSlownikSprCzast::SzukajSprCzast(const QString& tekst)
{
    try {
        // Searching is skipped while a row is being edited or inserted, since moving the cursor
        // would leave the unfinished row.
        if (!m_sprCzast->Active() || m_sprCzast->State() != db::DataSetState::Browse)
            return;
        // Erasing the text returns to the top. Otherwise each typed letter searches again, with
        // case ignored and the beginning of a name being enough.
        if (tekst.isEmpty())
            m_sprCzast->First();
        else
            m_sprCzast->Locate(QStringLiteral("NAZWA"), tekst, db::CaseInsensitive | db::PartialKey);
    } catch (...) {
        PokazKomunikat(kBladWyszukiwania, 0x12);
    }
}

void TfrmSlownikSprCzast::SzukajJednostki(QLineEdit* pole)
{
    try {
        if (!m_jednostki->Active())
            return;
        // Returns to the top when both boxes are empty. If just the box that changed is empty, the
        // row found by the other one stays current.
        if (m_szukajUrzad->text().isEmpty() && m_szukajNazwaS->text().isEmpty()) {
            m_jednostki->First();
            return;
        }
        if (pole->text().isEmpty())
            return;
        // The box itself tells the column: the upper one searches the full name, the other the
        // short name.
        m_jednostki->Locate(pole == m_szukajUrzad ? QStringLiteral("URZAD") : QStringLiteral("NAZWA_S"), pole->text(),
                            db::CaseInsensitive | db::PartialKey);
    } catch (...) {
        PokazKomunikat(kBladWyszukiwania, 0x12);
    }
}

// Closes pending edits in both sets and answers whether the window may go on. EAbort passes
// without a message, being the exception that stops work silently; others are reported. In both
// cases false keeps the clerk in the window with the edit still to be settled.
bool TfrmSlownikSprCzast::ZakonczEdycje()
{
    try {
        m_sprCzast->CheckBrowseMode();
        m_przypisania->CheckBrowseMode();
    } catch (const EAbort&) {
        return false;
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TfrmSlownikSprCzast.ZakonczEdycje"));
        return false;
    }
    return true;
}

void TfrmSlownikSprCzast::Zamknij()
{
    // Edits come first, so that a date still being typed reaches the working list before it is
    // stored. If that fails, storing is not tried; a failure of either step leaves the window
    // open.
    if (!ZakonczEdycje() || !ZapiszPrzypisania())
        return;
    accept();
}

// Escape and the title-bar button of a QDialog lead here. Open edits are cancelled so that an
// unfinished row is not posted on the way out, and ZapiszPrzypisania is not called. Partial
// reports posted earlier stay stored.
void TfrmSlownikSprCzast::reject()
{
    for (db::DataSet* ds : std::initializer_list<db::DataSet*>{m_sprCzast, m_przypisania})
        if (ds->State() == db::DataSetState::Edit || ds->State() == db::DataSetState::Insert)
            ds->Cancel();
    QDialog::reject();
}

bool OtworzSlownikSprCzast()
{
    // The constructor opens the tables, so the wait cursor covers it. It is restored on both paths
    // before a message or the window itself appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Stays null when the constructor throws, and deleting a null pointer does nothing.
    TfrmSlownikSprCzast* okno = nullptr;
    try {
        if (!BazaRejestrow())
            throw Exception(QStringLiteral("Brak połączenia z bazą danych."));
        okno = new TfrmSlownikSprCzast(BazaRejestrow(), QApplication::activeWindow());
    } catch (...) {
        QApplication::restoreOverrideCursor();
        ZglosWyjatekAbort(QStringLiteral("OtworzSlownikSprCzast"), true);
        delete okno;
        return false;
    }
    QApplication::restoreOverrideCursor();
    // The result is taken before the window is deleted. It is true after Zamknij has accepted and
    // false after reject.
    const bool wynik = okno->exec() == QDialog::Accepted;
    delete okno;
    return wynik;
}
