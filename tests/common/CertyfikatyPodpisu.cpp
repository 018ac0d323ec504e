/*
 * Drives the openssl program to build a small certificate authority in one folder and to issue
 * signer keys whose validity is set relative to today. The constructor compares the folder's day
 * file with the current date and stops there on a match; otherwise Utworz writes the CA's
 * settings, makes the private keys that are absent and has Wystaw issue a certificate for each
 * entry of rodzaje(). dodaj takes the same path for one more key and relies on the CA left by a
 * successful construction. Failures do not throw: their text lands in m_blad, which ok() and
 * blad() report.
 */
#include "CertyfikatyPodpisu.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimeZone>

namespace {

// The CA's settings for `openssl ca`: every subject allowed, one subject signed many times, the
// extensions of a signing certificate.
const char* const KonfiguracjaCa = R"([ ca ]
default_ca = testowe

[ testowe ]
dir = .
database = index.txt
new_certs_dir = nowe
serial = serial
certificate = ca.pem
private_key = ca.key
default_md = sha256
policy = dowolna
unique_subject = no
email_in_dn = no
x509_extensions = podpisujacy
utf8 = yes
string_mask = utf8only

[ dowolna ]
organizationName = optional
commonName = supplied

[ podpisujacy ]
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature,nonRepudiation
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
)";

// The extensions of a qualified signing certificate: those of every signer and the statement
// QcCompliance (0.4.0.1862.1.1) in QCStatements (1.3.6.1.5.5.7.1.3), DER-encoded as
// SEQUENCE { SEQUENCE { OID } }.
const char* const RozszerzeniaKwalifikowanego = R"([ kwalifikowany ]
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature,nonRepudiation
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
1.3.6.1.5.5.7.1.3 = DER:30:0A:30:08:06:06:04:00:8E:46:01:01
)";

// The day the keys of a folder were made: made again on another day, since the kinds are relative
// to today.
const QString PlikDnia = QStringLiteral("certyfikaty.dzien");

// The four-digit-year form that `openssl ca` takes for its dates, in UTC: 00:00:01 on 5 March 2024
// in a zone one hour ahead becomes 20240304230001Z. Without toUTC() the validity would shift by
// the zone's offset.
QString CzasOpenssl(const QDateTime& lokalny)
{
    return lokalny.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")) + QLatin1Char('Z');
}

} // namespace

CertyfikatyPodpisu::CertyfikatyPodpisu(const QString& katalog) : m_katalog(katalog)
{
    const QByteArray dzis = QDate::currentDate().toString(Qt::ISODate).toLatin1();
    QFile dzien(Sciezka(PlikDnia));
    // A missing or unreadable day file counts as another day. On a match m_blad stays empty, so
    // ok() holds without openssl being started.
    if (dzien.open(QIODevice::ReadOnly) && dzien.readAll() == dzis)
        return;
    // QFile refuses open() on a file already open, and a day file with an older date is still open
    // from the comparison.
    dzien.close();
    if (!Utworz())
        return;
    // Written last: a run that failed midway leaves the older day or none, so the next
    // construction tries again.
    if (!dzien.open(QIODevice::WriteOnly | QIODevice::Truncate) || dzien.write(dzis) != dzis.size())
        m_blad = QStringLiteral("cannot write ") + dzien.fileName();
}

QString CertyfikatyPodpisu::Sciezka(const QString& nazwa) const
{
    return QDir(m_katalog).filePath(nazwa);
}

// Blocks until the program ends. False when it cannot start, crashes, exits with a nonzero code or
// runs past 60 seconds; m_blad then names the subcommand, followed by "not found" or what openssl
// wrote to its error stream.
bool CertyfikatyPodpisu::Openssl(const QStringList& argumenty)
{
    QProcess p;
    // Bare names in the arguments and `dir = .` in ca.cnf resolve against this folder. pem() and
    // p12() pass paths that begin with m_katalog itself, so that has to be an absolute path.
    p.setWorkingDirectory(m_katalog);
    p.start(QStringLiteral("openssl"), argumenty);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_blad = QStringLiteral("openssl ") + argumenty.value(0) + QStringLiteral(" failed: ")
            + (p.error() == QProcess::FailedToStart ? QStringLiteral("not found") : QString::fromLocal8Bit(p.readAllStandardError()));
        return false;
    }
    return true;
}

