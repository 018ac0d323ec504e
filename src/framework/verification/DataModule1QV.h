#pragma once
// The verification module: checks one stored version of one report against the rules of the rule
// dictionary (functions of the rule scripts), writes the errors into QVBLEDY (BUF_QVBLEDY in buffer
// mode) and the counters CountB / CountI / CountO into the report header. It also runs the special
// functions of specjalneQV.pas and carries the error container BledyOnline.
//
// The scripts reach the module as the object "DataModule1QV" and its components by name. One run
// is one transaction on DBi_QV: the old errors, the new ones and the counters are written whole or
// not at all; a run that cannot be done (a script that does not compile, a failing rule, a rule
// stopped by its script's time or memory limit) answers false.

#include "platform/db/datasets/KeptQuery.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TBlady;

namespace db {
class Connection;
class DataSet;
class DataSource;
class MemTable;
class SqlQuery;
class StableColumnsScope;
class TransactionRun;
} // namespace db

namespace script {
class DataSourceObject;
class Interpreter;
class ObjectGroup;
} // namespace script

class TDataModule1QV : public QObject {
    Q_OBJECT
public:
    explicit TDataModule1QV(QObject* parent = nullptr);
    ~TDataModule1QV() override;

    // ---- components (the scripts see them by these names) ------------------------------------
    db::MemTable* SystemTable;
    db::DataSource* SystemDS;
    db::MemTable* Tabela_Wyniki;
    db::SqlQuery* WstawBledy;
    db::SqlQuery* Test;
    db::SqlQuery* Test1;
    db::SqlQuery* Test2;
    db::SqlQuery* Dzialy;
    db::SqlQuery* Rozdzialy;
    db::SqlQuery* Paragr_D;
    db::SqlQuery* Paragr_W;
    db::SqlQuery* Kontr;
    db::SqlQuery* Wybierz_Aktualny;
    db::SqlQuery* BledyZap;
    db::SqlQuery* BledyZapOnLine;
    // The rules of the run (rule selection), positioned on the rule being run.
    db::SqlQuery* BledyZapForm;
    TBlady* BledyOnline;

    // The data sources of the report rows, bound by the caller (D2 ... ZN2N).
    db::DataSource* D2;
    db::DataSource* W2;
    db::DataSource* F2;
    db::DataSource* N2;
    db::DataSource* N21;
    db::DataSource* N21B;
    db::DataSource* P2;
    db::DataSource* U2;
    db::DataSource* Z2;
    db::DataSource* Z2KP;
    db::DataSource* Rb30;
    db::DataSource* Rb31;
    db::DataSource* Rb32;
    db::DataSource* Rb33;
    db::DataSource* PRBN;
    db::DataSource* PRBZ;
    db::DataSource* PRBZF;
    db::DataSource* BILJ;
    db::DataSource* ST;
    db::DataSource* FJ;
    db::DataSource* ZS;
    db::DataSource* WS;
    db::DataSource* UN;
    db::DataSource* UZ;
    db::DataSource* ZN2;
    db::DataSource* ZN2N;

    // The stored rows of one IDSPRAW (parameter :IDSPRAW).
    db::SqlQuery* qrBl_D;
    db::SqlQuery* qrBl_W;
    db::SqlQuery* qrBl_F;
    db::SqlQuery* qrBl_Z;
    db::SqlQuery* qrBl_ZKP;
    db::SqlQuery* qrBl_P;
    db::SqlQuery* qrBl_U;
    db::SqlQuery* qrBl_N;
    db::SqlQuery* qrBl_N21;
    db::SqlQuery* qrBl_N21B;
    db::SqlQuery* qrBl_PRBN;
    db::SqlQuery* qrBl_PRBZ;
    db::SqlQuery* qrBl_PRBZF;
    db::SqlQuery* qrBl_BILJ;
    db::SqlQuery* qrBl_ST;
    db::SqlQuery* qrBl_FJ;
    db::SqlQuery* qrBl_ZS;
    db::SqlQuery* qrBl_WS;
    db::SqlQuery* qrBl_UN;
    db::SqlQuery* qrBl_UZ;
    db::SqlQuery* qrBl_ZN2;
    db::SqlQuery* qrBl_ZN2N;

    // The special functions valid for the current period and unit kind (TYPSPR "ZZZZ").
    db::SqlQuery* rxqrBledyFunSpec;
    db::DataSource* srcBledyFunSpec;

    // ---- state of a run (set by the caller before SprawdzFormularz) --------------------------
    QString ROK;     // year of the report as its header keeps it ("11")
    QString OKRES;   // period code of the report
    QPointer<QProgressBar> ProgressBar;
    int BUF_ID = 0;  // the workstation's buffer slice, used in buffer mode

