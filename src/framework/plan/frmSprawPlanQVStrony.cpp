// The pages of "Wykaz sprawozdań": which are due in the period, the page change with its controls,
// the values chosen for a new position and the check whether it exists already.

#include "framework/plan/PlanPomocnicze.h"
#include "framework/plan/dtmSprawPlanQV.h"
#include "framework/plan/frmSprawPlanQV.h"

#include "framework/store/KonfiguracjaSzkieletu.h"
#include "framework/store/dmSprawQV.h"

#include "core/services/BramkiOkresow.h"
#include "core/services/Konfiguracja.h"
#include "core/services/Okresy.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

namespace {

// One report page: the name shown to the user and the type code used in the database and in the
// period checks.
struct Strona {
    const char* nazwa;
    const char* typ;
};

// The row index is the page number used throughout the form, also for BtnStrony and m_strona.
// Moving a row would break the numeric tests below, such as 4 for Rb 34 or 7 and 8 for the two
// (BP) pages.
const Strona kStrony[] = {{"Rb 30", "RB30"},   {"Rb 31", "RB31"},    {"Rb 32", "RB32"},    {"Rb 33", "RB33"}, {"Rb 34", "RB34"},
                          {"Rb 50", "RB50"},   {"Rb27-ZZ", "RBZZ"},  {"Rb-N(BP)", "PRBN"}, {"Rb-Z(BP)", "PRBZ"}, {"Rb-ZN", "ZN"}};

// A missing configuration counts as summaries switched off.
bool SumyRb3x()
{
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
    return k && k->RB30Sum;
}

// The panel of a page: 0 Rb-3x, 1 budget parts, 2 groups of units.
int PanelStrony(int numer)
{
    // Pages 0 to 4 give panel 0, pages 7 and 8 give 2, and the remaining 5, 6 and 9 give 1. Siatka
    // relies on the same numbers to pick the grid.
    return numer <= 4 ? 0 : numer == 7 || numer == 8 ? 2 : 1;
}

} // namespace

QString TfrmSprawPlanQV::NazwaStrony(int numer)
{
    return numer >= 0 && numer < 10 ? QString::fromUtf8(kStrony[numer].nazwa) : QString();
}

int TfrmSprawPlanQV::NumerStrony() const
{
    // An m_strona outside 0 to 9 falls back to page 0, so kStrony and BtnStrony can be indexed
    // with the result unchecked.
    return m_strona >= 0 && m_strona < 10 ? m_strona : 0;
}

QString TfrmSprawPlanQV::TypStrony() const
{
    return QString::fromLatin1(kStrony[NumerStrony()].typ);
}

db::SqlQuery* TfrmSprawPlanQV::Widok() const
{
    // Null without the plan module, which is why the handlers below test the view before they
    // write to it.
    return dtmSprawPlanQV ? dtmSprawPlanQV->WidokTypu(TypStrony()) : nullptr;
}

QTableView* TfrmSprawPlanQV::Siatka() const
{
    const int panel = PanelStrony(NumerStrony());
    return panel == 0 ? gridRb30 : panel == 1 ? gridRb50 : gridRbBP;
}

QString TfrmSprawPlanQV::DomyslnySymbol() const
{
    static const char* symbole[] = {"100", "400", "200", "300"};
    const int n = NumerStrony();
    // Pages 0 to 3 have a preset, for instance "400" for Rb 31; from Rb 34 on the text is empty.
    return n <= 3 ? QString::fromLatin1(symbole[n]) : QString();
}

bool TfrmSprawPlanQV::CzyGenerowacZbiorcze() const
{
    // Rb 32, Rb27-ZZ and both (BP) pages are left out, so for them the answer is false without a
    // query.
    static const QList<int> strony{0, 1, 3, 4, 5, 9};
    if (!strony.contains(NumerStrony()) || !dtmSprawPlanQV)
        return false;
    db::SqlQuery q(dtmSprawPlanQV->BazaPlanu());
    plan::Otworz(q,
                 QStringLiteral("SELECT TYP_QV FROM QVOBS WHERE ROK = :ROK AND OKRES = :OKRES AND OKRES2 = 0 AND ID_QV = :ID_QV "
                                "AND ID_VEK = :ID_VEK"),
                 {{QStringLiteral("ROK"), plan::TekstStanu("ROK")},
                  {QStringLiteral("OKRES"), plan::TekstStanu("OKRES")},
                  {QStringLiteral("ID_QV"), plan::PoleStanu("ID_QV")},
                  {QStringLiteral("ID_VEK"), plan::PoleStanu("ID_VEK")}});
    // A unit with no row for the period gives false; the type is trimmed, so padding in the column
    // does not spoil the comparison.
    return !q.IsEmpty() && q.FieldByName(QStringLiteral("TYP_QV")).AsString().trimmed() == QLatin1String("G");
}

