// The window's controls, top to bottom: header, tabs, bottom panel.

#include "MainForm.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/db/forms/DataSetModel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// With a layout the button is added to it at once; without one the caller must place it, as the
// grid-based tabs do. The parent owns the button in either case.
QPushButton* Przycisk(QWidget* rodzic, const char* nazwa, const QString& napis, QLayout* uklad = nullptr)
{
    auto* b = new QPushButton(napis, rodzic);
    b->setObjectName(QString::fromLatin1(nazwa));
    if (uklad)
        uklad->addWidget(b);
    return b;
}

// The button takes its caption, its enabled state and its trigger from the action, so several
// buttons on one action always agree. The action must exist already, and the layout is required
// here, unlike in Przycisk.
QToolButton* PrzyciskAkcji(QWidget* rodzic, const char* nazwa, QAction* akcja, QLayout* uklad)
{
    auto* b = new QToolButton(rodzic);
    b->setObjectName(QString::fromLatin1(nazwa));
    b->setDefaultAction(akcja);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    uklad->addWidget(b);
    return b;
}

// A field that only displays; the caller still has to put it into a layout.
QLineEdit* PoleTylkoDoOdczytu(QWidget* rodzic, const char* nazwa)
{
    auto* e = new QLineEdit(rodzic);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->setReadOnly(true);
    return e;
}

// Appends an empty page, so the order of the calls is the order of the tabs. The page has no
// layout yet; the method that fills it sets one.
QWidget* Zakladka(QTabWidget* strony, const char* nazwa, const QString& napis)
{
    auto* w = new QWidget(strony);
    w->setObjectName(QString::fromLatin1(nazwa));
    strony->addTab(w, napis);
    return w;
}

// The owner deletes the action. It is not connected here; PodlaczPrzyciski does that.
QAction* Akcja(QObject* wlasciciel, const char* nazwa, const QString& napis)
{
    auto* a = new QAction(napis, wlasciciel);
    a->setObjectName(QString::fromLatin1(nazwa));
    return a;
}

// The columns of the grids of current reports (the export tab adds the dispatch state).
const QStringList kKolumnySprawozdan{"PelnaNazwa", "WersjaSl", "DAT_SKW", "DataWysl", "StatusSpraw",
                                     "CountB",     "CountI",   "CountO",  "bUwaga",   "bDoPopr"};

} // namespace

