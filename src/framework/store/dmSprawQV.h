#pragma once
// The report data-module base: the versions of the open report (MemSprawozd), its signatories,
// parameters and remarks, the unit's list of report instances, the classification dictionaries of
// the period, and the operations that create, load and save versions and their rows. Every report
// family descends from it; the plain instance dtmSprawQV serves work that needs versions only.
//
// Every operation that writes runs in one transaction on DBi_QV (joining one already running there),
// so a failure leaves nothing half-written; failures are reported through ZglosBlad and answered in
// the operation's own form (False, 0 or -1).

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class QMenu;
class QWidget;

namespace db {
class Connection;
class DataSet;
class DataSource;
class MemTable;
class SqlQuery;
class SqlTable;
class TransactionRun;
} // namespace db

namespace sprawqv {
class PoleceniaSerii;
}

// The identity of one report: unit, period, type, subtype and partial number.
struct IdentyfikacjaSprawozdania {
    QString Typ;
    int IdVek = 0;
    int IdQv = 0;
    QString Rok;
    QString Okres;
    int Okres2 = 0;
    int Podtyp = 0;
    int Czast = 0;
};

class TdtmSprawQV : public QObject {
    Q_OBJECT
public:
    explicit TdtmSprawQV(QObject* parent = nullptr);
    ~TdtmSprawQV() override;

    // ---- data sets -------------------------------------------------------------------------
    db::MemTable* MemSprawozd;
    db::DataSource* SrcSpraw;
    db::SqlQuery* rxqrSpraw;
    db::SqlQuery* rxqrUpdate;
    db::SqlQuery* rxqrSelect;
    db::SqlQuery* rxqrWczytanie;
    // Kept for the names the other modules use; the operations here reach these tables by their keys
    // instead of reading them whole.
    db::SqlTable* tblQVSprawAkt;
    db::SqlTable* QV_SPRAWOZD;
    db::SqlTable* TblZap;
    db::SqlQuery* rxqrQVSprawPlan;
    db::DataSource* SrcSprawPlan;
    db::SqlQuery* rxqrS_CzesciB;
    db::SqlQuery* rxqrS_Dzial;
    db::SqlQuery* rxqrS_Rozdz;
    db::SqlQuery* rxqrS_ParD;
    db::SqlQuery* rxqrS_ParW;
    db::SqlQuery* rxqrS_ParD4;
    db::SqlQuery* rxqrS_ParW4;
    db::SqlQuery* rxqrS_GRPAR;
    db::SqlQuery* QVSPRAWOZDpodpisy;
    db::MemTable* MemSprawozdPodpisy;
    db::SqlQuery* QVDOP;
    db::MemTable* MemSprawozdparams;
    db::SqlQuery* rxqrUwagi;
    db::MemTable* MemUwagi;
    db::DataSource* SrcUwagi;
    db::SqlQuery* QVSPRAWOZDEPODPIS;
    QMenu* CloseMenu;

    // ---- fields ----------------------------------------------------------------------------
    // The control sum of the last save asked for it, kept in whole grosze.
    double SumaKontrolna() const { return double(m_sumaGroszy) / 100.0; }
    qint64 SumaKontrolnaGroszy() const { return m_sumaGroszy; }
    void ZerujSumeKontrolna() { m_sumaGroszy = 0; }
    bool NazwyCzesci = false;
    bool TrybBufora = false;
    int IdBufora = 0;
    short TrybPowtorzen = 2;
    bool PodwojnaKlasyfikacja = false;
    bool DrukujPodpisy = false;
    // What a new module starts with: on when this is set or the configuration's [Druk]
    // DrukujPodpisy (KonfiguracjaSzkieletu.h) is on.
    static bool DomyslneDrukujPodpisy;
    // The setting as it stands now (the approval wizard reads it, not the module's flag).
    static bool DrukujPodpisyWKonfiguracji();
    QPointer<QWidget> OknoZamykane;
    bool* FlagaZapisuOkna = nullptr;

