/*
 * Shows and edits the users: one page has the user list, the edit fields and the rights grid, two
 * more have tick lists of units and report types. TdtmUser does the reading and writing, while the
 * dialog keeps the user records in step with the list rows and a mode (browsing, inserting,
 * editing) that decides which controls work. A newly selected row refreshes the fields, rights and
 * tick lists together. Field edits wait for Zapisz, a toggled right goes to TdtmUser at once, and
 * changed ticks are saved when the lists are reloaded or the dialog closes.
 */
#include "UsersDlg.h"

#include "HasloOperatora.h"
#include "core/ui/PokazKomunikat.h"
#include "Uprawnienia.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "dmUser.h"
#include "core/ui/uPomoc.h"

#include "platform/db/connection/DbError.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// Box glyphs shown as plain cell text in the rights grid. Those cells have no check state, so a
// right changes by double click and a refill of the grid, not through itemChanged.
const QString kZaznaczone = QStringLiteral("\u2611");
const QString kPuste = QStringLiteral("\u2610");

// A grid whose columns are as wide as their contents, the name column (rozciagana) taking the rest,
// so that a narrow tick column never takes the width a name needs.
QTableWidget* Siatka(QWidget* rodzic, const char* nazwa, const QStringList& naglowki, int rozciagana)
{
    auto* s = new QTableWidget(rodzic);
    s->setObjectName(QString::fromLatin1(nazwa));
    s->setColumnCount(int(naglowki.size()));
    s->setHorizontalHeaderLabels(naglowki);
    s->setSelectionBehavior(QAbstractItemView::SelectRows);
    s->setSelectionMode(QAbstractItemView::SingleSelection);
    s->setEditTriggers(QAbstractItemView::NoEditTriggers);
    s->verticalHeader()->hide();
    // The mode for the whole header comes first, because set later it would overwrite the stretch
    // of the one column. The column count must be set by then too, or the stretched section would
    // not exist.
    s->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    s->horizontalHeader()->setSectionResizeMode(rozciagana, QHeaderView::Stretch);
    return s;
}

QTableWidgetItem* Komorka(const QString& tekst)
{
    auto* k = new QTableWidgetItem(tekst);
    k->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return k;
}

QPushButton* Przycisk(QWidget* rodzic, const char* nazwa, const QString& tekst, QHBoxLayout* uklad)
{
    auto* p = new QPushButton(tekst, rodzic);
    p->setObjectName(QString::fromLatin1(nazwa));
    // Push buttons in a QDialog are auto-default, so Enter in an edit would press one of them;
    // switched off, Enter is left to the returnPressed chain between the edits.
    p->setAutoDefault(false);
    uklad->addWidget(p);
    return p;
}

} // namespace

// State and controls behind TUsersDlg. Row i of lista shows uzytkownicy[i], and the current row
// picks the user by that index, so the list must not be sorted or refilled on its own. dm is
// borrowed and not deleted here.
struct TUsersDlg::Impl {
    TUsersDlg* q = nullptr;
    TdtmUser* dm = nullptr;
    Tryb tryb = Przegladanie;
    QList<DaneUzytkownika> uzytkownicy;
    // True while code fills the tables, so that the currentCellChanged and itemChanged handlers do
    // not take the filling for an action of the user.
    bool wypelnianie = false;

    QTabWidget* zakladki = nullptr;
    QTableWidget* lista = nullptr;
    QLineEdit *imie = nullptr, *nazwisko = nullptr, *stanowisko = nullptr, *identyfikator = nullptr, *login = nullptr;
    QPushButton *pierwszy = nullptr, *poprzedni = nullptr, *nastepny = nullptr, *ostatni = nullptr;
    QPushButton *dodaj = nullptr, *usun = nullptr, *edytuj = nullptr, *zapisz = nullptr, *anuluj = nullptr;
    QPushButton* haslo = nullptr;
    QLabel* ostrzezenie = nullptr;
    QTableWidget* prawa = nullptr;
    QComboBox* porzadek = nullptr;
    QTableWidget* jednostki = nullptr;
    QTableWidget* typy = nullptr;

