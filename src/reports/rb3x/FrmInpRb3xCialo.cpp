// The shared Rb-3x body: its controls and tables from the form's description, their handlers,
// filling the tabs and writing them back.

#include "reports/rb3x/FrmInpRb3xCialo.h"

#include "reports/rb3x/ElementyOknaRb3x.h"
#include "reports/rb3x/dmSprawQV_RB.h"

#include "framework/entry/InpGrid.h"
#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/uFiltryWprowadzania.h"
#include "framework/entry/uKontrolaKlasyfikacji.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/printing/dmDrukQV.h"

#include "core/errors/ZglosBlad.h"
#include "core/services/BramkiOkresow.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/connection/DbError.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/report/Report.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/FieldBinders.h"
#include "platform/ui/DropDownToolButton.h"
#include "platform/ui/LookupList.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSet>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the entry window shared by the Rb-3x reports from a description object and moves rows
// between the report's table and the tabs. The constructor makes tables, then grids, then
// handlers, as each step uses the one before. WypelnijZakladki spreads the report's rows over the
// tabs and sets aside those that find no place; PrzepiszZakladki gathers both back for the save.
// Table handlers that check or record the clerk's changes stay idle while ObslugaZdarzen is false,
// which lets loading and recomputing write freely.
OpisCialaRb3x OpisCialaRb3x::Formy(const QString& typ, const QString& tytul, const QString& etykietaSymbolu)
{
    OpisCialaRb3x o;
    o.typ = typ;
    o.szablon = QStringLiteral("qv_frSpr%1.frf").arg(typ);
    o.szablonEPodpisu = QStringLiteral("qv_frSpr%1_epodpis.frf").arg(typ);
    o.tytul = tytul;
    o.etykietaSymbolu = etykietaSymbolu;
    o.flagaPar4 = CzyRokOd2004();
    return o;
}

namespace {

using rb3x::WierszStaly;

// DZIAL and ROZDZIAL last: only a report whose rows carry their own chapter has them (Rb-34).
const QStringList kPolaWiersza{"KOD", "PAR", "R1", "R4", "R5", "PAR4", "UWAGI", "DZIAL", "ROZDZIAL"};
// Position of DZIAL in kPolaWiersza; from here on the fields are optional for UstawWartosci. Other
// code addresses the list by number too (0 is KOD, 1 PAR, 2 to 4 the amounts), so a change of its
// order has to be carried through those places.
constexpr int kPierwszePoleKlasyfikacji = 7;

// A report table without R5 (Rb-32's) gives none and takes none.
QVariantList WartosciWiersza(const db::DataSet& zrodlo)
{
    // A field the source lacks still takes its place as an invalid value, so the positions stay
    // the same for every source.
    QVariantList w;
    for (const QString& p : kPolaWiersza) {
        const db::Field* pole = zrodlo.FindField(p);
        w << (pole ? pole->Value() : QVariant());
    }
    return w;
}

// Writes the values by position into the row being edited. With zKluczem false it starts at
// position 2 and leaves KOD and PAR alone. An invalid DZIAL or ROZDZIAL is not written, so a
// chapter the new row already received survives a source without those fields; the earlier fields
// are written even when invalid.
void UstawWartosci(db::DataSet& cel, const QVariantList& w, bool zKluczem)
{
    for (int i = zKluczem ? 0 : 2; i < kPolaWiersza.size(); ++i)
        if (db::Field* pole = cel.FindField(kPolaWiersza[i]))
            if (i < kPierwszePoleKlasyfikacji || w[i].isValid())
                pole->SetValue(w[i]);
}

QString Tekst(const db::DataSet& t, const char* pole)
{
    return t.FieldByName(QString::fromLatin1(pole)).AsString();
}

// The flag also picks the class: a plain DataGrid when true, a TInpGrid when false. Callers use an
// unchecked static_cast to TInpGrid, which holds only for grids made with false.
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
    // ClickFocus keeps the box out of the Tab order, yet its text can still be selected and copied
    // with the mouse.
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
    // The search stops at the last column, so that index comes back even when no column can be
    // typed into.
    return k;
}

bool ZawieraKwote(const QVariantList& w)
{
    // Positions 2 to 4 are R1, R4 and R5. One amount other than zero is enough, and a negative one
    // counts as well.
    for (int i = 2; i <= 4; ++i)
        if (rb3x::Grosze(w[i]) != 0)
            return true;
    return false;
}

} // namespace

TfrmInpRb3xCialo::TfrmInpRb3xCialo(const OpisCialaRb3x& opis, QWidget* parent)
    : TfrmInpRb3xQV(opis.typ, opis.szablon, opis.szablonEPodpisu, parent),
      Postac2005(opis.postac2005),
      FlagaPar4(opis.flagaPar4),
      DodajWierszPrzyF5(opis.dodajWierszPrzyF5),
      m_bezR5(opis.bezR5),
      m_wyszczegolnienie(opis.wyszczegolnienie),
      m_wierszeA1(opis.wierszeA1),
      m_wierszeB1(opis.wierszeB1)
{
    // UtworzUklad binds a data source to the tables and completes the entries of m_stale and
    // m_wolne made here, and PodlaczZdarzenia needs both tables and grids, so the three calls
    // cannot change places.
    UtworzTabele(opis);
    UtworzUklad(opis);
    PodlaczZdarzenia();
}

TfrmInpRb3xCialo::~TfrmInpRb3xCialo()
{
    // Done while this class's members still exist: the handlers on the child objects use them, and
    // Qt deletes the children only later, in the base destructor.
    silenceChildren();
    disconnect(m_zmianaUwag);
}

// The order must match Tabele() entry for entry, because UtworzUklad pairs the two lists by index.
// Within a tab the paragraph grid comes before its totals; the tab change handler takes the first
// match and depends on that.
QList<ui::DataGrid*> TfrmInpRb3xCialo::Siatki() const
{
    QList<ui::DataGrid*> s{GridA, GridA1, GridB, GridB1};
    for (const Stala& z : m_stale)
        s << z.siatka;
    for (const Wolna& w : m_wolne)
        s << w.siatka << w.sumy;
    return s;
}

