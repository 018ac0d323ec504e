/*
 * Lets the user pick which planned report gives the collective printout its symbol, division and
 * chapter. OtworzWybSpr drives it: the dialog is built, Wypelnij checks the plan and fills the
 * page for the type, and the selected row is copied into the result texts when the dialog ends.
 * The grids show m_wiersze row for row, so a grid row number is also an index into that list. For
 * Rb-33 a symbol box stands in front of the grid, and changing it reads the rows again.
 */
#include "fmWybSprQV.h"

#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fmWybSprQVPomocnicze {

// Gives an invalid value when there is no current state, which the callers turn into an empty
// text, 0 or an invalid date.
QVariant PoleStanu(const char* nazwa)
{
    const db::MemTable* stan = BiezacyMemMain();
    return stan ? stan->FieldByName(QString::fromLatin1(nazwa)).Value() : QVariant();
}

// Sets the parameters named in kPlanJednostki. The two belong together: a parameter added to the
// condition has to be set here as well.
void WiazPlan(db::SqlQuery& q, const QString& typ)
{
    q.ParamByName(QStringLiteral("ID_VEK")).SetValue(PoleStanu("ID_VEK"));
    q.ParamByName(QStringLiteral("ID_QV")).SetValue(PoleStanu("ID_QV"));
    q.ParamByName(QStringLiteral("ROK")).SetValue(PoleStanu("ROK").toString().trimmed());
    q.ParamByName(QStringLiteral("OKRES")).SetValue(PoleStanu("OKRES").toString().trimmed());
    q.ParamByName(QStringLiteral("OKRES2")).SetValue(PoleStanu("OKRES2").toInt());
    q.ParamByName(QStringLiteral("TYPSPR")).SetValue(typ);
}

// Shared by the check for planned reports and the list of rows, so both look at the same unit,
// period and type. The statement using it must give QVSPRAWPLAN the alias P.
const char* kPlanJednostki = "P.ID_VEK = :ID_VEK AND P.ID_QV = :ID_QV AND P.ROK = :ROK AND P.KWARTAL = :OKRES AND P.OKRES2 = :OKRES2 "
                             "AND P.TYPSPR = :TYPSPR";

// Kod("801", "Szkoły") gives "801 - Szkoły"; a blank name leaves "801" without a dangling dash.
QString Kod(const QString& kod, const QString& nazwa)
{
    return nazwa.trimmed().isEmpty() ? kod : kod + QStringLiteral(" - ") + nazwa.trimmed();
}

} // namespace fmWybSprQVPomocnicze

// Asks only whether the plan has reports of the type. Symbols are not checked, so it can be true
// while WierszeWyboruSpr, which does check them for types other than Rb-34, returns no rows.
bool PlanMaTyp(const QString& typ)
{
    using namespace fmWybSprQVPomocnicze;
    if (!dtmMainQV)
        return false;
    db::SqlQuery q(dtmMainQV->DB_QV());
    q.SetSQL(QStringLiteral("SELECT COUNT(*) AS ILE FROM QVSPRAWPLAN P WHERE ") + QLatin1String(kPlanJednostki));
    WiazPlan(q, typ);
    q.Open();
    // COUNT without GROUP BY yields one row even when nothing matches, so the field can be read
    // without testing for an empty result.
    return q.Fields(0).AsInteger() > 0;
}