bool CertyfikatyPodpisu::Utworz()
{
    QDir d(m_katalog);
    // Creates m_katalog too when it is absent. `openssl ca` puts its own copy of each issued
    // certificate in nowe.
    if (!d.mkpath(QStringLiteral("nowe"))) {
        m_blad = QStringLiteral("cannot create ") + m_katalog;
        return false;
    }
    auto zapisz = [this](const QString& nazwa, const QByteArray& tresc) {
        QFile f(Sciezka(nazwa));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(tresc) == tresc.size())
            return true;
        m_blad = QStringLiteral("cannot write ") + f.fileName();
        return false;
    };
    // The CA's register starts empty and its serial numbers at hexadecimal 1000 again on each run,
    // while ca.key and podpis.key below are kept when present.
    if (!zapisz(QStringLiteral("ca.cnf"), KonfiguracjaCa) || !zapisz(QStringLiteral("index.txt"), QByteArray())
        || !zapisz(QStringLiteral("serial"), "1000\n"))
        return false;

    // One CA key and one signer key serve every folder's run: key making is the slow part.
    if (!QFile::exists(Sciezka(QStringLiteral("ca.key")))
        && !Openssl({QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("RSA"), QStringLiteral("-pkeyopt"),
                     QStringLiteral("rsa_keygen_bits:2048"), QStringLiteral("-out"), QStringLiteral("ca.key")}))
        return false;
    if (!QFile::exists(Sciezka(QStringLiteral("podpis.key")))
        && !Openssl({QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("RSA"), QStringLiteral("-pkeyopt"),
                     QStringLiteral("rsa_keygen_bits:2048"), QStringLiteral("-out"), QStringLiteral("podpis.key")}))
        return false;
    // Has to come after ca.key and before the signers, since `openssl ca` reads ca.pem as the
    // issuer of what it signs.
    if (!Openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-new"), QStringLiteral("-key"), QStringLiteral("ca.key"),
                  QStringLiteral("-out"), QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("3650"),
                  QStringLiteral("-subj"), QStringLiteral("/CN=Testowe CA"), QStringLiteral("-addext"),
                  QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                  QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")}))
        return false;

    for (const QString& rodzaj : rodzaje())
        if (!Wystaw(rodzaj, nazwa(rodzaj), poczatek(rodzaj), koniec(rodzaj)))
            return false;
    return true;
}

// Makes the request, the certificate and the PKCS#12 file in turn, each step reading what the one
// before wrote, so the first failure stops the rest. Files already there under the same rodzaj are
// overwritten. A "/" in nazwa would start another field of the subject.
bool CertyfikatyPodpisu::Wystaw(const QString& rodzaj, const QString& nazwa, const QDateTime& od, const QDateTime& doo,
                                bool kwalifikowany)
{
    const QString csr = rodzaj + QStringLiteral(".csr");
    QStringList rozszerzenia;
    if (kwalifikowany) {
        const QString plik = QStringLiteral("kwalifikowany.cnf");
        QFile f(Sciezka(plik));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(RozszerzeniaKwalifikowanego) < 0) {
            m_blad = QStringLiteral("cannot write ") + f.fileName();
            return false;
        }
        // Flushes the section to disk before openssl, a separate process, reads it.
        f.close();
        // With -extfile the extensions come from this section instead of podpisujacy in ca.cnf;
        // when the list stays empty, podpisujacy applies.
        rozszerzenia = {QStringLiteral("-extfile"), plik, QStringLiteral("-extensions"), QStringLiteral("kwalifikowany")};
    }
    // All signers share podpis.key, so certificates differ by subject, dates and extensions, not
    // by public key. -batch keeps `openssl ca` from asking for confirmation, which nobody would
    // answer here.
    return Openssl({QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-key"), QStringLiteral("podpis.key"),
                    QStringLiteral("-utf8"), QStringLiteral("-subj"), QStringLiteral("/O=Gmina Testowa/CN=") + nazwa,
                    QStringLiteral("-out"), csr})
        && Openssl(QStringList{QStringLiteral("ca"), QStringLiteral("-config"), QStringLiteral("ca.cnf"), QStringLiteral("-batch"),
                               QStringLiteral("-notext"), QStringLiteral("-in"), csr, QStringLiteral("-out"), pem(rodzaj),
                               QStringLiteral("-startdate"), CzasOpenssl(od), QStringLiteral("-enddate"), CzasOpenssl(doo)}
                   + rozszerzenia)
        && Openssl({QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-inkey"), QStringLiteral("podpis.key"),
                    QStringLiteral("-in"), pem(rodzaj), QStringLiteral("-passout"),
                    QStringLiteral("pass:") + QString::fromLatin1(haslo()), QStringLiteral("-out"), p12(rodzaj)});
}

