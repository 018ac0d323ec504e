// The verifier program as the signature windows start it: the three-line package of a stored
// signature passes the xmlsec1 program and ours (result lines checked), a changed amount fails
// both and leaves no result, a reference out of the document is refused, the card check (number 0)
// gets the days of an expired or not yet valid card while a stored signature does not, and bad
// packages and arguments give a reason and no file.

#include "CertyfikatyPodpisu.h"
#include "PlikiTestowe.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace tstweryfikacja {

using pliki_testowe::Czytaj;
using pliki_testowe::Zapisz;

// An element as the report export writes it.
const QByteArray Element = "<Rb-27s Id=\"Rb-27s-41\"><Naglowek tabela=\"QVSPRAWOZD\"><IDSPRAW>41</IDSPRAW><ROK>24</ROK>"
                           "</Naglowek><Pozycje tabela=\"QVD2\"><Pozycja><DZIAL>801</DZIAL><R1>1234.50</R1></Pozycja>"
                           "</Pozycje></Rb-27s>";

using PodpisFragmentuFn = const char* (*)(const char*, const char*, const char*, const char*);
using OpisBleduFn = const char* (*)();

struct Przebieg {
    int kod = -1;
    QString bledy;
};

class TestVerifierProgram : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<CertyfikatyPodpisu> m_klucze;
    QLibrary m_lib{QString::fromUtf8(TERAVO_XMLPODPIS)};

    QString P(const QString& nazwa) const { return m_dir.filePath(nazwa); }

    // The signature the library's stand-in makes over the element with a kind of key.
    QByteArray Podpis(const QString& rodzaj)
    {
        auto podpis = reinterpret_cast<PodpisFragmentuFn>(m_lib.resolve("PodpisFragmentu"));
        auto opis = reinterpret_cast<OpisBleduFn>(m_lib.resolve("OpisBledu"));
        if (!podpis || !opis)
            qFatal("the signing library lacks its functions");
        const QByteArray wynik = podpis(QFile::encodeName(m_klucze->p12(rodzaj)).constData(), CertyfikatyPodpisu::haslo().constData(),
                                        Element.constData(), "#Rb-27s-41");
        if (wynik.isEmpty())
            qFatal("signing failed: %s", opis());
        const qsizetype od = wynik.indexOf("<Podpisz>") + 9;
        return wynik.mid(od, wynik.indexOf("</Podpisz>") - od);
    }

    // The package of a stored signature, three lines as the signature module writes them.
    static QByteArray Paczka(const QByteArray& xml, const QByteArray& podpis)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?><PaczkaSprawozdan>\r\n" + xml + "\r\n" + podpis + "</PaczkaSprawozdan>\r\n";
    }

    Przebieg Uruchom(const QStringList& argumenty)
    {
        QProcess p;
        QProcessEnvironment srodowisko = QProcessEnvironment::systemEnvironment();
        srodowisko.insert(QStringLiteral("WENDRAL_WININI"), P(QStringLiteral("WIN.INI")));
        p.setProcessEnvironment(srodowisko);
        p.start(QString::fromUtf8(TERAVO_WERYFIKACJA), argumenty);
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
            qFatal("the verifier program did not finish");
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    }

    // Runs the program over the package written as "<numer>podpis.xml".
    Przebieg Sprawdz(int numer, const QByteArray& paczka)
    {
        const QString plik = P(QStringLiteral("%1podpis.xml").arg(numer));
        Zapisz(plik, paczka);
        return Uruchom({m_dir.path(), plik});
    }

    QString Wynik(int numer) const { return P(QStringLiteral("%1podpis.txt").arg(numer)); }

    bool Xmlsec(const QByteArray& paczka)
    {
        const QString plik = P(QStringLiteral("xmlsec.xml"));
        Zapisz(plik, paczka);
        QProcess p;
        p.start(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), m_klucze->ca(),
                                            QStringLiteral("--id-attr:Id"), QStringLiteral("Rb-27s"), QStringLiteral("--id-attr:Id"),
                                            QStringLiteral("http://uri.etsi.org/01903/v1.3.2#:SignedProperties"), plik});
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
            qFatal("xmlsec1 did not finish");
        return p.exitCode() == 0;
    }

    // The five lines a result of the kind must hold.
    static QByteArray Oczekiwany(const QString& nazwa, const QDateTime& od, const QDateTime& doo)
    {
        const QString chwila = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'");
        return (QStringList{nazwa, od.date().toString(Qt::ISODate), doo.date().toString(Qt::ISODate),
                            od.toUTC().toString(chwila), doo.toUTC().toString(chwila)}
                    .join(QStringLiteral("\r\n"))
                + QStringLiteral("\r\n"))
            .toUtf8();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_klucze = std::make_unique<CertyfikatyPodpisu>(P(QStringLiteral("klucze")));
        QVERIFY2(m_klucze->ok(), qPrintable(m_klucze->blad()));
        QVERIFY2(m_lib.load(), qPrintable(m_lib.errorString()));
        // The trust setting as the program reads it: podpis.ini beside WIN.INI.
        Zapisz(P(QStringLiteral("WIN.INI")), QByteArray());
        Zapisz(P(QStringLiteral("podpis.ini")), "[Weryfikacja]\r\nZaufane=klucze/ca.pem\r\n");
    }

    // The package as the module writes it verifies in both programs; ours writes the five lines,
    // the name in UTF-8. One changed amount fails both, and an earlier result of the number goes.
    void paczkaSprawozdania()
    {
        const QDateTime od = QDateTime::currentDateTime().addDays(-3), doo = QDateTime::currentDateTime().addDays(30);
        const QDateTime odSek = od.addMSecs(-od.time().msec()), doSek = doo.addMSecs(-doo.time().msec());
        QVERIFY2(m_klucze->dodaj(QStringLiteral("polski"), QStringLiteral("Zażółć Gęślą Jaźń"), odSek, doSek), qPrintable(m_klucze->blad()));
        const QByteArray paczka = Paczka(Element, Podpis(QStringLiteral("polski")));
        QCOMPARE(paczka.count("\r\n"), 3);
        QVERIFY(Xmlsec(paczka));
        const Przebieg p = Sprawdz(41, paczka);
        QVERIFY2(p.kod == 0, qPrintable(p.bledy));
        QCOMPARE(Czytaj(Wynik(41)), Oczekiwany(QStringLiteral("Zażółć Gęślą Jaźń"), odSek, doSek));
        QVERIFY(!QFileInfo::exists(Wynik(41) + QStringLiteral(".tmp")));

        const QByteArray zmieniona = QByteArray(paczka).replace("1234.50", "1234.60");
        QVERIFY(!Xmlsec(zmieniona));
        const Przebieg z = Sprawdz(41, zmieniona);
        QVERIFY(z.kod != 0);
        QVERIFY2(z.bledy.contains(QStringLiteral("nie zgadza się z podpisaną")), qPrintable(z.bledy));
        QVERIFY(!QFileInfo::exists(Wynik(41)));
    }

    // Number 0 is the card check: its days are written whatever they are, for the window to judge;
    // a stored signature gets them only when its key was valid on the signing day.
    void waznoscKarty_data()
    {
        QTest::addColumn<QString>("rodzaj");
        QTest::addColumn<int>("numer");
        QTest::addColumn<bool>("wynik");
        // The verifier takes the signing day in UTC.
        const QDate dzis = QDateTime::currentDateTimeUtc().date();
        for (const QString& rodzaj : CertyfikatyPodpisu::rodzaje()) {
            const bool dzisWazny = CertyfikatyPodpisu::poczatek(rodzaj).toUTC().date() <= dzis
                && dzis <= CertyfikatyPodpisu::koniec(rodzaj).toUTC().date();
            QTest::addRow("%s karta", qPrintable(rodzaj)) << rodzaj << 0 << true;
            QTest::addRow("%s podpis", qPrintable(rodzaj)) << rodzaj << 52 << dzisWazny;
        }
    }
    void waznoscKarty()
    {
        QFETCH(QString, rodzaj);
        QFETCH(int, numer);
        QFETCH(bool, wynik);
        Zapisz(Wynik(numer), "poprzedni\r\n");
        const Przebieg p = Sprawdz(numer, Paczka(Element, Podpis(rodzaj)));
        QCOMPARE(p.kod == 0, wynik);
        if (!wynik) {
            QVERIFY2(p.bledy.contains(QStringLiteral("poza okresem ważności")), qPrintable(p.bledy));
            QVERIFY(!QFileInfo::exists(Wynik(numer)));
            return;
        }
        QVERIFY2(p.bledy.isEmpty(), qPrintable(p.bledy));
        QCOMPARE(Czytaj(Wynik(numer)), Oczekiwany(CertyfikatyPodpisu::nazwa(rodzaj), CertyfikatyPodpisu::poczatek(rodzaj),
                                                  CertyfikatyPodpisu::koniec(rodzaj)));
    }

    // What never gets a result: one line of reason on standard error, a non-zero exit.
    void odmowy_data()
    {
        QTest::addColumn<QByteArray>("paczka");
        QTest::addColumn<QString>("powod");

        const QByteArray podpis = Podpis(QStringLiteral("wazny"));
        const QByteArray odwolanie =
            "<ds:Reference URI=\"file://" + QFile::encodeName(P(QStringLiteral("WIN.INI")))
            + "\"><ds:DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/><ds:DigestValue>AAAA</ds:DigestValue>"
              "</ds:Reference></ds:SignedInfo>";
        QTest::newRow("odwołanie spoza dokumentu") << Paczka(Element, QByteArray(podpis).replace("</ds:SignedInfo>", odwolanie))
                                                   << "spoza dokumentu";
        QTest::newRow("nie XML") << QByteArray("<?xml version=\"1.0\"?><PaczkaSprawozdan>\r\n<Rb-27s") << "nie jest poprawnym plikiem XML";
        QTest::newRow("bez podpisu") << Paczka(Element, QByteArray()) << "nie ma podpisu";
        QTest::newRow("deklaracja typu") << ("<!DOCTYPE PaczkaSprawozdan [<!ENTITY x \"y\">]>" + Paczka(Element, podpis).mid(38))
                                         << "deklarację typu";
    }
    void odmowy()
    {
        QFETCH(QByteArray, paczka);
        QFETCH(QString, powod);
        for (int numer : {0, 63}) {
            const Przebieg p = Sprawdz(numer, paczka);
            QVERIFY(p.kod != 0);
            QVERIFY2(p.bledy.contains(powod), qPrintable(p.bledy));
            QCOMPARE(p.bledy.trimmed().count(u'\n'), 0);
            QVERIFY(!QFileInfo::exists(Wynik(numer)));
        }
    }

    void argumenty_data()
    {
        QTest::addColumn<QStringList>("argumenty");
        QTest::addColumn<QString>("powod");
        const QString paczka = P(QStringLiteral("70podpis.xml"));
        QTest::newRow("brak") << QStringList() << "Użycie";
        QTest::newRow("jeden") << QStringList{m_dir.path()} << "Użycie";
        QTest::newRow("trzy") << QStringList{m_dir.path(), paczka, paczka} << "Użycie";
        QTest::newRow("brak folderu") << QStringList{P(QStringLiteral("brak")), paczka} << "nie istnieje";
        QTest::newRow("brak paczki") << QStringList{m_dir.path(), P(QStringLiteral("71podpis.xml"))} << "Nie można odczytać";
        QTest::newRow("nazwa bez numeru") << QStringList{m_dir.path(), P(QStringLiteral("podpis.xml"))} << "numerem";
    }
    void argumenty()
    {
        QFETCH(QStringList, argumenty);
        QFETCH(QString, powod);
        Zapisz(P(QStringLiteral("70podpis.xml")), Paczka(Element, Podpis(QStringLiteral("wazny"))));
        Zapisz(P(QStringLiteral("podpis.xml")), Paczka(Element, Podpis(QStringLiteral("wazny"))));
        const Przebieg p = Uruchom(argumenty);
        QVERIFY(p.kod != 0);
        QVERIFY2(p.bledy.contains(powod), qPrintable(p.bledy));
        QVERIFY(!QFileInfo::exists(P(QStringLiteral("70podpis.txt"))));
        QVERIFY(!QFileInfo::exists(P(QStringLiteral("podpis.txt"))));
    }
};

TERAVO_TEST_MAIN(TestVerifierProgram, Core);

} // namespace tstweryfikacja

#include "tst_verifier_program.moc"
