/*
 * Shows the budget classification in seven tabs and keeps the user from leaving an unfinished
 * edit. OtworzKlasyfB creates the data module, then the window over its tables, and runs it
 * modally. The three editing tabs report back through callbacks, and the busy flag they set is
 * what ZakladkaZmieniona and MoznaZamknac consult before a tab change or a close. The groups tab
 * differs from the rest: it needs a filter in the module, switched on when the tab is entered and
 * off when it is left, with OdswiezGrupe pointing the member grid at the right table.
 */
#include "FrmKlasyfB.h"

#include "FrmKlasyfBZakladka.h"
#include "FrmWizGrpPar.h"
#include "dmKlasyFb.h"

#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/uPomoc.h"
#include "core/users/Uprawnienia.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/SqlTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FieldBinders.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kTematPomocy = QStringLiteral("3.1 Zasady korzystania z klasyfikacji budżetowej");

// Group and help buttons and tab changes run their work through here, so an exception is handed to
// ZglosWyjatekAbort instead of passing straight into the Qt signal code that called the handler.
void WykonajWOknie(const std::function<void()>& akcja)
{
    try {
        akcja();
    } catch (...) {
        ZglosWyjatekAbort(QStringLiteral("TFrmKlasyfB"), true);
    }
}

// A read-only tab: a grid, the current row's fields as labels and its notes.
QWidget* ZakladkaPodgladu(db::DataSource* zrodlo, const QList<std::pair<QString, QString>>& kolumny,
                          const QList<std::pair<QString, QString>>& pola, ui::DataGrid*& siatka, QWidget* rodzic)
{
    auto* w = new QWidget(rodzic);
    auto* uklad = new QVBoxLayout(w);
    // The grid goes back through the reference parameter, because the window needs it later to set
    // the focus while the return value is only the page around it.
    siatka = SiatkaKlasyfikacji(zrodlo, kolumny, w);
    uklad->addWidget(siatka, 1);
    auto* siatkaPol = new QGridLayout;
    int r = 0;
    for (const auto& [pole, napis] : pola) {
        siatkaPol->addWidget(new QLabel(napis, w), r, 0, Qt::AlignTop);
        auto* l = new ui::FieldLabel(w);
        l->bind(zrodlo, pole);
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The row number advances only here, after both cells are placed, so caption and value
        // share a row.
        siatkaPol->addWidget(l, r++, 1);
    }
    uklad->addLayout(siatkaPol);
    return w;
}

} // namespace

