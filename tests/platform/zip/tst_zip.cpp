// The zip layer: packing and unpacking keep names and bytes, protected archives open only with
// their password, unsafe, damaged and oversized archives are refused before anything is written,
// and an archive replaces an existing file only once it is complete.

#include "platform/zip/EntryNames.h"
#include "platform/zip/Libzip.h"
#include "platform/zip/Zip.h"

#include "ArchiwaJednostek.h"
#include "LimitRozmiaruPliku.h"
#include "TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <memory>


namespace {

struct Pozycja {
    QByteArray nazwa;
    QByteArray dane;
    bool dowiazanie = false;
};

// An archive written by libzip itself, so that names the layer's own writer refuses can be stored.
void ZapiszArchiwum(const QString& sciezka, const QList<Pozycja>& pozycje)
{
    int kod = 0;
    zip_t* archiwum = zip_open(QFile::encodeName(sciezka).constData(), ZIP_CREATE | ZIP_TRUNCATE, &kod);
    QVERIFY(archiwum);
    for (const Pozycja& p : pozycje) {
        zip_source_t* zrodlo = zip_source_buffer(archiwum, p.dane.constData(), zip_uint64_t(p.dane.size()), 0);
        const zip_int64_t i = zip_file_add(archiwum, p.nazwa.constData(), zrodlo, ZIP_FL_ENC_UTF_8);
        QVERIFY(i >= 0);
        if (p.dowiazanie) {
            constexpr zip_uint32_t link = 0120777;
            QCOMPARE(zip_file_set_external_attributes(archiwum, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, link << 16), 0);
        }
    }
    QCOMPARE(zip_close(archiwum), 0);
}

QByteArray Czytaj(const QString& sciezka)
{
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<brak>");
}

void Zapisz(const QString& sciezka, const QByteArray& dane)
{
    QDir().mkpath(QFileInfo(sciezka).absolutePath());
    QFile f(sciezka);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(dane);
}

QStringList PlikiPod(const QString& folder)
{
    QStringList pliki;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        pliki.append(QDir(folder).relativeFilePath(it.next()));
    pliki.sort();
    return pliki;
}

QByteArray Losowe(int n)
{
    QByteArray b(n, '\0');
    for (char& c : b)
        c = char(QRandomGenerator::global()->generate() & 0xFF);
    return b;
}

// Runs a program to its end; its exit code (-1 when it did not run) and its output.
int Uruchom(const QString& program, const QStringList& argumenty, QByteArray* wyjscie = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, argumenty);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    if (wyjscie)
        *wyjscie = p.readAll();
    return p.exitCode();
}

// The folder's files and their bytes, and its empty folders, to show that an unpacking left it as
// it was (no temporary folder left behind either).
QMap<QString, QByteArray> Zawartosc(const QString& folder)
{
    QMap<QString, QByteArray> pliki;
    for (const QString& plik : PlikiPod(folder))
        pliki.insert(plik, Czytaj(QDir(folder).filePath(plik)));
    QDirIterator it(folder, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString sciezka = it.next();
        if (QDir(sciezka).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            pliki.insert(QDir(folder).relativeFilePath(sciezka) + QLatin1Char('/'), QByteArray());
    }
    return pliki;
}

// An archive of a sound entry, "pierwszy.dbf" (3000 bytes), and then the entry under test, every
// entry protected by the password when one is given.
void ZapiszPoDobrej(const QString& sciezka, const QString& haslo, const QString& nazwa, const QByteArray& dane)
{
    zip::Writer w(sciezka);
    w.setPassword(haslo);
    QVERIFY(w.add(QStringLiteral("pierwszy.dbf"), QByteArray(3000, 'p')));
    QVERIFY(w.add(nazwa, dane));
    QVERIFY(w.commit());
}

// What libzip itself makes of one entry read whole with the password: the bytes, or the reason it
// gives for refusing them (by its error code), or that it gives more than the entry declares.
QString LibzipCzyta(const QString& sciezka, const QString& nazwa, const QByteArray& haslo, QByteArray* dane)
{
    int kod = 0;
    zip_t* archiwum = zip_open(QFile::encodeName(sciezka).constData(), ZIP_RDONLY, &kod);
    if (!archiwum)
        return QStringLiteral("<nie otwiera>");
    QString powod;
    zip_file_t* plik = zip_fopen_encrypted(archiwum, nazwa.toUtf8().constData(), 0, haslo.constData());
    // By libzip's code alone, as the layer names it.
    const auto tekst = [](int kod) {
        zip_error_t e;
        zip_error_init_with_code(&e, kod);
        const QString t = QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
        return t;
    };
    if (!plik) {
        powod = tekst(zip_error_code_zip(zip_get_error(archiwum)));
    } else {
        char bufor[4096];
        for (zip_int64_t n; (n = zip_fread(plik, bufor, sizeof bufor)) != 0;) {
            if (n < 0) {
                powod = tekst(zip_error_code_zip(zip_file_get_error(plik)));
                break;
            }
            dane->append(bufor, qsizetype(n));
            // More than the entry declares: the layer stops there.
            if (zip_stat_t st; zip_stat_init(&st), zip_stat(archiwum, nazwa.toUtf8().constData(), 0, &st) == 0
                && zip_uint64_t(dane->size()) > st.size) {
                powod = QStringLiteral("<więcej, niż deklaruje>");
                break;
            }
        }
        zip_fclose(plik);
    }
    zip_discard(archiwum);
    return powod;
}

// An archive of the entries under the traditional encryption, written by libzip, stored or deflated.
void ZapiszChronione(const QString& sciezka, const QByteArray& haslo, const QList<std::pair<QByteArray, bool>>& pozycje)
{
    int kod = 0;
    zip_t* archiwum = zip_open(QFile::encodeName(sciezka).constData(), ZIP_CREATE | ZIP_TRUNCATE, &kod);
    QVERIFY(archiwum);
    int numer = 0;
    for (const auto& [dane, spakowana] : pozycje) {
        zip_source_t* zrodlo = zip_source_buffer(archiwum, dane.constData(), zip_uint64_t(dane.size()), 0);
        const zip_int64_t i = zip_file_add(archiwum, QByteArray("p%1.dbf").replace("%1", QByteArray::number(++numer)).constData(), zrodlo, 0);
        QVERIFY(i >= 0);
        QCOMPARE(zip_set_file_compression(archiwum, zip_uint64_t(i), spakowana ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0), 0);
        QCOMPARE(zip_file_set_encryption(archiwum, zip_uint64_t(i), ZIP_EM_TRAD_PKWARE, haslo.constData()), 0);
    }
    QCOMPARE(zip_close(archiwum), 0);
}

// Damages the data of the archive's last entry (5000 random bytes or more), well away from its
// header: the byte 500 before the central directory and that entry's data descriptor.
void Uszkodz(const QString& sciezka)
{
    QByteArray b = Czytaj(sciezka);
    const qsizetype eocd = b.lastIndexOf(QByteArray("PK\x05\x06", 4));
    QVERIFY(eocd > 0);
    const quint32 centralny = quint8(b[eocd + 16]) | quint8(b[eocd + 17]) << 8 | quint8(b[eocd + 18]) << 16
        | quint32(quint8(b[eocd + 19])) << 24;
    b[centralny - 16 - 500] = char(b[centralny - 16 - 500] ^ 0x5A);
    Zapisz(sciezka, b);
}

} // namespace