// Besides pairing with Siatki(), this order is the one in which PrzepiszZakladki writes the rows
// to the report's table. A new table needs its grid added at the same position there.
QList<db::MemTable*> TfrmInpRb3xCialo::Tabele() const
{
    QList<db::MemTable*> t{TblA, TblA1, TblB, TblB1};
    for (const Stala& z : m_stale)
        t << z.tabela;
    for (const Wolna& w : m_wolne)
        t << w.tabela << w.tabelaSum;
    return t;
}

bool TfrmInpRb3xCialo::SiatkaParagrafow(const ui::DataGrid* siatka) const
{
    // GridA and GridB are named directly, so their answer does not depend on their lookup lists
    // having been created; a free tab's grid is recognised by its list.
    return siatka == GridA || siatka == GridB || ListaSiatki(siatka) != nullptr;
}

ui::LookupList* TfrmInpRb3xCialo::ListaSiatki(const ui::DataGrid* siatka) const
{
    if (siatka == GridA)
        return RxLookA;
    if (siatka == GridB)
        return RxLookB;
    for (const Wolna& w : m_wolne)
        if (w.siatka == siatka)
            return w.lista;
    return nullptr;
}

// Chooses the side of the classification that the checks use: callers pass "W" for true and "D"
// for false. A free tab answers with its own flag, and of the remaining grids only B counts as
// expenditure.
bool TfrmInpRb3xCialo::WydatkiSiatki(const ui::DataGrid* siatka) const
{
    for (const Wolna& w : m_wolne)
        if (w.siatka == siatka)
            return w.wydatki;
    return siatka == GridB;
}

// Null means that rows of this code are not paragraphs in the current layout; a free tab outside
// the period gives null too. WypelnijZakladki then looks for the row among the fixed ones.
db::MemTable* TfrmInpRb3xCialo::TabelaParagrafow(const QString& kod) const
{
    if (kod == QLatin1String("G"))
        return TblA;
    if (kod == QLatin1String("M"))
        return TblB;
    for (const Wolna& w : m_wolne)
        if (w.kod == kod && rb3x::WierszWOkresie(w.okres, Postac2005))
            return w.tabela;
    return nullptr;
}

bool TfrmInpRb3xCialo::TabelaParagrafowa(const db::MemTable* t) const
{
    if (t == TblA || t == TblB)
        return true;
    for (const Wolna& w : m_wolne)
        if (w.tabela == t)
            return true;
    return false;
}

// The list is not filtered by period; the caller has to test okres itself. Paragraph tables fall
// through to the empty list, so no rows are prepared in them.
QList<rb3x::WierszStaly> TfrmInpRb3xCialo::WierszeTabeli(const db::MemTable* t) const
{
    if (t == TblA1)
        return m_wierszeA1;
    if (t == TblB1)
        return m_wierszeB1;
    for (const Stala& z : m_stale)
        if (z.tabela == t)
            return z.wiersze;
    for (const Wolna& w : m_wolne)
        if (w.tabelaSum == t)
            return w.wiersze;
    return {};
}

void TfrmInpRb3xCialo::UtworzTabele(const OpisCialaRb3x& opis)
{
    // The first member is a reference to the window's own pointer, so the assignment in the loop
    // sets TblA, TblA1, TblB and TblB1 themselves and not a copy.
    struct T {
        db::MemTable*& t;
        const char* nazwa;
    };
    for (const T& t : {T{TblA, "TblA"}, T{TblA1, "TblA1"}, T{TblB, "TblB"}, T{TblB1, "TblB1"}}) {
        t.t = new db::MemTable(this);
        rb3x::UtworzTabeleZakladki(*t.t, QString::fromLatin1(t.nazwa), false, opis.dlugoscPar, opis.klasyfikacja);
    }
    for (const ZakladkaStalaRb3x& z : opis.stale) {
        Stala s;
        s.tabela = new db::MemTable(this);
        rb3x::UtworzTabeleZakladki(*s.tabela, QString::fromLatin1(z.tabela), true, 3, opis.klasyfikacja);
        s.wiersze = z.wiersze;
        // Entries are added in the order of opis.stale, and UtworzUklad later finds them by the
        // same index to give them their grids.
        m_stale << s;
    }
    for (const ZakladkaWolnaRb3x& z : opis.wolne) {
        Wolna w;
        w.tabela = new db::MemTable(this);
        rb3x::UtworzTabeleZakladki(*w.tabela, QString::fromLatin1(z.tabela), false, 7);
        w.tabelaSum = new db::MemTable(this);
        rb3x::UtworzTabeleZakladki(*w.tabelaSum, QString::fromLatin1(z.tabelaSum), false, 7);
        w.kod = z.kod;
        w.wydatki = z.wydatki;
        w.okres = z.okres;
        w.wiersze = z.wiersze;
        m_wolne << w;
    }
    // A paragraph is entered once: with its fourth digit from 2004 on (an expenditure always).
    QList<db::MemTable*> paragrafowe{TblA, TblB};
    QList<bool> wydatki{false, true};
    for (const Wolna& w : m_wolne) {
        paragrafowe << w.tabela;
        wydatki << w.wydatki;
    }
    for (int i = 0; i < paragrafowe.size(); ++i) {
        const bool zCyfra = wydatki[i] || FlagaPar4;
        const QString klucz = zCyfra ? QStringLiteral("PAR;PAR4") : QStringLiteral("PAR");
        // The unique key is what detects a doubled paragraph. In B it is PAR;PAR4, or
        // DZIAL;ROZDZIAL;PAR;PAR4 when rows carry their own chapter. In A without the fourth digit
        // it is PAR alone, even with klasyfikacja on, since the chapter joins the key only
        // together with that digit.
        paragrafowe[i]->AddIndex(QStringLiteral("PrimIndex"), opis.klasyfikacja && zCyfra ? QStringLiteral("DZIAL;ROZDZIAL;") + klucz : klucz,
                                 db::UniqueIndex);
        paragrafowe[i]->SetIndexName(QStringLiteral("PrimIndex"));
    }
}

