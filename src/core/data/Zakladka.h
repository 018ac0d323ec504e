#pragma once
// Keeps the position of a data set across a re-read. A bookmark does not survive a close and open,
// so the values of the record's key fields are kept too: the key is looked up first, the bookmark
// is the fall-back.

#include "platform/db/datasets/DataSet.h"

#include <QPointer>
#include <QString>
#include <QVariant>

class TZakladka {
public:
    // Key field names ";"-separated; "*": the table's primary or unique index, else every field of
    // a simple type; empty on a table: its primary or unique index. Remembers the position at once.
    explicit TZakladka(db::DataSet* dataSet, bool tolerujBrakPol = false, const QString& polaKlucza = QString());
    // Restores the position when no restore was done.
    virtual ~TZakladka();
    TZakladka(const TZakladka&) = delete;
    TZakladka& operator=(const TZakladka&) = delete;

    // The names that are fields of the data set; a missing one is dropped (TolerujBrakPol) or
    // empties the whole result.
    QString ZweryfikujPolaKlucza(const QString& nazwy);
    // For a table: its primary key, else its first unique index, whose fields all exist.
    bool KluczZIndeksu();
    void SetPolaKlucza(const QString& nazwy);

    virtual bool Zapamietaj();
    virtual bool Przywroc();
    virtual bool MaPolaKlucza() const { return !PolaKlucza.isEmpty(); }

    QPointer<db::DataSet> DataSet;
    QString PolaKlucza;
    bool Przywrocono = false;
    bool TolerujBrakPol = false;
    bool PoPrzywroceniu = false;
    // One value for one key field, a QVariantList for several, null without a key.
    QVariant WartosciKlucza;
    db::Bookmark Zakladka;
};

// Makes the bookmarked record current; false (never an exception) when it cannot.
bool IdzDoZakladki(db::DataSet* dataSet, const db::Bookmark& zakladka);
// True at the end of the data set or on its last record; the position is kept.
bool JestOstatniRekord(db::DataSet* zapytanie);
