#pragma once
// The data module of the paragraph groups: the groups (S_GRPAR) of the current flow, the income and
// expenditure paragraphs (S_PARD, S_PARW) filtered by validity, the members (GRUPYPAR) of the
// current group with their names and dates, and the one-time addition of the statutory groups.

#include <QDate>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <array>

class TabelaGrupP;
struct TKonfiguracja;
namespace db {
class Connection;
class DataSet;
class SqlQuery;
class SqlTable;
} // namespace db

class TdtmGrupyP : public QObject {
    Q_OBJECT
public:
    // The paragraph-list modes: every row, the rows overlapping the current period, valid on a date.
    enum TrybListy { Wszystkie = 0, BiezacyOkres = 1, NaDzien = 2 };

    explicit TdtmGrupyP(db::Connection* baza, QObject* parent = nullptr);
    ~TdtmGrupyP() override;

    db::Connection* Baza() const { return m_baza; }
    db::SqlTable* tblGrupy() const;              // S_GRPAR, ordered by PRZEPLYW, KOD_GRPAR
    db::SqlQuery* tblParD() const { return m_parD; }
    db::SqlQuery* tblParW() const { return m_parW; }
    db::SqlQuery* tblParagrafy() const;          // the table of the current flow
    db::SqlQuery* qrCzlonkowie() const { return m_czlonkowie; } // members with NAZWA_D ... DKON_W

    void OtworzTabele();
    void ZamknijTabele();

    // The current flow, "D" or "W"; changing it re-filters the groups.
    QString Przeplyw() const { return m_przeplyw; }
    void UstawPrzeplyw(const QString& przeplyw);
    // The group whose members are listed (0: none); changing it re-reads the members.
    int Grupa() const { return m_grupa; }
    void UstawGrupe(int idGrpar);
    // The ID_GRPAR of the groups table's current row, 0 without one.
    int GrupaBiezaca() const;

    TrybListy Tryb() const { return m_tryb; }
    QDate DataListy() const { return m_data; }
    void UstawTrybListy(TrybListy tryb, const QDate& data = QDate());

    // The current period's first and last day (MemMain).
    QDate PoczatekOkresuBiezacego() const;
    QDate KoniecOkresuBiezacego() const;
    bool WaznyWOkresie(const QVariant& dpocz, const QVariant& dkon) const;
    bool JestCzlonkiem(const QString& par, int hist) const;
    bool MaCzlonkow() const { return !m_zbiorCzlonkow.isEmpty(); }

    // The ten digit flags into the group row being edited: none checked warns and answers false.
    bool ZapiszCyfry(const std::array<bool, 10>& cyfry);
    static QString CyfryPAR4G(const std::array<bool, 10>& cyfry);

    // The current paragraph of the flow's table joins the current group (or the member list is
    // only moved to it when it is a member already).
    void DodajParagrafDoGrupy();
    void UsunParagrafZGrupy(const QString& par, int idGrpar, int hist);
    void OdswiezCzlonkow();

    // The statutory groups and their members from "GrPar2010.dat", all or nothing.
    bool DopiszGrupyUstawowe();
    // Where the file is read from: PathMain, else the program's data folder; empty when missing.
    QString PlikGrupUstawowych() const;
    bool GrupyUstawoweDodane();
    // The button is offered while the file exists and the INI entry is not "OK".
    bool MoznaDopisacGrupyUstawowe();

private:
    void PrzedZapisemGrupy(db::DataSet& ds);
    void PrzedUsunieciemGrupy(db::DataSet& ds);
    bool FiltrParagrafow(db::DataSet& ds) const;

    db::Connection* m_baza;
    TabelaGrupP* m_grupy;
    db::SqlQuery* m_parD;
    db::SqlQuery* m_parW;
    db::SqlQuery* m_czlonkowie;
    QString m_przeplyw = QStringLiteral("W");
    int m_grupa = 0;
    TrybListy m_tryb = BiezacyOkres;
    QDate m_data;
    QSet<QString> m_zbiorCzlonkow;   // "PAR|HIST" of the current group's members
};

// The program's configuration the module reads its INI entry and PathMain from: the main window's;
// tests give their own (nullptr: the main window's again).
TKonfiguracja* KonfiguracjaGrupP();
void UstawKonfiguracjeGrupP(TKonfiguracja* konfiguracja);

// The single module, counted.
extern TdtmGrupyP* dtmGrupyP;
bool CreateDmGrupyP();
void FreeDmGrupyP();
