// The XAdES signer and the signing library's stand-in: signatures made with a PKCS#12 key of a
// test CA (made by the openssl program) verify with our verifier and with the xmlsec1 program,
// also cut out and put into a package of their own; a changed amount breaks them; failures name
// their cause and never the password.

#include "platform/sign/XmlSignature.h"
#include "platform/sign/XmlSigner.h"

#include "CertyfikatyPodpisu.h"
#include "PlikiTestowe.h"
#include "TestMain.h"

#include <QDomDocument>
#include <QFileInfo>
#include <QLibrary>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <tuple>

namespace tstxmlsigner {

using pliki_testowe::Czytaj;
using pliki_testowe::Zapisz;

const QByteArray Haslo = CertyfikatyPodpisu::haslo();

const QByteArray Fragment = "<Rb-27s Id=\"Rb-27s-15\"><Naglowek><Nazwa>Gmina Żółć</Nazwa></Naglowek>"
                            "<Pozycje><Pozycja><Kwota>100,00</Kwota></Pozycja></Pozycje></Rb-27s>";

int Uruchom(const QString& katalog, const QString& program, const QStringList& argumenty, QByteArray* bledy = nullptr)
{
    QProcess p;
    p.setWorkingDirectory(katalog);
    p.start(program, argumenty);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        qFatal("%s did not finish", qPrintable(program));
    if (bledy)
        *bledy = p.readAllStandardError();
    return p.exitCode();
}

void UruchomOk(const QString& katalog, const QString& program, const QStringList& argumenty)
{
    QByteArray bledy;
    if (Uruchom(katalog, program, argumenty, &bledy) != 0)
        qFatal("%s %s failed: %s", qPrintable(program), qPrintable(argumenty.join(QLatin1Char(' '))), bledy.constData());
}

// The signature between the library's markers.
QByteArray Wytnij(const QByteArray& wynik)
{
    const qsizetype od = wynik.indexOf("<Podpisz>");
    const qsizetype doo = wynik.indexOf("</Podpisz>", od);
    return od < 0 || doo < 0 ? QByteArray() : wynik.mid(od + 9, doo - od - 9);
}

// The package in which a stored signature is checked: three lines, the report's XML and its signature.
QByteArray PaczkaWeryfikacji(const QByteArray& xml, const QByteArray& podpis)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><PaczkaSprawozdan>\r\n" + xml + "\r\n" + podpis
        + "</PaczkaSprawozdan>";
}

using PodpisFragmentuFn = const char* (*)(const char*, const char*, const char*, const char*);
using OpisBleduFn = const char* (*)();

// The library as the program loads it: by its path, its functions by their names.
struct Biblioteka {
    QLibrary lib{QString::fromUtf8(TERAVO_XMLPODPIS)};
    PodpisFragmentuFn podpis = nullptr;
    PodpisFragmentuFn init = nullptr;
    OpisBleduFn opis = nullptr;
    void (*koniec)() = nullptr;

    Biblioteka()
    {
        if (!lib.load())
            return;
        podpis = reinterpret_cast<PodpisFragmentuFn>(lib.resolve("PodpisFragmentu"));
        init = reinterpret_cast<PodpisFragmentuFn>(lib.resolve("PodpisFragmentuInit"));
        opis = reinterpret_cast<OpisBleduFn>(lib.resolve("OpisBledu"));
        koniec = reinterpret_cast<void (*)()>(lib.resolve("PodpisFragmentuKoniec"));
    }
};

