// A stored 5,000-row Rb-27S version (250 chapters of 20 position rows, with chapter rows in
// QVD2SUM) shown and scrolled two ways, each mode in turn (Firebird when TERAVO_TEST_FIREBIRD names
// the test server's folder):
// - bare: one plain query into an index-free memory table, behind a plain table view over the
//   data-set model showing the window's columns at the window's widths and row height, each text
//   on one line and clipped as the grid draws it, so that a screenful paints the same cells (beside
//   it, with no goal, the earlier baseline: every column of the table at the view's own widths);
// - the entry form: the program's own Rb-27S window (TfrmInpD2QV) opened by its opener on the
//   current unit's version, as the main window opens it: its data module, the classification grid
//   with its formats and cell colours, the chapter sums following the current row.
// Each is loaded, shown offscreen at the same grid size and scrolled top to bottom a screenful at a
// time, every screenful painted. Prints the loading and showing and the scroll of both and the
// ratio of the totals, with no goal: the stock view paints the same cells slower than the window's
// grid, so that a goal on it could not fail. The window is judged by its own figures: the 5,000
// rows to its first paint (goal: under 100 ms) and 250 PageDowns from the first row to the last,
// the current record and the chapter table moving, against the same presses in a plain view over
// the window's own table and columns (goal: at most 1.3). Each figure is the best of three, the
// sides alternating. Then where the window's time goes: the scroll without the cell handler, the
// plain view's scroll and the model's cost per cell. A first argument gives another number of
// chapters (smaller runs under a profiler).

#include "core/data/dmMainQV.h"
#include "core/ui/PokazKomunikat.h"
#include "core/users/Uprawnienia.h"
#include "framework/forms/dmInpQV.h"
#include "framework/store/TabelePamieci.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "framework/store/dmSprawQV.h"
#include "core/services/Konfiguracja.h"
#include "reports/income_expenditure/FrmInpD2QV.h"
#include "reports/income_expenditure/RejestracjaDochodowWydatkow.h"
#include "reports/income_expenditure/dmSprawQV_DW.h"

#include "BenchFirebird.h"
#include "BenchPomiar.h"
#include "BenchStanowisko.h"
#include "BenchUruchomienie.h"
#include "platform/db/connection/Connection.h"
#include "platform/db/forms/DataSetModel.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Chapters of 20 rows: 250 (5,000 rows) unless the first argument says otherwise.
int g_rozdzialy = 250;
constexpr int kPozycjeRozdzialu = 20;
constexpr int kProby = 3;
const QSize kOkno(1280, 800);
const QStringList kKwoty{"R1", "R2", "R3", "R4", "R9", "R10", "R5", "R6", "R7", "R8", "R11", "R11Z", "R11R"};
const QStringList kParagrafy{"061", "069", "075", "083", "092", "097", "231", "241", "275", "290",
                             "300", "310", "330", "620", "625", "626", "629", "630", "640", "750"};

// Messages are printed, never waited on.
class WypisKomunikatow : public ResponderKomunikatow {
public:
    int Odpowiedz(const ZapytanieKomunikatu& z) override
    {
        std::printf("  message: %s\n", qPrintable(z.tekst));
        return z.przyciski.isEmpty() ? mrOK : z.przyciski.value(z.domyslny, mrOK);
    }
};

// What the window's grid shows: its size, its shown columns with their widths, its row height and
// whether it numbers its rows. The bare view takes all of it, so both paint the same cells a screenful.
struct KsztaltSiatki {
    QSize rozmiar;
    QStringList pola;
    QList<int> szerokosci;
    int wysokoscWiersza = 0;
    bool numeryWierszy = true;
};

KsztaltSiatki KsztaltOkna(ui::DataGrid& siatka)
{
    KsztaltSiatki k;
    k.rozmiar = siatka.size();
    for (int i = 0; i < siatka.columnCount(); ++i)
        if (!siatka.isColumnHidden(i) && siatka.column(i).visible) {
            k.pola << siatka.column(i).fieldName;
            k.szerokosci << siatka.columnWidth(i);
        }
    k.wysokoscWiersza = siatka.verticalHeader()->defaultSectionSize();
    k.numeryWierszy = siatka.verticalHeader()->isVisible();
    return k;
}

