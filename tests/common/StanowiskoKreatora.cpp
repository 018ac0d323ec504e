#include "StanowiskoKreatora.h"

#include "framework/store/KonfiguracjaSzkieletu.h"

#include "core/data/ListyJednostek.h"
#include "core/data/dmMainQV.h"

#include "platform/db/datasets/MemTable.h"

#include <QDir>

namespace stanowisko_kreatora {

Stanowisko::Stanowisko(const QString& engine) : s(engine)
{
    konfiguracja.PathTemp = dir.filePath(QStringLiteral("temp"));
    konfiguracja.PathArchZIP = dir.filePath(QStringLiteral("ArchZIP"));
    QDir().mkpath(konfiguracja.PathTemp);
    UstawKonfiguracjeSzkieletu(&konfiguracja);
    db::MemTable& m = *s.modul->MemMain();
    m.Edit();
    m.FieldByName(QStringLiteral("TYPVEK")).SetAsString(QStringLiteral("G"));
    m.FieldByName(QStringLiteral("ID_VEK")).SetAsInteger(1);
    m.Post();
    // Entry forms read the workstation's buffer through the program's connection.
    s.modul->PodlaczBufor();
    // The clerk sees every unit in the main window's list.
    dtmMainQV->Listy()->UstawUzytkownika(QStringLiteral("TEST"), [](const QString&, const QString&) { return true; });
    // The year digit of a name is read near the current year: "4" from 2023 is 2024.
    s.UstawOkres(QStringLiteral("23"), QStringLiteral("1"));
}

Stanowisko::~Stanowisko()
{
    UstawKonfiguracjeSzkieletu(nullptr);
}

} // namespace stanowisko_kreatora
