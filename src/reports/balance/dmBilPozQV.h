#pragma once
// The balance positions module: the supervising unit's copy of each year's balance position trees
// (QVBILPOZ), kept in step with the dictionary S_BILANSPOZ, and the order numbers of the users'
// sub-positions under a dictionary position (at most 99 per parent and unit, KOLEJ between the
// parent's + 1 and + 99).
//
// Every write goes to the report store's connection (dtmMainQV->DB_QV()) and joins a transaction
// running there; without one, each operation writes in a transaction of its own. Values are bound.

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QDate;

namespace db {
class Connection;
class DataSet;
class DataSource;
class MemTable;
class SqlQuery;
class SqlTable;
} // namespace db

// Tells a user's sub-position (ID_S_BILPOZ above it: its own ID_BILPOZ + 10000) from a dictionary
// position.
inline constexpr int BILPOZ_NIE_SLOWNIK = 10000;

// What the module asks of the position editor while the editor is open.
class TEdytorPozycjiBilansu {
public:
    virtual ~TEdytorPozycjiBilansu() = default;
    // Set while the running transaction is the editor's own and must go on: the synchronisation
    // and AnulujZmiany then leave it alone. Both clear it at their end.
    bool FZachowajTransakcje = false;
    // The position table moved to another row (only while the module is ready).
    virtual void UstawPrzyciskiPozycji(db::DataSet& tabela) = 0;
    // The view became all units with all positions (the import does so before it starts).
    virtual void PokazWszystkiePozycje() = 0;
    // The editor's controls off while a long operation runs, on again afterwards.
    virtual void ZablokujEdycje(bool zablokuj) = 0;
};

class TdtmBilPozQV : public QObject {
    Q_OBJECT
public:
    // Needs the global data module (throws Exception without it).
    explicit TdtmBilPozQV(QObject* parent = nullptr);
    ~TdtmBilPozQV() override;

    // ---- state, set by the user of the module before a call --------------------------------------
    QString FRok;                        // two-digit year of the positions
    QString FOkres = QStringLiteral("4");  // period code of the positions
    QString FTypSpr;                     // the tree: BILJ, BILS or BILB
    int FIdVek = 0;                      // the supervising unit
    int FIdQv = 0;                       // the chosen budget unit; 0: none
    bool FGotowy = true;                 // false while a synchronisation or an addition runs
    bool FWszystkieJednostki = false;    // the view of every unit ("Wszystkie")
    bool FTylkoWspolne = false;          // with FWszystkieJednostki: the common positions only
    TEdytorPozycjiBilansu* FEdytor = nullptr;  // the editor while it is open

    // ---- the views of the year's tree: QVBILPOZ of FIdVek in ROK, OKRES, OKRES2, TYPSPR, TYP,
    // KOLEJ order, filtered by TYP "A" / "P", FTypSpr, FRok, FOkres, OKRES2 0 and the view mode
    // (one unit: common rows and FIdQv's; all units: every row, or only the common ones). Each has
    // the calculated Map_Temp ("TAK"/"NIE") and NazwaParent (the parent's NAZWA).
    db::SqlTable* tblBilPozAktywa = nullptr;
    db::SqlTable* tblBilPozPasywa = nullptr;
    // The units of FIdVek valid over the whole current period (no groups): ID_QV, URZAD.
    db::SqlQuery* rxqrQVDOP = nullptr;
    db::DataSource* dsQVDOP = nullptr;
    // The unit shown in the editor's look-up box: NazwaJedn, ID_QV (one row).
    db::MemTable* memTemp = nullptr;
    // The target funds of a unit type letter valid on a day (:TYPVEK, :DZIEN), in LP, NAZWA order.
    db::SqlQuery* qrFunduszeCelowe = nullptr;

    // Opens both views when closed (for FIdVek) and re-reads the unit list.
    void OtworzTabele();
    // Re-reads both open views, each keeping its row where it still exists.
    void OdswiezTabele();
    // The unit list moved: memTemp and FIdQv take its unit, the views are re-read.
    void dsQVDOPDataChange();

    // Brings the year's positions of FIdVek and FTypSpr in line with the dictionary rows valid on
    // the last day of the current period (MemMain), assets, then liabilities: a changed position
    // takes the dictionary's columns, a missing one is added (STATUS "B", "D" when hidden, ID_QV 0,
    // MAP "T"), one withdrawn on that day is deleted when nothing holds it, else hidden; then every
    // synchronised position points at its parent's ID_BILPOZ. A position whose KOLEJ changed
    // takes its sub-positions along: those of FIdQv, of every unit when FIdQv is 0. A failing
    // position is undone alone, reported ("Błąd w trakcie aktualizacji pozycji bilansu zgodnie ze
    // słownikiem.") and passed over. Any other failure throws, and nothing of the run is kept.
    void SynchronizujZeSlownikiem();

    // Whether the position may be deleted: no report of its tree (QVBILJ, BILS, BILB by its
    // TYPSPR; any other tree: never) holds a non-zero amount in it for FIdVek, FRok, period "4",
    // and no approved report holds it. With pokazKomunikaty the first refusal is shown as an error.
    bool CzyMoznaUsunac(int idBilPoz, bool pokazKomunikaty);
    // Deletes the position with its mapping rows of FIdVek, FRok (a user's sub-position may be
    // paired too).
    void UsunPozycje(int idBilPoz);
    // Withdraws the position: STATUS "D", WIDOCZNE "N".
    void UkryjPozycje(int idBilPoz);