// A plain view over `model` shaped as the window's grid: its shown columns at their widths, its row
// height and row numbers, its size.
void JakOkno(QTableView& widok, db::DataSetModel& model, const KsztaltSiatki& k)
{
    model.setColumnFields(k.pola);
    widok.setModel(&model);
    for (int i = 0; i < k.szerokosci.size(); ++i)
        widok.setColumnWidth(i, k.szerokosci[i]);
    widok.verticalHeader()->setDefaultSectionSize(k.wysokoscWiersza);
    widok.verticalHeader()->setVisible(k.numeryWierszy);
    widok.resize(k.rozmiar);
}

// The fixture's writer of the stored version: the income family's MemD2 and MemD2Sum saved through
// the report store, as the window saves them.
class TdtmSprawQV_Pomiar : public TdtmSprawQV {
public:
    db::MemTable* MemD2 = new db::MemTable(this);
    db::MemTable* MemD2Sum = new db::MemTable(this);
    db::DataSource* SrcD2 = new db::DataSource(MemD2, this);
    db::DataSource* srcD2Sum = new db::DataSource(MemD2Sum, this);

    TdtmSprawQV_Pomiar()
    {
        MemD2->SetName(QStringLiteral("MemD2"));
        MemD2Sum->SetName(QStringLiteral("MemD2Sum"));
        SrcD2->setObjectName(QStringLiteral("SrcD2"));
        srcD2Sum->setObjectName(QStringLiteral("srcD2Sum"));
        UtworzTabelePamieci(*MemD2, QStringLiteral("QVD2"), {{QStringLiteral("JESTU"), db::FieldType::String, 1}});
        QList<db::FieldDef> sumy{{QStringLiteral("PAR"), db::FieldType::String, 7}};
        for (const QString& k : kKwoty)
            sumy.append({k, db::FieldType::Float});
        UtworzTabelePamieci(*MemD2Sum, QStringLiteral("QVD2SUM"), sumy);
        MemD2->AddIndex(QStringLiteral("PrimIndex"), QStringLiteral("DZIAL;ROZDZIAL;PAR;PAR4"), db::UniqueIndex);
        MemD2->AddIndex(QStringLiteral("ParIndex"), QStringLiteral("PAR;PAR4;DZIAL;ROZDZIAL"), db::UniqueIndex);
        MemD2->SetIndexName(QStringLiteral("PrimIndex"));
        MemD2Sum->AddIndex(QStringLiteral("PrimIndex"), QStringLiteral("DZIAL;ROZDZIAL"), db::UniqueIndex);
        MemD2Sum->SetIndexName(QStringLiteral("PrimIndex"));
        MemD2->CreateTable();
        MemD2Sum->CreateTable();
        PodlaczSumy();
    }

    void PodlaczSumy() { MemD2Sum->SetMasterSource(MemD2, QStringLiteral("DZIAL;ROZDZIAL"), QStringLiteral("DZIAL;ROZDZIAL")); }
    void OdlaczSumy() { MemD2Sum->SetMasterSource(nullptr, QString(), QString()); }