TFrmKlasyfB::TFrmKlasyfB(TdtmKlasyFb* modul, QWidget* parent) : ui::Dialog(parent), m_modul(modul)
{
    setObjectName(QStringLiteral("FrmKlasyfB"));
    setWindowTitle(QStringLiteral("Klasyfikacja budżetowa"));
    // Kreator runs whatever is stored here; the default opens the real wizard over this window's
    // module.
    OtworzKreator = [this](int tryb) { return OtworzWizGrpPar(tryb, m_modul, this); };
    auto* uklad = new QVBoxLayout(this);
    m_zakladki = new QTabWidget(this);
    uklad->addWidget(m_zakladki, 1);

    // Tabs must be added in the order of the enum Zakladka, because tab indexes are compared with
    // it and cast to it: sections get 0, the fourth digits of expenditure 4 and the user's groups
    // 6.
    auto* zrodloDzialow = new db::DataSource(modul->TblDzial(), this);
    m_zakladki->addTab(ZakladkaPodgladu(zrodloDzialow, {{QStringLiteral("DZIAL"), QStringLiteral("Dział")}, {QStringLiteral("NAZWA"), QStringLiteral("Nazwa")}},
                                        {{QStringLiteral("UWAGI"), QStringLiteral("Uwagi:")},
                                         {QStringLiteral("DZIAL"), QStringLiteral("Dział")},
                                         {QStringLiteral("NAZWA"), QStringLiteral("Nazwa")},
                                         {QStringLiteral("DPOCZ"), QStringLiteral("Data od:")},
                                         {QStringLiteral("DKON"), QStringLiteral("Data do:")}},
                                        m_dzialy, m_zakladki),
                       QStringLiteral("Działy"));
    m_rozdzialy = new TZakladkaKlasyfikacji(modul, RodzajZakladki::Rozdzialy, m_zakladki);
    m_parD = new TZakladkaKlasyfikacji(modul, RodzajZakladki::ParagrafyD, m_zakladki);
    m_parW = new TZakladkaKlasyfikacji(modul, RodzajZakladki::ParagrafyW, m_zakladki);
    m_zakladki->addTab(m_rozdzialy, QStringLiteral("Rozdziały"));
    m_zakladki->addTab(m_parD, QStringLiteral("Paragrafy - dochody"));
    m_zakladki->addTab(m_parW, QStringLiteral("Paragrafy - wydatki"));
    // One busy flag serves all three editing tabs, which works because the tab cannot be changed
    // while it is set.
    for (TZakladkaKlasyfikacji* z : {m_rozdzialy, m_parD, m_parW}) {
        z->UstawZajety = [this](bool zajety) { m_zajety = zajety; };
        z->UstawStatus = [this](const QString& tekst) { m_status->setText(tekst); };
    }
    const QList<std::pair<QString, QString>> kolumnyCyfry{{QStringLiteral("PAR4"), QStringLiteral("4-a cyfra")}, {QStringLiteral("NAZWA"), QStringLiteral("Opis")}};
    const QList<std::pair<QString, QString>> uwagiCyfry{{QStringLiteral("UWAGI"), QStringLiteral("Uwagi:")}};
    m_zakladki->addTab(ZakladkaPodgladu(new db::DataSource(modul->TblParW4(), this), kolumnyCyfry, uwagiCyfry, m_czwartaW, m_zakladki),
                       QStringLiteral("Czwarta cyfra paragrafów - wydatki"));
    m_zakladki->addTab(ZakladkaPodgladu(new db::DataSource(modul->TblParD4(), this), kolumnyCyfry, uwagiCyfry, m_czwartaD, m_zakladki),
                       QStringLiteral("Czwarta cyfra paragrafów - dochody"));

    // The user's groups and the members of the current one.
    auto* grupy = new QWidget(m_zakladki);
    auto* ug = new QVBoxLayout(grupy);
    m_zrodloGrup = new db::DataSource(modul->TblGrpPar(), this);
    // Starts without a table; OdswiezGrupe supplies the one that fits the current group.
    m_zrodloCzlonkow = new db::DataSource(nullptr, this);
    m_grupy = SiatkaKlasyfikacji(m_zrodloGrup, {{QStringLiteral("Nazwa"), QStringLiteral("Nazwa")}, {QStringLiteral("Typ"), QStringLiteral("Typ")},
                                               {QStringLiteral("Uwagi"), QStringLiteral("Uwagi")}},
                                 grupy);
    ug->addWidget(m_grupy, 1);
    ug->addWidget(new QLabel(QStringLiteral("Paragrafy przypisane do grupy"), grupy));
    m_czlonkowie = SiatkaKlasyfikacji(m_zrodloCzlonkow, {{QStringLiteral("PAR"), QStringLiteral("Paragraf")}, {QStringLiteral("NAZWA"), QStringLiteral("Nazwa")},
                                                         {QStringLiteral("DPOCZ"), QStringLiteral("Data obowiązywania od")},
                                                         {QStringLiteral("DKON"), QStringLiteral("Data obowiązywania do")},
                                                         {QStringLiteral("UWAGI"), QStringLiteral("Uwagi")}},
                                      grupy);
    ug->addWidget(m_czlonkowie, 1);
    ug->addWidget(new QLabel(QStringLiteral("Uwagi"), grupy));
    m_uwagiGrup = new ui::FieldMemo(grupy);
    m_uwagiGrup->setMaximumHeight(60);
    m_uwagiGrup->bind(m_zrodloGrup, QStringLiteral("Uwagi"));
    ug->addWidget(m_uwagiGrup);
    // The single memo follows the grid entered last: the group's notes after the upper grid, the
    // paragraph's after the lower one.
    m_grupy->OnEnter = [this](ui::DataGrid&) { m_uwagiGrup->bind(m_zrodloGrup, QStringLiteral("Uwagi")); };
    m_czlonkowie->OnEnter = [this](ui::DataGrid&) { m_uwagiGrup->bind(m_zrodloCzlonkow, QStringLiteral("UWAGI")); };
    auto* pg = new QHBoxLayout;
    // The helper captures by reference and is used only within this constructor, but the click
    // handler copies akcja, since it runs long after the parameter is gone.
    auto przyciskGrupy = [&](const QString& napis, const std::function<void()>& akcja) {
        auto* p = new QPushButton(napis, grupy);
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a grid could
        // then press one of them.
        p->setAutoDefault(false);
        connect(p, &QPushButton::clicked, this, [akcja] { WykonajWOknie(akcja); });
        pg->addWidget(p);
        m_przyciski << p;
    };
    przyciskGrupy(QStringLiteral("Nowa grupa"), [this] { Kreator(TfrmWizGrpPar::NowaGrupa); });
    przyciskGrupy(QStringLiteral("Zmień grupę"), [this] {
        if (!m_modul->TblGrpPar()->IsEmpty())
            Kreator(TfrmWizGrpPar::ZmianaGrupy);
    });
    przyciskGrupy(QStringLiteral("Usuń grupę"), [this] { UsunGrupe(); });
    ug->addLayout(pg);
    m_zakladki->addTab(grupy, QStringLiteral("Grupy użytkownika"));
    // Only a notification without a field, and only on the groups tab, refreshes the members;
    // elsewhere it would put the group filter back on tables the other tabs show.
    connect(m_zrodloGrup, &db::DataSource::dataChange, this, [this](db::Field* pole) {
        if (!pole && m_zakladka == GrupyUzytkownika)
            OdswiezGrupe();
    });

    // Below the tabs.
    auto* dol = new QHBoxLayout;
    auto* pomoc = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), QStringLiteral("Pomoc"), this);
    pomoc->setAutoDefault(false);
    connect(pomoc, &QPushButton::clicked, this, [] { WykonajWOknie([] { ShowHelp(kTematPomocy); }); });
    m_przyciski << pomoc;
    dol->addWidget(pomoc);
    m_uwaga = new QLabel(QStringLiteral("UWAGA!! Dana pozycja ze słownika klasyfikacji budżetowej jest widoczna w trakcie edycji sprawozdań "
                                        "jeśli jest ważna w ostatnim dniu okresu sprawozdawczego. "),
                         this);
    QFont f = m_uwaga->font();
    f.setBold(true);
    m_uwaga->setFont(f);
    m_uwaga->setWordWrap(true);
    // QLabel has no double-click signal, so the double-click that unlocks the dates is caught in
    // eventFilter.
    m_uwaga->installEventFilter(this);
    dol->addWidget(m_uwaga, 1);
    uklad->addLayout(dol);
    auto* dol2 = new QHBoxLayout;
    m_status = new QLabel(this);
    dol2->addWidget(m_status, 1);
    auto* zamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    zamknij->setAutoDefault(false);
    connect(zamknij, &QPushButton::clicked, this, [this] { reject(); });
    m_przyciski << zamknij;
    dol2->addWidget(zamknij);
    uklad->addLayout(dol2);

    m_zakladki->tabBar()->installEventFilter(this);
    // Connected after the tabs are built, so adding them does not call the handler while members
    // it uses are still unset.
    connect(m_zakladki, &QTabWidget::currentChanged, this, [this](int i) { ZakladkaZmieniona(i); });
    // A date-range refusal sends the user to the first-day field of the tab being saved.
    m_modul->NaBledzieZakresuDat = [this](db::DataSet* tabela) {
        // The refused table identifies the tab; a table that belongs to none of the three moves no
        // focus.
        for (TZakladkaKlasyfikacji* z : {m_rozdzialy, m_parD, m_parW})
            if (z->Tabela() == tabela)
                z->eDataOd()->setFocus();
    };
}