class TestZip : public QObject {
    Q_OBJECT

private slots:
    void roundTrip();
    void entryNames_data();
    void entryNames();
    void refusals_data();
    void refusals();
    void onePasswordAfterAnother();
    void linkInsideTheTarget_data();
    void linkInsideTheTarget();
    void passwords();
    void damaged_data();
    void damaged();
    void protectedEntriesReadAsLibzipReadsThem();
    void manyProtectedEntries();
    void countsProgressAndSizeLimit();
    void bombs_data();
    void bombs();
    void replaceOnlyOnSuccess();
    void placing_data();
    void placing();
};

void TestZip::roundTrip()
{
    QTemporaryDir temp;
    const QByteArray duzy = Losowe(300000);
    const QList<QPair<QString, QByteArray>> wpisy{
        {QStringLiteral("[Content_Types].xml"), QByteArrayLiteral("<Types/>")},
        {QStringLiteral("xl/worksheets/sheet1.xml"), QByteArray(50000, 'x')},
        {QStringLiteral("pusty.txt"), QByteArray()},
        {QStringLiteral("zażółć/gęślą.bin"), duzy},
    };
    const QString archiwum = temp.filePath(QStringLiteral("a.zip"));
    {
        zip::Writer w(archiwum);
        QVERIFY(w.add(QStringLiteral("xl/worksheets/sheet1.xml"), "stare"));
        for (const auto& [nazwa, dane] : wpisy)
            QVERIFY(w.add(nazwa, dane));  // the second sheet1.xml replaces the first
        QString blad;
        QVERIFY2(w.commit(&blad), qPrintable(blad));
    }
    zip::Reader r;
    QVERIFY(r.open(archiwum));
    QCOMPARE(r.names(), (QStringList{QStringLiteral("xl/worksheets/sheet1.xml"), QStringLiteral("[Content_Types].xml"),
                                     QStringLiteral("pusty.txt"), QStringLiteral("zażółć/gęślą.bin")}));
    for (const auto& [nazwa, dane] : wpisy) {
        bool ok = false;
        QCOMPARE(r.read(nazwa, &ok), dane);
        QVERIFY(ok);
    }
    bool ok = true;
    QVERIFY(r.read(QStringLiteral("brak.xml"), &ok).isEmpty());
    QVERIFY(!ok);
    r.close();

    // Unpacked and packed again under a root: the same bytes, names relative to the folder.
    const QString folder = temp.filePath(QStringLiteral("rozpakowane"));
    QString blad;
    QVERIFY2(zip::extractAll(archiwum, folder, &blad), qPrintable(blad));
    for (const auto& [nazwa, dane] : wpisy)
        QCOMPARE(Czytaj(QDir(folder).filePath(nazwa)), dane);
    const QString drugie = temp.filePath(QStringLiteral("b.zip"));
    QVERIFY2(zip::addFolder(drugie, folder, QStringLiteral("pakiet"), 9, &blad), qPrintable(blad));
    QVERIFY(r.open(drugie));
    QStringList oczekiwane;
    for (const auto& wpis : wpisy)
        oczekiwane.append(QStringLiteral("pakiet/") + wpis.first);
    oczekiwane.sort();
    QCOMPARE(r.names(), oczekiwane);
    QCOMPARE(r.read(QStringLiteral("pakiet/zażółć/gęślą.bin")), duzy);

    // Names leaving the archive are not taken.
    zip::Writer w(temp.filePath(QStringLiteral("c.zip")));
    QVERIFY(!w.add(QStringLiteral("../x"), "x"));
    QVERIFY(!w.add(QStringLiteral("/x"), "x"));
}

