#pragma once
// The file "SlownikSprCzast.xml" by which one office hands the dictionary of partial reports and
// the units' assignments to another: written whole, and read whole and checked before anything
// of it is used. No database here: the window turns rows into this form and back.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The columns of S_SPRCZAST in the table's order, as the file names its elements.
const QStringList& KolumnySprCzast();
// The width of a text column (0 for CZAST and the dates).
int SzerokoscKolumnySprCzast(const QString& kolumna);

inline constexpr qint64 kMaksRozmiarSlownikaSprCzast = 10 * 1024 * 1024;
inline const QString kDomyslnyPlikSlownikaSprCzast = QStringLiteral("SlownikSprCzast.xml");

// One partial report: the values in the order of KolumnySprCzast(); an empty value is a null
// QVariant, CZAST an int, dates QDate, texts QString.
struct RekordSprCzast {
    QVariantList wartosci;
    int Czast() const { return wartosci.value(0).toInt(); }
};

// One assignment as the file carries it: the unit by its REGON and REGON_2.
struct PrzypisanieSprCzast {
    int CZAST = 0;
    QString REGON;
    QString REGON_2;
    QDate DPOCZ;
    QDate DKON;
};

struct SlownikSprCzast {
    QList<RekordSprCzast> Rekordy;
    QList<PrzypisanieSprCzast> Przypisania;
};

// Writes the file (UTF-8 without a byte-order mark, indented; dates "yyyy-MM-dd"), replacing it
// only once it is complete. Empty on success, otherwise the Polish message.
QString ZapiszSlownikSprCzast(const QString& plik, const SlownikSprCzast& slownik);

// Reads and checks the whole file: the root SlownikSprCzast, only the known elements, typed values
// (CZAST a whole number from 1, unique; texts within their columns' widths; dates "yyyy-MM-dd" or
// "dd.MM.yyyy"), every assignment's CZAST among the file's partial reports, no DOCTYPE, at most
// kMaksRozmiarSlownikaSprCzast bytes. Empty on success (slownik filled), otherwise the message
// naming the element and its line (slownik untouched).
QString WczytajSlownikSprCzast(const QString& plik, SlownikSprCzast& slownik);
