// The archive writer against a bare export of the same data: 500 units of one period, each with an
// approved Rb-27S of 250 rows and an approved Rb-28S of 750 rows (500,000 position rows), their
// parameters, signatories, errors, plan rows and details. Times TdtmArchQV's Eksportuj and
// UtworzArchiwum (all units, basic reports: an R archive, its protected copy and the archives
// folder's copy) against one plain SELECT per table read whole, the same members written with
// dbf:: alone, and the same two copies packed with libzip alone at the writer's level; best of three alternating runs;
// SQLite, and Firebird when TERAVO_TEST_FIREBIRD names a server. Goal: ratio at most 1.5.
// TERAVO_BENCH_UNITS sets another number of units (the goal is set at 500); TERAVO_BENCH_KEEP names
// a folder the program's last archive (the archives folder's copy, which opens without a password)
// is copied to ("SQLite-R1156101QV.ZIP"), to compare the archives of two builds;
// TERAVO_BENCH_FIREBIRD_FILE another database file on the server (for two runs at once);
// "--tryb firebird" (or "sqlite") runs one engine only, to shorten pairs on a loaded host.

#include "BenchFirebird.h"
#include "BenchPomiar.h"
#include "BenchStanowisko.h"
#include "BenchUruchomienie.h"

#include "dispatch/dmArchQV.h"

#include "core/services/HasloArchiwum.h"
#include "core/services/Konfiguracja.h"
#include "core/users/Uprawnienia.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "intake/members/UkladCzlonow.h"
#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/dbf/Dbf.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "platform/zip/Libzip.h"

#include <cstdio>

