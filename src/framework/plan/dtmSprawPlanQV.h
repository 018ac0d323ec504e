#pragma once
// The plan of reports of the current unit and period: which Rb-30 to Rb-34, Rb-50, Rb-27ZZ, Rb-ZN and
// public-debt report instances the unit delivers (QVSPRAWPLAN, one row per instance, its key PODTYP
// the subtype of the instance's reports), which Rb-30 to Rb-32 instance is the summary of the others,
// and the operations that keep summaries, components and the PRZEKAZ flags of their reports
// consistent.
//
// The three views always show the unit, VEK, year and period of MemMain (explicit filters with bound
// parameters, re-read when MemMain moves); a new row takes those four values by itself. The write
// operations run inside the caller's transaction on BazaPlanu() when one is running, else in their own.

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace db {
class Connection;
class DataSet;
class DataSource;
class SqlQuery;
} // namespace db

// The values a plan statement is bound to.
struct KluczPlanu {
    int IdVek = 0;
    int IdQv = 0;
    QString Rok;
    QString Kwartal;
    QString Typ;
};

class TdtmSprawPlanQV : public QObject {
    Q_OBJECT
public:
    explicit TdtmSprawPlanQV(QObject* parent = nullptr);
    ~TdtmSprawPlanQV() override;

    // The views: Rb-30 to Rb-34, the budget-part types (CZBNazwa) and the public-debt types (PTNazwa),
    // each showing one type at a time.
    db::SqlQuery* tblQVSprawPlanRb30;
    db::SqlQuery* tblQVSprawPlanRb50;
    db::SqlQuery* tblQVSprawPlanRbBP;
    db::DataSource* srcSprawplanRb30;
    db::DataSource* srcSprawplanRb50;
    db::DataSource* srcSprawplanRbBP;
    // Look-ups: the budget parts (NAZWAF: code, a blank, name) and a copy by CZB_ID for the names;
    // the groups of units (PTNazwa: PT, " - ", Nazwa) and a copy by PT; the Rb-33 symbols.
    db::SqlQuery* rxqrS_CzesciB;
    db::SqlQuery* rxqrS_CzesciBNazwy;
    db::SqlQuery* rxqrS_DDP;
    db::SqlQuery* rxqrS_DDPNazwy;
    db::SqlQuery* rxqrRb3xSymb;
    // The plan's three statements, run one at a time by number (WykonajSqlSprawPlan).
    db::SqlQuery* sqlSprawPlan;

    db::Connection* BazaPlanu() const;
    db::Connection* BazaSlownikow() const;

    // The view showing a type, and the type it shows now.
    db::SqlQuery* WidokTypu(const QString& typ) const;
    QString TypWidoku(const db::SqlQuery* widok) const;
    // Shows the type in its view (re-reads it).
    void UstawTyp(db::SqlQuery* widok, const QString& typ);
    // Re-reads the three views for MemMain (each keeps its type and, where it still exists, its row).
    void OdswiezWidoki();
    // Re-reads one view and stands on the position with the key (0: the first row).
    void OdswiezWidok(db::SqlQuery* widok, int podtyp = 0);

    // 0 deletes the QVSPRAWAKT rows of PODTYP; 1 the QVSPRAWOZD rows of PODTYP; 2 the QVRB33 rows of
    // ID_QV, ID_VEK, ROK, OKRES (its KWARTAL), RODZ, DZIAL, ROZDZIAL. Raises on failure.
    void WykonajSqlSprawPlan(int numer, const QVariantMap& parametry);

    // Whether the current Rb-3x row's unit and period have a summary of the type; with the switch on
    // a summary found is also told to the user.
    bool CzyJestZbiorcze(const QString& typ, bool komunikat);
    // PODTYP of the type's summary position, 0 when none.
    int PodtypZbiorczego(const QString& typ);
    // Every non-summary position of the current Rb-3x row's type, unit, year and period gets VAL2
    // empty and IVAL4 = numer.
    void UstawSkladnikiZbiorczego(int numer);
    // PRZEKAZ of the reports of the current Rb-3x row's non-summary positions: "0" with a summary (when
    // asked to check), else the period's PRZEKAZ of the type ("-1" when it has none).
    void UstawPrzekazSkladnikow(bool sprawdzZbiorcze);
    // The same for explicit values (the operations above read them from the current row).
    void UstawSkladnikiZbiorczego(const KluczPlanu& k, int numer);
    void UstawPrzekazSkladnikow(const KluczPlanu& k, bool sprawdzZbiorcze);
    int PodtypZbiorczego(const KluczPlanu& k);

    // Fills the group's plan of the type from its members' plans of the period; the number of
    // positions added, -1 when the generation failed (reported, nothing kept).
    int GenerujZbiorcze(const QString& typ);

    // Removes a position with everything of it: each version of its reports with their rows and
    // satellites (sent versions too), its current-version rows, the Rb-33 rows of its symbol, section
    // and chapter, and the position. Inside the caller's transaction; raises on failure.
    void UsunPozycjeZeSprawozdaniami(int podtyp);

    // The key of a view's current row (MemMain's values where the row has none), with the view's type.
    KluczPlanu KluczWiersza(const db::SqlQuery* widok) const;

    // The window's choice "Rodzaj sprawozdania", told what the current Rb-3x row is (summaries on).
    std::function<void(const QString& rodzaj)> PokazRodzaj;

    // Handlers.
    void srcSprawplanRb30DataChange();
    void dtmSprawPlanCreate();

private:
    void PrzygotujWidok(db::SqlQuery* widok, const QString& nazwa, const QString& typ);
    void OtworzWidok(db::SqlQuery* widok);
    void tblQVSprawPlanRb50CalcFields(db::DataSet& ds);
    void tblQVSprawPlanRbBPCalcFields(db::DataSet& ds);
    void PoZmianieMemMain();

    QString m_typRb30;
    QString m_typRb50;
    QString m_typRbBP;
    QString m_kluczMemMain;
};

// The module while the plan window is open.
extern TdtmSprawPlanQV* dtmSprawPlanQV;

// Creates the module (hourglass meanwhile); false after "Niepowodzenie przy dostępie do tabel bazy
// planów sprawozdań!".
bool UtworzModulPlanu();
// Frees it; false after "Niepowodzenie przy zwalnianiu zasobów modułu planu sprawozdań".
bool ZwolnijModulPlanu();

// The messages of a refused post.
QString KomunikatZapisuRb3x();
QString KomunikatZapisuCzesci();
QString KomunikatBleduSlownika();