void TestZip::entryNames_data()
{
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<bool>("bezpieczna");
    QTest::addColumn<QString>("wzgledna");  // the normal form

    QTest::newRow("plain") << "D5A62601.DBF" << true << "D5A62601.DBF";
    QTest::newRow("in a folder") << "Dane/Rok/b.dbf" << true << "Dane/Rok/b.dbf";
    QTest::newRow("a folder") << "Dane/" << true << "Dane";
    QTest::newRow("backslashes") << "Dane\\b.dbf" << true << "Dane/b.dbf";
    QTest::newRow("empty and dot parts") << "a//./b/." << true << "a/b";
    QTest::newRow("dot first") << "./a" << true << "a";
    QTest::newRow("dot alone") << "." << true << "";
    QTest::newRow("dots in names") << "a..b/..c/c.." << true << "a..b/..c/c..";
    QTest::newRow("three dots") << ".../x" << true << ".../x";
    QTest::newRow("Polish letters") << "Zażółć/ą.dbf" << true << "Zażółć/ą.dbf";
    QTest::newRow("parent") << ".." << false << "..";
    QTest::newRow("parent last") << "a/.." << false << "a/..";
    QTest::newRow("parent, backslash last") << "a\\.." << false << "a/..";
    QTest::newRow("parent inside") << "a/../b" << false << "a/../b";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("root") << "/a" << false << "a";
    QTest::newRow("drive") << "c:a" << false << "c:a";
    QTest::newRow("colon after a digit") << "1:a" << true << "1:a";
}

// The names are checked and made relative by parts, "/" and "\\" both separating them.
void TestZip::entryNames()
{
    QFETCH(QString, nazwa);
    QFETCH(bool, bezpieczna);
    QFETCH(QString, wzgledna);
    QCOMPARE(zip::isSafeEntryName(nazwa), bezpieczna);
    QCOMPARE(zip::normalizedEntryName(nazwa), wzgledna);
}

void TestZip::refusals_data()
{
    QTest::addColumn<QByteArray>("nazwa");
    QTest::addColumn<bool>("dowiazanie");
    QTest::addColumn<bool>("przyjete");

    QTest::newRow("parent") << QByteArray("../x.dbf") << false << false;
    QTest::newRow("parent, backslash") << QByteArray("..\\x.dbf") << false << false;
    QTest::newRow("parent inside") << QByteArray("a/../../x") << false << false;
    QTest::newRow("parent backslash") << QByteArray("a\\..\\..\\x") << false << false;
    QTest::newRow("absolute") << QByteArray("/x.dbf") << false << false;
    QTest::newRow("backslash root") << QByteArray("\\x") << false << false;
    QTest::newRow("drive") << QByteArray("C:\\x.dbf") << false << false;
    QTest::newRow("drive, slash") << QByteArray("C:/x") << false << false;
    QTest::newRow("drive relative") << QByteArray("c:x") << false << false;
    QTest::newRow("symlink") << QByteArray("link") << true << false;
    QTest::newRow("dots in a name") << QByteArray("a..b/..c") << false << true;
}

void TestZip::refusals()
{
    QFETCH(QByteArray, nazwa);
    QFETCH(bool, dowiazanie);
    QFETCH(bool, przyjete);

    QTemporaryDir temp;
    const QString archiwum = temp.filePath(QStringLiteral("zle.zip"));
    // The good entry comes first: a refusal must not have written it already.
    const QByteArray dane = dowiazanie ? QByteArray("/etc/passwd") : QByteArray("zly");
    ZapiszArchiwum(archiwum, {{"dobry.txt", "dobry"}, {nazwa, dane, dowiazanie}, {"ostatni.txt", "o"}});
    const QString folder = temp.filePath(QStringLiteral("cel/podfolder"));
    QString blad;
    QCOMPARE(zip::extractAll(archiwum, folder, &blad), przyjete);
    if (przyjete) {
        QCOMPARE(Czytaj(QDir(folder).filePath(QString::fromUtf8(nazwa))), QByteArray("zly"));
        return;
    }
    QVERIFY(blad.contains(QString::fromUtf8(nazwa)));
    QVERIFY(blad.contains(QStringLiteral("archiwum nie zostało rozpakowane")));
    QVERIFY(!QFileInfo::exists(temp.filePath(QStringLiteral("cel"))));
    QCOMPARE(PlikiPod(temp.path()), QStringList{QStringLiteral("zle.zip")});
    if (nazwa.startsWith('/'))
        QVERIFY(!QFileInfo::exists(QString::fromUtf8(nazwa)));

    // The names are checked before a password is: the refusal says what is wrong with the archive.
    zip::ExtractOptions opcje;
    opcje.password = QStringLiteral("haslo");
    QCOMPARE(zip::extract(archiwum, folder, opcje).status, zip::Status::Unsafe);
    QCOMPARE(PlikiPod(temp.path()), QStringList{QStringLiteral("zle.zip")});
}