namespace bench_archive_export {

// main overwrites this from the environment before the first run, and text that is no number turns
// into 0, which leaves the tables without units.
int g_jednostek = 500;
// Both row counts are multiples of the 50 rows a chapter takes in Wypelnij, so D fills 5 whole
// chapters and W 15.
constexpr int kWierszyD = 250;
constexpr int kWierszyW = 750;
// Year and period are kept as text because SurowyEksport puts them between quotes in its WHERE
// clauses and Wypelnij binds them as they are.
const QString kRok = QStringLiteral("11");
const QString kOkres = QStringLiteral("1");

// A failed insert is printed and the filling goes on, so after an "insert:" line the tables hold
// fewer rows than the later figures assume.
void Wykonaj(QSqlQuery& q)
{
    if (!q.exec())
        std::printf("insert: %s\n", qPrintable(q.lastError().text()));
}

// Values are bound by position, so the list must follow the order of the question marks; after
// exec Qt counts from the first one again, which lets one prepared query serve many rows.
void Wstaw(QSqlQuery& q, const QVariantList& wartosci)
{
    for (const QVariant& v : wartosci)
        q.addBindValue(v);
    Wykonaj(q);
}

void Wypelnij(db::Connection* c)
{
    // One transaction spans the whole filling; otherwise SQLite would commit after each of the
    // more than 500,000 inserts.
    c->startTransaction();
    const QSqlDatabase b = c->database();
    QSqlQuery obs(b), dop(b), spr(b), akt(b), par(b), podp(b), bl(b), d2(b), w2(b);
    obs.prepare(QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, REGON, REGON_2, NAZWA, WK, PK, GK, GT, PT) "
                               "VALUES (?, ?, 0, ?, ?, ?, '00001', ?, '12', '61', '01', '1', '1')"));
    dop.prepare(QStringLiteral("INSERT INTO QVDOP (ID_QV, ID_VEK, HISTORIA, URZAD, DPOCZ) VALUES (?, ?, 0, ?, ?)"));
    spr.prepare(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, DAT_SKW, "
                               "DATAZAK, STAMP, UWAGI, CZAST) VALUES (?, ?, ?, ?, ?, 0, ?, 0, 1, ?, ?, 'Ab12Cd34', ?, 0)"));
    akt.prepare(QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, DAT_SKW, "
                               "PRZEKAZ, CZAST) VALUES (?, ?, ?, ?, 0, ?, 0, 1, ?, ?, '1', 0)"));
    par.prepare(QStringLiteral("INSERT INTO QVSPRAWOZDPARAMS (IDSPRAW, NAZWA, WARTOSC) VALUES (?, ?, ?)"));
    podp.prepare(QStringLiteral("INSERT INTO QVSPRAWOZDPODPISY (IDSPRAW, PRZEWZARZ, SKARBNIK) VALUES (?, ?, ?)"));
    bl.prepare(QStringLiteral("INSERT INTO QVBLEDY (IDSPRAW, TYP, PRZEKAZ, OPIS) VALUES (?, ?, '1', ?)"));
    // d2 and w2 take the same columns in the same order, which lets the row loop below bind one
    // list to either.
    d2.prepare(QStringLiteral("INSERT INTO QVD2 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R4) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, '0', ?, '0', ?, ?)"));
    w2.prepare(QStringLiteral("INSERT INTO QVW2 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R4) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, '0', ?, '0', ?, ?)"));
    const int idVek = StanowiskoPomiaru::kIdVek;
    const QDate dzien(2011, 4, 10);
    // The number is raised before use: unit i gets report 1001 + 2i for D and 1002 + 2i for W, so
    // 500 units take 1001 to 2000.
    int idSpraw = 1000;
    for (int i = 0; i < g_jednostek; ++i) {
        const int idQv = 1000 + i;
        const QString nazwa = QStringLiteral("Szkoła Podstawowa nr %1 w Żółkiewce").arg(i + 1);
        Wstaw(obs, {kRok, kOkres, idQv, idVek, QStringLiteral("%1").arg(100000000 + i), nazwa});
        Wstaw(dop, {idQv, idVek, nazwa, QDate(2000, 1, 1)});
        for (const QString typ : {QStringLiteral("D"), QStringLiteral("W")}) {
            ++idSpraw;
            Wstaw(spr, {idSpraw, idQv, idVek, kRok, kOkres, typ, dzien, dzien, QStringLiteral("Uwagi do sprawozdania %1").arg(idSpraw)});
            Wstaw(akt, {idQv, idVek, kRok, kOkres, typ, idSpraw, dzien});
            Wstaw(par, {idSpraw, QStringLiteral("Kurs"), QStringLiteral("1")});
            Wstaw(podp, {idSpraw, QStringLiteral("Jan Kierownik"), QStringLiteral("Anna Główna")});
            Wstaw(bl, {idSpraw, QStringLiteral("O"), QStringLiteral("Ostrzeżenie %1").arg(idSpraw)});
            QSqlQuery& wiersze = typ == QLatin1String("D") ? d2 : w2;
            const int n = typ == QLatin1String("D") ? kWierszyD : kWierszyW;
            for (int w = 0; w < n; ++w) {
                // Fifty rows make a chapter, and each chapter has a division of its own. Row 120
                // has w / 50 = 2 and w % 50 = 20, which gives division 758, chapter 75803 and
                // paragraph 041; the last W row, 749, gives 806, 80615 and 099.
                const QString dzial = QString::number(750 + (w / 50) * 4);
                const QString rozdzial = dzial + QStringLiteral("%1").arg(w / 50 + 1, 2, 10, QLatin1Char('0'));
                const QString paragraf = QStringLiteral("%1").arg(1 + (w % 50) * 2, 3, 10, QLatin1Char('0'));
                // R1 changes with the row and R4 with the unit: row 10 of unit 3 holds 110.07 and
                // 15.25.
                Wstaw(wiersze, {idSpraw, idQv, idVek, kRok, kOkres, dzial, rozdzial, paragraf, 100.07 + w, 12.25 + i});
            }
        }
    }
    c->commit();
}

// ---- The bare export -------------------------------------------------------------------------