void TfrmInpRb3xCialo::UstawRozdzialPlanu(db::DataSet& t) const
{
    db::Field* dzial = t.FindField(QStringLiteral("DZIAL"));
    db::Field* rozdzial = t.FindField(QStringLiteral("ROZDZIAL"));
    // Tables without the chapter fields, and a plan that is closed or empty, leave the row as it
    // is.
    if (!dzial || !rozdzial || !Modul || !Modul->rxqrQVSprawPlan->Active() || Modul->rxqrQVSprawPlan->IsEmpty())
        return;
    dzial->SetAsString(Modul->rxqrQVSprawPlan->FieldByName(QStringLiteral("DZIAL")).AsString());
    rozdzial->SetAsString(Modul->rxqrQVSprawPlan->FieldByName(QStringLiteral("ROZDZIAL")).AsString());
}

// Adds the plan row's VAL1, DZIAL and ROZDZIAL to the paragraph codes of the table; without an
// open plan row only the paragraphs count. The table is left at its end, so a caller that needs
// the current row must restore it.
qint64 TfrmInpRb3xCialo::LiczbaKontrolna(db::MemTable* wolne)
{
    qint64 n = 0;
    if (Modul && Modul->rxqrQVSprawPlan->Active() && !Modul->rxqrQVSprawPlan->IsEmpty())
        for (const char* pole : {"VAL1", "DZIAL", "ROZDZIAL"})
            n += rb3x::Liczba(Modul->rxqrQVSprawPlan->FieldByName(QString::fromLatin1(pole)).AsString());
    for (wolne->First(); !wolne->Eof(); wolne->Next())
        n += rb3x::Liczba(wolne->FieldByName(QStringLiteral("PAR")).AsString().trimmed() +
                          wolne->FieldByName(QStringLiteral("PAR4")).AsString().trimmed());
    return n;
}

