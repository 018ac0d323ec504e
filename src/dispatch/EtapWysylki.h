#pragma once
// The staging of one shipment: the members of an archive kind written with dbf:: into a folder of
// this workstation (a subfolder of its PathTemp), report by report, straight from the database.
// Both archive writers fill it; PrzygotujPlikiArchiwum (PakowanieArchiwum.h) then copies the staged
// members into the temporary folder under their member names. Nothing here writes to the database.

#include "intake/members/UkladCzlonow.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>
#include <stdexcept>

namespace db {
class Connection;
}

// The archive kind and the period of a shipment.
struct ZakresWysylki {
    RodzajArchiwum rodzaj = RodzajArchiwum::R;
    QString rok;       // two digits
    QString okres;     // period code
    int okres2 = 0;
    QDate koniecOkresu;
};

// A staging folder that cannot be emptied or written, or a value a member cannot hold: the export
// fails and nothing is recorded. The text is for the user, in Polish.
class BladEtapu : public std::runtime_error {
public:
    explicit BladEtapu(const QString& tekst) : std::runtime_error(tekst.toStdString()), m_tekst(tekst) {}
    const QString& Tekst() const { return m_tekst; }

private:
    QString m_tekst;
};

// What the copy of one report found: its errors transferred (PRZEKAZ "1") by type.
struct LicznikiBledow {
    int countB = 0; // "B" or "K"
    int countO = 0; // "O"
    int countI = 0; // "K"
};

class TEtapWysylki {
public:
    // The staging folder of the temporary folder katalogTymczasowy ("<PathTemp>/Wysylka").
    static QString FolderEtapu(const QString& katalogTymczasowy);
    // The file a member is staged in within the staging folder ("QVD2.dbf", "conf.dbf"); its memo
    // companion beside it is dbf::memoFileName of it.
    static QString NazwaPlikuEtapu(const CzlonArchiwum& czlon);

    TEtapWysylki(db::Connection* baza, const ZakresWysylki& zakres, const QString& folderEtapu);
    // Members not closed are dropped: nothing half-written stays staged.
    ~TEtapWysylki();
    TEtapWysylki(const TEtapWysylki&) = delete;
    TEtapWysylki& operator=(const TEtapWysylki&) = delete;

    // Empties the staging folder (the files staged there before) and opens one member per member of
    // the kind (CzlonyArchiwum); the "F" member stays an empty table. BladEtapu when the folder
    // cannot be made, emptied or written.
    void Otworz();

    // Appends the report of the IDSPRAW: its header row (DATAWYSLAN holds dataWyslania when the
    // report has no DATAWYSLANIA; CountB, CountO, CountI recounted from the transferred errors), its
    // parameters (not in a public-debt archive) and its signatories, the rows of its type (with its
    // remarks, IDU 0, but not in a public-debt archive), and its errors with PRZEKAZ "1". Returns
    // the counts written into the header. BladEtapu when a value does not fit its member field.
    LicznikiBledow KopiujSprawozdanie(int idSpraw, const QDateTime& dataWyslania);

    // Appends the unit's QVOBS row of the period, one row of its QVDOP details and its plan rows of
    // the period whose IVAL4 is empty or not greater than 0.
    void KopiujJednostke(int idQv, int idVek);

    // B archives: the balance positions of the unit's period (ID_QV 0 or the unit's) not staged yet
    // (by ID_BILPOZ).
    void KopiujPozycjeBilansu(int idQv, int idVek);

    // The same copies queued, made together by Wypisz: the rows of a member for many reports (or
    // units) are read in one statement, and each member receives them in the order queued.
    void DodajSprawozdanie(int idSpraw, const QDateTime& dataWyslania);
    void DodajJednostke(int idQv, int idVek);
    void DodajPozycjeBilansu(int idQv, int idVek);
    // Whether the queue holds a run of reports or of units that one statement reads.
    bool KolejkaPelna() const;
    // Makes the queued copies and empties the queue: the members receive what the Kopiuj calls
    // one by one in the order queued would have written. When copies fail, BladEtapu of the one
    // that came first in that order; NieudanaKopia then gives its place in the queue (from 0).
    void Wypisz();
    int NieudanaKopia() const;

    // Every CONF row into "conf.dbf".
    void KopiujKonfiguracje();

    // Completes every member file; the staging folder then holds the shipment.
    void Zamknij();

    const ZakresWysylki& Zakres() const;
    const QString& Folder() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
