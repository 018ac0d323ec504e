// The signature verifier: enveloped and detached XAdES signatures made by the xmlsec1 program with a
// test CA of the openssl program; what breaks them (content, key, Ids, signing time, certificate
// digest), references out of the document that must never be followed, and the trust setting.

#include "platform/sign/XmlSignature.h"

#include "NadzorPliku.h"
#include "PlikiTestowe.h"
#include "TestMain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTest>

namespace tstsign {

using pliki_testowe::Czytaj;
using pliki_testowe::Zapisz;

// Runs a helper program to its end in the given folder, which is also where relative names in its
// arguments resolve. Any failure ends the whole test run through qFatal, so callers go straight on
// to the files the program was to write.
void Uruchom(const QString& katalog, const QString& program, const QStringList& argumenty)
{
    QProcess p;
    p.setWorkingDirectory(katalog);
    p.start(program, argumenty);
    // waitForFinished is false both after 60 seconds and when the program could not be started.
    // The exit code means something only after a normal exit, so that is asked first.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("%s %s failed: %s", qPrintable(program), qPrintable(argumenty.join(QLatin1Char(' '))),
               p.readAllStandardError().constData());
}

// Builds one reference with an empty digest for xmlsec1 to fill. With xml set, the target is a
// part of the document and is canonicalised before hashing; without it there is no transform, so
// the raw bytes of a separate file are hashed.
QString Odwolanie(const QString& uri, bool xml, const QString& typ = QString())
{
    const QString przeksztalcenie = xml ? QStringLiteral("<ds:Transforms><ds:Transform "
                                                         "Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/>"
                                                         "</ds:Transforms>")
                                        : QString();
    // The three texts go in through one arg call, so a percent sign inside a URI is not taken for
    // a further placeholder.
    return QStringLiteral("<ds:Reference URI=\"%1\"%2>%3<ds:DigestMethod "
                          "Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/><ds:DigestValue/></ds:Reference>")
        .arg(uri, typ.isEmpty() ? QString() : QStringLiteral(" Type=\"%1\"").arg(typ), przeksztalcenie);
}

// A signature template with its XAdES properties; xmlsec1 fills the digests, the value and the
// certificate.
QString Szablon(const QString& odwolanieTresci, const QString& czas, const QByteArray& skrotCertyfikatu)
{
    // Two references are signed: the content (%1) and the properties "#SP1" (%2), so the signing
    // time and the certificate digest are covered by the signature too. Id "S1" and Target "#S1"
    // must stay in step, as must "SP1" and its reference. The digest comes from the caller, which
    // lets a test sign a genuine signature that names another certificate.
    return QStringLiteral(
               "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"S1\"><ds:SignedInfo>"
               "<ds:CanonicalizationMethod Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/>"
               "<ds:SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/>%1%2"
               "</ds:SignedInfo><ds:SignatureValue/>"
               "<ds:KeyInfo><ds:X509Data><ds:X509Certificate/></ds:X509Data></ds:KeyInfo>"
               "<ds:Object><xades:QualifyingProperties xmlns:xades=\"http://uri.etsi.org/01903/v1.3.2#\" "
               "Target=\"#S1\"><xades:SignedProperties Id=\"SP1\"><xades:SignedSignatureProperties>"
               "<xades:SigningTime>%3</xades:SigningTime><xades:SigningCertificate><xades:Cert>"
               "<xades:CertDigest><ds:DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/>"
               "<ds:DigestValue>%4</ds:DigestValue></xades:CertDigest></xades:Cert></xades:SigningCertificate>"
               "</xades:SignedSignatureProperties></xades:SignedProperties></xades:QualifyingProperties>"
               "</ds:Object></ds:Signature>")
        .arg(odwolanieTresci, Odwolanie(QStringLiteral("#SP1"), true, QStringLiteral("http://uri.etsi.org/01903#SignedProperties")),
             czas, QString::fromLatin1(skrotCertyfikatu.toBase64()));
}

// Wraps a signature in a small package whose report has the Id "R1" and the amount 100,00, which
// the tests look for when they alter a copy. An empty argument gives the unsigned package that
// detached signatures refer to.
QString Paczka(const QString& podpis)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PaczkaSprawozdan><Sprawozdania>"
                          "<Rb-27s Id=\"R1\"><Kwota>100,00</Kwota></Rb-27s></Sprawozdania><Podpisy>%1</Podpisy>"
                          "</PaczkaSprawozdan>\n")
        .arg(podpis);
}

} // namespace tstsign

