#pragma once
// What the upgrade steps of the embedded mode use to add a column to a table of the shared database
// (in the data folder, this workstation's buffer or the sibling's buffer) and to give an integer
// column a default; the existence test of tables for steps of both modes; the record-by-record
// update of the rule dictionaries.

#include "UpgradeDATA.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>

namespace db {
class Connection;
class SqlQuery;
class SqlTable;
} // namespace db
class TTableVEK;

bool TabelaIstnieje(const QString& nazwaTabeli, QObject* wlasciciel = nullptr);

class TBdeApiDodajPolePdx {
public:
    explicit TBdeApiDodajPolePdx(const KontekstAktualizacji& kontekst);
    ~TBdeApiDodajPolePdx();
    TBdeApiDodajPolePdx(const TBdeApiDodajPolePdx&) = delete;
    TBdeApiDodajPolePdx& operator=(const TBdeApiDodajPolePdx&) = delete;

    bool TabelaBuforaVEK = false;
    bool TabelaBuforaQV = false;
    bool TrybSerwera = false;
    bool BylaPolaczona = false;
    QString NazwaPola;
    quint16 TypPola = 6;
    quint16 RozmiarPola = 0;
    int PozycjaPola = 1;
    qint32 WartoscDomyslna = 0;
    qint32 WartoscMin = 0;
    qint32 WartoscMax = 0;
    bool JestDomyslna = false;
    bool JestMin = false;
    bool JestMax = false;
    bool Wymagane = false;

    void UstawTabele(const QString& nazwa);
    QString NazwaTabeli() const { return m_tabela; }
    bool UstawSciezkeTabeli();
    bool UstawSciezkePlikow();
    bool PlikTabeliIstnieje();
    int PoleIstnieje();
    bool DodajPoleBDE();
    bool DodajPole();
    bool ZmienValidIntegerBDE();
    bool ZmienValidity();
    bool ZmienValidInteger();
    // A query on DBi_QV for SQL in the table's database.
    db::SqlQuery* Zapytanie() const { return m_zapytanie.get(); }

private:
    bool maKolumne();
    KontekstAktualizacji m_kontekst;
    db::Connection* m_baza;
    QString m_zapisanyPlik;
    QString m_tabela;
    std::unique_ptr<db::SqlQuery> m_zapytanie;
};

// Writes verification rules into this program's rule table one at a time (insert or overwrite);
// the sibling's rule table of the same kind must open too.
class TSBledyUpdate {
public:
    TSBledyUpdate(db::Connection* baza, const QString& tabelaQV, const QString& tabelaVEK);
    ~TSBledyUpdate();
    TSBledyUpdate(const TSBledyUpdate&) = delete;
    TSBledyUpdate& operator=(const TSBledyUpdate&) = delete;

    bool Poprawny = true;
    QString TYPSPR, POLE;
    qint32 KOLEJN = 0;
    QString FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, ZAZNACZ;
    QString SPRAWOZDAN = QStringLiteral("GMPW");
    bool WARTOSC = true;
    bool LICZBA = true;
    QString TYP = QStringLiteral("B");
    bool ONLINE = false;
    QDateTime DATA_MOD = QDateTime(QDate::currentDate(), QTime(0, 0));
    QString PRZEKAZ;
    QDate DPOCZ = QDate(2007, 10, 1);
    QDate DKON = QDate(2080, 12, 31);
    QString MOZNAEDYTOWAC = QStringLiteral("N");
    QString BYLOEDYTOWANE = QStringLiteral("N");

    bool PrzypiszPola(db::SqlTable* tabela);
    bool WpiszQV();

    db::SqlTable* TabelaQV() const;
    db::SqlTable* TabelaVEK() const;

private:
    std::unique_ptr<TTableVEK> m_qv;
    std::unique_ptr<TTableVEK> m_vek;
};