// A grid of three rows: captions, their fields below them, and the choice of the reporting unit.
// Column 0 holds the about button across the first two rows.
void TMainForm::ZbudujNaglowek(QWidget* panel)
{
    auto* uklad = new QGridLayout(panel);
    btnOProgramie = new QToolButton(panel);
    // The object name differs from the field's name, so a search by name must use this one.
    btnOProgramie->setObjectName(QStringLiteral("RxSpeedButton1"));
    btnOProgramie->setText(QStringLiteral("?"));
    btnOProgramie->setToolTip(QStringLiteral("O programie..."));
    uklad->addWidget(btnOProgramie, 0, 0, 2, 1);
    LblVerB = new QLabel(panel);
    LblVerB->setObjectName(QStringLiteral("LblVerB"));
    LblVer = new QLabel(panel);
    LblVer->setObjectName(QStringLiteral("LblVer"));
    uklad->addWidget(LblVer, 0, 1);
    uklad->addWidget(LblVerB, 1, 1);

    lblOperator = new QLabel(QStringLiteral("O&perator"), panel);
    lblOperator->setObjectName(QStringLiteral("lblOperator"));
    // The form's eventFilter sees the events of the label, and of the edit field below, before
    // these widgets do.
    lblOperator->installEventFilter(this);
    ActiveUser = new QLineEdit(panel);
    ActiveUser->setObjectName(QStringLiteral("ActiveUser"));
    ActiveUser->setToolTip(QStringLiteral("Identyfikator użytkownika"));
    ActiveUser->setMaxLength(30);
    ActiveUser->installEventFilter(this);
    // The mnemonic in "O&perator" works only through a buddy: Alt+P then moves the focus to
    // ActiveUser.
    lblOperator->setBuddy(ActiveUser);
    SetUser = new QToolButton(panel);
    SetUser->setObjectName(QStringLiteral("SetUser"));
    // Checkable, so the button shows a lasting on or off state and not just a press.
    SetUser->setCheckable(true);
    SetUser->setText(QStringLiteral("✔"));
    SetUser->setToolTip(QStringLiteral("Aktualny użytkownik"));
    uklad->addWidget(lblOperator, 0, 2);
    auto* operatorPanel = new QHBoxLayout;
    operatorPanel->addWidget(ActiveUser);
    operatorPanel->addWidget(SetUser);
    uklad->addLayout(operatorPanel, 1, 2);

    auto* etykietaRoku = new QLabel(QStringLiteral("Rok"), panel);
    uklad->addWidget(etykietaRoku, 0, 3);
    lcRok = new QComboBox(panel);
    lcRok->setObjectName(QStringLiteral("lcRok"));
    uklad->addWidget(lcRok, 1, 3);
    auto* etykietaOkresu = new QLabel(QStringLiteral("Okres"), panel);
    uklad->addWidget(etykietaOkresu, 0, 4);
    lcOkres = new QComboBox(panel);
    lcOkres->setObjectName(QStringLiteral("lcOkres"));
    // Until the first period is added the header says so in place of the period and the unit's region.
    lblBrakOkresu = new QLabel(QStringLiteral("Brak okresu sprawozdawczego"), panel);
    lblBrakOkresu->setObjectName(QStringLiteral("lblBrakOkresu"));
    QFont wyrazna = lblBrakOkresu->font();
    wyrazna.setBold(true);
    lblBrakOkresu->setFont(wyrazna);
    // Hidden at first, because the period box occupies the same place in the row.
    lblBrakOkresu->setVisible(false);
    auto* okresPanel = new QHBoxLayout;
    // The message and the box share one cell of the grid, so whichever is shown stands under the
    // caption, with the add button after it.
    okresPanel->addWidget(lblBrakOkresu);
    okresPanel->addWidget(lcOkres);
    BtnAddKwart2 = Przycisk(panel, "BtnAddKwart2", QStringLiteral("+"), okresPanel);
    BtnAddKwart2->setToolTip(QStringLiteral("Dodaj okres sprawozdawczy"));
    uklad->addLayout(okresPanel, 1, 4);

    auto* etykietaWojewodztwa = new QLabel(QStringLiteral("Województwo"), panel);
    uklad->addWidget(etykietaWojewodztwa, 0, 5);
    edWojewodztwo = PoleTylkoDoOdczytu(panel, "edWojewodztwo");
    uklad->addWidget(edWojewodztwo, 1, 5);
    auto* etykietaPowiatu = new QLabel(QStringLiteral("Powiat"), panel);
    uklad->addWidget(etykietaPowiatu, 0, 6);
    edPowiat = PoleTylkoDoOdczytu(panel, "edPowiat");
    uklad->addWidget(edPowiat, 1, 6);
    auto* etykietaGminy = new QLabel(QStringLiteral("Gmina"), panel);
    uklad->addWidget(etykietaGminy, 0, 7);
    edGmina = PoleTylkoDoOdczytu(panel, "edGmina");
    edTypGminy = PoleTylkoDoOdczytu(panel, "edTypGminy");
    auto* gminaPanel = new QHBoxLayout;
    gminaPanel->addWidget(edGmina);
    gminaPanel->addWidget(edTypGminy);
    uklad->addLayout(gminaPanel, 1, 7);
    // Everything that gives way to the missing-period message, captions included. BtnAddKwart2 is
    // not in the list, so the first period can still be added while these are hidden.
    m_polaOkresu = {etykietaRoku, lcRok, etykietaOkresu, lcOkres, etykietaWojewodztwa, edWojewodztwo,
                    etykietaPowiatu, edPowiat, etykietaGminy, edGmina, edTypGminy};

    // Row 2 spans the grid: this label covers columns 1 and 2, the unit box columns 3 to 6, and
    // the navigation buttons column 7.
    uklad->addWidget(new QLabel(QStringLiteral("Jednostka dostarczająca sprawozdania"), panel), 2, 1, 1, 2);
    lcNazwajedn = new QComboBox(panel);
    lcNazwajedn->setObjectName(QStringLiteral("lcNazwajedn"));
    uklad->addWidget(lcNazwajedn, 2, 3, 1, 4);
    auto* nawigator = new QHBoxLayout;
    // Each row pairs a button with the dataset method it calls, kept as a pointer to member, so
    // the four buttons share one handler.
    const struct {
        const char* nazwa;
        const char16_t* napis;
        void (db::DataSet::*ruch)();
    } ruchy[] = {{"nawPierwszy", u"|◀", &db::DataSet::First},
                 {"nawPoprzedni", u"◀", &db::DataSet::Prior},
                 {"nawNastepny", u"▶", &db::DataSet::Next},
                 {"nawOstatni", u"▶|", &db::DataSet::Last}};
    for (const auto& r : ruchy) {
        auto* b = new QToolButton(panel);
        b->setObjectName(QString::fromLatin1(r.nazwa));
        b->setText(QString::fromUtf16(r.napis));
        // Copied out of the table, which is gone by the time a button is pressed.
        const auto ruch = r.ruch;
        connect(b, &QToolButton::clicked, this, [this, ruch] {
            // The list is asked for at each click and not kept, so the buttons follow whichever
            // dataset is current. A missing or closed list makes the click do nothing.
            if (db::DataSet* ds = ListaJednostek(); ds && ds->Active())
                (ds->*ruch)();
        });
        nawigator->addWidget(b);
    }
    uklad->addLayout(nawigator, 2, 7);
}