    // Runs an action of the dialog: refusals are shown as errors, other failures reported.
    bool Wykonaj(const QString& funkcja, const std::function<void()>& akcja)
    {
        try {
            akcja();
            return true;
        } catch (const Exception& e) {
            PokazKomunikat(e.Message(), 0x2);
        } catch (...) {
            ZglosWyjatek(funkcja);
        }
        // Reached after either handler: false tells the caller that the action did not run to its
        // end. What the action did before it threw is not undone here.
        return false;
    }

    int Wiersz() const { return lista->currentRow(); }
    QString Id() const
    {
        const int w = Wiersz();
        // Empty while a new user is being typed in, although the list still has a current row, so
        // the code that tests the id does not apply the previous user's rights to the new one. The
        // range check covers row -1 of an empty list.
        return tryb != Wstawianie && w >= 0 && w < uzytkownicy.size() ? uzytkownicy[w].UserID : QString();
    }

    void WczytajUzytkownikow(const QString& pokaz)
    {
        uzytkownicy = dm->Uzytkownicy();
        // Changing the row count can move the current cell; without the flag the handler would
        // refresh the dialog from a half-filled list.
        wypelnianie = true;
        lista->setRowCount(int(uzytkownicy.size()));
        // The first row is the fallback when pokaz is not found, and -1 leaves an empty list
        // without a current row. With three users and pokaz naming the third, the loop moves this
        // from 0 to 2.
        int wybrany = uzytkownicy.isEmpty() ? -1 : 0;
        for (int i = 0; i < uzytkownicy.size(); ++i) {
            const DaneUzytkownika& u = uzytkownicy[i];
            lista->setItem(i, 0, Komorka(u.UserID.toUpper()));
            lista->setItem(i, 1, Komorka(u.LOGIN));
            lista->setItem(i, 2, Komorka(u.Imie));
            lista->setItem(i, 3, Komorka(u.Nazwisko));
            if (u.UserID == pokaz)
                wybrany = i;
        }
        wypelnianie = false;
        lista->setCurrentCell(wybrany, 0);
        const QStringList bezHasla = dm->AdministratorzyBezHasla();
        ostrzezenie->setVisible(!bezHasla.isEmpty());
        ostrzezenie->setText(QStringLiteral("Uwaga: administrator bez hasła: %1").arg(bezHasla.join(QStringLiteral(", "))));
        // Called outright because setCurrentCell signals nothing when the current cell stays the
        // same, as after saving the user already selected. When the cell does change, the handler
        // has run once and this repeats the refresh.
        PoZmianieUzytkownika();
    }

    void PokazDane()
    {
        const int w = Wiersz();
        // Without a valid row an empty record is used, which blanks the fields.
        const DaneUzytkownika u = w >= 0 && w < uzytkownicy.size() ? uzytkownicy[w] : DaneUzytkownika{};
        // setText does not emit textEdited, so filling the fields does not switch the dialog into
        // editing.
        imie->setText(u.Imie);
        nazwisko->setText(u.Nazwisko);
        stanowisko->setText(u.Position);
        identyfikator->setText(u.UserID.toUpper());
        login->setText(u.LOGIN);
    }

    void WypelnijPrawa()
    {
        // Emptied before the rights are read: with no user, or when the reading throws, the grid
        // does not go on showing the previous user's rights.
        prawa->setRowCount(0);
        const QString id = Id();
        if (id.isEmpty())
            return;
        // This local lista holds the rights and hides the member grid of the same name.
        const QList<PrawoUzytkownika> lista = dm->Prawa(id);
        prawa->setRowCount(int(lista.size()));
        for (int i = 0; i < lista.size(); ++i) {
            prawa->setItem(i, 0, Komorka(lista[i].Przyznane() ? kZaznaczone : kPuste));
            prawa->setItem(i, 1, Komorka(lista[i].Opcja));
        }
    }