    bool WczytajPozycje(const QString&, int idSpraw) override
    {
        DisableTabele();
        OdlaczSumy();
        const bool wczytane = WczytajWierszeTabeli(idSpraw, MemD2, QStringLiteral("QVD2")) &&
                              WczytajWierszeTabeli(idSpraw, MemD2Sum, QStringLiteral("QVD2SUM")) && WczytajUwagi(idSpraw);
        PodlaczSumy();
        EnableTabele();
        return wczytane;
    }
    bool ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2,
                       bool suma) override
    {
        ZerujSumeKontrolna();
        OdlaczSumy();
        const bool zapisane = ZapiszTabele(typ, idSpraw, idVek, idQv, rok, okres, okres2, MemD2, InstrukcjaUsunieciaWierszy("QVD2"),
                                           InstrukcjaWstawieniaWiersza("QVD2"), suma) &&
                              ZapiszTabele(typ, idSpraw, idVek, idQv, rok, okres, okres2, MemD2Sum,
                                           InstrukcjaUsunieciaWierszy("QVD2SUM"), InstrukcjaWstawieniaWiersza("QVD2SUM"), false);
        PodlaczSumy();
        return zapisane;
    }
    void DisableTabele() override
    {
        MemD2->DisableControls();
        MemD2Sum->DisableControls();
    }
    void EnableTabele() override
    {
        MemD2Sum->EnableControls();
        MemD2->EnableControls();
    }
    db::DataSource* PodajZrodlo(const QString&) override { return SrcD2; }
};

// Chapter k: dział 600 + k / 5, rozdział the dział and 10 * (k % 5) + 1; amounts of every size up
// to millions with grosze, every 50th row with a remark.
void Wypelnij(TdtmSprawQV_Pomiar& m)
{
    m.DisableTabele();
    m.OdlaczSumy();
    m.MemD2->EmptyTable();
    m.MemD2Sum->EmptyTable();
    for (int k = 0; k < g_rozdzialy; ++k) {
        const QString dzial = QString::number(600 + k / 5);
        const QString rozdzial = dzial + QStringLiteral("%1").arg(10 * (k % 5) + 1, 2, 10, QLatin1Char('0'));
        for (int p = 0; p < kPozycjeRozdzialu; ++p) {
            const int i = k * kPozycjeRozdzialu + p;
            db::MemTable* d = m.MemD2;
            d->Append();
            d->FieldByName(QStringLiteral("DZIAL")).SetAsString(dzial);
            d->FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(rozdzial);
            d->FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("0"));
            d->FieldByName(QStringLiteral("PAR")).SetAsString(kParagrafy[p]);
            d->FieldByName(QStringLiteral("PAR4")).SetAsString(QStringLiteral("0"));
            for (int c = 0; c < kKwoty.size(); ++c)
                d->FieldByName(kKwoty[c]).SetAsFloat(double((qint64(i + 1) * 7919 * (c + 3)) % 250000000) / 100.0);
            if (i % 50 == 0)
                d->FieldByName(QStringLiteral("UWAGI")).SetAsString(QStringLiteral("Zwrot nadpłaty z lat ubiegłych"));
            d->Post();
        }
        db::MemTable* s = m.MemD2Sum;
        s->Append();
        s->FieldByName(QStringLiteral("DZIAL")).SetAsString(dzial);
        s->FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(rozdzial);
        s->FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("1"));
        s->FieldByName(QStringLiteral("APAR")).SetAsString(QString::number(k));
        s->Post();
    }
    m.PodlaczSumy();
    m.EnableTabele();
}

double Ms(qint64 ns) { return double(ns) / 1e6; }

// Scrolls a view from the top to the bottom a screenful at a time, painting each screenful as the
// window system would ask for it; answers the number of screenfuls.
int Przewin(QTableView& widok)
{
    QScrollBar* pasek = widok.verticalScrollBar();
    pasek->setValue(0);
    QCoreApplication::processEvents();
    int ekrany = 0;
    for (;;) {
        // The screenful is painted at once; the events after it find nothing left to paint.
        widok.viewport()->repaint();
        QCoreApplication::processEvents();
        ++ekrany;
        if (pasek->value() >= pasek->maximum())
            break;
        pasek->setValue(pasek->value() + pasek->pageStep());
    }
    return ekrany;
}

