#pragma once
// The features the main window opens, each by the name of its opener routine ("OtworzInpD2",
// "OtworzGrupySpr" ...). A subsystem registers its openers when it is built into the program; a
// feature whose opener is not registered tells the user plainly that it is not available yet.

#include <QString>
#include <QStringList>

#include <functional>

// What a caller passes to an opener; each opener reads the arguments it takes.
struct ArgumentyOtwieracza {
    bool Kreator = false;          // opened from a wizard
    int WartoscZamkniecia = 0;     // the closing value the opener hands back
    int Czesc = -1;                // partial report: -1 asks
    int Podtyp = 0;                // the plan subtype PODTYP
    QString Typ;                   // a report type (OtworzInpBilJ, OtworzGrupySpr, OtworzBilPoz)
    QString Plik;                  // a file (OtworzDyskWiz)
    int IdSpraw = 0;               // a report (OknoEPodpis)
    bool Flaga = false;            // OtworzNowyOkres: the start's first period
};

// The opener's result; openers that give none answer true.
using Otwieracz = std::function<bool(const ArgumentyOtwieracza&)>;

void ZarejestrujOtwieracz(const QString& nazwa, Otwieracz otwieracz);
void WyrejestrujOtwieracz(const QString& nazwa);
bool CzyOtwieraczZarejestrowany(const QString& nazwa);
QStringList ZarejestrowaneOtwieracze();

// Runs the registered opener and gives its result (its exceptions reach the caller). Without one
// the information "Ta funkcja programu nie jest jeszcze dostępna." is shown and the result is false.
bool UruchomOtwieracz(const QString& nazwa, const ArgumentyOtwieracza& argumenty = {});

// The text shown for a feature that is not available yet.
QString TekstFunkcjiNiedostepnej();
