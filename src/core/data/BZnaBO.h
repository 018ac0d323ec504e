#pragma once
// The previous-year import of the position reports kept by the position dictionary S_SPRPOZ (the
// profit and loss account, the changes in the unit's fund): PREV of every row of the report being
// edited takes CURR of the same position in the unit's report of the previous year.

#include "platform/db/datasets/DataSet.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>

class QTableView;
class QWidget;
class TTabelaStanuKontrolek;
namespace db {
class Connection;
class SqlQuery;
} // namespace db

class TBZnaBO {
public:
    // The grid shows the report rows (a QTableView over a db::DataSetModel); its window is the
    // report's entry form, whose caption names the report. The table is the report's position
    // table ("QVZS", "QVFJ"). The unit and the period come from the current state; the queries run
    // on the given connection, or on dtmMainQV's DBi_QV. A grid without a data set throws Exception.
    TBZnaBO(QTableView* grid, const QString& tabelaSprawozdania, db::Connection* baza = nullptr);
    virtual ~TBZnaBO();
    TBZnaBO(const TBZnaBO&) = delete;
    TBZnaBO& operator=(const TBZnaBO&) = delete;

    void ImportPoprzedniegoRoku();

    // Upper case, trimmed, every run of blanks reduced to one blank.
    static QString UjednolicNazwe(const QString& nazwa);

protected:
    // After the import, on every path: the descendants re-read the other grids of their form.
    virtual void OdswiezPoImporcie(QTableView* grid);

    QWidget* Forma() const { return m_forma; }

private:
    // Positions the previous-year rows on the match of the current report row.
    bool ZnajdzPoprzedni();
    bool ZnajdzPoNazwie(int idPozycji);
    bool WaznaWPoprzednimRoku() const;
    QString SqlPoprzedniegoRoku() const;

    QPointer<QTableView> m_grid;
    QString m_tabela;
    QPointer<QWidget> m_forma;
    std::unique_ptr<db::SqlQuery> m_poprzedni;
    std::unique_ptr<db::SqlQuery> m_pozycje;
    QPointer<db::DataSet> m_wiersze;
    QVariant m_idVek, m_idQV;
    QString m_rok, m_poprzedniRok, m_okres;
    QDate m_poczatek, m_koniec, m_poprzedniPoczatek, m_poprzedniKoniec;
    TTabelaStanuKontrolek* m_stanKontrolek = nullptr;
    QPointer<QWidget> m_aktywna;
};

// The fund-changes form: after the import its three grids GridFJZ, GridFJZI and GridFJS re-read.
class TBZnaBO_QVFJ : public TBZnaBO {
public:
    using TBZnaBO::TBZnaBO;

protected:
    void OdswiezPoImporcie(QTableView* grid) override;
};