QList<TWierszWyboruSpr> WierszeWyboruSpr(const QString& typ, const QString& symbol)
{
    using namespace fmWybSprQVPomocnicze;
    QList<TWierszWyboruSpr> w;
    if (!dtmMainQV)
        return w;
    // Names valid on the last day of the period; a code without one shows bare.
    QString sql = QStringLiteral(
        "SELECT P.VAL1, P.VAL2, P.DZIAL, P.ROZDZIAL, "
        "(SELECT MIN(S.OPIS) FROM S_RB3XSYMB S WHERE S.SYMBOL = P.VAL1 AND S.TYPSPR = P.TYPSPR) AS OPIS, "
        "(SELECT MIN(SD.NAZWA) FROM S_DZIAL SD WHERE SD.DZIAL = P.DZIAL AND SD.DPOCZ <= :DKON AND SD.DKON >= :DKON) AS NAZWA_DZIALU, "
        "(SELECT MIN(SR.NAZWA) FROM S_ROZDZ SR WHERE SR.DZIAL = P.DZIAL AND SR.ROZDZIAL = P.ROZDZIAL "
        "AND SR.DPOCZ <= :DKON AND SR.DKON >= :DKON) AS NAZWA_ROZDZIALU "
        "FROM QVSPRAWPLAN P WHERE ");
    sql += QLatin1String(kPlanJednostki);
    // Types other than Rb-34 list only plan rows whose symbol is in S_RB3XSYMB for the same type.
    if (typ != QLatin1String("RB34"))
        sql += QStringLiteral(" AND P.VAL1 IN (SELECT S.SYMBOL FROM S_RB3XSYMB S WHERE S.TYPSPR = P.TYPSPR)");
    // Only Rb-33 is narrowed by symbol. An empty symbol lists them all, which is how Wypelnij
    // collects the entries of the symbol box.
    if (typ == QLatin1String("RB33") && !symbol.isEmpty())
        sql += QStringLiteral(" AND P.VAL1 = :VAL1");
    // The types whose grid shows the symbol column are sorted by it first; the others are sorted
    // by division and chapter.
    sql += typ == QLatin1String("RB30") || typ == QLatin1String("RB31") || typ == QLatin1String("RB32")
               ? QStringLiteral(" ORDER BY P.VAL1, P.DZIAL, P.ROZDZIAL")
               : QStringLiteral(" ORDER BY P.DZIAL, P.ROZDZIAL, P.VAL1");
    db::SqlQuery q(dtmMainQV->DB_QV());
    q.SetSQL(sql);
    WiazPlan(q, typ);
    q.ParamByName(QStringLiteral("DKON")).SetAsDate(PoleStanu("DKON").toDate());
    // The parameter is present only when the Rb-33 condition was added above.
    if (db::Param* p = q.FindParam(QStringLiteral("VAL1")))
        p->SetValue(symbol);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        TWierszWyboruSpr r;
        r.Val1 = q.FieldByName(QStringLiteral("VAL1")).AsString().trimmed();
        r.Opis = q.FieldByName(QStringLiteral("OPIS")).AsString().trimmed();
        r.Dzial = q.FieldByName(QStringLiteral("DZIAL")).AsString().trimmed();
        r.NazwaDzialu = q.FieldByName(QStringLiteral("NAZWA_DZIALU")).AsString();
        r.Rozdzial = q.FieldByName(QStringLiteral("ROZDZIAL")).AsString().trimmed();
        r.NazwaRozdzialu = q.FieldByName(QStringLiteral("NAZWA_ROZDZIALU")).AsString();
        // Marks a summary report, which Wypelnij looks for in order to preselect it.
        r.Zbiorcze = q.FieldByName(QStringLiteral("VAL2")).AsString().trimmed() == QLatin1String("Zbiorcze");
        w.append(r);
    }
    return w;
}

TfrmWybSprQV::TfrmWybSprQV(const QString& typ, QWidget* parent) : ui::Dialog(parent), m_typ(typ)
{
    Zbuduj();
}

