#pragma once
// The combined balance sheet of a group of units while its window is open: the members with the
// state of their unit sheets, their counts, the warnings that the members' sheets changed since
// the combined sheet was stored, and the rebuild of the combined rows from the members' current
// unit sheets into the balance-sheet module's MemBILL.
//
// Positions of the members are matched by side, parent position and name: one row per such key,
// identified by the smallest of its position ids.

#include <QObject>
#include <QString>

#include <functional>

namespace db {
class Connection;
class DataSet;
class DataSource;
class SqlQuery;
} // namespace db

class TdtmSprLaczne : public QObject {
    Q_OBJECT
public:
    explicit TdtmSprLaczne(int idGrupy, QObject* parent = nullptr);

    int IdGrupy = 0;

    // The group's members of the current period (QVGRUPS), with the calculated fields NazwaQV,
    // TypSpr, Stan, WersjaSl and IDSPRAW of each member's current unit sheet.
    db::SqlQuery* TblQVGrups;
    db::DataSource* dsQVGrups;
    // QVOBS of the current year and period: the members' names.
    db::SqlQuery* rxqrQVObs;
    // The current BILJ versions of the period with their headers' WERSJA, DATAZAK and TYPSPR.
    db::SqlQuery* QVSPRAWAKT;
    // The members' rows summed by position; the members' remarks rows.
    db::SqlQuery* rxqrSelectSpr;
    db::SqlQuery* rxqrSumUwagi;

    struct Liczby {
        int Wszystkie = 0;
        int Brakujace = 0;
        int Niezatwierdzone = 0;
    };
    // The members' current unit sheets: all, placeholders (missing) and open ones.
    Liczby PoliczSprawozdania();
    // The two warnings of a changed list; always false.
    bool SprawdzZmianyListy();
    // While BilansLacznyDoPrzeliczenia is raised: MemBILL and the remarks row of the balance-sheet
    // module refilled from the members' current sheets, and the flag lowered. Without member rows
    // nothing changes and the flag stays. False after a reported failure.
    bool PrzeliczBilansLaczny();
    // The generated key columns of the member table read-only.
    void TabelaAfterOpen(db::DataSet& tabela);
    // Re-reads the member list (after a rebuild or a member's change).
    void OdswiezListe();

    // What the combined view does when another member becomes current; empty: nothing.
    std::function<void()> TblQVGrupsAfterScroll;

    // The SQL of the members' rows summed by position, in the connection's dialect (the benchmark
    // runs it bare).
    static QString ZapytanieSumy(const db::Connection& baza);
    // Its parameters for the current state and the group.
    QVariantMap ParametryGrupy() const;

private:
    void TblQVGrupsCalcFields(db::DataSet& ds);
    void ZbierzUwagi();
    db::Connection* Baza() const;
};

extern TdtmSprLaczne* dtmSprLaczne;

// Takes the module for the group (made when missing, use count from 0) and re-reads its member
// list; on failure "Niepowodzenie przy dostępie do sprawozdań bilansu łacznego!" and false.
bool UtworzModulSprLaczne(int idGrupy);
// Counts the user off; at zero or below frees the module. The opener calls it for every sheet it
// shows, also when the module was never taken: the next taking starts again from 0.
bool ZwolnijModulSprLaczne();
