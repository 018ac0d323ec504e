#pragma once
// The print data module: the data sets the print templates read. One instance while reports are
// printed, made on first use with the application as owner and freed when the report's modules are
// released. Its data sets use the database of the report tables (DBi_QV).
//
// Position data sets read only the rows of the report being printed (its IDSPRAW, and in buffer
// mode the workstation's BUF_ID), never a whole table; the filter texts the forms set apply over
// those rows. In buffer mode every query of the module has its SQL rewritten to the BUF_ twins
// right before it opens, so a report shown from the import buffer prints from the buffer tables.
//
// Sums ("SUM OF R1" ... in both modes) add amounts taken to the grosz: the server's NUMERIC sum,
// in the embedded mode a sum of whole grosze. A remark that is empty never reaches a remarks band.

#include "platform/db/datasets/SqlQuery.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace db {
class DataSet;
class DataSource;
class MemTable;
} // namespace db

namespace report {
class Report;
}

class TdtmDrukQV;

// A position data set of the printed report: the report's rows of one table, in an order, read when
// it opens. A detail (frD of frSumD ...) follows its master over the rows already read.
class TPozycjeWydruku : public db::SqlQuery {
    Q_OBJECT
public:
    TPozycjeWydruku(TdtmDrukQV* modul, const QString& nazwa, const QString& tabela, const QString& porzadek = QString());

    // The main table's name ("QVD2"); in buffer mode the data set reads its twin.
    const QString& Tabela() const { return m_tabela; }
    // The fields of the order ("IDSPRAW;DZIAL;ROZDZIAL;PAR;PAR4"); empty: the table's primary key.
    const QString& Porzadek() const { return m_porzadek; }
    // A condition the rows are read with besides the report's key ("STATUS = '1'"), where a filter
    // of the same meaning would drop the others anyway; empty: none.
    void UstawWarunekOdczytu(const QString& warunek);

protected:
    void masterChanged() override;
    bool acceptRecord(const db::Record& record) const override;
    bool viewCandidates(std::vector<db::Record*>& records) const override;

private:
    void PrzedOtwarciem();

    TdtmDrukQV* m_modul;
    QString m_tabela;
    QString m_porzadek;
    QString m_warunek;
    // The detail is selected at every move of its master, over all its rows: each row's group of
    // equal key values (IDSPRAW;DZIAL;ROZDZIAL ...) is found once per opening, so that a move
    // compares one number per row, and only the rows of the master's group are tried.
    void ZbudujGrupy();
    struct MiejsceRekordu {
        size_t pozycja;   // in allRecords() at the opening
        quint64 id;
    };
    QHash<QString, int> m_grupy;           // key values joined -> group
    std::vector<int> m_grupaRekordu;       // by record id - m_pierwszyRekord
    std::vector<std::vector<MiejsceRekordu>> m_rekordyGrup;   // by group, in the order of allRecords()
    quint64 m_pierwszyRekord = 0;
    int m_grupaMastera = -1;
    bool m_bezMastera = true;
};

// The filter routine of a remarks query: whether its current record prints.
using FiltrUwag = bool (TdtmDrukQV::*)(db::DataSet& zbior);

class TdtmDrukQV : public QObject {
    Q_OBJECT
public:
    explicit TdtmDrukQV(QObject* parent = nullptr);
    ~TdtmDrukQV() override;

    // ---- position data sets, each with its data source (frSrcD ...) -------------------------
    TPozycjeWydruku *frSumD, *frD, *frSumW, *frW;
    TPozycjeWydruku *frP, *frU;
    TPozycjeWydruku *frZ, *frZPW, *frZKZ, *frZKP, *frZZB, *frZJednostki;
    TPozycjeWydruku *frN, *frN21, *frN21B, *frZN2Z, *frZN2N, *frF;
    TPozycjeWydruku *frST, *frWS, *frUN, *frUZ, *frZS, *frFJ;
    TPozycjeWydruku *tblPRBZE, *tblPRBZF, *tblPRBZK, *tblPRBZP, *fND;
    db::DataSource *frSrcSumD, *frSrcD, *frSrcSumW, *frSrcW;

    // ---- queries -----------------------------------------------------------------------------
    db::SqlQuery* Query1;       // chapter totals of Rb-27S by section (SrcQry)
    db::SqlQuery* QueryW;       // the same of Rb-28S (SrcQryW)
    db::SqlQuery* QueryD_par;   // Rb-27S by paragraph group (SrcQryD_par)
    db::SqlQuery* QueryW_par;   // Rb-28S by paragraph group (SrcQryW_par)
    db::SqlQuery* qrUwagi;      // the remarks of the report (SrcUwagi)
    db::SqlQuery* qrBledy;      // the error rows of a report; the error list sets the text (SrcBledy)
    db::SqlQuery* qrRB;         // working query of the section fill
    db::SqlQuery* qryS_DDP;
    db::SqlQuery* qryBilA;
    db::SqlQuery* qryBilP;
    db::DataSource *SrcQry, *SrcQryW, *SrcQryD_par, *SrcQryW_par, *SrcUwagi, *SrcBledy;
    // The balance sheet with both sides on one row.
    db::MemTable* frBil;
    db::DataSource* frSrcBil;

