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
#include <QVariant>
#include <QVariantHash>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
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
class ZnaneWWycinku;
struct KluczRaportu;
} // namespace paczka_kodowana

struct TTabelaXmlRec {
    QString element;
    QString kolumna;
};

// Rows of a dictionary or of the balance-position query, read whole in the dictionary's order
// (column names upper-case); the matching routines leave biezacy on the row they found.
struct TPozycjeSlownika {
    std::vector<QVariantHash> wiersze;
    int biezacy = -1;
    const QVariantHash* Biezacy() const { return biezacy >= 0 && biezacy < int(wiersze.size()) ? &wiersze[biezacy] : nullptr; }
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
    QHash<QString, QString> m_pierwsze;  // each element name's first record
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
    // when it cannot be read, is no package, holds no report element, has an unknown period, or a
    // value (named with its unit) or the database stops it: none of its rows stay. Elements
    // skipped are named in one box after the read.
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
    void ZapiszXmlSprawozdania(const QString& id, const QString& xml, const QVariant& idSpraw);
    void ImportujPodpisy(const xml::Element& podpisy);
    // The detached signatures of the ".xades" file beside the package, for its report.
    void ImportujXades();
    static QDate DataPodpisu(const xml::Element& podpis);
    void ImportujRozwiniecie(const xml::Element& rozwiniecie);

    void KopiujWgMapy(const TTabelaXml& mapa, const xml::Element& element, paczka_kodowana::Wiersz& wiersz);
    // One child of the element, by its name and text.
    void KopiujWgMapy(const TTabelaXml& mapa, const QString& element, const QString& tekst, paczka_kodowana::Wiersz& wiersz);
    void KopiujWgNazw(const xml::Element& element, paczka_kodowana::Wiersz& wiersz, const QString& pomijany);
    void UstawPole(const xml::Element* element, const QString& kolumna, paczka_kodowana::Wiersz& wiersz);
    void WypelnijMetryke(paczka_kodowana::Wiersz& wiersz);
    // What DopiszWiersz sets in every row of the wiersz's table under the current report, by
    // column index and in its order: IDSPRAW, then the common filling.
    std::vector<std::pair<int, QVariant>> OgonWiersza(const paczka_kodowana::Wiersz& wiersz);

    // The section map of a report type (every type beginning with "RB3" shares one set) and a
    // section name: empty when none.
    const TTabelaXml& MapaSekcji(const QString& typ, const QString& sekcja);
    // From the element's second child on: the child's text into prefiks + the map's column (a name
    // the map does not know: the prefix alone).
    void KopiujWgMapyZPrefiksem(const TTabelaXml& mapa, const QString& prefiks, paczka_kodowana::Wiersz& wiersz, const xml::Element& element);

    // The dictionaries, read from the main database, valid on the last day of the package's period.
    // S_SPRPOZ of a type ("FJ": every type beginning with "FJ") into qrySprPoz.
    void OtworzPozycjeSlownika(const QString& typ);
    // S_UNZPOZ of a type into qrySprUN.
    void OtworzPozycjeUNZ(const QString& typ);
    // ID_S_POZ, KOLEJ, NAZWA and PARENT of the qrySprUN row with the row's KOD; POGRUB and
    // MNOZNIKSUM emptied. Nothing when the code is unknown.
    void UzupelnijPozycjeUNZ(paczka_kodowana::Wiersz& wiersz);
    // CZB_ID of the budget part of that number; 0 when unknown.
    int IdCzesciBudzetu(const QString& czesc);
    // The position rows of BILPOZ (BILJ: QVBILPOZ) with the ministry's SYMBOL of a balance type
    // into qryBilPoz.
    void OtworzPozycjeBilansu(const QString& typ);
    TPozycjeSlownika qrySprPoz, qrySprUN, qryBilPoz;

    // Position matching on qrySprPoz, from its first row; true when a row matched (then current).
    bool ZnajdzPozycjeWgSymbolu(const QString& symbol);
    bool ZnajdzPozycjeWgPrefiksu(const QString& symbol);
    bool ZnajdzPozycjeFJ(const QString& symbol);
    bool ZnajdzPozycjeZS(const QString& symbol);

    // The readers, each on its report element. The four of many rows read theirs from the
    // stream, standing on the report's start tag and leaving the reader after its end.
    void CzytajRb27s(xml::Reader& raport);
    void CzytajRb28s(xml::Reader& raport);
    void CzytajRbUN(xml::Reader& raport);
    void CzytajRbUZ(xml::Reader& raport);
    void CzytajRb28nws(const xml::Element& raport);
    void CzytajRbNDS(const xml::Element& raport);
    void CzytajRbPDP(const xml::Element& raport);
    void CzytajRbST(const xml::Element& raport);
    void CzytajRbWS(const xml::Element& raport);
    void CzytajFZzf(const xml::Element& raport);
    void CzytajFRzs(const xml::Element& raport);
    void CzytajRbZ(const xml::Element& raport);
    void CzytajRbN(const xml::Element& raport);
    void CzytajRbZN(const xml::Element& raport);
    void CzytajRb3x(const xml::Element& raport);
    void CzytajRb50(const xml::Element& raport);
    void CzytajRb27ZZ(const xml::Element& raport);
    void CzytajBJed(const xml::Element& raport);
    void CzytajBSkon(const xml::Element& raport);
    void CzytajBWyk(const xml::Element& raport);