using namespace tstsign;

// The keys and the signed documents are made once in initTestCase and kept in m_dok by name. The
// tests then pick a document, or alter a copy of it, and compare the verifier's verdict and
// reason. They also share the files in m_dir, so a file name used by one test is visible to the
// next.
class TestXmlSignature : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QByteArray m_skrot; // SHA-256 of the signer's certificate
    // SHA-256 of the CA's own certificate, signed into one document in place of the signer's
    // digest.
    QByteArray m_skrotCa;
    // The documents by name. A name that is not there gives an empty document and no error, so the
    // names in the data rows must match those set in initTestCase.
    QHash<QString, QByteArray> m_dok;
    QString Teraz; // the signing time of the good signatures, after the certificates were made

    // Full path of a file in the temporary folder, independent of the current folder.
    QString P(const QString& nazwa) const { return m_dir.filePath(nazwa); }

    // Signs the template file with xmlsec1 in the folder and returns the signed document.
    QByteArray Podpisz(const QString& szablon, const QString& klucz = QStringLiteral("podpis"),
                       const QString& katalog = QString())
    {
        // Each call gets its own pair of files, szablon1.xml and podpisany1.xml first, then 2 and
        // so on. The number is raised while the input name is built and reused for the output
        // name, so these two lines must keep their order.
        static int numer = 0;
        const QString wejscie = P(QStringLiteral("szablon%1.xml").arg(++numer));
        const QString wyjscie = P(QStringLiteral("podpisany%1.xml").arg(numer));
        Zapisz(wejscie, szablon.toUtf8());
        // The certificate after the comma is the one xmlsec1 puts into the signature. The
        // documents have no DTD, so the --id-attr options are what make "#R1" and "#SP1"
        // resolvable. The working folder matters only for relative reference URIs, since the other
        // paths are full ones.
        Uruchom(katalog.isEmpty() ? m_dir.path() : katalog, QStringLiteral("xmlsec1"),
                {QStringLiteral("--sign"), QStringLiteral("--privkey-pem"),
                 P(klucz + QStringLiteral(".key")) + QLatin1Char(',') + P(klucz + QStringLiteral(".pem")),
                 QStringLiteral("--id-attr:Id"), QStringLiteral("Rb-27s"), QStringLiteral("--id-attr:Id"),
                 QStringLiteral("http://uri.etsi.org/01903/v1.3.2#:SignedProperties"), QStringLiteral("--output"),
                 wyjscie, wejscie});
        return Czytaj(wyjscie);
    }

    // Options that trust only the test CA and give no detached content; tests that need a detached
    // package add it themselves.
    sign::VerifyOptions Opcje() const
    {
        sign::VerifyOptions o;
        o.trusted = P(QStringLiteral("ca.pem"));
        return o;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString d = m_dir.path();
        const QString openssl = QStringLiteral("openssl");
        // The CA needs the CA:TRUE constraint and the keyCertSign usage to be accepted as an
        // issuer. It lasts 3650 days, so it outlives the 365-day certificates.
        Uruchom(d, openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                             QStringLiteral("-nodes"), QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                             QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("3650"), QStringLiteral("-subj"),
                             QStringLiteral("/CN=Testowe CA"), QStringLiteral("-addext"),
                             QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                             QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
        // The subject is given with the organisation first; dobryPodpis expects it back in the
        // reverse order, CN first.
        Uruchom(d, openssl, {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                             QStringLiteral("-keyout"), QStringLiteral("podpis.key"), QStringLiteral("-out"),
                             QStringLiteral("podpis.csr"), QStringLiteral("-subj"), QStringLiteral("/O=Gmina Testowa/CN=Jan Kowalski")});
        // The CA issues the signer's certificate from the request. Its 365 days are what the
        // 360-day check in dobryPodpis rests on.
        Uruchom(d, openssl, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("podpis.csr"),
                             QStringLiteral("-CA"), QStringLiteral("ca.pem"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                             QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("365"),
                             QStringLiteral("-out"), QStringLiteral("podpis.pem")});
        // A self-signed key outside the CA. It signs the document with the foreign key and later
        // serves as a readable trust file that does not vouch for the good signer.
        Uruchom(d, openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                             QStringLiteral("-nodes"), QStringLiteral("-keyout"), QStringLiteral("obcy.key"), QStringLiteral("-out"),
                             QStringLiteral("obcy.pem"), QStringLiteral("-days"), QStringLiteral("365"), QStringLiteral("-subj"),
                             QStringLiteral("/CN=Obcy")});
        // The certificate digest in XAdES is taken over the DER form, not the PEM text, so both
        // certificates are converted before hashing.
        for (const QString& c : {QStringLiteral("podpis"), QStringLiteral("ca")})
            Uruchom(d, openssl, {QStringLiteral("x509"), QStringLiteral("-in"), c + QStringLiteral(".pem"), QStringLiteral("-outform"),
                                 QStringLiteral("DER"), QStringLiteral("-out"), c + QStringLiteral(".der")});
        m_skrot = QCryptographicHash::hash(Czytaj(P(QStringLiteral("podpis.der"))), QCryptographicHash::Sha256);
        m_skrotCa = QCryptographicHash::hash(Czytaj(P(QStringLiteral("ca.der"))), QCryptographicHash::Sha256);
        // Taken after the certificates exist, so it cannot fall before their first valid moment.
        // It is in UTC with whole seconds, the same precision dobryPodpis compares with.
        Teraz = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        // A trust folder holding just the CA, for the checks that name a folder instead of a file.
        QDir(d).mkdir(QStringLiteral("zaufane"));
        QFile::copy(P(QStringLiteral("ca.pem")), P(QStringLiteral("zaufane/ca.pem")));

        const QString tresc = Odwolanie(QStringLiteral("#R1"), true);
        // The base of most cases: the changed documents below are made from copies of it, so its
        // own bytes stay as signed.
        const QByteArray dobry = Podpisz(Paczka(Szablon(tresc, Teraz, m_skrot)));
        m_dok[QStringLiteral("dobry")] = dobry;
        // Changed after signing, so the digest of "#R1" no longer matches although the signature
        // value itself is untouched.
        m_dok[QStringLiteral("zmieniona kwota")] = QByteArray(dobry).replace("100,00", "900,00");
        // The second "R1" stands beside the signed report, not inside it, so the signed content is
        // unchanged and the only trouble is that "#R1" now has two candidates.
        m_dok[QStringLiteral("zdublowany Id")] =
            QByteArray(dobry).replace("</Sprawozdania>", "<Inny Id=\"R1\"/></Sprawozdania>");
        // The declaration goes before the root element and its entity is not used anywhere, so the
        // signed parts stay the same and the refusal must come from the declaration itself.
        m_dok[QStringLiteral("deklaracja typu")] = QByteArray(dobry).replace(
            "<PaczkaSprawozdan>", "<!DOCTYPE PaczkaSprawozdan [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><PaczkaSprawozdan>");
        // Signed with the foreign key while the digest still names the usual signer; the row for
        // it expects the untrusted issuer as the reason.
        m_dok[QStringLiteral("obcy klucz")] = Podpisz(Paczka(Szablon(tresc, Teraz, m_skrot)), QStringLiteral("obcy"));
        // A correct signature whose signed time, in 2001, lies before its certificate became
        // valid.
        m_dok[QStringLiteral("czas poza certyfikatem")] =
            Podpisz(Paczka(Szablon(tresc, QStringLiteral("2001-05-01T10:00:00Z"), m_skrot)));
        m_dok[QStringLiteral("skrot certyfikatu CA")] = Podpisz(Paczka(Szablon(tresc, Teraz, m_skrotCa)));

        // Must be written before the signing below, because xmlsec1 reads it from the folder to
        // fill the digest.
        Zapisz(P(QStringLiteral("pakiet.xml")), Paczka(QString()).toUtf8());
        // Here the signature is the root of its own document and refers to pakiet.xml by name,
        // without a transform, so the exact bytes of the package count.
        m_dok[QStringLiteral("xades")] =
            Podpisz(Szablon(Odwolanie(QStringLiteral("pakiet.xml"), false), Teraz, m_skrot));
        // A genuine signature over a file beside the package: refused although it would verify.
        QDir(d).mkdir(QStringLiteral("pakiety"));
        Zapisz(P(QStringLiteral("inny.xml")), Paczka(QString()).toUtf8());
        // Signed from inside "pakiety", so "../inny.xml" leads to the file just written; the same
        // text stays in the signed document.
        m_dok[QStringLiteral("xades inny")] = Podpisz(Szablon(Odwolanie(QStringLiteral("../inny.xml"), false), Teraz, m_skrot),
                                                      QStringLiteral("podpis"), P(QStringLiteral("pakiety")));
    }

    void weryfikacja_data()
    {
        QTest::addColumn<QString>("dokument");
        QTest::addColumn<QString>("zaufane");
        QTest::addColumn<QByteArray>("pakiet");
        QTest::addColumn<QString>("powod"); // empty: verifies

        const QString ca = P(QStringLiteral("ca.pem"));
        const QByteArray pakiet = Czytaj(P(QStringLiteral("pakiet.xml")));
        QTest::newRow("dobry") << "dobry" << ca << QByteArray() << QString();
        QTest::newRow("zaufane z folderu") << "dobry" << P(QStringLiteral("zaufane")) << QByteArray() << QString();
        // With no trust set, the test CA must not be accepted, although the same document verifies
        // when ca.pem is named.
        QTest::newRow("zaufane systemowe") << "dobry" << QString() << QByteArray() << "zaufanego wystawcy";
        // A trust file that is missing has its own reason and does not end up as an untrusted
        // issuer.
        QTest::newRow("zaufane: brak pliku") << "dobry" << P(QStringLiteral("brak.pem")) << QByteArray()
                                            << "Nie można odczytać zaufanych";
        QTest::newRow("zmieniona kwota") << "zmieniona kwota" << ca << QByteArray() << "nie zgadza się z podpisaną";
        QTest::newRow("obcy klucz") << "obcy klucz" << ca << QByteArray() << "zaufanego wystawcy";
        QTest::newRow("zdublowany Id") << "zdublowany Id" << ca << QByteArray() << "ten sam identyfikator";
        QTest::newRow("deklaracja typu") << "deklaracja typu" << ca << QByteArray() << "deklarację typu";
        QTest::newRow("czas poza certyfikatem") << "czas poza certyfikatem" << ca << QByteArray()
                                                << "poza okresem ważności";
        QTest::newRow("skrot certyfikatu CA") << "skrot certyfikatu CA" << ca << QByteArray() << "Skrót certyfikatu";
        QTest::newRow("xades") << "xades" << ca << pakiet << QString();
        // One digit differs and the length stays the same, so only the digest can tell the two
        // packages apart.
        QTest::newRow("xades, zmieniony pakiet") << "xades" << ca << QByteArray(pakiet).replace("100,00", "100,01")
                                                 << "nie zgadza się z podpisaną";
        // The document that verifies in the "xades" row is refused here, because without the
        // package its URI points outside.
        QTest::newRow("xades bez pakietu") << "xades" << ca << QByteArray() << "spoza dokumentu";
    }

    void weryfikacja()
    {
        QFETCH(QString, dokument);
        QFETCH(QString, zaufane);
        QFETCH(QByteArray, pakiet);
        QFETCH(QString, powod);
        sign::VerifyOptions o;
        o.trusted = zaufane;
        // An empty package means that no detached content is offered at all, neither its name nor
        // its data.
        if (!pakiet.isEmpty()) {
            o.detachedName = QStringLiteral("pakiet.xml");
            o.detachedData = pakiet;
        }
        const sign::VerifyResult r = sign::verifySignature(m_dok.value(dokument), 0, o);
        // An empty reason in the row stands for success. The next check then passes by itself,
        // since any text contains the empty one; for the failing rows it makes sure they fail for
        // the expected cause.
        QVERIFY2(r.verified == powod.isEmpty(), qPrintable(r.reason));
        QVERIFY2(r.reason.contains(powod), qPrintable(r.reason));
    }

    // Checks what a result tells beyond the verdict, and the ways to choose a signature: by Id, by
    // position from 0, or all at once.
    void dobryPodpis()
    {
        const sign::VerifyResult r = sign::verifySignature(m_dok.value(QStringLiteral("dobry")), QStringLiteral("S1"), Opcje());
        QVERIFY2(r.verified, qPrintable(r.reason));
        QCOMPARE(r.signingTime, QDateTime::fromString(Teraz, Qt::ISODate));
        QCOMPARE(r.signerSubject, QStringLiteral("CN=Jan Kowalski,O=Gmina Testowa"));
        // The certificate was issued for 365 days moments before the signing time, so more than
        // 360 must remain.
        QVERIFY(r.notBefore <= r.signingTime && r.notAfter > r.signingTime.addDays(360));

        // The time is still reported when it is the very cause of the refusal.
        const sign::VerifyResult poza = sign::verifySignature(m_dok.value(QStringLiteral("czas poza certyfikatem")), 0, Opcje());
        QCOMPARE(poza.signingTime, QDateTime(QDate(2001, 5, 1), QTime(10, 0), QTimeZone::utc()));
        QVERIFY(!poza.verified);

        // Positions count from 0 but the message counts from 1: asking for position 1 in a
        // document with one signature speaks of number 2.
        QVERIFY(sign::verifySignature(m_dok.value(QStringLiteral("dobry")), 1, Opcje()).reason.contains(QStringLiteral("numer 2")));
        // Counted as a package reader counts them: by name, whatever the namespace.
        const QByteArray dwa = QByteArray(m_dok.value(QStringLiteral("dobry"))).replace("<Podpisy>", "<Podpisy><Signature/>");
        // The added element takes position 0 and fails for its namespace, while the real signature
        // moves to position 1. It still verifies there, as the addition lies outside the signed
        // report.
        QVERIFY(sign::verifySignature(dwa, 0, Opcje()).reason.contains(QStringLiteral("przestrzeni nazw")));
        QVERIFY(sign::verifySignature(dwa, 1, Opcje()).verified);
        // One result for each signature in document order, and a failing one does not stop those
        // after it.
        const QList<sign::VerifyResult> wszystkie = sign::verifySignatures(dwa, Opcje());
        QCOMPARE(wszystkie.size(), 2);
        QVERIFY(!wszystkie[0].verified && wszystkie[1].verified);
        QCOMPARE(wszystkie[1].signingTime, r.signingTime);
        // A document refused as a whole gives an empty list, so a caller must not read the absence
        // of failures as success.
        QVERIFY(sign::verifySignatures(m_dok.value(QStringLiteral("deklaracja typu")), Opcje()).isEmpty());

        // One that fails still names its signer and time.
        const sign::VerifyResult dubel = sign::verifySignature(m_dok.value(QStringLiteral("zdublowany Id")), 0, Opcje());
        QVERIFY(!dubel.verified);
        QCOMPARE(dubel.signerSubject, r.signerSubject);
        QCOMPARE(dubel.signingTime, r.signingTime);
        // "R1" exists in the document, but it is the Id of the report and not of a signature.
        QVERIFY(!sign::verifySignature(m_dok.value(QStringLiteral("dobry")), QStringLiteral("R1"), Opcje()).verified);
    }

    // Two references out of the document, one to a real file and one to a listening server.
    // Besides the refusal, the test checks that neither target was touched.
    void odwolaniaPozaDokument()
    {
        QTcpServer serwer;
        QVERIFY(serwer.listen(QHostAddress::LocalHost));
        // The port is the one the server was given, so following the URI would reach it. The
        // change also breaks the signature, which is why the reason and the missing connection are
        // checked as well as the verdict.
        const QByteArray http = QByteArray(m_dok.value(QStringLiteral("xades")))
                                    .replace("URI=\"pakiet.xml\"",
                                             "URI=\"http://127.0.0.1:" + QByteArray::number(serwer.serverPort()) + "/\"");
        const QString katalog = QDir::currentPath();
        // From this folder "../inny.xml" leads to the real file. Elsewhere the path could miss it,
        // and the file staying unopened would prove nothing.
        QVERIFY(QDir::setCurrent(P(QStringLiteral("pakiety"))));
        const NadzorPliku inny(P(QStringLiteral("inny.xml")));
        sign::VerifyOptions o = Opcje();
        // A package is on offer under another name, so the refusal comes from the URI not matching
        // it rather than from a lack of detached content.
        o.detachedName = QStringLiteral("pakiet.xml");
        o.detachedData = Czytaj(P(QStringLiteral("pakiet.xml")));
        const sign::VerifyResult rInny = sign::verifySignature(m_dok.value(QStringLiteral("xades inny")), 0, o);
        const sign::VerifyResult rHttp = sign::verifySignature(http, 0, o);
        // Restored before the checks, because a failing QVERIFY leaves the method at once and
        // later tests would run in the wrong folder.
        QDir::setCurrent(katalog);

        QVERIFY(!rInny.verified);
        QVERIFY2(rInny.reason.contains(QStringLiteral("\"../inny.xml\"")), qPrintable(rInny.reason));
        QVERIFY(!rHttp.verified);
        QVERIFY2(rHttp.reason.contains(QStringLiteral("spoza dokumentu")), qPrintable(rHttp.reason));
        QVERIFY(!inny.Otwarty());
        // Waits up to 200 ms, so that a connection still on its way would be noticed too.
        QVERIFY(!serwer.waitForNewConnection(200));
    }

    // A trust file or folder changed between two checks of one run is read again: what it trusts
    // now decides, not what it trusted at the first check.
    void zmienioneZaufane()
    {
        const QByteArray ca = Czytaj(P(QStringLiteral("ca.pem")));
        const QByteArray obcy = Czytaj(P(QStringLiteral("obcy.pem")));
        int zapis = 0;
        // Each write a minute later, as a file saved again would be, whatever the sizes.
        auto zapisz = [&zapis](const QString& plik, const QByteArray& dane) {
            Zapisz(plik, dane);
            QFile f(plik);
            // A failing QVERIFY here leaves only the lambda: the failure is recorded, but the test
            // goes on.
            QVERIFY(f.open(QIODevice::ReadWrite));
            // The counter makes the times differ even when the writes fall within one second: the
            // first is set 60 seconds ahead, the second 120, the third 180.
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(60 * ++zapis), QFileDevice::FileModificationTime));
        };
        const QString plik = P(QStringLiteral("zmienne.pem"));
        const QString folder = P(QStringLiteral("zmienne"));
        QVERIFY(QDir().mkpath(folder));
        sign::VerifyOptions o;
        // The document is the same good one in each call, so the answer depends on the trust
        // setting alone.
        auto zweryfikowany = [this, &o](const QString& zaufane) {
            o.trusted = zaufane;
            return sign::verifySignature(m_dok.value(QStringLiteral("dobry")), 0, o).verified;
        };

        zapisz(plik, obcy);
        QVERIFY(!zweryfikowany(plik));
        zapisz(plik, ca);
        QVERIFY(zweryfikowany(plik));
        // Asked again with nothing written in between: the answer must hold on a repeated check.
        QVERIFY(zweryfikowany(plik));
        zapisz(plik, obcy);
        QVERIFY(!zweryfikowany(plik));

        // A folder without certificates trusts nobody.
        QVERIFY(!zweryfikowany(folder));
        zapisz(folder + QStringLiteral("/a.pem"), ca);
        QVERIFY(zweryfikowany(folder));
        // The folder lists the same single name as before and only the content of that file
        // differs, so comparing names would not reveal the change.
        zapisz(folder + QStringLiteral("/a.pem"), obcy);
        QVERIFY(!zweryfikowany(folder));
        // The .crt file counts as well as .pem, and one fitting certificate is enough beside the
        // foreign one in a.pem.
        zapisz(folder + QStringLiteral("/b.crt"), ca);
        QVERIFY(zweryfikowany(folder));
        // Taking the file away must withdraw its trust, leaving only the foreign certificate.
        QVERIFY(QFile::remove(folder + QStringLiteral("/b.crt")));
        QVERIFY(!zweryfikowany(folder));
    }

    void ustawienieZaufania()
    {
        const QString ini = P(QStringLiteral("podpis.ini"));
        // No podpis.ini has been written in this folder yet; a missing file gives an empty
        // setting, not an error.
        QCOMPARE(sign::trustSetting(ini), QString());
        Zapisz(ini, "[Weryfikacja]\r\nZaufane=zaufane\r\n");
        // A relative value is resolved against the folder of the ini file, not the current one;
        // the full path tried next comes back as it is.
        QCOMPARE(sign::trustSetting(ini), P(QStringLiteral("zaufane")));
        Zapisz(ini, "[Weryfikacja]\r\nZaufane=" + QFile::encodeName(P(QStringLiteral("ca.pem"))) + "\r\n");
        QCOMPARE(sign::trustSetting(ini), P(QStringLiteral("ca.pem")));
        // Rewritten with a value of the same length: told apart by its modification time.
        Zapisz(ini, "[Weryfikacja]\r\nZaufane=" + QFile::encodeName(P(QStringLiteral("ca.pam"))) + "\r\n");
        QFile f(ini);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        f.close();
        // The file ca.pam does not exist: the setting is only read and turned into a path, without
        // a look at what it names.
        QCOMPARE(sign::trustSetting(ini), P(QStringLiteral("ca.pam")));
        QVERIFY(QFile::remove(ini));
        // With the file gone the setting is empty again, so the value read before must not linger.
        QCOMPARE(sign::trustSetting(ini), QString());
    }
};

TERAVO_TEST_MAIN(TestXmlSignature, Core);
#include "tst_xml_signature.moc"
