#pragma once
// The print data of an Rb-27ZZ report: its template's name for the period and variant, and the
// queries its templates read over the stored version (the rows with each chapter's control row, the
// division totals, the rows' remarks, the supplementary rows A and B and their remarks), on the
// import buffer's tables for a buffered report.

#include <QList>
#include <QObject>
#include <QString>

class TdtmSprawQV;

namespace db {
class SqlQuery;
}

namespace report {
class Report;
}

namespace rbzz {

// "qv_frSprRBZZ_5" for a period ending before 2014-01-01, "qv_frSprRBZZ" from then; "_epodpis"
// added for the e-signed print (wariant 1); with ".frf".
QString NazwaSzablonu(int wariant);

class TZbioryWydrukuRBZZ : public QObject {
    Q_OBJECT
public:
    explicit TZbioryWydrukuRBZZ(QObject* parent = nullptr);

    db::SqlQuery* qryRBZZ;
    db::SqlQuery* qryRBZZSum;
    db::SqlQuery* QryRBZZUwagi;
    db::SqlQuery* qryDUA;
    db::SqlQuery* qryDUB;
    db::SqlQuery* qryDUAsum;
    db::SqlQuery* qryDUBsum;
    db::SqlQuery* qryDUAuwagi;
    db::SqlQuery* qryDUBuwagi;

    void Zamknij();
    // Opens the queries for the version (the two dział totals of the supplementary data are never
    // opened); true when a row has a remark (a supplementary row counts with `uzupelniajace`).
    bool Otworz(const TdtmSprawQV& modul, int idSpraw, bool uzupelniajace);
    // Registers every query with the report under its name.
    void Zarejestruj(report::Report& raport) const;
};

} // namespace rbzz