void TfrmInpRb3xCialo::UtworzUklad(const OpisCialaRb3x& opis)
{
    setWindowTitle(opis.tytul);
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
    gora->addWidget(new QLabel(opis.etykietaSymbolu, panel3));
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
        // The grids are created on the data panel and moved to the page here. Having the page as
        // parent is what lets the tab change handler find a tab's grid and PrzepiszZakladki find a
        // grid's tab.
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
    dodajZakladke("TabSheetA", QStringLiteral("A. Przychody"), QStringLiteral("A. Przychody"), {GridA, GridA1});
    dodajZakladke("TabSheetB", QStringLiteral("B. Koszty"), QStringLiteral("B. Koszty i inne obciążenia"), {GridB, GridB1});
    for (int i = 0; i < opis.stale.size(); ++i) {
        const ZakladkaStalaRb3x& z = opis.stale[i];
        m_stale[i].siatka = Siatka(PanelDanych, z.siatka, true);
        dodajZakladke(z.strona, z.tytul, z.podpowiedz, {m_stale[i].siatka});
        m_stale[i].siatka->setColumns(z.kolumny);
    }
    for (int i = 0; i < opis.wolne.size(); ++i) {
        const ZakladkaWolnaRb3x& z = opis.wolne[i];
        Wolna& w = m_wolne[i];
        w.siatka = Siatka(PanelDanych, z.siatka, true);
        w.sumy = static_cast<TInpGrid*>(Siatka(PanelDanych, z.siatkaSum, false));
        dodajZakladke(z.strona, z.tytul, z.podpowiedz, {w.siatka, w.sumy});
        // A tab outside the period is hidden, not left out, so its grids and tables exist in both
        // layouts and the paired lists keep their positions.
        PCtrl->setTabVisible(PCtrl->count() - 1, rb3x::WierszWOkresie(z.okres, Postac2005));
        w.siatka->setColumns(z.kolumny);
        w.sumy->setColumns(z.kolumnySum);
        if (z.wysokosc > 0)
            w.siatka->setMinimumHeight(z.wysokosc);
        w.lista = new ui::LookupList(this);
        w.lista->setObjectName(QString::fromLatin1(z.lista));
        w.lista->hide();
    }
    GridA->setColumns(opis.kolumnyA);
    GridA1->setColumns(opis.kolumnyA1);
    GridB->setColumns(opis.kolumnyB);
    GridB1->setColumns(opis.kolumnyB1);
    // Siatki() can be used only from here on, when the entries of m_stale and m_wolne have their
    // grids.
    const QList<ui::DataGrid*> siatki = Siatki();
    const QList<db::MemTable*> tabele = Tabele();
    for (int i = 0; i < siatki.size(); ++i)
        siatki[i]->setDataSource(new db::DataSource(tabele[i], this));
    if (Postac2005) {
        // The column is hidden rather than removed, so column indexes do not shift between
        // layouts. A report may have no R5 column at all, which gives a negative index.
        for (ui::DataGrid* g : std::initializer_list<ui::DataGrid*>{GridA, GridA1, GridB, GridB1})
            if (g->columnOfField(QStringLiteral("R5")) >= 0)
                g->setColumnVisible(g->columnOfField(QStringLiteral("R5")), false);
    }
    if (opis.wysokoscWolnych > 0) {
        GridA->setMinimumHeight(opis.wysokoscWolnych);
        GridB->setMinimumHeight(opis.wysokoscWolnych);
    }
    // Only A depends on the flag. B keeps its PAR4 column, in line with its key, where the fourth
    // digit is present in every period.
    if (!FlagaPar4)
        GridA->setColumnVisible(GridA->columnOfField(QStringLiteral("PAR4")), false);

    RxLookA = new ui::LookupList(this);
    RxLookA->setObjectName(QStringLiteral("RxLookA"));
    RxLookA->hide();
    RxLookB = new ui::LookupList(this);
    RxLookB->setObjectName(QStringLiteral("RxLookB"));
    RxLookB->hide();
    // As a child of the viewport the edit lies over the grid's cells, and TabSheetAShow can set it
    // on the PAR cell of the H row. editN does the same over the N row of GridB1.
    editH = new QLineEdit(GridA1->viewport());
    editH->setObjectName(QStringLiteral("editH"));
    editN = new QLineEdit(GridB1->viewport());
    editN->setObjectName(QStringLiteral("editN"));

    // Shows the remark of the current row in the grid it is bound to; the tab change handler moves
    // the binding from grid to grid.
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

void TfrmInpRb3xCialo::PodlaczZdarzenia()
{
    PodlaczTabeleWolna(TblA, GridA, QStringLiteral("G"), false);
    PodlaczTabeleWolna(TblB, GridB, QStringLiteral("M"), true);
    for (const Wolna& w : m_wolne)
        PodlaczTabeleWolna(w.tabela, w.siatka, w.kod, w.wydatki);
    // The total tables of the paragraph tabs get the fixed-row handlers as well, not only the
    // tables of the fixed tabs.
    for (db::MemTable* t : Tabele())
        if (!TabelaParagrafowa(t))
            PodlaczTabeleStala(t);

    for (ui::DataGrid* g : Siatki()) {
        g->OnColExit = [this](ui::DataGrid& s) { GridColExit(s); };
        g->OnColEnter = [this](ui::DataGrid& s, int poprzednia) { GridAColEnter(s, poprzednia); };
        g->OnExit = [this](ui::DataGrid& s, QWidget* fokus) { GridAExit(s, fokus); };
        g->OnKeyPress = [this](ui::DataGrid& s, QChar& ch) { GridAKeyPress(s, ch); };
        g->OnKeyDown = [this](ui::DataGrid& s, int& klawisz, Qt::KeyboardModifiers mod) { GridAKeyDown(s, klawisz, mod); };
        g->OnGetCellParams = [this](ui::DataGrid& s, db::Field* pole, int wiersz, ui::CellParams& p, bool) {
            if (!pole)
                return;
            const QString n = pole->FieldName();
            db::DataSet* ds = s.dataSet();
            // Painting reads the row by position. Moving the table to it instead would change the
            // clerk's current row and set off the handlers tied to it.
            const QString kod = ds->valueAt(wiersz, ds->fieldIndex(QStringLiteral("KOD"))).toString();
            const QString par = ds->valueAt(wiersz, ds->fieldIndex(QStringLiteral("PAR"))).toString().trimmed();
            const QColor przycisk = palette().color(QPalette::Button);
            // The button colour marks cells that are not typed into: the codes and texts of a row,
            // and PAR where it is a fixed code and not a paragraph.
            if (n == QLatin1String("KOD") || n == QLatin1String("WYSZ") || (n == QLatin1String("PAR") && !SiatkaParagrafow(&s)))
                p.background = przycisk;
            // In the U column olive shows that the row has a remark. This test comes first, so it
            // wins over the colour of a computed cell.
            if (n == QLatin1String("U") && !ds->valueAt(wiersz, ds->fieldIndex(QStringLiteral("UWAGI"))).toString().trimmed().isEmpty())
                p.background = QColor(128, 128, 0);
            else if (KomorkaLiczona(s, kod, par, n))
                p.background = przycisk;
        };
    }

    for (QLineEdit* e : {editH, editN}) {
        const bool sekcjaA = e == editH;
        // textEdited comes only from the clerk's typing. The setText calls made while the tabs are
        // filled do not raise it, so loading does not mark the report as changed here.
        connect(e, &QLineEdit::textEdited, this, [this, sekcjaA] {
            if (!ObslugaZdarzen)
                return;
            // The edit only lies over the grid; the number itself is kept in PAR of the H or N
            // row, and this call carries it there before the sums are recomputed.
            UstawParDlaKodu(sekcjaA ? TblA1 : TblB1, sekcjaA ? editH : editN, sekcjaA ? QStringLiteral("H") : QStringLiteral("N"));
            UstawZmiany(true);
            if (Edytowalne)
                PrzeliczPoKolumnie(sekcjaA ? *static_cast<ui::DataGrid*>(GridA1) : *static_cast<ui::DataGrid*>(GridB1));
        });
        // A control number is a whole number: separators and letters are not taken.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
        e->installEventFilter(this);
    }
    QList<ui::LookupList*> listy{RxLookA, RxLookB};
    for (const Wolna& w : m_wolne)
        listy << w.lista;
    for (ui::LookupList* l : listy) {
        l->OnCloseUp = [this](ui::LookupList& lista, bool) { RxLookCloseUp(lista); };
        l->OnKeyDown = [this](ui::LookupList& lista, int& klawisz, Qt::KeyboardModifiers) {
            if (klawisz == Qt::Key_Escape)
                RxLookKeyDown(lista);
        };
    }
    connect(btnSumy, &QToolButton::clicked, this, [this](bool on) { WykonajAkcjeOkna([this, on] { btnSumyClick(on); }); });
    connect(PCtrl, &QTabWidget::currentChanged, this, [this](int i) {
        // The tab's first grid: its paragraph grid where it has one.
        ui::DataGrid* g = nullptr;
        for (ui::DataGrid* s : Siatki())
            if (s->parentWidget() == PCtrl->widget(i)) {
                g = s;
                break;
            }
        if (!g)
            return;
        Uwagi->bind(g->dataSource(), QStringLiteral("UWAGI"));
        // A tab chosen before the window is shown moves no focus.
        if (isVisible())
            UaktywnijGrid(g);
        // Rows can be added and deleted only in paragraph tables, so on a tab of fixed rows the
        // navigator gets no source to act on.
        Przyciski->DBNavigator1->setDataSource(SiatkaParagrafow(g) ? g->dataSource() : nullptr);
        if (i == 0)
            TabSheetAShow();
        else if (i == 1)
            TabSheetBShow();
    });
}

// Binds the remark box to whichever grid gets the focus, so on a tab with two grids the remarks of
// the total rows show too; the tab change alone binds only the first grid. It replaces an OnEnter
// handler set on these grids earlier.
void TfrmInpRb3xCialo::UwagiZaSiatka()
{
    for (ui::DataGrid* g : Siatki())
        g->OnEnter = [this](ui::DataGrid& s) { Uwagi->bind(s.dataSource(), QStringLiteral("UWAGI")); };
}

// Runs przelicz after a change in either table, and either may be null. It is called from inside
// the change signal, so a recomputation that writes to the same tables must do so with
// ObslugaZdarzen off, or it would call itself again.
void TfrmInpRb3xCialo::PrzeliczPoZmianie(db::MemTable* a, db::MemTable* b, std::function<void()> przelicz)
{
    for (db::MemTable* t : {a, b}) {
        if (!t)
            continue;
        connect(t, &db::DataSet::dataChange, this, [this, a, b, przelicz](db::Field*) {
            if (!ObslugaZdarzen || !Edytowalne)
                return;
            // Both tables must be back in Browse: a row still being typed or inserted would
            // otherwise enter the sums half done.
            if ((a && a->State() != db::DataSetState::Browse) || (b && b->State() != db::DataSetState::Browse))
                return;
            przelicz();
        });
    }
}

void TfrmInpRb3xCialo::PodlaczTabeleWolna(db::MemTable* t, ui::DataGrid* siatka, const QString& kod, bool wydatki)
{
    t->BeforeInsert = [this, siatka](db::DataSet& ds) {
        if (!ObslugaZdarzen)
            return;
        siatka->setSelectedIndex(1);
        // No new row is begun while the current one lacks its paragraph, or its fourth digit where
        // FlagaPar4 asks for it. The silent abort stops the insert and leaves the clerk in the
        // column selected just before.
        if (!ds.IsEmpty() && (ds.FieldByName(QStringLiteral("PAR")).AsString().trimmed().isEmpty() ||
                              (FlagaPar4 && ds.FieldByName(QStringLiteral("PAR4")).AsString().trimmed().isEmpty())))
            RaiseAbort(QString());
    };
    t->AfterInsert = [this, kod](db::DataSet& ds) {
        // This handler does not look at ObslugaZdarzen, so rows appended while loading pass
        // through it as well; UstawWartosci then writes the stored values over these defaults. For
        // a row typed by the clerk it ensures that the amounts start at 0 and not at null.
        ds.FieldByName(QStringLiteral("KOD")).SetAsString(kod);
        for (const char* k : {"R1", "R4", "R5"})
            ds.FieldByName(QString::fromLatin1(k)).SetAsFloat(0);
        if (NowyWierszZRozdzialemPlanu())
            UstawRozdzialPlanu(ds);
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
            // A change still open in the row is given up first, then the abort stops the deletion.
            ds.Cancel();
            RaiseAbort(QString());
        }
    };
    t->OnPostError = [this](db::DataSet& ds, const db::Error& e) { return TblAPostError(ds, e); };
}

