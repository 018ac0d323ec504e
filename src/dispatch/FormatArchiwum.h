#pragma once
// The names of the report archives the writers pack and the archive control opens: base names,
// archive file names and the public-debt identifier. Pure functions over plain values. The member
// table (CzlonyArchiwum), the member file names (NazwaPlikuCzlonu) and the member columns
// (UkladCzlonuTabeli) are the intake's, shared by the writers and the readers.

#include "intake/members/UkladCzlonow.h"

#include <QChar>
#include <QString>

// What the names are built from: the supervising unit's PARAMS (its type, codes) and the current
// period; regon and regon2 only in a one-unit shipment (the exported unit's QVOBS row).
struct ParametryNazwyArchiwum {
    QString rok;    // two digits, "24"
    QString okres;  // one character
    QString wk;     // voivodeship code, "12"
    QString typVek; // PARAMS.TYPVEK: its first character counts
    QString pk;
    QString gk;
    QString gt;
    QString zwk;
    bool jednaJednostka = false;
    QString regon;
    QString regon2;
};

// The general base name: the year's last character, the period, the voivodeship character, the
// territorial part by the supervising unit's type, "QV", and in a one-unit shipment REGON + REGON_2.
// Upper-cased.
QString NazwaBazowa(const ParametryNazwyArchiwum& p);

// The kind letter of a general archive ('R', 'M', 'B'); a null character for PRB.
QChar LiteraRodzaju(RodzajArchiwum rodzaj);

// The general archive's file name: the kind letter, the base name and ".ZIP", upper-cased.
QString NazwaArchiwum(RodzajArchiwum rodzaj, const QString& nazwaBazowa);

// The identifier of a public-debt base name: the REGON when it has exactly nine characters (true),
// otherwise "GU" + WK + PK + GK + GT of the supervising unit (false: the caller warns that the file
// names carry territorial codes).
bool RegonPoprawny(const QString& regon, const ParametryNazwyArchiwum& kody, QString& identyfikator);

// The public-debt base name: identifier, "_", OKRES, "_", ROK, "QV", the REGON_2 of the unit
// selected in the main window, and in a one-unit shipment the exported unit's REGON_2. Upper-cased.
QString NazwaBazowaPRB(const QString& identyfikator, const QString& okres, const QString& rok,
                       const QString& regon2Wybranej, const QString& regon2Jednostki = QString());

// "PRB__" + the public-debt base name + ".ZIP", upper-cased.
QString NazwaArchiwumPRB(const QString& nazwaBazowaPRB);
