// The zip layer: packing and unpacking keep names and bytes, unsafe archives are refused before
// anything is written, and an archive replaces an existing file only once it is complete.

#include "platform/zip/Libzip.h"
#include "platform/zip/Zip.h"

#include "TestMain.h"
#include "LimitRozmiaruPliku.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>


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


} // namespace

class TestZip : public QObject {
    Q_OBJECT

private slots:
    void roundTrip();
    void refusals_data();
    void refusals();
    void replaceOnlyOnSuccess();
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

void TestZip::refusals_data()
{
    QTest::addColumn<QByteArray>("nazwa");
    QTest::addColumn<bool>("dowiazanie");
    QTest::addColumn<bool>("przyjete");

    QTest::newRow("parent") << QByteArray("../x") << false << false;
    QTest::newRow("parent inside") << QByteArray("a/../../x") << false << false;
    QTest::newRow("parent backslash") << QByteArray("a\\..\\..\\x") << false << false;
    QTest::newRow("absolute") << QByteArray("/tmp/x") << false << false;
    QTest::newRow("backslash root") << QByteArray("\\x") << false << false;
    QTest::newRow("drive") << QByteArray("C:/x") << false << false;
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

TERAVO_TEST_MAIN(TestZip, Core);
#include "tst_zip.moc"
