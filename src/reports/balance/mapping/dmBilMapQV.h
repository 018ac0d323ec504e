#pragma once
// The mapping of the unit balance sheet's positions (BILJ in QVBILPOZ) to the consolidated balance
// sheet's (BILS in the sibling's BILPOZ), year by year, for the supervising unit: the pairs of
// BILMAP edited in memory, the positions tied to the one under the cursor on either side, the
// default pairs of S_BilansMap or the stored ones, written back in one transaction, and printed.

#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace db {
class DataSet;
class MemTable;
class SqlQuery;
} // namespace db
namespace report {
class Report;
}

class TdtmBilMapQV : public QObject {
    Q_OBJECT
public:
    // Needs the global data module; loads the template "frBilMapQV.frf" (a missing one is reported
    // and the module works on without it).
    explicit TdtmBilMapQV(QObject* parent = nullptr);
    ~TdtmBilMapQV() override;

    QString FRok;
    QString FOkres = QStringLiteral("4");
    int FIdVek = 0;
    // ID_BILPOZ, as text, of the consolidated positions tied to the current unit position, and of
    // the unit positions tied to the current consolidated position.
    QStringList FPowiazaneSkons;
    QStringList FPowiazaneQV;
    // The tracking of the two sides ("Blokuj śledzenie" unticked).
    bool FSledzQV = true;
    bool FSledzSkons = true;
    // Set while the window exists: the tracking runs only then.
    bool FOknoOtwarte = false;

    // The unit positions (QVBILPOZ, BILJ) and the consolidated ones (BILPOZ, BILS) of the year,
    // valid over the whole current period, in ROK, OKRES, OKRES2, TYPSPR, TYP, KOLEJ order.
    db::MemTable* memBilMapQV;
    db::MemTable* memBilMapSkons;
    // The pairs: ID_VEK, ID_QV, ROK, OKRES, OKRES2, POLE1, POLE2, CZESC (BILMAP's columns in its
    // order), then Nazwa1 and Nazwa2; orders RokOkresPole12 (current) and RokOkresPole21.
    db::MemTable* memBilMap;
    // The printout over memBilMap (nullptr when its template did not load).
    report::Report* frBilMapQV() const { return m_raport.get(); }

    // Both position tables, then the dictionary's default pairs.
    void WczytajDane();
    // memBilMap holds the pairs of S_BilansMap, common (ID_QV 0), of FIdVek and FRok.
    void WczytajZeSlownika();
    // memBilMap holds the stored pairs of FIdVek and FRok (BILMAP), valid or not.
    void PobierzAktualne();
    // The pair of the current unit and consolidated positions, with CZESC 100, unless held already;
    // false when either side is empty or the pair was there.
    bool Przypisz();
    // The pair of the two current positions, when memBilMap holds it, after confirmation.
    bool UsunPrzypisanie();
    // The preview page's "Usuń": the current pair, after confirmation.
    bool UsunBiezacePrzypisanie();
    // Replaces the year's pairs of FIdVek in BILMAP by memBilMap's, in one transaction: a failure
    // leaves BILMAP as it was, is reported, and gives false.
    bool Zapisz();
    // The printout in the preview.
    void Drukuj();

    // The tracking after a move in either position table (also run by their after-scroll while the
    // window exists and the side's switch is on).
    void SledzQV();
    void SledzSkons();
    // The answer to the printout's variables (rok1, data1, NazwaQV for the pair being printed).
    QVariant ZmiennaWydruku(const QString& nazwa) const;

    // Told after each tracking, so that the window repaints its grids.
    std::function<void()> OnPowiazaniaZmienione;

private:
    void ObliczNazwy(db::DataSet& pary);
    void WczytajNazwy();
    bool JestPara(int pole1, int pole2) const;

    std::unique_ptr<report::Report> m_raport;
    db::SqlQuery* m_pozycjeQV;
    db::SqlQuery* m_pozycjeSkons;
    db::SqlQuery* m_pary;
    QHash<int, QString> m_nazwyQV, m_nazwySkons;
    QHash<int, QString> m_urzedy;  // URZAD by ID_QV
};

// The one instance while the mapping runs.
extern TdtmBilMapQV* dtmBilMapQV;

// Makes the module (with its lists and both tracking switches on) when there is none; false when
// it could not be made (reported).
bool UtworzModulBilMap();
// Frees the module.
bool ZwolnijModulBilMap();