class TestXmlSigner : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<CertyfikatyPodpisu> m_klucze;

    QString P(const QString& nazwa) const { return m_dir.filePath(nazwa); }

    sign::VerifyOptions Opcje() const
    {
        sign::VerifyOptions o;
        o.trusted = P(QStringLiteral("ca.pem"));
        return o;
    }

    // The xmlsec1 program's verdict on the document, with the Ids registered and the test CA trusted.
    bool Xmlsec(const QByteArray& dokument, const QString& element)
    {
        static int numer = 0;
        const QString plik = P(QStringLiteral("weryfikacja%1.xml").arg(++numer));
        Zapisz(plik, dokument);
        return Uruchom(m_dir.path(), QStringLiteral("xmlsec1"),
                       {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), P(QStringLiteral("ca.pem")),
                        QStringLiteral("--id-attr:Id"), element, QStringLiteral("--id-attr:Id"),
                        QStringLiteral("http://uri.etsi.org/01903/v1.3.2#:SignedProperties"), plik})
            == 0;
    }

    sign::SignResult Podpisz(const QByteArray& dokument, const QString& odwolanie, const QString& plik = QStringLiteral("wazny.p12"),
                             const QByteArray& haslo = Haslo)
    {
        sign::SigningKey klucz;
        const QString blad = klucz.load(P(plik), haslo);
        if (!blad.isEmpty()) {
            sign::SignResult r;
            r.error = blad;
            return r;
        }
        sign::SignOptions o;
        o.wrapRoot = QStringLiteral("PaczkaSprawozdan");
        o.container = QStringLiteral("Podpisz");
        return sign::signElement(dokument, odwolanie, klucz, o);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_klucze = std::make_unique<CertyfikatyPodpisu>(m_dir.path());
        QVERIFY2(m_klucze->ok(), qPrintable(m_klucze->blad()));
        // The valid key with the CA beside it, as a card's file usually carries its chain.
        UruchomOk(m_dir.path(), QStringLiteral("openssl"),
                  {QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-inkey"), m_klucze->klucz(), QStringLiteral("-in"),
                   m_klucze->pem(QStringLiteral("wazny")), QStringLiteral("-certfile"), m_klucze->ca(), QStringLiteral("-passout"),
                   QStringLiteral("pass:") + QString::fromLatin1(Haslo), QStringLiteral("-out"), QStringLiteral("karta.p12")});
        Zapisz(P(QStringLiteral("uszkodzony.p12")), "nie jest to klucz");
    }

    // A signed fragment verifies in the signed document and cut out into a package of its own; a
    // changed amount fails both verifiers.
    void podpisFragmentu()
    {
        const sign::SignResult r = Podpisz(Fragment, QStringLiteral("#Rb-27s-15"));
        QVERIFY2(r.ok(), qPrintable(r.error));

        QDomDocument dom;
        QVERIFY(dom.setContent(r.document));
        QCOMPARE(dom.documentElement().tagName(), QStringLiteral("PaczkaSprawozdan"));
        QCOMPARE(dom.documentElement().firstChildElement().attribute(QStringLiteral("Id")), QStringLiteral("Rb-27s-15"));
        QCOMPARE(dom.documentElement().lastChildElement().tagName(), QStringLiteral("Podpisz"));
        QCOMPARE(dom.documentElement().lastChildElement().firstChildElement().tagName(), QStringLiteral("ds:Signature"));
        for (const char* s : {"<xades:SigningTime>", "<xades:SigningCertificateV2>", "Type=\"http://uri.etsi.org/01903#SignedProperties\"",
                              "URI=\"#Rb-27s-15\"", "xmldsig-more#rsa-sha256", "<ds:X509Certificate>"})
            QVERIFY2(r.document.contains(s), s);

        const sign::VerifyResult v = sign::verifySignature(r.document, 0, Opcje());
        QVERIFY2(v.verified, qPrintable(v.reason));
        QCOMPARE(v.signerSubject, QStringLiteral("CN=Jan Testowy wazny,O=Gmina Testowa"));
        QVERIFY(qAbs(v.signingTime.secsTo(QDateTime::currentDateTimeUtc())) < 120);
        QVERIFY(Xmlsec(r.document, QStringLiteral("Rb-27s")));

        // One line, so that the package below keeps its three.
        QVERIFY(!Wytnij(r.document).contains('\n') && !Wytnij(r.document).contains('\r'));
        const QByteArray paczka = PaczkaWeryfikacji(Fragment, Wytnij(r.document));
        QCOMPARE(paczka.count("\r\n"), 2);
        QVERIFY(!paczka.contains("\n\n"));
        QVERIFY2(sign::verifySignature(paczka, 0, Opcje()).verified, qPrintable(sign::verifySignature(paczka, 0, Opcje()).reason));
        QVERIFY(Xmlsec(paczka, QStringLiteral("Rb-27s")));

        for (const QByteArray& zmieniony : {QByteArray(r.document).replace("100,00", "900,00"), QByteArray(paczka).replace("100,00", "100,01")}) {
            const sign::VerifyResult z = sign::verifySignature(zmieniony, 0, Opcje());
            QVERIFY(!z.verified);
            QVERIFY2(z.reason.contains(QStringLiteral("nie zgadza się z podpisaną")), qPrintable(z.reason));
            QVERIFY(!Xmlsec(zmieniony, QStringLiteral("Rb-27s")));
        }

        // Two signatures of one document carry Ids of their own.
        const sign::SignResult drugi = Podpisz(r.document, QStringLiteral("Rb-27s-15"), QStringLiteral("karta.p12"));
        QVERIFY2(drugi.ok(), qPrintable(drugi.error));
        const QList<sign::VerifyResult> oba = sign::verifySignatures(drugi.document, Opcje());
        QCOMPARE(oba.size(), 2);
        QVERIFY2(oba[0].verified && oba[1].verified, qPrintable(oba[0].reason + oba[1].reason));
    }

    void ustalonyCzasIKorzen()
    {
        sign::SigningKey klucz;
        QCOMPARE(klucz.load(P(QStringLiteral("karta.p12")), Haslo), QString());
        QCOMPARE(klucz.subject(), QStringLiteral("CN=Jan Testowy wazny,O=Gmina Testowa"));
        sign::SignOptions o;
        // Written to the second: the milliseconds are dropped.
        o.signingTime = QDateTime::currentDateTimeUtc();
        const QDateTime doSekundy = o.signingTime.addMSecs(-o.signingTime.time().msec());
        o.signingTime = o.signingTime.addMSecs(999 - o.signingTime.time().msec());
        // The root itself signed: it holds its signature, which the digest leaves out.
        const QByteArray paczka = "<PaczkaSprawozdan Id=\"P1\"><Sprawozdanie Id=\"Sprawozdanie\">x</Sprawozdanie></PaczkaSprawozdan>";
        const sign::SignResult r = sign::signElement(paczka, QStringLiteral("#P1"), klucz, o);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QVERIFY(r.document.contains("</ds:Signature></PaczkaSprawozdan>"));
        const sign::VerifyResult v = sign::verifySignature(r.document, 0, Opcje());
        QVERIFY2(v.verified, qPrintable(v.reason));
        QCOMPARE(v.signingTime, doSekundy);
        QVERIFY(Xmlsec(r.document, QStringLiteral("PaczkaSprawozdan")));
    }

    void bledy_data()
    {
        QTest::addColumn<QByteArray>("dokument");
        QTest::addColumn<QString>("odwolanie");
        QTest::addColumn<QString>("plik");
        QTest::addColumn<QByteArray>("haslo");
        QTest::addColumn<QString>("blad");

        const QString p12 = QStringLiteral("wazny.p12");
        const QString r = QStringLiteral("#Rb-27s-15");
        QTest::newRow("błędne hasło") << Fragment << r << p12 << QByteArray("Tajne-Haslo-732") << "Błędny PIN";
        QTest::newRow("puste hasło") << Fragment << r << p12 << QByteArray() << "Błędny PIN";
        QTest::newRow("brak pliku") << Fragment << r << QStringLiteral("brak.p12") << Haslo << "Nie można odczytać pliku klucza";
        QTest::newRow("nie PKCS#12") << Fragment << r << QStringLiteral("uszkodzony.p12") << Haslo << "nie jest plikiem klucza";
        QTest::newRow("nie XML") << QByteArray("<Rb-27s Id=\"a\">") << QStringLiteral("#a") << p12 << Haslo << "nie jest poprawnym";
        QTest::newRow("deklaracja typu") << ("<!DOCTYPE Rb-27s [<!ENTITY x \"y\">]>" + Fragment) << r << p12 << Haslo
                                         << "deklarację typu";
        QTest::newRow("brak elementu") << Fragment << QStringLiteral("#Rb-27s-16") << p12 << Haslo << "\"Rb-27s-16\"";
        QTest::newRow("puste odwołanie") << Fragment << QString() << p12 << Haslo << "identyfikatorze";
        QTest::newRow("zdublowany Id") << QByteArray("<a><b Id=\"x\"/><c Id=\"x\"/></a>") << QStringLiteral("#x") << p12 << Haslo
                                       << "ten sam identyfikator";
    }

    void bledy()
    {
        QFETCH(QByteArray, dokument);
        QFETCH(QString, odwolanie);
        QFETCH(QString, plik);
        QFETCH(QByteArray, haslo);
        QFETCH(QString, blad);
        const sign::SignResult r = Podpisz(dokument, odwolanie, plik, haslo);
        QVERIFY(!r.ok());
        QVERIFY(r.document.isEmpty());
        QVERIFY2(r.error.contains(blad), qPrintable(r.error));
        QVERIFY(!r.error.contains(QStringLiteral("Tajne")));
    }

    void biblioteka()
    {
        const Biblioteka b;
        QVERIFY2(b.lib.isLoaded(), qPrintable(b.lib.errorString()));
        const auto [podpis, init, opis] = std::tuple(b.podpis, b.init, b.opis);
        QVERIFY(podpis && init && opis);

        // A relative profile is taken against the main folder given at init.
        const QByteArray folder = QFile::encodeName(m_dir.path());
        QVERIFY(!init("karta.p12", "zly-pin-998", folder.constData(), ""));
        QVERIFY(QByteArray(opis()).contains("Błędny PIN"));
        QVERIFY(!QByteArray(opis()).contains("998"));
        QCOMPARE(QByteArray(init("karta.p12", Haslo.constData(), folder.constData(), "")), QByteArray("true"));

        const QByteArray wynik = podpis("karta.p12", Haslo.constData(), Fragment.constData(), "#Rb-27s-15");
        QVERIFY2(!wynik.isEmpty(), opis());
        QDomDocument dom;
        QVERIFY(dom.setContent(wynik));
        QCOMPARE(dom.documentElement().tagName(), QStringLiteral("PaczkaSprawozdan"));
        QCOMPARE(dom.documentElement().lastChildElement().tagName(), QStringLiteral("Podpisz"));
        const QByteArray paczka = PaczkaWeryfikacji(Fragment, Wytnij(wynik));
        const sign::VerifyResult v = sign::verifySignature(paczka, 0, Opcje());
        QVERIFY2(v.verified, qPrintable(v.reason));
        QVERIFY(Xmlsec(paczka, QStringLiteral("Rb-27s")));

        // A package is signed in place: its root stays, the signature is its last child.
        const QByteArray test = "<PaczkaSprawozdan><Sprawozdanie Id=\"Sprawozdanie\">x</Sprawozdanie></PaczkaSprawozdan>";
        const QByteArray karta = podpis(P(QStringLiteral("karta.p12")).toUtf8().constData(), Haslo.constData(), test.constData(),
                                        "#Sprawozdanie");
        QVERIFY2(!karta.isEmpty(), opis());
        QVERIFY(dom.setContent(karta));
        QCOMPARE(dom.documentElement().firstChildElement().tagName(), QStringLiteral("Sprawozdanie"));
        QCOMPARE(dom.documentElement().elementsByTagName(QStringLiteral("PaczkaSprawozdan")).size(), 0);
        QCOMPARE(dom.documentElement().lastChildElement().tagName(), QStringLiteral("Podpisz"));
        QVERIFY(sign::verifySignature(karta, 0, Opcje()).verified);

        QVERIFY(!podpis("karta.p12", "zly-pin-998", Fragment.constData(), "#Rb-27s-15"));
        QVERIFY(QByteArray(opis()).contains("Błędny PIN"));
        QVERIFY(!podpis("karta.p12", Haslo.constData(), Fragment.constData(), "#Inny"));
        QVERIFY(QByteArray(opis()).contains("\"Inny\""));
        QVERIFY(!podpis("", Haslo.constData(), Fragment.constData(), "#Rb-27s-15"));
        QVERIFY(!QByteArray(opis()).isEmpty());
    }

    // The key init opens serves the signatures of its batch only while the file and the PIN are
    // those it was opened with: a wrong PIN fails as before, a file replaced or removed meanwhile
    // is read again, and after the batch's end nothing of it is used.
    void partiaPodpisow()
    {
        const Biblioteka b;
        QVERIFY2(b.lib.isLoaded(), qPrintable(b.lib.errorString()));
        const auto [podpis, init, opis, koniec] = std::tuple(b.podpis, b.init, b.opis, b.koniec);
        QVERIFY(podpis && init && opis && koniec);
        QVERIFY2(m_klucze->dodaj(QStringLiteral("partia"), QStringLiteral("Anna Partia"), QDateTime::currentDateTime().addYears(-1),
                                 QDateTime::currentDateTime().addYears(1)),
                 qPrintable(m_klucze->blad()));

        const QString plik = P(QStringLiteral("partia-karta.p12"));
        const QByteArray sciezka = QFile::encodeName(plik);
        // The signer of a signature made now with the file, empty when the library refused.
        auto podpisujacy = [&](const QByteArray& pin) {
            const char* wynik = podpis(sciezka.constData(), pin.constData(), Fragment.constData(), "#Rb-27s-15");
            return wynik ? sign::verifySignature(QByteArray(wynik), 0, Opcje()).signerName : QString();
        };
        // Another key put in the file's place, its time of change moved on as a copy's would be.
        auto podmien = [&](const QString& rodzaj) {
            const QDateTime byl = QFileInfo(plik).lastModified();
            QFile::remove(plik);
            QVERIFY(QFile::copy(m_klucze->p12(rodzaj), plik));
            QFile nowy(plik);
            if (byl.isValid())
                QVERIFY(nowy.open(QIODevice::ReadWrite) && nowy.setFileTime(byl.addSecs(5), QFileDevice::FileModificationTime));
        };

        podmien(QStringLiteral("wazny"));
        QCOMPARE(QByteArray(init(sciezka.constData(), Haslo.constData(), "", "")), QByteArray("true"));
        QCOMPARE(podpisujacy(Haslo), CertyfikatyPodpisu::nazwa(QStringLiteral("wazny")));
        QCOMPARE(podpisujacy("zly-pin-998"), QString());
        QVERIFY(QByteArray(opis()).contains("Błędny PIN"));
        QCOMPARE(podpisujacy(Haslo), CertyfikatyPodpisu::nazwa(QStringLiteral("wazny")));

        podmien(QStringLiteral("partia"));
        QCOMPARE(podpisujacy(Haslo), QStringLiteral("Anna Partia"));
        QFile::remove(plik);
        QCOMPARE(podpisujacy(Haslo), QString());
        QVERIFY(QByteArray(opis()).contains("Nie można odczytać pliku klucza"));

        // A failed init leaves no batch behind; the end of one without a batch does nothing.
        podmien(QStringLiteral("wazny"));
        QVERIFY(!init(sciezka.constData(), "zly-pin-998", "", ""));
        QCOMPARE(podpisujacy("zly-pin-998"), QString());
        koniec();
        QCOMPARE(podpisujacy(Haslo), CertyfikatyPodpisu::nazwa(QStringLiteral("wazny")));
    }
};

TERAVO_TEST_MAIN(TestXmlSigner, Core);

} // namespace tstxmlsigner

#include "tst_xml_signer.moc"
