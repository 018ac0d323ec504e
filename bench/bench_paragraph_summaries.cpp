// The clipboard copy of a paragraph summary in the layout "Jednostka - Dział - Rozdział" over 1,000
// units of one group, each with a current Rb-27S of 200 rows (40 paragraphs in 5 sections of 2
// chapters), written once and not timed. TMorvikDoSchowkaJDR.Skopiuj into the clipboard text is
// timed beside the layout's own statements run bare (prepared, bound, every row and column read),
// best of three rounds with the side that goes first alternating; each run prints its processor
// time beside its wall time (both sides only read: a gap between the two is the host, not the
// file). Goal: at most 2. TERAVO_BENCH_UNITS sets another number of units; TERAVO_BENCH_KEEP names a
// folder the last copy's text is written to ("sqlite-schowek.txt", UTF-8), to compare two builds;
// the server mode runs when TERAVO_TEST_FIREBIRD names the test server.

#include "BenchPomiar.h"
#include "ScriptedResponder.h"
#include "StanowiskoImportu.h"
#include "TestDatabases.h"

#include "summaries/paragraphs/MorvikDM.h"
#include "summaries/paragraphs/MorvikDoSchowkaJDR_d.h"

#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlText.h"
#include "platform/win/Clipboard.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>
#include <ctime>
#include <memory>

namespace bench_paragraph_summaries {

constexpr int kIdVek = 1;

void Wypelnij(db::Connection* c, int jednostki)
{
    QSqlQuery akt(c->database()), poz(c->database()), dop(c->database());
    c->exec(QStringLiteral("DELETE FROM QVDOP"));
    akt.prepare(QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                               "VALUES (?, ?, '19', '1', 0, 'D', 0, 0, ?, 0)"));
    dop.prepare(QStringLiteral("INSERT INTO QVDOP (ID_QV, ID_VEK, HISTORIA, URZAD, TYP_QV, DPOCZ, DKON) VALUES (?, ?, 0, ?, 'J', ?, ?)"));
    poz.prepare(QStringLiteral("INSERT INTO QVD2 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R4) "
                               "VALUES (?, ?, ?, '19', '1', ?, ?, '0', ?, '0', ?, ?)"));
    const char* const rozdzialy[][2] = {{"801", "80101"}, {"801", "80104"}, {"801", "80110"}, {"852", "85214"}, {"852", "85219"}};
    db::Transaction t(c);
    for (int j = 0; j < jednostki; ++j) {
        const int id = 1000 + j, idSpraw = 50000 + j;
        dop.addBindValue(id);
        dop.addBindValue(kIdVek);
        dop.addBindValue(QStringLiteral("Jednostka %1").arg((j * 7919) % jednostki, 5, 10, QChar(u'0')));
        dop.addBindValue(QDate(2000, 1, 1));
        dop.addBindValue(QDate(2099, 12, 31));
        dop.exec();
        akt.addBindValue(id);
        akt.addBindValue(kIdVek);
        akt.addBindValue(idSpraw);
        akt.exec();
        for (int r = 0; r < 5; ++r)
            for (int p = 0; p < 40; ++p) {
                poz.addBindValue(idSpraw);
                poz.addBindValue(id);
                poz.addBindValue(kIdVek);
                poz.addBindValue(QLatin1String(rozdzialy[r][0]));
                poz.addBindValue(QLatin1String(rozdzialy[r][1]));
                poz.addBindValue(QStringLiteral("%1").arg(p * 2 + 10, 3, 10, QChar(u'0')));
                poz.addBindValue(1000.0 + j + p + r * 0.01);
                poz.addBindValue(900.5 + p);
                if (!poz.exec())
                    std::fprintf(stderr, "%s\n", qPrintable(poz.lastError().text()));
            }
    }
    t.commit();
}

// The statements of the copier run bare: prepared, bound, every value of every row read.
void Wprost(db::Connection* c, const QList<db::SqlQuery*>& zapytania, qint64* wiersze)
{
    for (db::SqlQuery* q : zapytania) {
        const db::sqltext::Positional p = db::sqltext::toPositional(q->ExpandedSQL());
        QSqlQuery s(c->database());
        s.setForwardOnly(true);
        s.prepare(p.sql);
        for (const QString& n : p.order)
            s.addBindValue(c->toEngineValue(q->ParamByName(n).Value()));
        if (!s.exec())
            std::fprintf(stderr, "%s\n", qPrintable(s.lastError().text()));
        // The width is read once: record() builds a new QSqlRecord on every call.
        const int kolumn = s.record().count();
        while (s.next()) {
            for (int i = 0; i < kolumn; ++i)
                s.value(i);
            ++*wiersze;
        }
    }
}

