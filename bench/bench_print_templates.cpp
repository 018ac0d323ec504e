// The program's own printouts over an SQLite database: the Rb-27S (qv_frSprD.frf) and Rb-28S
// (qv_frSprW.frf) templates fed as their windows feed them (the print data module's frSumD/frD,
// frSumW/frW over the report table, the report's header row, the program's variables and functions).
// Times, best of five alternating runs: reading the rows, preparing and writing 100 pages to PDF
// (goal: under 0.5 s), and the preview of a 400-page Rb-27S from reading the rows to its first page
// painted (goal: under 0.5 s). With a folder named on the command line the PDFs are left there, one
// per template, and the preview's first page as podglad.png, to compare the output of two builds.

#include "BenchStanowisko.h"
#include "BenchWierszeSprawozdania.h"

#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/printing/RejestrujFunkcjeFR.h"
#include "framework/printing/dmDrukQV.h"
#include "framework/store/dmSprawQV.h"

#include "platform/db/MemTable.h"
#include "platform/report/PreviewWidget.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

constexpr int kPrzyRozdziale = 10;
constexpr int kProbnych = 2000;
constexpr int kPrzebiegow = 5;

struct Wydruk {
    const char* nazwa;
    const char* szablon;
    const char* typ;   // TYPSPR of the report: its print data and table
    void (TdtmDrukQV::*przygotuj)();
    report::Report raport;
};

void UstawSprawozdanie(TdtmSprawQV& modul, int idSpraw, const char* typ)
{
    db::MemTable& m = *modul.MemSprawozd;
    db::Field& id = m.FieldByName(QStringLiteral("IDSPRAW"));
    id.SetReadOnly(false);
    m.IsEmpty() ? m.Append() : m.Edit();
    id.SetAsInteger(idSpraw);
    m.FieldByName(QStringLiteral("TYPSPR")).SetAsString(QString::fromLatin1(typ));
    m.Post();
}

bool Wczytaj(Wydruk& w, TdtmSprawQV& modul)
{
    report::Report& r = w.raport;
    if (!r.loadTemplate(KatalogDanychProgramu() + QStringLiteral("/FRM/") + QString::fromLatin1(w.szablon))) {
        std::printf("template: %s\n", qPrintable(r.templateError().toString()));
        return false;
    }
    r.setVariableHandler([](const QString& nazwa) { return PodajZmiennaWydruku(nazwa); });
    const bool d = QByteArray(w.typ) == "D";
    r.registerDataSet(QStringLiteral("frDBDataSet1"), modul.MemSprawozd);
    r.registerDataSet(d ? QStringLiteral("frDBDataSetD") : QStringLiteral("frDBDataSetW"), d ? dtmDrukQV->frD : dtmDrukQV->frW);
    r.registerDataSet(d ? QStringLiteral("frDBDataSetSumD") : QStringLiteral("frDBDataSetSumW"), d ? dtmDrukQV->frSumD : dtmDrukQV->frSumW);
    r.registerDataSet(QStringLiteral("frDBDataSetUwagi"), dtmDrukQV->qrUwagi);
    return true;
}

// Reads the report's rows and prepares it; the pages, or -1 on an error.
int Przygotuj(Wydruk& w)
{
    (dtmDrukQV->*w.przygotuj)();
    dtmDrukQV->PrzygotujUwagi();
    if (!w.raport.prepare()) {
        std::printf("prepare %s: %s\n", w.szablon, qPrintable(w.raport.error()));
        return -1;
    }
    return w.raport.prepared().pageCount();
}

