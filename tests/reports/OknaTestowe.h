#pragma once
// For the suites that open the report windows: the fixture's workstation with the rights of the
// report's buttons, the run of an action on the modal window once it is shown, an action run in a
// report window (the Rb-27S or Rb-28S one by type), the closing of the next window shown over a
// window, the move of the fixture's current state to another period with the unit in it, and the
// sheets of an exported workbook and the confirmation of its file.

#include "ScriptedResponder.h"
#include "../framework/RodzinaTestowa.h"
#include "../platform/xlsx/Openpyxl.h"

#include "reports/income_expenditure/FrmInpD2QV.h"
#include "reports/income_expenditure/FrmInpW2QV.h"

#include "framework/forms/uInpWspolneQV.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "core/errors/Wyjatki.h"
#include "core/services/Konfiguracja.h"
#include "core/services/Okresy.h"
#include "core/users/Uprawnienia.h"

#include "platform/db/datasets/MemTable.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <initializer_list>

namespace oknatest {

// The texts of the messages shown so far.
inline QStringList TekstyKomunikatow(const ScriptedResponder& odp)
{
    return odp.texts();
}

// The fixture's workstation for a window of the report type: the messages answered "Tak", the
// framework's configuration with its INI in a folder of the test, and user U1 holding `prawa` (by
// default the rights of the report's buttons). The type's report modules, the configuration and the
// user are let go at the end.
struct StanowiskoOkna {
    magazyn::Stanowisko s;
    ScriptedResponder odp{{}, mrTak};
    QTemporaryDir folder;
    TKonfiguracja konfiguracja;
    QString typ;

    StanowiskoOkna(const QString& engine, const QString& t,
                   std::initializer_list<const char*> prawa = {"Modyfikacja", "Zamykanie sprawozdań", "Usuwanie sprawozdań"})
        : s(engine), typ(t)
    {
        konfiguracja.PlikIni = folder.filePath(QStringLiteral("teravo.ini"));
        UstawKonfiguracjeSzkieletu(&konfiguracja);
        for (const char* prawo : prawa)
            s.Baza()->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1, Operator) VALUES ('U1', 'Uprawnienia', ?, "
                                          "'Tak', 'ADM')"),
                           {QString::fromUtf8(prawo)});
        UstawBiezacegoUzytkownika(QStringLiteral("U1"), QStringLiteral("u1"));
    }
    ~StanowiskoOkna()
    {
        ZwolnijModulySprawozdania(typ);
        UstawKonfiguracjeSzkieletu(nullptr);
        UstawBiezacegoUzytkownika({}, {});
    }
    StanowiskoOkna(const StanowiskoOkna&) = delete;
    StanowiskoOkna& operator=(const StanowiskoOkna&) = delete;

    QStringList Komunikaty() const { return TekstyKomunikatow(odp); }
};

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

// Opens a window with `otworz` and runs `akcja` in it once it shows as an Okno (another window
// shown first is closed); a window the action left open is closed unsaved. False when the window
// did not show.
template <typename Okno>
bool WOknie(const std::function<void(Okno*)>& akcja, const std::function<void()>& otworz)
{
    bool wykonana = false;
    NaOknieModalnym([&](QWidget* w) {
        auto* f = qobject_cast<Okno*>(w);
        if (!f) {
            w->close();
            return;
        }
        // Keys and focus go to the active window: on a loaded machine the platform activates a
        // shown window late, and the action would type into none.
        f->activateWindow();
        QTest::qWaitForWindowActive(f);
        try {
            akcja(f);
        } catch (const Exception& e) {
            qWarning("akcja w oknie %s zgłosiła wyjątek: %s", f->metaObject()->className(), qPrintable(e.Message()));
        } catch (...) {
            qWarning("akcja w oknie %s zgłosiła wyjątek", f->metaObject()->className());
        }
        wykonana = true;
        if (f->isVisible()) {
            f->ZapiszPrzyZamknieciu = false;
            f->reject();
        }
    });
    otworz();
    return wykonana;
}