// One plain SELECT of the table's rows of the period read whole into the member named, written
// with dbf:: from the member layout (joined columns as one text).
int ZapiszCzlon(db::Connection* c, const QString& tabela, const QString& warunek, const QString& plik)
{
    // The layout decides which columns go into the member and in what order; the SELECT * may
    // return more columns, and those are left out.
    const UkladCzlonu uklad = UkladCzlonuTabeli(tabela);
    QSqlQuery q(c->database());
    // Must be set before exec: a forward-only result need not keep the rows already passed, which
    // matters with a table read whole.
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT * FROM %1 %2").arg(tabela, warunek))) {
        // A failed SELECT returns before the writer is constructed, so this member gets no file
        // and adds 0 to the row count.
        std::printf("bare select %s: %s\n", qPrintable(tabela), qPrintable(q.lastError().text()));
        return 0;
    }
    // Column positions are looked up once here, not by name for each row; a column the table lacks
    // gets -1.
    const QSqlRecord r = q.record();
    std::vector<std::vector<int>> kolumny;
    for (const PoleCzlonu& p : uklad.pola) {
        std::vector<int> k;
        for (const QString& nazwa : p.kolumny)
            k.push_back(r.indexOf(nazwa));
        kolumny.push_back(k);
    }
    dbf::Writer zapis(plik, uklad.OpisPol());
    int n = 0;
    QVariantList wartosci;
    while (q.next()) {
        wartosci.clear();
        for (const std::vector<int>& k : kolumny) {
            // A field of one column keeps the value's own type, and a missing column becomes an
            // empty value instead of stopping the export.
            if (k.size() == 1) {
                wartosci << (k[0] < 0 ? QVariant() : q.value(k[0]));
                continue;
            }
            // Several columns are run together with no separator, so "80" and "01" become "8001";
            // an empty value adds nothing.
            QString tekst;
            for (int i : k)
                tekst += q.value(i).toString();
            wartosci << tekst;
        }
        zapis.append(wartosci);
        ++n;
    }
    zapis.commit();
    return n;
}

bool Spakuj(const QString& archiwum, const QStringList& pliki, const QString& haslo)
{
    int blad = 0;
    // ZIP_TRUNCATE starts from an empty archive. The second and third runs find the previous run's
    // file in the archive folder and would otherwise add to it.
    zip_t* z = zip_open(QFile::encodeName(archiwum).constData(), ZIP_CREATE | ZIP_TRUNCATE, &blad);
    if (!z)
        return false;
    for (const QString& p : pliki) {
        // This only describes the source: libzip reads the file during zip_close, so the listed
        // files must stay in place until then.
        zip_source_t* s = zip_source_file(z, QFile::encodeName(p).constData(), 0, -1);
        const zip_int64_t i = zip_file_add(z, QFileInfo(p).fileName().toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
        // A source that was added belongs to the archive; one that was refused is still the
        // caller's and is freed here, before zip_discard drops the archive without writing it.
        if (i < 0) {
            zip_source_free(s);
            zip_discard(z);
            return false;
        }
        // The level the program's writer packs at: libzip's own default deflates harder (and slower).
        zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, zip_uint32_t(zip::DefaultLevel));
        // Encryption is set entry by entry, so it has to be repeated for each file; an empty
        // password leaves the entries open.
        if (!haslo.isEmpty())
            zip_file_set_encryption(z, zip_uint64_t(i), ZIP_EM_TRAD_PKWARE, haslo.toLatin1().constData());
    }
    // Reading, compressing and writing happen here, so most failures show up in this result and
    // not in the loop above.
    return zip_close(z) == 0;
}