    void WypelnijListy()
    {
        // setItem emits itemChanged, so without the flag filling the grids would be sent to dm as
        // if the user had ticked the boxes.
        wypelnianie = true;
        auto wypelnij = [this](QTableWidget* s, int wiersze, const std::function<void(int)>& wiersz) {
            s->setRowCount(wiersze);
            for (int i = 0; i < wiersze; ++i)
                wiersz(i);
        };
        // Without write access the item is left checkable but not enabled: the box still shows its
        // state and cannot be clicked.
        const Qt::ItemFlags tick = dm->DoZapisu() ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsUserCheckable;
        // Row i shows entry i of dm's list, and the tick handler sends the row number back to dm,
        // so the rows must keep dm's order. The same holds for the report types below.
        wypelnij(jednostki, int(dm->Jednostki().size()), [&](int i) {
            const JednostkaUzytkownika& j = dm->Jednostki()[i];
            jednostki->setItem(i, 0, Komorka(QString::number(j.ID_QV)));
            jednostki->setItem(i, 1, Komorka(j.Nazwa));
            auto* k = new QTableWidgetItem;
            k->setFlags(tick);
            k->setCheckState(j.Edycja ? Qt::Checked : Qt::Unchecked);
            jednostki->setItem(i, 2, k);
        });
        wypelnij(typy, int(dm->Typy().size()), [&](int i) {
            const TypUzytkownika& t = dm->Typy()[i];
            typy->setItem(i, 0, Komorka(t.Typ));
            typy->setItem(i, 1, Komorka(t.Nazwa));
            auto* k = new QTableWidgetItem;
            k->setFlags(tick);
            k->setCheckState(t.Edycja ? Qt::Checked : Qt::Unchecked);
            typy->setItem(i, 2, k);
        });
        wypelnianie = false;
    }

    // The lists of the user shown: changed lists of the previous one are saved first.
    void PrzeladujListy()
    {
        const QString id = Id();
        Wykonaj(QStringLiteral("TUsersDlg.ZapiszListy"), [this] { dm->ZapiszListy(); });
        // The combo box index is the sort order: 0 stands for its item "ID_QV" and 1 for "Nazwa",
        // so a change of the items there must be matched in WczytajListy.
        Wykonaj(QStringLiteral("TUsersDlg.WczytajListy"), [&] { dm->WczytajListy(id, porzadek->currentIndex()); });
        // Runs even when loading failed, so the grids show what dm holds after the attempt.
        WypelnijListy();
        jednostki->setEnabled(!id.isEmpty() && dm->ListaJednostekWlaczona(id));
        typy->setEnabled(!id.isEmpty() && dm->ListaTypowWlaczona(id));
    }

    // The full refresh for a newly shown user. Its parts find him through Wiersz() or Id(), so the
    // list's current row, uzytkownicy and tryb must be settled before the call.
    void PoZmianieUzytkownika()
    {
        PokazDane();
        WypelnijPrawa();
        PrzeladujListy();
        UstawKontrolki();
    }

    // Derives the state of the controls from write access, the mode and the current row; call it
    // after a change of one of these.
    void UstawKontrolki()
    {
        const bool zapis = dm->DoZapisu();
        const bool przegl = tryb == Przegladanie;
        const bool jest = !Id().isEmpty();
        for (QLineEdit* e : {imie, nazwisko, stanowisko})
            e->setReadOnly(!zapis);
        // A login can be typed for a new user only. The identifier is not typed at all:
        // DodajUzytkownika returns it when the user is saved.
        login->setReadOnly(tryb != Wstawianie);
        identyfikator->setReadOnly(true);
        // Locked outside browsing, because Dane() builds an edited user from the record of the
        // current row; moving to another row would put the typed text on the wrong user.
        lista->setEnabled(przegl);
        const int w = Wiersz();
        pierwszy->setEnabled(przegl && w > 0);
        poprzedni->setEnabled(przegl && w > 0);
        // With three users, row 1 gives 2 < 3 and the button works; row 2 gives 3 < 3 and it is
        // off.
        nastepny->setEnabled(przegl && w >= 0 && w + 1 < uzytkownicy.size());
        ostatni->setEnabled(przegl && w >= 0 && w + 1 < uzytkownicy.size());
        dodaj->setEnabled(zapis && przegl);
        usun->setEnabled(zapis && przegl && jest);
        edytuj->setEnabled(zapis && przegl && jest);
        zapisz->setVisible(!przegl);
        anuluj->setVisible(!przegl);
        haslo->setEnabled(zapis && przegl && jest);
        prawa->setEnabled(tryb != Wstawianie);
    }

