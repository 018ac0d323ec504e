// Reading a large archive into the buffer: the corpus of 500 units (an Rb-27S of 250 and an Rb-28S
// of 750 rows each, with every satellite, as one archive), unpacked once and not timed, is read
// through WczytajDoBufora with the buffer tests and without the recount; beside it the same rows
// (every member row of each table the read filled) are inserted by bare prepared statements in one
// transaction, sixteen rows a statement on SQLite as the program's Rb-27S/Rb-28S reader writes them,
// each cell decoded only when its bytes differ from those of the row before at the same place of the
// statement (amounts bound as doubles, texts of plain ASCII as their bytes, as the reader binds them). The best of three rounds on SQLite, the side that goes
// first alternating, and one round on the server (when TERAVO_TEST_FIREBIRD names the test server),
// whose inserts take minutes; prints both times and the ratio (goal on SQLite: at most 2).

#include "BenchKorpus.h"
#include "BenchPomiar.h"
#include "BenchWczytanie.h"
#include "ScriptedResponder.h"
#include "StanowiskoImportu.h"

#include "intake/import/dtmUnArchQV.h"
#include "intake/members/UkladCzlonow.h"

#include "core/data/FQutilsKopiowanie.h"
#include "core/services/Okresy.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/bulk/MultiRowInsert.h"
#include "platform/db/bulk/RowInserter.h"
#include "platform/dbf/Dbf.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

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

