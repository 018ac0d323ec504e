/*
 * Loads the position rows of one period from a query into a memory table, copies such rows on to
 * another data set, and rounds amounts to whole units or thousands. The memory table is emptied
 * before each load.
 */
#include "UslugiPozycji.h"

#include "core/data/FQutilsKopiowanie.h"
#include "core/data/MemMain.h"
#include "core/services/Okresy.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QDate>

namespace {

// n rounded to a multiple of `krok`, counted in steps, a half away from zero.
qint64 ZaokraglijDoKroku(qint64 n, qint64 krok)
{
    // Negative numbers are mirrored because C++ division drops the fraction towards zero: with a
    // step of 10000, 125000 gives 13 and -125000 gives -13.
    const qint64 polowa = krok / 2;
    return n < 0 ? -((-n + polowa) / krok) : (n + polowa) / krok;
}

} // namespace

void WczytajPozycjeOkresu(db::SqlQuery& zapytanie, db::MemTable& pamiec, const QString& rok, bool tylkoWazne, int idVek,
                          const QString& okres)
{
    pamiec.Close();
    pamiec.Open();
    pamiec.EmptyTable();
    zapytanie.Close();
    zapytanie.ParamByName(QStringLiteral("Rok")).SetAsString(rok);
    zapytanie.ParamByName(QStringLiteral("Okres")).SetAsString(okres);
    zapytanie.ParamByName(QStringLiteral("Okres2")).SetAsInteger(0);
    zapytanie.ParamByName(QStringLiteral("ID_VEK")).SetAsInteger(idVek);
    zapytanie.Open();

    QDate poczatek, koniec;
    if (tylkoWazne) {
        // The validity limits come from the current state when there is one; `rok` and `okres`
        // then steer just the query.
        db::MemTable* memMain = BiezacyMemMain();
        const QString rokOkresu = memMain ? memMain->FieldByName(QStringLiteral("ROK")).AsString() : rok;
        const QString kodOkresu = memMain ? memMain->FieldByName(QStringLiteral("OKRES")).AsString() : okres;
        poczatek = PoczatekOkresu(rokOkresu, kodOkresu);
        koniec = KoniecOkresu(rokOkresu, kodOkresu);
    }
    // The handler is taken off so that it does not run for each loaded row, and is put back before
    // Refresh.
    const auto obliczane = pamiec.OnCalcFields;
    pamiec.OnCalcFields = nullptr;
    pamiec.DisableControls();
    for (zapytanie.First(); !zapytanie.Eof(); zapytanie.Next()) {
        if (tylkoWazne) {
            const QDate dpocz = zapytanie.FieldByName(QStringLiteral("DPOCZ")).AsDate();
            const QDate dkon = zapytanie.FieldByName(QStringLiteral("DKON")).AsDate();
            // A row must cover the whole period: for January to March, one ending on 28 February
            // is dropped, as is one with a missing date.
            if (!dpocz.isValid() || !dkon.isValid() || dpocz > poczatek || dkon < koniec || dkon < dpocz)
                continue;
        }
        pamiec.Append();
        PrzypiszPolaWgNazw(&zapytanie, &pamiec, true);
        pamiec.Post();
    }
    pamiec.OnCalcFields = obliczane;
    pamiec.Refresh();
    pamiec.EnableControls();
    pamiec.First();
}

void KopiujDoTabeli(db::DataSet& pamiec, db::DataSet& tabela)
{
    // Columns are matched by position, not by name, so both sets need the same column order;
    // surplus columns are left alone. Rows already in `tabela` stay.
    const int pola = qMin(pamiec.FieldCount(), tabela.FieldCount());
    for (pamiec.First(); !pamiec.Eof(); pamiec.Next()) {
        tabela.Append();
        for (int i = 0; i < pola; ++i)
            tabela.Fields(i).SetValue(pamiec.Fields(i).Value());
        tabela.Post();
    }
}

qint64 ZaokraglijKwote(Kwota kwota)
{
    return ZaokraglijDoKroku(kwota.Dziesieciotysieczne(), 10000);
}

qint64 ZaokraglijDoTysiecy(Kwota kwota)
{
    // Rounding happens twice: 499.50 becomes 500 and then 1 thousand, where a single rounding
    // would give 0.
    return ZaokraglijDoKroku(ZaokraglijKwote(kwota), 1000);
}
