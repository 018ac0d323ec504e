/*
 * Streams XML documents into a file that replaces its target only on success, and turns database
 * values into texts that do not depend on regional settings. A caller constructs TPlikXml, writes
 * through Element or the stream from Pisz, and finishes with Zakoncz. Element does not check
 * characters, so a text from the database should go through TZrodloTekstuXml::Sprawdz first. A
 * refused text and a failed write both leave as BladPlikuXml.
 */
#include "PlikXml.h"

#include "platform/db/datasets/Field.h"
#include "platform/db/values/Values.h"
#include "platform/text/CodePoints.h"
#include "platform/text/Quote.h"
#include "platform/text/XmlChars.h"

#include <QDate>
#include <QDateTime>

namespace plik_xml {

const QString kData = QStringLiteral("yyyy-MM-dd");
const QString kDataCzas = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// SQLite keeps dates as ISO text: its first ten characters are the date already.
QString TekstDaty(const QVariant& v)
{
    if (db::values::isNull(v))
        return QString();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(kData);
    if (v.metaType().id() == QMetaType::QString) {
        const QString t = v.toString();
        // Cuts "2024-03-31 10:15:00" to "2024-03-31". Only the length and the two hyphens are
        // tested; other texts go on to the general conversion.
        if (t.size() >= 10 && t.at(4) == u'-' && t.at(7) == u'-')
            return t.left(10);
    }
    const QDateTime dt = db::values::asDateTime(v);
    // A value that cannot be read as a date is passed on as its own text, not dropped.
    return dt.isValid() ? dt.date().toString(kData) : v.toString();
}

QString TekstCzasu(const QVariant& v)
{
    if (db::values::isNull(v))
        return QString();
    const QDateTime dt = db::values::asDateTime(v);
    return dt.isValid() ? dt.toString(kDataCzas) : v.toString();
}

// Shortest text that reads back as the same number, with a point.
QString TekstLiczby(double d)
{
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 gives "0.3"; from 1e15 upwards
    // the text takes the exponent form.
    return QString::number(d, 'g', 15);
}

} // namespace plik_xml

void TZrodloTekstuXml::Sprawdz(const QString& pole, const QString& tekst) const
{
    if (const qsizetype i = text::firstNonXmlChar(tekst); i >= 0)
        Odmow(pole, tekst, i);
}

void TZrodloTekstuXml::Sprawdz(const QString& tabela, const QString& pole, const QString& tekst) const
{
    if (const qsizetype i = text::firstNonXmlChar(tekst); i >= 0)
        Odmow(tabela + u'.' + pole, tekst, i);
}

void TZrodloTekstuXml::Odmow(const QString& pole, const QString& tekst, qsizetype i) const
{
    const char32_t znak = text::nextCodePoint(tekst, i);
    QString miejsce = QStringLiteral("jednostka ") + jednostka;
    if (!sprawozdanie.isEmpty())
        miejsce += QStringLiteral(", sprawozdanie ") + sprawozdanie;
    // Pads the code to four hexadecimal digits: the character 26 becomes "001A".
    const QString kod = QStringLiteral("%1").arg(uint(znak), 4, 16, QLatin1Char('0')).toUpper();
    throw BladPlikuXml(QStringLiteral("Dokument XML nie może zawierać znaku U+%1: %2, pole %3, wartość „%4”. "
                                      "Popraw tę wartość i spróbuj ponownie.")
                           .arg(kod, miejsce, pole, text::briefQuote(tekst)));
}

QString OpisJednostkiXml(const QString& nazwa, int idQv)
{
    return QStringLiteral("„%1” (ID_QV %2)").arg(text::briefQuote(nazwa.trimmed())).arg(idQv);
}

QString OpisSprawozdaniaXml(const QString& typ, int idSpraw)
{
    return QStringLiteral("%1 (IDSPRAW %2)").arg(text::briefQuote(typ.trimmed())).arg(idSpraw);
}

TPlikXml::TPlikXml(const QString& nazwaPliku) : m_nazwa(nazwaPliku), m_plik(nazwaPliku)
{
    if (!m_plik.open(QIODevice::WriteOnly))
        Blad();
    // The mark must be the first bytes of the file, so it is written straight to the device before
    // the XML writer gets it.
    if (m_plik.write("\xEF\xBB\xBF", 3) != 3)
        Blad();
    m_xml.setDevice(&m_plik);
    m_xml.setAutoFormatting(true);
    m_xml.setAutoFormattingIndent(2);
    m_xml.writeStartDocument();
}

void TPlikXml::Element(const QString& nazwa, const QString& tekst)
{
    if (tekst.isEmpty())
        m_xml.writeEmptyElement(nazwa);
    else
        m_xml.writeTextElement(nazwa, tekst);
}

void TPlikXml::Zakoncz()
{
    m_xml.writeEndDocument();
    // With a writer error commit is not even tried; the temporary file is then discarded when
    // m_plik is destroyed, and the target stays as it was.
    if (m_xml.hasError() || !m_plik.commit())
        Blad();
}

void TPlikXml::Blad() const
{
    throw BladPlikuXml(QStringLiteral("Nie udało się zapisać pliku %1 (%2).").arg(m_nazwa, m_plik.errorString()));
}

QString TekstPozycjiXml(const QVariant& wartosc, schema::Typ typ)
{
    switch (typ) {
    case schema::Typ::Numeric:
    // Fixed notation, so 1234.5 gives "1234.50".
    case schema::Typ::Double: return QString::number(db::values::asDouble(wartosc), 'f', 2);
    case schema::Typ::Date: return plik_xml::TekstDaty(wartosc);
    case schema::Typ::Timestamp: return plik_xml::TekstCzasu(wartosc);
    default: return db::values::isNull(wartosc) ? QString() : wartosc.toString();
    }
}

QString TekstNaglowkaXml(const db::Field& pole)
{
    if (pole.IsNull())
        return QString();
    switch (pole.DataType()) {
    case db::FieldType::Date: return pole.AsDateTime().date().toString(plik_xml::kData);
    case db::FieldType::DateTime: return pole.AsDateTime().toString(plik_xml::kDataCzas);
    case db::FieldType::Time: return pole.AsDateTime().time().toString(QStringLiteral("HH:mm:ss"));
    case db::FieldType::Float: return plik_xml::TekstLiczby(pole.AsFloat());
    case db::FieldType::Boolean: return pole.Value().toBool() ? QStringLiteral("T") : QStringLiteral("N");
    default: return pole.AsString();
    }
}
