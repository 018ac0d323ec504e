#pragma once
// The sums of the Rb-3x collective printout by row code and line number, which a template reaches
// through its functions "KODPAR" and "KOD": the base module reads any Rb-3x table; the Rb-33 module
// adds the X and Y paragraph rows of the 2010 form and switches the template's pages by period.

#include "platform/report/Report.h"

#include <QObject>
#include <QString>

namespace db {
class Connection;
class DataSet;
class SqlQuery;
} // namespace db

class TRBZestaw3xQV : public QObject {
    Q_OBJECT
public:
    // The owner window, the report the template is printed by (not owned) and the part or fund
    // symbol. Call Inicjuj right after constructing (virtual operations cannot run in the base's
    // constructor).
    TRBZestaw3xQV(QObject* owner, report::Report* raport, const QString& symbol);
    ~TRBZestaw3xQV() override;

    // The constructor's steps: the handlers installed, the table code set, the symbol kept, the
    // parameters bound and the two sums opened.
    void Inicjuj();

    db::SqlQuery* KodParSum = nullptr;
    db::SqlQuery* KodSum = nullptr;
    db::SqlQuery* KodGparSum = nullptr;
    db::SqlQuery* KodMparSum = nullptr;

    const QString& KodTabeli() const { return m_kodTabeli; }
    const QString& Symbol() const { return m_symbol; }

    // The template's functions: "KODPAR" (row code, line number) positions KodParSum, "KOD" (row
    // code) positions KodSum. The value is 0 when the row was found and 1 when there is none: the
    // data set then still stands on the row found before, so a template prints the sums only under
    // IIF(KODPAR(...) = 0, ...), never another row's sums.
    virtual QVariant FunkcjaUzytkownika(const QString& nazwa, const QVariantList& argumenty, bool& obsluzona);
    // Run at the start of preparing the report.
    virtual void PoczatekDokumentu(report::Report& raport) = 0;

protected:
    virtual void UstawKodTabeli() = 0;
    virtual void UstawParametry();
    virtual void OtworzZapytania();
    virtual void ZamknijZapytania();
    virtual void UstawObsluge();
    virtual void PrzywrocObsluge();

    void UstawKod(const QString& kod);
    db::SqlQuery* NoweZapytanie(const QString& nazwa, const QString& sql);
    db::Connection* Baza() const;

    report::Report* m_raport = nullptr;

private:
    QVariant Pozycjonuj(db::SqlQuery* zapytanie, const QString& pola, const QVariant& wartosci);

    QString m_kodTabeli;
    QString m_symbol;
    bool m_zainicjowany = false;
    // The report's own functions of these names before ours, put back at the end.
    report::ReportFunction m_poprzedniaKodPar;
    report::ReportFunction m_poprzedniaKod;
};

class TRBZestaw33QV : public TRBZestaw3xQV {
    Q_OBJECT
public:
    TRBZestaw33QV(QObject* owner, report::Report* raport, const QString& symbol);
    ~TRBZestaw33QV() override;

    db::SqlQuery* KodXparSum = nullptr;
    db::SqlQuery* KodYparSum = nullptr;

    // The template has eight pages: the 2010 form prints pages 5 to 8; before it pages 2 and 4
    // (a period ending on or after 2005-09-30) or 1 and 3.
    void PoczatekDokumentu(report::Report& raport) override;

protected:
    void UstawKodTabeli() override;
    void UstawParametry() override;
    void OtworzZapytania() override;
    void ZamknijZapytania() override;
};