// The module outlives the window and its callback captures this window, so it must be cleared here
// or a later date refusal would call into a destroyed object.
TFrmKlasyfB::~TFrmKlasyfB()
{
    m_modul->NaBledzieZakresuDat = nullptr;
}

// Gives nullptr for the read-only tabs and the groups tab, which ZakladkaZmieniona relies on;
// other callers must pass one of the three editing tabs.
TZakladkaKlasyfikacji* TFrmKlasyfB::Edycja(Zakladka z) const
{
    return z == Rozdzialy ? m_rozdzialy : z == ParagrafyD ? m_parD : z == ParagrafyW ? m_parW : nullptr;
}

// Compares the whole caption, accelerator mark included: "&Zamknij" finds the close button,
// "Zamknij" gives nullptr.
QPushButton* TFrmKlasyfB::Przycisk(const QString& napis) const
{
    for (QPushButton* p : m_przyciski)
        if (p->text() == napis)
            return p;
    return nullptr;
}

void TFrmKlasyfB::showEvent(QShowEvent* zdarzenie)
{
    QDialog::showEvent(zdarzenie);
    // Qt sends a show event each time a hidden window reappears; only the first may reset the tab
    // and the busy flag, or a running edit would lose its protection.
    if (m_pokazane)
        return;
    // The window opens browsing, on the sections.
    m_pokazane = true;
    m_zajety = false;
    m_zakladki->setCurrentIndex(Dzialy);
    m_dzialy->setFocus();
}