void TfrmWybSprQV::Zbuduj()
{
    setWindowTitle(QStringLiteral("Wybór sprawozdania dominującego"));
    auto* uklad = new QVBoxLayout(this);
    // Pages are added in the order Rb-33, the common page, Rb-34. Wypelnij picks them by the
    // indexes 0, 1 and 2, so a page inserted between them would shift its choice.
    m_strony = new QStackedWidget(this);
    // Grids are read-only and select a single whole row, so the current row alone identifies the
    // choice.
    auto siatka = [this](QWidget* rodzic, const QStringList& naglowki) {
        auto* s = new QTableWidget(0, naglowki.size(), rodzic);
        s->setHorizontalHeaderLabels(naglowki);
        s->setSelectionBehavior(QAbstractItemView::SelectRows);
        s->setSelectionMode(QAbstractItemView::SingleSelection);
        s->setEditTriggers(QAbstractItemView::NoEditTriggers);
        s->horizontalHeader()->setStretchLastSection(true);
        s->verticalHeader()->hide();
        return s;
    };

    auto* rb33 = new QWidget(m_strony);
    rb33->setObjectName(QStringLiteral("RB33"));
    auto* u33 = new QVBoxLayout(rb33);
    u33->addWidget(new QLabel(QStringLiteral("Symbol funduszu celowego:"), rb33));
    m_symbole = new QComboBox(rb33);
    u33->addWidget(m_symbole);
    m_siatkaRB33 = siatka(rb33, {QStringLiteral("Dział"), QStringLiteral("Rozdział")});
    u33->addWidget(m_siatkaRB33);
    m_strony->addWidget(rb33);

    auto* rb = new QWidget(m_strony);
    rb->setObjectName(QStringLiteral("RB"));
    auto* uRb = new QVBoxLayout(rb);
    m_siatkaRB = siatka(rb, {QStringLiteral("Część"), QStringLiteral("Dział"), QStringLiteral("Rozdział")});
    uRb->addWidget(m_siatkaRB);
    m_uwaga = new QLabel(QStringLiteral("Występujące sprawozdanie sumaryczne nie będzie uwzględnione w sumowaniu.\n"
                                        "Zaleca się aby sprawozdaniem dominującym uczynić sprawozdanie sumaryczne."),
                         rb);
    m_uwaga->hide();
    uRb->addWidget(m_uwaga);
    m_strony->addWidget(rb);

    auto* rb34 = new QWidget(m_strony);
    rb34->setObjectName(QStringLiteral("RB34"));
    auto* u34 = new QVBoxLayout(rb34);
    m_siatkaRB34 = siatka(rb34, {QStringLiteral("Dział"), QStringLiteral("Rozdział")});
    u34->addWidget(m_siatkaRB34);
    m_strony->addWidget(rb34);

    uklad->addWidget(m_strony);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    uklad->addWidget(ok, 0, Qt::AlignRight);
    connect(m_symbole, &QComboBox::currentIndexChanged, this, [this] { ZmianaSymbolu(); });
    resize(560, 360);
}

// Must name the grid that Wypelnij fills for the type, because WezWybor reads the selection from
// it.
QTableWidget* TfrmWybSprQV::Siatka() const
{
    if (m_typ == QLatin1String("RB33"))
        return m_siatkaRB33;
    if (m_typ == QLatin1String("RB34"))
        return m_siatkaRB34;
    return m_siatkaRB;
}

// Shows m_wiersze in the given grid without changing the order, which WezWybor depends on. Sorting
// the grid on its own would break the link between a grid row and its list element.
void TfrmWybSprQV::PokazWiersze(QTableWidget* siatka, bool zSymbolem)
{
    using fmWybSprQVPomocnicze::Kod;
    siatka->setRowCount(0);
    siatka->setRowCount(int(m_wiersze.size()));
    for (int i = 0; i < m_wiersze.size(); ++i) {
        const TWierszWyboruSpr& r = m_wiersze[i];
        // Counts columns, so that division and chapter move one place to the right when the symbol
        // column is shown.
        int k = 0;
        if (zSymbolem)
            siatka->setItem(i, k++, new QTableWidgetItem(r.Val1 + QStringLiteral(" - ") + r.Opis));
        siatka->setItem(i, k++, new QTableWidgetItem(Kod(r.Dzial, r.NazwaDzialu)));
        siatka->setItem(i, k, new QTableWidgetItem(Kod(r.Rozdzial, r.NazwaRozdzialu)));
    }
    // The first row is preselected, so pressing OK at once already yields a choice.
    if (!m_wiersze.isEmpty())
        siatka->selectRow(0);
}

