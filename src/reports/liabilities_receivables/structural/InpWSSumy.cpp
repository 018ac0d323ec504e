// The sum rows of the Rb-WS window: which rows are sums, their recomputation in whole grosze after
// every posted row, the cursor kept off them, their look, the group sums, the keys of the grid and
// the two view-only displays rounded to złoty or thousands.

#include "reports/liabilities_receivables/structural/InpWS.h"

#include "reports/liabilities_receivables/structural/dmSprawQV_WS.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/uFiltryWprowadzania.h"
#include "framework/forms/WidokiPozycji.h"

#include "core/errors/ZglosBlad.h"
#include "core/services/Zaokraglenia.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"

#include <QComboBox>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

qint64 Grosze(const QVariant& kwota)
{
    return kwota.isNull() ? 0 : std::llround(kwota.toDouble() * 100.0);
}

} // namespace

// The rows of a data set by parent and by position, read once for a recomputation of every sum:
// while it runs only amounts change (no row is added or removed, and an amount is no key of the
// table's order, so no row moves), so each sum reads its children's rows, not every row.
struct WierszeDrzewaWS {
    QHash<int, QList<int>> dzieci;   // the rows of each PARENT, in row order
    QHash<int, int> wiersz;          // the first row of each ID_S_SPRPO
    int pId = -1, pParent = -1, pCurr = -1;

    explicit WierszeDrzewaWS(const db::DataSet& ds)
        : pId(ds.fieldIndex(QStringLiteral("ID_S_SPRPO"))), pParent(ds.fieldIndex(QStringLiteral("PARENT"))),
          pCurr(ds.fieldIndex(QStringLiteral("CURR")))
    {
        for (int w = 0; w < ds.RecordCount(); ++w) {
            dzieci[ds.valueAt(w, pParent).toInt()].append(w);
            const int id = ds.valueAt(w, pId).toInt();
            if (!wiersz.contains(id))
                wiersz.insert(id, w);
        }
    }
};

namespace {

// The children's CURR added up in whole grosze, from the rows read before.
qint64 SumaDzieci(const db::DataSet& ds, int parent, const WierszeDrzewaWS& d)
{
    qint64 suma = 0;
    for (int w : d.dzieci.value(parent))
        suma += Grosze(ds.valueAt(w, d.pCurr));
    return suma;
}

} // namespace

TZachowanyWiersz::TZachowanyWiersz(db::DataSet* ds) : m_ds(ds)
{
    m_idd = ds->Active() && !ds->IsEmpty() ? ds->FieldByName(QStringLiteral("IDD")).AsInteger() : 0;
    ds->DisableControls();
}

TZachowanyWiersz::~TZachowanyWiersz()
{
    if (m_idd != 0)
        m_ds->Locate(QStringLiteral("IDD"), m_idd);
    m_ds->EnableControls();
}

// ---- the tables of the forms before 2008 ---------------------------------------------------------

const QList<int>& TfrmInpWS::StaleSumy()
{
    static const QList<int> sumy{68, 69, 74, 83, 98, 107, 113, 121, 126, 131, 137, 138, 152, 157, 161, 168, 174, 175, 181};
    return sumy;
}

const QList<int>& TfrmInpWS::StalaKolejnoscSum()
{
    static const QList<int> kolejnosc{69, 74, 83, 98, 107, 113, 121, 126, 138, 152, 157, 161, 168, 175, 68, 131, 137, 174, 181};
    return kolejnosc;
}

// ---- which rows are sums -------------------------------------------------------------------------

int TfrmInpWS::PozycjaWiersza(const db::DataSet& ds, int wiersz) const
{
    if (wiersz < 0 || wiersz >= ds.RecordCount())
        return 0;
    return ds.valueAt(wiersz, ds.fieldIndex(QStringLiteral("ID_S_SPRPO"))).toInt();
}

