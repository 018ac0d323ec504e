#pragma once
// The data module of the paragraph summaries across units: for the current year and period the
// plan (R1) and execution (R4) of the units' current own Rb-27S or Rb-28S reports, one block of
// three columns per paragraph and one line per unit, chapter and section in the chosen layout,
// closed by a totals line. It reads and never writes the database.

#include "MorvikZapytania.h"

#include "platform/report/Report.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TfqExcel;

namespace db {
class DataSet;
class MemTable;
class SqlQuery;
} // namespace db

class TMorvikDane : public QObject {
    Q_OBJECT
public:
    // Reads the current period from MemMain; a failure is reported and raises the silent abort.
    explicit TMorvikDane(QObject* owner = nullptr);
    ~TMorvikDane() override;

    virtual bool UstalTabele();
    virtual void UstalFiltry();
    virtual void SkopiujDoSchowka();

    void Drukuj(bool projekt);
    // The print up to its preview: the layout opened, the template loaded with the layout's page
    // alone shown. false when it stopped (the failure reported); the caller closes the layout.
    bool PrzygotujWydruk();
    void ZapisDoXLS();
    void ZapisDoXLS_JDR();

    // Per layout: prepare (macros and parameters), open (amount datasets filtered to their line or
    // not), close, count of progress steps.
    void PrzygotujDR();
    void PrzygotujDRJ();
    void PrzygotujJDR();
    void OtworzQueryDR(bool filtrowane);
    void OtworzQueryDRJ(bool filtrowane);
    bool OtworzQueryJDR(bool filtrowane);
    void ZamknijQueryDR();
    void ZamknijQueryDRJ();
    void ZamknijQueryJDR();
    int LiczbaKrokowDR();
    int LiczbaKrokowDRJ();
    int LiczbaKrokowJDR();
    // The layout's own of the four above.
    void Przygotuj();
    bool Otworz(bool filtrowane);
    void Zamknij();
    int LiczbaKrokow();

    void UkryjStronyWydruku();
    // The template's variables; an invalid value for a name the module does not answer.
    QVariant WydrukGetValue(const QString& nazwa);

    // The selection the caller sets before each command.
    QString Zrodlo = QStringLiteral("D");
    int Uklad = 0;
    WyborZestawieniaParagrafow Wybor;

    // The period read at creation.
    const QString& Rok() const { return m_rok; }
    const QString& Okres() const { return m_okres; }
    int IdVek() const { return m_idVek; }
    QDate DataPocz() const { return m_dpocz; }
    QDate DataKonc() const { return m_dkon; }
    const QString& Tabela() const { return m_tabela; }
    const QString& TekstFiltry() const { return m_filtry; }
    const QString& TekstJoiny() const { return m_joiny; }
    const QVariantMap& ParametryFiltrow() const { return m_parametryFiltrow; }
    // The %filtry, %joiny and parameters for the current selection (what UstalFiltry sets).
    FiltryZestawieniaParagrafow Filtry() const;

    db::SqlQuery* Zapytanie(const QString& nazwa) const;
    db::SqlQuery* P;
    db::SqlQuery* Ps;
    db::SqlQuery* D;
    db::SqlQuery* DPs;
    db::SqlQuery* DR;
    db::SqlQuery* DRPs;
    db::SqlQuery* DRJ;
    db::SqlQuery* DRJP;
    db::SqlQuery* J;
    db::SqlQuery* JPs;
    db::SqlQuery* JD;
    db::SqlQuery* JDPs;
    db::SqlQuery* JDR;
    db::SqlQuery* JDRPs;
    db::SqlQuery* S_DZIAL;
    db::SqlQuery* S_ROZDZ;
    db::SqlQuery* QVDOP;
    db::MemTable* memP;

    report::Report& Raport() { return m_raport; }
    // Whether the last "USTAW_" variable found its row (the template prints empty cells otherwise).
    bool WierszZnaleziony() const { return m_znaleziony; }

private:
    friend class TMorvikZapisXls;
    struct Powiazanie;

    db::SqlQuery* NoweZapytanie(const QString& nazwa, const OpisZapytaniaParagrafow& opis);
    db::SqlQuery* NowySlownik(const QString& nazwa, const QString& sql);
    std::vector<db::SqlQuery*> ZapytaniaUkladu(int uklad) const;
    void PrzygotujUklad(int uklad);
    void ZamknijUklad(int uklad);
    int LiczbaKrokowUkladu(int uklad);
    void OtworzUklad(int uklad, bool filtrowane);
    void ZamknijSlowniki();
    // Makes `dziecko` accept only the rows whose fields equal the current row of `rodzic`, and
    // follow it as it moves.
    void Powiaz(db::DataSet* rodzic, db::DataSet* dziecko, const QStringList& pola);
    void RozwiazPowiazania();
    void OdswiezDzieci(db::DataSet* rodzic);
    void Ustaw(db::SqlQuery* ds, const QStringList& polaRodzica, db::DataSet* rodzic);
    void ZbudujIndeksy();
    void Sprzatnij();

    report::Report m_raport;
    QString m_sciezkaSzablonu;
    QString m_plikWyniku;
    QString m_arkuszWyniku;
    QString m_arkuszFormatowania;
    QString m_tabela;
    QString m_filtry;
    QString m_joiny;
    QVariantMap m_parametryFiltrow;
    QString m_rok;
    QString m_okres;
    int m_idVek = 0;
    QDate m_dpocz;
    QDate m_dkon;
    bool m_znaleziony = true;

    std::vector<std::unique_ptr<Powiazanie>> m_powiazania;
    std::vector<db::SqlQuery*> m_zapytania;
    QHash<db::DataSet*, IndeksParagrafow> m_indeksy;
};

// The module's place identifiers: one fixed text per routine, appended to an exception leaving it.
namespace morvik_miejsca {
// Runs the body; a general exception leaving it gets the identifier appended (the cursor set back
// to the default) and is raised again.
void Oznacz(const char* identyfikator, const std::function<void()>& cialo);
} // namespace morvik_miejsca