// One archive listed once and unpacked with one password after another, as the intake tries none
// first: each try is judged as a first one, and what a failed try refused it wrote nothing of.
void TestZip::onePasswordAfterAnother()
{
    QTemporaryDir temp;
    const QString haslo = QStringLiteral("R48213");
    const QString archiwum = temp.filePath(QStringLiteral("R5A62601.ZIP"));
    {
        zip::Writer w(archiwum);
        w.setPassword(haslo);
        QVERIFY(w.add(QStringLiteral("D5A62601.DBF"), "dane"));
        QVERIFY(w.add(QStringLiteral("Dane/./X5A62601.DBF"), "naglowki"));
        QVERIFY(w.commit());
    }
    zip::Reader r;
    QVERIFY(r.open(archiwum));
    const QString cel = temp.filePath(QStringLiteral("cel"));
    zip::ExtractOptions opcje;
    QCOMPARE(r.extract(cel, opcje).status, zip::Status::NoPassword);
    opcje.password = QStringLiteral("zle");
    QCOMPARE(r.extract(cel, opcje).status, zip::Status::WrongPassword);
    QVERIFY(!QFileInfo::exists(cel));
    opcje.password = haslo;
    const QMap<QString, QByteArray> rozpakowane{{QStringLiteral("D5A62601.DBF"), "dane"},
                                                 {QStringLiteral("Dane/X5A62601.DBF"), "naglowki"}};
    for (const char* folder : {"cel", "drugi"}) {
        const zip::ExtractResult wynik = r.extract(temp.filePath(QLatin1String(folder)), opcje);
        QVERIFY2(wynik.ok(), qPrintable(wynik.error));
        QCOMPARE(wynik.written, 2);
        QCOMPARE(Zawartosc(temp.filePath(QLatin1String(folder))), rozpakowane);
    }
    // The folder changed since the last try is looked at again: a file now stands where a folder goes.
    const QString trzeci = temp.filePath(QStringLiteral("trzeci"));
    Zapisz(QDir(trzeci).filePath(QStringLiteral("Dane")), "cudzy");
    QCOMPARE(r.extract(trzeci, opcje).status, zip::Status::Failed);
    QCOMPARE(Zawartosc(trzeci), (QMap<QString, QByteArray>{{QStringLiteral("Dane"), "cudzy"}}));
}

void TestZip::linkInsideTheTarget_data()
{
    QTest::addColumn<bool>("zerwane");
    QTest::newRow("to a folder") << false;
    QTest::newRow("to nothing") << true;
}

// A link already inside the target folder may point anywhere: an entry is never written through
// it, not even one that points nowhere yet.
void TestZip::linkInsideTheTarget()
{
    QFETCH(bool, zerwane);
    QTemporaryDir temp;
    const QString cel = temp.filePath(QStringLiteral("cel"));
    const QString obcy = temp.filePath(QStringLiteral("obcy"));
    QVERIFY(QDir().mkpath(cel) && (zerwane || QDir().mkpath(obcy)));
    QVERIFY(QFile::link(obcy, QDir(cel).filePath(QStringLiteral("dane"))));
    const QString archiwum = temp.filePath(QStringLiteral("a.zip"));
    ZapiszArchiwum(archiwum, {{"pierwszy.txt", "1"}, {"dane/x.dbf", "x"}});

    const zip::ExtractResult wynik = zip::extract(archiwum, cel);
    QCOMPARE(wynik.status, zip::Status::Unsafe);
    QVERIFY(wynik.error.contains(QStringLiteral("dane/x.dbf")));
    QVERIFY(PlikiPod(obcy).isEmpty());
    QVERIFY(!QFileInfo::exists(QDir(cel).filePath(QStringLiteral("pierwszy.txt"))));
}