void Uruchom(const QString& engine, int jednostki)
{
    std::unique_ptr<TdtmMainQV> modul = ModulNaKopiiBazy(engine);
    db::MemTable& m = *modul->MemMain();
    UtworzMemMain(m);
    m.Edit();
    m.FieldByName(QStringLiteral("ROK")).SetAsString(QStringLiteral("19"));
    m.FieldByName(QStringLiteral("OKRES")).SetAsString(QStringLiteral("1"));
    m.FieldByName(QStringLiteral("DPOCZ")).SetAsDate(QDate(2019, 1, 1));
    m.FieldByName(QStringLiteral("DKON")).SetAsDate(QDate(2019, 3, 31));
    m.FieldByName(QStringLiteral("ID_VEK")).SetAsInteger(kIdVek);
    m.Post();
    UstawBiezacyMemMain(&m);
    Wypelnij(modul->DB_QV(), jednostki);

    ScriptedResponder odp({}, mrOK);
    TMorvikDane dane;
    dane.Uklad = 0;
    dane.Wybor.JednostkiWybrane = true;
    // Best of three rounds, the side that goes first alternating (the first round's copy goes first:
    // it sets the statements the bare side runs). Each copy is a new copier, as each command makes.
    std::unique_ptr<TMorvikDoSchowkaJDR> kopia;
    double czasKopii = 1e9, czasWprost = 1e9;
    qsizetype znaki = -1;
    qint64 wiersze = 0;
    const auto skopiuj = [&] {
        const std::clock_t procesor = std::clock();
        const double s = bench_pomiar::Najlepszy(
            [&] {
                kopia = std::make_unique<TMorvikDoSchowkaJDR>(&dane);
                kopia->Skopiuj();
            },
            &czasKopii);
        const qsizetype n = win::Clipboard::text().size();
        if (znaki >= 0 && n != znaki)
            std::printf("%s: the copy gave %lld characters, the one before %lld\n", qPrintable(engine), qlonglong(n), qlonglong(znaki));
        znaki = n;
        std::printf("%s: copy %.3f s (processor %.3f s)\n", qPrintable(engine), s, double(std::clock() - procesor) / CLOCKS_PER_SEC);
    };
    const auto wprost = [&] {
        const std::clock_t procesor = std::clock();
        wiersze = 0;
        const double s = bench_pomiar::Najlepszy([&] { Wprost(modul->DB_QV(), kopia->findChildren<db::SqlQuery*>(), &wiersze); }, &czasWprost);
        std::printf("%s: bare %.3f s (processor %.3f s)\n", qPrintable(engine), s, double(std::clock() - procesor) / CLOCKS_PER_SEC);
    };
    for (int runda = 0; runda < 3; ++runda) {
        if (runda % 2 == 0) {
            skopiuj();
            wprost();
        } else {
            wprost();
            skopiuj();
        }
    }
    if (!qEnvironmentVariableIsEmpty("TERAVO_BENCH_KEEP")) {
        QFile plik(QDir(qEnvironmentVariable("TERAVO_BENCH_KEEP")).filePath(engine + QStringLiteral("-schowek.txt")));
        if (!plik.open(QIODevice::WriteOnly) || plik.write(win::Clipboard::text().toUtf8()) < 0)
            std::printf("%s: cannot keep the copy as %s\n", qPrintable(engine), qPrintable(plik.fileName()));
    }
    std::printf("%s: %d units, copy %.3f s (%lld characters), bare statements %.3f s (%lld rows), ratio %.2f %s\n",
                qPrintable(engine), jednostki, czasKopii, qlonglong(znaki), czasWprost, qlonglong(wiersze), czasKopii / czasWprost,
                bench_pomiar::CelIlorazu(czasKopii / czasWprost, "at most 2").constData());
    kopia.reset();
    UstawBiezacyMemMain(nullptr);
    dtmMainQV = nullptr;
    modul.reset();
    TdtmMainQV::UstalTrybInterbase(QString());
}

} // namespace bench_paragraph_summaries

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    bool ok = false;
    int jednostki = qEnvironmentVariableIntValue("TERAVO_BENCH_UNITS", &ok);
    if (!ok || jednostki <= 0)
        jednostki = 1000;
    bench_paragraph_summaries::Uruchom(QStringLiteral("sqlite"), jednostki);
    if (testdb::firebirdConfigured())
        bench_paragraph_summaries::Uruchom(QStringLiteral("firebird"), jednostki);
    return 0;
}
