#pragma once
// What the two archive writers share: the unit and report lists of a shipment (the selection
// statements by kind of export), the earlier shipments of the period, the plan list, the filter and
// display fields of the report list, the export loop over the units, the staging of the members
// and the pending shipment, which only ZapiszWysylke stores. TdtmArchQV (general archives) and
// TdtmArch_ZNQV (public-debt archives) give the differences through the virtual hooks.

#include "dispatch/EtapWysylki.h"
#include "dispatch/FormatArchiwum.h"
#include "core/users/PrawaJednostek.h"
#include "platform/db/datasets/DataSet.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace db {
class Connection;
class DataSet;
class SqlQuery;
} // namespace db

// A shipment staged by Eksportuj and not yet stored. The database learns of it only through
// ZapiszWysylke, after the delivery succeeded.
struct TWysylkaOczekujaca {
    // Kinds of export 1 to 3 are logged; a repeat (0) stages the logged versions and stores nothing.
    bool doZapisu = false;
    QString typ;            // ZDARZEN.TYP: "Eksp", "ExBJ", "ExZZ", "ExZN"
    QString rok;
    QString okres;
    int okres2 = 0;
    // One moment for the whole shipment: the members' DATAWYSLAN, then DATAWYSLANIA, DATA, TSTAMP.
    QDateTime znacznik;
    int wyslano = 0;
    int niezatwierdzone = 0;
    // The versions staged, in order (IDSPRAW), and among them those without DATAWYSLANIA.
    QList<int> sprawozdania;
    QList<int> bezDatyWyslania;
    // The current versions of the components of the Rb-3x summaries sent for the first time.
    QList<int> kaskada;
    // The units staged (ID_QV, ID_VEK), in order.
    QList<QPair<int, int>> jednostki;

    // "Eksport sprawozdań. Wysłano " + n + ", spr. nie zatw. " + m + "."
    QString Komentarz() const;
};

// The plan row of a subtype, as the filter, the display fields and the cascade read it.
struct TPlanPodtypu {
    QString val1;
    QString dzial;
    QString rozdzial;
    int ival4 = 0;
};

class TdtmArchWspolny : public QObject {
    Q_OBJECT
public:
    explicit TdtmArchWspolny(QObject* parent = nullptr);
    ~TdtmArchWspolny() override;

    // The units of the shipment (QVOBS rows of the period, by name), restricted to the signed-in
    // user's units.
    db::SqlQuery* rxqrVekObsEksp;
    // The reports of the current unit (its detail): the header columns, the display fields Typ1 and
    // Nazwa_QV; or, after WybierzSprawozdaniaOkresu, every report of the period.
    db::SqlQuery* rxqrSprawozdEksp;
    // Earlier shipments of the period and the reports of the one selected.
    db::SqlQuery* rxqrZdarzenEksp;
    db::SqlQuery* rxqrZdarzenSpr;
    // The plan rows of the main window's unit in the period (IVAL4 empty or not above 0).
    db::SqlQuery* rxqrSprawPlan;

    db::Connection* Baza() const;

    void WybierzJednostki(int rodzajEksportu);
    void WybierzSprawozdania(int rodzajEksportu, int rodzajSprawozdan);
    virtual void WybierzSprawozdaniaOkresu(int rodzajEksportu, int rodzajSprawozdan);
    void OtworzPlanOkresu();
    void WybierzWysylki(int rodzajSprawozdan);

    // The earlier shipment a repeat (kind of export 0) selects: ID_ZD of rxqrZdarzenEksp's current
    // row unless set here.
    void UstawWysylkePowtarzana(int idZd) { m_idZdPowtorki = idZd; }

    // Stages the reports of the selection and keeps the pending shipment; writes nothing to the
    // database. False when the staging folder could not be used (its message shown).
    bool Eksportuj(int rodzajEksportu, int rodzajSprawozdan);
    // The reports of the current unit of rxqrVekObsEksp into the staging.
    void KopiujSprawozdania();

    // Stores the pending shipment in one transaction: the ZDARZEN row, its ZDARZSPR rows, the
    // sending dates where they are empty and the Rb-3x cascade. A repeat stores nothing. Database
    // errors travel on and leave nothing stored (the shipment stays pending).
    bool ZapiszWysylke();
    void PorzucWysylke();
    const std::optional<TWysylkaOczekujaca>& Wysylka() const { return m_wysylka; }
    // The staging folder of the last export (empty before one).
    QString FolderEtapu() const { return m_etap ? m_etap->Folder() : QString(); }

    virtual QString NazwaBazowa() = 0;
    virtual QString NazwaArchiwum(int rodzajSprawozdan) = 0;
    virtual QString PrzygotujPliki() = 0;
    bool Spakuj(const QString& katalog, const QString& nazwaArchiwum, const QString& haslo);
    bool SpakujDwieKopie(const QString& nazwaArchiwum, const QString& haslo);
    virtual QString UtworzArchiwum();
    virtual QString UtworzArchiwumWKatalogu(const QString& katalogDocelowy);
    // Copies each file into the folder under its own name; with nazwyMalymiLiterami (the BeSTi@
    // folders) every character of the name after the first in lower case. True; a failed copy
    // shows the copy message and travels on as BladKopiowania.
    bool KopiujPliki(const QStringList& pliki, const QString& katalogDocelowy, bool nazwyMalymiLiterami = false);