// Has to be called before the dialog is shown. False means that the plan has no report of the
// type, and the pages are then left unfilled.
bool TfrmWybSprQV::Wypelnij()
{
    if (!PlanMaTyp(m_typ))
        return false;
    if (m_typ == QLatin1String("RB33")) {
        m_strony->setCurrentIndex(0);
        QStringList symbole;
        const QList<TWierszWyboruSpr> wszystkie = WierszeWyboruSpr(m_typ);
        // Adding the first item to an empty combo box changes its current index, which would run
        // ZmianaSymbolu and query the database in the middle of filling.
        QSignalBlocker blokada(m_symbole);
        m_symbole->clear();
        for (const TWierszWyboruSpr& r : wszystkie)
            if (!symbole.contains(r.Val1)) {
                // Several plan rows can share a symbol, but it is offered once. The bare symbol is
                // stored as item data, since the visible text also holds the description.
                symbole << r.Val1;
                m_symbole->addItem(r.Val1 + QStringLiteral(" - ") + r.Opis, r.Val1);
            }
        blokada.unblock();
        if (m_symbole->count() > 0)
            m_symbole->setCurrentIndex(0);
        // Called directly because the index may already be 0 after filling, in which case
        // setCurrentIndex sends no signal and the grid would stay empty.
        ZmianaSymbolu();
        return true;
    }
    if (m_typ == QLatin1String("RB34")) {
        m_strony->setCurrentIndex(2);
        m_wiersze = WierszeWyboruSpr(m_typ);
        PokazWiersze(m_siatkaRB34, false);
        return true;
    }
    m_strony->setCurrentIndex(1);
    m_wiersze = WierszeWyboruSpr(m_typ);
    PokazWiersze(m_siatkaRB, true);
    // Finds the first summary report: with the flags no, yes, yes the result is 1. That row
    // replaces the preselected first one and the note is shown; -1 leaves row 0 selected and the
    // note hidden.
    int zbiorcze = -1;
    for (int i = 0; i < m_wiersze.size() && zbiorcze < 0; ++i)
        if (m_wiersze[i].Zbiorcze)
            zbiorcze = i;
    if (zbiorcze >= 0)
        m_siatkaRB->selectRow(zbiorcze);
    m_uwaga->setVisible(zbiorcze >= 0);
    return true;
}

void TfrmWybSprQV::ZmianaSymbolu()
{
    // Without a symbol the list is emptied. Passing an empty symbol to WierszeWyboruSpr would
    // instead list the rows of all symbols.
    m_wiersze = m_symbole->currentIndex() < 0 ? QList<TWierszWyboruSpr>{}
                                              : WierszeWyboruSpr(m_typ, m_symbole->currentData().toString());
    PokazWiersze(m_siatkaRB33, false);
}

void TfrmWybSprQV::WezWybor()
{
    const QTableWidget* s = Siatka();
    const int w = s->currentRow();
    if (w < 0 || w >= m_wiersze.size())
        return;   // nothing chosen: the previous texts remain
    const TWierszWyboruSpr& r = m_wiersze[w];
    // The Rb-34 grid shows no symbol, so none is passed on for this type.
    Czesc = m_typ == QLatin1String("RB34") ? QString() : r.Val1;
    Dzial = r.Dzial;
    Rozdzial = r.Rozdzial;
}

// QDialog ends through done for OK, Escape and the window's close button alike, so the selected
// row is taken whichever way the user leaves. It is read before the base class call, while the
// dialog is still open.
void TfrmWybSprQV::done(int wynik)
{
    WezWybor();
    QDialog::done(wynik);
}

// The three texts are both input and output. When false is returned they are unchanged and a
// message has been shown.
bool OtworzWybSpr(const QString& typ, QString& czesc, QString& dzial, QString& rozdzial)
{
    TfrmWybSprQV okno(typ, QApplication::activeWindow());
    if (!okno.Wypelnij()) {
        PokazKomunikat(QStringLiteral("W planie sprawozdań jednostki nie ma sprawozdań tego typu w bieżącym okresie."), 0x4);
        return false;
    }
    // The earlier choice is handed over first, so it comes back unchanged if no row is selected
    // when the dialog ends.
    okno.Czesc = czesc;
    okno.Dzial = dzial;
    okno.Rozdzial = rozdzial;
    // The result of exec is not examined: closing the dialog without OK still returns true and the
    // printout continues.
    okno.exec();
    czesc = okno.Czesc;
    dzial = okno.Dzial;
    rozdzial = okno.Rozdzial;
    return true;
}
