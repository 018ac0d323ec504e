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
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace dbf {
class Table;
}

namespace czytniki {
class Czlon;
class KopiaWiersza;
} // namespace czytniki

namespace ladowanie {
class PoleceniaLadowania;
struct WierszeDoPorownania;
}

namespace db {
class Connection;
class DataSet;
class ForwardQuery;
class MemTable;
class RowInserter;
class SqlQuery;
class SqlTable;
} // namespace db

// What a look-up found in the register: the supervising unit and the codes of its first row.
struct KodyJednostkiRejestru {
    int idVek = 0;
    QString pk, gk, gt;
};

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
    // A data statement on DBi_QV kept prepared by its text while the buffer connection is the same
    // one: the clearing and the readers run the same few dozen statements for every archive.
    std::shared_ptr<db::RowInserter> PolecenieBufora(const QString& sql);
    // The statements the intake runs again for every member and archive, kept prepared by their
    // text (ladowanie::PoleceniaLadowania): the readers' selects on DBi_QV, the matching's reads
    // and rewrites of the buffer and the register, the buffer tests' reads (db::RowStream) of the
    // buffer and the dictionaries. Each use ends with Zakoncz.
    ladowanie::PoleceniaLadowania& PoleceniaWczytania();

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
    // The detail table's field of each field of a data set (by name), and the fields the paragraph
    // join reads: found once for a run of detail rows from one open data set.
    struct PolaSzczegolu {
        std::vector<std::pair<int, int>> pary;  // data set's field -> detail's field
        int par = -1;   // the data set's PAR and PAR4, -1 when it lacks them
        int par4 = -1;
    };
    // Opens the detail table and the data set.
    PolaSzczegolu PolaSzczegoluZdarzenia(db::DataSet& dane);
    // Appends the detail row of the current event with the fields of the pairs, wartosc(i) the value
    // of the source's field i, and the event's IdZd; the caller posts it.
    void ZacznijSzczegolZdarzenia(const std::function<QVariant(int)>& wartosc, const PolaSzczegolu& pola);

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
    // Keeps a copy of a received ".ZIP" in the archive-copies folder (PathArchZIP, made when
    // missing) under the name with ".Z" and the next number: the highest of any width found there,
    // in any letter case, plus one, ".Z01" for the first. Announces the copy's name; a folder that
    // cannot be made is told and aborts silently. Other names are not copied. True when it returns.
    bool KopiujArchiwum(const QString& nazwaPliku, const QString& sciezka);
    // Unpacks the archive of the folder into the temporary folder (PathTemp): deletes the files the
    // program wrote there before, keeps the numbered copy, extracts without a password (an R archive
    // then asks whether to go on) or else with the password of its name, and names and opens the
    // header group of the members. True, or a message and a silent abort, after which the folder
    // holds none of the archive's files: an entry named like a file the program did not write, an
    // entry of a name that leaves the folder or a link, an archive above the size limit, one that
    // does not unpack, the user's No. Files the program did not write are never deleted.
    bool RozpakujArchiwum(const QString& folder, const QString& nazwaPliku);
    // Extracts every entry into the folder, replacing files (the size limit of the settings; the
    // password never appears in a message or log). True when at least one entry was written and
    // every entry was.
    bool RozpakujZip(const QString& archiwum, const QString& folder, const QString& haslo);
    // Called per entry while an archive unpacks: steps the progress window when one shows.
    void ArchZIPProgress(int zrobione, int wszystkie, const QString& nazwa);

    // Names the member tables after an archive or member name ("R4256101QV.ZIP", "D4256101QV.DBF",
    // "PRB__123456789_2_24QV00000.ZIP"), each found in DBt_QV in any letter case; closes them first.
    void NazwyCzlonow(const QString& nazwaPliku);
    // Opens the members of a report type ("" none), then the header group (headers, signatories,
    // plan, errors, units, unit details); a missing member is passed over. False at the first
    // member that cannot be opened, its dBASE message shown; those opened before stay open.
    bool OtworzTabeleDbf(const QString& typ);
    // The members' orders, made in memory only (no index file is written): headers and errors by
    // IDSPRAW, Rb-30 to Rb-33 by "RODZ+DZIAL+ROZDZIAL" (a member without those fields keeps its
    // file order); closes the members and opens the header group again.
    void UtworzIndeksyDbf();
    void ZamknijTabeleDbf();
    // The import modules that exist, in the order they were made.
    static QList<TdtmUnArchQV*>& ModulyImportu();
    // The member table reading a database table ("QVD2", "QVSPRAWOZD", "QVOBS", "QVUWAGI"; "KONTR"
    // for the control-data member V, a chosen V file itself); nullptr when no member is named for it.
    dbf::Table* TabelaCzlonu(const QString& tabela) const;

    // ---- Look-ups for incoming files -----------------------------------------------------------
    // The name of a local-government unit of S_VEKWYK with its kind ("Gdańsk - miasto na prawach
    // powiatu"); empty unless exactly one row has these codes (empty codes other than WK are not
    // compared).
    QString NazwaJednostkiVEK(const QString& wk, const QString& pk, const QString& gk, const QString& gt,
                              const QString& zwk);
    // Whether the unit a public-debt file names (9 characters: "GU" with the territorial codes, or
    // a REGON) is served in the period.
    bool JestVEKWRejestrze(const QString& rok, const QString& okres, const QString& kod, KodyJednostkiRejestru* znaleziona = nullptr);
    // Whether QVOBS of the period has the unit and it has details valid on the period's last day;
    // qryQVDop then stays open on the first such row (its ID_QV).
    bool JestJednostkaZDanymi(const QString& rok, const QString& okres, const QString& regon, const QString& regon2);
    bool JestJednostka(const QString& rok, const QString& okres, const QString& wk, const QString& pk, const QString& gk,
                       KodyJednostkiRejestru* znaleziona = nullptr);
    // A union of units: ZWK is "0" followed by the code.
    bool JestJednostkaZwiazku(const QString& rok, const QString& okres, const QString& wk, const QString& kodZwiazku,
                              KodyJednostkiRejestru* znaleziona = nullptr);
    // Whether any period of QVOBS has a unit with exactly these codes.
    bool JestJednostkaOKodach(const QString& wk, const QString& pk, const QString& gk);
    // Whether OKRESD has the period; false on any error.
    bool CzyOkresIstnieje(const QString& rok, const QString& kodOkresu);
    // The unit-details query of JestJednostkaZDanymi.
    db::SqlQuery* qryQVDop = nullptr;
    // The year and period of the file being read, as its recognition found them.
    QString RokPliku, OkresPliku;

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

    // ---- Matching incoming units (dtmUnArchQVDopasowanie.cpp, dtmUnArchQVDopasowanieZapis.cpp) --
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

    // ---- State of a read, shared by the readers ------------------------------------------------
    // A whole archive is being read: the readers with a plan rule skip rows without a plan row.
    bool CaleArchiwum = false;
    // Set by the row checks when a member holds rows of another year, period or unit than its name.
    bool NiezgodneWiersze = false;
    // The header table's description column Typ1 is computed only while this is on; each reader
    // turns it off for its length and puts it back, also after a failure.
    bool OpisNaglowkow() const { return m_liczTyp1; }
    void UstawOpisNaglowkow(bool wlacz) { m_liczTyp1 = wlacz; }
    // Steps the progress window when one shows.
    void KrokPostepu();

    // ---- Readers of report tables (dtmUnArchQVCzytniki.cpp and its kin) -------------------------
    // Reads the member of one report type into its buffer table (subtype 0 in a whole archive).
    bool WczytajTypSprawozdania(const QString& typ, int podtyp = 0);
    // The public-debt reader: PRBN, or PRBZ with its parts.
    bool WczytajPRB(const QString& typ);
    // Whether the database plan treats reports of the type as non-standard for the unit (0: any).
    static bool CzySprawozdaniaNiestandardowe(const QString& typ, const QString& rok, int idQv, const QString& okres);
    // The family of the type readers. Each reads its member from DBt_QV when it is there (nothing
    // otherwise); rows of several units and reports go each under its own unit and header, added
    // when the slice lacks them. A member that is not sound dBASE, or an insert the buffer refuses,
    // throws and ends the read: the caller's transaction takes everything back.
    // Rb-Z with its parts (credits, securities, units, agreements), each part row under its Z row.
    bool WczytajZ();
    // Rb-N (the 2008 layout in periods from 2008 on) with part B under each of its reports.
    bool WczytajN();
    // Rb-ZN, subtype by the budget part.
    bool WczytajZN();
    // RB30 ... RB33, RB34, RB50, RBZZ (with its supplementary data RBZZDU); other codes read nothing.
    bool WczytajRB(const QString& typ);
    bool WczytajRB3x(const QString& typ);
    bool WczytajRB34();
    // RB50, RBZZ, RBZZDU (a part of the RBZZ report) and ZN: subtype by the budget part CZESC.
    bool WczytajCzescBudzetu(const QString& typ);
    // The public-debt liabilities: the main rows and their three parts; all four members or nothing.
    bool WczytajPRBZ();
    // The buffer table, the database table and the member table of a report-table code ("D",
    // "ZKZ", "PRBZF", ...; N by the layout of the current period); empty or nullptr for any other
    // code. The member only when its file's name (and columns, where members share a letter) says
    // it holds that code; BILL takes the balance-sheet member as it is.
    static QString TabelaBufora(const QString& typ);
    static QString TabelaBazy(const QString& typ);
    dbf::Table* TabelaDbf(const QString& typ) const;
    // Whether the member file holds a row whose ROK, KWARTAL, WK, PK, GK or GT differs from the
    // given value (a row without the value does not count); false when it cannot be read.
    static bool SprawdzWierszeCzlonu(const QString& plik, const QString& katalog, const QString& rok, const QString& okres,
                                     const QString& wk, const QString& pk, const QString& gk, const QString& gt);
    // The same for a public-debt member: ROK is "20" and the file year, KWARTAL the file period.
    static bool SprawdzWierszeCzlonuPRB(const QString& plik, const QString& katalog, const QString& rokPliku,
                                        const QString& okresPliku);
    // The description of the file the running import wizard reads (nullptr while none runs): the
    // readers compare the member's rows with its year, period and territorial codes.
    const struct TWczytywanyPlik* PlikKreatora = nullptr;

    // ---- Reading archives into the buffer (dtmUnArchQVArchiwum.cpp) -----------------------------
    // One read of a file: an unpacked archive in DBt_QV, named by its header member (a name that
    // carries no type), or one member (its type from the name, probed in folder, DBt_QV when
    // empty). The slice is emptied and every member read in one transaction on DBi_QV; a failure
    // rolls it all back, so the slice stays as it was, shows its message and ends in a silent
    // abort. Then the rows-mismatch warning, the buffer tests with the file's year and period
    // (RokPliku, OkresPliku) and, with przeliczBledy, the recount (its failures ignored).
    void WczytajDoBufora(const QString& nazwaPliku, bool przeliczBledy, const QString& folder = QString());
    // The whole archive, into the slice its caller has just emptied: the plan, the headers with
    // their parameters, signatories and errors, the unit details, the units, then every report
    // type. Every buffered header gets a new IDSPRAW (its satellites with it) and ZDARZIMP 0; BILL
    // is buffered as BILJ. Joins a transaction running on DBi_QV. Without the header member it
    // throws "Brak pliku ze spisem sprawozdań ...".
    void WczytajArchiwum();
    // CZB_ID of the only current S_CZESCIB row (ARCH 'N') with the code, as text; empty otherwise.
    QString IdCzesciBudzetu(const QString& czesc) const;
    // Marks every header of the slice that the database plan treats as non-standard (ZDARZIMP
    // lowered by 10, so below -1); unmarking raises every ZDARZIMP below -1 by 10.
    void OznaczNiestandardowe();
    void OdznaczNiestandardowe();
    // Copies the buffered report's XML rows and their signatures into QVSPRAWOZDXML and
    // QVSPRAWOZDEPODPIS under the stored version, each signature under its own XML row, with the
    // buffered flags and DATA_WAZNOSCI. Joins a transaction running on DB_QV. True when it copied
    // (also when there was nothing); false on a failure, nothing of the copy left.
    bool PrzepiszPodpisyXml(int idSprawNowy, int idSprawBufora);
    // After a coded package: in the first BUF_QVZ2 row of each Rb-Z report of the slice, every
    // empty amount from the eleventh column on becomes 0.
    void ZerujPusteKwotyZ();
    // The header table's Typ1 while the description switch is on: the type's short name with the
    // subtype's plan row (RB30-RB33 " S- D- R-", RB34 " D- R-", others " Część: "), else followed
    // by a blank and the partial report's name; NazwaVEK the unit's name as the file gave it.
    void TblSprawozdCalcFields(db::DataSet& naglowek);
    // The slice's new balance positions (NAZWA, ID_QV of BUF_QVBILPOZ with STATUS "I").
    db::SqlQuery* qryBilPozI = nullptr;
    void qryBilPozIBeforeOpen(db::DataSet& zapytanie);
    // The signatories tables of the buffer and of the database: in server mode the generated key
    // ID is read-only once open.
    void TblSprawozdPodpisyAfterOpen(db::DataSet& tabela);
    void TblSprawozdPodpisy_DBAfterOpen(db::DataSet& tabela);

    // ---- Balance positions (dtmUnArchQVBilans.cpp) ----
    // A balance-sheet row names its position by the sender's ID_BILPOZ. Reading gives each sent
    // position a buffer id; classification pairs the buffered positions with the database's of
    // the year; loading creates the unit's own positions the database lacks and stores the rows
    // under the database's ids. Reads and writes of the buffer are this slice's only.
    // Buffer id -> id: after reading the sender's id -> the buffer's, after a classification the
    // buffer's -> the database's of an existing position (ID_BILPOZ -> ID_BILPOZ_NEW).
    db::MemTable* MemBilPoz_Slownik = nullptr;
    // During one load: buffer id -> the database id of a position the load created.
    db::MemTable* memBilPoz_ = nullptr;
    // The position member's rows of the file's year and period (RokPliku, OkresPliku) into the
    // slice, each sender's PARENT turned into its buffered parent; false when the member is not
    // there. A member that is not sound dBASE or a refused insert throws to the read.
    bool WczytajPozycjeBilansowe();
    // The balance-sheet member (BILJ, BILL read as BILJ) and its remarks under their headers, each
    // row's position translated to its buffer id (empty when the position member lacks it). Reads
    // nothing unless the position member lies beside it.
    bool WczytajBilans(const QString& typ);
    // SynchronizujPozycjeBazy, then KlasyfikujPozycjeBufora, for the year and period.
    bool PrzygotujPozycjeBilansowe(const QString& rok, const QString& okres);
    // Switches the main window to the year and period and brings the database's position list of
    // each supervising unit and balance type of the slice's headers in line with the dictionary.
    bool SynchronizujPozycjeBazy(const QString& rok, const QString& okres);
    // Classifies the slice's positions against the database's of the year and period: a
    // dictionary position ("B") with its counterpart by ID_S_BILPOZ stays "B" and is mapped, else
    // "D"; a unit's own ("I") found under its mapped parent by name is taken as that position
    // ("B", mapped, its ID_S_BILPOZ the database position's); otherwise "I" when it can be added
    // under a parent that allows it or that is new itself, "N" when it cannot.
    bool KlasyfikujPozycjeBufora(const QString& rok, const QString& okres);
    // Whether the slice has positions to be added ("I").
    bool SaNowePozycje();
    // Creates for the stored version's unit the slice's positions "I" of its year, period and
    // type whose parent the database has: user sub-positions (STATUS "U", ID_S_BILPOZ their
    // ID_BILPOZ + 10000, KOLEJ by the balance positions module). False, with its message shown,
    // when a parent has 99 sub-positions already; true with nothing done for a missing version.
    bool DodajNowePozycje(const QString& typ, int idSpraw);
    // The buffered balance sheet's rows into the stored version under the database's positions
    // (created or existing), then its remarks. False, nothing of the rows written, when a
    // position cannot be created or a row's position has no counterpart (one message names them).
    bool PrzepiszBilans(const QString& typ, int idSpraw);

    // ---- Loading buffered reports (dtmUnArchQVLadowanie*.cpp) ----
    // Every load runs in one transaction on DB_QV, each report of it under a savepoint: a report
    // refused, declined or whose password is wrong leaves nothing; a database error takes the whole
    // load back, is reported ("Błąd w trakcie wczytywania sprawozdań do bazy. ...") and gives
    // false. The buffer is never changed by a load. The matched-units switch is off while it runs.
    // The current buffered report (tblSprawozd); silent: no question, no plan copy, no unit details.
    bool WczytajSprawozdanieDoBazy(bool cichy);
    // Every buffered report; true when the batch ran to its end.
    bool WczytajWszystkieDoBazy();
    // The buffered reports of the selection (their buffered IDSPRAW, in order); true when every one
    // was let through.
    bool WczytajWybraneDoBazy(const QList<int>& wybrane);
    // Plan copies into QVSPRAWPLAN: the buffered plan rows the database lacks (of the type, or all
    // with an empty type and idSprawBufora 0), or the plan row one buffered report needs.
    void PrzepiszPlan(const QString& typ, int idSprawBufora);
    void PrzepiszCalyPlan();
    // The subtype of the current buffered report in the database plan (0 for types without
    // subtypes, -1 when its plan row is missing).
    int PodajPodtyp();
    // The checks against the stored versions with their questions; true: m_idWersji is the version
    // to write and QVSPRAWAKT holds its current-version row.
    bool SprawdzZBaza();
    // Compares the buffered report with the stored version idSpraw; true means stop loading.
    // porownywane: the buffered rows as the check's comparisons read them (kept for the next
    // version); otwarta set when the version was opened again for this load.
    bool SprawdzWersje(int idSpraw, bool najnowsza, ladowanie::WierszeDoPorownania& porownywane, bool& otwarta);
    // The next stored version of the buffered report; m_idWersji becomes its IDSPRAW.
    bool NowaWersja(const QString& typ, int podtyp, int czast);
    // Makes QVSPRAWAKT of the buffered report's key point at the version m_idWersji.
    void UstawSprawAkt();
    // With "Przepisz dane z QV" on, the buffered unit details fill the matched units' QVDOP rows.
    void PrzepiszDaneJednostek();
    // Writes the version m_idWersji from the current buffered report; false when a balance sheet
    // is refused (its message shown), and a failure throws.
    bool ZapiszNaglowekIDane();
    // Copies of a report-table code into the version: the last buffered row, or every row (D and W
    // with their chapter sums); false when the code has no table pair.
    bool PrzepiszWiersz(const QString& kod, int idSpraw);
    bool PrzepiszWiersze(const QString& kod, int idSpraw);
    // The composite copies, each stopping at the first member copy that fails: Rb-Z (Z, then
    // ZKZ, ZPW, ZKP, ZZB, ZJEDNOSTKI), Rb-N of the 2008 layout (N, NB), the public-debt
    // liabilities (PRBZ, PRBZF, then PRBZK, PRBZP).
    bool PrzepiszZ(int idSpraw);
    bool PrzepiszN(int idSpraw);
    bool PrzepiszPRBZ(int idSpraw);
    // The remarks of ZS and FJ.
    bool PrzepiszUwagi(int idSpraw);
    // "Przepisz dane z QV" of the wizard; off by default.
    bool PrzepiszDaneZQV = false;

    // ---- Buffer tests (dtmUnArchQVTesty.cpp) ----
    // The tests of a file just read (typ from its name, empty when it held every type; rok, okres
    // its year and period): the events start empty, the classification and repeated-row checks
    // record theirs and mark or drop reports. A failing check reaches the caller after the test
    // module was given back; events and marks recorded before it stay.
    void TestujBufor(const QString& typ, const QString& rok, const QString& okres);
    // Verifies every report the header table shows, each in its own ROK and OKRES, into
    // BUF_QVBLEDY of this slice with the counters in BUF_QVSPRAWOZD; every data source the rules
    // read is on the buffer twin. Stops at a run the verification module could not do (it has told
    // the user).
    // Afterwards, also after an error, the verification module is back on the working tables.
    void PrzeliczBledyBufora();
    // Whether the slice holds a header with a negative ZDARZIMP (a report that cannot be loaded).
    bool CzySaSprawozdaniaBlokowane();
    // One detail row of the current event from the data set's current row, fields copied by name
    // (one the detail lacks or refuses is skipped); with laczParagraf PAR is PAR followed by PAR4.
    void DodajSzczegolZdarzenia(db::DataSet* dane, bool laczParagraf);
    // The same for the next row of a run whose fields were found once (PolaSzczegoluZdarzenia).
    void DodajSzczegolZdarzenia(const db::DataSet& dane, bool laczParagraf, const PolaSzczegolu& pola);
    // The detail table's field of each column of an opened forward read (by name); no paragraph join.
    PolaSzczegolu PolaSzczegoluZdarzenia(const db::ForwardQuery& wiersze);
    // One detail row of the current event from the read's current row, its values as a data set's
    // fields give them.
    void DodajSzczegolZdarzenia(db::ForwardQuery& wiersz, const PolaSzczegolu& pola);

    // ---- Control data (dtmUnArchQVKontrolne.cpp) -----------------------------------------------
    // Whether the control-data member of the file holds rows of the supervising unit the main
    // window shows; the member stays open, filtered to those rows.
    bool SaDaneKontrolne(const QString& nazwaPliku);
    // Loads the control-data member into KONTR in one transaction: the stored rows of each unit,
    // year, period and source the member carries are replaced; rows of no unit of the register are
    // passed over. False (the failure reported, KONTR as before) when the load failed.
    bool WczytajDaneKontrolne();
    // The member table a preview shows for a file (in file order); nullptr when its kind has none.
    dbf::Table* TabelaDbfPliku(const QString& nazwaPliku, const QString& folder);
    // Points the member tables at a folder (empty: the temporary folder); they are closed.
    void UstawKatalogDbf(const QString& folder);
    // When the wizard closes: the buffer lives on connections of its own, so only the main module's
    // open report tables are refreshed.
    void PrzywrocBazyBufora();