    // The record to save. An edited user starts from his stored record, so his UserID and whatever
    // has no edit here are kept; a new one starts from an empty record.
    DaneUzytkownika Dane() const
    {
        const int w = Wiersz();
        DaneUzytkownika u = tryb != Wstawianie && w >= 0 && w < uzytkownicy.size() ? uzytkownicy[w] : DaneUzytkownika{};
        u.Imie = imie->text();
        u.Nazwisko = nazwisko->text();
        u.Position = stanowisko->text();
        u.LOGIN = login->text();
        return u;
    }
};

// Builds the pages, connects the signals and loads the users last, when the controls and handlers
// that the refresh relies on exist. dm is kept as a bare pointer and must outlive the dialog.
TUsersDlg::TUsersDlg(TdtmUser* dm, QWidget* parent) : ui::Dialog(parent), d(new Impl)
{
    d->q = this;
    d->dm = dm;
    setObjectName(QStringLiteral("UsersDlg"));
    setWindowTitle(QStringLiteral("Użytkownicy ..."));

    d->zakladki = new QTabWidget(this);
    d->zakladki->setObjectName(QStringLiteral("Zakladki"));

    // Users page: the list, the edits, the navigator and the rights grid.
    auto* strona = new QWidget(d->zakladki);
    d->lista = Siatka(strona, "grdUzytkownicy", {QStringLiteral("Identyfikator"), QStringLiteral("Login"), QStringLiteral("Imię"), QStringLiteral("Nazwisko")}, 3);
    auto edit = [&](const char* nazwa) {
        auto* e = new QLineEdit(strona);
        e->setObjectName(QString::fromLatin1(nazwa));
        return e;
    };
    d->imie = edit("edImie");
    d->imie->setMaxLength(15);
    d->nazwisko = edit("edNazwisko");
    d->nazwisko->setMaxLength(20);
    d->stanowisko = edit("edStanowisko");
    d->stanowisko->setMaxLength(20);
    d->identyfikator = edit("edIdentyfikator");
    d->login = edit("edLogin");
    d->login->setMaxLength(30);
    auto* pola = new QFormLayout;
    pola->addRow(QStringLiteral("Imię"), d->imie);
    pola->addRow(QStringLiteral("Nazwisko"), d->nazwisko);
    pola->addRow(QStringLiteral("Stanowisko"), d->stanowisko);
    pola->addRow(QStringLiteral("Identyfikator"), d->identyfikator);
    pola->addRow(QStringLiteral("Login"), d->login);
    // Enter moves to the next edit; from "Stanowisko" it goes to the login.
    const QList<std::pair<QLineEdit*, QLineEdit*>> kolejnosc{
        {d->imie, d->nazwisko}, {d->nazwisko, d->stanowisko}, {d->stanowisko, d->login}};
    // The copy na = na is needed because C++17 does not let a lambda capture a structured binding
    // by name.
    for (const auto& [z, na] : kolejnosc)
        connect(z, &QLineEdit::returnPressed, na, [na = na] { na->setFocus(); });

    auto* nawigator = new QHBoxLayout;
    d->pierwszy = Przycisk(strona, "btnPierwszy", QStringLiteral("|<"), nawigator);
    d->poprzedni = Przycisk(strona, "btnPoprzedni", QStringLiteral("<"), nawigator);
    d->nastepny = Przycisk(strona, "btnNastepny", QStringLiteral(">"), nawigator);
    d->ostatni = Przycisk(strona, "btnOstatni", QStringLiteral(">|"), nawigator);
    d->dodaj = Przycisk(strona, "btnDodaj", QStringLiteral("+"), nawigator);
    d->usun = Przycisk(strona, "btnUsun", QStringLiteral("-"), nawigator);
    // The editing buttons on a row of their own: "Zapisz" and "Anuluj" appear while a user is added
    // or edited, and one row of all of them would squeeze the rights grid beside it.
    auto* edycja = new QHBoxLayout;
    d->edytuj = Przycisk(strona, "btnEdytuj", QStringLiteral("Edytuj"), edycja);
    d->zapisz = Przycisk(strona, "btnZapisz", QStringLiteral("Zapisz"), edycja);
    d->anuluj = Przycisk(strona, "btnAnuluj", QStringLiteral("Anuluj"), edycja);
    d->haslo = Przycisk(strona, "btnHaslo", QStringLiteral("Hasło ..."), edycja);
    edycja->addStretch();
    d->pierwszy->setToolTip(QStringLiteral("Pierwszy"));
    d->poprzedni->setToolTip(QStringLiteral("Poprzedni"));
    d->nastepny->setToolTip(QStringLiteral("Następny"));
    d->ostatni->setToolTip(QStringLiteral("Ostatni"));
    d->dodaj->setToolTip(QStringLiteral("Dodaj"));
    d->usun->setToolTip(QStringLiteral("Usuń"));

    d->prawa = Siatka(strona, "grdPrawa", {QString(), QStringLiteral("Uprawnienie")}, 1);
    // The larger size applies to the whole rights grid, so the names grow together with the box
    // glyphs.
    QFont znaczki = d->prawa->font();
    znaczki.setPointSize(12);
    d->prawa->setFont(znaczki);

    d->ostrzezenie = new QLabel(strona);
    d->ostrzezenie->setObjectName(QStringLiteral("lblBezHasla"));
    d->ostrzezenie->setStyleSheet(QStringLiteral("color: #b00000"));
    d->ostrzezenie->setWordWrap(true);

    auto* lewa = new QVBoxLayout;
    lewa->addWidget(d->lista);
    lewa->addLayout(pola);
    lewa->addLayout(nawigator);
    lewa->addLayout(edycja);
    lewa->addWidget(d->ostrzezenie);
    auto* ukladStrony = new QHBoxLayout(strona);
    ukladStrony->addLayout(lewa, 3);
    ukladStrony->addWidget(d->prawa, 2);
    d->zakladki->addTab(strona, QStringLiteral("Użytkownicy"));

    // Units page.
    auto* stronaQV = new QWidget(d->zakladki);
    d->porzadek = new QComboBox(stronaQV);
    d->porzadek->setObjectName(QStringLiteral("cbPorzadek"));
    d->porzadek->addItems({QStringLiteral("ID_QV"), QStringLiteral("Nazwa")});
    d->jednostki = Siatka(stronaQV, "grdJednostki", {QStringLiteral("ID_QV"), QStringLiteral("Nazwa"), QStringLiteral("Edycja")}, 1);
    auto* ukladQV = new QVBoxLayout(stronaQV);
    ukladQV->addWidget(d->porzadek);
    ukladQV->addWidget(d->jednostki);
    d->zakladki->addTab(stronaQV, QStringLiteral("QV"));

    auto* stronaTypy = new QWidget(d->zakladki);
    d->typy = Siatka(stronaTypy, "grdTypy", {QStringLiteral("Typ"), QStringLiteral("Nazwa"), QStringLiteral("Edycja")}, 1);
    auto* ukladTypy = new QVBoxLayout(stronaTypy);
    ukladTypy->addWidget(d->typy);
    d->zakladki->addTab(stronaTypy, QStringLiteral("Sprawozdania"));

    auto* zamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    zamknij->setObjectName(QStringLiteral("btnZamknij"));
    zamknij->setAutoDefault(false);
    // accept() ends in the virtual done(), so closing with this button also saves a pending edit
    // first.
    connect(zamknij, &QPushButton::clicked, this, &QDialog::accept);
    auto* pomoc = new QPushButton(QStringLiteral("Pomoc"), this);
    pomoc->setObjectName(QStringLiteral("btnPomoc"));
    pomoc->setAutoDefault(false);
    connect(pomoc, &QPushButton::clicked, this, [] { ShowHelp(QStringLiteral("3.3 Dodawanie użytkowników i ustawianie uprawnień")); });
    auto* dol = new QHBoxLayout;
    dol->addWidget(pomoc);
    dol->addStretch();
    dol->addWidget(zamknij);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(d->zakladki);
    uklad->addLayout(dol);
    resize(760, 480);

    // Outside browsing a move of the current row must not refresh, since that would overwrite the
    // text being typed. The signal also comes when just the column changes and then refreshes the
    // same user.
    connect(d->lista, &QTableWidget::currentCellChanged, this, [this] {
        if (!d->wypelnianie && d->tryb == Przegladanie)
            d->PoZmianieUzytkownika();
    });
    // Takes a function rather than a number, so the target row is worked out at the click. With
    // four users, "Następny" on row 2 gives min(3, 3) = 3, and on row 3 min(3, 4) = 3, so it stays
    // on the last row.
    auto idzDo = [this](const std::function<int()>& wiersz) {
        return [this, wiersz] { d->lista->setCurrentCell(wiersz(), 0); };
    };
    connect(d->pierwszy, &QPushButton::clicked, this, idzDo([] { return 0; }));
    connect(d->poprzedni, &QPushButton::clicked, this, idzDo([this] { return std::max(0, d->Wiersz() - 1); }));
    connect(d->nastepny, &QPushButton::clicked, this,
            idzDo([this] { return std::min(int(d->uzytkownicy.size()) - 1, d->Wiersz() + 1); }));
    connect(d->ostatni, &QPushButton::clicked, this, idzDo([this] { return int(d->uzytkownicy.size()) - 1; }));
    connect(d->dodaj, &QPushButton::clicked, this, &TUsersDlg::Dodaj);
    connect(d->edytuj, &QPushButton::clicked, this, &TUsersDlg::Edytuj);
    connect(d->zapisz, &QPushButton::clicked, this, [this] { Zapisz(); });
    connect(d->anuluj, &QPushButton::clicked, this, &TUsersDlg::Anuluj);
    connect(d->usun, &QPushButton::clicked, this, &TUsersDlg::Usun);
    connect(d->haslo, &QPushButton::clicked, this, &TUsersDlg::ZmienHasloUzytkownika);
    connect(d->prawa, &QTableWidget::cellDoubleClicked, this, [this](int wiersz, int) { PrzelaczPrawo(wiersz); });
    // Typing in an edit of a shown user starts editing him.
    for (QLineEdit* e : {d->imie, d->nazwisko, d->stanowisko})
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (d->tryb == Przegladanie && d->dm->DoZapisu() && !d->Id().isEmpty()) {
                d->tryb = Edycja;
                d->UstawKontrolki();
            }
        });
    // Connected after addItems, which makes the first item current and would otherwise start a
    // reload here. A new order goes through PrzeladujListy, so changed ticks are saved before the
    // rows are rearranged.
    connect(d->porzadek, &QComboBox::currentIndexChanged, this, [this] { d->PrzeladujListy(); });
    // One handler serves both grids; ustaw is the TdtmUser method that takes the row and the new
    // state. Column 2 is the one with the tick, so changes in the others are ignored. The tick
    // stays in dm until ZapiszListy.
    auto tick = [this](QTableWidget* s, void (TdtmUser::*ustaw)(int, bool)) {
        connect(s, &QTableWidget::itemChanged, this, [this, s, ustaw](QTableWidgetItem* k) {
            if (d->wypelnianie || k->column() != 2)
                return;
            d->Wykonaj(QStringLiteral("TUsersDlg.Edycja"), [&] { (d->dm->*ustaw)(k->row(), k->checkState() == Qt::Checked); });
            Q_UNUSED(s);
        });
    };
    tick(d->jednostki, &TdtmUser::UstawJednostke);
    tick(d->typy, &TdtmUser::UstawTyp);

    d->zakladki->setCurrentIndex(0);
    d->Wykonaj(QStringLiteral("TUsersDlg.FormActivate"), [this] { d->WczytajUzytkownikow(QString()); });
}