void TfrmInpRb3xCialo::PodlaczTabeleStala(db::MemTable* t)
{
    // Fixed rows are neither added nor removed.
    t->BeforeInsert = [this](db::DataSet&) {
        // With ObslugaZdarzen off the insert goes through, which is how WypelnijZakladki creates
        // these rows.
        if (ObslugaZdarzen)
            RaiseAbort(QString());
    };
    t->BeforeDelete = [this](db::DataSet&) {
        if (ObslugaZdarzen)
            RaiseAbort(QString());
    };
    t->AfterPost = [this, t](db::DataSet&) {
        if (!ObslugaZdarzen)
            return;
        UstawZmiany(true);
        WierszZapisany(t);
    };
}

db::PostErrorAction TfrmInpRb3xCialo::TblAPostError(db::DataSet& ds, const db::Error& blad)
{
    // Only a violation of the unique key, that is a doubled paragraph, is dealt with here. Any
    // other error is left to fail.
    if (blad.message() != db::KeyViolation().message())
        return db::PostErrorAction::Fail;
    TdtmSprawQV_RB* m = ModulRB();
    // 0 refuses the row silently, 1 refuses it with a message, and other values belong to loading.
    // Without the module the mode is 1, so below the two returns m is known not to be null.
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
    // Retry posts the row again under the new code. If that code is taken too, the handler is
    // entered once more and asks for the next one, until the post succeeds or no code is left.
    return db::PostErrorAction::Retry;
}

void TfrmInpRb3xCialo::GridAKeyDown(ui::DataGrid& s, int& klawisz, Qt::KeyboardModifiers mod)
{
    if (!Edytowalne || TrybBufora)
        return;
    db::DataSet* t = s.dataSet();
    if (klawisz == Qt::Key_F5 && SiatkaParagrafow(&s)) {
        // The key is used up even when nothing opens, as on an empty table without
        // DodajWierszPrzyF5.
        klawisz = 0;
        if (t->IsEmpty()) {
            if (!DodajWierszPrzyF5)
                return;
            // The paragraph list, on a first row when the table has none.
            BezObslugiZdarzen wylaczone(*this);
            // With the handlers off, BeforeInsert does nothing here, but AfterInsert still gives
            // the row its KOD and zero amounts.
            t->Append();
        }
        // Inside the grid's key the move to the paragraph column is queued: the list opens after it.
        s.setSelectedIndex(1);
        // The window is the timer's context, so Qt drops the queued call if the window is
        // destroyed first. The grid is captured by pointer because the reference s belongs to a
        // call that will have ended by then.
        QTimer::singleShot(0, this, [this, g = &s] {
            WykonajAkcjeOkna([this, g] {
                SprawdzKlasyfikacjeKolumny(g, ListaSiatki(g), true, WydatkiSiatki(g) ? QStringLiteral("W") : QStringLiteral("D"));
            });
        });
        return;
    }
    if (klawisz == Qt::Key_Delete && mod == Qt::ShiftModifier && !t->IsEmpty()) {
        // Shift+Delete clears the cell: a code to empty, an amount to 0.
        klawisz = 0;
        const int k = s.selectedIndex();
        db::Field* pole = s.selectedField();
        // Without this test the key would also clear cells that cannot be typed into, such as
        // computed amounts or fixed codes.
        if (!pole || !s.cellEditable(k, s.currentRow()))
            return;
        // Only a row at rest is switched to Edit; a new row stays in its insert state and is not
        // posted by clearing a cell.
        if (t->State() == db::DataSetState::Browse)
            t->Edit();
        if (pole->DataType() == db::FieldType::Float)
            pole->SetAsFloat(0);
        else
            pole->SetAsString(QString());
    }
}