void TfrmSprawPlanQV::FormShow()
{
    WypelnijJednostki();
    WypelnijListy();
    const QString rok = plan::TekstStanu("ROK");
    const QString okres = plan::TekstStanu("OKRES");
    db::Connection* baza = dtmSprawPlanQV ? dtmSprawPlanQV->BazaSlownikow() : nullptr;
    int pierwsza = -1;
    for (int i = 0; i < 10; ++i) {
        const QString typ = QString::fromLatin1(kStrony[i].typ);
        // Without the dictionary connection every page stays hidden and pierwsza remains -1.
        bool widoczna = baza && TdtmSprawQV::CzyTypWOkresie(baza, typ, okres);
        // Three types have a further limit. The year is compared as text, so "09" hides Rb-ZN and
        // "11" allows it; Rb 32 goes once NowyWzor2005 holds for it, while Rb 34 appears only when
        // it holds.
        if (typ == QLatin1String("ZN"))
            widoczna = widoczna && rok >= QLatin1String("10");
        else if (typ == QLatin1String("RB32"))
            widoczna = widoczna && !NowyWzor2005(rok, okres, QStringLiteral("Rb32"));
        else if (typ == QLatin1String("RB34"))
            widoczna = widoczna && NowyWzor2005(rok, okres, QStringLiteral("RB34"));
        BtnStrony[i]->setVisible(widoczna);
        if (widoczna && pierwsza < 0)
            pierwsza = i;
    }
    UstawSpoczynek();
    // The lowest visible page opens first. With none due the number is just set to 0, and the
    // layout and filter of UstawStrone are not run.
    if (pierwsza >= 0)
        UstawStrone(pierwsza);
    else
        m_strona = 0;
}

bool TfrmSprawPlanQV::UstawStrone(int numer)
{
    if (numer < 0 || numer >= 10 || !dtmSprawPlanQV)
        return false;
    // With a creation or deletion in progress the page stays. Clicking page 3 while on page 0
    // brings the message, checks button 0 again and returns false; clicking page 0 itself returns
    // true silently. A negative m_strona skips this test, as there is no page to leave yet.
    if (m_strona >= 0 && (BtnUtworz->isChecked() || BtnUsun->isChecked())) {
        if (numer != m_strona)
            PokazKomunikat(QStringLiteral("Przed zmianą typu sprawozdania musisz dokończyć lub anulować rozpoczętą operację!"), 1);
        BtnStrony[NumerStrony()]->setChecked(true);
        return numer == m_strona;
    }
    // Set before the steps below, because NumerStrony, TypStrony, Widok and CzyGenerowacZbiorcze
    // all work from it.
    m_strona = numer;
    BtnStrony[numer]->setChecked(true);
    // Everything optional is hidden first, so each page only has to show what it needs and nothing
    // is left over from the previous one.
    for (QWidget* w : std::initializer_list<QWidget*>{lblSymbol, edSymbol, cbSymbolRb33, lblDzial, cbDzial, lblRozdzial, cbRozdzial,
                                                      lblRodzaj, cbRodzaj, BtnRb34Sum})
        w->hide();
    BtnGeneruj->setVisible(CzyGenerowacZbiorcze());
    BtnUtworz->setEnabled(true);
    pcStrony->setCurrentIndex(PanelStrony(numer));

    db::SqlQuery* widok = Widok();
    dtmSprawPlanQV->UstawTyp(widok, TypStrony());
    if (numer <= 4) {
        static const char* tytuly[] = {"Symb. zakł. budż.", "Symb. gosp. pomocn.", "Symb. śr. spec.", "Symb. fund. celow.", "Dział"};
        static const char* etykiety[] = {"Symbol zakładu\nbudżetowego:", "Symbol gosp.\npomocniczego.:", "Symbol środka\nspecjalnego:",
                                         "Symbol funduszu \ncelowego:", ""};
        UstawTytulPierwszejKolumny(QString::fromUtf8(tytuly[numer]));
        lblSymbol->setText(QString::fromUtf8(etykiety[numer]));
        // Rb-34 is told apart by section and chapter only; Rb-33 has no kind column.
        gridRb30->setColumnHidden(0, numer == 4);
        gridRb30->setColumnHidden(3, numer >= 3);
        if (numer <= 3) {
            lblSymbol->show();
            (numer == 3 ? static_cast<QWidget*>(cbSymbolRb33) : edSymbol)->show();
        }
        edSymbol->setText(DomyslnySymbol());
        for (QWidget* w : std::initializer_list<QWidget*>{lblDzial, cbDzial, lblRozdzial, cbRozdzial})
            w->show();
        // The kind is offered only on Rb 30 to Rb 32, and only when the configuration keeps
        // summaries.
        if (numer <= 2 && SumyRb3x()) {
            lblRodzaj->show();
            cbRodzaj->show();
        }
        if (numer == 4) {
            // This block has to come after the general settings above, since it takes back the
            // enabled BtnUtworz, the visible BtnGeneruj and the section and chapter controls.
            BtnRb34Sum->show();
            // Rb-34 is then delivered only as the summary.
            if (CzyRB34TylkoSumaryczne()) {
                BtnUtworz->setEnabled(false);
                BtnGeneruj->hide();
                for (QWidget* w : std::initializer_list<QWidget*>{lblDzial, cbDzial, lblRozdzial, cbRozdzial})
                    w->hide();
            }
        }
        dtmSprawPlanQV->srcSprawplanRb30DataChange();
    }
    return true;
}