bool TFrmKlasyfB::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    if (obiekt == m_uwaga && zdarzenie->type() == QEvent::MouseButtonDblClick) {
        for (TZakladkaKlasyfikacji* z : {m_rozdzialy, m_parD, m_parW})
            z->OdblokujDaty();
        // The double-click is consumed, whereas the mouse entering the tab bar only clears the
        // status text and is passed on.
        return true;
    }
    if (obiekt == m_zakladki->tabBar() && zdarzenie->type() == QEvent::Enter)
        m_status->clear();
    return QDialog::eventFilter(obiekt, zdarzenie);
}

// Qt calls this after the page has already changed, so a refusal means going back. With m_zakladka
// 1 and the window busy, a click on tab 3 arrives as indeks 3, the page returns to 1 and
// m_zakladka stays 1.
void TFrmKlasyfB::ZakladkaZmieniona(int indeks)
{
    if (indeks == m_zakladka)
        return;
    if (m_zajety) {
        {
            // Keeps the return to the old tab from being reported as another change; the inner
            // block lifts the blocking before the message is shown.
            const QSignalBlocker b(m_zakladki);
            m_zakladki->setCurrentIndex(m_zakladka);
        }
        PokazKomunikat(QStringLiteral("Przed zmianą zakładki musisz dokończyć lub anulować rozpoczętą operację!"), 0x2);
        return;
    }
    // Stored before the work below, because the dataChange handler tests it and has to see the new
    // tab while the filter is being switched.
    m_zakladka = indeks;
    WykonajWOknie([this, indeks] {
        if (indeks == GrupyUzytkownika) {
            m_modul->UstawFiltrGrup(true);
            OdswiezGrupe();
            m_grupy->setFocus();
            return;
        }
        // Leaving the groups tab detaches the member grid first and then lifts the filter, so the
        // grid does not follow the table through the change. Moves between other tabs find the
        // filter off and skip this.
        if (m_modul->FiltrGrupWlaczony()) {
            m_zrodloCzlonkow->setDataSet(nullptr);
            m_modul->UstawFiltrGrup(false);
        }
        switch (indeks) {
        case Dzialy: m_dzialy->setFocus(); break;
        case CzwartaW: m_czwartaW->setFocus(); break;
        case CzwartaD: m_czwartaD->setFocus(); break;
        default:
            if (TZakladkaKlasyfikacji* z = Edycja(Zakladka(indeks))) {
                // Comes after the filter is lifted, so the edit fields show the row that is
                // current in the full table.
                z->OdswiezPola();
                z->Siatka()->setFocus();
            }
        }
    });
}

