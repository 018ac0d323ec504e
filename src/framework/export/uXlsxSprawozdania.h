#pragma once
// What every entry window writes alike into a report's workbook: the "METRYKA" block of the version
// shown, and the units of the period whose reports "Eksport wszystkich sprawozdań" walks.

#include <QList>

class TdtmSprawQV;
class TEksportXlsx;

namespace db {
class DataSet;
}

// The block of the current row of wersje (the report's versions): "METRYKA", the report's full name,
// the year, the period's name, the version ("0 - sprawozdanie pierwotne" or "Korekta n") and the
// report date, each a label with its value two cells on, then one empty row. The number of rows
// written.
int ZapiszMetrykeSprawozdania(TEksportXlsx& zeszyt, TdtmSprawQV* modul, db::DataSet* wersje);

// The units served in the current period (QVOBS), in ID_QV order.
QList<int> JednostkiOkresuZeszytu();
// The members of the group chosen on the main window served in the current period, in ID_QV order.
QList<int> CzlonkowieGrupyZeszytu();
