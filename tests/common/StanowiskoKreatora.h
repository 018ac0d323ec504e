#pragma once
// A workstation the import wizard runs on: the import workstation of a commune (TYPVEK G, ID_VEK 1)
// with its buffer on the program's connection, a clerk who sees every unit, the framework's
// configuration with its temporary and ZIP archive folders in a folder of its own, and every
// message box answered "Tak".

#include "ScriptedResponder.h"
#include "StanowiskoImportu.h"

#include "core/services/Konfiguracja.h"

#include <QTemporaryDir>

namespace db {
class Connection;
}

namespace stanowisko_kreatora {

struct Stanowisko {
    StanowiskoImportu s;
    QTemporaryDir dir;
    TKonfiguracja konfiguracja;
    ScriptedResponder odpowiedzi{{}, mrTak};

    explicit Stanowisko(const QString& engine);
    ~Stanowisko();
    Stanowisko(const Stanowisko&) = delete;
    Stanowisko& operator=(const Stanowisko&) = delete;

    db::Connection* Baza() const { return s.Baza(); }
};

} // namespace stanowisko_kreatora