TUsersDlg::~TUsersDlg()
{
    // Frees the struct alone: the widgets it points to belong to their Qt parents, and dm to the
    // caller.
    delete d;
}

TUsersDlg::Tryb TUsersDlg::TrybUzytkownika() const
{
    return d->tryb;
}

QString TUsersDlg::BiezacyUzytkownik() const
{
    return d->Id();
}

// Selects the user with this identifier; false when he is not in the list. The comparison is
// case-sensitive and uses the stored identifier, not the upper-case text shown in the grid.
bool TUsersDlg::PokazUzytkownika(const QString& userId)
{
    for (int i = 0; i < d->uzytkownicy.size(); ++i)
        if (d->uzytkownicy[i].UserID == userId) {
            d->lista->setCurrentCell(i, 0);
            return true;
        }
    return false;
}

void TUsersDlg::Dodaj()
{
    if (!d->dm->DoZapisu() || d->tryb != Przegladanie)
        return;
    // Set before UstawKontrolki, which reads it. The list keeps its current row, and that is how
    // Anuluj finds the way back to the user shown before.
    d->tryb = Wstawianie;
    for (QLineEdit* e : {d->imie, d->nazwisko, d->stanowisko, d->identyfikator, d->login})
        e->clear();
    d->prawa->setRowCount(0);
    d->UstawKontrolki();
    d->zakladki->setCurrentIndex(0);
    d->login->setFocus();
}