    // On: the queries read the BUF_ twins; the opener of a buffered report sets both.
    bool TrybBufora = false;
    int IdBufora = 0;
    // The report table of the current preparation ("QVD2", "BUF_QVRB30" ...).
    QString TabelaSprawozdania;

    // ---- preparations ------------------------------------------------------------------------
    // The IDSPRAW of the report being printed: the current version of the report module in use.
    int IdSprawozdania() const;
    void PrzygotujWydrukD();
    void PrzygotujWydrukW();
    // The remarks of any other report type (balance types with their positions).
    void PrzygotujUwagi();
    void PrzygotujUwagiRB3x();

    // ---- sections of the establishment and fund reports ----------------------------------------
    // The section table of that name ("frRB30G", "frRB33XRAZEM"), or none.
    db::MemTable* TabelaSekcji(const QString& nazwa) const;
    // Fills the sections of the current report in their order; the flag: the 2005 layout.
    void WypelnijRB30(bool postac2005);
    void WypelnijRB31(bool postac2005);
    // Rb-32, and Rb-34 into the Rb-32 tables when the report in use is an Rb-34.
    void WypelnijRB32();
    void WypelnijRB33(bool postac2005);
    void ZamknijRB30(bool postac2005);
    void ZamknijRB31(bool postac2005);
    void ZamknijRB32();
    void ZamknijRB33(bool postac2005);
    // One section: KOD the letter, kod the row code ("" a whole section, "RAZEM" for the special
    // Rb-33 totals), specjalna the Rb-33 X and Y sections.
    void WypelnijSekcje(const QString& KOD, const QString& kod, bool specjalna);
    void PrzepiszSekcje(db::MemTable* sekcja);
    void ZamknijSekcje(const QString& KOD, const QString& kod);

    // ---- remarks filtered record by record (server mode) --------------------------------------
    // Slot "RBZZA", "RBZZB" or any other name (the main slot). A failure is reported and printing
    // goes on unfiltered.
    void UwagiBlobInitOpen(db::SqlQuery* uwagi, const QString& nazwa, FiltrUwag filtr);
    void UwagiBlobCloseFree();
    bool qryUwagiBlobRB3xFilterRecord(db::DataSet& zbior);
    bool qryUwagiBlobRB50FilterRecord(db::DataSet& zbior);
    bool qryUwagiBlobRBZZFilterRecord(db::DataSet& zbior);
    bool qryUwagiBlobRBZZduFilterRecord(db::DataSet& zbior);
    // The query held in a slot (tests).
    db::SqlQuery* ZapytanieSlotu(const QString& nazwa) const;

    // ---- CSV ---------------------------------------------------------------------------------
    // The file-name stem + "_20" + year and the period's part ("Rb-27S_2019_kwartal_2", "Rb-28S_2019-VII").
    static QString NazwaPlikuCSV(const QString& rdzen, const QString& rok, const QString& okres);
    // Exports the report through the CSV template to a chosen file (Windows-1250, ";", CR LF); the
    // form's own template is loaded again in any case. False: cancelled, no template, or failed.
    bool EksportDoCSV(report::Report& raport, const QString& szablonFormy, const QString& szablonCSV, const QString& rdzen);

    // The table of the type for this preparation: its BUF_ twin in buffer mode.
    QString TabelaTypu(const QString& typ) const;
    // A table as this module reads it: in buffer mode its BUF_ twin, when it has one.
    QString TabelaOdczytu(const QString& tabela) const;
    bool CzytaBufor(const QString& tabela) const;
    // " AND [alias.]BUF_ID = :BUF_ID" in buffer mode, else empty; and its parameter.
    QString WarunekBufora(const QString& alias = QString()) const;
    void UstawParametrBufora(db::SqlQuery* q) const;

private:
    void Query1BeforeOpen(db::DataSet& zbior);
    void qryRxBeforeOpen(db::DataSet& zbior);
    void qrRBBeforeClose(db::DataSet& zbior);
    void UstawUwagi(const QString& sql);
    bool FiltrujUwagiKluczem(db::DataSet& zbior, const QString& slot, const QString& klucze, const QString& funkcja);
    void WypelnijRaport(const QString& raport, const QString& typ, bool postac2005);
    void ZamknijRaport(const QString& raport, const QString& typ, bool postac2005);
    void UtworzSekcje();

    QHash<QString, db::MemTable*> m_sekcje;   // key: upper-case name
    QHash<QString, QPointer<db::SqlQuery>> m_sloty;
};

// The single instance, or none.
extern TdtmDrukQV* dtmDrukQV;

// Makes the module when it does not exist yet (hourglass meanwhile). A failure shows
// "Niepowodzenie przy dostępie do wydruków sprawozdań!" and answers false.
bool UtworzModulWydrukow();
// Frees the module. A failure shows "Niepowodzenie przy zwalnianiu zasobów modułu wydruku
// sprawozdań" and answers false.
bool ZwolnijModulWydrukow();
