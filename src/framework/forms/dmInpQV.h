#pragma once
// The entry-support module of an open report: the error rows of the open version for the entry
// forms' grids and look-ups, and the two flags the opening and the forms set. One instance, made
// at every opening of a report and freed at its closing, so no flag outlives its report.

#include <QObject>

namespace db {
class DataSource;
class Field;
class SqlQuery;
} // namespace db

class TdtmInpQV : public QObject {
    Q_OBJECT
public:
    explicit TdtmInpQV(QObject* parent = nullptr);
    ~TdtmInpQV() override;

    // The error rows of the open version on DBi_QV; for a buffered report those of BUF_QVBLEDY in
    // the report module's buffer slice.
    db::SqlQuery* qrBledy;
    db::DataSource* SrcBledy;

    // The opening has just created the report's first version; the entry forms read it when made.
    bool NoweSprawozdanie = false;
    // The amount check of typed amounts is on (the forms switch it off while they reload).
    bool SprawdzajKwoty = false;

    // Re-opens qrBledy on the current version of dtmSprawAkt's MemSprawozd, ordered by POLE (no
    // rows without an open report).
    void OtworzBledy();
    void ZamknijBledy();

    // The check of a typed amount, attached as a float field's OnValidate: while SprawdzajKwoty is
    // on, more than two decimals or an amount beyond +-9 999 999 999 999,99 shows its error and
    // abandons silently (the field keeps its old value).
    void SprawdzKwote(db::Field& pole);
};

// The single instance, or none.
extern TdtmInpQV* dtmInpQV;

// Makes the module when it does not exist yet (hourglass meanwhile). A failure shows
// "Niepowodzenie przy tworzeniu modułu funkcji pomocniczych!" and answers false.
bool UtworzModulInp();
// Frees the module. A failure shows "Niepowodzenie przy zwalnianiu zasobów modułu funkcji
// pomocniczych." and answers false.
bool ZwolnijModulInp();
