#pragma once
// What the outside-systems export computes before anything is written: the units of the period
// the signed-in user may work on, the executed amounts (R4) of their Rb-27S and Rb-28S reports,
// and the tables the window shows: the export rows memSpraw and units memtblQV (OTAGO, PK, TSOFT),
// the Sigid sums memSprawozd and the report dates memDatySpr. Amounts are summed in whole grosze;
// nothing here writes to the database.

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>

namespace db {
class Connection;
class DataSet;
class MemTable;
} // namespace db

// The choices of the window an export runs with.
struct WyborExpObce {
    QString rok;
    QString okres;
    // The earlier period of "Poprzedni"; empty for "-- stan początkowy --".
    QString okresPoprzedni;
    // "Jednostki": "Aktualna" (only MemMain.ID_QV) rather than "Wszystkie".
    bool aktualna = false;
    int idQvAktualnej = 0;
    // Sigid: the units of edQV; empty when none are listed.
    QList<int> lista;
};

// One export row in the making (memSpraw's stored fields).
struct WierszExpObce;

struct JednostkaExpObce {
    int idQv = 0;
    QString idObcy;
    QString urzad;
    QString regon;  // REGON followed by REGON_2
};

// One position row of a current report version.
struct KwotaExpObce {
    int idQv = 0;
    int czast = 0;
    QString dzial, rozdzial, par, par4;
    qint64 grosze = 0;
    QVariant datSkw;
    QVariant wersja;
};

// The units of the period (QVOBS with the unit's details valid at the period's end, else its
// current ones), only those the user may work on; "Aktualna" keeps the current unit, a Sigid list
// its units. With dopelnijRegon the REGON is padded on the right with "0" to 14 characters.
QList<JednostkaExpObce> JednostkiExpObce(db::Connection* baza, const WyborExpObce& wybor, bool dopelnijRegon);

// The position rows (STATUS "0") of the current versions of the kind ("D" Rb-27S, "W" Rb-28S) in
// the year and period, of the given units only; with tylkoGlowne only the units' own reports
// (CZAST 0). Each R4 is taken to the grosz (GroszeExpObce).
QList<KwotaExpObce> KwotyExpObce(db::Connection* baza, const QString& rok, const QString& okres, const QString& rodzaj,
                                 bool tylkoGlowne, const QSet<int>& jednostki);

// A Sigid list "5,2,9" as unit ids; false when an item is not a whole number (empty items of a
// blank list give an empty list).
bool ListaJednostekExpObce(const QString& tekst, QList<int>& lista);

// An amount in grosze: to the grosz, a half to the even neighbour (a null amount is 0).
qint64 GroszeExpObce(const QVariant& wartosc);

class TDaneExpObce : public QObject {
    Q_OBJECT
public:
    explicit TDaneExpObce(QObject* parent = nullptr);
    ~TDaneExpObce() override;

    db::MemTable* memSpraw;
    db::MemTable* memtblQV;
    db::MemTable* memSprawozd;
    db::MemTable* memDatySpr;

    // The last export ran from the start of the year: the earlier-period markers show the check.
    // The rows are summed apart and put into the tables once complete, so markers are computed
    // once per row, never while the sums run.
    bool StanPoczatkowy = true;

    // Fill the tables for one export (each empties what it fills first).
    void LiczOtago(db::Connection* baza, const WyborExpObce& wybor);
    void LiczPK(db::Connection* baza, const WyborExpObce& wybor);
    void LiczTsoft(db::Connection* baza, const WyborExpObce& wybor);
    void LiczSigid(db::Connection* baza, const WyborExpObce& wybor);

    // The amount of a kind ('D' incomes, 'W' expenditures) of the current row of memSpraw or
    // memSprawozd, in grosze: the current sum, less the earlier one when there is an earlier period.
    qint64 Kwota(const db::DataSet& tabela, QChar rodzaj) const;
    // The same for the row of memSpraw at a view row (grid order), without moving its cursor.
    qint64 KwotaWiersza(int wiersz, QChar rodzaj) const;
    // The totals of "Sumy dla cząstkowych": rows of partial reports (CZAST not 0), in grosze.
    qint64 SumaCzastkowych(QChar rodzaj) const;

    // The marks that stand for the check and the cross.
    static const QString kTak;
    static const QString kNie;

private:
    void LiczKlasyfikacje(db::Connection* baza, const WyborExpObce& wybor, bool dopelnijRegon);
    void Wypelnij(db::MemTable& tabela, const QList<WierszExpObce>& wiersze);
    void WypelnijJednostki(const QList<JednostkaExpObce>& jednostki);
    void ObliczSpraw(db::DataSet& tabela);
    void ObliczSprawozd(db::DataSet& tabela);
};