void TfrmSprawPlanQV::PokazRodzaj(const QString& rodzaj)
{
    // While a new position is being set up the choice is the user's.
    if (BtnUtworz->isChecked())
        return;
    // Signals are held back so that showing a record's kind is not taken for a choice by the user.
    // Index 0 is the summary, 1 a component.
    const QSignalBlocker blokada(cbRodzaj);
    cbRodzaj->setCurrentIndex(rodzaj == plan::kZbiorcze ? 0 : 1);
}

// Writes the chosen kind into the record being inserted: a summary gets kZbiorcze in VAL2 and -1
// in IVAL4, a component kPusty and 0. Outside an insert, or past page 2, nothing is touched.
void TfrmSprawPlanQV::cbRodzajChange(int indeks)
{
    db::SqlQuery* w = Widok();
    if (!w || !CzyWstawia(w) || NumerStrony() > 2)
        return;
    if (indeks == 0) {
        // When CzyJestZbiorcze reports a summary already, the choice is turned back to component.
        // The signal is blocked to avoid entering this method again, so both fields must be set
        // here by hand.
        if (dtmSprawPlanQV->CzyJestZbiorcze(TypStrony(), true)) {
            const QSignalBlocker blokada(cbRodzaj);
            cbRodzaj->setCurrentIndex(1);
            w->FieldByName(QStringLiteral("VAL2")).SetValue(plan::kPusty);
            w->FieldByName(QStringLiteral("IVAL4")).SetAsInteger(0);
            return;
        }
        w->FieldByName(QStringLiteral("VAL2")).SetAsString(plan::kZbiorcze);
        w->FieldByName(QStringLiteral("IVAL4")).SetAsInteger(-1);
    } else {
        // A component waits for the summary's link, made when it is confirmed.
        w->FieldByName(QStringLiteral("VAL2")).SetValue(plan::kPusty);
        w->FieldByName(QStringLiteral("IVAL4")).SetAsInteger(0);
    }
}

void TfrmSprawPlanQV::WybierzSymbol(int indeks)
{
    db::SqlQuery* w = Widok();
    if (!w || !CzyWstawia(w))
        return;
    const QString symbol = cbSymbolRb33->itemData(indeks).toString();
    // The value comes from the item's data, not its visible text; an empty one is stored as
    // kPusty, as in the other choice handlers.
    w->FieldByName(QStringLiteral("VAL1")).SetValue(symbol.isEmpty() ? plan::kPusty : symbol);
    // Section and chapter follow a chosen symbol; a cleared one takes them away again.
    cbDzial->setEnabled(!symbol.isEmpty());
    cbRozdzial->setEnabled(!symbol.isEmpty());
    if (symbol.isEmpty()) {
        // setCurrentIndex signals no change if the index is already 0, so WybierzDzial is called
        // directly to clear section and chapter in the record.
        cbDzial->setCurrentIndex(0);
        WybierzDzial(0);
    }
}

// A new section invalidates the chapter: the record's chapter is emptied, the chapters are
// reopened for the section, and the list is refilled and put back on its first item. Refilling
// before reopening would show the old section's chapters.
void TfrmSprawPlanQV::WybierzDzial(int indeks)
{
    db::SqlQuery* w = Widok();
    if (!w || !CzyWstawia(w))
        return;
    const QString dzial = cbDzial->itemData(indeks).toString();
    w->FieldByName(QStringLiteral("DZIAL")).SetValue(dzial.isEmpty() ? plan::kPusty : dzial);
    // The chapters of the section chosen (the view's data change has opened them).
    w->FieldByName(QStringLiteral("ROZDZIAL")).SetValue(plan::kPusty);
    if (dtmSprawQV)
        dtmSprawQV->OtworzRozdzialyDzialu(dzial);
    WypelnijRozdzialy();
    cbRozdzial->setCurrentIndex(0);
}

