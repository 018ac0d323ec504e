#pragma once
// What every entry window writes alike into a report's workbook: the "METRYKA" block of the version
// shown, and the units of the period whose reports "Eksport wszystkich sprawozdań" walks.

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/ResultReader.h"

#include <QList>

class TdtmSprawQV;
class TEksportXlsx;

namespace db {
class DataSet;
}

// Where a row of the "METRYKA" block puts its value: after an empty cell (label in A, value in C),
// or in the cell next to the label (A and B), as the families' sheets have it.
enum class UkladMetryki { ZPustaKomorka, DwieKomorki };

// The block of the current row of wersje (the report's versions): "METRYKA", the report's full name,
// the year, the period's name, the version ("0 - sprawozdanie pierwotne" or "Korekta n") and the
// report date, each a label with its value, then one empty row. The number of rows written.
int ZapiszMetrykeSprawozdania(TEksportXlsx& zeszyt, TdtmSprawQV* modul, db::DataSet* wersje,
                              UkladMetryki uklad = UkladMetryki::ZPustaKomorka);

// A field of the current state (MemMain) as trimmed text ("ROK", "OkresNazwa"); empty when none.
QString PoleMemMainZeszytu(const char* pole);
// The head of a position report's sheet (the balance sheets, the profit and loss account), each a
// label, an empty cell and its value: "Rok" ("20" + ROK of the header), "Okres " (the current
// period's name), "Dokładność" (the text given), "Wersja sprawozdania " and "Data sprawozdania ":
// every value in column C, whatever the sheet's width.
void ZapiszNaglowekArkuszaPozycji(TEksportXlsx& zeszyt, const db::DataSet* naglowek, const QString& dokladnosc);

// The units served in the current period (QVOBS), in ID_QV order.
QList<int> JednostkiOkresuZeszytu();
// The members of the group chosen on the main window served in the current period, in ID_QV order.
QList<int> CzlonkowieGrupyZeszytu();

// The reading of every unit's report for one workbook: one read transaction, so that every sheet
// shows the same moment of the store, in which the few statements run for every unit are described
// once. Zakoncz ends it; a read left unended is rolled back (it wrote nothing).
class OdczytJednostekZeszytu {
public:
    explicit OdczytJednostekZeszytu(db::Connection* baza)
        : m_transakcja(baza, db::Transaction::JoinRunning), m_opisy(baza) {}
    void Zakoncz() { m_transakcja.commit(); }

private:
    db::Transaction m_transakcja;
    db::StableColumnsScope m_opisy;
};