void TUsersDlg::Edytuj()
{
    if (!d->dm->DoZapisu() || d->tryb != Przegladanie || d->Id().isEmpty())
        return;
    d->tryb = Edycja;
    d->UstawKontrolki();
}

// True when nothing was pending or the save succeeded; done() closes the dialog on that answer.
// After a failure the mode and the typed text stay, so the entry can be corrected and saved again.
bool TUsersDlg::Zapisz()
{
    if (d->tryb == Przegladanie)
        return true;
    QString pokaz;
    const bool ok = d->Wykonaj(QStringLiteral("TUsersDlg.Zapisz"), [&] {
        if (d->tryb == Wstawianie) {
            // The new identifier is known only from this result; it lets the reload select the
            // user just added.
            pokaz = d->dm->DodajUzytkownika(d->Dane());
        } else {
            const DaneUzytkownika u = d->Dane();
            d->dm->ZapiszUzytkownika(u);
            pokaz = u.UserID;
        }
    });
    if (!ok) {
        d->zakladki->setCurrentIndex(0);
        (d->tryb == Wstawianie ? d->login : d->imie)->setFocus();
        return false;
    }
    // The mode must change before the reload: in Wstawianie Id() is empty, and the refresh would
    // show the saved user without rights or lists.
    d->tryb = Przegladanie;
    d->WczytajUzytkownikow(pokaz);
    return true;
}