// Builds a grid of reports and the notes box that goes with it. Both are appended to their lists
// in the same call, so GridySprawozdan and MemoUwag stay in step and one index names a pair. Only
// the grid is returned; the caller adds MemoUwag.last() to its layout before another grid is made.
QTableView* TMainForm::SiatkaSprawozdan(QWidget* zakladka, const QStringList& kolumny, bool otwieraDwuklikiem)
{
    auto* siatka = new QTableView(zakladka);
    // The page's name keeps these apart: on tabSpraw the grid is tabSprawGridSpraw and the box
    // tabSprawUwagi.
    siatka->setObjectName(zakladka->objectName() + QStringLiteral("GridSpraw"));
    siatka->setSelectionBehavior(QAbstractItemView::SelectRows);
    siatka->setSelectionMode(QAbstractItemView::SingleSelection);
    siatka->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The columns, and whether a double click opens a report, travel with the grid as dynamic
    // properties, so code that handles all the grids in one loop can still tell them apart.
    siatka->setProperty("kolumny", kolumny);
    siatka->setProperty("otwiera", otwieraDwuklikiem);
    GridySprawozdan.append(siatka);
    auto* memo = new QPlainTextEdit(zakladka);
    memo->setObjectName(zakladka->objectName() + QStringLiteral("Uwagi"));
    memo->setReadOnly(true);
    memo->setMaximumHeight(70);
    memo->setPlaceholderText(QStringLiteral("Uwagi"));
    MemoUwag.append(memo);
    return siatka;
}

// Builds the unit list with its search boxes underneath and a filter panel that can be folded
// away.
void TMainForm::ZbudujWykazJednostek()
{
    auto* uklad = new QVBoxLayout(TabSheet1);
    uklad->addWidget(new QLabel(QStringLiteral("Jednostki dostarczające sprawozdania"), TabSheet1));
    GridQV = new QTableView(TabSheet1);
    GridQV->setObjectName(QStringLiteral("GridQV"));
    GridQV->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridQV->setSelectionMode(QAbstractItemView::SingleSelection);
    GridQV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Field names of the dataset in display order. The map below replaces the headings by field
    // name, so reordering the columns does not disturb them.
    GridQV->setProperty("kolumny", QStringList{"NAZWA", "REGONPelny", "ID_QV", "TYP_QV", "NAZWA_S"});
    // NAZWA_S keeps the list's own label "Nazwa skrócona".
    GridQV->setProperty("tytuly", QVariantMap{{QStringLiteral("NAZWA"), QStringLiteral("Nazwa jednostki")},
                                              {QStringLiteral("REGONPelny"), QStringLiteral("REGON")},
                                              {QStringLiteral("ID_QV"), QStringLiteral("Identyfikator")},
                                              {QStringLiteral("TYP_QV"), QStringLiteral("TYP")}});
    uklad->addWidget(GridQV, 1);

    auto* szukaj = new QHBoxLayout;
    szukaj->addWidget(new QLabel(QStringLiteral("Szukaj ..."), TabSheet1));
    edLocQV = new QLineEdit(TabSheet1);
    edLocQV->setObjectName(QStringLiteral("edLocQV"));
    edLocReg = new QLineEdit(TabSheet1);
    edLocReg->setObjectName(QStringLiteral("edLocReg"));
    edLocQVid = new QLineEdit(TabSheet1);
    edLocQVid->setObjectName(QStringLiteral("edLocQVid"));
    edLocQV->setToolTip(QStringLiteral("Szukaj wg nazwy jednostki"));
    edLocReg->setToolTip(QStringLiteral("Szukaj wg numeru REGON"));
    edLocQVid->setToolTip(QStringLiteral("Szukaj wg identyfikatora jednostki"));
    for (QLineEdit* e : {edLocQV, edLocReg, edLocQVid}) {
        // Stretch 3 to 1 to 1, so the search by name takes about three fifths of the shared width.
        szukaj->addWidget(e, e == edLocQV ? 3 : 1);
        e->installEventFilter(this);
    }
    uklad->addLayout(szukaj);

    btnFiltry = new QToolButton(TabSheet1);
    btnFiltry->setObjectName(QStringLiteral("btnFiltry"));
    btnFiltry->setText(QStringLiteral("Filtry"));
    // The button holds the folded or unfolded state itself; its toggled signal moves the panel and
    // the arrow together.
    btnFiltry->setCheckable(true);
    btnFiltry->setArrowType(Qt::RightArrow);
    btnFiltry->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    uklad->addWidget(btnFiltry);
    pnlFiltry = new QWidget(TabSheet1);
    pnlFiltry->setObjectName(QStringLiteral("pnlFiltry"));
    // Must match the unchecked button and its right-pointing arrow, or the first click would
    // appear to do nothing.
    pnlFiltry->setVisible(false);
    auto* filtry = new QGridLayout(pnlFiltry);
    filtry->addWidget(new QLabel(QStringLiteral("Pokaż jednostki, które:"), pnlFiltry), 0, 0, 1, 2);
    cbWNazwie = new QCheckBox(QStringLiteral("mają w nazwie:"), pnlFiltry);
    cbWNazwie->setObjectName(QStringLiteral("cbWNazwie"));
    edWNazwie = new QLineEdit(pnlFiltry);
    edWNazwie->setObjectName(QStringLiteral("edWNazwie"));
    cbWSkroconejNazwie = new QCheckBox(QStringLiteral("mają w skróconej nazwie:"), pnlFiltry);
    cbWSkroconejNazwie->setObjectName(QStringLiteral("cbWSkroconejNazwie"));
    edWSkroconejNazwie = new QLineEdit(pnlFiltry);
    edWSkroconejNazwie->setObjectName(QStringLiteral("edWSkroconejNazwie"));
    filtry->addWidget(cbWNazwie, 1, 0);
    filtry->addWidget(edWNazwie, 1, 1);
    filtry->addWidget(cbWSkroconejNazwie, 2, 0);
    filtry->addWidget(edWSkroconejNazwie, 2, 1);
    // The common parent makes the radio buttons exclusive, so exactly one order is chosen.
    auto* porzadek = new QGroupBox(QStringLiteral("Uporządkowanie"), pnlFiltry);
    porzadek->setObjectName(QStringLiteral("rgUporzadkowanie"));
    auto* porzadekUklad = new QVBoxLayout(porzadek);
    const QString napisy[3] = {QStringLiteral("typ - identyfikator"), QStringLiteral("typ - nazwa"),
                               QStringLiteral("typ - nazwa skrócona")};
    // The index is the meaning of the choice: 0 orders by identifier, 1 by name, 2 by short name,
    // each after the type. Changing the order of the captions would change what an index stands
    // for.
    for (int i = 0; i < 3; ++i) {
        rbUporzadkowanie[i] = new QRadioButton(napisy[i], porzadek);
        porzadekUklad->addWidget(rbUporzadkowanie[i]);
    }
    rbUporzadkowanie[0]->setChecked(true);
    filtry->addWidget(porzadek, 0, 2, 3, 1);
    // Made without a layout because a grid needs a row and column: it goes under the box with the
    // order, which covers rows 0 to 2 of the same column.
    Button1 = Przycisk(pnlFiltry, "Button1", QStringLiteral("Zastosuj"));
    filtry->addWidget(Button1, 3, 2);
    uklad->addWidget(pnlFiltry);
    connect(btnFiltry, &QToolButton::toggled, this, [this](bool rozwin) {
        pnlFiltry->setVisible(rozwin);
        btnFiltry->setArrowType(rozwin ? Qt::DownArrow : Qt::RightArrow);
    });
}

