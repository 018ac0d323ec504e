// The frames of a family's load and save of a version's rows.

#include "framework/store/dmSprawQV.h"

#include "core/errors/ZglosBlad.h"

#include "platform/db/connection/Connection.h"

bool TdtmSprawQV::WczytajWRamie(int idSpraw, const QString& funkcja, const std::function<bool()>& wczytaj, int* nieudane)
{
    bool wynik = false;
    try {
        wynik = wczytaj();
    } catch (...) {
        ZglosBlad(funkcja, QStringLiteral("Nie można wczytać sprawozdania (IDSPRAW %1).").arg(idSpraw), true, QString(), true);
        wynik = false;
    }
    if (nieudane) {
        if (!wynik)
            *nieudane = idSpraw;
        else if (*nieudane == idSpraw)
            *nieudane = 0;
    }
    return wynik;
}

bool TdtmSprawQV::ZapiszWRamie(int idSpraw, const QString& funkcja, const std::function<bool()>& zapisz)
{
    ZerujSumeKontrolna();
    try {
        db::Transaction transakcja(BazaSprawozdan(), db::Transaction::JoinRunning);
        // Read inside the transaction: a version approved meanwhile elsewhere is never written over.
        if (CzyZatwierdzona(idSpraw))
            return false;
        if (zapisz()) {
            transakcja.commit();
            return true;
        }
    } catch (...) {
        ZglosBlad(funkcja, QStringLiteral("Nie zapisano sprawozdania do bazy danych."), true, QString(), true);
    }
    ZerujSumeKontrolna();
    return false;
}