void TestZip::passwords()
{
    QTemporaryDir temp;
    const QString haslo = QStringLiteral("R48213");
    const QByteArray duzy = Losowe(70000);
    const QByteArray tekst = QByteArray("Zażółć gęślą jaźń ").repeated(400);
    const QString archiwum = temp.filePath(QStringLiteral("R5A62601.ZIP"));
    {
        zip::Writer w(archiwum);
        w.setPassword(haslo);
        QVERIFY(w.add(QStringLiteral("D5A62601.DBF"), duzy));
        QVERIFY(w.add(QStringLiteral("D5A62601.DBT"), tekst));
        QString blad;
        QVERIFY2(w.commit(&blad), qPrintable(blad));
    }
    QVERIFY2(!Czytaj(archiwum).contains(tekst.left(40)), "the entries are not protected");

    // Another packer opens it with the password, and only with it.
    const QString przezUnzip = temp.filePath(QStringLiteral("unzip"));
    QByteArray wyjscie;
    QCOMPARE(Uruchom(QStringLiteral("unzip"), {QStringLiteral("-P"), haslo, QStringLiteral("-d"), przezUnzip, archiwum},
                     &wyjscie), 0);
    QCOMPARE(Czytaj(QDir(przezUnzip).filePath(QStringLiteral("D5A62601.DBF"))), duzy);
    QCOMPARE(Czytaj(QDir(przezUnzip).filePath(QStringLiteral("D5A62601.DBT"))), tekst);
    QVERIFY(Uruchom(QStringLiteral("unzip"), {QStringLiteral("-P"), QStringLiteral("zle"), QStringLiteral("-t"), archiwum}) != 0);

    zip::Reader r;
    QVERIFY(r.open(archiwum));
    bool ok = true;
    zip::Status stan = zip::Status::Ok;
    QVERIFY(r.read(QStringLiteral("D5A62601.DBF"), &ok, &stan).isEmpty());
    QCOMPARE(stan, zip::Status::NoPassword);
    r.setPassword(QStringLiteral("zle"));
    r.read(QStringLiteral("D5A62601.DBF"), &ok, &stan);
    QCOMPARE(stan, zip::Status::WrongPassword);
    r.setPassword(haslo);
    QCOMPARE(r.read(QStringLiteral("D5A62601.DBT"), &ok, &stan), tekst);
    QVERIFY(ok);
    QCOMPARE(stan, zip::Status::Ok);

    // An archive of one protected entry, and a wrong password that passes the check byte of its
    // header (one in 256 do), found by Python's own reader: the data then fails, and it is still
    // the password that is wrong.
    const QString jedno = temp.filePath(QStringLiteral("jedno.zip"));
    {
        zip::Writer w(jedno);
        w.setPassword(haslo);
        QVERIFY(w.add(QStringLiteral("x.dbf"), tekst));
        QVERIFY(w.commit());
    }
    QByteArray szczesliwe;
    QCOMPARE(Uruchom(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, zipfile\n"
                                     "z = zipfile.ZipFile(sys.argv[1])\n"
                                     "for k in range(20000):\n"
                                     "    p = 'x%d' % k\n"
                                     "    try:\n"
                                     "        z.read('x.dbf', pwd=p.encode())\n"
                                     "    except RuntimeError:\n"
                                     "        continue\n"
                                     "    except Exception:\n"
                                     "        pass\n"
                                     "    print(p, end='')\n"
                                     "    break\n"),
                      jedno},
                     &szczesliwe), 0);
    QVERIFY(szczesliwe.startsWith('x'));

    // Unpacking: refused without a password and with a wrong one, each told apart, and the folder
    // keeps exactly what it had; with the password every entry is written over the old files.
    const QString cel = temp.filePath(QStringLiteral("cel"));
    Zapisz(QDir(cel).filePath(QStringLiteral("D5A62601.DBF")), "stary");
    Zapisz(QDir(cel).filePath(QStringLiteral("inny.txt")), "inny");
    const auto przed = Zawartosc(cel);
    const struct {
        QString archiwum;
        QString haslo;
        zip::Status stan;
    } proby[] = {
        {archiwum, QString(), zip::Status::NoPassword},
        {archiwum, QStringLiteral("r48213"), zip::Status::WrongPassword},
        {jedno, QString(), zip::Status::NoPassword},
        {jedno, QString::fromLatin1(szczesliwe), zip::Status::WrongPassword},
    };
    for (const auto& p : proby) {
        zip::ExtractOptions opcje;
        opcje.password = p.haslo;
        int kroki = 0;
        opcje.progress = [&kroki](int, int, const QString&) { ++kroki; };
        const zip::ExtractResult wynik = zip::extract(p.archiwum, cel, opcje);
        QCOMPARE(wynik.status, p.stan);
        QCOMPARE(wynik.written, 0);
        QVERIFY(!wynik.error.isEmpty());
        QVERIFY2(!wynik.error.contains(haslo, Qt::CaseInsensitive), qPrintable(wynik.error));
        QVERIFY(p.haslo.isEmpty() || !wynik.error.contains(p.haslo));
        QCOMPARE(Zawartosc(cel), przed);
    }

    zip::ExtractOptions opcje;
    opcje.password = haslo;
    const zip::ExtractResult wynik = zip::extract(archiwum, cel, opcje);
    QVERIFY2(wynik.ok(), qPrintable(wynik.error));
    QCOMPARE(wynik.entries, 2);
    QCOMPARE(wynik.written, 2);
    QCOMPARE(PlikiPod(cel), (QStringList{QStringLiteral("D5A62601.DBF"), QStringLiteral("D5A62601.DBT"),
                                          QStringLiteral("inny.txt")}));
    QCOMPARE(Czytaj(QDir(cel).filePath(QStringLiteral("D5A62601.DBF"))), duzy);
    QCOMPARE(Czytaj(QDir(cel).filePath(QStringLiteral("D5A62601.DBT"))), tekst);

    // A password given for an unprotected archive is not needed and does no harm.
    const QString otwarte = temp.filePath(QStringLiteral("otwarte.zip"));
    ZapiszArchiwum(otwarte, {{"a.txt", "a"}});
    QVERIFY(zip::extract(otwarte, cel, opcje).ok());
    QCOMPARE(Czytaj(QDir(cel).filePath(QStringLiteral("a.txt"))), QByteArray("a"));
}

void TestZip::damaged_data()
{
    QTest::addColumn<QString>("rodzaj");
    QTest::addColumn<QString>("haslo");

    QTest::newRow("not an archive") << QStringLiteral("tekst") << QString();
    QTest::newRow("cut short") << QStringLiteral("obciete") << QString();
    QTest::newRow("last entry's data") << QStringLiteral("dane") << QString();
    // The first entry opens whole with the password: the password is right, the archive broken.
    QTest::newRow("protected, last entry's data") << QStringLiteral("dane") << QStringLiteral("R48213");
}

// A damaged archive is told apart from a missing or wrong password, and leaves the folder as it was
// even when its first entries are whole.
void TestZip::damaged()
{
    QFETCH(QString, rodzaj);
    QFETCH(QString, haslo);

    QTemporaryDir temp;
    const QString archiwum = temp.filePath(QStringLiteral("a.zip"));
    ZapiszPoDobrej(archiwum, haslo, QStringLiteral("ostatni.dbf"), Losowe(6000));
    if (rodzaj == QLatin1String("tekst"))
        Zapisz(archiwum, QByteArray("To nie jest archiwum.\r\n").repeated(50));
    else if (rodzaj == QLatin1String("obciete"))
        Zapisz(archiwum, Czytaj(archiwum).left(4000));
    else
        Uszkodz(archiwum);

    const QString cel = temp.filePath(QStringLiteral("cel"));
    Zapisz(QDir(cel).filePath(QStringLiteral("pierwszy.dbf")), "stary");
    zip::ExtractOptions opcje;
    opcje.password = haslo;
    const zip::ExtractResult wynik = zip::extract(archiwum, cel, opcje);
    QCOMPARE(wynik.status, zip::Status::Damaged);
    QVERIFY(!wynik.error.isEmpty());
    QVERIFY(haslo.isEmpty() || !wynik.error.contains(haslo));
    QCOMPARE(Zawartosc(cel), (QMap<QString, QByteArray>{{QStringLiteral("pierwszy.dbf"), "stary"}}));
}