// Builds the three tabs that hold most of the report buttons. Each follows one pattern: a row of
// buttons, the grid, the notes box. The buttons come out enabled; their real state is set by
// ZablokujPrzyciski and UstawPrzyciskiWgUprawnien.
void TMainForm::ZbudujZakladkiSprawozdan()
{
    const QStringList& kolumny = kKolumnySprawozdan;
    {
        auto* uklad = new QVBoxLayout(tabSpraw);
        uklad->addWidget(new QLabel(QStringLiteral("Sprawozdania dla wybranej jednostki"), tabSpraw));
        auto* przyciski = new QHBoxLayout;
        BtnInpD = Przycisk(tabSpraw, "BtnInpD", QStringLiteral("&Dochody"), przyciski);
        BtnInpW = Przycisk(tabSpraw, "BtnInpW", QStringLiteral("&Wydatki"), przyciski);
        BtnInpZ = Przycisk(tabSpraw, "BtnInpZ", QStringLiteral("&Zobowiązania"), przyciski);
        BtnInpN = Przycisk(tabSpraw, "BtnInpN", QStringLiteral("Należności"), przyciski);
        // The two half-year reports sit in a column of their own under a shared label, so
        // UstawPrzyciskiWgUprawnien can hide the label once both buttons are hidden.
        auto* polrocze = new QVBoxLayout;
        lblPolr = new QLabel(QStringLiteral("Półr."), tabSpraw);
        lblPolr->setObjectName(QStringLiteral("lblPolr"));
        polrocze->addWidget(lblPolr);
        auto* polroczePrzyciski = new QHBoxLayout;
        BtnInpP = Przycisk(tabSpraw, "BtnInpP", QStringLiteral("Doch. &podatk."), polroczePrzyciski);
        BtnInpU = Przycisk(tabSpraw, "BtnInpU", QStringLiteral("Doch. &utrac."), polroczePrzyciski);
        polrocze->addLayout(polroczePrzyciski);
        przyciski->addLayout(polrocze);
        btnInpWS = Przycisk(tabSpraw, "btnInpWS", QStringLiteral("Rb-WS"), przyciski);
        // The ampersand is a mnemonic and is not drawn: the caption reads Rb-ST and Alt+T presses
        // it.
        BtnInpRbST = Przycisk(tabSpraw, "BtnInpRbST", QStringLiteral("Rb-S&T"), przyciski);
        klawiszRbUN = Przycisk(tabSpraw, "klawiszRbUN", QStringLiteral("Rb-UN"), przyciski);
        klawiszRbUZ = Przycisk(tabSpraw, "klawiszRbUZ", QStringLiteral("Rb-UZ"), przyciski);
        btnInpnws = Przycisk(tabSpraw, "btnInpnws", QStringLiteral("NWS"), przyciski);
        przyciski->addStretch();
        uklad->addLayout(przyciski);
        // This call also appends the notes box that is added as MemoUwag.last() at the end of the
        // block, so no other grid may be built in between.
        uklad->addWidget(SiatkaSprawozdan(tabSpraw, kolumny, true), 1);
        auto* dol = new QHBoxLayout;
        BtnOpenSpraw = Przycisk(tabSpraw, "BtnOpenSpraw", QStringLiteral("Otwórz sprawozdanie"), dol);
        btnZestPor = Przycisk(tabSpraw, "btnZestPor", QStringLiteral("Zestawienia porównawcze"), dol);
        // Bound to ActionSumyGrupowychQV, which ZbudujOkno has to create before this method runs.
        Button2 = PrzyciskAkcji(tabSpraw, "Button2", ActionSumyGrupowychQV, dol);
        dol->addStretch();
        uklad->addLayout(dol);
        uklad->addWidget(MemoUwag.last());
    }
    {
        auto* uklad = new QVBoxLayout(tabRb3x);
        auto* przyciski = new QHBoxLayout;
        BtnInpRb30 = Przycisk(tabRb3x, "BtnInpRb30", QStringLiteral("Rb-30"), przyciski);
        BtnInpRb31 = Przycisk(tabRb3x, "BtnInpRb31", QStringLiteral("Rb-31"), przyciski);
        BtnInpRb32 = Przycisk(tabRb3x, "BtnInpRb32", QStringLiteral("Rb-32"), przyciski);
        BtnInpRb33 = Przycisk(tabRb3x, "BtnInpRb33", QStringLiteral("Rb-33"), przyciski);
        BtnInpRb34 = Przycisk(tabRb3x, "BtnInpRb34", QStringLiteral("Rb-34"), przyciski);
        BtnInpRb50 = Przycisk(tabRb3x, "BtnInpRb50", QStringLiteral("Rb-50"), przyciski);
        BtnInpRb27ZZ = Przycisk(tabRb3x, "BtnInpRb27ZZ", QStringLiteral("Rb-27ZZ"), przyciski);
        BtnInpZN = Przycisk(tabRb3x, "BtnInpZN", QStringLiteral("Rb-ZN"), przyciski);
        // The stretch pushes the two buttons that follow to the right edge, away from the forms
        // themselves.
        przyciski->addStretch();
        BtnPlanSpraw = Przycisk(tabRb3x, "BtnPlanSpraw", QStringLiteral("Wykaz sprawozdań"), przyciski);
        btnDrukZbiorowek = Przycisk(tabRb3x, "btnDrukZbiorowek", QStringLiteral("Wydruk zbiorówek"), przyciski);
        uklad->addLayout(przyciski);
        uklad->addWidget(SiatkaSprawozdan(tabRb3x, kolumny, true), 1);
        uklad->addWidget(MemoUwag.last());
    }
    {
        auto* uklad = new QVBoxLayout(TabPRB);
        auto* przyciski = new QHBoxLayout;
        // The same mnemonic letter is used on tabSpraw. The two do not clash, because a button on
        // a page that is not shown takes no shortcut.
        BtnInpPRBZ = Przycisk(TabPRB, "BtnInpPRBZ", QStringLiteral("&Zobowiązania"), przyciski);
        BtnInpPRBN = Przycisk(TabPRB, "BtnInpPRBN", QStringLiteral("Należności"), przyciski);
        przyciski->addStretch();
        BtnPlanSprawDl = Przycisk(TabPRB, "BtnPlanSprawDl", QStringLiteral("Wykaz sprawozdań"), przyciski);
        uklad->addLayout(przyciski);
        uklad->addWidget(SiatkaSprawozdan(TabPRB, kolumny, true), 1);
        uklad->addWidget(MemoUwag.last());
    }
}

