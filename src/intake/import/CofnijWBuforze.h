#pragma once
// The undo of one report in the buffer: the readers of types D and W drop the header and the error
// rows of a report they give up before its position rows are written.

#include <QString>

namespace db {
class DataSet;
}
class TdtmUnArchQV;

class TCofnijWBuforze {
public:
    // Opens the module's header and error tables where they are closed; a table that cannot be
    // opened ends the operation with a silent abort.
    explicit TCofnijWBuforze(TdtmUnArchQV* modul);
    // Closes the tables the constructor opened; a failure is reported.
    virtual ~TCofnijWBuforze();
    TCofnijWBuforze(const TCofnijWBuforze&) = delete;
    TCofnijWBuforze& operator=(const TCofnijWBuforze&) = delete;

    // Deletes every row of the data set with the object's BUF_ID and IDSPRAW.
    virtual void UsunWierszeSprawozdania(db::DataSet* tabela);
    // The first header of the slice (in the header's order) of the object's type: its IDSPRAW.
    virtual bool ZnajdzSprawozdanie();
    // Removes the first report of the type with its error rows, in one transaction; true also when
    // there is none. A failure is reported and raised again.
    virtual bool Cofnij();

    // Set by the caller to the module's BufId after creation.
    int BufId = 0;

protected:
    TdtmUnArchQV* FModul;
    bool FOtwartoNaglowek = false;
    bool FOtwartoBledy = false;
    int FIdSpraw = 0;
    QString FTypSpr;
};

class TCofnijWBuforzeD : public TCofnijWBuforze {
public:
    explicit TCofnijWBuforzeD(TdtmUnArchQV* modul) : TCofnijWBuforze(modul) { FTypSpr = QStringLiteral("D"); }
};

class TCofnijWBuforzeW : public TCofnijWBuforze {
public:
    explicit TCofnijWBuforzeW(TdtmUnArchQV* modul) : TCofnijWBuforze(modul) { FTypSpr = QStringLiteral("W"); }
};