// The units' archives are decrypted and inflated by the layer itself: an entry gives the bytes
// libzip gives, and a damaged one is refused for the reason libzip names, wherever the damage lies
// (the packed stream's codes, its stored blocks, its checksum).
// More protected entries than are kept open from the password check to their reading: those past
// the bound are opened again, and every entry, packed or stored, unpacks as it was written; broken
// data in the last one still refuses the whole archive.
void TestZip::manyProtectedEntries()
{
    QTemporaryDir temp;
    const QByteArray haslo = "R42561";
    QList<std::pair<QByteArray, bool>> pozycje;
    for (int i = 1; i <= 300; ++i)
        pozycje.append({QByteArray("wiersz ").repeated(i % 7 + 1) + QByteArray::number(i), i % 3 != 0});
    pozycje.append({Losowe(9000), true});
    const QString archiwum = temp.filePath(QStringLiteral("a.zip"));
    ZapiszChronione(archiwum, haslo, pozycje);
    zip::ExtractOptions opcje;
    opcje.password = QString::fromLatin1(haslo);
    const QString cel = temp.filePath(QStringLiteral("cel"));
    const zip::ExtractResult wynik = zip::extract(archiwum, cel, opcje);
    QVERIFY2(wynik.ok(), qPrintable(wynik.error));
    QCOMPARE(wynik.written, int(pozycje.size()));
    for (qsizetype i = 0; i < pozycje.size(); ++i)
        QCOMPARE(Czytaj(QDir(cel).filePath(QStringLiteral("p%1.dbf").arg(i + 1))), pozycje.at(i).first);

    Uszkodz(archiwum);
    const QString drugi = temp.filePath(QStringLiteral("drugi"));
    const zip::ExtractResult uszkodzone = zip::extract(archiwum, drugi, opcje);
    QCOMPARE(uszkodzone.status, zip::Status::Damaged);
    QVERIFY2(uszkodzone.error.contains(QStringLiteral("p301.dbf")), qPrintable(uszkodzone.error));
    QVERIFY(!QFileInfo::exists(drugi));
}

void TestZip::protectedEntriesReadAsLibzipReadsThem()
{
    QTemporaryDir temp;
    const QByteArray haslo = "R42561";
    QByteArray tekst;
    for (int i = 0; i < 3000; ++i)
        tekst += "D" + QByteArray::number(i * 7919 % 1000) + " 750101 " + QByteArray::number(i % 13) + ";";
    const QByteArray losowe = Losowe(9000);
    const QString archiwum = temp.filePath(QStringLiteral("a.zip"));
    // The sound first entry proves the password, so that broken data of the last reads as damage.
    ZapiszChronione(archiwum, haslo, {{QByteArray(3000, 'p'), true}, {losowe.left(300), false}, {QByteArray(), true}, {tekst, true}});
    const QByteArray wzor = Czytaj(archiwum);

    QByteArray dane;
    QCOMPARE(LibzipCzyta(archiwum, QStringLiteral("p4.dbf"), haslo, &dane), QString());
    QCOMPARE(dane, tekst);
    zip::Reader czytnik;
    QVERIFY(czytnik.open(archiwum));
    czytnik.setPassword(QString::fromLatin1(haslo));
    for (int i = 1; i <= 3; ++i) {
        bool ok = false;
        zip::Status stan = zip::Status::Ok;
        const QByteArray odczyt = czytnik.read(QStringLiteral("p%1.dbf").arg(i), &ok, &stan);
        QVERIFY2(ok, qPrintable(QStringLiteral("p%1: %2").arg(i).arg(int(stan))));
        QCOMPARE(odczyt.size(), (QList<qsizetype>{3000, 300, 0}).at(i - 1));
    }

    // Every fourth byte of the last entry's data in turn, the header of its cipher aside.
    const qsizetype eocd = wzor.lastIndexOf(QByteArray("PK\x05\x06", 4));
    const auto le = [&wzor](qsizetype at, int bajty) {
        quint32 v = 0;
        for (int i = bajty - 1; i >= 0; --i)
            v = v << 8 | quint8(wzor[at + i]);
        return qsizetype(v);
    };
    const qsizetype lokalny = le(wzor.lastIndexOf(QByteArray("PK\x01\x02", 4), eocd) + 42, 4);
    const qsizetype poczatek = lokalny + 30 + le(lokalny + 26, 2) + le(lokalny + 28, 2) + 12;
    int uszkodzone = 0;
    const qsizetype koniec = le(eocd + 16, 4);
    for (qsizetype at = poczatek; at < koniec; at += 4) {
        QByteArray b = wzor;
        b[at] = char(b[at] ^ 0x24);
        Zapisz(archiwum, b);
        QByteArray zLibzip;
        const QString powod = LibzipCzyta(archiwum, QStringLiteral("p4.dbf"), haslo, &zLibzip);
        const QString cel = temp.filePath(QStringLiteral("cel%1").arg(at));
        zip::ExtractOptions opcje;
        opcje.password = QString::fromLatin1(haslo);
        const zip::ExtractResult wynik = zip::extract(archiwum, cel, opcje);
        if (powod.isEmpty()) {
            QVERIFY2(wynik.ok(), qPrintable(wynik.error));
            QCOMPARE(Czytaj(QDir(cel).filePath(QStringLiteral("p4.dbf"))), zLibzip);
        } else if (powod.startsWith(u'<')) {
            QCOMPARE(wynik.status, zip::Status::TooLarge);
            QVERIFY(!QFileInfo::exists(cel));
        } else {
            ++uszkodzone;
            QCOMPARE(wynik.status, zip::Status::Damaged);
            QVERIFY2(wynik.error.contains(QStringLiteral("\"p4.dbf\": ") + powod), qPrintable(wynik.error + " / " + powod));
            QVERIFY(!QFileInfo::exists(cel));
        }
    }
    QVERIFY(uszkodzone > 0);
}