    // ---- virtual operations ----------------------------------------------------------------
    virtual bool WczytajPozycje(const QString& typ, int idSpraw);
    virtual bool ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok,
                               const QString& okres, int okres2, bool sumaKontrolna);
    virtual bool OtworzPlan(const QString& typ, int idVek, int idQv, const QString& rok, const QString& okres, int okres2);
    virtual bool OtworzRozdzialy(const QString& typ);
    virtual bool PrzepiszZPoprzedniego(int idVek, int idQv, const QString& rok, const QString& okres, int okres2,
                                       const QString& typ, int podtyp, int czast);
    virtual void SumujCzastkowe(const QString& typ, int idVek, int idQv, const QString& rok, const QString& okres, int okres2);
    virtual bool PoprzedniOkres(int idVek, int idQv, const QString& rok, const QString& okres, int okres2, const QString& typ,
                                int podtyp, QString& poprzedni, int czast);
    virtual void DisableTabele() {}
    virtual void EnableTabele() {}
    virtual void NazwaJednostki(int idQv, QString& tekst);
    virtual bool OtworzBilans(int idQv, const QString& typ, int podtyp);
    // The latest version of another unit's report of the last versions' period, partial report czast,
    // loaded into the header's current row and the rows; false when it has none or only a placeholder.
    bool OtworzOstatniaWersje(int idQv, const QString& typ, int podtyp, int czast);
    virtual db::DataSource* PodajZrodlo(const QString& typ);
    virtual bool EPodpisyOtworz(int idSpraw);
    virtual void EPodpisyZamknij();
    virtual bool EPodpisyCzyJest(int idSpraw);

    // ---- versions --------------------------------------------------------------------------
    int UtworzWersje(const QString& typ, int idVek, int idQv, const QString& rok, const QString& okres, int okres2,
                     int podtyp, bool tylkoNowe, int czast);
    // UtworzWersje for a caller whose whole change stands or falls together (the placeholders of a
    // period being opened): a failure is thrown to the caller instead of being reported here.
    int UtworzWersjeRzucajac(const QString& typ, int idVek, int idQv, const QString& rok, const QString& okres, int okres2,
                             int podtyp, bool tylkoNowe, int czast);
    int UtworzWersjeBiezacej(const QString& typ, int czast);
    int WczytajWersjeJednostki(const QString& typ, int idVek, int idQv, const QString& rok, const QString& okres,
                               int okres2, int czast);
    int WczytajWersje(const QString& typ, int czast);
    bool ZapiszNaglowki();
    bool InicjujWersje(const QString& typ, int idVek, int idQv, const QString& rok, const QString& okres, int okres2,
                       int podtyp, int czast);
    int PodajPodtyp(const QString& typ);
    bool CzyTypWymagany(int idVek, int idQv, int okres2, const QString& okres, const QString& rok, const QString& typ);
    bool WczytajSprawozdanie(const QString& typ);
    bool ZapiszSprawozdanie(const QString& typ, bool sumaKontrolna);

    class PoleceniaWersji;
    // A run of UtworzWersje calls inside the caller's transaction on BazaSprawozdan() (the
    // placeholders of a period): while it lasts the calls keep their statements prepared and read
    // PARAMS, the period's units and its report types once; the caller changes none of those
    // meanwhile. It must end before that transaction does, which
    // releases every statement it prepared; made outside a transaction, or once that transaction
    // has ended, it changes nothing.
    class SeriaWersji {
    public:
        explicit SeriaWersji(TdtmSprawQV* modul);
        ~SeriaWersji();
        SeriaWersji(const SeriaWersji&) = delete;
        SeriaWersji& operator=(const SeriaWersji&) = delete;

    private:
        TdtmSprawQV* m_modul;
        PoleceniaWersji* m_poprzednia = nullptr;
        std::unique_ptr<PoleceniaWersji> m_polecenia;
    };

    // A run of carry-overs from earlier periods (the units of a period being opened): while it
    // lasts the carry-over calls on BazaSprawozdan() keep their statements prepared and only bind
    // their values again. Each call keeps its own transaction; on the server they follow one
    // another in one kept server transaction (db::TransactionRun), so the statements stay prepared
    // there too.
    class SeriaPrzepisan {
    public:
        explicit SeriaPrzepisan(TdtmSprawQV* modul);
        ~SeriaPrzepisan();
        SeriaPrzepisan(const SeriaPrzepisan&) = delete;
        SeriaPrzepisan& operator=(const SeriaPrzepisan&) = delete;

    private:
        TdtmSprawQV* m_modul;
        sprawqv::PoleceniaSerii* m_poprzednia = nullptr;
        std::unique_ptr<db::TransactionRun> m_transakcje;
        std::unique_ptr<sprawqv::PoleceniaSerii> m_polecenia;
    };

    // The reads of a walk over many units' current versions (SeriaOstatnichWersji.h).
    class SeriaOstatnichWersji;

    // ---- life cycle --------------------------------------------------------------------------
    // Approves a version: DATAZAK today, Stamp the control code of the header's values and
    // SumaKontrolna, the pointer takes the version's DAT_SKW. The type takes no part.
    bool ZatwierdzWersje(const QString& typ, int idSpraw);
    bool ZatwierdzBiezace(const QString& typ);
    // The next version of a report whose versions are all approved, holding the rows in memory
    // (a partial D/W report gives its approved main report a correction first); 0 when refused.
    int UtworzKorekte(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                      int okres2, int podtyp, int czast);
    int UtworzKorekteBiezacego(const QString& typ);
    void OtworzKorekteGlownego(const QString& typ, int idVek, int idQv, const QString& rok, const QString& okres);
    // Deletes one unsent version with its rows and satellites; the pointer falls back to the
    // highest remaining version, or a placeholder replaces a report left without one.
    bool UsunSprawozdanie(int idSpraw, int czast);
    // Reopens an approved version after the user's consent (DATAZAK and Stamp empty, its electronic
    // signatures and XML removed).
    bool CofnijZatwierdzenie(int idSpraw);
    bool WczytajParametry(int idSpraw, const QString& typ);
    bool ZapiszParametry(int idSpraw);
    // The signatories of a version (-2: the current row's) in MemSprawozdPodpisy; loading stores the
    // unit's QVDOP names for an open version without any.
    bool QVSprawozdPodpisyWczytaj(int idSpraw);
    bool QVSprawozdPodpisyZapisz(bool zamknijZapytanie, int idSpraw);
    // The tables holding rows of one version of a type: the data table, the signatories, the type's
    // further tables, the errors, then the remarks, parameters, XML and electronic signatures.
    static QStringList TabeleWersji(const QString& typ);
    // Deletes the version's rows of every table of TabeleWersji and its header, inside the caller's
    // transaction on baza; raises on failure.
    static void UsunWierszeWersji(db::Connection* baza, const QString& typ, int idSpraw);
    // Brings the rows in memory up to the positions valid in the period before a correction is written
    // (the fund-changes and profit-and-loss families); the number of positions changed.
    virtual int AktualizujPozycje(const QString& rok, const QString& okres, int okres2);

    // ---- rows ------------------------------------------------------------------------------
    bool WczytajTabele(int idSpraw, db::MemTable* pamiec, const QString& kod);
    bool WczytajWiersz(int idSpraw, db::MemTable* pamiec, const QString& kod);
    bool ZapiszTabele(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                      int okres2, db::MemTable* pamiec, const QString& usun, const QString& wstaw, bool sumaKontrolna);
    bool ZapiszWiersz(int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2,
                      db::MemTable* pamiec, const QString& usun, const QString& wstaw, bool sumaKontrolna);
    bool ZapiszTabelePRB(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                         int okres2, db::MemTable* pamiec, const QString& usun, const QString& wstaw, bool sumaKontrolna);
    bool ZapiszWierszPRB(int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2,
                         db::MemTable* pamiec, const QString& usun, const QString& wstaw, bool sumaKontrolna);
    QString PodajZapytanieWczytania(const QString& kod) const;
    // The remarks of a version: loaded into MemUwagi by IDU, saved by replacing them (inside the
    // save's transaction).
    bool WczytajUwagi(int idSpraw);
    bool ZapiszUwagi(int idSpraw);
    // The one remarks row of the position reports (Rb-N, Rb-ZN) and the one-row reports (Rb-PDP):
    // with MemUwagi empty nothing is written and the stored row stays; else the stored row is
    // replaced by one row of the last record of MemUwagi, with the unit's codes of the period and
    // the report type in TYPSPR. Inside the caller's transaction; a failure (the delete's as well) is
    // reported and answered false, so the caller's save fails.
    bool ZapiszUwagi(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2);

    // ---- carry-over, lists, names, dictionaries --------------------------------------------
    bool PrzepiszWykazSprawozdan(int idVek, int idQv, const QString& rok, const QString& okres, int okres2);
    bool PrzepiszWykazTypu(int idVek, int idQv, const QString& nowyRok, const QString& nowyOkres, int noweOkres2,
                           const QString& staryRok, const QString& staryOkres, int stareOkres2, const QString& typ);
    // Whether a type is due in a period code for the supervising unit's kind; the main window sets
    // its own list of the period's types, else QVS_TYPOKR is read for MemMain's TYPVEK (with the
    // statements of a run when one is given).
    static void UstawCzyTypWOkresie(std::function<bool(const QString& typ, const QString& okres)> sprawdz);
    static bool CzyTypWOkresie(db::Connection* baza, const QString& typ, const QString& okres,
                               sprawqv::PoleceniaSerii* seria = nullptr);
    bool OtworzPlanBiezacy(const QString& typ);
    void WylaczNazwyCzesci();
    void WlaczNazwyCzesci();
    void PodajPelnaNazwe(QString& tekst);
    void PodajNazweCzastkowego(int czast, QString& tekst);
    bool OtworzDzialy();
    bool OtworzRozdzialyDzialu(const QString& dzial);
    bool OtworzGrupyParagrafow();
    bool OtworzParagrafyDochodow(const QString& rodzaj);
    bool OtworzParagrafyWydatkow(const QString& rodzaj);
    bool OtworzParagrafyDochodow4();
    bool OtworzParagrafyWydatkow4();

    // The close menu's items.
    void Zamknijizapiszzmiany1Click();
    void Zamknijbezzapisywaniazmian1Click();

    // The connections the module works on (DBi_QV: versions and rows; DB_QV: dictionaries).
    db::Connection* BazaSprawozdan() const;
    db::Connection* BazaSlownikow() const;
    // A read table of the module: its BUF_ twin while TrybBufora.
    QString TabelaOdczytu(const QString& tabela) const;
    // The condition and parameter that restrict a read to the slice while TrybBufora ("" outside).
    QString WarunekBufora(const QString& alias = QString()) const;
    void UstawParametrBufora(db::SqlQuery* q) const;