// Puts the single-unit balance and the joint one into two groups. The whole tab may be hidden
// later: UstawPrzyciskiBilansu shows it only while one of the four buttons inside the groups is
// enabled.
void TMainForm::ZbudujBilans()
{
    auto* uklad = new QVBoxLayout(TabBil);
    auto* przyciski = new QHBoxLayout;
    grpBilansJednostki = new QGroupBox(QStringLiteral("Bilans jednostki"), TabBil);
    grpBilansJednostki->setObjectName(QStringLiteral("grpBilansJednostki"));
    auto* jednostki = new QHBoxLayout(grpBilansJednostki);
    bttnInpBilJ = Przycisk(grpBilansJednostki, "bttnInpBilJ", QStringLiteral("Bilans"), jednostki);
    btnPozBil = Przycisk(grpBilansJednostki, "btnPozBil", QStringLiteral("Pozycje bilansu"), jednostki);
    przyciski->addWidget(grpBilansJednostki);
    grpBilansLaczny = new QGroupBox(QStringLiteral("Bilans łączny"), TabBil);
    grpBilansLaczny->setObjectName(QStringLiteral("grpBilansLaczny"));
    // Lets the form's eventFilter see events of the box itself, which reach it even where no
    // button lies.
    grpBilansLaczny->installEventFilter(this);
    auto* laczny = new QHBoxLayout(grpBilansLaczny);
    BtnGrpQV = Przycisk(grpBilansLaczny, "BtnGrpQV", QStringLiteral("Grupy QV"), laczny);
    bttnInpBilL = Przycisk(grpBilansLaczny, "bttnInpBilL", QStringLiteral("Bilans"), laczny);
    przyciski->addWidget(grpBilansLaczny);
    BtnInpZS = Przycisk(TabBil, "BtnInpZS", QStringLiteral("R-k zysków i &strat"), przyciski);
    BtnInpFJ = Przycisk(TabBil, "BtnInpFJ", QStringLiteral("zmiany w funduszu jedn."), przyciski);
    btnBilWeryf = Przycisk(TabBil, "btnBilWeryf", QStringLiteral("&Weryfikacja sprawozdań"), przyciski);
    btnBilMap = Przycisk(TabBil, "btnBilMap", QStringLiteral("Mapowanie"), przyciski);
    // Connected in PodlaczPrzyciski like the others, but not offered to the operator from here.
    btnBilMap->setVisible(false);
    przyciski->addStretch();
    uklad->addLayout(przyciski);
    uklad->addWidget(SiatkaSprawozdan(TabBil, kKolumnySprawozdan, true), 1);
    uklad->addWidget(MemoUwag.last());
}

