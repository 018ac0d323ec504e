#pragma once
// For the suites that open the report windows: the run of an action on the modal window once it
// is shown, an action run in the Rb-27S or Rb-28S window, and the move of the fixture's current
// state to another period with the unit in it.

#include "../framework/RodzinaTestowa.h"

#include "reports/income_expenditure/FrmInpD2QV.h"
#include "reports/income_expenditure/FrmInpW2QV.h"

#include "core/services/Okresy.h"

#include "platform/db/MemTable.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace oknatest {

// Runs `akcja` on the modal window once it is shown.
inline void NaOknieModalnym(std::function<void(QWidget*)> akcja)
{
    QTimer::singleShot(0, [akcja] {
        if (QWidget* okno = QApplication::activeModalWidget())
            akcja(okno);
        else
            NaOknieModalnym(akcja);
    });
}

// Opens the window of the type ("D" or "W") on the current unit, runs `akcja` in it and closes it
// without saving.
inline void WOknieSprawozdania(const QString& typ, const std::function<void(TfrmInpDW2QV*)>& akcja)
{
    bool wykonana = false;
    NaOknieModalnym([&](QWidget* w) {
        auto* f = qobject_cast<TfrmInpDW2QV*>(w);
        if (!f) {
            w->close();
            return;
        }
        try {
            akcja(f);
        } catch (...) {
            qWarning("akcja w oknie sprawozdania zgłosiła wyjątek");
        }
        wykonana = true;
        f->ZapiszPrzyZamknieciu = false;
        f->reject();
    });
    if (typ == QLatin1String("D"))
        OtworzInpD2(false, 0, 0);
    else
        OtworzInpW2(false, 0, 0);
    QVERIFY(wykonana);
}

// The fixture's unit registered for the period, and the current state on that period.
inline void UstawOkres(magazyn::Stanowisko& s, const QString& rok, const QString& okres)
{
    s.DodajJednostke(magazyn::kIdQv, rok, okres);
    db::MemTable* m = s.modul->MemMain();
    m->Edit();
    m->FieldByName(QStringLiteral("ROK")).SetAsString(rok);
    m->FieldByName(QStringLiteral("OKRES")).SetAsString(okres);
    m->FieldByName(QStringLiteral("DPOCZ")).SetAsDate(PoczatekOkresu(rok, okres));
    m->FieldByName(QStringLiteral("DKON")).SetAsDate(KoniecOkresu(rok, okres));
    m->Post();
}

} // namespace oknatest
