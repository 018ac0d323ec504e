#pragma once
// The comparison window's fixture: the store on 2011 quarter 1 with the chosen unit 5 in the main
// window's unit list, the periods marked for this program, and the unit's own Rb-27S/Rb-28S
// reports with position rows and section rows.

#include "../framework/RodzinaTestowa.h"
#include "ScriptedResponder.h"

#include "summaries/comparisons/fmPorownajOkresy.h"

#include "core/data/ListyJednostek.h"
#include "framework/printing/SzablonyWydrukow.h"
#include "reports/income_expenditure/dmSprawQV_DW.h"
#include "schema/creation/DaneStartowe.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QDate>
#include <QVariant>

#include <memory>

namespace porownanietest {

using magazyn::kIdQv;
using magazyn::kIdVek;

struct Kwoty {
    const char* dzial;
    const char* rozdzial;
    const char* par;
    const char* par4;
    QVariant r1;
    QVariant r4;
    QVariant r9 = {};
    const char* status = "0";
};

struct Porownanie {
    magazyn::Stanowisko s;
    ScriptedResponder odp{{}, mrTak};
    bool modul = false;
    int idSpraw = 7000;

    explicit Porownanie(const QString& engine, const QString& rok = QStringLiteral("11"), const QString& okres = QStringLiteral("1"))
        : s(engine)
    {
        UstawKatalogSzablonow(KatalogDanychProgramu() + QStringLiteral("/FRM"));
        Baza()->exec(QStringLiteral("DELETE FROM OKRESD"));
        db::MemTable* m = s.modul->MemMain();
        m->Edit();
        m->FieldByName(QStringLiteral("ROK")).SetAsString(rok);
        m->FieldByName(QStringLiteral("OKRES")).SetAsString(okres);
        m->Post();
        Baza()->exec(QStringLiteral("UPDATE QVOBS SET NAZWA = ? WHERE ID_QV = ?"), {QStringLiteral("Szkoła Łąkowa"), kIdQv});
        modul = UtworzModulDW();
    }
    ~Porownanie()
    {
        if (modul)
            ZwolnijModulDW();
        UstawKatalogSzablonow(QString());
    }

    db::Connection* Baza() const { return s.modul->DB_QV(); }

    // Opens the main window's unit list on the unit (its name reaches the question and the print).
    void ListaJednostek(int idQv = kIdQv)
    {
        TListyJednostek* listy = s.modul->Listy();
        listy->UstawUzytkownika(QStringLiteral("U1"), [](const QString&, const QString&) { return true; });
        listy->OdswiezListyJednostek();
        listy->rxqrQVObs()->Locate(QStringLiteral("ID_QV"), idQv);
    }

    // A period row marked for this program ("B" in OPOTW); `otwarty` false marks it for another.
    void Okres(const QString& rok, const QString& okres, int okres2 = 0, bool otwarty = true)
    {
        const QString typ = okres2 != 0 ? QStringLiteral("M") : QStringLiteral("K");
        Baza()->exec(QStringLiteral("INSERT INTO OKRESD (Rok, Okres, Okres2, TypOkresu, OpOtw) VALUES (?, ?, ?, ?, ?)"),
                     {rok, okres, okres2, typ, otwarty ? QStringLiteral("AB") : QStringLiteral("A")});
    }

    // The unit's current report of the joined period code with its rows.
    int Sprawozdanie(const QString& typ, const QString& rok, const QString& okres, const QList<Kwoty>& wiersze, int wersja = 0,
                     const QString& autoSum = QStringLiteral("T"), int idQv = kIdQv, int czast = 0)
    {
        const int id = ++idSpraw;
        Baza()->exec(QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                                    "VALUES (?, ?, ?, ?, 0, ?, 0, ?, ?, ?)"),
                     {idQv, kIdVek, rok, okres, typ, wersja, id, czast});
        Baza()->exec(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, AutoSum, CZAST) "
                                    "VALUES (?, ?, ?, ?, ?, 0, ?, 0, ?, ?, ?)"),
                     {id, idQv, kIdVek, rok, okres, typ, wersja, autoSum, czast});
        for (const Kwoty& w : wiersze)
            Baza()->exec(QStringLiteral("INSERT INTO QV%1 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R4, R9) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                             .arg(typ + u'2'),
                         {id, idQv, kIdVek, rok, okres, QString::fromLatin1(w.dzial), QString::fromLatin1(w.rozdzial),
                          QString::fromLatin1(w.status), QString::fromLatin1(w.par), QString::fromLatin1(w.par4), w.r1, w.r4, w.r9});
        return id;
    }
};

// Puts both lists on the rows of the given years and period codes (quarter rows).
inline bool Wybierz(TPorownajOkresyForm& f, const QString& rokL, const QString& okresL, const QString& rokP, const QString& okresP)
{
    return f.qryOkresLeft->Locate(QStringLiteral("Rok;Okres"), QVariantList{rokL, okresL}) &&
           f.qryOkresRight->Locate(QStringLiteral("Rok;Okres"), QVariantList{rokP, okresP});
}

} // namespace porownanietest
