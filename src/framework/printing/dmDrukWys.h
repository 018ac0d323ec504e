#pragma once
// "Wykaz aktualnych sprawozdań": the current versions of every report of the current year and
// period, for every unit the user may work on, with their state, version, sending state, error
// counters and remarks marker; the printouts with import data add the export and import dates of
// the version and of the report's first version, and optionally the control code.
//
// The templates read the data set "frDBSpraw": the current-report table for the ordinary printout,
// the memory table filled from it for the printouts with import data.

#include "core/users/PrawaJednostek.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

namespace db {
class Connection;
class DataSet;
class MemTable;
class SqlQuery;
} // namespace db
namespace report {
class Report;
}

class TdmDrukWysylka : public QObject {
    Q_OBJECT
public:
    // Opens the table on the main database (nullptr: the global module's DB_QV) and loads
    // "frWysyInf.frf" when it exists, then "frWysylka.frf"; a missing "frWysylka.frf" shows
    // "Brak pliku definiującego wydruk \r(frWysylka.frf)".
    explicit TdmDrukWysylka(db::Connection* baza = nullptr, QObject* parent = nullptr);
    ~TdmDrukWysylka() override;

    // The ordinary printout over the table through "frWysylka.frf".
    void DrukujZwykly();
    // The printout with import data over the memory table: "frWysylkaSt.frf" with the control code,
    // "frWysylkaInf.frf" without.
    void DrukujZImportem(bool zKodemKontrolnym);

    // The answer to a template's variable ("KWARTAL", "rok1", "NazwaQV", "CZASTTOSTR"); an invalid
    // value for any other name.
    QVariant frReportGetValue(const QString& nazwa);

    // The steps of the printouts before the preview: the template loaded and the data made ready.
    // False, after the missing template's message, when there is nothing to print.
    bool PrzygotujZwykly();
    bool PrzygotujZImportem(bool zKodemKontrolnym);

    report::Report& frReport() { return *m_raport; }
    db::SqlQuery* tblQVSprawAkt;
    db::MemTable* memQVSprawAkt;
    db::SqlQuery* rxqrQVDOP;

private:
    struct Naglowek {
        QVariant Wersja, DataZak, DataWyslania, CountB, CountO, CountI, Uwagi, DoPopr, Stamp;
    };
    struct Plan {
        QString Val1, Dzial, Rozdzial;
    };
    // Dates of a version's parameters "DATA_EKPORT" and "DATA_IMPORT".
    struct DatyWymiany {
        QDateTime Eksport, Import;
    };

    void tblQVSprawAktBeforeOpen();
    void tblQVSprawAktCalcFields(db::DataSet& ds);
    bool tblQVSprawAktFilterRecord(db::DataSet& ds);
    void UtworzTabelePamieci();
    // The set the variables read: the table, or the memory table while the import mode is marked.
    db::DataSet& ZbiorBiezacy() const;
    bool WczytajSzablon(const QString& nazwa, bool komunikat);
    void OtworzTabele();
    void Pokaz();
    QString NazwaJednostki(int idQv);
    QString NazwaCzastkowego(int czast);
    DatyWymiany DatyParametrow(const QVariant& idSpraw) const;
    QHash<int, DatyWymiany> DatyParametrowOkresu() const;

    db::Connection* m_baza;
    std::unique_ptr<report::Report> m_raport;
    bool m_trybImportu = false;
    QHash<int, Naglowek> m_naglowki;
    QHash<int, Plan> m_plany;
    QHash<QString, QString> m_nazwyTypow;
    TPrawaJednostek m_prawaJednostek;
    QHash<int, QString> m_nazwyJednostek;
    QHash<int, QString> m_nazwyCzastkowych;
};

// The days since 1899-12-30 that a report parameter's WARTOSC holds ("." or "," as the separator,
// a fraction the time of day); a null value for a text that is not such a number or not above 0.
QDateTime DataZWartosciParametru(const QString& wartosc);

// The period's name the list is titled with: "I Kwartał" ... "IV Kwartał" for "1"-"4", "Styczeń" ...
// "Grudzień" for "A"-"L", any other first character itself.
QString NazwaKwartaluWykazu(const QString& okres);
