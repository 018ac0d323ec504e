// The program's own printouts over an SQLite database: the Rb-27S (qv_frSprD.frf) and Rb-28S
// (qv_frSprW.frf) templates fed as their windows feed them (the print data module's frSumD/frD,
// frSumW/frW over the report table, the report's header row, the program's variables and functions);
// the group sum of Rb-27S (sumyjedD.frf) from the group sums window after its "Policz sumę" over a
// group of units; and the error list of a verification (qv_frErr.frf) from the error list window
// over the errors stored for a report.
// Times, best of five alternating runs: reading the rows, preparing and writing 100 pages to PDF
// (goal: under 0.5 s), and the preview of a 400-page Rb-27S from reading the rows to its first page
// painted (goal: under 0.5 s); the group sum and the error list, prepared and written to PDF, have
// their time for 100 pages shown beside the Rb-27S figure (no goal of their own). With a folder
// named on the command line the PDFs are left there, one per template, and the preview's first
// page as podglad.png, to compare the output of two builds.

#include "BenchGrupa.h"
#include "BenchStanowisko.h"
#include "BenchWierszeSprawozdania.h"

#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/printing/RejestrujFunkcjeFR.h"
#include "framework/printing/dmDrukQV.h"
#include "framework/store/dmSprawQV.h"
#include "framework/verification/FrmBledyQV.h"

#include "summaries/groups/fmGrupySpr.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/report/PreviewWidget.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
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

// A group of units whose Rb-27S reports sum into about 100 pages of the group sum's printout: each
// member with the same paragraphs, so that every sum has all the members under it.
constexpr int kGrupa = 90001;
constexpr int kCzlonkowGrupy = 20;
constexpr int kWierszyCzlonka = 90;

void WstawGrupeRb27S(db::Connection* c, int* idd)
{
    db::Transaction t(c);
    QSqlQuery wiersz(c->database());
    wiersz.prepare(QStringLiteral("INSERT INTO QVD2 (IDD, IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, "
                                  "R2, R4) VALUES (?, ?, ?, 1, '11', '1', ?, ?, '0', ?, '0', ?, ?, ?)"));
    QSqlQuery nazwa(c->database());
    nazwa.prepare(QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, NAZWA, TYP_QV) VALUES ('11', '1', 0, ?, 1, ?, 'J')"));
    bench_grupa::WstawGrupe(c, QStringLiteral("D"), QString(), kGrupa, 100000, kCzlonkowGrupy, [&](int idSpraw, int idQv, int numer) {
        bench_pomiar::Wstaw(nazwa, {idQv, QStringLiteral("Szkoła Podstawowa nr %1 im. Jana Kochanowskiego").arg(numer)});
        for (int w = 0; w < kWierszyCzlonka; ++w) {
            const QString dzial = QString::number(750 + (w / 30) * 51);
            const QString rozdzial = dzial + QStringLiteral("%1").arg(w / 30 + 1, 2, 10, QLatin1Char('0'));
            const QString par = QStringLiteral("%1").arg(690 + (w % 30) * 10, 4, 10, QLatin1Char('0'));
            bench_pomiar::Wstaw(wiersz, {++*idd, idSpraw, idQv, dzial, rozdzial, par, 1000.0 + numer * w, 250.5, 120.25 + w});
        }
    });
    t.commit();
}

// The errors a verification of Rb-27S stores for a report (QVBLEDY), as many as fill about 100
// pages of the error list.
constexpr int kBledow = 1500;

