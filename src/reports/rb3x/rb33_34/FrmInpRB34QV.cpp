// The Rb-34 window: its tabs and columns, the two kinds of report, the sums mode with its control
// numbers, the chapter sums and the opener's lock of chapter reports.

#include "reports/rb3x/rb33_34/FrmInpRB34QV.h"

#include "reports/rb3x/OtwieraczRb3x.h"
#include "reports/rb3x/WyszczegolnienieRb3x.h"
#include "reports/rb3x/dmSprawQV_RB.h"

#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/export/uXlsx.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/services/BramkiOkresow.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QToolButton>

namespace {

using rb3x::Okres;
using ui::GridColumn;

// KOD, DZIAL, ROZDZIAL, PAR, PAR4, R1, R4 and the remark mark; the chapter columns are hidden in a
// chapter report.
QList<GridColumn> KolumnyWolneRb34(int szerKod, int szerPar)
{
    return {GridColumn::of("KOD", "Kod", szerKod, true), GridColumn::of("DZIAL", "DZIAL", -1),
            GridColumn::of("ROZDZIAL", "ROZDZIAL", -1), GridColumn::of("PAR", "Paragraf", szerPar),
            GridColumn::of("PAR4", " ", 20), GridColumn::of("R1", "Plan (R1)", 200),
            GridColumn::of("R4", "Wykonanie (R4)", 200), GridColumn::of("U", "U", 15, true)};
}

QList<GridColumn> KolumnySumRb34()
{
    return {GridColumn::of("KOD", "Kod", 40, true), GridColumn::of("PAR", "Paragraf", 140, true), GridColumn::of("R1", "Plan (R1)", 200),
            GridColumn::of("R4", "Wykonanie (R4)", 200), GridColumn::of("U", "U", 15, true)};
}

OpisCialaRb3x OpisRb34()
{
    OpisCialaRb3x o = OpisCialaRb3x::Formy(QStringLiteral("RB34"),
                                           QStringLiteral("Sprawozdanie z wykonania planów finansowych środków specjalnych"));
    o.dodajWierszPrzyF5 = false;
    o.bezR5 = true;
    o.klasyfikacja = true;
    // As QVRB34's PAR: the control number of a chapter summary in the ministry's mode passes 7 digits.
    o.dlugoscPar = 10;
    o.wysokoscWolnych = 169;
    o.wierszeA1 = {{"H", "", Okres::Zawsze}, {"K", "150", Okres::Zawsze}, {"L", "190", Okres::Zawsze}};
    o.wierszeB1 = {{"N", "", Okres::Zawsze}, {"P", "150", Okres::Zawsze}, {"S", "190", Okres::Zawsze}};
    o.wyszczegolnienie = &PodajWyszczegolnienieRB34;
    o.kolumnyA = KolumnyWolneRb34(41, o.flagaPar4 ? 120 : 140);
    o.kolumnyA1 = KolumnySumRb34();
    o.kolumnyB = KolumnyWolneRb34(40, 120);
    o.kolumnyB1 = KolumnySumRb34();
    o.stale = {{"TabSheetC", QStringLiteral("C. Stan"), QStringLiteral("C. Stan na początek i koniec\r\nokresu sprawozdawczego"), "GridC",
                "TblC",
                {{"W", "020", Okres::Zawsze}, {"W", "021", Okres::Od20060601}, {"W", "022", Okres::Od20060601}, {"W", "040", Okres::Zawsze}},
                {GridColumn::of("KOD", "Kod", 33, true), GridColumn::of("PAR", "Symbol", 45, true),
                 GridColumn::of("WYSZ", "Wyszczególnienie", 297, true), GridColumn::of("R1", "początek okresu", 100),
                 GridColumn::of("R4", "koniec okresu", 100), GridColumn::of("U", "U", 15, true)}}};
    return o;
}

const QString kParametrSum = QStringLiteral("SUMY_ROZP");

} // namespace