int SurowyEksport(db::Connection* c, const QString& temp, const QString& arch)
{
    // Emptying the folder keeps a memo file of an earlier run from being picked up by the exists
    // check below. The clearing counts in the bare time.
    QDir(temp).removeRecursively();
    QDir().mkpath(temp);
    const QString okres = QStringLiteral("WHERE ROK = '%1' AND OKRES = '%2'").arg(kRok, kOkres);
    // The period's condition is nested whole, giving WHERE IDSPRAW IN (SELECT IDSPRAW FROM
    // QVSPRAWOZD WHERE ROK = '11' AND OKRES = '1'), for tables picked by report number.
    const QString raporty = QStringLiteral("WHERE IDSPRAW IN (SELECT IDSPRAW FROM QVSPRAWOZD %1)").arg(okres);
    const QString nazwa = QStringLiteral("R1156101QV.ZIP");
    const struct {
        const char* tabela;
        const char* plik;
        bool okresem;
    } czlony[] = {{"QVSPRAWOZD", "X1156101QV.DBF", true}, {"QVD2", "D1156101QV.DBF", false},
                  {"QVW2", "W1156101QV.DBF", false},      {"QVSPRAWOZDPARAMS", "QvSprawozdParams.dbf", false},
                  {"QVSPRAWOZDPODPISY", "01156101QV.DBF", false}, {"QVBLEDY", "Y1156101QV.DBF", false},
                  {"QVOBS", "J1156101QV.DBF", true},      {"QVDOP", "I1156101QV.DBF", false},
                  {"QVSPRAWPLAN", "Q1156101QV.DBF", false}, {"CONF", "conf.dbf", false}};
    int n = 0;
    QStringList pliki;
    for (const auto& cz : czlony) {
        const QString tabela = QString::fromLatin1(cz.tabela);
        // Tested in order: tables flagged okresem are filtered by period, QVSPRAWPLAN by year and
        // quarter, QVDOP and CONF are read whole, and the rest go by report number. A table added
        // to the list without the flag falls into that last case and needs an IDSPRAW column.
        const QString warunek = cz.okresem                                   ? okres
                                : tabela == QLatin1String("QVSPRAWPLAN")    ? QStringLiteral("WHERE ROK = '%1' AND KWARTAL = '%2'").arg(kRok, kOkres)
                                : tabela == QLatin1String("QVDOP") || tabela == QLatin1String("CONF") ? QString()
                                                                            : raporty;
        const QString plik = QDir(temp).filePath(QString::fromLatin1(cz.plik));
        n += ZapiszCzlon(c, tabela, warunek, plik);
        pliki << plik;
        // The memo file keeps the case of its table's extension: conf.dbf looks for conf.dbt,
        // X1156101QV.DBF for X1156101QV.DBT. With the wrong case it would be missed on a
        // case-sensitive file system.
        const QString notatki = plik.left(plik.size() - 3) + (plik.endsWith(QLatin1String(".dbf")) ? QStringLiteral("dbt") : QStringLiteral("DBT"));
        if (QFile::exists(notatki))
            pliki << notatki;
    }
    const QString chronione = QDir(temp).filePath(nazwa);
    // The protected archive must be finished first, because the second one packs it beside the
    // plain members. If the first fails, the second is not attempted.
    if (!Spakuj(chronione, pliki, ArchivePasswordFromName(nazwa)) || !Spakuj(QDir(arch).filePath(nazwa), pliki + QStringList{chronione}, QString()))
        std::printf("bare packing failed\n");
    return n;
}

// ---- The program's export ------------------------------------------------------------------

QString Eksport(TdtmArchQV& m, double* tEksportuj)
{
    QElapsedTimer t;
    t.start();
    // Units are chosen before reports, and both before Eksportuj; the inner timer covers these
    // three calls, while the caller's covers the archive and PorzucWysylke too.
    m.WybierzJednostki(1);
    m.WybierzSprawozdania(1, 0);
    if (!m.Eksportuj(1, 0))
        std::printf("Eksportuj failed\n");
    *tEksportuj = std::min(*tEksportuj, t.nsecsElapsed() / 1e9);
    const QString archiwum = m.UtworzArchiwum();
    m.PorzucWysylke();
    return archiwum;
}

using bench_pomiar::Najlepszy;

