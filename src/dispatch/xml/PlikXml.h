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
