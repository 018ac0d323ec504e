#pragma once
// The buffer-access module of the coded XML import: the supervising unit's buffer tables of this
// workstation's slice (BUF_ID a bound condition of every selection), kept once created.

#include <QObject>
#include <QString>

#include <memory>

namespace db {
class Connection;
class DataSet;
class SqlQuery;
class SqlTable;
} // namespace db

class TdtmUnARchSr : public QObject {
    Q_OBJECT
public:
    // Every data set on the buffer database, BufId from PobierzBufId, TblQvObs opened.
    explicit TdtmUnARchSr(QObject* parent = nullptr);
    ~TdtmUnARchSr() override;

    int BufId() const { return m_bufId; }
    db::Connection* DBi_QV() const { return m_dbi; }

    db::SqlTable* TblSprawozd = nullptr;        // BUF_SPRAWOZD
    db::SqlTable* TblSzczegol = nullptr;        // the position table the importer names per report
    db::SqlTable* TblQvObs = nullptr;           // BUF_QVOBS
    db::SqlTable* TblSprawPlan = nullptr;       // BUF_SPRAWPLAN, by PODTYP
    db::SqlTable* TblSprawozdParams = nullptr;  // BUF_SPRAWOZDPARAMS
    db::SqlTable* TblBilPoz = nullptr;          // BUF_BILPOZ
    db::SqlTable* TblUwagi = nullptr;           // BUF_UWAGI
    db::SqlQuery* Query1 = nullptr;
    db::SqlQuery* Query2 = nullptr;

    void TblBeforeOpen(db::DataSet& tabela);
    void TblAfterOpen(db::DataSet& tabela);
    // A new position row: its empty amounts (every field from the eleventh on but KOD_GRPAR, PAR4
    // and PAR) become 0.
    void TblSzczegolAfterInsert(db::DataSet& tabela);
    // Server mode: the generated key of the opened table, chosen by its name, becomes read-only.
    static void KluczeTylkoDoOdczytu(db::DataSet* tabela);

private:
    db::SqlTable* Tabela(const char* nazwa, const char* tabela);

    int m_bufId = 0;
    db::Connection* m_dbi = nullptr;
    std::unique_ptr<db::Connection> m_plikBufora;
};
