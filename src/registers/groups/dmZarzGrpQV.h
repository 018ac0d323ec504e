#pragma once
// The data module of the groups of units: the group entries of the register (QVDOP, TYP_QV "G",
// identifiers 90000-99999), their members per period (QVGRUPS), the working list of members edited
// in the group wizard, the deletion of a group with its reports, the carrying of memberships into
// a new period and the rebuild of the unit lists of all periods from 2003 on.

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

namespace db {
class Connection;
class SqlQuery;
} // namespace db

class TdtmZarzGrpQV : public QObject {
    Q_OBJECT
public:
    static constexpr int kMinGrupy = 90000;
    static constexpr int kMaxGrupy = 99999;

    explicit TdtmZarzGrpQV(db::Connection* baza, QObject* parent = nullptr);
    ~TdtmZarzGrpQV() override;

    db::Connection* Baza() const { return m_baza; }
    db::SqlQuery* tblQVDop() const { return m_grupy; }      // the group entries
    db::SqlQuery* tblQVGrups() const { return m_czlonkowie; } // members of the highlighted group now
    db::SqlQuery* tblQVDopAll() const { return m_dostepne; }  // units that may join
    db::SqlQuery* tblQVDopDodane() const { return m_dodane; } // units of the working list

    // The current period of MemMain (year, joined code, sub-period) and its supervising unit.
    QString Rok() const;
    QString Okres() const;
    int Okres2() const;
    QVariant IdVek() const;

    void OtworzGrupy();
    // The highlighted group (its ID_QV), 0 without one; moving it reopens its members.
    int Grupa() const;
    void UstawGrupe(int idQv);
    void OtworzCzlonkow();

    int NastepnyIdentyfikatorGrupy();
    bool IdentyfikatorGrupyPoprawny(int id);

    // The working list: filled with the group's members of the current period, edited, written.
    void OtworzListeRobocza();
    void ZamknijListeRobocza();
    QList<int> ListaRobocza() const { return m_robocza; }
    void DodajDoGrupy(int idQv);
    void UsunZGrupy(int idQv);
    void DodajZPoprzedniegoOkresu();
    // The group's members of the current period replaced by the working list, in one transaction.
    bool ZapiszCzlonkowGrupy();

    // After "Czy chcesz usunąć grupę …": the group's reports and memberships of every period of its
    // entry and the entry, in one transaction. False when declined or rolled back.
    bool UsunGrupe();
    // QVOBS.NAZWA of the group in every period of its entry becomes its URZAD.
    void ZmienNazweGrupyWOkresach();
    // Memberships carried into a new period (quarter and month marker): a member joins it when the
    // group and the member both have an entry of the supervising unit overlapping the period.
    void PrzepiszGrupyDoOkresu(const QString& rok, const QString& okres, int okres2);
    // The unit lists of every period from 2003 on, with the placeholders of every unit.
    void PrzepiszJednostkiDoOkresow();
    // The printed list of the groups with their members in the current period.
    void DrukujWykazGrup();

private:
    void OdswiezWidoki();
    QVariantMap WpisGrupy() const;

    db::Connection* m_baza;
    db::SqlQuery* m_grupy;
    db::SqlQuery* m_czlonkowie;
    db::SqlQuery* m_dostepne;
    db::SqlQuery* m_dodane;
    int m_grupa = 0;
    QList<int> m_robocza;
    bool m_listaOtwarta = false;
};

// The shared instance while any user holds it.
extern TdtmZarzGrpQV* dtmZarzGrpQV;
bool UtworzModulZarzGrp();
bool ZwolnijModulZarzGrp();
