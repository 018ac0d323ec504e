#pragma once
// The data module of the budget classification: sections, chapters and paragraphs in their
// versions with validity dates, the fourth-digit descriptions, the groups of expenditure paragraphs
// and the user's own groups of paragraphs. The classification window edits through it: the checks
// of a chapter or paragraph save run as before-post handlers of the tables, a new version gets the
// lowest free history number, GPW is rebuilt from the flag records.
//
// How the window uses it:
// - create it with the connection, call Otworz(); free it when the window closes;
// - bind the grids to the tables below; the six check boxes of a paragraph tab edit the IsX fields
//   of TblParDR / TblParWR (each table's flag record follows its current row; a tick does not start
//   the paragraph's edit by itself, the window does);
// - the confirm command calls Zatwierdz(table) instead of Post: it posts, retries a new version with
//   the next history number and cancels after "Błąd !!!" (false when the row was not saved);
// - NaBledzieZakresuDat is called with the refused table before the date-range message, so that
//   the window can focus that tab's first-day field;
// - the user-groups tab calls UstawFiltrGrup(true) while it is shown and OdswiezFiltrGrup() after
//   the current group changes or is saved; the wizard loads and writes the working lists.

#include <QDate>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>

namespace db {
class Connection;
class DataSet;
class MemTable;
class SqlTable;
} // namespace db

// Date helpers of the year-and-quarter fields (quarter texts "1"-"4").
QString RokDaty(const QDate& data);
QString KwartalDaty(const QDate& data);
// A null date for a year or quarter that is not a number in range.
QDate PoczatekKwartalu(const QString& rok, const QString& kwartal);
QDate KoniecKwartalu(const QString& rok, const QString& kwartal);
// True when the closed ranges [poczA, konA] and [poczB, konB] share at least one day; an empty
// date is open on its side.
bool ZakresyNakladajaSie(const QDate& poczA, const QDate& konA, const QDate& poczB, const QDate& konB);

class TdtmKlasyFb : public QObject {
    Q_OBJECT
public:
    // A version may take history numbers 0 to this one.
    static constexpr int kMaxHist = 20;

    explicit TdtmKlasyFb(db::Connection* baza, QObject* parent = nullptr);
    ~TdtmKlasyFb() override;

    db::Connection* Baza() const { return m_baza; }

    // Opens the tables in this order: sections, chapters (detail of sections by DZIAL), the chapter
    // test table, TblParDR, income paragraphs, their test table, expenditure paragraphs, their test
    // table, S_GPARW, S_PARW4, S_PARD4, TblParWR, S_GRPPAR. The working lists are created empty.
    void Otworz();

    db::SqlTable* TblDzial() const { return m_dzial; }       // S_DZIAL by DZIAL, HISTORIA
    db::SqlTable* TblRozdz() const { return m_rozdz; }       // S_ROZDZ by DZIAL, ROZDZIAL, HIST
    db::SqlTable* TblRozdzTest() const { return m_rozdzTest; } // read-only second view for the checks
    db::MemTable* TblParDR() const { return m_parDR; }       // flags IsG, IsW, IsP, IsM, IsZ, IsS
    db::SqlTable* TblParD() const { return m_parD; }         // S_PARD by PAR, HIST
    db::SqlTable* TblParDTest() const { return m_parDTest; }
    db::SqlTable* TblParW() const { return m_parW; }         // S_PARW by PAR, HIST
    db::SqlTable* TblParWTest() const { return m_parWTest; }
    db::SqlTable* TblGParW() const { return m_gparW; }       // S_GPARW: the "Grupa:" list
    db::SqlTable* TblParW4() const { return m_parW4; }       // S_PARW4 by PAR4
    db::SqlTable* TblParD4() const { return m_parD4; }       // S_PARD4 by PAR4
    db::MemTable* TblParWR() const { return m_parWR; }
    db::SqlTable* TblGrpPar() const { return m_grpPar; }     // S_GRPPAR by ID_GrpPar
    // The wizard's lists: the paragraph versions a group may take (shown only when not a member and
    // in no user group) and the working members (shown only when bDel is false).
    db::MemTable* MemParAll() const { return m_memParAll; }
    db::MemTable* MemPar() const { return m_memPar; }

