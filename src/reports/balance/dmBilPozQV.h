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
}

// Tells a user's sub-position (ID_S_BILPOZ above it: its own ID_BILPOZ + 10000) from a dictionary
// position.
inline constexpr int BILPOZ_NIE_SLOWNIK = 10000;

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
    // Deletes the position, with its mapping rows of FIdVek, FRok when it is mapped.
    void UsunPozycje(int idBilPoz);
    // Withdraws the position: STATUS "D", WIDOCZNE "N".
    void UkryjPozycje(int idBilPoz);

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
};

// The one instance while it has users (nullptr otherwise).
extern TdtmBilPozQV* dtmBilPozQV;

// Makes dtmBilPozQV on first use and counts the user (hourglass meanwhile); a failure shows
// "Niepowodzenie przy dostępie do modułu!" and answers false.
bool UtworzModulBilPoz();
// Counts the user off and frees dtmBilPozQV at zero; a failure shows the same error, false.
bool ZwolnijModulBilPoz();
