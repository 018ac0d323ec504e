#pragma once
// The rows of many versions read a pack of versions at a time, for a walk that loads the versions
// one by one in a known order (an export of every unit's report): each statement runs once a pack
// instead of once a version. A version's rows come in the statement's order and with its values,
// as the statement of that version alone gives them.

#include "platform/db/bulk/KeptStream.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <list>
#include <vector>

namespace db {
class Connection;
}

class PozycjeWieluWersji {
public:
    // The list of a pack's keys stands in a statement's text where this mark is
    // ("... WHERE IDSPRAW IN (<IDSPRAW>) ..."); the statement's result has an IDSPRAW column.
    static const QString kListaWersji;
    // Each pack names `paczka` keys; the last is repeated in a shorter one, so each text is
    // prepared once.
    PozycjeWieluWersji(db::Connection* baza, const QList<int>& wersje, int paczka = 50);
    PozycjeWieluWersji(const PozycjeWieluWersji&) = delete;
    PozycjeWieluWersji& operator=(const PozycjeWieluWersji&) = delete;

    // The placeholders ":nazwa_0, ..., :nazwa_{ile-1}" of a list, each given a key from
    // klucze[poczatek] on, the last key repeated past the end; their values go into wartosci.
    static QString ListaParametrow(const QString& nazwa, const QList<int>& klucze, int poczatek, int ile, QVariantMap& wartosci);

    struct Wiersze {
        QStringList kolumny;
        std::vector<QVariantList> wiersze;
    };
    // The rows the statement gives version idSpraw with these values, read with the pack of the
    // walk it falls in unless that pack is read already; null for a version outside the walk.
    const Wiersze* Odczytaj(const QString& sql, const QVariantMap& parametry, int idSpraw);

private:
    struct Paczka {
        int poczatek = -1;
        QStringList kolumny;
        QHash<int, Wiersze> wersje;
    };
    // A statement's text and the values of the parameters it names, with its pack.
    struct Odczyt {
        QString sql;
        QVariantMap wartosci;
        Paczka paczka;
    };
    void CzytajPaczke(Paczka& p, const QString& sql, const QVariantMap& parametry, int poczatek);

    db::Connection* m_baza;
    QList<int> m_wersje;
    QHash<int, int> m_miejsca;
    int m_paczka;
    // A few statements a walk: sought one by one. A list keeps its packs in place.
    std::list<Odczyt> m_paczki;
    db::KeptStreams m_odczyty;
};