protected:
    // A walk over many units' current versions starts, with the keys of the versions it will load
    // in its order, or ends (null): a family that reads its rows by statements of its own may read
    // them for many versions at a time meanwhile.
    virtual void UstawWersjeSerii(const QList<int>* wersje) { (void)wersje; }
    // Adds the amounts of the memory table's current row (its floating fields of these indexes:
    // the table's own columns after UWAGI) into the control sum, each to the grosz.
    void DodajDoSumyKontrolnej(const db::DataSet& pamiec, const QList<int>& pola);
    // Whether the version with this key is approved (DATAZAK after 1999-01-01), read in the table.
    bool CzyZatwierdzona(int idSpraw);
    // The version's rows of a family's own position table (one of the program's names), in the
    // given order then IDD, copied as WczytajTabele copies them.
    bool WczytajWierszeTabeli(int idSpraw, db::MemTable* pamiec, const QString& tabela, const QString& porzadek = QString());
    // A family's load of a version's rows: `wczytaj` runs, and a throw is reported under `funkcja`
    // as a failed load. Where `nieudane` is given it keeps the key of the version whose load failed
    // (a good load of that version clears it), so that a save never writes such rows over the
    // stored ones.
    bool WczytajWRamie(int idSpraw, const QString& funkcja, const std::function<bool()>& wczytaj, int* nieudane = nullptr);
    // A family's save of a version's rows: the control sum zeroed, one transaction (joining a
    // running one), nothing written for an approved version, then `zapisz` and the commit.
    // `zapisz` answers false when one of its writers failed (that writer has reported it); a throw
    // is reported under `funkcja`. A failed save leaves the control sum at zero.
    bool ZapiszWRamie(int idSpraw, const QString& funkcja, const std::function<bool()>& zapisz);