void TUsersDlg::Anuluj()
{
    if (d->tryb == Przegladanie)
        return;
    // With the mode back to browsing, Id() again names the user of the current row. The fields are
    // restored from his record in memory, the rights from dm.
    d->tryb = Przegladanie;
    d->PokazDane();
    d->WypelnijPrawa();
    d->UstawKontrolki();
}

void TUsersDlg::Usun()
{
    const QString id = d->Id();
    if (id.isEmpty() || d->tryb != Przegladanie || !d->dm->DoZapisu())
        return;
    // The check comes before the question, so a removal that dm refuses by throwing is reported
    // without asking for a confirmation first.
    if (!d->Wykonaj(QStringLiteral("TUsersDlg.Usun"), [&] { d->dm->SprawdzUsuniecie(id); }))
        return;
    if (PokazKomunikat(QStringLiteral("Usunąć użytkownika %1?").arg(id.toUpper()), 0x28) != mrTak)
        return;
    // The list is reloaded only after a successful removal; the removed user cannot be selected
    // again, so the first row becomes current.
    if (d->Wykonaj(QStringLiteral("TUsersDlg.Usun"), [&] { d->dm->UsunUzytkownika(id); }))
        d->WczytajUzytkownikow(QString());
}

void TUsersDlg::ZmienHasloUzytkownika()
{
    const QString id = d->Id();
    if (id.isEmpty() || !d->dm->DoZapisu())
        return;
    // An administrator sets a password without knowing the old one.
    QString haslo;
    // When ZmienHaslo returns false, nothing is saved. After a save the reload keeps the same user
    // selected and renews the warning about administrators without a password.
    if (ZmienHaslo(haslo) && d->Wykonaj(QStringLiteral("TUsersDlg.Haslo"), [&] { d->dm->ZapiszHaslo(id, haslo); }))
        d->WczytajUzytkownikow(id);
}

