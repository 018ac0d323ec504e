#include "PaczkiKodowane.h"

#include <QFile>
#include <QXmlStreamWriter>

#include <stdexcept>

namespace fixtury {

namespace {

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
    if (!r.pozycje.isEmpty() || r.sekcje.isEmpty())
        PiszSekcje(w, QStringLiteral("Pozycje"), r.pozycje);
    for (const SekcjaKodowana& s : r.sekcje)
        PiszSekcje(w, s.nazwa, s.pozycje);
}

const QString kDs = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
const QString kXades = QStringLiteral("http://uri.etsi.org/01903/v1.3.2#");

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

QByteArray TrescXades(const QList<PodpisKodowany>& podpisy)
{
    QByteArray tresc;
    QXmlStreamWriter w(&tresc);
    w.writeStartDocument();
    w.writeNamespace(kDs, QStringLiteral("ds"));
    w.writeNamespace(kXades, QStringLiteral("xades"));
    if (podpisy.size() > 1)
        w.writeStartElement(kDs, QStringLiteral("Signatures"));
    for (const PodpisKodowany& p : podpisy)
        PiszPodpis(w, p);
    w.writeEndDocument();
    return tresc;
}

QByteArray TrescPaczkiKodowanej(const PaczkaKodowana& p)
{
    QByteArray tresc;
    QXmlStreamWriter w(&tresc);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    if (p.komentarz)
        w.writeComment(QStringLiteral(" wygenerowano "));
    w.writeNamespace(kDs, QStringLiteral("ds"));
    w.writeNamespace(kXades, QStringLiteral("xades"));
    w.writeStartElement(p.korzen);
    w.writeStartElement(QStringLiteral("Okres"));
    Pisz(w, {{QStringLiteral("Rok"), p.rok}, {QStringLiteral("TypOkresu"), p.typOkresu}, {QStringLiteral("Okres"), p.okres}});
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("Jednostki"));
    for (const JednostkaKodowana& j : p.jednostki) {
        w.writeStartElement(QStringLiteral("Jednostka"));
        Pisz(w, {{QStringLiteral("Typ"), j.typ}, {QStringLiteral("Nazwa"), j.nazwa}, {QStringLiteral("WK"), j.wk}, {QStringLiteral("PK"), j.pk},
                 {QStringLiteral("GK"), j.gk}, {QStringLiteral("GT"), j.gt}, {QStringLiteral("PT"), j.pt}, {QStringLiteral("Regon"), j.regon}});
        w.writeStartElement(QStringLiteral("Sprawozdania"));
        for (const RaportKodowany& r : j.raporty) {
            w.writeStartElement(r.element);
            if (!r.id.isEmpty())
                w.writeAttribute(QStringLiteral("Id"), r.id);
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
                PiszPodpis(w, p);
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

QString ZapiszPaczkeKodowana(const PaczkaKodowana& p, const QString& sciezka)
{
    QFile f(sciezka);
    if (!f.open(QIODevice::WriteOnly) || f.write(TrescPaczkiKodowanej(p)) < 0)
        throw std::runtime_error("cannot write " + sciezka.toStdString());
    return sciezka;
}

} // namespace fixtury
