// The Rb-WS sum rows on the entry window shown offscreen: a report of 400 positions in a five-level
// tree (80 sum rows). Times the recomputation after one posted entry row (PrzeliczPoZapisie) over
// 200 posts, each on another entry row. Beside it, the bare recomputation of the sums a post
// changes, the path from the entry row's parent to the top: one walk over the same MemWS rows adds
// up their children, and they are written deepest first with edit and post, without handlers.
// Prints the ratio and the milliseconds per post. Goals: ratio at most 3, under 20 ms a post.

#include "BenchPomiar.h"
#include "BenchStanowisko.h"
#include "BenchUruchomienie.h"

#include "reports/liabilities_receivables/structural/InpWS.h"
#include "reports/liabilities_receivables/structural/dmSprawQV_WS.h"

#include "platform/db/datasets/MemTable.h"

#include <QApplication>
#include <QHash>

#include <cmath>
#include <cstdio>
#include <vector>

namespace bench_ws_sums {

constexpr int kPoziomy[] = {1, 4, 15, 60};   // the sum rows of each level: 80
constexpr int kWpisow = 320;                 // the entry rows under the lowest sums
constexpr int kPostow = 200;

struct Wezel {
    int id, parent;
};

// The tree in the order of its rows (each parent before its children, depth first).
QList<Wezel> Drzewo()
{
    QHash<int, QList<int>> dzieci;
    QHash<int, int> rodzic;
    int id = 1;
    QList<int> poprzedni{0};
    for (int n : kPoziomy) {
        QList<int> poziom;
        for (int i = 0; i < n; ++i) {
            const int p = poprzedni[i % poprzedni.size()];
            dzieci[p] << id;
            rodzic[id] = p;
            poziom << id++;
        }
        poprzedni = poziom;
    }
    for (int i = 0; i < kWpisow; ++i) {
        const int p = poprzedni[i % poprzedni.size()];
        dzieci[p] << id;
        rodzic[id] = p;
        ++id;
    }
    QList<Wezel> wynik;
    std::function<void(int)> dodaj = [&](int w) {
        for (int d : dzieci.value(w)) {
            wynik.append({d, rodzic[d]});
            dodaj(d);
        }
    };
    dodaj(0);
    return wynik;
}

// The bare recomputation of the path above one entry row: one walk over the rows adds up the
// children of each sum on the path in whole grosze, then the sums are written deepest first with
// edit and post, without handlers, each adding its new amount to the sum above it. `sciezka` holds
// the entry row's parent and every sum above it, nearest first. Answers how many of the sums differ
// from the amounts the rows held before (those the window wrote, when it ran first).
int SciezkaWprost(db::MemTable& t, const QList<int>& sciezka)
{
    const int pId = t.fieldIndex(QStringLiteral("ID_S_SPRPO"));
    const int pParent = t.fieldIndex(QStringLiteral("PARENT"));
    const int pCurr = t.fieldIndex(QStringLiteral("CURR"));
    const int n = int(sciezka.size());
    std::vector<qint64> sumy(size_t(n), 0);
    std::vector<int> wiersze(size_t(n), 0);
    for (int w = 0; w < t.RecordCount(); ++w) {
        const int id = t.valueAt(w, pId).toInt();
        const int parent = t.valueAt(w, pParent).toInt();
        for (int k = 0; k < n; ++k) {
            if (id == sciezka[k])
                wiersze[k] = w;
            // A sum on the path gets its new amount below, when its own sum is known.
            else if (parent == sciezka[k] && (k == 0 || id != sciezka[k - 1]))
                sumy[k] += std::llround(t.valueAt(w, pCurr).toDouble() * 100.0);
        }
    }
    const auto po = t.AfterPost;
    t.AfterPost = nullptr;
    int rozne = 0;
    for (int k = 0; k < n; ++k) {
        if (k > 0)
            sumy[k] += sumy[k - 1];
        rozne += std::llround(t.valueAt(wiersze[k], pCurr).toDouble() * 100.0) != sumy[k] ? 1 : 0;
        t.SetRecNo(wiersze[k] + 1);
        t.Edit();
        t.Fields(pCurr).SetAsFloat(double(sumy[k]) / 100.0);
        t.Post();
    }
    t.AfterPost = po;
    return rozne;
}

void Pomiar(const QString& nazwa, const QString& plik, bool serwer, const db::FirebirdSettings& ustawienia)
{
    if (serwer)
        return;   // the rows are in memory: one storage mode tells it all
    StanowiskoPomiaru st(plik, serwer, ustawienia);
    db::MemTable& stan = *st.Modul().MemMain();
    stan.Edit();
    stan.FieldByName(QStringLiteral("ROK")).SetAsString(QStringLiteral("14"));
    stan.FieldByName(QStringLiteral("OKRES")).SetAsString(QStringLiteral("4"));
    stan.FieldByName(QStringLiteral("DPOCZ")).SetAsDate(QDate(2014, 10, 1));
    stan.FieldByName(QStringLiteral("DKON")).SetAsDate(QDate(2014, 12, 31));
    stan.Post();
    if (!UtworzModulWS())
        return;
    TdtmSprawQV_WS* m = dtmSprawQV_WS;
    db::MemTable& t = *m->MemWS;
    const QList<Wezel> drzewo = Drzewo();
    QList<int> wpisy;
    QSet<int> rodzice;
    for (const Wezel& w : drzewo)
        rodzice.insert(w.parent);
    int kolej = 0, idd = 0;
    for (const Wezel& w : drzewo) {
        t.Append();
        t.FieldByName(QStringLiteral("IDD")).SetAsInteger(++idd);
        t.FieldByName(QStringLiteral("ID_S_SPRPO")).SetAsInteger(w.id);
        t.FieldByName(QStringLiteral("PARENT")).SetAsInteger(w.parent);
        t.FieldByName(QStringLiteral("KOLEJ")).SetAsInteger(kolej += 10);
        t.FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Pozycja %1").arg(w.id));
        t.FieldByName(QStringLiteral("LP")).SetAsInteger(idd);
        t.FieldByName(QStringLiteral("CURR")).SetAsFloat(0.0);
        t.Post();
        if (!rodzice.contains(w.id))
            wpisy << w.id;
    }
    {
        TfrmInpWS okno;
        okno.show();
        QCoreApplication::processEvents();
        // No stored version stands behind the rows: the window shows them read-only until told.
        t.SetReadOnly(false);
        QHash<int, int> rodzic;
        for (const Wezel& w : drzewo)
            rodzic.insert(w.id, w.parent);
        int sumRow = 0;
        for (const Wezel& w : drzewo)
            sumRow += okno.JestSuma(w.id) ? 1 : 0;

        double tOkno = 0, tWprost = 0;
        int rozne = 0, zapisow = 0;
        for (int i = 0; i < kPostow; ++i) {
            const int wpis = wpisy[(i * 37) % wpisy.size()];
            QList<int> sciezka;
            for (int p = rodzic.value(wpis); p != 0; p = rodzic.value(p))
                sciezka << p;
            m->SumyWstrzymane = true;
            t.Locate(QStringLiteral("ID_S_SPRPO"), wpis);
            t.Edit();
            t.FieldByName(QStringLiteral("CURR")).SetAsFloat(0.01 * (i + 1) + 1000.1);
            t.Post();
            m->SumyWstrzymane = false;
            // The window first: it writes only the sums whose amount changes, which the bare pass
            // then finds equal.
            double krok = 1e9;
            tOkno += bench_pomiar::Najlepszy([&] { okno.PrzeliczPoZapisie(); }, &krok);
            tWprost += bench_pomiar::Najlepszy([&] { rozne += SciezkaWprost(t, sciezka); }, &krok);
            zapisow += int(sciezka.size());
        }
        t.Locate(QStringLiteral("ID_S_SPRPO"), 1);
        const double msOkna = tOkno * 1000.0 / kPostow, msWprost = tWprost * 1000.0 / kPostow;
        std::printf("%s Rb-WS, %d rows, %d sum rows, %d posts (%d path sums): PrzeliczPoZapisie %.3f ms a post; bare recomputation "
                    "of the same path %.3f ms a post, sums different %d; total %.2f\n",
                    qPrintable(nazwa), t.RecordCount(), sumRow, kPostow, zapisow, msOkna, msWprost, rozne,
                    t.FieldByName(QStringLiteral("CURR")).AsFloat());
        std::printf("%s PrzeliczPoZapisie / bare path, ratio %.2f %s\n", qPrintable(nazwa), msOkna / msWprost,
                    bench_pomiar::CelIlorazu(msOkna / msWprost, "at most 3").constData());
        std::printf("%s PrzeliczPoZapisie a post, ms: %.3f (goal: under 20)\n", qPrintable(nazwa), msOkna);
        okno.ZapiszPrzyZamknieciu = false;
        okno.reject();
    }
    ZwolnijModulWS();
}

} // namespace bench_ws_sums

int main(int argc, char** argv)
{
    return bench_uruchomienie::UruchomNaObuSilnikach(argc, argv, QStringLiteral("bench_ws_sums.fdb"), bench_ws_sums::Pomiar);
}
