#pragma once
// The reader of the program's own XML report packages (root PaczkaSprawozdan, element names equal
// to the column names), which the dispatch side writes for partial-report shipments: each unit into
// BUF_QVOBS, each Rb-27S and Rb-28S report's header into BUF_QVSPRAWOZD and its rows into BUF_QVD2
// or BUF_QVW2, in this workstation's slice of the import module's buffer. Values are copied by name
// only: the buffer tests and the unit matching of the wizard's later steps work on what it leaves.
//
// The package is read in one pass, its unit and report headers built one at a time and its rows read
// as they come, so a package of any size the input checks let through is never held whole.

#include <QObject>
#include <QPointer>
#include <QString>

class TdtmUnArchQV;

namespace xml {
class Element;
class Reader;
} // namespace xml

namespace paczka_xml {
class WierszBufora;
}

class TdtmUnArchXQV : public QObject {
    Q_OBJECT
public:
    explicit TdtmUnArchXQV(QObject* parent = nullptr);
    ~TdtmUnArchXQV() override;

    // The import module whose buffer the packages go into: the wizard's, set while it runs.
    QPointer<TdtmUnArchQV> ModulImportu;

    // Reads the package, the folder's file of that name (found in any letter case), into the slice:
    // its clearing and every row in one transaction on the buffer connection. Every Jednostka of
    // the root's last child Jednostki is read, with its Naglowek and its Rb-27s and Rb-28s reports;
    // other report elements, and a report whose rows would precede its header, are passed over and
    // named in one warning after the read. Then the buffer tests run for the file's year and period
    // (the module's RokPliku, OkresPliku).
    // A failure shows its message and ends in a silent abort (EAbort), as the archive read does:
    // - a refused input (size, document type, encoding, not well-formed, not such a package) or a
    //   value no column layout converts: the slice is left empty;
    // - anything else (a row the buffer refuses, a database error): the slice stays as it was.
    void WczytajPaczkeXml(const QString& nazwaPliku, const QString& folder);

    // The steps of the read, each on the reader standing on its start element (Jednostka,
    // Sprawozdania) and leaving it after the element's end.
    void WczytajJednostke(xml::Reader& jednostka);
    void WczytajSprawozdania(xml::Reader& sprawozdania);
    // Copies the child elements of the element into the equally named columns of the row (names in
    // any letter case), all but the one named pomijany and BUF_ID, which is this workstation's;
    // elements without a column are passed over. A text its column cannot take ends the read.
    void PrzepiszElementy(const xml::Element& element, paczka_xml::WierszBufora& wiersz, const QString& pomijany);

private:
    struct Odczyt;
    void CzytajPaczke(xml::Reader& paczka);
    // The report element the reader stands on, up to its end.
    void WczytajRaport(xml::Reader& raport, const QString& typ);
    // One child element of PrzepiszElementy, by its name and text.
    void PrzepiszElement(const QString& element, const QString& tekst, paczka_xml::WierszBufora& wiersz, const QString& pomijany);
    // Its text into the column its name gives (-1: none).
    void PrzepiszDoKolumny(int kolumna, const QString& element, const QString& tekst, paczka_xml::WierszBufora& wiersz);
    TdtmUnArchQV& Modul() const;

    Odczyt* m_odczyt = nullptr;  // the read running
};

// The reader module, made by the import wizard when it first needs it and kept from then on.
extern TdtmUnArchXQV* dtmUnArchXQV;