void TfrmInpWS::UstalPoziomySum()
{
    m_sumy.clear();
    m_sumySet.clear();
    m_boldy.clear();
    if (!Modul || !m_od2008)
        return;
    // The version's own rows decide: a row some other row names as its PARENT is a sum, at the
    // depth its chain of parents gives.
    const db::MemTable& t = *Modul->MemWS;
    const int pId = t.fieldIndex(QStringLiteral("ID_S_SPRPO"));
    const int pParent = t.fieldIndex(QStringLiteral("PARENT"));
    QHash<int, int> rodzice;
    QSet<int> majaDzieci;
    QList<int> porzadek;
    for (int w = 0; w < t.RecordCount(); ++w) {
        const int id = t.valueAt(w, pId).toInt();
        const int parent = t.valueAt(w, pParent).toInt();
        rodzice.insert(id, parent);
        porzadek << id;
        if (parent != 0)
            majaDzieci.insert(parent);
    }
    for (int id : porzadek) {
        if (!majaDzieci.contains(id) || m_sumySet.contains(id))
            continue;
        int poziom = 0;
        QSet<int> odwiedzone{id};
        for (int p = rodzice.value(id); p != 0 && !odwiedzone.contains(p); p = rodzice.value(p, 0)) {
            ++poziom;
            odwiedzone.insert(p);
            if (!rodzice.contains(p))
                break;
        }
        m_sumy.append({id, poziom});
        m_sumySet.insert(id);
        m_boldy.insert(id);
    }
    // Deepest first: a sum is complete before the sum that contains it.
    std::stable_sort(m_sumy.begin(), m_sumy.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
}

bool TfrmInpWS::JestSuma(int pozycja) const
{
    return m_od2008 ? m_sumySet.contains(pozycja) : StaleSumy().contains(pozycja);
}

bool TfrmInpWS::JestBold(int pozycja) const
{
    return m_od2008 ? m_boldy.contains(pozycja) : (pozycja == 173 || StaleSumy().contains(pozycja));
}

bool TfrmInpWS::WierszSumy() const
{
    db::DataSet* ds = GridWS->dataSet();
    return ds && ds->Active() && !ds->IsEmpty() && JestSuma(ds->FieldByName(QStringLiteral("ID_S_SPRPO")).AsInteger());
}

// ---- the sums ------------------------------------------------------------------------------------

void TfrmInpWS::WstawSumeAuto(db::DataSet& ds, int parent)
{
    WstawSumeAuto(ds, parent, WierszeDrzewaWS(ds));
}

void TfrmInpWS::WstawSumeAuto(db::DataSet& ds, int parent, const WierszeDrzewaWS& drzewo)
{
    try {
        const qint64 suma = SumaDzieci(ds, parent, drzewo);
        const int wierszSumy = drzewo.wiersz.value(parent, -1);
        if (wierszSumy < 0 || Grosze(ds.valueAt(wierszSumy, drzewo.pCurr)) == suma)
            return;
        ds.SetRecNo(wierszSumy + 1);
        ds.Edit();
        ds.Fields(drzewo.pCurr).SetAsFloat(double(suma) / 100.0);
        ds.Post();
    } catch (...) {
        if (ds.State() != db::DataSetState::Browse)
            ds.Cancel();
        ZglosBladSzczegoly(QString(), QStringLiteral("Błąd w trakcie obliczania sum automatycznych."),
                           QStringLiteral("TfrmInpWS.WstawSumeAuto(tds,iParent)"), true);
    }
}

void TfrmInpWS::PrzeliczSumy(bool zachowajWidok, db::DataSet* zbior)
{
    db::DataSet* ds = zbior ? zbior : GridWS->dataSet();
    if (!ds || !ds->Active() || !Modul)
        return;
    const int widocznyWiersz = GridWS->currentRow() - GridWS->rowAt(0);
    {
        TBezObslugiZapisu bez(*ds);
        // The sums are written as data: the rounded copy neither divides nor rounds them again.
        struct Wznow {
            TdtmSprawQV_WS* m;
            bool wstrzymane;
            ~Wznow() { m->SumyWstrzymane = wstrzymane; }
        } wznow{Modul, Modul->SumyWstrzymane};
        Modul->SumyWstrzymane = true;
        if (ds->State() != db::DataSetState::Browse)
            ds->Post();
        TZachowanyWiersz zachowany(ds);
        const WierszeDrzewaWS drzewo(*ds);
        if (m_od2008) {
            for (const auto& [id, poziom] : m_sumy)
                WstawSumeAuto(*ds, id, drzewo);
        } else {
            for (int id : StalaKolejnoscSum())
                WstawSumeAuto(*ds, id, drzewo);
        }
    }
    if (zachowajWidok && GridWS->dataSet() == ds && widocznyWiersz >= 0)
        GridWS->scrollTo(GridWS->model()->index(std::max(0, GridWS->currentRow() - widocznyWiersz), 0), QAbstractItemView::PositionAtTop);
    if (GridWS->isVisible())
        GridWS->setFocus();
}

void TfrmInpWS::PrzeliczPoZapisie()
{
    if (Modul && !Modul->SumyWstrzymane)
        PrzeliczSumy(true, Modul->MemWS);
}

// ---- the cursor off the sum rows -----------------------------------------------------------------

void TfrmInpWS::NastepnyNieSumowany()
{
    db::DataSet* ds = GridWS->dataSet();
    if (!ds || ds->IsEmpty())
        return;
    while (ds->RecNo() < ds->RecordCount()) {
        ds->Next();
        if (!WierszSumy())
            return;
    }
}

void TfrmInpWS::PoprzedniNieSumowany()
{
    db::DataSet* ds = GridWS->dataSet();
    if (!ds || ds->IsEmpty())
        return;
    while (ds->RecNo() > 1) {
        ds->Prior();
        if (!WierszSumy())
            return;
    }
}

void TfrmInpWS::OminWierszSumy(bool naprzod)
{
    // The amount is the only column typed in.
    if (GridWS->columnCount() > 2 && GridWS->selectedIndex() != 2)
        GridWS->setSelectedIndex(2);
    if (WierszSumy())
        KrokNaWierszWpisu(naprzod);
}

void TfrmInpWS::KrokNaWierszWpisu(bool naprzod)
{
    if (naprzod) {
        NastepnyNieSumowany();
        if (WierszSumy())
            PoprzedniNieSumowany();
    } else {
        PoprzedniNieSumowany();
        if (WierszSumy())
            NastepnyNieSumowany();
    }
}

// ---- keys and look --------------------------------------------------------------------------------

void TfrmInpWS::FormKeyDown(int& key, Qt::KeyboardModifiers modyfikatory)
{
    db::DataSet* ds = GridWS->dataSet();
    const bool ctrl = modyfikatory & Qt::ControlModifier;
    // Position rows follow the dictionary: none is added or removed here.
    if (key == Qt::Key_Insert || (key == Qt::Key_Delete && ctrl)) {
        key = 0;
        return;
    }
    if (!ds || !ds->Active())
        return;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool naprzod = enter || key == Qt::Key_Down || key == Qt::Key_Right;
    const bool wstecz = key == Qt::Key_Up || key == Qt::Key_Left;
    const bool kraniec = ctrl && (key == Qt::Key_Home || key == Qt::Key_End);
    if (!naprzod && !wstecz && !kraniec)
        return;
    const int klawisz = key;
    key = 0;
    // A typed value reaches its row first; a refused one keeps the cursor where it is.
    if (GridWS->isEditing() || ds->State() != db::DataSetState::Browse)
        if (!GridWS->post())
            return;
    if (kraniec) {
        if (klawisz == Qt::Key_Home) {
            ds->First();
            OminWierszSumy(true);
        } else {
            ds->Last();
            OminWierszSumy(false);
        }
    } else {
        KrokNaWierszWpisu(naprzod);
    }
    GridWS->setSelectedIndex(2);
}

void TfrmInpWS::FormKeyPress(QChar& ch)
{
    // A sum row takes nothing typed.
    if (WierszSumy()) {
        ch = QChar();
        return;
    }
    FiltrujKlawiszGrida(GridWS, ch, true);
}

void TfrmInpWS::GridWSGetCellParams(db::Field* pole, int wiersz, ui::CellParams& p)
{
    db::DataSet* ds = GridWS->dataSet();
    if (!ds || !pole || pole->FieldName() == QLatin1String("LP"))
        return;
    const int pozycja = PozycjaWiersza(*ds, wiersz);
    if (JestSuma(pozycja)) {
        p.font.setBold(true);
        if (pole->FieldName() == QLatin1String("CURR"))
            p.background = palette().color(QPalette::Button);
    } else if (JestBold(pozycja)) {
        p.font.setBold(true);
    }
}

// ---- the group sums --------------------------------------------------------------------------------

void TfrmInpWS::BtnGrupSumClick()
{
    if (!Modul || !Przyciski->BtnZakoncz->isVisibleTo(this) || !Przyciski->BtnZakoncz->isEnabled() || !Edytowalny())
        return;
    db::MemTable* w = Modul->MemWS;
    if (!ZapiszRekordy())
        return;
    if (PokazKomunikat(QStringLiteral("Czy uzupełnić sprawozdanie sumami wartości pochodzącymi\rz jednostek budżetowych wchodzących "
                                      "w skład grupy?"),
                       0x8 | 0x20 | 0x800) != mrTak)
        return;
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    bool wynik = false;
    {
        TZachowanyWiersz zachowany(w);
        wynik = Modul->GrupSumuj();
        PrzeliczSumy(false, w);
    }
    if (wynik)
        PokazKomunikat(QStringLiteral("Wstawiono w odpowiednie pola sumy kwot z jednostek\r\nbudżetowych wchodzących w skład grupy."), 0x4);
}

// ---- the views ---------------------------------------------------------------------------------------

void TfrmInpWS::Zaokraglij(int widok)
{
    if (!Modul)
        return;
    db::MemTable* w = Modul->MemWS;
    db::MemTable* r = Modul->MemWSR;
    const int idd = w->IsEmpty() ? 0 : w->FieldByName(QStringLiteral("IDD")).AsInteger();
    const bool wstrzymane = Modul->SumyWstrzymane;
    Modul->SumyWstrzymane = true;
    Modul->WidokTysiecy = widok == 2;
    r->DisableControls();
    w->DisableControls();
    {
        TBezObslugiZapisu bez(*r);
        if (!r->Active())
            r->Open();
        r->EmptyTable();
        const int pCurr = w->fieldIndex(QStringLiteral("CURR"));
        for (int wiersz = 0; wiersz < w->RecordCount(); ++wiersz) {
            r->Append();
            for (int k = 0; k < w->FieldCount() && k < r->FieldCount(); ++k)
                if (!w->Fields(k).Calculated())
                    r->setFieldValue(k, w->valueAt(wiersz, k));
            // Each row rounded first (half away from zero); the sums are then taken of rounded rows.
            const qint64 grosze = Grosze(w->valueAt(wiersz, pCurr));
            const double zl = widok == 2 ? double(grosze) / 100000.0 : double(grosze) / 100.0;
            r->setFieldValue(pCurr, RoundPL(zl));
            r->Post();
        }
    }
    Modul->SumyWstrzymane = wstrzymane;
    PrzeliczSumy(false, r);
    r->First();
    if (idd != 0)
        w->Locate(QStringLiteral("IDD"), idd);
    w->EnableControls();
    r->EnableControls();
}

void TfrmInpWS::UstawZrodloGrida(db::DataSource* zrodlo)
{
    if (GridWS->dataSource() == zrodlo)
        return;
    QList<ui::GridColumn> kolumny;
    for (int k = 0; k < GridWS->columnCount(); ++k) {
        ui::GridColumn c = GridWS->column(k);
        c.width = GridWS->columnWidth(k);
        kolumny << c;
    }
    GridWS->setDataSource(zrodlo);
    GridWS->setColumns(kolumny);
}

void TfrmInpWS::RoundComboChange(int widok)
{
    if (!Modul)
        return;
    Modul->MemWS->DisableControls();
    Modul->MemWSR->DisableControls();
    struct Wlacz {
        TdtmSprawQV_WS* m;
        ~Wlacz()
        {
            m->MemWSR->EnableControls();
            m->MemWS->EnableControls();
        }
    } wlacz{Modul};
    if (!ZapiszRekordy())
        return;
    if (widok == 1 || widok == 2) {
        Zaokraglij(widok);
        UstawZrodloGrida(Modul->SrcWSR);
    } else {
        UstawZrodloGrida(Modul->SrcWS);
    }
    if (db::DataSet* ds = GridWS->dataSet(); ds && ds->Active())
        ds->First();
    OminWierszSumy(true);
    GridWS->setFocus();
}