void TfrmInpRb3xCialo::GridColExit(ui::DataGrid& s)
{
    if (!Edytowalne || TrybBufora)
        return;
    if (SiatkaParagrafow(&s)) {
        ui::LookupList* lista = ListaSiatki(&s);
        // True means that the paragraph list has opened. The sums wait then, as the row does not
        // have its final code yet.
        if (SprawdzKlasyfikacjeKolumny(&s, lista, false, WydatkiSiatki(&s) ? QStringLiteral("W") : QStringLiteral("D")))
            return;
        // The codes' columns are the row's key: the sums follow its amounts.
        if (s.selectedIndex() <= 1)
            return;
    }
    PrzeliczPoKolumnie(s);
}

void TfrmInpRb3xCialo::GridAColEnter(ui::DataGrid& s, int poprzednia)
{
    // A report the clerk only reads is moved through freely.
    if (!s.options().testFlag(ui::GridOption::Editing) || !s.dataSet() || !s.dataSet()->CanModify())
        return;
    const int kolumna = s.selectedIndex();
    const int wiersz = s.currentRow();
    const int pierwsza = PierwszaKolumnaWpisywana(s);
    const int ostatnia = s.columnCount() - 1;
    // Asks about the cell of this row, unlike columnEditable below, which asks about the column as
    // a whole.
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
    // The search keeps to the direction of the move. Say typing starts at column 2, the last is 5,
    // and 3 and 4 are closed in this row: a step from 2 to 3 would go on to 5, while a step back
    // from 5 to 4 would end on 2.
    const int krok = poprzednia < kolumna ? 1 : -1;
    int k = kolumna;
    while (k > pierwsza && k < ostatnia && !wolna(k))
        k += krok;
    // The loop also ends at either edge without having tested that column, so it is tested here.
    // If it is closed, the move goes on to the next row.
    if (wolna(k))
        s.setSelectedIndex(k);
    else
        s.queueNextRowFirstColumn();
}

void TfrmInpRb3xCialo::GridAExit(ui::DataGrid& s, QWidget* nowyFokus)
{
    if (!Edytowalne || TrybBufora)
        return;
    // Only the paragraph grids hold a classification; the total grids' codes are fixed.
    if (SiatkaParagrafow(&s)) {
        ui::LookupList* lista = ListaSiatki(&s);
        const QString strona = WydatkiSiatki(&s) ? QStringLiteral("W") : QStringLiteral("D");
        auto listaMaFokus = [&] {
            // Qt may report no new focus widget, and then the application's current one is asked.
            // The list and its drop-down view both count as the list, because choosing a paragraph
            // there is not yet leaving the row.
            QWidget* f = nowyFokus ? nowyFokus : QApplication::focusWidget();
            return f && (f == lista || lista->isAncestorOf(f) || f == lista->listView());
        };
        db::DataSet* t = s.dataSet();
        try {
            bool otwarta = false;
            if (!listaMaFokus() && !Tekst(*t, "PAR").trimmed().isEmpty())
                otwarta = SprawdzKlasyfikacjeKolumny(&s, lista, false, strona);
            const int pierwszaKwota = s.columnOfField(QStringLiteral("R1"));
            // The row is posted here only when it is left from a column before the amounts and no
            // list is open. With an open list the clerk has still to choose the code, and a post
            // now would store the unfinished one.
            if (!otwarta && !lista->isDroppedDown() && s.selectedIndex() < pierwszaKwota) {
                ZapiszRekord(t, false, true);
                // The focus is looked up afresh, since posting has run BeforePost and its checks
                // in between.
                if (!listaMaFokus())
                    SprawdzKlasyfikacjeKolumny(&s, lista, false, strona);
            }
        } catch (...) {
            // The clerk is put back in the grid with the row that was refused, and the exception
            // goes on, so the caller still learns that the exit failed.
            s.setFocus();
            throw;
        }
    }
    PrzeliczPoWyjsciu(s);
}

// ---- filling and writing back --------------------------------------------------------------------

