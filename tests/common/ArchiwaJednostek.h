#pragma once
// Incoming files made for tests and benchmarks: what a unit sends, written from a short description
// with the names, members, columns and passwords the program's own archives carry. Faults are made
// on request, one at a time, so that a test can show what the reader does with each.

#include "intake/members/UkladCzlonow.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {
class Connection;
}

namespace fixtury {

// One report of a unit: its type ("D", "W", ...), subtype and version, and its rows as column ->
// value of the type's position table (upper-case names; the lead columns are filled from the unit
// and the period unless given). PAR and PAR4 are given apart and travel joined where the member
// joins them.
struct Sprawozdanie {
    QString typ;
    int podtyp = 0;
    int wersja = 1;
    QList<QVariantMap> wiersze;
    // The position table when it is not the type's own (the parts of PRBZ: "QVPRBZF" ...).
    QString tabela;
};

struct Jednostka {
    int idQv = 1;
    QString regon = QStringLiteral("000000001");
    QString regon2 = QStringLiteral("00001");
    QString nazwa = QStringLiteral("Szkoła Podstawowa nr 1");
    QList<Sprawozdanie> sprawozdania;
    // Its plan rows (QVSPRAWPLAN: PODTYP as sent, the unit and period filled unless given) and the
    // rows of its reports' satellites; a satellite row names its report by "SPRAWOZDANIE", the
    // index in sprawozdania (not written), and gets the report's IDSPRAW and a key of its own.
    QList<QVariantMap> plan, parametry, podpisy, bledy;
    // Remarks (QVUWAGI, the unit and period filled unless given; TYPSPR names the report type).
    QList<QVariantMap> uwagi;
    // Header columns of a report (by its index) other than the usual ones: {"ZDARZIMP", -1}.
    QHash<int, QVariantMap> naglowki;
};

// The supervising unit and the period of a shipment, and the units it carries.
struct Opis {
    RodzajArchiwum rodzaj = RodzajArchiwum::R;
    QString rok = QStringLiteral("24");    // two digits
    QString okres = QStringLiteral("2");   // period code
    int okres2 = 0;
    int idVek = 1;
    QString typVek = QStringLiteral("G");  // the supervising unit's kind: G, M, P, W, Z
    QString wk = QStringLiteral("12"), pk = QStringLiteral("61"), gk = QStringLiteral("01"), gt = QStringLiteral("1"),
            pt = QStringLiteral("1"), zwk = QStringLiteral("0120");
    QList<Jednostka> jednostki;
    // A one-unit shipment: the unit's REGON and REGON_2 end the base name.
    bool jednaJednostka = true;
    // Rows of conf.dbf: column -> value of CONF.
    QList<QVariantMap> konfiguracja;
    // The sender's balance positions (QVBILPOZ: ID_BILPOZ, PARENT, ID_S_BILPOZ, NAZWA, STATUS ...;
    // ROK, OKRES "4", OKRES2 0, ID_VEK and TYPSPR "BILJ" filled unless given), written into the
    // position member of a B archive.
    QList<QVariantMap> pozycjeBilansu;
    // Public-debt archives: the supervising unit's REGON (the identifier when nine characters long,
    // else "GU" and the territorial codes), the REGON_2 of the unit selected in the main window, and
    // the older name form with one underscore after "PRB" (the members keep the usual names).
    QString regonVek = QStringLiteral("987654321");
    QString regon2Wybranej = QStringLiteral("00000");
    bool jedenPodkreslnik = false;
};

enum class Usterka {
    Brak,
    BezHasla,               // an R or B archive written without its password
    InneHaslo,              // written with a password other than its name gives
    UszkodzonyZip,          // the archive cut in half: no central directory
    NiebezpiecznaNazwa,     // one more entry named "../<member>"
    DowiazanieSymboliczne,  // one more entry that is a symbolic link
    ObcietaTabela,          // the faulted member lacks the end of its last record
    ZlyNaglowek,            // its version byte is not a dBASE one
    ZlaDlugoscRekordu,      // its header declares one byte more per record than its fields
    NotatkaPozaPlikiem,     // its first record's first memo field names a block past the memo file
    BrakPlikuNotatek,       // its .DBT is not in the archive
    ZeroRekordow,           // its header says it holds no record, its records all there
    ZbytDokladnaKwota,      // its first record's first amount of two decimals reads "12.345678"
    // Content faults: the member is sound dBASE but what it says is wrong.
    InnyRok,                // the faulted member's rows carry the year before the name's
    BezR11Z,                // the faulted member lacks the column R11Z (a D member of 2010 Q4 must have it)
    BezR14,                 // the faulted member lacks the column R14 (likewise a W member)
    BezDzialu,              // the faulted member lacks the column DZIAL
    PowtorzoneWiersze,      // the faulted member's first row is written twice
    NieznanyParagraf,       // its first position row (STATUS 0) has the paragraph "999"
    NieznanyDzial,          // its first row has the chapter "999" (section "99901")
    NieznanaJednostka,      // the first unit is sent as REGON "999999999", REGON_2 "99999" (name included)
    NaglowekBILL,           // the header member holds one more report of the type BILL
    // ZIP bombs: one more member, "BOMBA.DBF", of 4 MB of zeros whose headers declare 1,000 bytes.
    Bomba,                  // protected by the name's password like the rest
    BombaBezHasla,          // the archive written without a password
};

struct Wynik {
    QString archiwum;   // the protected archive as sent (temporary folder)
    QString kopia;      // the unprotected copy of the archives folder, holding the protected one
    QString haslo;      // the password the name gives (empty for M archives)
    QString nazwa;      // the archive's file name
    QStringList czlony; // the member files packed, in order (.DBT after its .DBF)
};

// The base name ("4256101QV", with REGON and REGON_2 of the unit in a one-unit shipment; for a
// public-debt archive "123456789_2_24QV00000" with the exported unit's REGON_2 in a one-unit
// shipment) and the archive name ("R4256101QV.ZIP", "PRB__123456789_2_24QV00000.ZIP").
QString NazwaBazowa(const Opis& opis);
QString NazwaArchiwum(const Opis& opis);

// Writes the members into folderTymczasowy (made when missing; emptied first), packs them into
// the protected archive there and then everything in that folder into the unprotected copy in
// folderArchiwow. The fault, when one is asked, concerns the member czlonUsterki (letter or fixed
// name) or the archive. Throws std::runtime_error when a file cannot be written.
Wynik ZapiszArchiwum(const Opis& opis, const QString& folderTymczasowy, const QString& folderArchiwow,
                     Usterka usterka = Usterka::Brak, const QString& czlonUsterki = QStringLiteral("D"));

// Makes the member pozycja of the archive lie about its size, as a ZIP bomb does: its local header,
// its central header and its data descriptor (when it has one) declare rozmiar uncompressed bytes;
// the data stays as it was. Throws std::runtime_error when the archive has no such member.
void ZanizRozmiar(const QString& archiwum, const QString& pozycja, quint32 rozmiar);

// Fills the database (of the program's schema) with the register rows the shipment names, so that
// recognition and matching of its files succeed: the period in OKRESD (left as it is when there),
// the supervising unit in VEKOBS, and each unit in QVOBS and, valid from the year's start on, in
// QVDOP; rows of the same keys are replaced. Unit faults are not applied: a NieznanaJednostka
// archive names a unit these rows do not hold. One transaction, values bound.
void WypelnijRejestry(const Opis& opis, db::Connection* baza);

// The corpus recipe: ile units (500 in the benchmarks), each with an Rb-27S of 250 and an Rb-28S of
// 750 rows (chapter totals included), written as one archive per unit into folder/jednostki
// (zbiorcze false) or as one archive of all units; the results in unit order (one for zbiorcze).
// The temporary folder folder/temp is reused for each archive.
QList<Wynik> ZapiszKorpus(const QString& folder, int ile, bool zbiorcze);
// The corpus's shipment with its units but without their reports: what WypelnijRejestry needs.
Opis OpisKorpusu(int ile, bool zbiorcze);

// Rows of a typical report: n rows of Rb-27S (D) or Rb-28S (W) spread over chapters, sections and
// paragraphs in force on the last day of the shipment's period (paragraphs of its supervising
// unit's kind), amounts from seed.
QList<QVariantMap> WierszeTypowe(const Opis& opis, const QString& typ, int n, int seed);

// A single member as a unit may send it alone: the member of the kind's table with the letter or
// fixed name czlon, named after the shipment's archive ("D4256101QV12345678900012.DBF"), written
// with its .DBT into folder (made when missing). The files written, .DBT after .DBF.
QStringList ZapiszCzlon(const Opis& opis, const QString& czlon, const QString& folder);

// Control data: rows of check values per local-government unit. Each row is column -> value; the
// leading columns WK, PK, GK, GT, PT, ZRODLO, ROK, KWARTAL come in this order, taken from the
// description unless the row gives them (ZRODLO empty then), the check values follow in name
// order (numbers N(17,2), anything else text). The member's name is "V" with the base name
// ("V4256101QV.DBF") unless nazwaPliku ("kontr.DBF") is given; returns its path.
QString NazwaCzlonuKontrolnego(const Opis& opis);
QString ZapiszCzlonKontrolny(const Opis& opis, const QList<QVariantMap>& wiersze, const QString& folder,
                             const QString& nazwaPliku = QString());

// The control-data archive: "Z" with the base name, holding the control-data member (under
// nazwaCzlonu when given), protected by its name's password, with its archives-folder copy.
Wynik ZapiszArchiwumKontrolne(const Opis& opis, const QList<QVariantMap>& wiersze, const QString& folderTymczasowy,
                              const QString& folderArchiwow, const QString& nazwaCzlonu = QString());

// A contractor's list of supervising units: "H", the year's last digit, the period code and the
// contractor's two letters ("H42AB.DBF"), one row with the description's supervising unit (WK, PK,
// GK, GT, PT, REGON, TYPVEK); zipped, "H42AB.ZIP" holds it under its name's password. Only the name
// is read on receipt. Returns the file's path (folder made when missing).
QString ZapiszListeVek(const Opis& opis, const QString& kodWykonawcy, const QString& folder, bool spakowana);

// An XML report package. The coded form (root PaczkaSprawozdan, four-digit Rok, TypOkresu, Okres,
// then the unit's Typ, codes and Regon) or the own form (two-digit Rok and Okres, then the unit's
// QVOBS header with ROK, OKRES, WK, PK, GK, GT, PT, REGON, REGON_2 and TYP when given). The tags
// recognition reads all lie in the first 500 bytes; the caller's body follows inside Jednostka.
//
// The own form as a shipment (wysylka) is the whole package the dispatch side writes: every unit
// of the description, each with its QVOBS header holding every column (the tags above first), and
// its reports (D as "Rb-27s", W as "Rb-28s", other types under their "Rb-" names) with a header of
// the writer's columns (IDSPRAW, ID_VEK, ID_QV, ROK ... WERPROG, CZAST, Typ1; the sender's keys,
// ZDARZIMP 2 as in a loaded report, the unit's naglowki over them) and one Pozycje of the rows
// (every column of the position table, the sender's IDD and IDSPRAW, lead columns from the unit
// and the period). Amounts are written with two decimals and a point (0.00 when empty), dates as
// yyyy-mm-dd, a text given in a row as it is (so that a test can write "1234,56" or "15.03.2011");
// a key a row or header gives beyond the table's columns follows them. Indented, in UTF-8 with a
// byte-order mark (in the encoding asked for without one); tresc then ends the last unit's
// Sprawozdania, and poJednostkach follows Jednostki.
struct PaczkaXml {
    bool wlasna = false;
    bool jednostkaBudzetowa = true;            // "QV__" and Typ "QV", else "VEK_" and the supervising unit
    QString typOkresu = QStringLiteral("Kwartal"); // coded: "Kwartal" or "Miesiac"
    QString okres;                             // coded: the period element's text; empty: the period code
    QString typ;                               // the unit type element; coded default "QV" or the VEK kind
    QString litera = QStringLiteral("D");      // own: the report type letter of its name
    QString tresc;                             // the body: Sprawozdania, Podpisy, ... as text
    bool wysylka = false;                      // own: the whole package of a shipment (above)
    QString poJednostkach;                     // shipment: elements after Jednostki, as text
    QString kodowanie = QStringLiteral("UTF-8"); // the encoding declared
    QString kodowanieBajtow;                   // the one the bytes are in, when it is another
};

// "QV__2_24123456789.ZIP" (zipped) or "QV__2_24123456789.XML" ("VEK_2_24987654321..." for a
// supervising unit's); an own package "SPRAWOQV242D12345678900012.XML", a shipment's as its writer
// names it: "sprawoQV242D12345678900012.xml", without the REGON parts for all units.
QString NazwaPaczkiXml(const Opis& opis, const PaczkaXml& paczka, bool spakowana);
QByteArray TrescPaczkiXml(const Opis& opis, const PaczkaXml& paczka);
// Writes the package into folder (made when missing): plain, or zipped without a password holding
// the .XML of the same base name; returns the file's path.
QString ZapiszPaczkeXml(const Opis& opis, const PaczkaXml& paczka, const QString& folder, bool spakowana);

} // namespace fixtury
