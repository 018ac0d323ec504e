#pragma once
// Query and table classes through which code opens, runs and writes data without caring about the
// storage mode and without error handling of its own: every failure is reported with the caller's
// routine name and message and turned into a result.

#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"

class TBladOtwarcia {
public:
    QString TrescBledu;
    int KodBledu = 0;
    bool ZamienNaDuze = true;
};

class TQueryVEK : public db::SqlQuery {
    Q_OBJECT
public:
    // On DBi_QV when drugaBaza is set, else on DB_QV of the global data module.
    explicit TQueryVEK(QObject* owner = nullptr, bool drugaBaza = false, const QString& sql = QString());
    // On a given connection (tests, tools).
    TQueryVEK(db::Connection* baza, QObject* owner, const QString& sql = QString());

    bool Blad = false;
    QString NazwaFunkcji;
    QString Komunikat;
    bool DopiszWyjatek = true;
    TBladOtwarcia BladOtwarcia;

    virtual QString PodajSQL() const { return SQL(); }
    virtual void UstawSQL(const QString& sql);
    virtual bool Otworz(const QString& sql);
    virtual bool Otworz(bool zamknijNajpierw = false);
    virtual void Zamknij();
    virtual bool UruchomSQL(const QString& sql = QString());
    virtual int IloscRekordow(const QString& sql = QString());
    virtual bool BrakRekordu(const QString& sql = QString());

private:
    void zglos(const QString& info);
};

class TTableVEK : public db::SqlTable {
    Q_OBJECT
public:
    explicit TTableVEK(QObject* owner = nullptr, const QString& nazwaTabeli = QString());
    TTableVEK(db::Connection* baza, QObject* owner, const QString& nazwaTabeli = QString());

    // False after the first failed write: every later write is refused, so that a step writing many
    // rows reports one error instead of hundreds.
    bool Poprawny = true;
    TBladOtwarcia BladOtwarcia;

    // Fills the fields of the record being written; false: do not write it.
    virtual bool PrzypiszPola() { return true; }
    virtual bool Otworz(bool zamknijNajpierw = false);
    virtual void Zamknij();
    virtual bool WpiszDopisz(const QString& polaKlucza, const QVariant& wartosciKlucza);
    virtual bool Wpisz();
    virtual bool Dopisz();

private:
    enum class Zapis { Dopisz, Wpisz, WpiszDopisz };
    bool zapisz(Zapis rodzaj, const QString& polaKlucza = QString(), const QVariant& wartosciKlucza = QVariant());
};

class TZapytanie {
public:
    TZapytanie(QObject* modul, const QString& sql = QString());
    TZapytanie(db::Connection* baza, QObject* modul, const QString& sql = QString());
    ~TZapytanie();
    TZapytanie(const TZapytanie&) = delete;
    TZapytanie& operator=(const TZapytanie&) = delete;

    void UstawSQL(const QString& sql);
    bool Otworz(bool zamknijNajpierw = false);
    void Zamknij();
    db::SqlQuery* Zapytanie() const { return m_zapytanie; }
    QObject* Modul() const { return m_modul; }

private:
    QObject* m_modul;
    QString m_sql;
    db::SqlQuery* m_zapytanie;
};
