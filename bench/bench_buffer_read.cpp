// Reading a large archive into the buffer: the corpus of 500 units (an Rb-27S of 250 and an Rb-28S
// of 750 rows each, with every satellite, as one archive), unpacked once and not timed, is read
// through WczytajDoBufora with the buffer tests and without the recount; beside it the same rows
// (every member row of each table the read filled) are inserted by one bare prepared statement per
// table in one transaction, each cell decoded by the reader's typed value only when its bytes differ
// from the row before's. One run in each storage mode (the server one when
// TERAVO_TEST_FIREBIRD names the test server); prints both times and the ratio (goal on SQLite:
// at most 2).

#include "BenchKorpus.h"
#include "BenchWczytanie.h"
#include "ScriptedResponder.h"
#include "StanowiskoImportu.h"

#include "intake/import/dtmUnArchQV.h"
#include "intake/members/UkladCzlonow.h"

#include "core/data/FQutilsKopiowanie.h"
#include "core/services/Okresy.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/bulk/RowInserter.h"
#include "platform/dbf/Dbf.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct Tabela {
    QString bufor;  // BUF_ twin
    QString plik;   // member file
    qint64 wiersze = 0;
};

// The buffer column of each member field (a name dBASE cut to ten characters finds the one column
// that begins with it); -1 for a field the twin lacks or its generated key.
QList<QString> KolumnyBufora(db::Connection* baza, const QString& tabela, const dbf::Reader& czlon, const QString& plik)
{
    const QStringList kolumny = baza->columns(tabela);
    const QStringList klucz = baza->primaryKey(tabela);
    QList<QString> out;
    for (const dbf::Field& f : czlon.fields()) {
        const QString nazwa = NazwaPolaBazy(f.name, plik, false);
        QString kolumna;
        for (const QString& k : kolumny)
            if (k.compare(nazwa, Qt::CaseInsensitive) == 0)
                kolumna = k;
        for (const QString& k : kolumny)
            if (kolumna.isEmpty() && nazwa.size() == 10 && k.left(10).compare(nazwa, Qt::CaseInsensitive) == 0)
                kolumna = k;
        if (klucz.size() == 1 && klucz.first().compare(kolumna, Qt::CaseInsensitive) == 0)
            kolumna.clear();
        out << kolumna;
    }
    return out;
}

// The member rows of the tables into the slice, one prepared statement per table, one transaction.
qint64 WstawWprost(db::Connection* baza, const QList<Tabela>& tabele, const QString& folder, int bufId)
{
    db::Transaction transakcja(baza);
    qint64 ile = 0;
    for (const Tabela& t : tabele) {
        const QString sciezka = dbf::findFileAnyCase(folder, t.plik);
        const dbf::Reader czlon(sciezka);
        const QList<QString> kolumny = KolumnyBufora(baza, t.bufor, czlon, t.plik);
        QStringList nazwy, znaki;
        QList<int> pola;
        for (int i = 0; i < kolumny.size(); ++i)
            if (!kolumny[i].isEmpty()) {
                nazwy << kolumny[i];
                znaki << QStringLiteral(":P%1").arg(i);
                pola << i;
            }
        db::RowInserter wstaw(baza, QStringLiteral("INSERT INTO %1 (%2, BUF_ID) VALUES (%3, :BUF_ID)")
                                        .arg(t.bufor, nazwy.join(u','), znaki.join(u',')));
        wstaw.setValue(wstaw.indexOf(QStringLiteral("BUF_ID")), bufId);
        // A cell of the bytes of the row before's is that value again: not decoded nor set again
        // (the inserter keeps what it bound). The views point into the open member.
        std::vector<QByteArrayView> poprzednie(size_t(pola.size()));
        for (int r = 0; r < czlon.recordCount(); ++r) {
            for (int p = 0; p < pola.size(); ++p) {
                const QByteArrayView bajty = czlon.rawBytes(r, pola[p]);
                if (r > 0 && bajty == poprzednie[size_t(p)])
                    continue;
                poprzednie[size_t(p)] = bajty;
                wstaw.setValue(p, czlon.value(r, pola[p]));
            }
            wstaw.exec();
            ++ile;
        }
    }
    transakcja.commit();
    return ile;
}

int Pomiar(const QString& engine, const fixtury::Wynik& archiwum, const QString& czlony)
{
    if (!bench_wczytanie::SilnikDostepny(engine))
        return 0;
    StanowiskoImportu s(engine);
    s.UstawRodzajJednostki(QStringLiteral("G"));
    ScriptedResponder odpowiedzi;
    TdtmUnArchQV modul;
    modul.UstawKatalogDbf(czlony);
    modul.RokPliku = QStringLiteral("24");
    modul.OkresPliku = QStringLiteral("2");
    db::Connection* baza = modul.DBi_QV();

    QElapsedTimer zegar;
    zegar.start();
    // The header member, as the wizard selects it in the unpacked archive.
    modul.WczytajDoBufora(QStringLiteral("X") + archiwum.nazwa.mid(1, archiwum.nazwa.size() - 5) + QStringLiteral(".DBF"), false, czlony);
    const qint64 odczyt = zegar.nsecsElapsed();

    // The tables the read filled, with the members that hold their rows.
    QList<Tabela> tabele;
    qint64 wczytane = 0;
    const QString rok = QStringLiteral("24"), okres = QStringLiteral("2");
    for (const CzlonArchiwum& c : CzlonyArchiwum(RodzajArchiwum::R, rok, KoniecOkresu(rok, okres))) {
        Tabela t{QStringLiteral("BUF_") + c.tabela, NazwaPlikuCzlonu(archiwum.nazwa, c), 0};
        if (!baza->hasTable(t.bufor) || dbf::findFileAnyCase(czlony, t.plik).isEmpty())
            continue;
        t.wiersze = bench_wczytanie::IleWWycinku(baza, t.bufor, modul.BufId());
        if (t.wiersze == 0)
            continue;
        wczytane += t.wiersze;
        tabele << t;
    }
    modul.WyczyscBufor();

    zegar.restart();
    const qint64 wstawione = WstawWprost(baza, tabele, czlony, modul.BufId());
    const qint64 wprost = zegar.nsecsElapsed();

    for (const Tabela& t : tabele)
        std::printf("  %-24s %8lld rows read, %8lld inserted bare\n", qPrintable(t.bufor), t.wiersze, bench_wczytanie::IleWWycinku(baza, t.bufor, modul.BufId()));
    std::printf("  WczytajDoBufora: %.3f s (%lld rows)\n  bare inserts:    %.3f s (%lld rows)\n  ratio:           %.2f%s\n",
                odczyt / 1e9, wczytane, wprost / 1e9, wstawione, double(odczyt) / double(wprost),
                engine == QLatin1String("sqlite") ? " (goal: at most 2)" : "");
    if (!odpowiedzi.asked().isEmpty())
        std::printf("  boxes shown: %lld, the last: %s\n", qint64(odpowiedzi.count()), qPrintable(odpowiedzi.last().tekst));
    return wczytane == wstawione ? 0 : 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath(QStringLiteral("rejestr")));
    const std::optional<KorpusRozpakowany> korpus = RozpakujKorpus(folder.path());
    if (!korpus)
        return 1;
    int wynik = 0;
    for (const char* engine : {"sqlite", "firebird"})
        wynik = std::max(wynik, Pomiar(QLatin1String(engine), korpus->archiwum, korpus->czlony));
    return wynik;
}
