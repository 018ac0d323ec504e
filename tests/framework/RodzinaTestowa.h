#pragma once
// A minimal report family on real position tables, standing in for the families until they exist:
// type "D" keeps its rows in QVD2 (many rows), with a one-row QVZ2 table beside it, and the remarks
// of the version. Also the store's fixture: a fresh database in either storage mode with the global
// data module, the current state on 2011 quarter 1 and one unit of the period.

#include "StanowiskoImportu.h"
#include "TestDatabases.h"

#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "core/errors/BladKrytyczny.h"
#include "framework/store/ModulySprawozdan.h"
#include "framework/store/TabelePamieci.h"
#include "framework/store/dmSprawQV.h"
#include "schema/creation/DaneStartowe.h"
#include "schema/creation/TworzenieBazy.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <optional>

class TdtmSprawQV_Test : public TdtmSprawQV {
public:
    db::MemTable* MemD2 = new db::MemTable(this);
    db::MemTable* MemZ2 = new db::MemTable(this);
    int Zapisow = 0;

    TdtmSprawQV_Test()
    {
        MemD2->SetName(QStringLiteral("MemD2"));
        MemZ2->SetName(QStringLiteral("MemZ2"));
        UtworzTabelePamieci(*MemD2, QStringLiteral("QVD2"), {{QStringLiteral("JESTU"), db::FieldType::String, 1}});
        UtworzTabelePamieci(*MemZ2, QStringLiteral("QVZ2"), {{QStringLiteral("JESTU"), db::FieldType::String, 1}});
        MemD2->CreateTable();
        MemZ2->CreateTable();
        auto* src = new db::DataSource(MemD2, this);
        src->setObjectName(QStringLiteral("SrcD2"));
    }

    bool WczytajPozycje(const QString&, int idSpraw) override
    {
        return WczytajWierszeTabeli(idSpraw, MemD2, QStringLiteral("QVD2")) && WczytajWiersz(idSpraw, MemZ2, QStringLiteral("Z")) &&
               WczytajUwagi(idSpraw);
    }

    bool ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2,
                       bool suma) override
    {
        ++Zapisow;
        if (CzyZatwierdzona(idSpraw))
            return false;
        ZerujSumeKontrolna();
        return ZapiszTabele(typ, idSpraw, idVek, idQv, rok, okres, okres2, MemD2, InstrukcjaUsunieciaWierszy("QVD2"),
                            InstrukcjaWstawieniaWiersza("QVD2"), suma) &&
               ZapiszWiersz(idSpraw, idVek, idQv, rok, okres, okres2, MemZ2, InstrukcjaUsunieciaWierszy("QVZ2"),
                            InstrukcjaWstawieniaWiersza("QVZ2"), suma) &&
               ZapiszUwagi(idSpraw);
    }
};

namespace magazyn {

inline constexpr int kIdVek = 1;
inline constexpr int kIdQv = 5;

struct Stanowisko {
    std::unique_ptr<TdtmMainQV> modul;
    std::unique_ptr<QTemporaryDir> folder = std::make_unique<QTemporaryDir>();
    bool serwer = false;
    std::unique_ptr<db::Connection> plikBufora;

    explicit Stanowisko(const QString& engine)
    {
        serwer = engine == QLatin1String("firebird");
        modul = ModulNaKopiiBazy(engine);
        db::MemTable& m = *modul->MemMain();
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
        Baza()->exec(QStringLiteral("INSERT INTO PARAMS (idvek, typvek) VALUES (?, ?)"), {kIdVek, QStringLiteral("G")});
        DodajJednostke(kIdQv, QStringLiteral("11"), QStringLiteral("1"));
    }
    ~Stanowisko()
    {
        UstawBiezacyMemMain(nullptr);
        dtmMainQV = nullptr;
        modul.reset();
        TdtmMainQV::UstalTrybInterbase(QString());
    }

    db::Connection* Baza() const { return modul->DBi_QV(); }

    // The unit's row of the period; an empty kind means the supervising unit's.
    void DodajJednostke(int idQv, const QString& rok, const QString& okres, const QString& typQv = QStringLiteral("J"),
                        const QString& typVek = QString())
    {
        Baza()->exec(QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, REGON, REGON_2, WK, PK, GK, GT, PT, "
                                    "NAZWA_S, TYPVEK, TYP_QV) VALUES (?, ?, 0, ?, ?, ?, '00001', '02', '01', '01', '1', '1', ?, ?, ?)"),
                     {rok, okres, idQv, kIdVek, QStringLiteral("12345678%1").arg(okres), QStringLiteral("Szkoła %1").arg(idQv),
                      typVek.isEmpty() ? QVariant() : QVariant(typVek), typQv});
    }
    int Ile(const QString& sql, const QVariantList& wartosci = {}) const { return testdb::count(Baza(), sql, wartosci); }

    // The workstation's buffer with the given BUF_ tables, where the fixture's rows go: in the
    // embedded mode its own file, the tables made as in the main file and attached to DBi_QV (read
    // there by their plain names); in server mode the server's twins.
    db::Connection* Bufor(const QStringList& tabele)
    {
        if (serwer)
            return Baza();
        if (!plikBufora) {
            plikBufora = std::make_unique<db::Connection>(QStringLiteral("BUFOR"));
            plikBufora->openSqlite(folder->filePath(TdtmMainQV::NazwaPlikuBufora()));
        }
        for (const QString& t : tabele) {
            QSqlQuery ddl = Baza()->exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {t});
            plikBufora->exec(ddl.next() ? ddl.value(0).toString() : QStringLiteral("brak tabeli ") + t);
        }
        modul->UstawKatalogBufora(folder->path());
        modul->PodlaczBufor();
        return plikBufora.get();
    }
};

// A position row of the test family's income table (R4 left empty unless given).
inline void DodajWiersz(db::MemTable* m, const char* par, double r1, std::optional<double> r4 = {}, const QString& uwagi = QString())
{
    m->Append();
    m->FieldByName(QStringLiteral("DZIAL")).SetAsString(QStringLiteral("756"));
    m->FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(QStringLiteral("75621"));
    m->FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("0"));
    m->FieldByName(QStringLiteral("PAR")).SetAsString(QString::fromLatin1(par));
    m->FieldByName(QStringLiteral("R1")).SetAsFloat(r1);
    if (r4)
        m->FieldByName(QStringLiteral("R4")).SetAsFloat(*r4);
    if (!uwagi.isEmpty())
        m->FieldByName(QStringLiteral("UWAGI")).SetAsString(uwagi);
    m->Post();
}

} // namespace magazyn
