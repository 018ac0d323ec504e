#pragma once
// The file side of the XML documents of the dispatch: a document streamed into a file under a
// temporary name, in UTF-8 with a byte-order mark, indented, and the texts of its values written
// the same on every workstation whatever its regional settings.

#include "schema/catalogue/Katalog.h"

#include <QSaveFile>
#include <QString>
#include <QVariant>
#include <QXmlStreamWriter>

#include <stdexcept>

namespace db {
class Field;
}

// A file that could not be written: the text is for the user, in Polish.
class BladPlikuXml : public std::runtime_error {
public:
    explicit BladPlikuXml(const QString& tekst) : std::runtime_error(tekst.toStdString()), m_tekst(tekst) {}
    const QString& Tekst() const { return m_tekst; }

private:
    QString m_tekst;
};

// Where a text of a document comes from, named in the message that refuses it: the unit and, for
// a report's texts, the report. Every text that goes into a document that is sent or signed passes
// Sprawdz once, as it is written: XML 1.0 has no form for a control character (as 0x1A) or a lone
// surrogate, and a writer that drops it would send, or sign, a text other than the stored one.
struct TZrodloTekstuXml {
    QString jednostka;     // OpisJednostkiXml
    QString sprawozdanie;  // OpisSprawozdaniaXml; empty for the unit's own texts

    // BladPlikuXml naming the unit, the report and the field, with the value quoted briefly and the
    // character's code, when the text holds a character XML 1.0 cannot hold.
    void Sprawdz(const QString& pole, const QString& tekst) const;
    // The same for a column of a position table: the field named "QVD2.DZIAL".
    void Sprawdz(const QString& tabela, const QString& pole, const QString& tekst) const;

private:
    [[noreturn]] void Odmow(const QString& pole, const QString& tekst, qsizetype gdzie) const;
};

// "„Szkoła nr 1” (ID_QV 1)": the name quoted briefly.
QString OpisJednostkiXml(const QString& nazwa, int idQv);
// "D (IDSPRAW 12)": the report type and its version's key.
QString OpisSprawozdaniaXml(const QString& typ, int idSpraw);

// One document in the making. Nothing appears under the file's name until Zakoncz: a run that
// fails or is abandoned leaves the file that was there before, or none.
class TPlikXml {
public:
    // Opens the temporary file beside nazwaPliku and writes the byte-order mark and the declaration.
    explicit TPlikXml(const QString& nazwaPliku);
    TPlikXml(const TPlikXml&) = delete;
    TPlikXml& operator=(const TPlikXml&) = delete;

    QXmlStreamWriter& Pisz() { return m_xml; }
    // An element holding only its text (an empty one for an empty text).
    void Element(const QString& nazwa, const QString& tekst);
    // Ends the document and puts the file in place; BladPlikuXml when any write failed.
    void Zakoncz();

private:
    [[noreturn]] void Blad() const;

    QString m_nazwa;
    QSaveFile m_plik;
    QXmlStreamWriter m_xml;
};

// A position value: an amount (floating-point or numeric column) with two decimals and a point,
// an empty amount "0.00"; a date "yyyy-mm-dd"; a date and time "yyyy-mm-dd hh:mm:ss"; anything else
// its text. The value may come as the engine gives it (SQLite's dates as text).
QString TekstPozycjiXml(const QVariant& wartosc, schema::Typ typ);
// A header value from its field: dates and dates with time as above, other numbers with a point
// (never a grouping character), texts as they stand, "T"/"N" for yes and no.
QString TekstNaglowkaXml(const db::Field& pole);
