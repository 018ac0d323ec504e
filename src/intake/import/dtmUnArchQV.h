#pragma once
// The import module: one instance while the import wizard runs. It reads incoming files into this
// workstation's slice of the import buffer (the BUF_ twins, every row keyed by BUF_ID), answers the
// look-ups the recognition of a file needs, and later tests, matches and loads the buffered reports.
// One class; each part of its work has a source file of its own (dtmUnArchQV<part>.cpp).
//
// The buffer tables select only this workstation's slice: BUF_ID is a bound condition of their
// selection. In the embedded mode the buffer is the file in the workstation's buffer folder, on a
// connection of the module's own; in server mode the BUF_ tables of the server, shared by every
// workstation, on DBi_QV.

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace dbf {
class Table;
}

namespace db {
class Connection;
class DataSet;
class MemTable;
class SqlQuery;
class SqlTable;
} // namespace db

class TdtmUnArchQV : public QObject {
    Q_OBJECT
public:
    // BufId from PobierzBufId, the buffer databases set, the rule-checking module taken.
    explicit TdtmUnArchQV(QObject* parent = nullptr);
    ~TdtmUnArchQV() override;

    // ---- The buffer ----------------------------------------------------------------------------
    // This workstation's BUF_ID, fixed at creation.
    int BufId() const { return m_bufId; }
    // The database of the buffer tables.
    db::Connection* DBi_QV() const { return m_dbi; }
    // The folder where the members of an unpacked archive lie (the temporary folder).
    const QString& DBt_QV() const { return m_dbt; }

    // Points DBt_QV at the temporary folder and, in the embedded mode, DBi_QV at the buffer file of
    // the buffer folder, reconnecting it. The tables must be closed.
    void UstawBazyBufora();
    // Opens the header, signatories, plan, errors, units and unit details, then the parameters;
    // false when one of them fails (those opened before stay open).
    bool OtworzTabeleBufora();
    // Closes the buffer tables, all but the public-debt tables and BUF_QVNWS.
    void ZamknijTabeleBufora();
    // Empties this workstation's slice: the tables of the buffer list, the Z units, parameters and
    // Rb-28NWS rows, the XML and signature rows; always by BUF_ID, so another user of the buffer
    // keeps his rows. Joins a transaction running on DBi_QV, so that a failed read that follows
    // leaves the slice as it was. A twin missing from the buffer is passed over; a failure on the
    // XML or signature rows passes to the caller. The tables are opened again.
    void WyczyscBufor();

    // A header row for the current unit row (tblQvObs): its ROK, OKRES, OKRES2, ID_VEK, ID_QV, the
    // type and subtype, AUTOSUM "N", WERSJA 0. The header stays on the new row with its IDSPRAW.
    void DodajNaglowekBufora(const QString& typ, int podtyp);
    // A plan row for the current unit row; returns its PODTYP.
    int DodajPlanBufora(const QString& typ, const QString& val1, const QString& dzial, const QString& rozdzial);
    // A plan row of a budget part: VAL1 the part's code, VAL3 its CZB_ID when exactly one current
    // S_CZESCIB row has that code (empty otherwise); returns PODTYP.
    int DodajPlanCzesciBufora(const QString& typ, const QString& czesc);
    // One detail row of the current event for each row of the data set, fields copied by name; with
    // laczParagraf the detail's PAR is the row's PAR followed by PAR4. Always false.
    bool DodajSzczegolyZdarzenia(db::DataSet* dane, bool laczParagraf);

    // Handlers of every buffer table: the slice condition before opening, the generated key made
    // read-only after it.
    void TblBeforeOpen(db::DataSet& tabela);
    void TabelaAfterOpen(db::DataSet& tabela);

    // The buffer tables of the module. The signatories, the parameters and every position table
    // follow the header's current row by IDSPRAW.
    db::SqlTable* tblSprawozd = nullptr;         // BUF_QVSPRAWOZD
    db::SqlTable* tblSprawozdPodpisy = nullptr;  // BUF_QVSPRAWOZDPODPISY
    db::SqlTable* tblSprawozdParams = nullptr;   // BUF_QVSPRAWOZDPARAMS
    db::SqlTable* tblSprawPlan = nullptr;        // BUF_QVSPRAWPLAN
    db::SqlTable* tblBledy = nullptr;            // BUF_QVBLEDY
    db::SqlTable* tblQvObs = nullptr;            // BUF_QVOBS
    db::SqlTable* tblQvDop = nullptr;            // BUF_QVDOP
    // A position table of the buffer by its name ("BUF_QVD2"); nullptr for a name not in the module.
    db::SqlTable* TabelaPozycji(const QString& nazwa) const;
    static const QStringList& TabelePozycji();
    // The module's work query on DBi_QV.
    db::SqlQuery* qryBufor = nullptr;