void Pomiar(const QString& nazwa, const QString& plik, bool serwer, const db::FirebirdSettings& ustawienia)
{
    // Setting up the stand and filling it lie outside the measured times.
    StanowiskoPomiaru st(plik, serwer, ustawienia);
    db::Connection* c = st.Baza();
    QElapsedTimer t;
    t.start();
    Wypelnij(c);
    std::printf("%s: %d position rows made in %.1f s\n", qPrintable(nazwa), g_jednostek * (kWierszyD + kWierszyW), t.nsecsElapsed() / 1e9);

    QTemporaryDir dir;
    TKonfiguracja k;
    // The program's folders lie in the temporary directory, which is deleted when this function
    // returns.
    k.PathTemp = dir.filePath(QStringLiteral("temp"));
    k.PathArch = dir.filePath(QStringLiteral("arch"));
    QDir().mkpath(k.PathTemp);
    QDir().mkpath(k.PathArch);
    // The framework is given the address of a local, so the pointer has to be withdrawn before k
    // goes out of scope; the end of this function does that.
    UstawKonfiguracjeSzkieletu(&k);
    db::MemTable& memMain = *st.Modul().MemMain();
    memMain.Edit();
    // These codes repeat what Wypelnij writes into WK, PK, GK and GT of QVOBS; change them
    // together.
    for (const auto& [pole, wartosc] : {std::pair{"WK", "12"}, {"PK", "61"}, {"GK", "01"}, {"GT", "1"}})
        memMain.FieldByName(QString::fromLatin1(pole)).SetAsString(QString::fromLatin1(wartosc));
    memMain.Post();
    // A user holding every unit: the writer lists only the signed-in user's units.
    c->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1) VALUES ('ADM', 'Uprawnienia', 'Wszystkie QV', 'Tak')"));
    UstawBazeUprawnien(c);
    // The user name matches the UserID of the RIGHTS row inserted above.
    UstawBiezacegoUzytkownika(QStringLiteral("ADM"), QStringLiteral("adm"));
    // The bare side has folders of its own: SurowyEksport deletes its temporary folder at each
    // start and must not take the program's files with it.
    const QString tempSurowy = dir.filePath(QStringLiteral("surowy"));
    const QString archSurowy = dir.filePath(QStringLiteral("surowy-arch"));
    QDir().mkpath(archSurowy);

    TdtmArchQV m;
    // The large starting values make the first run count as the best so far.
    double tModul = 1e9, tSurowy = 1e9, tEksportuj = 1e9;
    int surowych = 0;
    QString archiwum;
    // Taking turns lets a change in the machine's load fall on both sides alike.
    for (int proba = 0; proba < 3; ++proba) {
        Najlepszy([&] { surowych = SurowyEksport(c, tempSurowy, archSurowy); }, &tSurowy);
        Najlepszy([&] { archiwum = Eksport(m, &tEksportuj); }, &tModul);
    }
    if (!qEnvironmentVariableIsEmpty("TERAVO_BENCH_KEEP")) {
        // The source is the copy in PathArch, found by the file name of the returned path. An
        // older kept file is removed first, since QFile::copy does not overwrite.
        const QString kopia = QDir(qEnvironmentVariable("TERAVO_BENCH_KEEP")).filePath(nazwa + QLatin1Char('-') + QFileInfo(archiwum).fileName());
        QFile::remove(kopia);
        if (!QFile::copy(QDir(k.PathArch).filePath(QFileInfo(archiwum).fileName()), kopia))
            std::printf("%s: cannot keep the archive as %s\n", qPrintable(nazwa), qPrintable(kopia));
    }
    // The global settings are taken back while the objects they point to still exist, so the next
    // engine's run starts without them.
    UstawBiezacegoUzytkownika({}, {});
    UstawBazeUprawnien(nullptr);
    UstawKonfiguracjeSzkieletu(nullptr);
    std::printf("%s export of %d units: %s (%.1f MB), %.3f s; bare export: %d rows, %.3f s; ratio %.2f %s\n",
                qPrintable(nazwa), g_jednostek, qPrintable(QFileInfo(archiwum).fileName()), QFileInfo(archiwum).size() / 1e6, tModul,
                surowych, tSurowy, tModul / tSurowy, bench_pomiar::CelIlorazu(tModul / tSurowy, "at most 1.5").constData());
    // This minimum is kept separately from tModul, so the two figures may come from different
    // runs.
    std::printf("%s of which the selection and Eksportuj: %.3f s\n", qPrintable(nazwa), tEksportuj);
}

} // namespace bench_archive_export

int main(int argc, char** argv)
{
    // The number of units must be set before the runs start, as Wypelnij reads it while filling
    // each database.
    if (!qEnvironmentVariableIsEmpty("TERAVO_BENCH_UNITS"))
        bench_archive_export::g_jednostek = qEnvironmentVariableIntValue("TERAVO_BENCH_UNITS");
    bool sqlite = true, firebird = true;
    bench_uruchomienie::TrybyZWiersza(argc, argv, sqlite, firebird);
    const QString plik = qEnvironmentVariable("TERAVO_BENCH_FIREBIRD_FILE", QStringLiteral("bench_archive_export.fdb"));
    return bench_uruchomienie::UruchomWTrybach(argc, argv, plik, sqlite, firebird, bench_archive_export::Pomiar);
}