void TestZip::countsProgressAndSizeLimit()
{
    QTemporaryDir temp;
    const QString archiwum = temp.filePath(QStringLiteral("a.zip"));
    ZapiszArchiwum(archiwum, {{"Pusty/", ""}, {"Dane/b.dbf", QByteArray(600, 'b')}, {"c.dbf", QByteArray(600, 'c')}});
    const QString cel = temp.filePath(QStringLiteral("cel/rok"));

    // Declared sizes above the limit: refused before the folder is even made.
    zip::ExtractOptions opcje;
    opcje.sizeLimit = 1199;
    QList<QString> kroki;
    opcje.progress = [&kroki](int numer, int ile, const QString& nazwa) {
        kroki.append(QStringLiteral("%1/%2 %3").arg(numer).arg(ile).arg(nazwa));
    };
    zip::ExtractResult wynik = zip::extract(archiwum, cel, opcje);
    QCOMPARE(wynik.status, zip::Status::TooLarge);
    QVERIFY(wynik.error.contains(QStringLiteral("1199")));
    QVERIFY(kroki.isEmpty());
    QVERIFY(!QFileInfo::exists(temp.filePath(QStringLiteral("cel"))));
    QCOMPARE(zip::ExtractOptions().sizeLimit, qint64(512) * 1024 * 1024);

    opcje.sizeLimit = 1200;
    Zapisz(QDir(cel).filePath(QStringLiteral("c.dbf")), "stary");
    wynik = zip::extract(archiwum, cel, opcje);
    QVERIFY2(wynik.ok(), qPrintable(wynik.error));
    QCOMPARE(wynik.entries, 3);
    QCOMPARE(wynik.written, 3);
    QCOMPARE(kroki, (QList<QString>{QStringLiteral("1/3 Pusty/"), QStringLiteral("2/3 Dane/b.dbf"),
                                    QStringLiteral("3/3 c.dbf")}));
    QVERIFY(QFileInfo(QDir(cel).filePath(QStringLiteral("Pusty"))).isDir());
    QCOMPARE(Czytaj(QDir(cel).filePath(QStringLiteral("c.dbf"))), QByteArray(600, 'c'));
    QCOMPARE(PlikiPod(cel), (QStringList{QStringLiteral("Dane/b.dbf"), QStringLiteral("c.dbf")}));
}

void TestZip::bombs_data()
{
    QTest::addColumn<QString>("haslo");
    QTest::addColumn<bool>("zanizony");  // the bomb's headers declare 1,000 bytes
    QTest::addColumn<qint64>("limit");

    const qint64 domyslny = zip::DefaultSizeLimit;
    QTest::newRow("declares less than it holds") << QString() << true << domyslny;
    QTest::newRow("declares less than it holds, protected") << QStringLiteral("R48213") << true << domyslny;
    QTest::newRow("passes a lowered limit") << QString() << false << (qint64(1) << 20);
    QTest::newRow("passes a lowered limit, protected") << QStringLiteral("R48213") << false << (qint64(1) << 20);
    QTest::newRow("declares less, no limit") << QString() << true << qint64(-1);
}

// A ZIP bomb: 4 MB of zeros that deflate to a few kilobytes, after a sound entry. Unpacking stops
// as soon as the bomb gives more than it declares or the archive more than the limit, and leaves
// the folder as it was. Writes past 256 kB fail meanwhile (as on a full disk), so an unpacking that
// went on inflating would end in a failed write instead.
void TestZip::bombs()
{
    QFETCH(QString, haslo);
    QFETCH(bool, zanizony);
    QFETCH(qint64, limit);

    QTemporaryDir temp;
    const QString archiwum = temp.filePath(QStringLiteral("a.zip"));
    ZapiszPoDobrej(archiwum, haslo, QStringLiteral("bomba.dbf"), QByteArray(4 << 20, '\0'));
    QVERIFY(QFileInfo(archiwum).size() < 65536);
    if (zanizony)
        fixtury::ZanizRozmiar(archiwum, QStringLiteral("bomba.dbf"), 1000);

    const QString cel = temp.filePath(QStringLiteral("cel"));
    Zapisz(QDir(cel).filePath(QStringLiteral("pierwszy.dbf")), "stary");
    zip::ExtractOptions opcje;
    opcje.password = haslo;
    opcje.sizeLimit = limit;
    zip::ExtractResult wynik;
    {
        LimitRozmiaruPliku dysk(256 * 1024);
        wynik = zip::extract(archiwum, cel, opcje);
    }
    QCOMPARE(wynik.status, zip::Status::TooLarge);
    QVERIFY2(wynik.error.contains(zanizony ? QStringLiteral("\"bomba.dbf\"") : QStringLiteral("1048576")),
             qPrintable(wynik.error));
    QVERIFY(haslo.isEmpty() || !wynik.error.contains(haslo));
    QCOMPARE(Zawartosc(cel), (QMap<QString, QByteArray>{{QStringLiteral("pierwszy.dbf"), "stary"}}));

    // Read into memory, the bomb stops at what it declares too.
    if (zanizony) {
        zip::Reader r;
        QVERIFY(r.open(archiwum));
        r.setPassword(haslo);
        bool ok = true;
        zip::Status status = zip::Status::Ok;
        QVERIFY(r.read(QStringLiteral("bomba.dbf"), &ok, &status).isEmpty());
        QVERIFY(!ok);
        QCOMPARE(status, zip::Status::TooLarge);
        QCOMPARE(r.read(QStringLiteral("pierwszy.dbf"), &ok, &status), QByteArray(3000, 'p'));
        QVERIFY(ok);
    }
}