// Builds the tab for sending and receiving. Its buttons are made without a layout and then laid
// out four to a row.
void TMainForm::ZbudujWysylke()
{
    auto* uklad = new QVBoxLayout(tabImpEksp);
    auto* przyciski = new QGridLayout;
    btnKontrolaZip = Przycisk(tabImpEksp, "btnKontrolaZip", QStringLiteral("Kontrola pliku Zip"));
    BtnAddKwart1 = Przycisk(tabImpEksp, "BtnAddKwart1", QStringLiteral("Dodaj okres sprawozd."));
    BtnExportWyp = Przycisk(tabImpEksp, "BtnExportWyp", QStringLiteral("Wyślij na dyskietce/pocztą internet."));
    BtnDyskiet = Przycisk(tabImpEksp, "BtnDyskiet", QStringLiteral("Pobierz sprawozdanie"));
    DrukSpraw = Przycisk(tabImpEksp, "DrukSpraw", QStringLiteral("Wykaz aktualnych sprawozdań"));
    BtnExpO = Przycisk(tabImpEksp, "BtnExpO", QStringLiteral("Eksport"));
    int i = 0;
    // The comma raises i only after the call, so row and column come from the same value:
    // BtnDyskiet with i = 3 goes to row 0, column 3, and DrukSpraw with i = 4 to row 1, column 0.
    for (QPushButton* b : {btnKontrolaZip, BtnAddKwart1, BtnExportWyp, BtnDyskiet, DrukSpraw, BtnExpO})
        przyciski->addWidget(b, i / 4, i % 4), ++i;
    // PrzyciskAkcji needs a layout to add to, hence this one-button row. It takes the next free
    // cell: after six buttons i is 6, which gives row 1, column 2.
    auto* bestia = new QHBoxLayout;
    Button3 = PrzyciskAkcji(tabImpEksp, "Button3", ActionVuvavadIduvuv, bestia);
    przyciski->addLayout(bestia, i / 4, i % 4);
    uklad->addLayout(przyciski);
    // This grid has its own columns: DAT_SKW and StatusSpraw are left out and Wysylka is added.
    // The false marks it as a grid that does not open reports by double click.
    uklad->addWidget(SiatkaSprawozdan(tabImpEksp,
                                      {"PelnaNazwa", "WersjaSl", "DataWysl", "CountB", "CountI", "CountO", "bUwaga",
                                       "bDoPopr", "Wysylka"},
                                      false),
                     1);
    uklad->addWidget(MemoUwag.last());
}

