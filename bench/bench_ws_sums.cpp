// The Rb-WS sum rows on the entry window shown offscreen: a report of 400 positions in a five-level
// tree (80 sum rows). Times the recomputation after one posted entry row (PrzeliczPoZapisie) over
// 200 posts, each on another entry row. Beside it, one bare pass per post that computes the same
// sums bottom-up over the same MemWS rows and writes them with edit and post, without handlers.
// Prints the ratio and the milliseconds per post. Goal: ratio at most 3, under 20 ms a post.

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

namespace bench_ws_sums {

constexpr int kPoziomy[] = {1, 4, 15, 60};   // the sum rows of each level: 80
constexpr int kWpisow = 320;                 // the entry rows under the lowest sums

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

// The bare pass: the sums bottom-up in whole grosze, each sum row written with edit and post.
void SumyWprost(db::MemTable& t, const QList<int>& sumyOdNajglebszej)
{
    const int pId = t.fieldIndex(QStringLiteral("ID_S_SPRPO"));
    const int pParent = t.fieldIndex(QStringLiteral("PARENT"));
    const int pCurr = t.fieldIndex(QStringLiteral("CURR"));
    QHash<int, qint64> sumy;
    QHash<int, int> wiersz;
    QSet<int> sa(sumyOdNajglebszej.cbegin(), sumyOdNajglebszej.cend());
    for (int w = 0; w < t.RecordCount(); ++w) {
        const int id = t.valueAt(w, pId).toInt();
        wiersz[id] = w;
        if (!sa.contains(id))
            sumy[t.valueAt(w, pParent).toInt()] += std::llround(t.valueAt(w, pCurr).toDouble() * 100.0);
    }
    const auto po = t.AfterPost;
    t.AfterPost = nullptr;
    for (int id : sumyOdNajglebszej) {
        const qint64 s = sumy.value(id);
        const int parent = t.valueAt(wiersz[id], pParent).toInt();
        sumy[parent] += s;
        t.SetRecNo(wiersz[id] + 1);
        t.Edit();
        t.Fields(pCurr).SetAsFloat(double(s) / 100.0);
        t.Post();
    }
    t.AfterPost = po;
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
        QList<int> sumy;
        for (const Wezel& w : drzewo)
            if (okno.JestSuma(w.id))
                sumy << w.id;
        // Deepest first, as the window orders them.
        QHash<int, int> glebokosc;
        for (const Wezel& w : drzewo)
            glebokosc[w.id] = w.parent == 0 ? 0 : glebokosc[w.parent] + 1;
        std::stable_sort(sumy.begin(), sumy.end(), [&](int a, int b) { return glebokosc[a] > glebokosc[b]; });

        double tOkno = 0, tWprost = 0;
        for (int i = 0; i < 200; ++i) {
            m->SumyWstrzymane = true;
            t.Locate(QStringLiteral("ID_S_SPRPO"), wpisy[(i * 37) % wpisy.size()]);
            t.Edit();
            t.FieldByName(QStringLiteral("CURR")).SetAsFloat(0.01 * (i + 1) + 1000.1);
            t.Post();
            m->SumyWstrzymane = false;
            double krok = 1e9;
            tOkno += bench_pomiar::Najlepszy([&] { okno.PrzeliczPoZapisie(); }, &krok);
            tWprost += bench_pomiar::Najlepszy([&] { SumyWprost(t, sumy); }, &krok);
        }
        t.Locate(QStringLiteral("ID_S_SPRPO"), 1);
        std::printf("%s Rb-WS, %d rows, %d sum rows: PrzeliczPoZapisie %.3f ms a post; bare bottom-up pass %.3f ms; "
                    "ratio %.2f (goal: at most 3, under 20 ms a post); total %.2f\n",
                    qPrintable(nazwa), t.RecordCount(), int(sumy.size()), tOkno * 1000.0 / 200, tWprost * 1000.0 / 200, tOkno / tWprost,
                    t.FieldByName(QStringLiteral("CURR")).AsFloat());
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