void TfrmSprawPlanQV::WybierzRozdzial(int indeks)
{
    db::SqlQuery* w = Widok();
    if (!w || !CzyWstawia(w))
        return;
    const QString rozdzial = cbRozdzial->itemData(indeks).toString();
    w->FieldByName(QStringLiteral("ROZDZIAL")).SetValue(rozdzial.isEmpty() ? plan::kPusty : rozdzial);
}

void TfrmSprawPlanQV::WybierzCzesc(int indeks)
{
    db::SqlQuery* w = Widok();
    if (!w || !CzyWstawia(w) || !dtmSprawPlanQV)
        return;
    // The part's key goes into VAL3 and its code into VAL1, which the plan's index reads.
    const QString id = cbCzesc->itemData(indeks).toString();
    QString kod;
    if (!id.isEmpty()) {
        // The key is looked up as a number. If no code comes back, VAL3 still keeps the key while
        // VAL1 gets kPusty.
        const QVariant k = dtmSprawPlanQV->rxqrS_CzesciB->Lookup(QStringLiteral("CZB_ID"), id.toInt(), QStringLiteral("CZESCBUDZET"));
        kod = k.toString().trimmed();
    }
    w->FieldByName(QStringLiteral("VAL3")).SetValue(id.isEmpty() ? plan::kPusty : id);
    w->FieldByName(QStringLiteral("VAL1")).SetValue(kod.isEmpty() ? plan::kPusty : kod);
}

void TfrmSprawPlanQV::WybierzGrupe(int indeks)
{
    db::SqlQuery* w = Widok();
    if (!w || !CzyWstawia(w))
        return;
    const QString pt = cbGrupa->itemData(indeks).toString();
    // On the (BP) pages VAL1 is the only column CzyPozycjaIstnieje adds to the common key, so this
    // choice alone tells their positions apart.
    w->FieldByName(QStringLiteral("VAL1")).SetValue(pt.isEmpty() ? plan::kPusty : pt);
}

// Counts the stored plan rows that share the unit, period, type and distinguishing columns of the
// record in the view. Without a view or the module it answers false.
bool TfrmSprawPlanQV::CzyPozycjaIstnieje()
{
    db::SqlQuery* w = Widok();
    if (!w || !dtmSprawPlanQV)
        return false;
    const int n = NumerStrony();
    auto tekst = [w](const char* pole) { return w->FieldByName(QString::fromLatin1(pole)).AsString().trimmed(); };
    QVariantMap p{{QStringLiteral("ID_QV"), plan::PoleStanu("ID_QV")},
                  {QStringLiteral("ID_VEK"), plan::PoleStanu("ID_VEK")},
                  {QStringLiteral("ROK"), plan::TekstStanu("ROK")},
                  {QStringLiteral("KWARTAL"), plan::TekstStanu("OKRES")},
                  {QStringLiteral("TYPSPR"), TypStrony()}};
    // Empty and missing values count alike.
    QStringList pola;
    // The two tests add up: page 1 compares VAL1, DZIAL and ROZDZIAL, page 4 only the last two,
    // page 7 VAL1 and page 5 VAL3.
    if (n <= 3)
        pola << QStringLiteral("VAL1");
    if (n <= 4)
        pola << QStringLiteral("DZIAL") << QStringLiteral("ROZDZIAL");
    else if (n == 7 || n == 8)
        pola << QStringLiteral("VAL1");
    else
        pola << QStringLiteral("VAL3");
    QString sql = QStringLiteral("SELECT COUNT(*) AS ILE FROM QVSPRAWPLAN WHERE ID_QV = :ID_QV AND ID_VEK = :ID_VEK AND ROK = :ROK "
                                 "AND KWARTAL = :KWARTAL AND OKRES2 = 0 AND TYPSPR = :TYPSPR");
    // Each column name serves both as the column and as its parameter, so the key in p must match
    // it exactly. Names come from the fixed list above; the values are bound.
    for (const QString& pole : pola) {
        sql += QStringLiteral(" AND COALESCE(%1, '') = :%1").arg(pole);
        const QString v = tekst(pole.toLatin1().constData());
        p.insert(pole, v.isEmpty() ? plan::kPusty : v);
    }
    // The kind is read from the combo box, not from the view's VAL2, so a summary and a component
    // with the same symbol, section and chapter count as different positions.
    if (n <= 2) {
        sql += QStringLiteral(" AND COALESCE(VAL2, '') = :VAL2");
        p.insert(QStringLiteral("VAL2"), cbRodzaj->currentIndex() == 0 ? plan::kZbiorcze : plan::kPusty);
    }
    db::SqlQuery q(dtmSprawPlanQV->BazaPlanu());
    plan::Otworz(q, sql, p);
    // COUNT returns a row even when nothing matches, so the field can be read without testing for
    // an empty result.
    return q.FieldByName(QStringLiteral("ILE")).AsInteger() > 0;
}
