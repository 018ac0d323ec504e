#pragma once
// The importer of coded XML report packages (root PaczkaSprawozdan, the ministry's element names)
// into this workstation's slice of the buffer-access module's tables.

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TdtmUnARchSr;

namespace db {
class Connection;
}

namespace xml {
class Element;
class Reader;
} // namespace xml

namespace paczka_kodowana {
class Wiersz;
}

struct TTabelaXmlRec {
    QString element;
    QString kolumna;
};

// An element map: element name -> column name, in order.
class TTabelaXml {
public:
    // Pairs taken two by two (element, column, ...); a trailing odd text is ignored.
    void DodajPary(const QStringList& pary);
    // The column of the first record of that element name (case-sensitive); empty when none.
    QString Kolumna(const QString& element) const;
    const std::vector<TTabelaXmlRec>& Rekordy() const { return m_rekordy; }

private:
    std::vector<TTabelaXmlRec> m_rekordy;
};

class TdtmImport : public QObject {
    Q_OBJECT
public:
    // The buffer-access module gives BUF_ID, the buffer connection and the header and plan tables,
    // which the import leaves pointed at the family of the last package's unit.
    explicit TdtmImport(TdtmUnARchSr& sr, QObject* parent = nullptr);
    ~TdtmImport() override;

    // The period code of a package: for "Miesiac" the month's letter ("A" January ... "L"
    // December), for "Kwartal" the quarter "1" ... "4", and "5" (the year) gives "L". Empty for
    // anything else. Needs no importer: the recognition asks before any package is read.
    static QString KodOkresuPaczki(const QString& typOkresu, const QString& wartosc);
    // The last day of the period of the two-character year and the period code; invalid when unknown.
    static QDate KoniecOkresuPaczki(const QString& rok, const QString& okres);
    // The date of "dd.mm.yyyy" or "yyyy-mm-dd" (the first ten characters); invalid otherwise.
    static QDate DataZWezla(const xml::Element* element);
    static QDate DataZTekstu(const QString& tekst);

    // Reads katalog/nazwa (an empty katalog: nazwa is a path) in one transaction on the buffer.
    // True when the package was read and its rows committed; false, with a box naming the file,
    // when it cannot be read, is no package, has an unknown period, or a value or the database
    // stops it: none of its rows stay. Elements skipped are named in one box after the read.
    bool ImportujPaczke(const QString& nazwa, const QString& katalog, bool wymusJednostkeBudzetowa = false);

    // The package last read: the two-character year and the period code, as in ROK and OKRES.
    const QString& Rok() const { return m_rok; }
    const QString& Okres() const { return m_okres; }
    // The report elements the last package skipped (their Id, else their name).
    const QStringList& Pominiete() const { return m_pominiete; }

    // The supervising unit's kind, set by the caller: "P" or "G".
    QString TypVekNadrzednej = QStringLiteral("G");

    // Checks signature numerPodpisu of the document (0-based, among its elements named Signature
    // or ds:Signature in document order): true when it, its certificate chain and digests verify,
    // with the signing time. Unset: no signature verifies (CZY_KWALIFIKOWANY 0).
    std::function<bool(const QByteArray& dokument, int numerPodpisu, QDateTime* czasPodpisu)> WeryfikujPodpis;
    // The same for signature numerPodpisu of a ".xades" file beside the package, whose references
    // may name the package by its file name.
    std::function<bool(const QByteArray& xades, int numerPodpisu, const QString& nazwaPaczki, const QByteArray& paczka,
                       QDateTime* czasPodpisu)>
        WeryfikujPodpisOdlaczony;

    // The element map of a key (built on first use).
    const TTabelaXml& MapaElementow(const QString& klucz);

    // The steps and shared routines the readers use while a package is read.
    void UstalJednostke();
    void ImportujSprawozdania(xml::Reader& sprawozdania);
    void ZapiszXmlSprawozdania(const xml::Element& raport, const QVariant& idSpraw);
    void ImportujPodpisy(const xml::Element& podpisy);
    // The detached signatures of the ".xades" file beside the package, for its report.
    void ImportujXades();
    static QDate DataPodpisu(const xml::Element& podpis);
    void ImportujRozwiniecie(const xml::Element& rozwiniecie);

    void KopiujWgMapy(const TTabelaXml& mapa, const xml::Element& element, paczka_kodowana::Wiersz& wiersz);
    void KopiujWgNazw(const xml::Element& element, paczka_kodowana::Wiersz& wiersz, const QString& pomijany);
    void UstawPole(const xml::Element* element, const QString& kolumna, paczka_kodowana::Wiersz& wiersz);
    void WypelnijMetryke(paczka_kodowana::Wiersz& wiersz);

    // The readers, each on its report element.
    void CzytajRb27s(const xml::Element& raport);
    void CzytajRb28s(const xml::Element& raport);

private:
    struct Stan;
    void CzytajPaczke(xml::Reader& r, bool wymus);
    void CzytajJednostke(xml::Reader& r, bool wymus);
    void CzytajDochodyWydatki(const xml::Element& raport, const QString& typ, const QString& kod);
    QByteArray TrescPaczki();
    QVariant DodajPodpis(const QVariant& idSprawXml, const QVariant& idSpraw, const xml::Element& podpis, bool zweryfikowany,
                         const QDateTime& czas, bool dzisiaj);
    QVariant DodajNaglowek(const xml::Element& naglowek, const QString& typ, int czast);
    bool SprawdzRaport(const xml::Element& raport, const QString& typ, int czast);
    QString Tabela(const QString& kod) const;  // BUF_ or BUF_QV + code, by the unit
    db::Connection* Bufor() const;

    TdtmUnARchSr& m_sr;
    QHash<QString, TTabelaXml> m_mapy;
    QString m_rok, m_okres;
    QStringList m_pominiete;
    std::unique_ptr<Stan> m_stan;  // the package being read
};