void TestZip::replaceOnlyOnSuccess()
{
    QTemporaryDir temp;
    const QString cel = temp.filePath(QStringLiteral("wynik.zip"));
    Zapisz(cel, "poprzedni plik");

    {
        zip::Writer niezatwierdzony(cel);
        QVERIFY(niezatwierdzony.add(QStringLiteral("a.txt"), "a"));
    }
    QCOMPARE(Czytaj(cel), QByteArray("poprzedni plik"));

    // A write that fails half-way (as on a full disk) leaves the old file whole and no temporary.
    const QString folder = temp.filePath(QStringLiteral("zrodlo"));
    Zapisz(QDir(folder).filePath(QStringLiteral("duzy.bin")), Losowe(200000));
    QString blad;
    {
        LimitRozmiaruPliku limit(16384);
        QVERIFY(!zip::addFolder(cel, folder, QString(), zip::DefaultLevel, &blad));
        zip::Writer w(cel);
        QVERIFY(w.add(QStringLiteral("duzy.bin"), Losowe(200000)));
        QVERIFY(!w.commit(&blad));
    }
    QVERIFY(!blad.isEmpty());
    QCOMPARE(Czytaj(cel), QByteArray("poprzedni plik"));
    QCOMPARE(PlikiPod(temp.path()), (QStringList{QStringLiteral("wynik.zip"), QStringLiteral("zrodlo/duzy.bin")}));

    QVERIFY(!zip::addFolder(cel, temp.filePath(QStringLiteral("brak")), QString(), zip::DefaultLevel, &blad));
    QCOMPARE(Czytaj(cel), QByteArray("poprzedni plik"));

    QVERIFY2(zip::addFolder(cel, folder, QString(), zip::DefaultLevel, &blad), qPrintable(blad));
    zip::Reader r;
    QVERIFY(r.open(cel));
    QCOMPARE(r.names(), QStringList{QStringLiteral("duzy.bin")});
    QCOMPARE(r.read(QStringLiteral("duzy.bin")), Czytaj(QDir(folder).filePath(QStringLiteral("duzy.bin"))));

    // An empty package is still a readable archive.
    const QString pusty = temp.filePath(QStringLiteral("pusty.zip"));
    zip::Writer w(pusty);
    QVERIFY2(w.commit(&blad), qPrintable(blad));
    QVERIFY(r.open(pusty));
    QVERIFY(r.names().isEmpty());
}

void TestZip::placing_data()
{
    QTest::addColumn<qint64>("budzet");        // bytes held in memory before they are written
    QTest::addColumn<QStringList>("istniejace");  // files of the folder before, "stary" each
    QTest::addColumn<int>("limit");             // a file-size limit on writes (0: none)
    QTest::addColumn<bool>("ok");

    const qint64 domyslny = zip::ExtractOptions().memoryBudget;
    const QStringList obcy{QStringLiteral("obcy.txt")};
    QTest::newRow("held, written in place") << domyslny << obcy << 0 << true;
    QTest::newRow("beyond the budget, staged") << qint64(0) << obcy << 0 << true;
    QTest::newRow("part held, part staged") << qint64(1500) << obcy << 0 << true;
    QTest::newRow("held, replacing files")
        << domyslny << QStringList{QStringLiteral("a.dbf"), QStringLiteral("Dane/b.dbf")} << 0 << true;
    // Writes failing half-way, as on a full disk: what was written in place goes again.
    QTest::newRow("held, a write in place fails") << domyslny << obcy << 100000 << false;
    QTest::newRow("held, staging a replacement fails")
        << domyslny << QStringList{QStringLiteral("Dane/b.dbf")} << 100000 << false;
    QTest::newRow("staged, a write fails") << qint64(0) << obcy << 100000 << false;
    QTest::newRow("part staged, its write fails") << qint64(1500) << obcy << 100000 << false;
}

// Every entry is read whole before the first is put in place, each written once: in memory up to
// the budget, beyond it beside the folder's files. A write that fails leaves the folder as it was.
void TestZip::placing()
{
    QFETCH(qint64, budzet);
    QFETCH(QStringList, istniejace);
    QFETCH(int, limit);
    QFETCH(bool, ok);

    QTemporaryDir temp;
    const QString archiwum = temp.filePath(QStringLiteral("a.zip"));
    const QByteArray a(1000, 'a'), b = Losowe(200000);
    ZapiszArchiwum(archiwum, {{"a.dbf", a}, {"Dane/", ""}, {"Dane/Rok/", ""}, {"Dane/b.dbf", b}});
    const QString cel = temp.filePath(QStringLiteral("cel"));
    for (const QString& plik : istniejace)
        Zapisz(QDir(cel).filePath(plik), "stary");
    const QMap<QString, QByteArray> przed = Zawartosc(cel);

    zip::ExtractOptions opcje;
    opcje.memoryBudget = budzet;
    zip::ExtractResult wynik;
    {
        std::unique_ptr<LimitRozmiaruPliku> dysk;
        if (limit > 0)
            dysk = std::make_unique<LimitRozmiaruPliku>(limit);
        wynik = zip::extract(archiwum, cel, opcje);
    }
    if (!ok) {
        QCOMPARE(wynik.status, zip::Status::Failed);
        QVERIFY(wynik.error.contains(QStringLiteral("b.dbf")));
        QCOMPARE(Zawartosc(cel), przed);
        return;
    }
    QVERIFY2(wynik.ok(), qPrintable(wynik.error));
    QCOMPARE(wynik.written, 4);
    QMap<QString, QByteArray> po = przed;
    po.insert(QStringLiteral("a.dbf"), a);
    po.insert(QStringLiteral("Dane/b.dbf"), b);
    po.insert(QStringLiteral("Dane/Rok/"), QByteArray());
    QCOMPARE(Zawartosc(cel), po);
}

TERAVO_TEST_MAIN(TestZip, Core);
#include "tst_zip.moc"