    // The import events of one run: MemZdarzMast one row per event (IdZd numbered), MemZdarzDet
    // its detail rows by IdZd.
    db::MemTable* MemZdarzMast = nullptr;
    db::MemTable* MemZdarzDet = nullptr;

    // ---- Member tables and unpacking (dtmUnArchQVCzlony.cpp, dtmUnArchQVRozpakowanie.cpp) -------

    // ---- Look-ups for incoming files -----------------------------------------------------------
    // The name of a local-government unit of S_VEKWYK with its kind ("Gdańsk - miasto na prawach
    // powiatu"); empty unless exactly one row has these codes (empty codes other than WK are not
    // compared).
    QString NazwaJednostkiVEK(const QString& wk, const QString& pk, const QString& gk, const QString& gt,
                              const QString& zwk);
    // Whether the unit a public-debt file names (9 characters: "GU" with the territorial codes, or
    // a REGON) is served in the period.
    bool JestVEKWRejestrze(const QString& rok, const QString& okres, const QString& kod);
    // Whether QVOBS of the period has the unit and it has details valid on the period's last day;
    // qryQVDop then stays open on them.
    bool JestJednostkaZDanymi(const QString& rok, const QString& okres, const QString& regon, const QString& regon2);
    bool JestJednostka(const QString& rok, const QString& okres, const QString& wk, const QString& pk, const QString& gk);
    // A union of units: ZWK is "0" followed by the code.
    bool JestJednostkaZwiazku(const QString& rok, const QString& okres, const QString& wk, const QString& kodZwiazku);
    // Whether any period of QVOBS has a unit with exactly these codes.
    bool JestJednostkaOKodach(const QString& wk, const QString& pk, const QString& gk);
    // Whether OKRESD has the period; false on any error.
    bool CzyOkresIstnieje(const QString& rok, const QString& kodOkresu);
    // The unit-details query of JestJednostkaZDanymi.
    db::SqlQuery* qryQVDop = nullptr;

    // The period key of the main window's period list ("1000" ... "4000", "1200" ... "4050").
    static QString KodOkresuOkres2(const QString& kodOkresu);
    // Switches the main window to the year and period: what differs is written to MemMain and the
    // main window's reaction runs for the year list, then for the period list.
    static void UstawRokIOkres(const QString& rok, const QString& okres);
    // UstawRokIOkres, then the main window's unit list of that period, positioned on the unit;
    // false when the unit is not in the list.
    static bool UstawOkresIJednostke(const QString& rok, const QString& okres, int idQv);
    // The main window's reaction to a changed year (true) or period (false) after MemMain took the
    // new values; registered by the main window (unset: MemMain alone changes).
    using ReakcjaNaOkres = std::function<void(bool zmianaRoku)>;
    static void UstawReakcjeNaOkres(ReakcjaNaOkres reakcja);

    // ---- Matching incoming units (dtmUnArchQVDopasowanie.cpp) ----------------------------------
    // Unit positioning, called by the readers for every incoming report row (ROK, KWARTAL, ID_QV,
    // REGON, REGON_2, WK, PK, GK, GT, PT; a column the row lacks counts as empty): the slice's unit
    // row of that year, period, id and REGON becomes the current row of tblQvObs, appended when
    // missing. A row without an id (null or 0), or whose append the buffer refuses (the same id
    // with another REGON), goes to the negative unit of its year, period, REGON and REGON_2, or to
    // a new one, one below the lowest id of the slice. An empty and a missing REGON_2 are equal.
    void ZarejestrujJednostkeBufora(db::DataSet& wiersz);
    // The same for rows whose ROK may have four characters: such a year is cut to its last two.
    void ZarejestrujJednostkeRok4(db::DataSet& wiersz);