QPointer<TfrmInpRB34QV> frmInpRB34QV;

TfrmInpRB34QV::TfrmInpRB34QV(QWidget* parent) : TfrmInpRB32QV(OpisRb34(), "150", "150", parent)
{
    setObjectName(QStringLiteral("frmInpRB34QV"));
    // Unlike Rb-32: the template of the period's date, the group's sums, the workbook.
    SzablonBezWersji = false;
    SumyGrupy = true;
    MaZeszyt = true;
    ArkuszBezSzerokosci = true;
    ZeszytZawsze = true;
    // Rb-32's symbol of the plan row has no place here.
    Ed_TYPJST->hide();
    // Unlike Rb-32's "Podgląd": "&Drukuj" with its menu.
    UstawMenuDrukowania();
    btnSumy->setFixedWidth(113);
    btnSumy->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnSumaryczne = new QPushButton(QStringLiteral("Sumaryczne"), btnSumy->parentWidget());
    btnSumaryczne->setObjectName(QStringLiteral("btnSumaryczne"));
    if (auto* uklad = qobject_cast<QBoxLayout*>(btnSumy->parentWidget()->layout()))
        uklad->addWidget(btnSumaryczne);
    connect(btnSumaryczne, &QPushButton::clicked, this, [this] { WykonajAkcjeOkna([this] { btnSumaryczneClick(); }); });
    WszystkieRozdzialy = WartoscPlanu("VAL1") == QLatin1String("0");
    UstawPodpisSum();
    resize(842, 520);
}

QString TfrmInpRB34QV::WartoscPlanu(const char* pole) const
{
    const TdtmSprawQV* m = Modul ? Modul : static_cast<TdtmSprawQV*>(dtmSprawQV_RB);
    if (!m || !m->rxqrQVSprawPlan->Active() || m->rxqrQVSprawPlan->IsEmpty())
        return QString();
    return m->rxqrQVSprawPlan->FieldByName(QString::fromLatin1(pole)).AsString().trimmed();
}

// ---- the sums mode -------------------------------------------------------------------------------

QString TfrmInpRB34QV::PodpisPrzyciskuSum(bool autoSum, bool wgRozporzadzenia)
{
    if (!autoSum)
        return QStringLiteral("sumy nie liczone");
    return wgRozporzadzenia ? QStringLiteral("sumy według rozp") : QStringLiteral("sumy według bestii");
}

void TfrmInpRB34QV::UstawPodpisSum()
{
    btnSumy->setText(PodpisPrzyciskuSum(AutoSum, SumyWgRozporzadzenia));
}

db::DataSet* TfrmInpRB34QV::ParametrSum() const
{
    if (!Modul)
        return nullptr;
    db::MemTable* p = Modul->MemSprawozdparams;
    if (!p->Active())
        return nullptr;
    for (p->First(); !p->Eof(); p->Next())
        if (p->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed() == kParametrSum)
            return p;
    p->Append();
    p->FieldByName(QStringLiteral("NAZWA")).SetAsString(kParametrSum);
    p->FieldByName(QStringLiteral("OPIS")).SetAsString(QStringLiteral("sumy według rozporządzenia"));
    p->Post();
    return p;
}

void TfrmInpRB34QV::WczytajTrybSum()
{
    db::DataSet* p = ParametrSum();
    if (!p)
        return;
    const QString wartosc = p->FieldByName(QStringLiteral("WARTOSC")).AsString().trimmed();
    if (wartosc.isEmpty()) {
        // Not chosen yet: an open report takes the ministry's mode, an approved one is shown in the
        // regulation's and keeps its empty value.
        if (CzyMoznaEdytowac()) {
            p->Edit();
            p->FieldByName(QStringLiteral("WARTOSC")).SetAsString(QStringLiteral("0"));
            p->Post();
            SumyWgRozporzadzenia = false;
        } else {
            SumyWgRozporzadzenia = true;
        }
        return;
    }
    SumyWgRozporzadzenia = wartosc == QLatin1String("1");
}