    // ---- binding the report rows -------------------------------------------------------------
    // The data source of a row set by its name ("D2", "Z2KP", "PRBN" ...), nullptr when unknown.
    db::DataSource* Zrodlo(const QString& nazwa) const;
    // Binds a row set (nullptr unbinds it); the scripts see the new data set at once.
    void PowiazZrodlo(const QString& nazwa, db::DataSet* dane);
    // The stored-row query of a report type ("D", "PRBZ" ...), nullptr when the type has none.
    db::SqlQuery* ZapytanieWierszy(const QString& typ) const;
    // The text of a stored-row query: the rows of one IDSPRAW (:IDSPRAW) of a report table by year
    // and period, then the given columns; QVPRBZE with the columns of QVPRBZF beside it. With bufor
    // the buffer twins, rows of one slice (:BUF_ID).
    static QString TekstWierszy(const QString& tabela, const QString& porzadek, const QString& podtyp, bool bufor);
    // Opens the stored-row queries of a report type on one IDSPRAW and binds them to their data
    // sources (for PRBZ also PRBZF); false when the type has none.
    bool PowiazZapisaneWiersze(const QString& typ, int idSpraw);

    // ---- runs --------------------------------------------------------------------------------
    // Verifies one report version. idVek / idQv 0: those of the current state MemMain. False when
    // the run found an erroneous row, a hook answered "BLAD", or the run could not be done (then
    // nothing of it is stored).
    bool SprawdzFormularz(int IdSpraw, const QString& Formularz, const QString& Sprawozdanie, const QString& Kto,
                          const QString& sciezkaSkryptu, int IdVek, int IdQv);
    // Whether the scripts failed to compile in this module: every run answers false then.
    bool SkryptyBledne() const { return m_skryptyBledne; }
    // Whether the last SprawdzFormularz could not be done (scripts, a failing rule, the database):
    // its false is then no verdict, and the header keeps the counters of an older run.
    bool PrzebiegNieWykonany() const { return m_przebiegNieWykonany; }

    // Buffer mode: errors into BUF_QVBLEDY with BUF_ID, counters into BUF_QVSPRAWOZD, the rules'
    // and the module's queries read the BUF_ twins.
    void UstawTrybBufora(bool wlacz);
    bool TrybBufora() const { return m_trybBufora; }

    // Opens the list of special functions (rxqrBledyFunSpec) for the current state MemMain.
    void OtworzFunkcjeSpecjalne();
    // Runs the special function of the list's current row from the script of this file name.
    bool PoliczFunkcjeSpecjalna(const QString& sciezka);

    // The rule scripts' folder: the data folder shipped with the program (KatalogDanychProgramu)
    // unless set.
    static void UstawKatalogSkryptow(const QString& katalog);
    static QString KatalogSkryptow();
    // The running time and the memory one call of a rule script may take, with the statements it
    // runs (0: the interpreter's own limits); for the scripts a module loads afterwards.
    static void UstawLimitySkryptow(qint64 czasMs, qint64 pamiecBajtow);

    // The file of a script: the file name of the path looked up (case-insensitively) in the
    // scripts' folder; empty when there is none.
    static QString PlikSkryptu(const QString& sciezka);

    // The steps of a run (public for the tests of each step).
    bool PoliczSpecjalnie(const QString& typ, const QString& kto);
    bool SprawdzWiersze(const QString& typ, const QString& kto, db::DataSet& wiersze);
    // Checks the current row of the type's rows against every rule; true when a rule found an error.
    bool SprawdzWiersz(const QString& typ, const QString& kto);
    // Writes one answer of a row function for the rule BledyZapForm stands on.
    void ZapiszBlad(const QString& typ, const QString& kto, const QString& wynik);
    struct Wynik {
        double Lewa = 0;
        double Prawa = 0;
        QString Operator;
        QString Zrodlo;
    };
    // Splits "lewa#prawa#operator#zrodlo" (a side that does not convert is 0).
    static Wynik RozbierzWynik(const QString& tekst);

private:
    struct ZrodloSkryptu {
        db::DataSource* zrodlo;
        std::shared_ptr<script::DataSourceObject> obiekt;
    };
    // One error as it is inserted.
    struct Blad {
        QString Form, Pole, Algorytm, Opis, Operator, Status, Dzial, Rozdzial, Par, Kto, Zrodlo, Przekaz, PoleOpis,
            Funkcja, Typ;
        int Kolejn = 0;
        int IdSpraw = 0;
        double Roznica = 0, Lewa = 0, Prawa = 0;
    };
    enum class RodzajPrzebiegu { Zbiorowy, Wierszowy, Brak };