    // The flags and counters of the current selection.
    bool JednaJednostka() const { return m_jednaJednostka; }
    bool TylkoZatwierdzone() const { return m_tylkoZatwierdzone; }
    void UstawTylkoZatwierdzone(bool tylko);
    bool Wyswietlanie() const { return m_wyswietlanie; }
    void UstawWyswietlanie(bool wyswietlanie) { m_wyswietlanie = wyswietlanie; }
    int RodzajSprawozdan() const { return m_rodzajSprawozdan; }
    int LiczbaNiezatwierdzonych() const { return m_niezatwierdzone; }
    int LiczbaWyslanych() const { return m_wyslane; }

    // The folders as the configuration gives them at this moment.
    static QString KatalogTymczasowy();
    static QString KatalogArchiwow();

protected:
    // The hooks of the two writers.
    virtual QString TypZdarzenia(int rodzajSprawozdan) const = 0;
    virtual bool TypPrzyjety(const QString& typ) const = 0;
    virtual bool RegulaRb34() const { return false; }
    virtual bool KaskadaPlanu() const { return false; }
    virtual RodzajArchiwum Rodzaj(int rodzajSprawozdan) const = 0;
    virtual QString HasloArchiwum(const QString& nazwaArchiwum) const = 0;
    // The Typ1 text of a report whose plan row is known.
    virtual QString Typ1ZPlanem(const QString& typ, const QString& nazwa, const TPlanPodtypu& plan) const;

    bool rxqrSprawozdEkspFilterRecord(db::DataSet& ds);
    void rxqrSprawozdEkspCalcFields(db::DataSet& ds);

    // The plan row of a subtype over all units (PODTYP is a key); none when there is no such row.
    std::optional<TPlanPodtypu> PlanPodtypu(int podtyp);
    // The staging of the current shipment, made for the current period when there is none yet.
    TEtapWysylki& Etap();
    ZakresWysylki ZakresBiezacy(int rodzajSprawozdan) const;
    QString WartoscMemMain(const char* pole) const;
    // The supervising unit's codes and type for the names; the current unit of the unit list in a
    // one-unit shipment.
    ParametryNazwyArchiwum ParametryNazwy() const;

    int m_rodzajEksportu = 1;
    int m_rodzajSprawozdan = 0;
    bool m_jednaJednostka = false;
    bool m_tylkoZatwierdzone = false;
    bool m_wyswietlanie = false;
    int m_niezatwierdzone = 0;
    int m_wyslane = 0;
    int m_idZdPowtorki = 0;
    std::optional<TWysylkaOczekujaca> m_wysylka;
    std::unique_ptr<TEtapWysylki> m_etap;

private:
    int IdZdPowtorki() const;
    void UstawParametryOkresu(db::SqlQuery* q) const;
    QString NazwaTypu(const QString& typ);
    QString NazwaJednostki(int idQv);

    QHash<int, std::optional<TPlanPodtypu>> m_planyPodtypow;
    // The user's rights to the units, read afresh for every selection.
    TPrawaJednostek m_prawaJednostek;
    QHash<QString, QString> m_nazwyTypow;
    QHash<int, QString> m_nazwyJednostek;
    bool PrawoDoJednostki(int idQv);
    // The shipment Eksportuj is building.
    TWysylkaOczekujaca* m_biezaca = nullptr;
    // Where the walk over the units stood when it queued each copy the staging has not made yet:
    // the counters before the copy, the unit, and the report (its record number; 0 for a unit's
    // own copies, made after its reports).
    struct StanKopii {
        int wyslane = 0;
        int niezatwierdzone = 0;
        db::Bookmark jednostka;
        int sprawozdanie = 0;
    };
    std::vector<StanKopii> m_stanyKopii;
    // Makes the staging's queued copies; when one fails, the walk stands again where that copy
    // was queued (its counters and current rows), as it stopped there when copies were made one
    // by one.
    void WypiszEtap();

    // The walk over every unit reads the period's reports in one statement, unit by unit, instead
    // of the report list's statement for each unit: the list leaves the unit list meanwhile and
    // follows it again where the walk ends or stops. The records of each unit (ID_VEK, ID_QV) in
    // it: from the first to the last, 1-based.
    db::SqlQuery* m_sprawozdaniaJednostek;
    // The kind of export the unit's report list was selected for.
    int m_rodzajListy = 1;
    QHash<QPair<qint64, qint64>, QPair<int, int>> m_zakresyJednostek;
    void OtworzSprawozdaniaJednostek();
    void ZamknijSprawozdaniaJednostek();
    // The same on the way out of a failed export, where the failure is what travels on.
    void ZamknijSprawozdaniaPoBledzie();
    // The reports of the current unit from `lista`, records od to doRekordu.
    void KopiujSprawozdaniaZ(db::DataSet& lista, int od, int doRekordu);
};
