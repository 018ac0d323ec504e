#pragma once
// The writer of the general report archives (R basic reports, M Rb-50 and Rb-27ZZ, B the balance
// family): the approved reports of the period, staged with their satellites and packed twice, the
// protected copy in the temporary folder and the open one in PathArch. One instance at a time,
// shared by a use count.

#include "dispatch/dmArchWspolne.h"

class TdtmArchQV : public TdtmArchWspolny {
    Q_OBJECT
public:
    explicit TdtmArchQV(QObject* parent = nullptr);

    // The report types copied into the BeSTi@ folders (S_TYPSPREXP rows with BESTIA "1").
    db::SqlQuery* rxqrTypyExp;

    // The general base name ("4256101QV"; a one-unit shipment appends REGON + REGON_2).
    QString NazwaBazowa() override;
    // "R", "M" or "B" for the kinds of reports 0, 1 and 4, the base name and ".ZIP"; any other
    // kind the base name and ".ZIP".
    QString NazwaArchiwum(int rodzajSprawozdan) override;
    // Copies the staged members into the temporary folder under their member names; the archive
    // name, or empty when the kind of reports has no archive or a copy failed.
    QString PrzygotujPliki() override;

protected:
    QString TypZdarzenia(int rodzajSprawozdan) const override;
    bool TypPrzyjety(const QString& typ) const override;
    bool RegulaRb34() const override { return true; }
    bool KaskadaPlanu() const override { return true; }
    RodzajArchiwum Rodzaj(int rodzajSprawozdan) const override;
    QString HasloArchiwum(const QString& nazwaArchiwum) const override;
};

// The module while the export wizard uses it.
extern TdtmArchQV* dtmArchQV;

// Creates the module on first use and counts the uses; false after "Niepowodzenie przy dostępie
// do modułu archiwizacji".
bool UtworzModulArch();
// Counts down and frees the module at zero; false after "Niepowodzenie przy zwalnianiu zasobów
// modułu archiwizacji".
bool ZwolnijModulArch();
