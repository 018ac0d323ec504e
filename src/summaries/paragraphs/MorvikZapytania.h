#pragma once
// The queries of the paragraph summaries: one body over the current own reports of the year and
// period, the macros %tabela, %joiny and %filtry, and the selection conditions with one bound
// parameter per chosen value. Shared by the data module, its print and workbook output, and the
// clipboard copiers.

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {
class Connection;
class DataSet;
class SqlQuery;
} // namespace db

// What the window hands over before each command: the five lists (empty: no restriction) and the
// units' choice.
struct WyborZestawieniaParagrafow {
    QStringList Paragrafy;
    QStringList CzwarteCyfry;
    QList<int> Jednostki;
    QStringList Dzialy;
    QStringList Rozdzialy;
    // "wybrane:" on the units tab: no group exclusion, whatever the list holds.
    bool JednostkiWybrane = false;
    // "łącznie z grupami jednostek ".
    bool ZGrupami = false;
};

// The %filtry and %joiny texts and the parameters the conditions name.
struct FiltryZestawieniaParagrafow {
    QString Filtry;
    QString Joiny;
    QVariantMap Parametry;
};

// "QVD2" for the source "D", "QVW2" for "W"; empty for any other.
QString TabelaZestawieniaParagrafow(const QString& zrodlo);

// The condition text of the lists, or a single blank when none is set.
FiltryZestawieniaParagrafow WarunkiZestawieniaParagrafow(const WyborZestawieniaParagrafow& wybor);
// The conditions with the group exclusion added when units are neither chosen nor taken with groups.
FiltryZestawieniaParagrafow FiltryZestawieniaParagrafowDla(const WyborZestawieniaParagrafow& wybor);

// The SQL of an amount's sum, exact in both modes (whole grosze in the embedded file).
QString SumaKwotyZestawienia(const db::Connection& baza, const QString& kolumna);

// A dataset of the family: its columns (each with a table alias), whether it sums R1 and R4 grouped
// by the key columns, its order, and an optional join that names the lines.
struct OpisZapytaniaParagrafow {
    QStringList Klucze;      // "B.DZIAL", "B.PAR" ...
    bool Sumowane = false;
    QStringList Nazwy;       // extra columns ("SD.NAZWA")
    QString Zlaczenie;       // a left join placed before %joiny
    QStringList Porzadek;    // empty: the keys
};

// A description from its parts, for the copiers' tables of queries.
OpisZapytaniaParagrafow OpisZapytania(QStringList klucze, bool sumowane, QStringList nazwy = {}, QString zlaczenie = {},
                                      QStringList porzadek = {});

// The text of the dataset for the connection's mode.
QString TekstZapytaniaParagrafow(const db::Connection& baza, const OpisZapytaniaParagrafow& opis);

// The left joins of the names valid in the period (parameters DATA_POCZ, DATA_KONC, ID_VEK).
QString ZlaczenieNazwyDzialu();
QString ZlaczenieNazwyRozdzialu();
QString ZlaczenieNazwyJednostki();

// Sets %tabela, %filtry, %joiny, the year and period and every parameter the text names of `inne`
// or the filters.
void UstawZapytanieParagrafow(db::SqlQuery& q, const QString& tabela, const FiltryZestawieniaParagrafow& filtry,
                              const QString& rok, const QString& okres, const QVariantMap& inne = {});

// A key of one row of a dataset: the trimmed texts of the fields, each after its length, so no
// character a code holds makes two keys one (a missing value is an empty text). KluczParagrafow
// gives the same key of the texts themselves.
QString KluczWierszaParagrafow(const db::DataSet& ds, int wiersz, const QList<int>& pola);
QString KluczParagrafow(const QStringList& czesci);

// Finds a row of a dataset by its key fields through a hash built once after opening: no scan per
// look-up. Rows are the dataset's view rows as it was when the index was built (from 0).
class IndeksParagrafow {
public:
    void Zbuduj(const db::DataSet& ds, const QStringList& pola);
    void Wyczysc() { m_wiersze.clear(); m_pola.clear(); }
    // -1 when no row has the key.
    int Znajdz(const QString& klucz) const { return m_wiersze.value(klucz, -1); }
    bool Pusty() const { return m_pola.isEmpty(); }

private:
    QHash<QString, int> m_wiersze;
    QList<int> m_pola;
};