    // The matching table: one row per buffered unit id, in the order of the slice's unit rows; no
    // index. ID_QV, REGON, REGON_2, NAZWA incoming; NAZWA_New, REGON_New, REGON_2_New, ID_QV_New
    // the register unit assigned (ID_QV_New empty or 0: none; negative after apply: none found);
    // ZMIANA false for the automatic proposal; ZMIANA_REGONU: the buffered rows keep the incoming
    // REGON and REGON_2; ZM unused.
    db::MemTable* MemQV = nullptr;
    // Whether the wizard shows the matching page: always.
    bool CzyDopasowywacJednostki() const { return true; }
    // Rebuilds MemQV from the slice's units, each with its proposal from QVOBS of its year and
    // period: the only unit of the same REGON and REGON_2, else the only one of those with the same
    // name, else the only unit of that name when it has the same id. A register unit proposed twice
    // stays with the first row.
    void Dopas_PrzepiszQVDoMem();
    // True when every MemQV row has a register unit (ID_QV_New of 1 or more); the cursor stays.
    bool CzyWszystkieDopasowane();
    // Applies the matching to every buffer table of the slice (units, headers, plan, then the
    // position tables): each unit's rows take ID_QV_New and, unless ZMIANA_REGONU, REGON_New and
    // REGON_2_New where the table has them. Units without counterpart get -1, -2, ... in MemQV
    // order, and the units dropped from MemQV the next ones, so none of their reports is loaded.
    // One transaction on DBi_QV: on a failure nothing is rewritten and "Operacja dopasowania nie
    // powiodła się !" is shown (false). The open buffer tables are read again.
    bool ZatwierdzDopasowanie();
    // Gives every row rewritten by the last apply its incoming id back and, unless ZMIANA_REGONU,
    // its incoming REGON and REGON_2; all or nothing, a failure shows "Operacja wycofania nie
    // powiodła się !" (false). Without an apply to undo nothing changes. MemQV stays as it is.
    bool WycofajDopasowanie();

    // The user's changes of the current MemQV row, each already confirmed by the wizard.
    // Assigns a register unit: refused (false, the row unchanged) while another row holds it.
    bool PrzypiszJednostke(int idQv, const QString& nazwa, const QString& regon, const QString& regon2);
    // Takes the row's assignment back (ID_QV_New 0, the texts emptied); false when it has none.
    bool CofnijPrzypisanie();
    // Drops a row without assignment from MemQV: its unit's reports are not imported (apply gives
    // it a negative id). False when the row has a register unit.
    bool UsunJednostkeZDopasowan();
    // Yes to "Czy zamienić REGON w bazie?" (true): the buffered rows keep the incoming REGON.
    void UstawZmianeRegonu(bool zachowajRegon);

    // The matched-units switch: while it is on, tblSprawozd shows only headers of units with an id
    // above 0 (TblSprawozdFilterRecord is its filter).
    void UstawTylkoDopasowane(bool wlacz);
    bool TylkoDopasowane() const { return m_tylkoDopasowane; }
    bool TblSprawozdFilterRecord(db::DataSet& naglowek) const;

    // ---- Control data (dtmUnArchQVKontrolne.cpp) -----------------------------------------------

private:
    // Member tables and unpacking.
    void UtworzTabeleCzlonow();

    // Matching.
    // One unit id of the slice as the last apply rewrote it; regony: REGON and REGON_2 went too.
    struct PrzeniesienieJednostki {
        int idQv;
        int idQvNew;
        bool regony;
        QString regon, regon2, regonNew, regon2New;
    };
    void ZarejestrujJednostke(db::DataSet& wiersz, const QString& rok);
    bool PrzepiszJednostkiBufora(const QList<PrzeniesienieJednostki>& zmiany, bool wstecz);
    bool m_tylkoDopasowane = false;
    QList<PrzeniesienieJednostki> m_dopasowanie;
    void UtworzMemQV();

    // Buffer side.
    db::SqlTable* TabelaBufora(const QString& nazwa, const QString& porzadek = QString());
    void UtworzZdarzenia();
    void NaglowekCalcFields(db::DataSet& naglowek);
    int DodajWierszPlanu(const QString& typ, const QString& val1, const QString& dzial, const QString& rozdzial,
                         const QVariant& val3);
    QList<db::SqlTable*> TabeleBufora() const;

    int m_bufId = 0;
    db::Connection* m_dbi = nullptr;
    std::unique_ptr<db::Connection> m_plikBufora;
    QString m_dbt;
    bool m_liczTyp1 = true;
    int m_ostatnieZdarzenie = 0;
    QHash<QString, db::SqlTable*> m_pozycje;
    bool m_modulBledow = false;
};