// Builds the dictionaries and summaries, and the box where the operator ticks the report types
// whose errors are to be recounted.
void TMainForm::ZbudujNarzedzia()
{
    auto* uklad = new QVBoxLayout(TabTools);
    auto* przyciski = new QHBoxLayout;
    BtnKlasyfB = Przycisk(TabTools, "BtnKlasyfB", QStringLiteral("Klasyfikacja budżetowa"), przyciski);
    btnGrPar = Przycisk(TabTools, "btnGrPar", QStringLiteral("&Grupy paragrafów"), przyciski);
    btnGrPZest = Przycisk(TabTools, "btnGrPZest", QStringLiteral("&Zestawienia wg opisówek"), przyciski);
    ButtonKolumnyParagrafow = Przycisk(TabTools, "ButtonKolumnyParagrafow", QStringLiteral("Zestawienia paragrafów"), przyciski);
    btnSlownikBledow = Przycisk(TabTools, "btnSlownikBledow", QStringLiteral("Słownik błędów"), przyciski);
    // Hiding is separate from enabling: UstawPrzyciskiWgUprawnien still enables this button for an
    // operator with the edit right, but it does not show it.
    btnSlownikBledow->setVisible(false);
    przyciski->addStretch();
    uklad->addLayout(przyciski);

    auto* grupa = new QGroupBox(QStringLiteral("Przeliczanie błędów dla aktualnych sprawozdań"), TabTools);
    grupa->setObjectName(QStringLiteral("grpPrzeliczanie"));
    auto* grupaUklad = new QGridLayout(grupa);
    // Reads the caption as UTF-8 and turns each CR LF pair into a single line feed, so a caption
    // such as "Zaznacz" and "wszystkie" takes two lines on the button.
    auto napis = [](const char* t) { return QString::fromUtf8(t).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); };
    btnPrzeliczBledy = Przycisk(grupa, "btnPrzeliczBledy", napis("Przelicz \r\nbłędy"));
    btnZaznaczAll = Przycisk(grupa, "btnZaznaczAll", napis("Zaznacz\r\nwszystkie"));
    btnOdznaczAll = Przycisk(grupa, "btnOdznaczAll", napis("Odznacz\r\nwszystkie"));
    // Each button covers two rows, which together match the six rows of boxes to the right.
    grupaUklad->addWidget(btnPrzeliczBledy, 0, 0, 2, 1);
    grupaUklad->addWidget(btnZaznaczAll, 2, 0, 2, 1);
    grupaUklad->addWidget(btnOdznaczAll, 4, 0, 2, 1);
    // Box caption, the type it recounts (empty: not used by the recount), shown.
    const struct {
        const char* napis;
        const char* typ;
        bool widoczne;
    } pola[] = {{"dochody", "D", true},        {"wydatki", "W", true},
                {"nadwyżki/deficyty", "", false}, {"zobowiązania", "Z", true},
                {"dochody podatkowe", "P", false}, {"dochody utracone", "", false},
                {"należności", "N", true},     {"Rb-30", "RB30", true},
                {"Rb-31", "RB31", true},       {"Rb-32", "RB32", true},
                {"Rb-33", "RB33", true},       {"Rb-34", "RB34", true},
                {"Rb-50", "RB50", true},       {"Rb-27ZZ", "RBZZ", true},
                {"należności (DDP)", "PRBN", true}, {"zobowiązania (DDP)", "PRBZ", true}};
    int n = 0;
    for (const auto& p : pola) {
        auto* cb = new QCheckBox(QString::fromUtf8(p.napis), grupa);
        // Numbered by place in the table, hidden rows included, so inserting a row renames all the
        // boxes after it.
        cb->setObjectName(QStringLiteral("cbPrzelicz%1").arg(n));
        cb->setProperty("typ", QString::fromLatin1(p.typ));
        // Hidden boxes start ticked as well. The operator cannot click them, but btnZaznaczAll and
        // btnOdznaczAll change them along with the rest, since they go through cbPrzeliczanie.
        cb->setChecked(true);
        cb->setVisible(p.widoczne);
        // Fills downwards, six boxes to a column, starting at column 1 because column 0 holds the
        // buttons. Rb-30 has n = 7 and lands in row 1, column 2. A hidden box keeps its cell, so
        // it leaves a gap.
        grupaUklad->addWidget(cb, n % 6, 1 + n / 6);
        cbPrzeliczanie.append(cb);
        ++n;
    }
    uklad->addWidget(grupa);

    auto* dol = new QHBoxLayout;
    btnSlownikSC = Przycisk(TabTools, "btnSlownikSC", QStringLiteral("Słownik Spr Cząstkowych"), dol);
    // A second button for the action already used by Button2; both are enabled and triggered
    // through that action.
    btnGrupowe = PrzyciskAkcji(TabTools, "btnGrupowe", ActionSumyGrupowychQV, dol);
    dol->addStretch();
    uklad->addLayout(dol);
    uklad->addStretch();
}

// Builds the administration buttons and the form with the user's address data. The form's fields
// are only created here, not filled.
void TMainForm::ZbudujZarzadzanie()
{
    auto* uklad = new QVBoxLayout(tabZarz);
    auto* przyciski = new QGridLayout;
    ChangePassBtn = Przycisk(tabZarz, "ChangePassBtn", QStringLiteral("Hasło"));
    ChangePassBtn->setToolTip(QStringLiteral("Zmiana hasła"));
    UserButton = Przycisk(tabZarz, "UserButton", QStringLiteral("Użytkownicy"));
    btnParam = Przycisk(tabZarz, "btnParam", QStringLiteral("Parametry"));
    BtnWymDan = Przycisk(tabZarz, "BtnWymDan", QStringLiteral("Zarządzanie Jednostkami"));
    btnFunSpec = Przycisk(tabZarz, "btnFunSpec", QStringLiteral("Funkcje specjalne"));
    // Stays hidden until UstawPrzyciskiWgUprawnien finds the right to the special functions.
    btnFunSpec->setVisible(false);
    btnZarzGrp = Przycisk(tabZarz, "btnZarzGrp", QStringLiteral("Grupy QV"));
    btnHTTP = Przycisk(tabZarz, "btnHTTP", QStringLiteral("Sprawdź aktualizację"));
    BtnAddKwart = Przycisk(tabZarz, "BtnAddKwart", QStringLiteral("Dodaj okres sprawozd."));
    int i = 0;
    // Eight buttons fill two rows of four. btnFunSpec has i = 4 and stands in row 1, column 0;
    // while it is hidden the others keep their places.
    for (QPushButton* b : {ChangePassBtn, UserButton, btnParam, BtnWymDan, btnFunSpec, btnZarzGrp, btnHTTP, BtnAddKwart})
        przyciski->addWidget(b, i / 4, i % 4), ++i;
    uklad->addLayout(przyciski);

    auto* adres = new QGroupBox(QStringLiteral("Dane adresowe użytkownika"), tabZarz);
    adres->setObjectName(QStringLiteral("grpDaneAdresowe"));
    auto* formularz = new QFormLayout(adres);
    // Database field and caption of each address line. The order here is the order on screen and
    // in edVekDop.
    const struct {
        const char* pole;
        const char* etykieta;
    } pola[] = {{"URZAD", "Urząd:"},       {"MIEJSC", "Miejscowość:"},         {"ULICA", "Ulica i nr:"},
                {"KODPOCZ", "Kod Poczt.:"}, {"POCZTA", "Poczta:"},             {"KONTAKT", "Osoba do kontaktu:"},
                {"TELEFON", "Telefon (centrala)"}, {"FAKS", "Fax:"},           {"TELFAX", "Telefon/fax 2:"},
                {"EMAIL", "Email:"}};
    for (const auto& p : pola) {
        auto* e = new QLineEdit(adres);
        e->setObjectName(QStringLiteral("edVekDop") + QString::fromLatin1(p.pole));
        // The field name goes with the edit box, so reading and saving can loop over edVekDop
        // without knowing the single boxes.
        e->setProperty("pole", QString::fromLatin1(p.pole));
        formularz->addRow(QString::fromUtf8(p.etykieta), e);
        edVekDop.append(e);
    }
    // The notes are a multi-line box and therefore not part of edVekDop; code that loops over that
    // list has to deal with them separately.
    memVekDopUwagi = new QPlainTextEdit(adres);
    memVekDopUwagi->setObjectName(QStringLiteral("memVekDopUwagi"));
    memVekDopUwagi->setMaximumHeight(80);
    formularz->addRow(QStringLiteral("Uwagi"), memVekDopUwagi);
    uklad->addWidget(adres);
    uklad->addStretch();
}