// Toggles the right in the given row. The name shown in column 1 is also the key passed to dm, so
// that column must hold the option exactly as dm gave it.
void TUsersDlg::PrzelaczPrawo(int wiersz)
{
    const QString id = d->Id();
    QTableWidgetItem* k = d->prawa->item(wiersz, 1);
    if (id.isEmpty() || !k || d->tryb == Wstawianie)
        return;
    // A copy of the text, because WypelnijPrawa below deletes the grid's items, k among them.
    const QString opcja = k->text();
    if (!d->Wykonaj(QStringLiteral("TUsersDlg.PrzelaczPrawo"), [&] { d->dm->PrzelaczPrawo(id, opcja); }))
        return;
    d->WypelnijPrawa();
    // The refill dropped the current cell; this returns it to the toggled row.
    d->prawa->setCurrentCell(wiersz, 1);
    // This right and the one below decide whether a tick list may be used, so dm is asked again.
    // Toggling "Wszystkie QV" updates the units grid and leaves the report types as they are.
    if (opcja == QLatin1String("Wszystkie QV"))
        d->jednostki->setEnabled(d->dm->ListaJednostekWlaczona(id));
    if (opcja == QLatin1String("Wszystkie sprawozdania"))
        d->typy->setEnabled(d->dm->ListaTypowWlaczona(id));
    // The warning about administrators without a password is worked out in WczytajUzytkownikow, so
    // a change of this right needs the full reload.
    if (opcja == QLatin1String("Administrator"))
        d->WczytajUzytkownikow(id);
}

void TUsersDlg::done(int r)
{
    // A pending edit is saved, a pending new user too when a login was typed; a refused save
    // keeps the dialog open.
    if (d->tryb == Wstawianie && d->login->text().trimmed().isEmpty())
        Anuluj();
    // An abandoned new user without a login is already back in browsing here and skips the save.
    if (d->tryb != Przegladanie && !Zapisz())
        return;
    // The ticks of the user shown last have had no reload to save them, so they are written here,
    // whatever r is. Unlike a refused Zapisz, a failure at this point is reported but does not
    // keep the dialog open.
    d->Wykonaj(QStringLiteral("TUsersDlg.ZapiszListy"), [this] { d->dm->ZapiszListy(); });
    QDialog::done(r);
}

void OtworzUsers(QWidget* parent)
{
    try {
        TdtmUser dm(BazaUprawnien());
        // Must precede the dialog, whose constructor already reads DoZapisu() to set up the
        // controls and tick boxes. A user without "Administrator" can open the dialog but gets it
        // for viewing.
        dm.UstawDoZapisu(HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Administrator")));
        // Declared after dm and so destroyed before it, which keeps the pointer held by the dialog
        // valid throughout.
        TUsersDlg dlg(&dm, parent);
        dlg.exec();
    } catch (...) {
        ZglosWyjatek(QStringLiteral("UsersDlg.OtworzUsers"));
    }
}
