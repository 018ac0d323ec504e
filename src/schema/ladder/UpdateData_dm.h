#pragma once
// Classes with which upgrade steps write their changes so that a step can run again at every start
// without harm: template versions, verification rules, and column changes of server tables.

#include "core/data/QueryVEK.h"

#include <QDate>
#include <QStringList>

#include <memory>

class TApdejtObiektyWersje {
public:
    TApdejtObiektyWersje(db::Connection* baza);
    ~TApdejtObiektyWersje();

    void SetNazwaFunkcji(const QString& nazwa);
    void SetKomunikat(const QString& komunikat);
    QString NazwaWersjiObiektu;
    QString NazwaWersjiObiektuPoprzednia;
    QString NazwaObiektu;
    QDate DataOd;
    QDate DataDo;

    bool Apdejt();
    bool ZmienWersje();

private:
    // Holds the routine name and the message the step gave (NazwaFunkcji, Komunikat).
    std::unique_ptr<TQueryVEK> m_q;
};

// One verification rule; texts are cut to their widths when written.
struct TSBledyRec {
    QString TYPSPR, POLE;
    qint32 KOLEJN = 0;
    QString FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, ZAZNACZ, SPRAWOZDAN;
    bool WARTOSC = false, LICZBA = false;
    QString FORMULARZ, TYP;
    bool ONLINE = false;
    QDate DATA_MOD;
    QString PRZEKAZ, ZRODLO;
    QDate DPOCZ, DKON;
    QString MOZNAEDYTOWAC, BYLOEDYTOWANE, S_UWAGI;
};
void WyczyscRegule(TSBledyRec& regula);

class TApdejtSBledy {
public:
    TApdejtSBledy(db::Connection* baza, TSBledyRec* regula);
    virtual ~TApdejtSBledy();

    void SetNazwaFunkcji(const QString& nazwa);
    void SetKomunikat(const QString& komunikat);
    void Wyczysc() { WyczyscRegule(*m_regula); }
    bool Apdejt();

protected:
    // Called by the descendants' constructors.
    void Przygotuj();
    virtual QString UstawNazweTabeli() const = 0;
    virtual QString UstawSQLWyboru() const;
    virtual QString UstawSQLAktualizacji() const;
    virtual QString UstawSQLDopisania() const;
    virtual bool PrzypiszParametry();
    virtual bool TylkoVEK() const = 0;
    virtual QString NazwaPrzypisania() const = 0;

    QString m_tabela;
    bool m_tabelaIstnieje = false;
    QString m_wybor, m_aktualizacja, m_dopisanie;
    std::unique_ptr<TQueryVEK> m_q;
    TSBledyRec* m_regula;
};

// The sibling's rule dictionary S_BLEDY.
class TApdejtSBledyVEK : public TApdejtSBledy {
public:
    TApdejtSBledyVEK(db::Connection* baza, TSBledyRec* regula);

protected:
    QString UstawNazweTabeli() const override;
    bool TylkoVEK() const override { return true; }
    QString NazwaPrzypisania() const override { return QStringLiteral("TApdejtSBledyVEK.PrzypiszParametry"); }
};

// This program's rule dictionary QVS_BLEDY.
class TApdejtSBledyQV : public TApdejtSBledy {
public:
    TApdejtSBledyQV(db::Connection* baza, TSBledyRec* regula);

protected:
    QString UstawNazweTabeli() const override;
    bool TylkoVEK() const override { return false; }
    QString NazwaPrzypisania() const override { return QStringLiteral("TApdejtSBledyQV.PrzypiszParametry"); }
};

// Adds, moves, fills and drops a column of a server table.
class TQueryFBapdejt : public TQueryVEK {
    Q_OBJECT
public:
    explicit TQueryFBapdejt(db::Connection* baza);

    void SetTabela(const QString& tabela);
    const QString& Tabela() const { return m_tabela; }
    void SetPole(const QString& pole);
    const QString& Pole() const { return m_pole; }
    QString TypPola;
    QString Wartosc;
    int Pozycja = 0;

    bool DodajPole();
    bool PrzesunPole();
    bool WstawWartosc();
    bool UsunPole();

private:
    QStringList kolumny();
    bool jestKolumna(const QStringList& kolumny) const;
    void zglos(const QString& operacja);
    QString m_tabela, m_pole;
};
