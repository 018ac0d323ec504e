#pragma once
// The catalogue of every table the system reads or writes, at the schema version the program
// writes: one definition from which the DDL of both storage modes is generated.

#include <QList>
#include <QString>
#include <QStringList>

namespace schema {

enum class Typ { Integer, SmallInt, BigInt, VarChar, Numeric, Double, Date, Time, Timestamp, Memo, Blob, TakNie };

struct Kolumna {
    QString nazwa;
    Typ typ = Typ::Integer;
    int rozmiar = 0;           // characters of text; precision of a numeric
    int skala = 0;             // decimals of a numeric
    bool wymagana = false;     // NOT NULL
    bool generowana = false;   // the engine fills it (generator and trigger, or SQLite's own key)
    QString domyslna;          // SQL default expression, or empty
};

struct Indeks {
    QString nazwa;
    QStringList kolumny;
    bool unikalny = false;
};

enum class Wlasciciel { Teravo, Kalmeno };

struct Tabela {
    QString nazwa;
    Wlasciciel wlasciciel = Wlasciciel::Teravo;
    QList<Kolumna> kolumny;
    QStringList klucz;
    QList<Indeks> indeksy;
    // The twin in the workstation's buffer: the same columns and BUF_ID last.
    bool maBufor = false;

    const Kolumna* kolumna(const QString& nazwa) const;
    QStringList nazwyKolumn() const;
};

struct Widok {
    QString nazwa;
    QString sql;   // the SELECT, the same in both modes
};

class Katalog {
public:
    // The catalogue of the current schema (buffer twins included).
    static const Katalog& Biezacy();

    const QList<Tabela>& Tabele() const { return m_tabele; }
    const QList<Widok>& Widoki() const { return m_widoki; }
    const Tabela* TabelaONazwie(const QString& nazwa) const;

    void Dodaj(const Tabela& tabela);
    void DodajWidok(const Widok& widok);
    // Adds the BUF_ twin of every table that has one.
    void DodajBufory();
    // Gives every table with an IDSPRAW column that no key or index leads with it the index
    // NazwaIndeksuIdSprawIdd, or NazwaIndeksuIdSpraw where it has no IDD (buffer twins included:
    // call it after DodajBufory).
    void DodajIndeksyIdSpraw();

private:
    QList<Tabela> m_tabele;
    QList<Widok> m_widoki;
};

// The column that holds the workstation's slice in every buffer table.
Kolumna KolumnaBufId();
QString NazwaBufora(const QString& tabela);
// The index on IDSPRAW that the catalogue gives a table whose key and indexes do not lead with it,
// and, on such a table with an IDD column, the index on IDSPRAW and IDD it gets instead.
QString NazwaIndeksuIdSpraw(const QString& tabela);
QString NazwaIndeksuIdSprawIdd(const QString& tabela);
// Whether the index is one of those two of the table.
bool JestIndeksemIdSpraw(const Tabela& tabela, const Indeks& indeks);
// The index of S_ROZDZ by ROZDZIAL (its key leads with DZIAL): the classification check of a
// carried-over report finds a row's rozdział by it.
inline constexpr char kIndeksRozdzialu[] = "S_ROZDZ_ROZDZIAL";
// The look-up indexes of the unit registers. S_VEKWYK by its codes (WK, PK, GK, GT): the name of a
// file's sending unit is found by them; by ID_VEK (no key: a unit has rows over time): a
// supervising unit's rows, looked up for each report of a shipment's list. QVOBS by the period and
// the REGON, and by the period and the name: the recognition and the matching of an incoming unit
// find its register rows by them.
inline constexpr char kIndeksKodowVek[] = "S_VEKWYK_KODY";
inline constexpr char kIndeksIdVek[] = "S_VEKWYK_ID_VEK";
inline constexpr char kIndeksRegonuJednostki[] = "QVOBS_OKRES_REGON";
inline constexpr char kIndeksNazwyJednostki[] = "QVOBS_OKRES_NAZWA";
// Whether a database made before the index stood in the catalogue gets it at every start: the
// IDSPRAW indexes, the rozdział's and the look-up indexes of the unit registers.
bool JestIndeksemDodawanymPrzyStarcie(const Tabela& tabela, const Indeks& indeks);
// What a read of one version's rows of the table (its buffer twin alike) orders by to have them in
// IDD order: "IDD" where an index leads with IDSPRAW and IDD, else "IDD + 0".
QString PorzadekIdd(const QString& tabela);
// What a read of one unit's list rows of QVSPRAWPLAN (its buffer twin alike), found by the list's
// index, orders by to have them in PODTYP order: "PODTYP + 0". Ordered by the key itself, the
// server walks the table's whole key for the few rows, longer with every period stored.
QString PorzadekPodtypu();
// Whether the table's key or one of its indexes leads with IDSPRAW.
bool ProwadziIdSpraw(const Tabela& tabela);

} // namespace schema