void TfrmInpRb3xCialo::WypelnijZakladki(db::DataSet& zrodlo)
{
    // Rows set aside from the report loaded before must go, or the next save would write them into
    // this one.
    m_odlozone.clear();
    const QList<db::MemTable*> wszystkie = Tabele();
    for (db::MemTable* t : wszystkie) {
        // An open edit is closed before the table is emptied, and the read-only state is lifted
        // for the filling. UstawEdycjeZakladek at the end puts the right state back.
        t->DisableControls();
        t->SetReadOnly(false);
        t->CheckBrowseMode();
        t->EmptyTable();
    }
    // The fixed rows of the period, empty.
    QHash<QString, QPair<db::MemTable*, int>> miejsca;   // "KOD|PAR" -> table, row
    for (db::MemTable* t : wszystkie) {
        for (const WierszStaly& w : WierszeTabeli(t)) {
            if (!rb3x::WierszWOkresie(w.okres, Postac2005))
                continue;
            // The method must run with ObslugaZdarzen off: otherwise BeforeInsert of a fixed-row
            // table aborts this Append.
            t->Append();
            t->FieldByName(QStringLiteral("KOD")).SetAsString(QString::fromLatin1(w.kod));
            // A row with an empty code is stored with PAR "0", while its key in miejsca keeps the
            // empty code. For H that key is "H|", the one control rows are looked up by below.
            t->FieldByName(QStringLiteral("PAR")).SetAsString(*w.par ? QString::fromLatin1(w.par) : QStringLiteral("0"));
            if (db::Field* tekst = t->FindField(QStringLiteral("WYSZ"))) {
                QString opis;
                if (m_wyszczegolnienie)
                    m_wyszczegolnienie(QString::fromLatin1(w.kod), QString::fromLatin1(w.par), opis);
                tekst->SetAsString(opis);
            }
            for (const char* k : {"R1", "R4", "R5"})
                t->FieldByName(QString::fromLatin1(k)).SetAsFloat(0);
            UstawRozdzialPlanu(*t);
            t->Post();
            // A total row's single blank is found whether stored blank, empty or null.
            miejsca.insert(QString::fromLatin1(w.kod) + u'|' + QString::fromLatin1(w.par).trimmed(), {t, t->RecNo()});
        }
    }
    QSet<QString> zajete;
    for (zrodlo.First(); !zrodlo.Eof(); zrodlo.Next()) {
        QVariantList w = WartosciWiersza(zrodlo);
        // Position 4 is R5. A report without that column gets 0 here, whatever the source gave.
        if (m_bezR5)
            w[4] = 0.0;
        const QString kod = w[0].toString();
        // A code that belongs to a paragraph table is not enough: the row must also be missing
        // from the fixed rows prepared above, since both kinds may share a KOD and differ only in
        // PAR.
        db::MemTable* paragrafy = TabelaParagrafow(kod);
        // A paragraph tab's own fixed rows ((X, 100), the total) are not paragraphs.
        if (paragrafy && !miejsca.contains(kod + u'|' + w[1].toString().trimmed())) {
            db::MemTable* t = paragrafy;
            m_odrzucWiersz = false;
            t->Append();
            UstawWartosci(*t, w, true);
            t->Post();
            // A post that was refused leaves the row in its insert state. It is cancelled here and
            // kept in m_odlozone, so that the next save writes it back and does not lose it.
            if (t->State() != db::DataSetState::Browse) {
                t->Cancel();
                m_odlozone << w;
            }
            continue;
        }
        // The PAR of a control row is its number and not a code, so it stays out of the key: H
        // with 12345 is looked up as "H|".
        const bool kontrolny = kod == QLatin1String("H") || kod == QLatin1String("N");
        const QString klucz = kod + u'|' + (kontrolny ? QString() : w[1].toString().trimmed());
        const auto it = miejsca.constFind(klucz);
        // A row unknown to this layout, or a second one for a place already filled, is set aside
        // for the save. The first row read keeps the place.
        if (it == miejsca.cend() || zajete.contains(klucz)) {
            m_odlozone << w;
            continue;
        }
        zajete.insert(klucz);
        db::MemTable* t = it->first;
        if (!PrzyjmujeKwoty(t)) {
            // The row keeps its zeros and no remark; the stored amounts leave at the next save.
            if (ZawieraKwote(w))
                KwotyPominiete(w);
            continue;
        }
        // Ordinary rows are written from position 2, past the fixed KOD and PAR, and control rows
        // from position 1. A null R5 becomes 0, as the empty fixed rows have it.
        t->SetRecNo(it->second);
        t->Edit();
        // A control row keeps its control number in PAR.
        for (int i = kontrolny ? 1 : 2; i < kPolaWiersza.size(); ++i)
            if (db::Field* pole = t->FindField(kPolaWiersza[i]))
                pole->SetValue(i == 4 && w[i].isNull() ? QVariant(0.0) : w[i]);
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
    // The search for H and N moved both tables, so they return to their first rows.
    TblA1->First();
    TblB1->First();
    UstawEdycjeZakladek(Edytowalne);
}

void TfrmInpRb3xCialo::PrzepiszZakladki()
{
    // A doubled paragraph keeps its numbered code until the clerk corrects it.
    QList<ui::DataGrid*> paragrafowe{GridA, GridB};
    for (const Wolna& w : m_wolne)
        paragrafowe << w.siatka;
    for (ui::DataGrid* g : paragrafowe) {
        db::DataSet* t = g->dataSet();
        for (t->First(); !t->Eof(); t->Next()) {
            // An underscore in PAR marks a numbered code given to a doubled paragraph while
            // loading.
            const QString par = Tekst(*t, "PAR").trimmed();
            if (!par.contains(u'_'))
                continue;
            // The tab and the focus move before the message appears. The abort skips the First()
            // below, so the table stays on the row to be corrected.
            PCtrl->setCurrentIndex(PCtrl->indexOf(g->parentWidget()));
            g->setFocus();
            PokazKomunikat(QStringLiteral("Sprawozdanie zawiera podwojone rekordy (kod %1, par. %2). Popraw je lub usuń przed zapisem.")
                               .arg(Tekst(*t, "KOD"), par),
                           0x2);
            RaiseAbort(QString());
        }
        t->First();
    }
    // Nothing in the report's table has been touched up to this point, so a save stopped by a
    // doubled paragraph leaves it as it was.
    db::MemTable* pamiec = TabelaSprawozdania();
    if (!pamiec)
        return;
    pamiec->DisableControls();
    try {
        pamiec->SetReadOnly(false);
        pamiec->CheckBrowseMode();
        pamiec->EmptyTable();
        for (db::MemTable* t : Tabele()) {
            // Copying runs through the whole table, so the row it stood on is marked and restored
            // afterwards.
            const db::Bookmark miejsce = t->GetBookmark();
            for (t->First(); !t->Eof(); t->Next()) {
                pamiec->Append();
                // Rows are copied without a test of their amounts, so fixed rows holding only
                // zeros are saved as well.
                UstawWartosci(*pamiec, WartosciWiersza(*t), true);
                pamiec->Post();
            }
            if (t->BookmarkValid(miejsce))
                t->GotoBookmark(miejsce);
        }
        // The rows that found no place in the tabs follow last, with the values they were loaded
        // with, so opening and saving a report does not drop them.
        for (const QVariantList& w : m_odlozone) {
            pamiec->Append();
            UstawWartosci(*pamiec, w, true);
            pamiec->Post();
        }
    } catch (...) {
        // The controls must come back on after a failure too, or the views of this table would
        // stay frozen.
        pamiec->EnableControls();
        throw;
    }
    pamiec->EnableControls();
}

void TfrmInpRb3xCialo::ZapiszTabeleDanych(bool ZachowajBeforePost)
{
    for (db::MemTable* t : Tabele())
        ZapiszRekordTabeli(t, ZachowajBeforePost);
}

void TfrmInpRb3xCialo::UstawEdycjeZakladek(bool edycja)
{
    for (ui::DataGrid* g : Siatki()) {
        // A grid opens for typing only if both the report and the grid itself allow it. The table
        // is locked together with its grid, so changes that do not come through the grid are
        // refused too.
        const bool e = edycja && SiatkaEdytowalna(g);
        g->dataSet()->SetReadOnly(!e);
        g->setOptions(rb3x::OpcjeSiatki(e));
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
    // setChecked does not raise clicked, so setting the button here does not start btnSumyClick
    // again.
    btnSumy->setChecked(AutoSum);
    btnSumy->setEnabled(edycja);
    if (Modul && Modul->rxqrQVSprawPlan->Active() && !Modul->rxqrQVSprawPlan->IsEmpty()) {
        Ed_DZIAL->setText(Modul->rxqrQVSprawPlan->FieldByName(QStringLiteral("DZIAL")).AsString());
        Ed_ROZDZIAL->setText(Modul->rxqrQVSprawPlan->FieldByName(QStringLiteral("ROZDZIAL")).AsString());
        Ed_TYPJST->setText(Modul->rxqrQVSprawPlan->FieldByName(QStringLiteral("VAL1")).AsString());
    }
}

void TfrmInpRb3xCialo::PokazZakladki()
{
    PCtrl->setCurrentIndex(0);
    // Called directly because with tab 0 already current no change signal comes, and the control
    // edits would then not be placed.
    TabSheetAShow();
    TabSheetBShow();
    UaktywnijGrid(GridA);
}

void TfrmInpRb3xCialo::TabSheetAShow()
{
    // RecNo counts from 1 and grid rows from 0, so H as the third record gives row 2. Without an H
    // row the edit goes to row 0.
    const int wiersz = rb3x::ZnajdzWiersz(*TblA1, QStringLiteral("H"), QString()) ? TblA1->RecNo() - 1 : 0;
    GridA1->SetCtrlPos(editH, 1, wiersz);
    editH->show();
    editH->raise();
    TblA1->First();
}

void TfrmInpRb3xCialo::TabSheetBShow()
{
    // The same placement for N: the record number less 1, or row 0 when there is no such row.
    const int wiersz = rb3x::ZnajdzWiersz(*TblB1, QStringLiteral("N"), QString()) ? TblB1->RecNo() - 1 : 0;
    GridB1->SetCtrlPos(editN, 1, wiersz);
    editN->show();
    editN->raise();
    TblB1->First();
}

void TfrmInpRb3xCialo::UstawPrzyciski()
{
    // The base class sets the buttons first; the recalculation button is switched on after it, as
    // the base could otherwise turn it off again.
    TfrmInpRb3xQV::UstawPrzyciski();
    if (PrzeliczZawszeAktywne && BtnPrzelZ)
        BtnPrzelZ->setEnabled(true);
}

void TfrmInpRb3xCialo::DisableTabele()
{
    // The base tables are disabled first, and EnableTabele enables them last, so the two methods
    // undo each other in reverse order.
    TfrmInpRb3xQV::DisableTabele();
    if (TdtmSprawQV_RB* m = ModulRB())
        m->DisableTabele();
}

void TfrmInpRb3xCialo::EnableTabele()
{
    if (TdtmSprawQV_RB* m = ModulRB())
        m->EnableTabele();
    TfrmInpRb3xQV::EnableTabele();
}

void TfrmInpRb3xCialo::btnSumyClick(bool wlaczone)
{
    UstawAutoSum(wlaczone);
    // The refresh is needed both ways, since the mode decides whether the control edits can be
    // typed into. Switching the sums off ends here and leaves the last computed values in place.
    UstawEdycjeZakladek(Edytowalne);
    if (!wlaczone)
        return;
    PrzeliczWszystko();
    UstawZmiany(true);
}

// ---- print -------------------------------------------------------------------------------------

void TfrmInpRb3xCialo::ZarejestrujZbiory(const QStringList& nazwy, const QString& przedrostek)
{
    if (!dtmDrukQV)
        return;
    report::Report& r = frReport1();
    // Names for which the print module has no table are passed over, so one list of names can hold
    // sections that are not there.
    for (const QString& n : nazwy)
        if (db::MemTable* t = dtmDrukQV->TabelaSekcji(n))
            r.registerDataSet(n, t);
    // The paragraph sections are also registered under names that do not depend on the report:
    // with the prefix frRB30, the table frRB30G is offered as frDBDataSetaG and frRB30M as
    // frDBDataSetM.
    if (db::MemTable* g = dtmDrukQV->TabelaSekcji(przedrostek + u'G'))
        r.registerDataSet(QStringLiteral("frDBDataSetaG"), g);
    if (db::MemTable* m = dtmDrukQV->TabelaSekcji(przedrostek + u'M'))
        r.registerDataSet(QStringLiteral("frDBDataSetM"), m);
}

void TfrmInpRb3xCialo::UkryjStrony(report::Template& t, bool postac2005, std::initializer_list<int> ukryte2005,
                                   std::initializer_list<int> ukryteDawne)
{
    // All pages are shown again first, so a template used earlier for the other layout does not
    // keep its hidden pages.
    for (int i = 0; i < t.pageCount(); ++i)
        t.setPageVisible(i, true);
    for (int s : postac2005 ? ukryte2005 : ukryteDawne)
        if (s < t.pageCount())
            t.setPageVisible(s, false);
}

QStringList TfrmInpRb3xCialo::NazwyZbiorow(const QString& przedrostek, std::initializer_list<const char*> sekcje)
{
    QStringList nazwy;
    for (const char* nazwa : sekcje)
        nazwy << przedrostek + QLatin1String(nazwa);
    return nazwy;
}
