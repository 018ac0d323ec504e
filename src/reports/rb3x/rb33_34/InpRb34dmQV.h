#pragma once
// The print data of an Rb-34 report: fifteen queries of the stored version's rows, one per section
// or fixed row, and the rows' remarks, which the templates read as "frdsRB34G" ... "frdsUwagi". The
// module lives for one print run only (dtmInpRB34QV). A report shown from the import buffer is
// printed from its BUF_ twin: every query's text is rewritten each time just before it opens, which
// leaves a text rewritten before as it is, so the chapter details may reopen at every move of their
// master row.

#include <QList>
#include <QObject>
#include <QString>

class TdtmSprawQV;

namespace db {
class DataSet;
class MemTable;
class SqlQuery;
} // namespace db

namespace report {
class Report;
}

class TdtmInpRB34QV : public QObject {
    Q_OBJECT
public:
    explicit TdtmInpRB34QV(QObject* parent = nullptr);
    ~TdtmInpRB34QV() override;

    // Paragraph rows of A and B (STATUS "0") and, following each, the control rows of its chapter
    // (STATUS "1").
    db::SqlQuery *qryRB34G, *qryRB34G_1, *qryRB34M, *qryRB34M_1;
    // The fixed and control rows.
    db::SqlQuery *qryRB34H, *qryRB34K150, *qryRB34L190, *qryRB34N, *qryRB34P150, *qryRB34S190;
    // Section C; "021" and "022" exist from 2006-06-01 and are not opened before.
    db::SqlQuery *qryRB34W20, *qryRB34W21, *qryRB34W22, *qryRB34W40;
    db::SqlQuery* qryUwagi;

    // On: the report is read from the import buffer.
    bool Bufor = false;

    // Opens the queries for the current version of the module's report, in the order of the
    // template's sections; in server mode the remarks are prepared for their filter.
    void OtworzZapytania(const TdtmSprawQV& modul);
    // Closes them in the same order and releases the remarks' preparation.
    void ZamknijZapytania();
    // Every query's text rewritten for the buffer tables while Bufor is on.
    void qryRB34GBeforeOpen(db::DataSet& zbior);

    // The queries in their opening order (the section C rows of the period only).
    QList<db::SqlQuery*> Zapytania() const;
    // Every data set registered with the report under the name the templates read.
    void Zarejestruj(report::Report& raport) const;
    // The name a template reads a query by ("frdsRB34G", "frdsUwagi").
    static QString NazwaZbioru(const db::SqlQuery& q);

private:
    QList<db::SqlQuery*> m_wszystkie;   // in the order of their opening
    db::MemTable* m_brak;                // no rows: what the template reads of a query not opened
};

// The module of the print run in progress, or none.
extern TdtmInpRB34QV* dtmInpRB34QV;
