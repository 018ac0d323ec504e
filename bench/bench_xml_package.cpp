// The XML report packages of the dispatch: 500 units, each with an approved Rb-27S and Rb-28S of
// 500 rows. Times TdtmArchX::ZapiszPaczkeXml for every unit (the "D" package and the "W" package)
// against QXmlStreamWriter alone writing the same elements from one plain SELECT per table (units,
// headers, rows), values formatted alike; best of three alternating runs; SQLite, and Firebird when
// TERAVO_TEST_FIREBIRD names a server. Goal: ratio at most 1.5.

#include "BenchFirebird.h"
#include "BenchPaczkaXml.h"
#include "BenchPomiar.h"
#include "BenchStanowisko.h"
#include "BenchUruchomienie.h"

#include "dispatch/xml/dmArchX.h"

#include "core/users/Uprawnienia.h"
#include "schema/catalogue/Katalog.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/bulk/RowStream.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <cstdio>

namespace bench_xml_package {

using bench_paczka_xml::kJednostek;
using bench_paczka_xml::kOkres;
using bench_paczka_xml::kRok;
using bench_paczka_xml::kWierszy;
using bench_paczka_xml::Wypelnij;

// The type is tested before null, so an empty amount becomes "0.00" while any other null becomes
// an empty text, which Element writes as an empty element. An amount of 1234.5 becomes "1234.50".
QString Tekst(const QVariant& v, schema::Typ typ)
{
    if (typ == schema::Typ::Numeric || typ == schema::Typ::Double)
        return QString::number(v.toDouble(), 'f', 2);
    return v.isNull() ? QString() : v.toString();
}

// The names come in catalogue order and serve both as the SELECT list and as element names, so
// value i of a row belongs to name i. Types are appended in the same step, so the caller must pass
// an empty list for typy[i] to match. The table must be one the catalogue knows.
QStringList Kolumny(const QString& tabela, QList<schema::Typ>* typy = nullptr)
{
    QStringList out;
    for (const schema::Kolumna& k : schema::Katalog::Biezacy().TabelaONazwie(tabela)->kolumny) {
        out << k.nazwa.toUpper();
        if (typy)
            *typy << k.typ;
    }
    return out;
}

// An empty text gives a self-closing element instead of a start and end tag with nothing between
// them.
void Element(QXmlStreamWriter& x, const QString& nazwa, const QString& tekst)
{
    if (tekst.isEmpty())
        x.writeEmptyElement(nazwa);
    else
        x.writeTextElement(nazwa, tekst);
}

// The yardstick: the same elements from three plain statements, the rows of the period in one read.
qint64 Surowo(db::Connection* c, const QString& typ, const QString& plik)
{
    QFile f(plik);
    f.open(QIODevice::WriteOnly);
    // The byte order mark goes straight to the file before the stream writer puts out anything, as
    // it must be the first three bytes.
    f.write("\xEF\xBB\xBF");
    QXmlStreamWriter x(&f);
    x.setAutoFormatting(true);
    x.setAutoFormattingIndent(2);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("PaczkaSprawozdan"));
    x.writeStartElement(QStringLiteral("Okres"));
    Element(x, QStringLiteral("Rok"), kRok);
    Element(x, QStringLiteral("Okres"), kOkres);
    x.writeEndElement();

    const QStringList kolObs = Kolumny(QStringLiteral("QVOBS"));
    QStringList kolNag = Kolumny(QStringLiteral("QVSPRAWOZD"));
    // Any type other than "D" is handled as "W", here and in the choice of the report element
    // below.
    const QString tabela = typ == QLatin1String("D") ? QStringLiteral("QVD2") : QStringLiteral("QVW2");
    QList<schema::Typ> typy;
    const QStringList kolPoz = Kolumny(tabela, &typy);
    // Units and headers are read into memory first, each cursor closing with its block. Only the
    // rows, the largest set, are streamed while the XML is written.
    QList<QVariantList> jednostki;
    {
        db::RowStream q(c, QStringLiteral("SELECT %1 FROM QVOBS WHERE ROK = :ROK AND OKRES = :OKRES ORDER BY ID_QV").arg(kolObs.join(u',')),
                        {{"ROK", kRok}, {"OKRES", kOkres}});
        while (q.next()) {
            QVariantList w;
            for (int i = 0; i < kolObs.size(); ++i)
                w << q.value(i);
            jednostki << w;
        }
    }
    QHash<int, QList<QVariantList>> naglowki;
    {
        db::RowStream q(c, QStringLiteral("SELECT %1 FROM QVSPRAWOZD WHERE ROK = :ROK AND OKRES = :OKRES AND TYPSPR = :TYP ORDER BY IDSPRAW")
                               .arg(kolNag.join(u',')),
                        {{"ROK", kRok}, {"OKRES", kOkres}, {"TYP", typ}});
        while (q.next()) {
            QVariantList w;
            for (int i = 0; i < kolNag.size(); ++i)
                w << q.value(i);
            // Headers are filed under their second column and looked up below by the unit's fourth
            // column, j[3]. These positions follow the catalogue's column order, so a column added
            // before them there would break the match.
            naglowki[w[1].toInt()] << w;
        }
    }
    // The rows are merged with the units and headers in one forward pass. That works only while
    // all three come in the same order: units by ID_QV, reports by IDSPRAW within a unit, then the
    // rows.
    db::RowStream p(c, QStringLiteral("SELECT %1 FROM %2 WHERE ROK = :ROK ORDER BY ID_QV, IDSPRAW, IDD").arg(kolPoz.join(u','), tabela),
                    {{"ROK", kRok}});
    // From here on p stands on the first row not yet written, and jest tells whether there is one.
    // No value may be read from p once jest is false.
    bool jest = p.next();
    qint64 n = 0;
    x.writeStartElement(QStringLiteral("Jednostki"));
    for (const QVariantList& j : jednostki) {
        x.writeStartElement(QStringLiteral("Jednostka"));
        x.writeStartElement(QStringLiteral("Naglowek"));
        x.writeAttribute(QStringLiteral("tabela"), QStringLiteral("QVOBS"));
        for (int i = 0; i < kolObs.size(); ++i)
            Element(x, kolObs[i], j[i].toString());
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("Sprawozdania"));
        // A unit without reports yields an empty list here and gets an empty Sprawozdania element.
        for (const QVariantList& h : naglowki.value(j[3].toInt())) {
            x.writeStartElement(typ == QLatin1String("D") ? QStringLiteral("Rb-27s") : QStringLiteral("Rb-28s"));
            x.writeStartElement(QStringLiteral("Naglowek"));
            x.writeAttribute(QStringLiteral("tabela"), QStringLiteral("SPRAWOZD"));
            for (int i = 0; i < kolNag.size(); ++i)
                Element(x, kolNag[i], h[i].toString());
            x.writeEndElement();
            x.writeStartElement(QStringLiteral("Pozycje"));
            x.writeAttribute(QStringLiteral("tabela"), tabela);
            // Takes rows as long as their second column equals the header's first. When report 1
            // has 500 rows, the loop stops on row 501, which stays current and opens the next
            // report. A report without rows leaves the cursor where it is.
            while (jest && p.value(1).toInt() == h[0].toInt()) {
                x.writeStartElement(QStringLiteral("Pozycja"));
                for (int i = 0; i < kolPoz.size(); ++i)
                    Element(x, kolPoz[i], Tekst(p.value(i), typy[i]));
                x.writeEndElement();
                ++n;
                jest = p.next();
            }
            x.writeEndElement();
            x.writeEndElement();
        }
        x.writeEndElement();
        x.writeEndElement();
    }
    // Also closes Jednostki and PaczkaSprawozdan, which are still open at this point.
    x.writeEndDocument();
    f.close();
    // The number of rows written. D and W together should reach the 2 * kJednostek * kWierszy that
    // Pomiar prints after filling the tables; a smaller number means the merge stopped early.
    return n;
}

