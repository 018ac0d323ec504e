#pragma once
// The data modules alive in the program, in the order they were created: the error log lists them.
// A module registers itself when created; it leaves the list when it unregisters or is destroyed.

#include <QList>
#include <QObject>

class RejestrModulow {
public:
    static void Zarejestruj(QObject* modul);
    static void Wyrejestruj(QObject* modul);
    static QList<QObject*> Moduly();
};
