#pragma once
// An open Rb-3x style report for the typing routines: the store's workstation (SQLite), a report
// module in use whose header has one open version of the type, its classification look-ups opened
// for the period as the entry windows open them, fourth digits seeded in S_PARD4 (0 1 2 8 9) and
// S_PARW4 (0-9 without 7), and the position table "Mem" + type (KOD, DZIAL, ROZDZIAL, PAR, PAR4,
// KOD_GRPAR, DATA, R1, R2) behind the source "Src" + type ("2" follows a one-letter type).

#include "RodzinaTestowa.h"

#include "framework/forms/uInpWspolneQV.h"
#include "framework/store/dmSprawQV.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"

namespace klasyfikacja {

// The chapters follow the row's section, which the column check opens itself.
class ModulKlasyfikacji : public TdtmSprawQV {
public:
    bool OtworzRozdzialy(const QString&) override { return true; }
};

struct OtwarteSprawozdanie {
    magazyn::Stanowisko s{QStringLiteral("sqlite")};
    ModulKlasyfikacji m;
    db::MemTable* tabela = new db::MemTable(&m);
    db::DataSource* zrodlo = new db::DataSource(tabela, &m);

    explicit OtwarteSprawozdanie(const QString& typ = QStringLiteral("RB30"))
    {
        // The fixture's own digits in place of the ten a fresh database holds.
        s.Baza()->exec(QStringLiteral("DELETE FROM S_PARD4"));
        s.Baza()->exec(QStringLiteral("DELETE FROM S_PARW4"));
        for (const char* c : {"0", "1", "2", "8", "9"})
            s.Baza()->exec(QStringLiteral("INSERT INTO S_PARD4 (PAR4, NAZWA) VALUES (?, ?)"),
                           {QString::fromLatin1(c), QStringLiteral("dochody ") + QString::fromLatin1(c)});
        for (const char* c : {"0", "1", "2", "3", "4", "5", "6", "8", "9"})
            s.Baza()->exec(QStringLiteral("INSERT INTO S_PARW4 (PAR4, NAZWA) VALUES (?, ?)"),
                           {QString::fromLatin1(c), QStringLiteral("wydatki ") + QString::fromLatin1(c)});

        const QString nazwa = typ.size() == 1 ? typ + u'2' : typ;
        tabela->SetName(QStringLiteral("Mem") + nazwa);
        zrodlo->setObjectName(QStringLiteral("Src") + nazwa);
        for (const char* pole : {"KOD", "DZIAL", "ROZDZIAL", "PAR", "PAR4", "KOD_GRPAR"})
            tabela->AddField(QString::fromLatin1(pole), db::FieldType::String, 10);
        tabela->AddField(QStringLiteral("DATA"), db::FieldType::Date);
        tabela->AddField(QStringLiteral("R1"), db::FieldType::Float);
        tabela->AddField(QStringLiteral("R2"), db::FieldType::Float);
        tabela->CreateTable();

        m.MemSprawozd->Append();
        m.MemSprawozd->FieldByName(QStringLiteral("TYPSPR")).SetAsString(typ);
        m.MemSprawozd->FieldByName(QStringLiteral("WERSJA")).SetAsInteger(0);
        m.MemSprawozd->Post();
        dtmSprawAkt = &m;
        OtworzSlownikiKlasyfikacji(typ);
    }
    ~OtwarteSprawozdanie() { dtmSprawAkt = nullptr; }

    // The current state's year and period (the period gates read them).
    void Okres(const char* rok, const char* okres)
    {
        db::MemTable& mm = *s.modul->MemMain();
        mm.Edit();
        mm.FieldByName(QStringLiteral("ROK")).SetAsString(QString::fromLatin1(rok));
        mm.FieldByName(QStringLiteral("OKRES")).SetAsString(QString::fromLatin1(okres));
        mm.Post();
    }
    void Zatwierdz(const QDate& dzien)
    {
        m.MemSprawozd->Edit();
        m.MemSprawozd->FieldByName(QStringLiteral("DATAZAK")).SetAsDate(dzien);
        m.MemSprawozd->Post();
    }
    // A posted row; empty texts stay empty.
    void Wiersz(const QString& kod, const QString& par, const QString& par4, double r1 = 100)
    {
        tabela->Append();
        tabela->FieldByName(QStringLiteral("KOD")).SetAsString(kod);
        tabela->FieldByName(QStringLiteral("DZIAL")).SetAsString(QStringLiteral("801"));
        tabela->FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(QStringLiteral("80101"));
        if (!par.isEmpty())
            tabela->FieldByName(QStringLiteral("PAR")).SetAsString(par);
        if (!par4.isEmpty())
            tabela->FieldByName(QStringLiteral("PAR4")).SetAsString(par4);
        tabela->FieldByName(QStringLiteral("R1")).SetAsFloat(r1);
        tabela->Post();
    }
};

} // namespace klasyfikacja