private:
    bool ZapiszWierszeTabeli(bool publicznyDlug, bool wieleWierszy, const QString& typ, int idSpraw, int idVek, int idQv,
                             const QString& rok, const QString& okres, int okres2, db::MemTable* pamiec, const QString& usun,
                             const QString& wstaw, bool sumaKontrolna);
    bool WczytajWiersze(int idSpraw, db::MemTable* pamiec, const QString& kod, bool jedenWiersz);
    bool WczytajWiersze(int idSpraw, db::MemTable* pamiec, const QString& sql, const QString& kod, bool jedenWiersz);
    int UtworzWersjeWTransakcji(const IdentyfikacjaSprawozdania& s, bool tylkoNowe);
    int UtworzWersjeZ(PoleceniaWersji& p, const IdentyfikacjaSprawozdania& s, bool tylkoNowe);
    bool InicjujWersjeWTabelach(const IdentyfikacjaSprawozdania& s);
    // The placeholder idSpraw (its current version just read as -1) becomes version 0; its DAT_SKW.
    QDate InicjujZaslepke(const IdentyfikacjaSprawozdania& s, int idSpraw);
    void WypelnijMemSprawozd(db::DataSet& naglowki);
    void KopiujNaglowek(const db::DataSet& naglowek);
    // The source version of a carry-over (its IDSPRAW, 0: none) and its period code.
    int SzukajZrodla(const IdentyfikacjaSprawozdania& cel, QString* okresZrodla);
    int SzukajZrodlaWgListy(const IdentyfikacjaSprawozdania& cel, QString* okresZrodla, bool* zbiorcze);
    // dataSkw: the target header's DAT_SKW when the caller has just written it (else it is read).
    int PrzepiszWiersze(const QString& typ, const IdentyfikacjaSprawozdania& cel, int idZrodla, int idCelu, const QVariant& dataSkw);
    void SprawdzKlasyfikacje(const QString& typ, int idCelu);
    // The unit's codes (REGON ... PT) of the target's period; none without its QVOBS row there.
    QVariantList KodyJednostki(const IdentyfikacjaSprawozdania& cel);