void TfrmInpRB34QV::ZapiszTrybSum()
{
    db::DataSet* p = ParametrSum();
    if (!p)
        return;
    p->Edit();
    p->FieldByName(QStringLiteral("WARTOSC")).SetAsString(SumyWgRozporzadzenia ? QStringLiteral("1") : QStringLiteral("0"));
    p->Post();
}

void TfrmInpRB34QV::btnSumyClick(bool)
{
    bool wlacz = true;
    if (!AutoSum)
        SumyWgRozporzadzenia = false;
    else if (!SumyWgRozporzadzenia)
        SumyWgRozporzadzenia = true;
    else
        wlacz = false;
    ZapiszTrybSum();
    TfrmInpRb3xCialo::btnSumyClick(wlacz);
    UstawPodpisSum();
}

// ---- filling ---------------------------------------------------------------------------------------

void TfrmInpRB34QV::WypelnijZakladki(db::DataSet& zrodlo)
{
    WszystkieRozdzialy = WartoscPlanu("VAL1") == QLatin1String("0");
    TfrmInpRb3xCialo::WypelnijZakladki(zrodlo);
    WczytajTrybSum();
    UstawPodpisSum();
}

void TfrmInpRB34QV::UstawEdycjeZakladek(bool edycja)
{
    TfrmInpRb3xCialo::UstawEdycjeZakladek(edycja);
    // A chapter report's rows all carry the plan row's chapter.
    for (ui::DataGrid* g : {GridA, GridB})
        for (int k : {1, 2})
            g->setColumnVisible(k, WszystkieRozdzialy);
    // The sums mode may be switched wherever the report may be edited.
    btnSumy->setEnabled(CzyMoznaEdytowac() && !Sumaryczne);
    UstawPodpisSum();
}

void TfrmInpRB34QV::UstawPrzyciski()
{
    TfrmInpRb3xCialo::UstawPrzyciski();
    if (btnSumaryczne) {
        btnSumaryczne->setVisible(WszystkieRozdzialy && !CzyRB34TylkoSumaryczne());
        btnSumaryczne->setEnabled(CzyMoznaEdytowac());
    }
    if (btnSumy)
        btnSumy->setEnabled(CzyMoznaEdytowac() && !Sumaryczne);
}

void TfrmInpRB34QV::btnSumaryczneClick()
{
    if (PokazKomunikat(QStringLiteral("Czy chcesz wczytać dane ze sprawozdań cząstkowych?"), 0x8 | 0x20) != mrTak)
        return;
    TdtmSprawQV_RB* m = ModulRB();
    if (!m || !Wersje || Wersje->IsEmpty())
        return;
    if (!m->SumujCzesciRB34(Wersje->FieldByName(QStringLiteral("ROK")).AsString(), Wersje->FieldByName(QStringLiteral("OKRES")).AsString(),
                            Wersje->FieldByName(QStringLiteral("ID_QV")).AsInteger()))
        return;
    // The summed control rows stand as summed until the next automatic computation.
    {
        BezObslugiZdarzen wylaczone(*this);
        WypelnijZakladki(*m->MemRB34);
    }
    UstawZmiany(true);
}

// ---- sums --------------------------------------------------------------------------------------

qint64 TfrmInpRB34QV::LiczbaKontrolna(db::MemTable* wolne)
{
    // In index order; the chapter counts on its first row (by the regulation) or on every row (by
    // the ministry's system). A chapter that is not a number counts 0.
    qint64 n = 0;
    bool pierwszy = true;
    qint64 dzial = 0, rozdzial = 0;
    for (wolne->First(); !wolne->Eof(); wolne->Next()) {
        const qint64 d = rb3x::Liczba(wolne->FieldByName(QStringLiteral("DZIAL")).AsString());
        const qint64 r = rb3x::Liczba(wolne->FieldByName(QStringLiteral("ROZDZIAL")).AsString());
        if (pierwszy || d != dzial || r != rozdzial || !SumyWgRozporzadzenia) {
            n += d + r;
            dzial = d;
            rozdzial = r;
            pierwszy = false;
        }
        n += rb3x::Liczba(wolne->FieldByName(QStringLiteral("PAR")).AsString().trimmed() +
                          wolne->FieldByName(QStringLiteral("PAR4")).AsString().trimmed());
    }
    return n;
}

