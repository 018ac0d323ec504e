#pragma once
// The print data of an Rb-50 report: its template's name for the period and variant, and the data
// sets its templates read, each a query of the stored version's rows of one section and part (the
// rows, the control row of the current chapter, the division totals), the rows' remarks and the
// header's remark.

#include <QList>
#include <QObject>
#include <QString>

class TdtmSprawQV;

namespace db {
class Connection;
class DataSet;
class SqlQuery;
} // namespace db

namespace report {
class Report;
}

namespace rb50 {

// The template of the current period (MemMain): plain or rounded to złoty, wariant 1 the
// e-signed twin; with ".frf".
QString NazwaSzablonu(bool zaokraglenie, int wariant);

class TZbioryWydrukuRB50 : public QObject {
    Q_OBJECT
public:
    explicit TZbioryWydrukuRB50(QObject* parent = nullptr);

    enum class Rodzaj { Wiersze, Kontrolny, Sumy };
    struct Zbior {
        QString Nazwa;       // the name the templates read ("frDBqryRBD50" ...)
        QString Symbol;      // D, W, A, B
        bool Powiat;         // KODN 'P' (the county part of a city with county rights), else the part code
        Rodzaj Typ;
        db::SqlQuery* Zapytanie;
    };
    const QList<Zbior>& Zbiory() const { return m_zbiory; }
    db::SqlQuery* Uwagi() const { return m_uwagi; }
    db::SqlQuery* Uwaga() const { return m_uwaga; }

    // Every query closed.
    void Zamknij();
    // Opens the queries of one part: the main part (`czesc` the part code) or the county part.
    // `status` the STATUS the totals add ("1": the control rows, "0": the position rows);
    // `zaokraglenie`: the rows are position rows only and the control-row queries open too.
    // The module's tables are read (their buffer twins for a report of the import buffer).
    void Otworz(const TdtmSprawQV& modul, int idSpraw, bool powiat, const QString& czesc, const QString& status, bool zaokraglenie);
    // Opens the remarks; true when the rows or the header have any.
    bool OtworzUwagi(const TdtmSprawQV& modul, int idSpraw);
    // Registers every data set with the report under its name.
    void Zarejestruj(report::Report& raport) const;

private:
    QList<Zbior> m_zbiory;
    db::SqlQuery* m_uwagi;
    db::SqlQuery* m_uwaga;
};

} // namespace rb50