public:
    // The classification check of a version carried over: for each group of its rows, one statement
    // counting the rows (ILE) and those whose codes the dictionaries hold on the period's last day
    // (WAZNE; parameters :IDSPRAW, :DZIEN and, where Gpw is given, :GPW); rodzaj is the unit kind's pattern.
    struct KontrolaKlasyfikacji {
        QString Liczby;
        QString Gpw;
    };
    static QList<KontrolaKlasyfikacji> ZapytaniaKontroliKlasyfikacji(const QString& typ, const QString& rodzaj);
    // The carry-over's look-ups of its source, by the earlier list rows of the type (parameters
    // :ID_VEK, :ID_QV, :TYPSPR, :ROK, :OKRES and the columns that tell the type's reports apart),
    // and, in a run, of the type's sources of every unit of the period at once (:TYPSPR, :ROK, :OKRES).
    static QString ZapytanieZrodlaWgListy(const QString& typ);
    static QString ZapytanieZrodelJednostekOkresu();
    // In a run: how many list rows of a type of the old period (:ROK, :KWARTAL, :OKRES2, :TYPSPR;
    // only VAL1 "0" when tylkoZerowe) each unit of the new period has (:NOWY_ROK, :NOWY_OKRES, :NOWE_OKRES2).
    static QString ZapytanieWykazowJednostekOkresu(bool tylkoZerowe);

private:
    void rxqrQVSprawPlanCalcFields(db::DataSet& ds);
    // Stores the unit's QVDOP names as the signatories of the current version (key biezacy) when it has
    // none, and shows them in the live query; false when QVDOP cannot be read.
    bool ZapiszDomyslnePodpisy(int biezacy);

    qint64 m_sumaGroszy = 0;
    QString m_dzialRozdzialow;
    // The conditions of the last version read, which OtworzBilans repeats for another unit.
    IdentyfikacjaSprawozdania m_ostatnieWersje;
    // The statements of the series running on this module (owned by its SeriaWersji).
    PoleceniaWersji* m_seria = nullptr;
    // The statements of the carry-over run on this module (owned by its SeriaPrzepisan).
    sprawqv::PoleceniaSerii* m_przepisania = nullptr;
    // The walk over many units' current versions running on this module (SeriaOstatnichWersji).
    SeriaOstatnichWersji* m_ostatnie = nullptr;
    // NazwaJednostki's query, made at its first use.
    db::SqlQuery* m_nazwaJednostki = nullptr;
};

// The plain instance and the report module in use.
extern TdtmSprawQV* dtmSprawQV;
extern QPointer<TdtmSprawQV> dtmSprawAkt;

bool UtworzModulSprawozdan();
bool ZwolnijModulSprawozdan();