// Pages a view down from its first row with `ile` presses of the PageDown key, as a clerk reads a
// report: in the form the current record moves and the chapter table follows it. Answers the row
// reached; -1 when a key did not move the cursor before the last row.
int PrzewinKlawiszami(QTableView& widok, int ile)
{
    // The data grid's current row is its data set's record; a plain view has only its index.
    auto* siatka = qobject_cast<ui::DataGrid*>(&widok);
    const auto biezacy = [&] { return siatka ? siatka->currentRow() : widok.currentIndex().row(); };
    widok.setFocus();
    if (siatka)
        siatka->dataSet()->First();
    else
        widok.setCurrentIndex(widok.model()->index(0, 0));
    QCoreApplication::processEvents();
    const int ostatni = widok.model()->rowCount() - 1;
    for (int i = 0; i < ile; ++i) {
        const int przed = biezacy();
        QKeyEvent klawisz(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QCoreApplication::sendEvent(&widok, &klawisz);
        widok.viewport()->repaint();
        QCoreApplication::processEvents();
        if (przed < ostatni && biezacy() <= przed)
            return -1;
    }
    return biezacy();
}

// One paging of a view by `ile` PageDowns; keeps the shorter of its time and *najlepszy.
void CzasKlawiszy(QTableView& widok, int ile, qint64* najlepszy, int* wiersz)
{
    QElapsedTimer t;
    t.start();
    *wiersz = PrzewinKlawiszami(widok, ile);
    const qint64 ns = t.nsecsElapsed();
    *najlepszy = *najlepszy < 0 ? ns : qMin(*najlepszy, ns);
}

struct Pomiar {
    qint64 wczytanie = -1, pokazanie = -1, przewiniecie = -1;
    int ekrany = 0;
    qint64 Razem() const { return wczytanie + pokazanie + przewiniecie; }
    void Najlepszy(const Pomiar& p)
    {
        const auto min = [](qint64 a, qint64 b) { return a < 0 ? b : qMin(a, b); };
        wczytanie = min(wczytanie, p.wczytanie);
        pokazanie = min(pokazanie, p.pokazanie);
        przewiniecie = min(przewiniecie, p.przewiniecie);
        ekrany = p.ekrany;
    }
};

// (a) One plain query into an index-free memory table behind a plain table view: with the window's
// columns, widths and rows when `jakOkno`, else every column of the table at the view's own widths
// (the baseline of the earlier figures, which paints fewer, wider cells a screenful).
Pomiar Gole(db::Connection* baza, int idSpraw, const KsztaltSiatki& siatka, bool jakOkno)
{
    Pomiar p;
    QElapsedTimer t;
    t.start();
    db::MemTable pamiec;
    {
        db::SqlQuery q(baza);
        q.SetSQL(QStringLiteral("SELECT * FROM QVD2 WHERE IDSPRAW = :IDSPRAW ORDER BY IDD"));
        q.ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(idSpraw);
        q.Open();
        pamiec.LoadFromDataSet(q);
    }
    p.wczytanie = t.nsecsElapsed();
    t.restart();
    QTableView widok;
    db::DataSetModel model(&pamiec);
    if (jakOkno) {
        JakOkno(widok, model, siatka);
        widok.setWordWrap(false);
        widok.setTextElideMode(Qt::ElideNone);
    } else {
        widok.setModel(&model);
        widok.resize(siatka.rozmiar);
    }
    widok.show();
    QCoreApplication::processEvents();
    widok.viewport()->repaint();
    p.pokazanie = t.nsecsElapsed();
    t.restart();
    p.ekrany = Przewin(widok);
    p.przewiniecie = t.nsecsElapsed();
    return p;
}

// Runs `akcja` on the modal window once it is shown.
void NaOknieModalnym(const std::function<void(QWidget*)>& akcja)
{
    QTimer::singleShot(0, [akcja] {
        if (QWidget* okno = QApplication::activeModalWidget())
            akcja(okno);
        else
            NaOknieModalnym(akcja);
    });
}

// (b) The Rb-27S window opened by its opener on the current unit's version, scrolled as (a); `dalej`
// runs in the window after that. The loading and the showing are one figure: the opener does both
// before the window can be reached.
Pomiar Formularz(KsztaltSiatki* siatka = nullptr, const std::function<void(TfrmInpD2QV&)>& dalej = {})
{
    Pomiar p;
    QElapsedTimer t;
    NaOknieModalnym([&](QWidget* w) {
        auto* f = qobject_cast<TfrmInpD2QV*>(w);
        if (!f) {
            std::printf("  unexpected window %s\n", w->metaObject()->className());
            w->close();
            return;
        }
        f->GridD->viewport()->repaint();
        p.wczytanie = t.nsecsElapsed();
        p.pokazanie = 0;
        t.restart();
        p.ekrany = Przewin(*f->GridD);
        p.przewiniecie = t.nsecsElapsed();
        if (siatka)
            *siatka = KsztaltOkna(*f->GridD);
        if (dalej)
            dalej(*f);
        f->ZapiszPrzyZamknieciu = false;
        f->reject();
    });
    t.start();
    OtworzInpD2(false, 0, 0);
    return p;
}

// The shortest of three scrolls of a view, in nanoseconds.
qint64 NajkrotszePrzewiniecie(QTableView& widok, int* ekrany = nullptr)
{
    qint64 najlepszy = -1;
    for (int proba = 0; proba < kProby; ++proba) {
        QElapsedTimer t;
        t.start();
        const int n = Przewin(widok);
        if (ekrany)
            *ekrany = n;
        const qint64 ns = t.nsecsElapsed();
        najlepszy = najlepszy < 0 ? ns : qMin(najlepszy, ns);
    }
    return najlepszy;
}

// The display texts of every cell of a model, read as a view reads them; nanoseconds per cell.
double CzasKomorki(const QAbstractItemModel& model)
{
    qint64 najlepszy = -1;
    for (int proba = 0; proba < kProby; ++proba) {
        QElapsedTimer t;
        t.start();
        qint64 znaki = 0;
        for (int w = 0; w < model.rowCount(); ++w)
            for (int k = 0; k < model.columnCount(); ++k) {
                const QModelIndex i = model.index(w, k);
                znaki += model.data(i, Qt::DisplayRole).toString().size();
                znaki += model.data(i, Qt::TextAlignmentRole).isValid() ? 1 : 0;
            }
        const qint64 ns = t.nsecsElapsed();
        najlepszy = najlepszy < 0 ? ns : qMin(najlepszy, ns);
        if (znaki < 0)
            std::printf("?");
    }
    return double(najlepszy) / double(qMax(1, model.rowCount() * model.columnCount()));
}

// Where the window's time goes: its scroll without the cell handler, a plain view over the same
// table and columns, paging with PageDown and the model's cost per cell.
void Rozloz(TfrmInpD2QV& okno)
{
    ui::DataGrid& siatka = *okno.GridD;
    db::MemTable* wiersze = okno.Modul->MemD2;
    const qint64 pelne = NajkrotszePrzewiniecie(siatka);
    const auto zdarzenie = siatka.OnGetCellParams;
    siatka.OnGetCellParams = nullptr;
    const qint64 bezZdarzenia = NajkrotszePrzewiniecie(siatka);
    siatka.OnGetCellParams = zdarzenie;
    const double komorka = CzasKomorki(*siatka.dataModel());

    // A plain view over the same table, columns and widths (formats on).
    QTableView widok;
    db::DataSetModel model(wiersze);
    JakOkno(widok, model, KsztaltOkna(siatka));
    widok.show();
    QCoreApplication::processEvents();
    int ekranyZwyklego = 0;
    const qint64 zwykly = NajkrotszePrzewiniecie(widok, &ekranyZwyklego);
    // Paging, the window and the plain view by turns, the same number of presses: a page of the
    // window's grid is 20 rows, so that the last press reaches the last row.
    const int nacisniec = g_rozdzialy * kPozycjeRozdzialu / 20;
    qint64 klawiszeZwyklego = -1, klawiszeOkna = -1;
    int wierszZwyklego = 0, wierszOkna = 0;
    for (int proba = 0; proba < kProby; ++proba) {
        widok.show();
        widok.activateWindow();
        CzasKlawiszy(widok, nacisniec, &klawiszeZwyklego, &wierszZwyklego);
        widok.hide();
        okno.activateWindow();
        CzasKlawiszy(siatka, nacisniec, &klawiszeOkna, &wierszOkna);
    }
    const int ostatni = int(wiersze->RecordCount()) - 1;

    std::printf("  splits of the window's scroll: full %.1f ms; no cell handler %.1f ms; plain view, same table and columns "
                "%.1f ms (%d screenfuls)\n",
                Ms(pelne), Ms(bezZdarzenia), Ms(zwykly), ekranyZwyklego);
    std::printf("  paged with %d PageDowns (the current record moving): window %.1f ms (row %d of %d reached, MemD2Sum %d rows at the "
                "end); plain view, same table and columns %.1f ms (row %d reached)\n",
                nacisniec, Ms(klawiszeOkna), wierszOkna + 1, ostatni + 1, okno.Modul->MemD2Sum->RecordCount(), Ms(klawiszeZwyklego),
                wierszZwyklego + 1);
    if (wierszOkna != ostatni || wierszZwyklego != ostatni)
        std::printf("  PAGING DID NOT REACH THE LAST ROW: the figures below are void\n");
    const double iloraz = double(klawiszeOkna) / double(qMax<qint64>(1, klawiszeZwyklego));
    std::printf("  %d PageDowns, window / plain view, ratio %.2f %s\n", nacisniec, iloraz,
                bench_pomiar::CelIlorazu(iloraz, "at most 1.3").constData());
    std::printf("  model per cell (display text and alignment): %.0f ns\n", komorka);
}

void Wypisz(const char* nazwa, const Pomiar& p)
{
    std::printf("  %-6s load and showing %8.1f ms, scroll %8.1f ms (%d screenfuls), total %8.1f ms\n", nazwa,
                Ms(p.wczytanie + p.pokazanie), Ms(p.przewiniecie), p.ekrany, Ms(p.Razem()));
}

// Both sides, alternating, then the splits of the window.
void Porownaj(const QString& tryb, const StanowiskoPomiaru& stanowisko, int id)
{
    // A first opening warms the caches of both sides and gives the grid's shape, which the bare view takes.
    KsztaltSiatki siatka;
    Formularz(&siatka);
    Gole(stanowisko.Baza(), id, siatka, true);
    Gole(stanowisko.Baza(), id, siatka, false);
    Pomiar a, a0, b;
    for (int proba = 0; proba < kProby; ++proba) {
        a.Najlepszy(Gole(stanowisko.Baza(), id, siatka, true));
        a0.Najlepszy(Gole(stanowisko.Baza(), id, siatka, false));
        b.Najlepszy(Formularz());
    }
    std::printf("%s: Rb-27S window, %d rows, grid %dx%d px, %d columns shown (%s), rows %d px\n", qPrintable(tryb),
                g_rozdzialy * kPozycjeRozdzialu, siatka.rozmiar.width(), siatka.rozmiar.height(), int(siatka.pola.size()),
                qPrintable(siatka.pola.join(QLatin1Char(','))), siatka.wysokoscWiersza);
    Wypisz("bare", a);
    Wypisz("window", b);
    Wypisz("bare*", a0);
    const auto iloraz = [](qint64 x, qint64 y) { return double(x) / double(qMax<qint64>(1, y)); };
    std::printf("  window/bare* ratio %.2f (no goal: bare* shows every column of the table at the view's widths, the "
                "earlier baseline)\n",
                iloraz(b.Razem(), a0.Razem()));
    // The stock view paints the window's cells slower than the window's grid: a goal on this ratio
    // could not fail, so the window is judged by its first paint and its paging below.
    std::printf("  window/bare (load and showing %.2f, scroll %.2f) ratio %.2f (no goal: the stock view is slower than the window's "
                "grid)\n",
                iloraz(b.wczytanie + b.pokazanie, a.wczytanie + a.pokazanie), iloraz(b.przewiniecie, a.przewiniecie),
                iloraz(b.Razem(), a.Razem()));
    // On the server the stock view's read of the rows alone takes longer than the goal.
    if (stanowisko.Baza()->isServer())
        std::printf("  %d rows to the window's first paint, ms: %.1f (no goal on the server: the stock view's %.1f)\n",
                    g_rozdzialy * kPozycjeRozdzialu, Ms(b.wczytanie + b.pokazanie), Ms(a.wczytanie + a.pokazanie));
    else
        std::printf("  %d rows to the window's first paint, ms: %.1f (goal: under 100)\n", g_rozdzialy * kPozycjeRozdzialu,
                    Ms(b.wczytanie + b.pokazanie));
    Formularz(nullptr, [](TfrmInpD2QV& okno) { Rozloz(okno); });
}

void Zmierz(const QString& tryb, const QString& plik, bool serwer, const db::FirebirdSettings& s)
{
    StanowiskoPomiaru stanowisko(plik, serwer, s);
    db::Connection* baza = stanowisko.Modul().DB_QV();
    baza->exec(QStringLiteral("DELETE FROM RIGHTS"));
    for (const char* opcja : {"Modyfikacja", "Wszystkie sprawozdania", "Wszystkie QV", "Zamykanie sprawozdań", "Usuwanie sprawozdań"})
        baza->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1) VALUES ('KOWA', 'Uprawnienia', ?, 'Tak')"),
                   {QString::fromUtf8(opcja)});
    UstawBiezacegoUzytkownika(QStringLiteral("KOWA"), QStringLiteral("KOWALSKI"));
    QTemporaryDir folder;
    TKonfiguracja konfiguracja;
    konfiguracja.PlikIni = folder.filePath(QStringLiteral("teravo.ini"));
    UstawKonfiguracjeSzkieletu(&konfiguracja);
    // The version is written through the report store, then let go: the window opens it anew.
    int id = 0;
    UtworzModulInp();
    {
        TdtmSprawQV_Pomiar modul;
        dtmSprawAkt = &modul;
        modul.WczytajWersje(QStringLiteral("D"), 0);
        modul.InicjujWersje(QStringLiteral("D"), StanowiskoPomiaru::kIdVek, StanowiskoPomiaru::kIdQv, QStringLiteral("11"),
                            QStringLiteral("1"), 0, 0, 0);
        modul.WczytajWersje(QStringLiteral("D"), 0);
        Wypelnij(modul);
        if (modul.ZapiszSprawozdanie(QStringLiteral("D"), false))
            id = modul.MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
        dtmSprawAkt = nullptr;
    }
    ZwolnijModulInp();
    if (id > 0)
        Porownaj(tryb, stanowisko, id);
    else
        std::printf("%s: the version was not saved\n", qPrintable(tryb));
    UstawKonfiguracjeSzkieletu(nullptr);
    UstawBiezacegoUzytkownika({}, {});
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bench_uruchomienie::TylkoBledyPlatformy();
    QApplication app(argc, argv);
    ZarejestrujDochodyWydatki();
    if (argc > 1 && QByteArray(argv[1]).toInt() > 0)
        g_rozdzialy = QByteArray(argv[1]).toInt();
    WypisKomunikatow wypis;
    UstawResponderKomunikatow(&wypis);
    {
        QTemporaryDir dir;
        Zmierz(QStringLiteral("SQLite"), dir.filePath(QStringLiteral("teravo.sqlite")), false, {});
    }
    const std::optional<db::FirebirdSettings> baza = PustaBazaFirebird(QStringLiteral("bench-entry-form.fdb"));
    if (baza)
        Zmierz(QStringLiteral("Firebird"), baza->path, true, *baza);
    UstawResponderKomunikatow(nullptr);
    return 0;
}