    // Adds a user's sub-position of that name under the table's current row (beside it, under its
    // parent, when the row is itself a user's sub-position) for FIdQv, or for every unit of the
    // unit list when FIdQv is 0. A unit whose parent already has 99 sub-positions is passed over.
    // The result: the units passed over for a duplicate name (for one unit with the information
    // "Istnieje już pozycja podrzędna o nazwie "<nazwa>"."), -1 when the duplicate check failed;
    // 0 with the message "Do tej pozycji nie można dodać nowej podpozycji." under MOZNADODAC "N".
    int DodajPodpozycje(db::DataSet& tabela, const QString& nazwa);
    // The visible rows of the unit, type, name and parent in FIdVek, FRok, FTypSpr valid on the
    // current period's last day; -1 when the query failed (reported).
    int IloscDuplikatow(int idQv, const QString& typ, const QString& nazwa, int parent);
    // The current row exchanges KOLEJ with the row above (below) in view, unless either is a
    // dictionary position ("B").
    void PrzesunWGore(db::DataSet& tabela);
    void PrzesunWDol(db::DataSet& tabela);
    // Removes every user's sub-position in view (deleted when nothing holds it, else withdrawn),
    // then synchronises inside the running transaction.
    void UstawJakWSlowniku();
    // After confirmation, the year rebuilt from the dictionary and the previous year's users'
    // sub-positions (each under the position of this year that stands for its parent).
    bool ImportujZPoprzedniegoRoku();
    // The editor's "Anuluj zmiany": after confirmation the uncommitted changes are rolled back and
    // a new transaction starts.
    void AnulujZmiany();

    // The order number for a new sub-position of the parent (its ID_BILPOZ; kolejParent 0: read
    // from the parent's row) for the unit: the largest KOLEJ of the unit's sub-positions there (at
    // least the parent's) + 1, renumbering them first when that exceeds the parent's + 98; -1 when
    // the parent already has 99 for the unit, has no room after the renumbering, or does not exist.
    // The type, period and year are carried along; the parent and the unit decide. Throws
    // db::Error on a database failure.
    static int PodajKolejPodpozycji(int idParent, int kolejParent, const QString& typSpr, int idQv, const QString& okres,
                                    const QString& rok);
    // Renumbers the unit's sub-positions of the parent in their KOLEJ order to the parent's + 1,
    // + 2 ...; false, writing nothing, when the parent's row is missing or it has more than 99.
    static bool PrzenumerujPodpozycje(int idParent, int kolejParent, const QString& typSpr, int idQv, const QString& okres,
                                      const QString& rok);

    // The connection the module reads and writes.
    static db::Connection* Baza();

private:
    // A position the synchronisation wrote from the dictionary: its PARENT, and the dictionary's
    // (an ID_S_BILPOZ).
    struct Zsynchronizowana {
        int IdBilPoz = 0;
        int Parent = 0;
        int ParentSlownika = 0;
    };
    void SynchronizujTyp(const QString& typ, const QDate& poczatek, const QDate& koniec);
    // Points each synchronised position at the ID_BILPOZ of the position in view that carries its
    // dictionary parent (wgSlownika: ID_S_BILPOZ -> ID_BILPOZ); with none in view the dictionary's
    // id stays.
    void PoprawRodzicow(const QHash<int, int>& wgSlownika, const QList<Zsynchronizowana>& pozycje);
    void PrzeniesPodpozycje(int idBilPoz, int kolej);
    // Step 1 of a synchronisation and of AnulujZmiany: unless the editor keeps its transaction,
    // the running one is rolled back and a new one started.
    void NowaTransakcjaEdytora();
    void PrzygotujTabele(db::SqlTable* tabela, const QString& typ);
    void WczytajNazwy();
    bool WWidoku(db::DataSet& tabela, const QString& typ) const;
    void ObliczPola(db::DataSet& tabela);
    void Przesun(db::DataSet& tabela, int kierunek);
    // Stores one user's sub-position; its ID_BILPOZ.
    int WstawPodpozycje(int idQv, const QString& typ, int kolej, int parent, const QString& nazwa, const QString& widoczne,
                        const QString& status, const QString& moznaDodac, const QDate& dpocz, const QDate& dkon);
    // False (the row passed over) when this year has no parent for it.
    bool PrzepiszPodpozycje(db::DataSet& wszystkie, db::DataSet& poprzednie);
    // False when the parent has no room left for the unit.
    bool KopiujPodpozycje(db::DataSet& poprzednie, int parent);
    QHash<int, QString> m_nazwy;  // NAZWA by ID_BILPOZ of the year, for NazwaParent
};

// The one instance while it has users (nullptr otherwise).
extern TdtmBilPozQV* dtmBilPozQV;

// Makes dtmBilPozQV on first use and counts the user (hourglass meanwhile); a failure shows
// "Niepowodzenie przy dostępie do modułu!" and answers false.
bool UtworzModulBilPoz();
// Counts the user off and frees dtmBilPozQV at zero; a failure shows the same error, false.
bool ZwolnijModulBilPoz();
