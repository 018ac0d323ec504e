#pragma once
// Command-line switches, the "T"/"N" flag texts of the database, tests of variant values and
// text utilities shared by every subsystem.

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>

// The value of a command-line switch: true for "/name" ("-name", "name"), the text after the first
// ":" for "/name:value"; null when no argument matches. Case-insensitive, the first match decides.
QVariant ParametrWywolania(const QString& nazwa);
QVariant ParametrWywolania(const QString& nazwa, const QStringList& parametry);
// The text without one leading "/" or "-".
QString BezPrzedrostkaParametru(const QString& tekst);

bool JestT(const QString& tekst);
bool JestTlubt(const QString& tekst);
bool TNNaBool(const QString& tekst);
QString FlagaTN(bool wartosc);
QString BoolNaTN(bool wartosc);
// Of the tri-state values -1, 0 and 1 only 1 is yes.
bool TrojwartosciowyNaBool(int wartosc);

bool JestPustyLubNull(const QVariant& wartosc);
bool JestPusty(const QVariant& wartosc);
bool PustyLub100X(const QVariant& wartosc);
bool PustyLub100Y(const QVariant& wartosc);
QVariant IIF(bool warunek, const QVariant& gdyPrawda, const QVariant& gdyFalsz);

QString PowielTekst(const QString& tekst, int dlugosc);
// The file name without its folder ("\" or "/") and last extension, trailing points removed.
QString NazwaBezRozszerzenia(const QString& nazwaPliku);
// Removes the part from the first start marker to the first end marker after it.
QString UsunMiedzyZnacznikami(const QString& tekst, const QString& znacznikPoczatku, const QString& znacznikKonca);
QString ZamienCRLFNaSpacje(const QString& tekst);
// Clears the list and adds the ";"-separated items of the text, each trimmed.
void RozbijNaListe(QStringList& lista, const QString& tekst);

// Fixed-length texts: positions are 1-based.
QString PasLeft(const QString& tekst, int n);
QString PasRight(const QString& tekst, int n);
QString PasMid(const QString& tekst, int pozycja, int n);
QString PasPadLeft(const QString& tekst, int n, QChar wypelnienie);
QString PasPadRight(const QString& tekst, int n, QChar wypelnienie);
QString PasReplaceAll(const QString& tekst, const QString& szukany, const QString& zamiennik);