// ---- the sheet ---------------------------------------------------------------------------------

// A paragraph section: its title, the titles of the seven cells of its rows (in a chapter report too,
// whose grids hide the chapter), every row of the code, then its fixed rows.
void TfrmInpRB34QV::SekcjaParagrafow(TEksportXlsx& zeszyt, const QString& tytul, const QString& kod,
                                     std::initializer_list<std::pair<const char*, const char*>> stale)
{
    zeszyt.NowyWiersz();
    zeszyt.DodajTekst(tytul);
    zeszyt.ZakonczWiersz();
    zeszyt.NowyWiersz();
    for (const char* t : {"Kod", "DZIAL", "ROZDZIAL", "Paragraf", " ", "Plan (R1)", "Wykonanie (R4)"}) {
        zeszyt.DodajTekst(QString::fromUtf8(t));
        zeszyt.PominKomorke();
    }
    zeszyt.ZakonczWiersz();
    db::MemTable* pamiec = TabelaSprawozdania();
    const int styl = zeszyt.StylKsiegowy();
    for (pamiec->First(); !pamiec->Eof(); pamiec->Next()) {
        if (pamiec->FieldByName(QStringLiteral("KOD")).AsString() != kod)
            continue;
        zeszyt.NowyWiersz();
        for (const char* pole : {"KOD", "DZIAL", "ROZDZIAL", "PAR", "PAR4"}) {
            zeszyt.DodajTekst(pamiec->FieldByName(QString::fromLatin1(pole)).AsString().trimmed());
            zeszyt.PominKomorke();
        }
        for (const char* pole : {"R1", "R4"}) {
            zeszyt.DodajLiczbeStyl(styl, pamiec->FieldByName(QString::fromLatin1(pole)).AsFloat());
            zeszyt.PominKomorke();
        }
        zeszyt.ZakonczWiersz();
    }
    WierszeStale(zeszyt, stale);
}

void TfrmInpRB34QV::ZapiszSekcjeArkusza(TEksportXlsx& zeszyt)
{
    ZapiszSekcje([&] {
        SekcjaParagrafow(zeszyt, QStringLiteral("A.Przychody"), QStringLiteral("G"), {{"H", ""}, {"K", "150"}, {"L", "190"}});
        SekcjaParagrafow(zeszyt, QStringLiteral("B.Koszty"), QStringLiteral("M"), {{"N", ""}, {"P", "150"}, {"S", "190"}});
        TytulSekcji(zeszyt, QStringLiteral("C.Stan"), GridC);
        WierszeZTekstem(zeszyt, QStringLiteral("W"));
    });
}

// ---- the opener ----------------------------------------------------------------------------------

void OtworzInpRB34(bool ZBufora, int Podtyp, int Kontekst)
{
    OtworzOknoRb3x<TfrmInpRB34QV>(QStringLiteral("RB34"), frmInpRB34QV, ZBufora, Podtyp, Kontekst, false, [ZBufora](TfrmInpRB34QV& forma) {
        if (forma.WszystkieRozdzialy || !CzyRB34TylkoSumaryczne())
            return true;
        PokazKomunikat(QStringLiteral("Ustawienia w programie zabraniają edycji sprawozdań RB34 dla określonego działu i rozdziału. "
                                      "Edytuj sprawozdanie sumaryczne"),
                       0x2);
        // The import wizard's path shows it, read-only there anyway.
        return ZBufora;
    });
}
