#pragma once
// The benchmarks' workstation on a fresh database of either mode: the main data module with both
// connections open, the database made with the program's seed, the state MemMain of 2011 quarter 1
// for the supervising unit of kind "G" and its unit's row of the period.

#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "schema/creation/DaneStartowe.h"
#include "schema/creation/TworzenieBazy.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"

#include <memory>

class StanowiskoPomiaru {
public:
    static constexpr int kIdVek = 1;
    static constexpr int kIdQv = 5;

    // On a database a station made before (istniejaca), its PARAMS row and its unit's row stand.
    StanowiskoPomiaru(const QString& plik, bool serwer, const db::FirebirdSettings& s, bool istniejaca = false)
    {
        TdtmMainQV::UstalTrybInterbase(serwer ? plik : QString());
        m_modul = std::make_unique<TdtmMainQV>();
        dtmMainQV = m_modul.get();
        for (db::Connection* c : {m_modul->DB_QV(), m_modul->DBi_QV()})
            serwer ? c->openFirebird(s) : c->openSqlite(plik);
        UtworzBazeJesliPusta(m_modul->DB_QV(), KatalogDanychProgramu() + QStringLiteral("/seed"));
        db::MemTable& m = *m_modul->MemMain();
        UtworzMemMain(m);
        m.Edit();
        m.FieldByName(QStringLiteral("ROK")).SetAsString(QStringLiteral("11"));
        m.FieldByName(QStringLiteral("OKRES")).SetAsString(QStringLiteral("1"));
        m.FieldByName(QStringLiteral("Okres2")).SetAsInteger(0);
        m.FieldByName(QStringLiteral("DPOCZ")).SetAsDate(QDate(2011, 1, 1));
        m.FieldByName(QStringLiteral("DKON")).SetAsDate(QDate(2011, 3, 31));
        m.FieldByName(QStringLiteral("ID_VEK")).SetAsInteger(kIdVek);
        m.FieldByName(QStringLiteral("ID_QV")).SetAsInteger(kIdQv);
        m.FieldByName(QStringLiteral("TYPVEK")).SetAsString(QStringLiteral("G"));
        m.Post();
        UstawBiezacyMemMain(&m);
        if (istniejaca)
            return;
        db::Connection* c = m_modul->DBi_QV();
        c->exec(QStringLiteral("INSERT INTO PARAMS (idvek, typvek) VALUES (?, 'G')"), {kIdVek});
        c->exec(QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, REGON) VALUES ('11', '1', 0, ?, ?, '123456789')"),
                {kIdQv, kIdVek});
    }
    ~StanowiskoPomiaru()
    {
        UstawBiezacyMemMain(nullptr);
        dtmMainQV = nullptr;
        m_modul.reset();
        TdtmMainQV::UstalTrybInterbase(QString());
    }
    StanowiskoPomiaru(const StanowiskoPomiaru&) = delete;
    StanowiskoPomiaru& operator=(const StanowiskoPomiaru&) = delete;

    TdtmMainQV& Modul() const { return *m_modul; }
    // The unit the state MemMain stands on, a group's own number for the group paths.
    void WybierzJednostke(int idQv) const
    {
        db::MemTable& m = *m_modul->MemMain();
        m.Edit();
        m.FieldByName(QStringLiteral("ID_QV")).SetAsInteger(idQv);
        m.Post();
    }
    db::Connection* Baza() const { return m_modul->DBi_QV(); }

private:
    std::unique_ptr<TdtmMainQV> m_modul;
};
