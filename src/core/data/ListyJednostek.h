#pragma once
// The lists that follow the current state: the register row of the supervising unit, the budget
// units of the period (restricted by the user's unit right and the main window's name filters) and
// the current reports of the chosen unit with their status texts.

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

namespace db {
class Connection;
class DataSet;
class MemTable;
class SqlQuery;
} // namespace db

// The main window's choices for the unit list.
struct FiltryJednostek {
    bool WNazwie = false;          // "mają w nazwie:"
    QString Nazwa;
    bool WSkroconejNazwie = false; // "mają w skróconej nazwie:"
    QString SkroconaNazwa;
    int Uporzadkowanie = 0;        // "Uporządkowanie": 0 by number, 1 by name, 2 by short name
};

// Whether the signed-in user holds a right in its base form (group, option).
using SprawdzenieUprawnienia = std::function<bool(const QString& grupa, const QString& opcja)>;

// What a current-report row shows of its header; computed by StanSprawozdania.
struct TekstyStanu {
    QString StatusSpraw;
    QString WersjaSl;
    QString Wysylka;
    QDateTime DataWysl;            // null unless sent
};
// From the header's WERSJA, DATAZAK and DATAWYSLANIA and the list row's PRZEKAZ.
TekstyStanu StanSprawozdania(int wersja, const QDate& dataZak, const QDate& dataWyslania, const QString& przekaz);

// The plan-of-reports row of a subtype, as the full name uses it.
struct WierszPlanu {
    QString Val1, Dzial, Rozdzial, Val2;
};
// The full name of a report: the subtype's plan row when there is one, else the partial report's
// name (empty: none) after the type's short name.
QString PelnaNazwaSprawozdania(const QString& typ, const QString& nazwaTypu, const WierszPlanu* plan,
                               const QString& nazwaCzesci);

// Whether the report type belongs on the main window's tab (its caption); typQV is the unit list
// row's TYP_QV ("G" a group).
bool CzyPokazacSprawozdanie(const QString& zakladka, const QString& typ, const QString& typQV);

class TListyJednostek : public QObject {
    Q_OBJECT
public:
    TListyJednostek(db::Connection* baza, db::MemTable* memMain, QObject* parent = nullptr);
    ~TListyJednostek() override;

    db::SqlQuery* rxqrVekObs() const { return m_vekObs; }
    db::SqlQuery* rxqrQVObs() const { return m_qvObs; }
    db::SqlQuery* tblQVSprawAkt() const { return m_sprawAkt; }
    db::SqlQuery* rxqrQVDopAkt() const { return m_dopAkt; }

    void UstawFiltry(const FiltryJednostek& filtry) { m_filtry = filtry; }
    // The signed-in user and the check of his rights; without a check the user holds no right.
    void UstawUzytkownika(const QString& userId, SprawdzenieUprawnienia sprawdzenie);
    // The main window's active tab, by caption; the current-report list is filtered again.
    void UstawZakladke(const QString& zakladka);
    // Called after the current unit changed (the main window's buttons, the plan window's button).
    std::function<void()> PoZmianieJednostki;

    // Re-opens the register query for the current year and period (its row goes into MemMain).
    void OtworzRejestr();
    // Re-reads the register row and the unit list with the filters, order and unit right, and
    // reloads the current-report list.
    void OdswiezListyJednostek();
    // The unit under the unit list's cursor becomes the current unit, whatever the tab.
    void UstawBiezacaJednostke();
    // Opens the current-report list, following MemMain.
    void OtworzListeSprawozdan();
    // Opens the current unit's details valid on the last day of the current period.
    void OtworzDaneJednostki();

private:
    void srcVekObsDataChange();
    void srcQVObsDataChange();
    void tblQVSprawAktCalcFields(db::DataSet& ds);
    QString SqlListyJednostek() const;

    db::Connection* m_baza;
    db::MemTable* m_memMain;
    db::SqlQuery* m_vekObs;
    db::SqlQuery* m_qvObs;
    db::SqlQuery* m_sprawAkt;
    db::SqlQuery* m_dopAkt;
    FiltryJednostek m_filtry;
    QString m_userId;
    SprawdzenieUprawnienia m_uprawnienia;
    QString m_zakladka;
};