// Help and the signature actions stand on the left, the exit button on the right behind the
// stretch. The two signature buttons need their actions to exist already.
void TMainForm::ZbudujPanelDolny(QWidget* panel)
{
    auto* uklad = new QHBoxLayout(panel);
    BtmHelp = Przycisk(panel, "BtmHelp", QStringLiteral("Pomoc"), uklad);
    btnPodpis = PrzyciskAkcji(panel, "btnPodpis", ActionPodpis, uklad);
    btnWieloPodpis = PrzyciskAkcji(panel, "btnWieloPodpis", ActionWieloPodpis, uklad);
    uklad->addStretch();
    ExitButton = Przycisk(panel, "ExitButton", QStringLiteral("&Koniec"), uklad);
    ExitButton->setToolTip(QStringLiteral("Koniec programu"));
}

// Builds the whole window in the order its parts depend on each other: actions, header, empty
// pages, their contents, bottom panel. PodlaczPrzyciski and the methods that set the button states
// use these widgets, so they may run only after it.
void TMainForm::ZbudujOkno()
{
    // The actions first: the buttons bound to them are made with the tabs.
    ActionPodpis = Akcja(this, "ActionPodpis", QStringLiteral("Edycja podpisu sprawozdania"));
    ActionVuvavadIduvuv = Akcja(this, "ActionVuvavadIduvuv", QStringLiteral("Eksport Bestia"));
    ActionSumyGrupowychQV = Akcja(this, "ActionSumyGrupowychQV", QStringLiteral("Sumy grupowych"));
    ActionWieloPodpis = Akcja(this, "ActionWieloPodpis", QStringLiteral("Podpisy wielu sprawozdań"));

    auto* centralny = new QWidget(this);
    auto* uklad = new QVBoxLayout(centralny);
    auto* naglowek = new QWidget(centralny);
    naglowek->setObjectName(QStringLiteral("pnlNaglowek"));
    ZbudujNaglowek(naglowek);
    uklad->addWidget(naglowek);

    pgMain = new QTabWidget(centralny);
    pgMain->setObjectName(QStringLiteral("pgMain"));
    // All pages are created before any is filled, so the tab order is set here and not by the
    // order of the calls below.
    TabSheet1 = Zakladka(pgMain, "TabSheet1", QStringLiteral("Wykaz jednostek"));
    tabSpraw = Zakladka(pgMain, "tabSpraw", QStringLiteral("Sprawozdania"));
    tabRb3x = Zakladka(pgMain, "tabRb3x", QStringLiteral("Rb-3x, 50, 27ZZ,ZN"));
    TabPRB = Zakladka(pgMain, "TabPRB", QStringLiteral("Dług publiczny"));
    TabBil = Zakladka(pgMain, "TabBil", QStringLiteral("Bilans"));
    tabImpEksp = Zakladka(pgMain, "tabImpEksp", QStringLiteral("Wysyłka/Import"));
    TabTools = Zakladka(pgMain, "TabTools", QStringLiteral("Narzędzia"));
    tabZarz = Zakladka(pgMain, "tabZarz", QStringLiteral("Zarządzanie"));
    ZbudujWykazJednostek();
    // The order of these calls decides the index of each grid and notes box: tabSpraw 0, tabRb3x
    // 1, TabPRB 2, TabBil 3, tabImpEksp 4.
    ZbudujZakladkiSprawozdan();
    ZbudujBilans();
    ZbudujWysylke();
    ZbudujNarzedzia();
    ZbudujZarzadzanie();
    // Only the tabs get a stretch, so they take the spare height while the header and the bottom
    // panel keep their own.
    uklad->addWidget(pgMain, 1);

    auto* dol = new QWidget(centralny);
    dol->setObjectName(QStringLiteral("pnlDolny"));
    ZbudujPanelDolny(dol);
    uklad->addWidget(dol);
    // The main window takes ownership of the central widget and, through it, of everything placed
    // inside.
    setCentralWidget(centralny);
}