using bench_pomiar::Najlepszy;

// Runs once for each engine. Both sides use the database of the same st, which owns the connection
// c and so has to outlive the measurement.
void Pomiar(const QString& nazwa, const QString& plik, bool serwer, const db::FirebirdSettings& ustawienia)
{
    StanowiskoPomiaru st(plik, serwer, ustawienia);
    db::Connection* c = st.Modul().DB_QV();
    QElapsedTimer t;
    t.start();
    // Fills the tables before any measurement; its time is printed on its own and is not part of
    // the ratio.
    Wypelnij(c);
    std::printf("%s: %d units, %d rows made in %.1f s\n", qPrintable(nazwa), kJednostek, 2 * kJednostek * kWierszy, t.nsecsElapsed() / 1e9);
    UstawBazeUprawnien(nullptr);
    // The user is set outside any object of this function and would remain after it, so the last
    // line clears it again.
    UstawBiezacegoUzytkownika(QStringLiteral("U1"), QStringLiteral("u1"));

    QTemporaryDir dir;
    TdtmArchX m;
    // Start values above any real time, so that the first round replaces them.
    double tModul = 1e9, tSurowe = 1e9;
    qint64 rozmiar = 0, surowych = 0, raportow = 0;
    for (int proba = 0; proba < 3; ++proba) {
        Najlepszy([&] { surowych = Surowo(c, "D", dir.filePath("d0.xml")) + Surowo(c, "W", dir.filePath("w0.xml")); }, &tSurowe);
        Najlepszy([&] {
            if (!m.ZapiszPaczkeXml(dir.filePath("d.xml"), "D", kRok, kOkres, 0))
                std::printf("ZapiszPaczkeXml D failed\n");
            // Read between the two packages, because the count for D is needed before W is made.
            // The plain assignment restarts the sum each round, so three rounds do not triple it.
            raportow = m.SprawozdaniaWysylki().size();
            if (!m.ZapiszPaczkeXml(dir.filePath("w.xml"), "W", kRok, kOkres, 0))
                std::printf("ZapiszPaczkeXml W failed\n");
            raportow += m.SprawozdaniaWysylki().size();
        }, &tModul);
    }
    // Sizes come from the files of the last round. Close totals on both sides are a sign that they
    // wrote the same elements.
    rozmiar = QFileInfo(dir.filePath("d.xml")).size() + QFileInfo(dir.filePath("w.xml")).size();
    const qint64 rozmiarSurowy = QFileInfo(dir.filePath("d0.xml")).size() + QFileInfo(dir.filePath("w0.xml")).size();
    std::printf("%s ZapiszPaczkeXml D and W: %lld reports, %.1f MB, %.3f s; QXmlStreamWriter from plain selects: %lld rows, %.1f MB, "
                "%.3f s; ratio %.2f %s\n",
                qPrintable(nazwa), raportow, rozmiar / 1e6, tModul, surowych, rozmiarSurowy / 1e6, tSurowe, tModul / tSurowe,
                bench_pomiar::CelIlorazu(tModul / tSurowe, "at most 1.5").constData());
    UstawBiezacegoUzytkownika({}, {});
}

} // namespace bench_xml_package

int main(int argc, char** argv)
{
    return bench_uruchomienie::UruchomNaObuSilnikach(argc, argv, QStringLiteral("bench_xml_package.fdb"), bench_xml_package::Pomiar);
}