private:
    // Member tables and unpacking.
    void UtworzTabeleCzlonow();
    QHash<QString, dbf::Table*> m_czlony;  // by the database table each reads
    QString m_odmowaRozpakowania;           // why the last RozpakujZip refused the archive's content

    // Archive read.
    void PrzygotujOdczytArchiwum();
    void WczytajPlan(QHash<int, int>& podtypy);
    void WczytajNaglowki(const QHash<int, int>& podtypy);
    void WczytajSzczegolyJednostek();
    void WczytajJednostki();
    void OtworzOdNowaTabeleBufora();
    QHash<QString, QString> m_nazwyTypow;  // S_TYPSPR short names, read once
    QHash<int, QString> m_nazwyCzesci;     // S_SPRCZAST names
    bool m_slownikiOpisu = false;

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
    class TabeleDopasowania;
    std::shared_ptr<TabeleDopasowania> m_tabeleDopasowania;  // made where it is defined
    std::shared_ptr<ladowanie::PoleceniaLadowania> m_poleceniaWczytania;
    bool m_tylkoDopasowane = false;
    QList<PrzeniesienieJednostki> m_dopasowanie;
    void UtworzMemQV();

    // Readers.
    // The member read into its buffer table by the column copy (NWS, P, U, ST, WS, UN, UZ, ZS, FJ,
    // BILJ). typUwag: the TYPSPR of the remarks read under each header met first (none when
    // empty); poprawWiersz: the type's own change of each copied row before it is written.
    using PoprawkaWiersza = std::function<void(czytniki::KopiaWiersza& kopia, const czytniki::Czlon& czlon, int wiersz)>;
    bool WczytajKopiowaniem(const QString& typ, int podtyp, const QString& plik, const QString& typUwag = QString(),
                            const PoprawkaWiersza& poprawWiersz = {});
    void UtworzMapyPozycji();
    // D and W by one prepared insert; false when the user dropped the outdated report.
    bool WczytajWstawianiem(const QString& typ, int podtyp, const QString& plik);
    // The 2010 position numbers of the rows of this slice named like the dictionary's (server mode).
    void PoprawPozycje2010(const QString& tabela, int od, int doNumeru);

    // Loading.
    // naglowekWczytany: m_buforowany already holds the report's buffered header.
    bool WczytajJedno(int idSprawBufora, bool cichy, bool naglowekWczytany = false);
    bool WczytajWPetli(const QList<int>& idSpraw, bool wszystkie);
    QVariant PoleBufora(const char* nazwa) const;
    const QVariantMap& Buforowany() const;
    std::shared_ptr<QVariantMap> m_buforowany;  // the buffered header being loaded, by column
    int m_idWersji = 0;                  // IDSPRAW of the stored version to write
    // The version NowaWersja made for the report being loaded, and the tables written for it
    // since: a generated key is never given twice, so a table not yet written holds no row of it
    // and needs no delete (many row tables have no index by IDSPRAW).
    int m_wersjaNowa = 0;
    QSet<QString> m_tabeleNowejWersji;
    // Deletes the version's rows of the table before they are written again.
    void UsunWierszeWersji(const QString& tabela, int idSpraw);
    int m_podtypLadowany = 0;
    bool m_takWszystkim = false, m_nieWszystkim = false;
    // While a load runs, the buffer tables are reachable from DB_QV: the server's own, or the
    // buffer file attached in the embedded mode (attached at the first load outside a transaction,
    // it stays for the module's later loads; OdlaczBuforOdBazy detaches it when the module ends).
    void DolaczBufor();
    void OdlaczBufor();
    void OdlaczBuforOdBazy();
    QPointer<db::Connection> m_bazaZBuforem;  // the embedded database the buffer file is attached to
    // The loads' statements, kept from one load to the next (let go when the buffer is attached
    // anew or detached).
    ladowanie::PoleceniaLadowania& Polecenia();
    std::shared_ptr<ladowanie::PoleceniaLadowania> m_polecenia;
    // The name by which DB_QV reaches the buffer table; empty when it cannot.
    QString TabelaBuforaWBazie(const QString& tabela) const;
    bool m_buforWBazie = false;
    QString m_schematBufora;

    // Buffer side.
    // The temporary folder of the settings (PathTemp), else the system's.
    static QString KatalogTymczasowy();
    db::SqlTable* UtworzTabeleBufora(const QString& nazwa, const QString& porzadek = QString());
    void UtworzZdarzenia();
    void NaglowekCalcFields(db::DataSet& naglowek);
    int DodajWierszPlanu(const QString& typ, const QString& val1, const QString& dzial, const QString& rozdzial,
                         const QVariant& val3);
    QList<db::SqlTable*> TabeleBufora() const;

    // Deletes this slice's rows of one buffer table (the clearing); calaTabela: once the clearing
    // holds the write lock, a table without other rows may be emptied whole.
    void UsunWycinek(const QString& tabela, bool calaTabela);
    // The statements of PolecenieBufora by text, and the connection they were made on.
    QPointer<db::Connection> m_bazaPolecen;
    QHash<QString, std::shared_ptr<db::RowInserter>> m_poleceniaBufora;

    int m_bufId = 0;
    db::Connection* m_dbi = nullptr;
    std::unique_ptr<db::Connection> m_plikBufora;
    QString m_dbt;
    bool m_liczTyp1 = true;
    int m_ostatnieZdarzenie = 0;
    QHash<QString, db::SqlTable*> m_pozycje;
    bool m_modulBledow = false;
};

// Closes the member tables of every import module that exists, so that the temporary folder they
// read can be emptied and refilled by a writer.
void ZamknijTabeleImportu();