    db::SqlQuery* NoweZapytanie(const QString& nazwa, db::Connection* baza, const QString& sql = QString());
    void UtworzKomponenty();
    void UtworzZapytaniaWierszy();
    void SynchronizujZrodla();
    void PrzedOtwarciem(db::DataSet& ds);
    // The module's objects and the limits of the scripts' calls.
    void ZarejestrujObiekty(script::Interpreter& interpreter);
    // The rules of both dictionaries under one condition, ordered by POLEOPIS, KOLEJN.
    static QString TekstRegul(const QString& warunek);
    static QString TekstRegulFormularza();
    static QString TekstFunkcjiSpecjalnych();
    static RodzajPrzebiegu RodzajTypu(const QString& typ);

    bool WczytajSkrypty(const QString& sciezkaSkryptu);
    void OtworzRegulyFormularza(const QString& typ, const QString& sprawozdanie);
    void WypelnijSystemTable(int idSpraw, const QString& sprawozdanie, int idVek, int idQv);
    bool CzyFunkcjaIstnieje(const QString& nazwa) const;
    // Calls the function in the caller's script, then in definicjaTeravo.pas, where it exists; the
    // last answer counts.
    QString WywolajFunkcje(const QString& nazwa, const QString& argument, bool zArgumentem);
    // The script whose answer counts for the function (the one WywolajFunkcje calls last).
    script::Interpreter& SkryptFunkcji(const QString& nazwa) const;
    void ZerujLiczniki();
    // Adds one error of the rule type to the counters of SystemTable.
    void Policz(const QString& typ);
    void UstawPasek(int maksimum);
    void PrzesunPasek();
    // The writes of a run: the old errors of the version go, errors come, the counters are set.
    QString TabelaZapisu(const QString& tabela) const;
    void UsunBledy();
    void WstawBlad(const Blad& blad);
    void ZapiszLiczniki(const QString& typ);
    // Runs a write of the run with its values, the statement kept prepared for its text.
    void Zapisz(db::KeptQuery& polecenie, const QString& sql, const QVariantList& wartosci);
    void ZwiazParametryZSystemTable(db::SqlQuery& q);
    Blad BladReguly(const QString& kto) const;

    std::unique_ptr<script::Interpreter> m_skrypt;
    std::unique_ptr<script::Interpreter> m_skryptTeravo;
    std::unique_ptr<script::Interpreter> m_skryptSpecjalny;
    std::shared_ptr<script::ObjectGroup> m_obiekt;
    std::shared_ptr<TBlady> m_blady;
    std::vector<ZrodloSkryptu> m_zrodla;
    QStringList m_zapytaniaBufora;
    // The texts of the queries rewritten for the buffer: before and after, by query name.
    QHash<QString, std::pair<QString, QString>> m_tekstyPrzedBuforem;
    // The tables a buffered run writes to, found once per run.
    mutable QHash<QString, QString> m_tabeleZapisu;
    std::unique_ptr<db::SqlQuery> m_wstawienie;
    QString m_tabelaWstawienia;
    // Within a series (SeriaPrzebiegow) the insert is kept from one run to the next; outside it
    // each run prepares its own.
    bool m_wSerii = false;
    friend class SeriaPrzebiegow;
    db::KeptQuery m_usuniecieBledow, m_zapisLicznikow;
    bool m_skryptyWczytane = false;
    bool m_skryptyBledne = false;
    bool m_trybBufora = false;
    // A rule of the set-based run failed: the run is rolled back.
    bool m_regulaBledna = false;
    bool m_przebiegNieWykonany = false;
    int m_idSpraw = 0;
    int m_bledyPrzebiegu = 0;
};

// Runs of the module over many reports (a set's verification), for as long as it lives. Each
// report is still verified in its own transaction, but on the server the transaction lives on
// from one report to the next on both connections (db::TransactionRun: the set reads the
// database as it stood when the series began, with what the series wrote), so every rule's text
// is prepared and described once for the whole set instead of once a report. The rules are those
// of the series' start: each report type's selection of them is read once.
class SeriaPrzebiegow {
public:
    explicit SeriaPrzebiegow(TDataModule1QV* modul);
    ~SeriaPrzebiegow();
    SeriaPrzebiegow(const SeriaPrzebiegow&) = delete;
    SeriaPrzebiegow& operator=(const SeriaPrzebiegow&) = delete;

private:
    QPointer<TDataModule1QV> m_modul;
    std::vector<std::unique_ptr<db::TransactionRun>> m_transakcje;
    std::vector<std::unique_ptr<db::StableColumnsScope>> m_kolumny;
};

// The single module, created by UtworzModulBledow and freed by ZwolnijModulBledow.
extern TDataModule1QV* DataModule1QV;

bool UtworzModulBledow();
bool ZwolnijModulBledow();
