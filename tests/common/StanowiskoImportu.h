#pragma once
// A workstation ready for the import module: a database of the program's schema (a copy of one
// made per engine and run), the global data module on it with MemMain at 2011 quarter 1 and, in the
// embedded mode, the workstation's buffer file holding every BUF_ table and index of the main file.

#include "core/data/dmMainQV.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace db {
class Connection;
}

// The program's global data module (also set as dtmMainQV) with both its connections on a fresh
// copy of a database of the program's schema, made once per engine and run; the server mode is
// set for Firebird.
std::unique_ptr<TdtmMainQV> ModulNaKopiiBazy(const QString& engine);
// A connection of its own to another fresh copy of that database.
std::unique_ptr<db::Connection> KopiaBazyWzorcowej(const QString& engine, const QString& alias = QStringLiteral("DB_QV"));
// A closed fresh copy of that database where the program's start finds it: on the server the copy
// itself, in the embedded mode the program's file name in `katalogDanych`. Returns its path.
QString KopiaBazyWzorcowejWKatalogu(const QString& engine, const QString& katalogDanych);

struct StanowiskoImportu {
    std::unique_ptr<TdtmMainQV> modul;
    QTemporaryDir folder;  // the buffer folder
    bool serwer = false;

    explicit StanowiskoImportu(const QString& engine);
    ~StanowiskoImportu();
    StanowiskoImportu(const StanowiskoImportu&) = delete;
    StanowiskoImportu& operator=(const StanowiskoImportu&) = delete;

    db::Connection* Baza() const { return modul->DB_QV(); }
    // Sets ROK and OKRES of MemMain.
    void UstawOkres(const QString& rok, const QString& okres);
    // Sets TYPVEK of MemMain, the supervising unit's kind ("G" a commune), which the paragraph
    // checks of the buffer tests read.
    void UstawRodzajJednostki(const QString& typVek);
};
