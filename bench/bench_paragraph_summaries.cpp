// The clipboard copy of a paragraph summary in the layout "Jednostka - Dział - Rozdział" over 1,000
// units of one group, each with a current Rb-27S of 200 rows (40 paragraphs in 5 sections of 2
// chapters), written once and not timed. TMorvikDoSchowkaJDR.Skopiuj into the clipboard text is
// timed beside the layout's own statements run bare (prepared, bound, every row and column read).
// Goal: at most 2. TERAVO_BENCH_UNITS sets another number of units; the server mode runs when
// TERAVO_TEST_FIREBIRD names the test server.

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
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>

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
qint64 Wprost(db::Connection* c, const QList<db::SqlQuery*>& zapytania, qint64* wiersze)
{
    QElapsedTimer zegar;
    zegar.start();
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
    return zegar.nsecsElapsed();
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
    auto* kopia = new TMorvikDoSchowkaJDR(&dane);
    QElapsedTimer zegar;
    zegar.start();
    kopia->Skopiuj();
    const qint64 czasKopii = zegar.nsecsElapsed();
    const qsizetype znaki = win::Clipboard::text().size();
    qint64 wiersze = 0;
    const qint64 czasWprost = Wprost(modul->DB_QV(), kopia->findChildren<db::SqlQuery*>(), &wiersze);
    std::printf("%s: %d units, copy %.3f s (%lld characters), bare statements %.3f s (%lld rows), ratio %.2f (goal <= 2)\n",
                qPrintable(engine), jednostki, czasKopii / 1e9, qlonglong(znaki), czasWprost / 1e9, qlonglong(wiersze),
                double(czasKopii) / double(czasWprost));
    delete kopia;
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
