// The profit-and-loss module: its tables and handlers, loading and saving a version with its
// remarks, a new version's rows and the rows brought up to the dictionary. The line formulas are in
// dmSprawQV_ZSFormuly.cpp.

#include "reports/balance/profit_loss/dmSprawQV_ZS.h"

#include "reports/balance/positions_report/PozycjeOkresu.h"

#include "framework/forms/dmInpQV.h"
#include "framework/store/ModulySprawozdan.h"
#include "framework/store/TabelePamieci.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/data/FQutilsSprawozdania.h"
#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"

#include <QScopedValueRollback>

#include <algorithm>

// Holds whatever instance the family's holder reports: UtworzModulZS and ZwolnijModulZS copy it
// here after each call, and it is null before the first.
TdtmSprawQV_ZS* dtmSprawQV_ZS = nullptr;

namespace {

// The holder is built on the first call, so it does not depend on the order in which static
// objects are set up.
TModulRodziny<TdtmSprawQV_ZS>& ModulZS()
{
    static TModulRodziny<TdtmSprawQV_ZS> modul;
    return modul;
}

// Builds one table with the fields of QVZS plus JESTU, kept in KOLEJ order, together with its data
// source. MemZS and MemZSR both come from here and must keep identical fields, because the rounded
// view is copied from one to the other by field index.
db::MemTable* TabelaZS(TdtmSprawQV_ZS* modul, const char* nazwa, db::DataSource** zrodlo, const char* nazwaZrodla)
{
    auto* t = new db::MemTable(modul);
    t->SetName(QString::fromLatin1(nazwa));
    UtworzTabelePamieci(*t, QStringLiteral("QVZS"), {{QStringLiteral("JESTU"), db::FieldType::String, 20}});
    t->AddIndex(QStringLiteral("KOLEJ"), QStringLiteral("KOLEJ"));
    t->SetIndexName(QStringLiteral("KOLEJ"));
    t->CreateTable();
    *zrodlo = new db::DataSource(t, modul);
    (*zrodlo)->setObjectName(QString::fromLatin1(nazwaZrodla));
    return t;
}

// A position counts only if its validity covers the whole period: one valid from 1 January to 30
// June is not returned for a full year. A row with either date null is not returned at all.
const QString kPozycjeOkresu = QStringLiteral(
    "SELECT ID_S_SPRPO, NAZWA, KOLEJ, PARENT, ZASTAP FROM S_SPRPOZ WHERE TYPSPR = 'ZS' AND DPOCZ <= :POCZATEK AND DKON >= :KONIEC"
    " ORDER BY KOLEJ");

} // namespace

// ---- the engine's rules for the account --------------------------------------------------------

TdtmBilanseZS::TdtmBilanseZS(QObject* owner) : TdtmBilanse(owner, QStringLiteral("ZS"), QStringLiteral("QVZS")) {}

void TdtmBilanseZS::DodajBold(db::DataSet* raport)
{
    const int pozycja = PozycjaWiersza(raport);
    const Pozycja* p = PozycjaSlownika(pozycja);
    // A position missing from the dictionary is passed over, as is a line that has a parent.
    if (!p || p->parent != 0)
        return;
    // The engine's own rule reads POGRUB; the account's bold rows are its top-level lines.
    Dopisz(Lista::Boldy, raport);
}

// The locked rows are the top-level lines, 44 among them, except 42, 43 and 411, which stay open
// for typing although they have no parent. GridZSCellClick names the same three.
void TdtmBilanseZS::DodajBlokowany(db::DataSet* raport)
{
    const int pozycja = PozycjaWiersza(raport);
    const Pozycja* p = PozycjaSlownika(pozycja);
    if (!p || p->parent != 0 || pozycja == 42 || pozycja == 43 || pozycja == 411)
        return;
    Dopisz(Lista::Blokowane, raport);
}

// ---- the module ------------------------------------------------------------------------------

