#pragma once
// A workstation that reads coded report packages: the import workstation, the buffer-access module
// on its buffer, the importer on that module and a folder the packages are written to; and the
// plain builders of the packages the suites read. Each suite adds what it checks on top.

#include "PaczkiKodowane.h"
#include "ScriptedResponder.h"
#include "StanowiskoImportu.h"

#include "intake/import/coded/dtmImport.h"
#include "intake/import/dtmUnARchSr.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

namespace db {
class Connection;
}

namespace stanowisko_paczek {

// The name a unit's package comes under.
QString NazwaPaczki();

struct Stanowisko {
    StanowiskoImportu s;
    QTemporaryDir dir;  // where the packages are written
    ScriptedResponder odpowiedzi;
    TdtmUnARchSr sr;
    TdtmImport imp{sr};

    explicit Stanowisko(const QString& engine) : s(engine) {}
    Stanowisko(const Stanowisko&) = delete;
    Stanowisko& operator=(const Stanowisko&) = delete;

    db::Connection* Baza() const { return s.Baza(); }
    db::Connection* Bufor() const { return sr.DBi_QV(); }
    // This workstation's BUF_ID.
    int Moj() const { return sr.BufId(); }
    QString Sciezka(const QString& nazwa) const { return dir.filePath(nazwa); }
    // Writes the package into the folder under the name and imports it from there.
    bool Wczytaj(const fixtury::PaczkaKodowana& p, const QString& nazwa = NazwaPaczki(), bool wymus = false);
    // This workstation's rows of the table; the condition follows "WHERE BUF_ID = ?" and its
    // values follow BUF_ID.
    int Ile(const QString& tabela, const QString& warunek = QString(), const QVariantList& wartosci = {}) const;
};

fixtury::RaportKodowany Raport(const QString& element, const QString& id, const fixtury::Pola& naglowek = {},
                               const QList<fixtury::SekcjaKodowana>& sekcje = {}, const QList<fixtury::Pola>& pozycje = {});
fixtury::JednostkaKodowana Jednostka(const QString& regon, const QList<fixtury::RaportKodowany>& raporty,
                                     const QString& typ = QStringLiteral("QV"));
fixtury::PaczkaKodowana Paczka(const QList<fixtury::JednostkaKodowana>& jednostki);
// A package of one unit of the type, REGON 123456789, with the reports.
fixtury::PaczkaKodowana Paczka(const QList<fixtury::RaportKodowany>& raporty, const QString& typ = QStringLiteral("QV"));

} // namespace stanowisko_paczek