// The member rows of the tables into the slice, one transaction.
qint64 WstawWprost(db::Connection* baza, const QList<Tabela>& tabele, const QString& folder, int bufId)
{
    db::Transaction transakcja(baza);
    qint64 ile = 0;
    for (const Tabela& t : tabele) {
        const QString sciezka = dbf::findFileAnyCase(folder, t.plik);
        const dbf::Reader czlon(sciezka);
        const QList<QString> kolumny = KolumnyBufora(baza, t.bufor, czlon, t.plik);
        QStringList nazwy;
        QList<int> pola;
        for (int i = 0; i < kolumny.size(); ++i)
            if (!kolumny[i].isEmpty()) {
                nazwy << kolumny[i];
                pola << i;
            }
        nazwy << QStringLiteral("BUF_ID");
        const qsizetype ileKolumn = nazwy.size();
        // Runs of rows by one statement on SQLite, the rows left over (and every row on the server)
        // one by one.
        const qsizetype naRaz = baza->isServer() ? 1 : db::rowsPerStatement(16, ileKolumn);
        db::RowInserter poJednym(baza, db::multiRowInsertSql(t.bufor, nazwy, 1));
        std::unique_ptr<db::RowInserter> wieloma =
            naRaz > 1 ? std::make_unique<db::RowInserter>(baza, db::multiRowInsertSql(t.bufor, nazwy, naRaz)) : nullptr;
        poJednym.setValue(int(ileKolumn - 1), bufId);
        for (qsizetype m = 0; wieloma && m < naRaz; ++m)
            wieloma->setValue(int(m * ileKolumn + ileKolumn - 1), bufId);
        const int wWieloma = wieloma ? czlon.recordCount() - int(czlon.recordCount() % naRaz) : 0;
        // A cell of the bytes of the row before at the same place of the same statement is that
        // value again: not decoded nor set again (the inserter keeps what it bound). The views
        // point into the open member. Places 0 .. naRaz - 1: the runs; naRaz: one by one.
        // Amounts go to the statement as doubles and texts of plain ASCII as their bytes, as the
        // reader binds them; other values through their QVariant.
        std::vector<bool> liczbowe;
        for (int pole : pola)
            liczbowe.push_back(czlon.holdsReal(pole));
        std::vector<QByteArrayView> poprzednie(size_t(pola.size() * (naRaz + 1)));
        std::vector<bool> znane(poprzednie.size(), false);
        for (int r = 0; r < czlon.recordCount(); ++r) {
            const bool wRunie = r < wWieloma;
            db::RowInserter& wstaw = wRunie ? *wieloma : poJednym;
            const qsizetype miejsce = wRunie ? r % naRaz : naRaz;
            const qsizetype przesuniecie = wRunie ? miejsce * ileKolumn : 0;
            for (int p = 0; p < pola.size(); ++p) {
                const size_t k = size_t(miejsce * pola.size() + p);
                const QByteArrayView bajty = czlon.rawBytes(r, pola[p]);
                if (znane[k] && bajty == poprzednie[k])
                    continue;
                poprzednie[k] = bajty;
                znane[k] = true;
                const int parametr = int(przesuniecie + p);
                if (liczbowe[size_t(p)]) {
                    if (const std::optional<double> kwota = czlon.realValue(r, pola[p]))
                        wstaw.setDouble(parametr, *kwota);
                    else
                        wstaw.setNull(parametr);
                } else if (const std::optional<QByteArrayView> tekst = czlon.plainText(r, pola[p])) {
                    if (tekst->isEmpty())
                        wstaw.setNull(parametr);
                    else
                        wstaw.setUtf8Text(parametr, *tekst);
                } else {
                    wstaw.setValue(parametr, czlon.value(r, pola[p]));
                }
            }
            if (!wRunie || miejsce == naRaz - 1)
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

    // The read and the bare inserts by turns, the side that goes first alternating (the bare side
    // needs the tables the first read filled), each into an empty slice; the best of each kept. On
    // the server one round: its inserts take minutes.
    const int rund = baza->isServer() ? 1 : 3;
    const QString rok = QStringLiteral("24"), okres = QStringLiteral("2");
    QList<Tabela> tabele;
    QList<qint64> wstawioneTabel;
    qint64 wczytane = 0, wstawione = 0, odczyt = -1, wprost = -1;
    bool zgodne = true;
    const auto najlepszy = [](qint64* n, qint64 t) { *n = *n < 0 ? t : qMin(*n, t); };
    const auto czytaj = [&] {
        QElapsedTimer zegar;
        zegar.start();
        // The header member, as the wizard selects it in the unpacked archive.
        modul.WczytajDoBufora(QStringLiteral("X") + archiwum.nazwa.mid(1, archiwum.nazwa.size() - 5) + QStringLiteral(".DBF"), false,
                              czlony);
        najlepszy(&odczyt, zegar.nsecsElapsed());
        // The tables the read filled, with the members that hold their rows.
        qint64 teraz = 0;
        QList<Tabela> wypelnione;
        for (const CzlonArchiwum& c : CzlonyArchiwum(RodzajArchiwum::R, rok, KoniecOkresu(rok, okres))) {
            Tabela t{QStringLiteral("BUF_") + c.tabela, NazwaPlikuCzlonu(archiwum.nazwa, c), 0};
            if (!baza->hasTable(t.bufor) || dbf::findFileAnyCase(czlony, t.plik).isEmpty())
                continue;
            t.wiersze = bench_wczytanie::IleWWycinku(baza, t.bufor, modul.BufId());
            if (t.wiersze == 0)
                continue;
            teraz += t.wiersze;
            wypelnione << t;
        }
        zgodne &= tabele.isEmpty() || teraz == wczytane;
        tabele = wypelnione;
        wczytane = teraz;
        modul.WyczyscBufor();
    };
    const auto wstawWprost = [&] {
        QElapsedTimer zegar;
        zegar.start();
        const qint64 n = WstawWprost(baza, tabele, czlony, modul.BufId());
        najlepszy(&wprost, zegar.nsecsElapsed());
        zgodne &= wstawione == 0 || n == wstawione;
        wstawione = n;
        wstawioneTabel.clear();
        for (const Tabela& t : tabele)
            wstawioneTabel << bench_wczytanie::IleWWycinku(baza, t.bufor, modul.BufId());
        modul.WyczyscBufor();
    };
    bench_pomiar::NaPrzemian(rund, czytaj, wstawWprost);

    for (int i = 0; i < tabele.size(); ++i)
        std::printf("  %-24s %8lld rows read, %8lld inserted bare\n", qPrintable(tabele[i].bufor), tabele[i].wiersze, wstawioneTabel.value(i));
    const double iloraz = double(odczyt) / double(wprost);
    std::printf("  best of %d:\n  WczytajDoBufora: %.3f s (%lld rows)\n  bare inserts:    %.3f s (%lld rows)\n"
                "  WczytajDoBufora / bare inserts, ratio %.2f %s\n",
                rund, odczyt / 1e9, wczytane, wprost / 1e9, wstawione, iloraz,
                engine == QLatin1String("sqlite") ? bench_pomiar::CelIlorazu(iloraz, "at most 2").constData() : "(no goal on the server)");
    if (!odpowiedzi.asked().isEmpty())
        std::printf("  boxes shown: %lld, the last: %s\n", qint64(odpowiedzi.count()), qPrintable(odpowiedzi.last().tekst));
    return zgodne && wczytane == wstawione ? 0 : 2;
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