void WstawBledy(db::Connection* c, int idSpraw)
{
    db::Transaction t(c);
    QSqlQuery q(c->database());
    q.prepare(QStringLiteral("INSERT INTO QVBLEDY (FORM, POLE, KOLEJN, IDSPRAW, TSTAMP, ALGORYTM, OPIS, ROZNICA, LEWA, PRAWA, OPERATOR, "
                             "STATUS, DZIAL, ROZDZIAL, PAR, KTO, ZRODLO, PRZEKAZ, POLEOPIS, FUNKCJA, TYP) "
                             "VALUES ('D', ?, ?, ?, ?, ?, ?, ?, ?, ?, '<=', '0', ?, ?, ?, 'G', 'WIERSZ', '1', ?, 'SprawdzWiersz', 'B')"));
    const QVariant teraz = c->toEngineValue(QDateTime(QDate(2011, 4, 20), QTime(10, 15)));
    for (int i = 0; i < kBledow; ++i) {
        const QString dzial = QString::number(600 + (i / 100) * 10);
        const QString rozdzial = dzial + QStringLiteral("%1").arg(i / 10 % 10 + 1, 2, 10, QLatin1Char('0'));
        const QString par = QStringLiteral("%1").arg(960 + i % 10 * 10, 4, 10, QLatin1Char('0'));
        const double plan = 1000 + i, wykonanie = 1012.5 + i * 1.5;
        bench_pomiar::Wstaw(q, {QStringLiteral("R%1").arg(i % 2 ? 4 : 7), i + 1, idSpraw, teraz, QStringLiteral("[R4] <= [R3]"),
                                QStringLiteral("Dochody wykonane w dziale %1, rozdziale %2, paragrafie %3 przekraczają należności "
                                               "pozostałe do zapłaty o %4 zł; sprawdź kwoty w kolumnach 4 i 7.")
                                    .arg(dzial, rozdzial, par)
                                    .arg(wykonanie - plan, 0, 'f', 2),
                                wykonanie - plan, wykonanie, plan, dzial, rozdzial, par, QStringLiteral("Dochody wyk.")});
    }
    t.commit();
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
        ++idSpraw;
        WypelnijWierszeSprawozdan(st.Baza(), tabela, idSpraw, idSpraw, kProbnych, kPrzyRozdziale, &idd);
        UstawSprawozdanie(modul, idSpraw, w.typ);
        if (!Wczytaj(w, modul))
            return 1;
        const int strony = Przygotuj(w);
        if (strony <= 0)
            return 1;
        const double naStrone = double(kProbnych) / strony;
        ++idSpraw;
        WypelnijWierszeSprawozdan(st.Baza(), tabela, idSpraw, idSpraw, int(naStrone * 100), kPrzyRozdziale, &idd);
        sto[i] = idSpraw;
        if (i == 0) {
            ++idSpraw;
            WypelnijWierszeSprawozdan(st.Baza(), tabela, idSpraw, idSpraw, int(naStrone * 400), kPrzyRozdziale, &idd);
            czterysta = idSpraw;
        }
    }

    int strony[5] = {0, 0, 0, 0, 0};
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
    // The other printouts come after, with their own rows and windows, and take their turns apart:
    // their texts would crowd the Rb-27S ones out of the engine's remembered layouts.
    int idd2 = idd;
    WstawGrupeRb27S(st.Baza(), &idd2);
    WstawBledy(st.Baza(), sto[0]);
    // The group sums window as the clerk leaves it after "Policz sumę" for the group.
    TfrmGrupySpr grupy;
    grupy.WypelnijListy();
    grupy.cmbWybierzTypspr->setCurrentIndex(0);
    grupy.cmbWybierzTypsprChange();
    grupy.cmbGrupy->setCurrentIndex(grupy.cmbGrupy->findData(kGrupa));
    grupy.LiczSumy();
    // Every sum opened to its units ("Zaznacz wszystkie"), so that the units print under it.
    grupy.Zaznaczwszystkie1Click();
    // The error list window over the stored errors of the 100-page Rb-27S.
    TFrmBledyQV bledy;
    bledy.Typ = QStringLiteral("D");
    bledy.IdSpraw = sto[0];

    const auto wlasnyDoPdf = [&](int i, const char* szablon, const std::function<report::Report*()>& zasil) {
        return [&, i, szablon, zasil] {
            report::Report* r = zasil();
            if (!r || !r->prepare()) {
                std::printf("prepare %s: %s\n", szablon, r ? qPrintable(r->error()) : "not fed");
                return false;
            }
            strony[i] = r->prepared().pageCount();
            QString blad;
            if (!report::exportPdf(r->prepared(), wynik + QLatin1Char('/') + QLatin1String(szablon) + QStringLiteral(".pdf"), &blad)) {
                std::printf("pdf: %s\n", qPrintable(blad));
                return false;
            }
            return true;
        };
    };
    std::unique_ptr<report::Report> wydrukGrupy;
    const auto sumaGrupy = wlasnyDoPdf(3, "sumyjedD.frf", [&]() -> report::Report* {
        wydrukGrupy = std::make_unique<report::Report>();
        return grupy.PrzygotujWydruk(*wydrukGrupy) ? wydrukGrupy.get() : nullptr;
    });
    const auto listaBledow = wlasnyDoPdf(4, "qv_frErr.frf", [&]() -> report::Report* {
        bledy.FormShow();
        return &bledy.Raport();
    });
    const std::vector<double> inne = Najlepsze({sumaGrupy, listaBledow});
    if (t.empty() || inne.empty())
        return 1;
    ZwolnijModulWydrukow();
    dtmSprawAkt = nullptr;

    std::printf("Rb-27S (qv_frSprD.frf) rows read by the print data module alone: %.3f s\n", t[2]);
    for (int i = 0; i < 2; ++i)
        std::printf("%s (%s): %d pages to PDF, %.3f s, %.1f ms a page\n", wydruki[i].nazwa, wydruki[i].szablon, strony[i], t[size_t(i)],
                    t[size_t(i)] * 1000 / strony[i]);
    std::printf("Rb-27S 100 pages to PDF, s: %.3f (goal: under 0.5)\n", t[0] * 100 / strony[0]);
    std::printf("Rb-27S preview of %d pages, first page shown, s: %.3f (goal: under 0.5)\n", strony[2], t[3]);
    const char* const wlasne[][2] = {{"group sum of Rb-27S", "sumyjedD.frf"}, {"error list", "qv_frErr.frf"}};
    for (int i = 3; i < 5; ++i) {
        const double s = inne[size_t(i - 3)];
        std::printf("%s (%s): %d pages to PDF, %.3f s, %.1f ms a page\n", wlasne[i - 3][0], wlasne[i - 3][1], strony[i], s,
                    s * 1000 / strony[i]);
        std::printf("%s 100 pages to PDF, s: %.3f (no goal; Rb-27S %.3f)\n", wlasne[i - 3][0], s * 100 / strony[i], t[0] * 100 / strony[0]);
    }
    return 0;
}