bool CertyfikatyPodpisu::dodaj(const QString& rodzaj, const QString& nazwa, const QDateTime& od, const QDateTime& doo,
                               bool kwalifikowany)
{
    // Drops the error of an earlier call, so that ok() and blad() speak of this one alone.
    m_blad.clear();
    return Wystaw(rodzaj, nazwa, od, doo, kwalifikowany);
}

QString CertyfikatyPodpisu::ca() const
{
    return Sciezka(QStringLiteral("ca.pem"));
}

QString CertyfikatyPodpisu::klucz() const
{
    return Sciezka(QStringLiteral("podpis.key"));
}

QString CertyfikatyPodpisu::p12(const QString& rodzaj) const
{
    return Sciezka(rodzaj + QStringLiteral(".p12"));
}

QString CertyfikatyPodpisu::pem(const QString& rodzaj) const
{
    return Sciezka(rodzaj + QStringLiteral(".pem"));
}

QString CertyfikatyPodpisu::nazwa(const QString& rodzaj)
{
    return QStringLiteral("Jan Testowy ") + rodzaj;
}

QByteArray CertyfikatyPodpisu::haslo()
{
    return QByteArrayLiteral("1234");
}

// Utworz issues exactly these. The names are matched literally in poczatek and koniec, so a kind
// added here without a branch there gets the window of "wazny".
QStringList CertyfikatyPodpisu::rodzaje()
{
    return {QStringLiteral("wazny"), QStringLiteral("wygaslyWczoraj"), QStringLiteral("konczyDzisRano"),
            QStringLiteral("konczyDzisWieczorem"), QStringLiteral("odJutra")};
}

// Counts from the day of the call, so the result agrees with the certificates as long as that is
// still the day they were made.
QDateTime CertyfikatyPodpisu::poczatek(const QString& rodzaj)
{
    const QDate dzis = QDate::currentDate();
    if (rodzaj == QLatin1String("odJutra"))
        return QDateTime(dzis.addDays(1), QTime(0, 0));
    if (rodzaj == QLatin1String("wygaslyWczoraj"))
        return QDateTime(dzis.addYears(-1), QTime(12, 0));
    // Also the start of both kinds ending today. On 29 February addYears(-1) gives 28 February.
    return QDateTime(dzis.addYears(-1), QTime(0, 0));
}

QDateTime CertyfikatyPodpisu::koniec(const QString& rodzaj)
{
    const QDate dzis = QDate::currentDate();
    if (rodzaj == QLatin1String("wygaslyWczoraj"))
        return QDateTime(dzis.addDays(-1), QTime(12, 0));
    // Tells a check by the second from one by the date: at 08:00 today this certificate has
    // expired, though its last day is still today.
    if (rodzaj == QLatin1String("konczyDzisRano"))
        return QDateTime(dzis, QTime(0, 0, 1));
    if (rodzaj == QLatin1String("konczyDzisWieczorem"))
        return QDateTime(dzis, QTime(23, 59, 59));
    return QDateTime(dzis.addYears(1), QTime(23, 59, 59));
}