    // What the readers build on.
    // The table of a code: BUF_ + code, or BUF_QV + code for a unit of the buffer's own register.
    QString Tabela(const QString& kod) const;
    db::Connection* Bufor() const;
    // True when the report is read: its first child is its Naglowek and no report of the same
    // type, part and wyroznik (Rb-3x: section, chapter and symbol; Rb-50, Rb-27ZZ: budget part)
    // came for the unit in this package; else it is named among the skipped.
    bool SprawdzRaport(const xml::Element& raport, const QString& typ, int czast, const QString& wyroznik = QString());
    // The same of a report element known by its name, its Id and whether its first child is its Naglowek.
    bool SprawdzRaport(const QString& nazwa, const QString& id, bool naglowekPierwszy, const QString& typ, int czast,
                       const QString& wyroznik = QString());
    // Appends the report's header from Naglowek; it becomes the current report. Common filling:
    // the metadata of every row with OKRES; explicit (jawny): ROK, OKRES, OKRES2 0, CZAST, ID_QV
    // (units of the buffer's register), ID_VEK only.
    QVariant DodajNaglowek(const xml::Element& naglowek, const QString& typ, int czast, bool jawny = false);
    // The plan row of the current report (TYPSPR, DZIAL, ROZDZIAL, VAL1, VAL3 and the unit's
    // columns); its generated PODTYP is written into the header and returned. elementVal1 names
    // VAL1's element in a box about its value.
    QVariant DodajPlan(const QString& typ, const QString& dzial, const QString& rozdzial, const QString& val1, const QVariant& val3,
                       const QString& elementVal1);
    // A new position row of a table: BUF_ID, its amounts 0.
    paczka_kodowana::Wiersz NowyWiersz(const QString& tabela);
    // IDSPRAW := the current report, the common filling, insert.
    void DopiszWiersz(paczka_kodowana::Wiersz& wiersz);
    // The current report's single row of a table (row-per-report tables), made on first use with
    // BUF_ID, IDSPRAW, amounts 0 and the common filling; written after the reader returns.
    paczka_kodowana::Wiersz& WierszRaportu(const QString& tabela);
    // The current report (the header appended last).
    QVariant BiezacyRaport() const;
    // The text of the first descendant Symbol; empty when none.
    static QString SymbolPozycji(const xml::Element& pozycja);
    // The package's unit: its type as read (or "QV" when forced), the unit id (negative: the
    // buffer's own register), the Regon as written.
    QString TypJednostki() const;
    int IdJednostki() const;
    QString RegonJednostki() const;
    int IdVek() const;
    // The Rb-NDS layout of 2019: the package's own period ends on or after 2019-01-01.
    bool OkresOd2019() const;
    // The last day of the package's period.
    QDate KoniecOkresu() const;

private:
    struct Stan;
    struct Metryka;
    void CzytajPaczke(xml::Reader& r, bool wymus);
    void CzytajJednostke(xml::Reader& r, bool wymus);
    // What the slice holds of reports and units, read at the package's first question.
    paczka_kodowana::ZnaneWWycinku& Znane();
    // The report of that type and part of the unit being read, in the package's period.
    paczka_kodowana::KluczRaportu KluczBiezacegoRaportu(const QString& typ, int czast) const;
    // The unit being read, as a box about its bad value names it; empty outside a unit.
    QString OpisJednostki() const;
    // The columns and values of the common filling of the table's rows as the package's state
    // gives them.
    const std::vector<std::pair<int, QVariant>>& KolumnyMetryki(const paczka_kodowana::Wiersz& wiersz);
    // The Naglowek a streamed report must begin with, and its part (a descendant CZAST when
    // zCzescia, else 0), once the report is to be read; nothing when it is passed over, the reader
    // then after the report's end tag.
    std::optional<std::pair<xml::Element, int>> NaglowekStrumienia(xml::Reader& raport, const QString& typ, bool zCzescia);
    void CzytajDochodyWydatki(xml::Reader& raport, const QString& typ, const QString& kod);
    // Rb-UN and Rb-UZ from the stream: each position built alone, its rows written as it comes.
    void CzytajKodyUNZ(xml::Reader& raport, const QString& typ);
    void ZapiszWierszeRaportu();
    QByteArray TrescPaczki();
    QVariant DodajPodpis(const QVariant& idSprawXml, const QVariant& idSpraw, const xml::Element& podpis, bool zweryfikowany,
                         const QDateTime& czas, bool dzisiaj);

    TdtmUnARchSr& m_sr;
    QHash<QString, TTabelaXml> m_mapy;
    QString m_rok, m_okres;
    QStringList m_pominiete;
    std::unique_ptr<Stan> m_stan;  // the package being read
    std::unique_ptr<Metryka> m_metryka;  // the common filling last worked out
};