// Best of the runs of each step, the steps taking turns so that the load of a shared machine falls on
// all alike.
std::vector<double> Najlepsze(const std::vector<std::function<bool()>>& kroki)
{
    std::vector<double> najlepsze(kroki.size(), 1e9);
    for (int i = 0; i < kPrzebiegow; ++i)
        for (size_t k = 0; k < kroki.size(); ++k) {
            QElapsedTimer t;
            t.start();
            if (!kroki[k]())
                return {};
            najlepsze[k] = std::min(najlepsze[k], t.nsecsElapsed() / 1e9);
        }
    return najlepsze;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString wynik = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.path();
    StanowiskoPomiaru st(dir.filePath(QStringLiteral("teravo.sqlite")), false, {});
    TdtmSprawQV modul;
    dtmSprawAkt = &modul;
    if (!UtworzModulWydrukow())
        return 1;
    RejestrujFunkcjeFR();

    Wydruk wydruki[] = {{"Rb-27S", "qv_frSprD.frf", "D", &TdtmDrukQV::PrzygotujWydrukD, {}},
                        {"Rb-28S", "qv_frSprW.frf", "W", &TdtmDrukQV::PrzygotujWydrukW, {}}};
    // A trial report of each sets the rows that fill 100 pages (and 400 of the Rb-27S).
    int idd = 0;
    int idSpraw = 0;
    int sto[2] = {0, 0};
    int czterysta = 0;
    for (int i = 0; i < 2; ++i) {
        Wydruk& w = wydruki[i];
        const QString tabela = QStringLiteral("QV") + QLatin1String(w.typ) + QLatin1Char('2');
        WypelnijWierszeSprawozdan(st.Baza(), tabela, ++idSpraw, idSpraw, kProbnych, kPrzyRozdziale, &idd);
        UstawSprawozdanie(modul, idSpraw, w.typ);
        if (!Wczytaj(w, modul))
            return 1;
        const int strony = Przygotuj(w);
        if (strony <= 0)
            return 1;
        const double naStrone = double(kProbnych) / strony;
        WypelnijWierszeSprawozdan(st.Baza(), tabela, ++idSpraw, idSpraw, int(naStrone * 100), kPrzyRozdziale, &idd);
        sto[i] = idSpraw;
        if (i == 0) {
            WypelnijWierszeSprawozdan(st.Baza(), tabela, ++idSpraw, idSpraw, int(naStrone * 400), kPrzyRozdziale, &idd);
            czterysta = idSpraw;
        }
    }

    int strony[3] = {0, 0, 0};
    const auto doPdf = [&](int i) {
        return [&, i] {
            UstawSprawozdanie(modul, sto[i], wydruki[i].typ);
            strony[i] = Przygotuj(wydruki[i]);
            QString blad;
            if (strony[i] < 0 || !report::exportPdf(wydruki[i].raport.prepared(), wynik + QLatin1Char('/') + QLatin1String(wydruki[i].szablon) + QStringLiteral(".pdf"), &blad)) {
                std::printf("pdf: %s\n", qPrintable(blad));
                return false;
            }
            return true;
        };
    };
    const auto tylkoDane = [&] {
        UstawSprawozdanie(modul, sto[0], "D");
        dtmDrukQV->PrzygotujWydrukD();
        dtmDrukQV->PrzygotujUwagi();
        return true;
    };
    const auto podglad = [&] {
        UstawSprawozdanie(modul, czterysta, "D");
        strony[2] = Przygotuj(wydruki[0]);
        if (strony[2] < 0)
            return false;
        report::PreviewWidget okno;
        okno.resize(1000, 800);
        okno.setReport(&wydruki[0].raport.prepared());
        okno.setZoomMode(report::PreviewWidget::ZoomMode::PageWidth);
        okno.firstPage();
        const QPixmap obraz = okno.grab();
        if (argc > 1)
            obraz.save(wynik + QStringLiteral("/podglad.png"));
        return !obraz.isNull();
    };
    const std::vector<double> t = Najlepsze({doPdf(0), doPdf(1), tylkoDane, podglad});
    if (t.empty())
        return 1;
    ZwolnijModulWydrukow();
    dtmSprawAkt = nullptr;

    std::printf("Rb-27S (qv_frSprD.frf) rows read by the print data module alone: %.3f s\n", t[2]);
    for (int i = 0; i < 2; ++i)
        std::printf("%s (%s): %d pages to PDF, %.3f s, %.1f ms a page\n", wydruki[i].nazwa, wydruki[i].szablon, strony[i], t[size_t(i)],
                    t[size_t(i)] * 1000 / strony[i]);
    std::printf("Rb-27S 100 pages to PDF, s: %.3f (goal: under 0.5)\n", t[0] * 100 / strony[0]);
    std::printf("Rb-27S preview of %d pages, first page shown, s: %.3f (goal: under 0.5)\n", strony[2], t[3]);
    return 0;
}
