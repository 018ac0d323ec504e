/*
 * Builds XML report packages and detached signature files in memory, and can turn their signature
 * templates into real signatures. The package structs are walked top down into a QXmlStreamWriter,
 * and both document builders send signatures through one chooser: without a certificate digest a
 * signature is only laid out, with one it becomes a numbered template. Real signing has an order:
 * create the authority and signer, put the digest into the data, write the file, then sign it in
 * place. The openssl and xmlsec1 programs do the cryptography, and a failure of a program or file
 * throws std::runtime_error.
 */
#include "PaczkiKodowane.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <stdexcept>

namespace fixtury {

namespace {

// Each field opens and closes its own parents, so consecutive names "A/B" and "A/C" give two
// separate A elements, not one A with two children. A name without a slash has no parents and both
// inner loops do nothing. Empty text still writes the element.
void Pisz(QXmlStreamWriter& w, const Pola& pola)
{
    for (const auto& [nazwa, tekst] : pola) {
        const QStringList sciezka = nazwa.split(u'/');
        for (qsizetype i = 0; i + 1 < sciezka.size(); ++i)
            w.writeStartElement(sciezka.at(i));
        w.writeTextElement(sciezka.last(), tekst);
        for (qsizetype i = 0; i + 1 < sciezka.size(); ++i)
            w.writeEndElement();
    }
}

// The section element is written even when the list is empty, so a reader meets an empty section
// and not a missing one.
void PiszSekcje(QXmlStreamWriter& w, const QString& nazwa, const QList<Pola>& pozycje)
{
    w.writeStartElement(nazwa);
    for (const Pola& p : pozycje) {
        w.writeStartElement(QStringLiteral("Pozycja"));
        Pisz(w, p);
        w.writeEndElement();
    }
    w.writeEndElement();
}

void PiszPozycje(QXmlStreamWriter& w, const RaportKodowany& r)
{
    // A report with neither items nor sections still gets an empty Pozycje; it is left out only
    // when sections are given and pozycje is empty.
    if (!r.pozycje.isEmpty() || r.sekcje.isEmpty())
        PiszSekcje(w, QStringLiteral("Pozycje"), r.pozycje);
    for (const SekcjaKodowana& s : r.sekcje)
        PiszSekcje(w, s.nazwa, s.pozycje);
}

// Elements are written by namespace URI; the callers bind the ds and xades prefixes with
// writeNamespace before the first element, otherwise the writer would make up prefixes of its own.
const QString kDs = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
const QString kXades = QStringLiteral("http://uri.etsi.org/01903/v1.3.2#");

// Lays out a signature without computing anything: the digest and the signature value are constant
// texts, whatever the reference points to. It carries no Id, so PodpiszSzablony passes it over.
void PiszPodpis(QXmlStreamWriter& w, const PodpisKodowany& p)
{
    w.writeStartElement(kDs, QStringLiteral("Signature"));
    w.writeStartElement(kDs, QStringLiteral("SignedInfo"));
    w.writeStartElement(kDs, QStringLiteral("Reference"));
    w.writeAttribute(QStringLiteral("URI"), p.uri);
    w.writeTextElement(kDs, QStringLiteral("DigestValue"), QStringLiteral("AAAA"));
    w.writeEndElement();
    w.writeEndElement();
    w.writeTextElement(kDs, QStringLiteral("SignatureValue"), QStringLiteral("AAAA"));
    // With no signing time the whole Object is left out, whereas PiszSzablon drops only the
    // SigningTime element and keeps the properties around it.
    if (!p.czas.isEmpty()) {
        w.writeStartElement(kDs, QStringLiteral("Object"));
        w.writeStartElement(kXades, QStringLiteral("QualifyingProperties"));
        w.writeStartElement(kXades, QStringLiteral("SignedProperties"));
        w.writeTextElement(kXades, QStringLiteral("SigningTime"), p.czas);
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
    }
    w.writeEndElement();
}

} // namespace

// The templates of real signatures and the programs that make and sign them.
namespace paczki_kodowane_podpisy {

const QString kSha256 = QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha256");
const QString kExcC14n = QStringLiteral("http://www.w3.org/2001/10/xml-exc-c14n#");

void PiszOdwolanie(QXmlStreamWriter& w, const QString& uri, const QString& typ)
{
    w.writeStartElement(kDs, QStringLiteral("Reference"));
    w.writeAttribute(QStringLiteral("URI"), uri);
    if (!typ.isEmpty())
        w.writeAttribute(QStringLiteral("Type"), typ);
    // An element of the document is digested canonicalised, a whole file as its bytes.
    if (uri.startsWith(u'#')) {
        w.writeStartElement(kDs, QStringLiteral("Transforms"));
        // writeEmptyElement leaves the tag open for attributes, so the Algorithm that follows
        // belongs to Transform, and no writeEndElement may be added for it. The same pattern is
        // used for the method elements below.
        w.writeEmptyElement(kDs, QStringLiteral("Transform"));
        w.writeAttribute(QStringLiteral("Algorithm"), kExcC14n);
        w.writeEndElement();
    }
    w.writeEmptyElement(kDs, QStringLiteral("DigestMethod"));
    w.writeAttribute(QStringLiteral("Algorithm"), kSha256);
    w.writeEmptyElement(kDs, QStringLiteral("DigestValue"));
    w.writeEndElement();
}

// A XAdES-BES template: the reference, then one to its signed properties (the signing time and the
// signer certificate's digest); xmlsec1 fills the digests, the value and the certificate. The Ids
// are numbered within the document, so that none is carried twice.
void PiszSzablon(QXmlStreamWriter& w, const PodpisKodowany& p, const QByteArray& skrot, int numer)
{
    // For numer 2 the signature is "Podpis2" and its properties are "WlasciwosciPodpisu2". Both
    // names are used twice, as an Id and with "#" in front as a pointer to it (Target, and the
    // second reference), so they must change together.
    const QString id = QStringLiteral("Podpis%1").arg(numer);
    const QString wlasciwosci = QStringLiteral("WlasciwosciPodpisu%1").arg(numer);
    w.writeStartElement(kDs, QStringLiteral("Signature"));
    w.writeAttribute(QStringLiteral("Id"), id);
    w.writeStartElement(kDs, QStringLiteral("SignedInfo"));
    w.writeEmptyElement(kDs, QStringLiteral("CanonicalizationMethod"));
    w.writeAttribute(QStringLiteral("Algorithm"), kExcC14n);
    w.writeEmptyElement(kDs, QStringLiteral("SignatureMethod"));
    w.writeAttribute(QStringLiteral("Algorithm"), QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"));
    PiszOdwolanie(w, p.uri, QString());
    // This URI starts with "#", so PiszOdwolanie adds the canonicalisation transform here even
    // when the first reference names a whole file.
    PiszOdwolanie(w, u'#' + wlasciwosci, QStringLiteral("http://uri.etsi.org/01903#SignedProperties"));
    w.writeEndElement();
    w.writeEmptyElement(kDs, QStringLiteral("SignatureValue"));
    w.writeStartElement(kDs, QStringLiteral("KeyInfo"));
    w.writeStartElement(kDs, QStringLiteral("X509Data"));
    w.writeEmptyElement(kDs, QStringLiteral("X509Certificate"));
    w.writeEndElement();
    w.writeEndElement();
    w.writeStartElement(kDs, QStringLiteral("Object"));
    w.writeStartElement(kXades, QStringLiteral("QualifyingProperties"));
    w.writeAttribute(QStringLiteral("Target"), u'#' + id);
    w.writeStartElement(kXades, QStringLiteral("SignedProperties"));
    w.writeAttribute(QStringLiteral("Id"), wlasciwosci);
    w.writeStartElement(kXades, QStringLiteral("SignedSignatureProperties"));
    if (!p.czas.isEmpty())
        w.writeTextElement(kXades, QStringLiteral("SigningTime"), p.czas);
    w.writeStartElement(kXades, QStringLiteral("SigningCertificate"));
    w.writeStartElement(kXades, QStringLiteral("Cert"));
    w.writeStartElement(kXades, QStringLiteral("CertDigest"));
    w.writeEmptyElement(kDs, QStringLiteral("DigestMethod"));
    w.writeAttribute(QStringLiteral("Algorithm"), kSha256);
    // The certificate digest has to be written now, as base64 of the raw hash: it lies inside the
    // signed properties, which the second reference covers, so it must be in place before signing.
    w.writeTextElement(kDs, QStringLiteral("DigestValue"), QString::fromLatin1(skrot.toBase64()));
    // Only elements opened with writeStartElement count here; DigestMethod and DigestValue are
    // already closed. A level added or removed above needs the count of 6 changed too.
    for (int i = 0; i < 6; ++i)  // CertDigest ... QualifyingProperties
        w.writeEndElement();
    w.writeEndElement();  // Object
    w.writeEndElement();  // Signature
}

} // namespace paczki_kodowane_podpisy

namespace {

// The counter belongs to the caller and moves only for templates, so the first template is number
// 1 and plain layouts use up no numbers.
void PiszPodpisy(QXmlStreamWriter& w, const PodpisKodowany& p, const QByteArray& skrot, int& numer)
{
    if (skrot.isEmpty())
        PiszPodpis(w, p);
    else
        paczki_kodowane_podpisy::PiszSzablon(w, p, skrot, ++numer);
}

} // namespace

namespace paczki_kodowane_podpisy {

// Arguments go to the program as a list, without a shell, so spaces in paths need no quoting. A
// program that cannot start, runs over 60 seconds, crashes or returns non-zero ends in an
// exception carrying the command and its error output.
void Uruchom(const QString& katalog, const QString& program, const QStringList& argumenty)
{
    QProcess p;
    p.setWorkingDirectory(katalog);
    p.start(program, argumenty);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error((program + u' ' + argumenty.join(u' ')).toStdString() + " failed: " + p.readAllStandardError().toStdString());
}

QByteArray Czytaj(const QString& sciezka)
{
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + sciezka.toStdString());
    return f.readAll();
}

} // namespace paczki_kodowane_podpisy

QByteArray TrescXades(const QList<PodpisKodowany>& podpisy)
{
    // The empty digest selects the plain layout for every signature.
    return TrescXades(podpisy, QByteArray());
}

QByteArray TrescXades(const QList<PodpisKodowany>& podpisy, const QByteArray& skrotCertyfikatu)
{
    QByteArray tresc;
    QXmlStreamWriter w(&tresc);
    w.writeStartDocument();
    w.writeNamespace(kDs, QStringLiteral("ds"));
    w.writeNamespace(kXades, QStringLiteral("xades"));
    // One signature is itself the root; several need ds:Signatures as a common root. An empty list
    // gives a document with no root element.
    if (podpisy.size() > 1)
        w.writeStartElement(kDs, QStringLiteral("Signatures"));
    int numer = 0;
    for (const PodpisKodowany& p : podpisy)
        PiszPodpisy(w, p, skrotCertyfikatu, numer);
    // Also closes ds:Signatures when it was opened, which is why no writeEndElement matches it
    // here.
    w.writeEndDocument();
    return tresc;
}

QByteArray TrescPaczkiKodowanej(const PaczkaKodowana& p)
{
    QByteArray tresc;
    QXmlStreamWriter w(&tresc);
    // The line breaks and indents become part of the content that signatures digest, so a package
    // must not be reformatted after PodpiszSzablony has run.
    w.setAutoFormatting(true);
    w.writeStartDocument();
    if (p.komentarz)
        w.writeComment(QStringLiteral(" wygenerowano "));
    // Declared before the root is started, so both prefixes land on the root element and hold for
    // every signature below it.
    w.writeNamespace(kDs, QStringLiteral("ds"));
    w.writeNamespace(kXades, QStringLiteral("xades"));
    w.writeStartElement(p.korzen);
    w.writeStartElement(QStringLiteral("Okres"));
    Pisz(w, {{QStringLiteral("Rok"), p.rok}, {QStringLiteral("TypOkresu"), p.typOkresu}, {QStringLiteral("Okres"), p.okres}});
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("Jednostki"));
    // One counter for the whole package: if two units have one template each, they get Podpis1 and
    // Podpis2, never the same Id twice.
    int numer = 0;
    for (const JednostkaKodowana& j : p.jednostki) {
        w.writeStartElement(QStringLiteral("Jednostka"));
        Pisz(w, {{QStringLiteral("Typ"), j.typ}, {QStringLiteral("Nazwa"), j.nazwa}, {QStringLiteral("WK"), j.wk}, {QStringLiteral("PK"), j.pk},
                 {QStringLiteral("GK"), j.gk}, {QStringLiteral("GT"), j.gt}, {QStringLiteral("PT"), j.pt}, {QStringLiteral("Regon"), j.regon}});
        w.writeStartElement(QStringLiteral("Sprawozdania"));
        for (const RaportKodowany& r : j.raporty) {
            w.writeStartElement(r.element);
            if (!r.id.isEmpty())
                w.writeAttribute(QStringLiteral("Id"), r.id);
            // Exactly one of the two pozycjePrzed tests holds, so the items are written once,
            // either before or after the header. With bezNaglowka set the flag makes no visible
            // difference.
            if (r.pozycjePrzed)
                PiszPozycje(w, r);
            if (!r.bezNaglowka) {
                w.writeStartElement(QStringLiteral("Naglowek"));
                Pisz(w, r.naglowek);
                w.writeEndElement();
            }
            if (!r.pozycjePrzed)
                PiszPozycje(w, r);
            w.writeEndElement();
        }
        w.writeEndElement();
        if (!j.podpisy.isEmpty()) {
            w.writeStartElement(QStringLiteral("Podpisy"));
            if (j.podpisyWSignatures)
                w.writeStartElement(kDs, QStringLiteral("Signatures"));
            for (const PodpisKodowany& p : j.podpisy) {
                PiszPodpisy(w, p, j.skrotCertyfikatu, numer);
                // The details follow directly after their own signature, inside ds:Signatures when
                // that wrapper is used. If only one of the two texts is given, the other is
                // written as an empty element.
                if (!p.podpisujacy.isEmpty() || !p.rola.isEmpty()) {
                    w.writeStartElement(QStringLiteral("SignatureRozwiniecie"));
                    Pisz(w, {{QStringLiteral("Podpisujacy"), p.podpisujacy}, {QStringLiteral("Rola"), p.rola}});
                    w.writeEndElement();
                }
            }
            if (j.podpisyWSignatures)
                w.writeEndElement();
            w.writeEndElement();
        }
        if (!j.rozwiniecie.isEmpty()) {
            w.writeStartElement(QStringLiteral("SprawozdaniaRozwiniecie"));
            for (const RozwiniecieKodowane& r : j.rozwiniecie) {
                w.writeStartElement(QStringLiteral("SprawozdanieRozwiniecie"));
                w.writeAttribute(QStringLiteral("Sprawozdanie"), r.sprawozdanie);
                Pisz(w, r.pola);
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return tresc;
}

// An existing file at the path is replaced. The returned path lets a caller write the package and
// pass it on in one expression.
QString ZapiszPaczkeKodowana(const PaczkaKodowana& p, const QString& sciezka)
{
    QFile f(sciezka);
    if (!f.open(QIODevice::WriteOnly) || f.write(TrescPaczkiKodowanej(p)) < 0)
        throw std::runtime_error("cannot write " + sciezka.toStdString());
    return sciezka;
}

// Four openssl runs, each needing the files of the one before. With nazwa "A" the returned paths
// are A-ca.pem, A-podpis.key and A-podpis.pem; the authority's key, the request and the DER copy
// stay in the folder too, so a second call with the same name there overwrites the first set.
CentrumTestowe UtworzCentrumTestowe(const QString& katalog, const QString& nazwa, const QString& podpisujacy)
{
    const QDir d(katalog);
    CentrumTestowe c;
    c.ca = d.filePath(nazwa + QStringLiteral("-ca.pem"));
    c.klucz = d.filePath(nazwa + QStringLiteral("-podpis.key"));
    c.certyfikat = d.filePath(nazwa + QStringLiteral("-podpis.pem"));
    const QString kluczCa = d.filePath(nazwa + QStringLiteral("-ca.key"));
    const QString wniosek = d.filePath(nazwa + QStringLiteral("-podpis.csr"));
    const QString der = d.filePath(nazwa + QStringLiteral("-podpis.der"));
    const QString openssl = QStringLiteral("openssl");
    // A self-signed certificate with the CA flag and the right to sign certificates, so that it
    // can serve as the root of the signer's chain.
    paczki_kodowane_podpisy::Uruchom(katalog, openssl,
            {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", kluczCa, "-out", c.ca, "-days", "3650", "-subj",
             "/CN=Testowe CA " + nazwa, "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
    paczki_kodowane_podpisy::Uruchom(katalog, openssl,
            {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", c.klucz, "-out", wniosek, "-subj", "/O=Gmina Testowa/CN=" + podpisujacy});
    paczki_kodowane_podpisy::Uruchom(katalog, openssl,
            {"x509", "-req", "-in", wniosek, "-CA", c.ca, "-CAkey", kluczCa, "-CAcreateserial", "-days", "365", "-out", c.certyfikat});
    // The digest is defined over the DER bytes, and hashing the PEM text would give another value,
    // hence the conversion first.
    paczki_kodowane_podpisy::Uruchom(katalog, openssl, {"x509", "-in", c.certyfikat, "-outform", "DER", "-out", der});
    c.skrot = QCryptographicHash::hash(paczki_kodowane_podpisy::Czytaj(der), QCryptographicHash::Sha256);
    return c;
}

// First scans the file for its Ids, then runs xmlsec1 once per signature, each run reading the
// result of the one before. A file with no signature carrying an Id is left as it is. If a run
// fails, the exception comes before the file is removed, so it keeps the signatures made so far.
void PodpiszSzablony(const QString& plik, const CentrumTestowe& centrum)
{
    // The elements that carry an Id, and the Ids of the signatures, in document order.
    QStringList elementy, podpisy;
    {
        QXmlStreamReader r(paczki_kodowane_podpisy::Czytaj(plik));
        while (!r.atEnd()) {
            if (r.readNext() != QXmlStreamReader::StartElement || !r.attributes().hasAttribute(QStringLiteral("Id")))
                continue;
            const QString nazwa = r.namespaceUri().isEmpty() ? r.name().toString() : r.namespaceUri().toString() + u':' + r.name().toString();
            if (!elementy.contains(nazwa))
                elementy << nazwa;
            if (r.namespaceUri() == kDs && r.name() == QLatin1String("Signature"))
                podpisy << r.attributes().value(QStringLiteral("Id")).toString();
        }
        // A parse error also ends the loop above, so without this test a broken file would be
        // signed from a partial list.
        if (r.hasError())
            throw std::runtime_error("cannot parse " + plik.toStdString());
    }
    const QFileInfo info(plik);
    const QString wyjscie = plik + QStringLiteral(".podpisany");
    for (const QString& id : podpisy) {
        QStringList argumenty{"--sign", "--privkey-pem", centrum.klucz + u',' + centrum.certyfikat, "--node-id", id};
        // Without a DTD xmlsec1 does not know which attributes are IDs; unless each element name
        // is registered, neither --node-id nor the "#" references could be resolved.
        for (const QString& e : elementy)
            argumenty << QStringLiteral("--id-attr:Id") << e;
        argumenty << QStringLiteral("--output") << wyjscie << plik;
        paczki_kodowane_podpisy::Uruchom(info.absolutePath(), QStringLiteral("xmlsec1"), argumenty);
        // QFile::rename does not overwrite, so the old file has to go first.
        QFile::remove(plik);
        if (!QFile::rename(wyjscie, plik))
            throw std::runtime_error("cannot replace " + plik.toStdString());
    }
}

} // namespace fixtury