TdtmSprawQV_ZS::TdtmSprawQV_ZS(QObject* parent) : TdtmSprawQVPozycji(parent)
{
    setObjectName(QStringLiteral("dtmSprawQV_ZS"));
    MemZS = TabelaZS(this, "MemZS", &SrcZS, "SrcZS");
    MemZSR = TabelaZS(this, "MemZSR", &SrcZSR, "SrcZSR");
    MemS_SprPoz = new db::MemTable(this);
    MemS_SprPoz->SetName(QStringLiteral("MemS_SprPoz"));
    MemS_SprPoz->AddField(QStringLiteral("ID_S_SPRPO"), db::FieldType::Integer);
    MemS_SprPoz->AddField(QStringLiteral("NAZWA"), db::FieldType::String, 255);
    MemS_SprPoz->AddField(QStringLiteral("KOLEJ"), db::FieldType::Integer);
    MemS_SprPoz->AddField(QStringLiteral("PARENT"), db::FieldType::Integer);
    MemS_SprPoz->AddField(QStringLiteral("ZASTAP"), db::FieldType::Integer);
    MemS_SprPoz->AddIndex(QStringLiteral("KOLEJ"), QStringLiteral("KOLEJ"));
    MemS_SprPoz->SetIndexName(QStringLiteral("KOLEJ"));
    MemS_SprPoz->CreateTable();
    // Both tables get the same captions, but the rounded one shows and edits whole numbers. The
    // captions also end up in the sign check's message.
    for (db::MemTable* t : {MemZS, MemZSR}) {
        const bool zaokraglona = t == MemZSR;
        for (const char* k : {"PREV", "CURR"}) {
            db::Field& f = t->FieldByName(QString::fromLatin1(k));
            f.SetDisplayLabel(QString::fromLatin1(k) == QLatin1String("PREV") ? QStringLiteral("poprzedniego")
                                                                              : QStringLiteral("bieżącego"));
            f.SetDisplayFormat(zaokraglona ? QStringLiteral("### ### ### ### ### ##0") : QStringLiteral("### ### ### ### ### ##0.00###"));
            f.SetEditFormat(zaokraglona ? QStringLiteral("#0") : QStringLiteral("#0.00###"));
            // An emptied amount becomes 0 before the shared check sees it. Only the exact rows go
            // through that check, since the rounded ones are derived from them.
            f.OnValidate = [this, zaokraglona](db::Field& pole) {
                PustaKwotaNaZero(pole);
                if (!zaokraglona && dtmInpQV)
                    dtmInpQV->SprawdzKwote(pole);
            };
        }
    }
    MemZS->BeforePost = [this](db::DataSet& ds) { MemZSBeforePost(ds); };
    // Each posted row recalculates the sum lines; code that posts many copied rows takes this
    // handler off for the time, as BtnKorClick does.
    MemZS->AfterPost = [this](db::DataSet& ds) { PrzeliczFormuly(&ds); };
    MemZSR->BeforeEdit = [this](db::DataSet& ds) { MemZSRBeforeEdit(ds); };
    Bilanse = new TdtmBilanseZS(this);
}

TdtmSprawQV_ZS::~TdtmSprawQV_ZS()
{
    // The handlers reach this module: none may run while its parts go.
    MemZS->BeforePost = nullptr;
    MemZS->AfterPost = nullptr;
    MemZSR->BeforeEdit = nullptr;
}

void TdtmSprawQV_ZS::PustaKwotaNaZero(db::Field& pole)
{
    if (pole.IsNull())
        pole.SetAsFloat(0.0);
}

// The check needs the flag raised by the grid's OnEnter, a grid that has the focus and a selected
// amount column. Rows posted by code while the focus is elsewhere therefore pass without it.
void TdtmSprawQV_ZS::MemZSBeforePost(db::DataSet& ds)
{
    if (!SprawdzanieZnaku || !SiatkaZS || !SiatkaZS->hasFocus())
        return;
    const db::Field* pole = SiatkaZS->selectedField();
    if (!pole || (pole->FieldName() != QLatin1String("PREV") && pole->FieldName() != QLatin1String("CURR")))
        return;
    // The caption is joined from two parts, so PREV gives "Stan na koniec roku poprzedniego"; the
    // space at the end of the first part is needed.
    SprawdzZnakKwoty(true, &ds, pole->FieldName(), QStringLiteral("Stan na koniec roku ") + pole->DisplayLabel());
}

void TdtmSprawQV_ZS::MemZSRBeforeEdit(db::DataSet&)
{
    // RoundComboChange raises the lock while it fills the view, so the message answers only edits
    // made once the view is ready.
    if (!BlokadaPrzeliczania)
        KomunikatTylkoPodglad(true);
}