// Renews the filter for the current group before choosing the table. The source is reassigned only
// when the table differs, so moving between groups that share a table leaves the grid attached.
void TFrmKlasyfB::OdswiezGrupe()
{
    m_modul->OdswiezFiltrGrup();
    db::DataSet* tabela = m_modul->TabelaGrupy();
    if (m_zrodloCzlonkow->dataSet() != tabela)
        m_zrodloCzlonkow->setDataSet(tabela);
}

// The wizard's answer is ignored: the members are refreshed after a cancelled run too.
void TFrmKlasyfB::Kreator(int tryb)
{
    if (OtworzKreator)
        OtworzKreator(tryb);
    OdswiezGrupe();
}

void TFrmKlasyfB::UsunGrupe()
{
    if (m_modul->TblGrpPar()->IsEmpty())
        return;
    // Only mrTak deletes; any other answer goes straight to the refresh, which after a deletion
    // shows the members of whichever group is now current.
    if (PokazKomunikat(QStringLiteral("Uwaga ! Operacja ta bezpowrotnie skasuje informacje o grupie. Czy na pewno chcesz usunąć tą grupę?"),
                       0x8 | 0x20) == mrTak)
        m_modul->UsunGrupe();
    OdswiezGrupe();
}

// Besides answering, it tells the user why closing is refused, so it should be called only on a
// real attempt to close.
bool TFrmKlasyfB::MoznaZamknac()
{
    if (!m_zajety)
        return true;
    PokazKomunikat(QStringLiteral("Przed zamknięciem formularza musisz dokończyć lub anulować rozpoczętą operację!"), 0x2);
    return false;
}

// The close button and Esc both arrive here, so neither can bypass the busy check.
void TFrmKlasyfB::reject()
{
    if (MoznaZamknac())
        QDialog::reject();
}

// Handles closing from the title bar. When the window is idle, QDialog's own handler calls
// reject(), which asks MoznaZamknac a second time without any message.
void TFrmKlasyfB::closeEvent(QCloseEvent* zdarzenie)
{
    if (MoznaZamknac())
        QDialog::closeEvent(zdarzenie);
    else
        zdarzenie->ignore();
}

bool OtworzKlasyfB()
{
    if (!HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Modyfikacja")))
        return false;
    if (!dtmMainQV)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Declared before okno so that on an early return the window is destroyed first; its
    // destructor still writes to the module.
    std::unique_ptr<TdtmKlasyFb> modul;
    std::unique_ptr<TFrmKlasyfB> okno;
    try {
        modul = std::make_unique<TdtmKlasyFb>(dtmMainQV->DB_QV());
        modul->Otworz();
        okno = std::make_unique<TFrmKlasyfB>(modul.get(), QApplication::activeWindow());
        // The year and quarter fields and the flags show the current rows from the start.
        for (auto z : {TFrmKlasyfB::Rozdzialy, TFrmKlasyfB::ParagrafyD, TFrmKlasyfB::ParagrafyW})
            okno->Edycja(z)->OdswiezPola();
    } catch (...) {
        // Override cursors stack, so each path restores the one set above exactly once, here
        // before the error is reported and below before the window runs.
        QApplication::restoreOverrideCursor();
        ZglosWyjatekAbort(QStringLiteral("OtworzKlasyfB"), true);
        return false;
    }
    QApplication::restoreOverrideCursor();
    okno->exec();
    // The window before the module it shows.
    okno.reset();
    modul.reset();
    return true;
}