    // The confirm command of a chapter or paragraph tab (any table above): posts the row. A new
    // version refused by the unique key is retried at once with HIST + 1 up to kMaxHist; beyond it
    // "Błąd !!!" is shown and the insertion cancelled. A refused check or any other failure
    // (reported) leaves the row in its edit or insert state. True when the row was saved.
    bool Zatwierdz(db::DataSet* tabela);

    // Called with the refused table (TblRozdz, TblParD or TblParW) before the date-range message.
    std::function<void(db::DataSet*)> NaBledzieZakresuDat;

    // The flag record of an income or expenditure paragraph: IsX set when its GPW holds letter X.
    // While a new expenditure paragraph is being added its flags are left as the user set them.
    void OdswiezFlagiParD();
    void OdswiezFlagiParW();
    // The letters of the set flags of a flag record, in the order G, P, W, Z, M, S.
    static QString GpwZFlag(const db::DataSet& flagi);

    // User groups: filtering S_PARD and S_PARW to the current group's members while the groups tab
    // is shown (no row at all without a group); re-applied after the group changes or is saved.
    void UstawFiltrGrup(bool wlaczony);
    void OdswiezFiltrGrup();
    bool FiltrGrupWlaczony() const { return m_filtrGrup; }
    // The paragraph table of the current group's type (TblParD for "D", TblParW for "W"), else null.
    db::SqlTable* TabelaGrupy() const;

    // Operations on the current S_GRPPAR row; for a type other than "D" or "W" the loads leave the
    // lists empty and the write-back and the delete do nothing.
    void WczytajParagrafyDostepne();
    void WczytajParagrafyGrupy();
    void DodajParagrafDoGrupy();
    // The wizard's removal: the current member of MemPar marked bDel, offered again in MemParAll.
    void UsunParagrafZListy();
    // The working members written back to the paragraph table in one transaction; false on failure
    // (reported, nothing written).
    bool ZapiszParagrafyGrupy();
    // The members' ID_GrpPar cleared and the S_GRPPAR row deleted, in one transaction; false on
    // failure (reported, nothing changed).
    bool UsunGrupe();

private:
    void PrzedZapisemRozdzialu(db::DataSet& ds);
    void PrzedZapisemParagrafu(db::DataSet& ds, db::MemTable* flagi, db::SqlTable* test);
    bool ZakresDatPoprawny(db::DataSet& ds);
    // Whether another stored version of the row's code (kodPola) shares a day with it.
    bool PokrywaSie(db::DataSet& ds, db::SqlTable* test, const QStringList& kodPola, const QStringList& kluczPola);
    void PrzygotujListyRobocze();
    void OdswiezDostepne();
    void OdswiezFlagi(db::SqlTable* tabela, db::MemTable* flagi);
    int IdBiezacejGrupy() const;
    QString TypBiezacejGrupy() const;

    db::Connection* m_baza;
    db::SqlTable* m_dzial;
    db::SqlTable* m_rozdz;
    db::SqlTable* m_rozdzTest;
    db::MemTable* m_parDR;
    db::SqlTable* m_parD;
    db::SqlTable* m_parDTest;
    db::SqlTable* m_parW;
    db::SqlTable* m_parWTest;
    db::SqlTable* m_gparW;
    db::SqlTable* m_parW4;
    db::SqlTable* m_parD4;
    db::MemTable* m_parWR;
    db::SqlTable* m_grpPar;
    db::MemTable* m_memParAll;
    db::MemTable* m_memPar;
    // The stored key of the row each table's edit started on: its own version, skipped by the
    // overlap check even when the edit changes the key fields.
    QHash<const db::DataSet*, QVariantList> m_kluczEdycji;
    QSet<QString> m_czlonkowie;  // "PAR|HIST" of the working members not marked for removal
    int m_grupaFiltru = 0;       // the group S_PARD and S_PARW are filtered to (0: none)
    bool m_filtrGrup = false;
    bool m_ponawianie = false;  // a retry with the next HIST does not repeat the checks
};
