#pragma once
// The print data module: the data sets the print templates read. One instance while reports are
// printed, made on first use with the application as owner and freed when the report's modules are
// released. Its data sets use the database of the report tables (DBi_QV).
//
// In buffer mode every query of the module has its SQL rewritten to the BUF_ twins right before it
// opens, so a report shown from the import buffer prints from the buffer tables.

#include <QObject>

namespace db {
class DataSet;
class DataSource;
class SqlQuery;
} // namespace db

class TdtmDrukQV : public QObject {
    Q_OBJECT
public:
    explicit TdtmDrukQV(QObject* parent = nullptr);
    ~TdtmDrukQV() override;

    // The error rows of a report; the error list sets the text and opens it.
    db::SqlQuery* qrBledy;
    db::DataSource* SrcBledy;

    // On: the queries read the BUF_ twins; the opener of a buffered report sets both.
    bool TrybBufora = false;
    int IdBufora = 0;

private:
    void qryRxBeforeOpen(db::DataSet& zbior);
};

// The single instance, or none.
extern TdtmDrukQV* dtmDrukQV;

// Makes the module when it does not exist yet (hourglass meanwhile). A failure shows
// "Niepowodzenie przy dostępie do wydruków sprawozdań!" and answers false.
bool UtworzModulWydrukow();
// Frees the module. A failure shows "Niepowodzenie przy zwalnianiu zasobów modułu wydruku
// sprawozdań" and answers false.
bool ZwolnijModulWydrukow();