// Opens the window of the type ("D" or "W") on the current unit, runs `akcja` in it and closes it
// without saving.
inline bool WOknieTypu(const QString& typ, const std::function<void(TfrmInpDW2QV*)>& akcja)
{
    return WOknie<TfrmInpDW2QV>(akcja, [&typ] {
        if (typ == QLatin1String("D"))
            OtworzInpD2(false, 0, 0);
        else
            OtworzInpW2(false, 0, 0);
    });
}

inline void WOknieSprawozdania(const QString& typ, const std::function<void(TfrmInpDW2QV*)>& akcja)
{
    QVERIFY(WOknieTypu(typ, akcja));
}

// Closes the next modal window shown over `okno` (the preview), remembering its class. It stops
// with the window it watches over, whose test owns `klasa`.
inline void ZamknijNastepneOkno(QWidget* okno, QString* klasa, int prob = 200)
{
    QTimer::singleShot(20, okno, [okno, klasa, prob] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w != okno) {
            *klasa = QString::fromLatin1(w->metaObject()->className());
            w->close();
        } else if (prob > 0) {
            ZamknijNastepneOkno(okno, klasa, prob - 1);
        }
    });
}

// The fixture's unit registered for the period (once), and the current state on that period.
inline void UstawOkres(magazyn::Stanowisko& s, const QString& rok, const QString& okres)
{
    if (s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVOBS WHERE ROK = ? AND OKRES = ? AND ID_QV = ?"), {rok, okres, magazyn::kIdQv}) == 0)
        s.DodajJednostke(magazyn::kIdQv, rok, okres);
    db::MemTable* m = s.modul->MemMain();
    m->Edit();
    m->FieldByName(QStringLiteral("ROK")).SetAsString(rok);
    m->FieldByName(QStringLiteral("OKRES")).SetAsString(okres);
    m->FieldByName(QStringLiteral("DPOCZ")).SetAsDate(PoczatekOkresu(rok, okres));
    m->FieldByName(QStringLiteral("DKON")).SetAsDate(KoniecOkresu(rok, okres));
    m->Post();
}

// Whether the clerk was told that the report went to the file ("Raport zapisano w pliku:" and its path).
inline bool PotwierdzonoZapis(const ScriptedResponder& odp, const QString& plik)
{
    const QString tekst = QStringLiteral("Raport zapisano w pliku:\r\n") + QDir::toNativeSeparators(plik);
    for (const ZapytanieKomunikatu& z : odp.asked())
        if (z.tekst == tekst && z.rodzaj == 0x4)
            return true;
    return false;
}

// The filled cells of a sheet's row as texts, numbers in their shortest form.
inline QStringList TekstyWiersza(const QJsonArray& wiersz)
{
    QStringList t;
    for (const QJsonValue& v : wiersz)
        if (!v.isNull())
            t << (v.isDouble() ? QString::number(v.toDouble()) : v.toString());
    return t;
}

// A sheet's row cell by cell from column A to its last filled cell, an empty cell as "": where each
// value stands.
inline QStringList KomorkiWiersza(const QJsonArray& wiersz)
{
    QStringList t;
    for (const QJsonValue& v : wiersz)
        t << (v.isNull() ? QString() : v.isDouble() ? QString::number(v.toDouble()) : v.toString());
    while (!t.isEmpty() && t.constLast().isEmpty())
        t.removeLast();
    return t;
}

// The sheets of a workbook as JSON: {name: [[cell, ...], ...]}, numbers as numbers.
inline QJsonObject Arkusze(const QString& plik)
{
    bool ok = false;
    const QString out = openpyxl::run(QStringLiteral("import json\n"
                                                     "wb = openpyxl.load_workbook(sys.argv[1])\n"
                                                     "print(json.dumps({ws.title: [list(r) for r in ws.iter_rows(values_only=True)] "
                                                     "for ws in wb.worksheets}, default=str))\n"),
                                      {plik}, &ok);
    if (!ok)
        qWarning("%s", qPrintable(out));
    return QJsonDocument::fromJson(out.toUtf8()).object();
}

} // namespace oknatest
