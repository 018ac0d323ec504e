#pragma once
// Statements kept prepared by their text for a run of calls of the report store (the carry-over of
// a period being opened makes the same few statements for every unit and report).

#include "platform/db/datasets/SqlQuery.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace sprawqv {

// The statements of one run on one connection. A statement is lent to one use at a time, so a
// call nested in another that holds the same text gets a statement of its own.
class PoleceniaSerii {
public:
    explicit PoleceniaSerii(db::Connection* baza) : m_baza(baza) {}
    PoleceniaSerii(const PoleceniaSerii&) = delete;
    PoleceniaSerii& operator=(const PoleceniaSerii&) = delete;

    db::Connection* Baza() const { return m_baza; }
    // A free statement of this text, made when none of it is free.
    db::SqlQuery* Wypozycz(const QString& sql);
    void Zwroc(db::SqlQuery* q);

    // What a look-up of the run's dictionaries answered for a key (the report types of a period
    // and their earlier periods, the same for every unit of a kind): nothing before it was asked.
    std::optional<QVariant> Zapamietane(const QString& klucz) const;
    void Zapamietaj(const QString& klucz, const QVariant& wartosc) { m_zapamietane.insert(klucz, wartosc); }

    // The source versions of the carry-over into one period for every unit of it, read at once:
    // the run writes only the period being opened, so what it reads of the earlier ones stands.
    struct Zrodlo {
        QString Okres;
        int IdSpraw = 0;
    };
    struct ZrodlaOkresu {
        QSet<QString> Objete;          // the units the read covered
        QHash<QString, Zrodlo> Zrodla; // the latest source of each covered report that has one
    };
    const ZrodlaOkresu* Zrodla(const QString& klucz) const;
    const ZrodlaOkresu& ZapamietajZrodla(const QString& klucz, ZrodlaOkresu zrodla);

private:
    struct Wpis {
        QString sql;
        std::unique_ptr<db::SqlQuery> zapytanie;
        bool wypozyczone = false;
    };
    db::Connection* m_baza;
    std::vector<Wpis> m_wpisy;
    QHash<QString, QVariant> m_zapamietane;
    QHash<QString, ZrodlaOkresu> m_zrodla;
};

// One use of the statement of a text: the run's when a run serves this connection, else one made
// for this use alone. Its text is set once; each use only binds its values.
class Polecenie {
public:
    Polecenie(PoleceniaSerii* seria, db::Connection* baza, const QString& sql);
    ~Polecenie();
    Polecenie(const Polecenie&) = delete;
    Polecenie& operator=(const Polecenie&) = delete;

    db::SqlQuery& Otworz(const QVariantMap& wartosci = {});
    void Wykonaj(const QVariantMap& wartosci = {});
    db::SqlQuery& operator*() { return *m_zapytanie; }
    db::SqlQuery* operator->() { return m_zapytanie; }

private:
    PoleceniaSerii* m_seria = nullptr;
    db::SqlQuery* m_zapytanie = nullptr;
    std::unique_ptr<db::SqlQuery> m_wlasne;
};

} // namespace sprawqv