bool TdtmSprawQV_ZS::OtworzRozdzialy(const QString&)
{
    return false;
}

// Takes in the same two tables as EnableTabele, so a table added to one has to be added to the
// other.
void TdtmSprawQV_ZS::DisableTabele()
{
    MemZS->DisableControls();
    MemUwagi->DisableControls();
    TdtmSprawQV::DisableTabele();
}

void TdtmSprawQV_ZS::EnableTabele()
{
    MemZS->EnableControls();
    MemUwagi->EnableControls();
    TdtmSprawQV::EnableTabele();
}

// ---- loading and saving ------------------------------------------------------------------------

bool TdtmSprawQV_ZS::WczytajPozycje(const QString& typ, int idSpraw)
{
    if (typ != QLatin1String("ZS"))
        return false;
    // No formula may run on a half-loaded report; the lock then returns to its earlier state,
    // whatever that was, also after an exception.
    QScopedValueRollback<bool> blokada(BlokadaPrzeliczania, true);
    const bool wynik = WczytajWierszeIUwagi(QStringLiteral("QVZS"), idSpraw, MemZS, QStringLiteral("TdtmSprawQV_ZS.WczytajPozycje"));
    // The engine's sums and row lists are rebuilt even after a failed load, so they describe the
    // rows MemZS now holds and not those of the previous version.
    Bilanse->WypelnijSumyIListy(MemZS, true);
    return wynik;
}

bool TdtmSprawQV_ZS::ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok,
                                   const QString& okres, int okres2, bool sumaKontrolna)
{
    if (typ != QLatin1String("ZS")) {
        // A refused type also clears the control sum, so the caller cannot pick up one left from
        // an earlier save.
        ZerujSumeKontrolna();
        return false;
    }
    return ZapiszWierszeIUwagi(typ, QStringLiteral("QVZS"), MemZS, idSpraw, idVek, idQv, rok, okres, okres2, sumaKontrolna,
                               QStringLiteral("TdtmSprawQV_ZS.ZapiszPozycje"));
}

// ---- positions of the period -------------------------------------------------------------------

void TdtmSprawQV_ZS::WczytajPozycjeOkresu(const QString& rok, const QString& okres)
{
    ::WczytajPozycjeOkresu(BazaSlownikow(), MemS_SprPoz, kPozycjeOkresu, rok, okres);
}

// The order is fixed: the period's positions are loaded first, the rows are then matched to them,
// and the engine's lists are rebuilt last from the matched rows. Formulas and the sign check are
// off throughout. The result is the number DopasujWierszeDoPozycji returns.
int TdtmSprawQV_ZS::AktualizujPozycje(const QString& rok, const QString& okres, int)
{
    QScopedValueRollback<bool> blokada(BlokadaPrzeliczania, true);
    QScopedValueRollback<bool> znak(SprawdzanieZnaku, false);
    WczytajPozycjeOkresu(rok, okres);
    const int zmiany = DopasujWierszeDoPozycji(MemZS, MemS_SprPoz);
    Bilanse->WypelnijSumyIListy(MemZS, true);
    return zmiany;
}

void GenerujNoweSprawozdanieZS(int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2)
{
    // The module's own copy of the positions is refreshed only if the module exists; the new rows
    // are inserted either way, by the same query.
    if (dtmSprawQV_ZS)
        dtmSprawQV_ZS->WczytajPozycjeOkresu(rok, okres);
    WstawWierszeNowegoSprawozdania(QStringLiteral("QVZS"), kPozycjeOkresu, idSpraw, idVek, idQv, rok, okres, okres2);
}

// ---- acquisition -------------------------------------------------------------------------------

bool UtworzModulZS()
{
    const bool wynik = ModulZS().Utworz(QStringLiteral("Niepowodzenie przy dostępie do tabel bazy sprawozdań!"));
    // The global is refreshed whether or not the creation succeeded, so it does not drift from the
    // holder.
    dtmSprawQV_ZS = ModulZS().Instancja();
    return wynik;
}

bool ZwolnijModulZS()
{
    const bool wynik = ModulZS().Zwolnij(QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu sprawozdań"));
    // The pointer is read back from the holder, not simply set to null, so it stays usable if the
    // holder still keeps its instance.
    dtmSprawQV_ZS = ModulZS().Instancja();
    return wynik;
}
