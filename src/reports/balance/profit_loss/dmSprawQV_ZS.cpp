// The profit-and-loss module: its tables and handlers, loading and saving a version with its
// remarks, a new version's rows and the rows brought up to the dictionary. The line formulas are in
// dmSprawQV_ZSFormuly.cpp.

#include "reports/balance/profit_loss/dmSprawQV_ZS.h"

#include "framework/forms/dmInpQV.h"
#include "framework/store/ModulySprawozdan.h"
#include "framework/store/TabelePamieci.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/data/FQutilsSprawozdania.h"
#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"

#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/SqlQuery.h"
#include "platform/ui/DataGrid.h"

#include <QScopedValueRollback>

#include <algorithm>

TdtmSprawQV_ZS* dtmSprawQV_ZS = nullptr;

namespace {

TModulRodziny<TdtmSprawQV_ZS>& ModulZS()
{
    static TModulRodziny<TdtmSprawQV_ZS> modul;
    return modul;
}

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

// A writer that failed has reported its failure; the save only unwinds.
struct ZapisZSPrzerwany {};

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
    if (!p || p->parent != 0)
        return;
    // The engine's own rule reads POGRUB; the account's bold rows are its top-level lines.
    Dopisz(Lista::Boldy, raport);
}

void TdtmBilanseZS::DodajBlokowany(db::DataSet* raport)
{
    const int pozycja = PozycjaWiersza(raport);
    const Pozycja* p = PozycjaSlownika(pozycja);
    if (!p || p->parent != 0 || pozycja == 42 || pozycja == 43 || pozycja == 411)
        return;
    Dopisz(Lista::Blokowane, raport);
}

// ---- the module ------------------------------------------------------------------------------

TdtmSprawQV_ZS::TdtmSprawQV_ZS(QObject* parent) : TdtmSprawQV(parent)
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
    for (db::MemTable* t : {MemZS, MemZSR}) {
        const bool zaokraglona = t == MemZSR;
        for (const char* k : {"PREV", "CURR"}) {
            db::Field& f = t->FieldByName(QString::fromLatin1(k));
            f.SetDisplayLabel(QString::fromLatin1(k) == QLatin1String("PREV") ? QStringLiteral("poprzedniego")
                                                                              : QStringLiteral("bieżącego"));
            f.SetDisplayFormat(zaokraglona ? QStringLiteral("### ### ### ### ### ##0") : QStringLiteral("### ### ### ### ### ##0.00###"));
            f.SetEditFormat(zaokraglona ? QStringLiteral("#0") : QStringLiteral("#0.00###"));
            f.OnValidate = [this, zaokraglona](db::Field& pole) {
                PustaKwotaNaZero(pole);
                if (!zaokraglona && dtmInpQV)
                    dtmInpQV->SprawdzKwote(pole);
            };
        }
    }
    MemZS->BeforePost = [this](db::DataSet& ds) { MemZSBeforePost(ds); };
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

void TdtmSprawQV_ZS::MemZSBeforePost(db::DataSet& ds)
{
    if (!SprawdzanieZnaku || !SiatkaZS || !SiatkaZS->hasFocus())
        return;
    const db::Field* pole = SiatkaZS->selectedField();
    if (!pole || (pole->FieldName() != QLatin1String("PREV") && pole->FieldName() != QLatin1String("CURR")))
        return;
    SprawdzZnakKwoty(true, &ds, pole->FieldName(), QStringLiteral("Stan na koniec roku ") + pole->DisplayLabel());
}

void TdtmSprawQV_ZS::MemZSRBeforeEdit(db::DataSet&)
{
    if (!BlokadaPrzeliczania)
        KomunikatTylkoPodglad(true);
}

bool TdtmSprawQV_ZS::OtworzRozdzialy(const QString&)
{
    return false;
}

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
    QScopedValueRollback<bool> blokada(BlokadaPrzeliczania, true);
    if (dtmInpQV)
        dtmInpQV->SprawdzajKwoty = false;
    bool wynik = false;
    try {
        wynik = WczytajWierszeTabeli(idSpraw, MemZS, QStringLiteral("QVZS"), QStringLiteral("KOLEJ")) && WczytajUwagi(idSpraw);
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV_ZS.WczytajPozycje"),
                  QStringLiteral("Nie można wczytać sprawozdania (IDSPRAW %1).").arg(idSpraw), true, QString(), true);
        wynik = false;
    }
    if (dtmInpQV)
        dtmInpQV->SprawdzajKwoty = true;
    Bilanse->WypelnijSumyIListy(MemZS, true);
    return wynik;
}

bool TdtmSprawQV_ZS::ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok,
                                   const QString& okres, int okres2, bool sumaKontrolna)
{
    ZerujSumeKontrolna();
    if (typ != QLatin1String("ZS"))
        return false;
    try {
        db::Transaction transakcja(BazaSprawozdan(), db::Transaction::JoinRunning);
        // Read inside the transaction: a version approved meanwhile elsewhere is never written over.
        if (CzyZatwierdzona(idSpraw))
            return false;
        if (!ZapiszTabele(typ, idSpraw, idVek, idQv, rok, okres, okres2, MemZS, InstrukcjaUsunieciaWierszy(QStringLiteral("QVZS")),
                          InstrukcjaWstawieniaWiersza(QStringLiteral("QVZS")), sumaKontrolna))
            throw ZapisZSPrzerwany{};
        // A failing remarks delete fails the whole save, so the stored rows stay as they were.
        if (!ZapiszUwagi(typ, idSpraw, idVek, idQv, rok, okres, okres2))
            throw ZapisZSPrzerwany{};
        transakcja.commit();
        return true;
    } catch (const ZapisZSPrzerwany&) {
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV_ZS.ZapiszPozycje"), QStringLiteral("Nie zapisano sprawozdania do bazy danych."), true,
                  QString(), true);
    }
    ZerujSumeKontrolna();
    return false;
}

// ---- positions of the period -------------------------------------------------------------------

void TdtmSprawQV_ZS::WczytajPozycjeOkresu(const QString& rok, const QString& okres)
{
    MemS_SprPoz->EmptyTable();
    db::SqlQuery q(BazaSlownikow());
    sprawqv::Otworz(q, kPozycjeOkresu, {{"POCZATEK", PoczatekOkresu(rok, okres)}, {"KONIEC", KoniecOkresu(rok, okres)}});
    std::vector<QVariantList> wiersze;
    for (q.First(); !q.Eof(); q.Next())
        wiersze.push_back({q.Fields(0).AsInteger(), q.Fields(1).AsString(), q.Fields(2).AsInteger(), q.Fields(3).AsInteger(),
                           q.Fields(4).AsInteger()});
    MemS_SprPoz->AppendRows(wiersze);
}

int TdtmSprawQV_ZS::AktualizujPozycje(const QString& rok, const QString& okres, int)
{
    QScopedValueRollback<bool> blokada(BlokadaPrzeliczania, true);
    QScopedValueRollback<bool> znak(SprawdzanieZnaku, false);
    WczytajPozycjeOkresu(rok, okres);
    if (!MemZS->Active())
        MemZS->Open();
    MemZS->CheckBrowseMode();
    int zmiany = 0;
    QHash<int, int> nastepcy;   // retired position -> the valid position naming it in ZASTAP
    QSet<int> wazne;
    // A row added here gets a key of its own in memory (the table makes the stored one).
    int idd = 0;
    for (int r = 0; r < MemZS->RecordCount(); ++r)
        idd = std::max(idd, MemZS->valueAt(r, MemZS->FieldByName(QStringLiteral("IDD")).Index()).toInt());
    for (MemS_SprPoz->First(); !MemS_SprPoz->Eof(); MemS_SprPoz->Next()) {
        const int id = MemS_SprPoz->FieldByName(QStringLiteral("ID_S_SPRPO")).AsInteger();
        wazne.insert(id);
        const int zastap = MemS_SprPoz->FieldByName(QStringLiteral("ZASTAP")).AsInteger();
        if (zastap != 0)
            nastepcy.insert(zastap, id);
        if (MemZS->Locate(QStringLiteral("ID_S_SPRPO"), id))
            continue;
        MemZS->Append();
        MemZS->FieldByName(QStringLiteral("IDD")).SetAsInteger(++idd);
        MemZS->FieldByName(QStringLiteral("ID_S_SPRPO")).SetAsInteger(id);
        MemZS->FieldByName(QStringLiteral("KOLEJ")).SetAsInteger(MemS_SprPoz->FieldByName(QStringLiteral("KOLEJ")).AsInteger());
        MemZS->FieldByName(QStringLiteral("PARENT")).SetAsInteger(MemS_SprPoz->FieldByName(QStringLiteral("PARENT")).AsInteger());
        MemZS->FieldByName(QStringLiteral("NAZWA")).SetValue(MemS_SprPoz->FieldByName(QStringLiteral("NAZWA")).Value());
        MemZS->FieldByName(QStringLiteral("PREV")).SetAsFloat(0.0);
        MemZS->FieldByName(QStringLiteral("CURR")).SetAsFloat(0.0);
        MemZS->Post();
        ++zmiany;
    }
    // The retired rows: their amounts go to the successor's row, the row goes.
    QList<int> wycofane;
    for (MemZS->First(); !MemZS->Eof(); MemZS->Next()) {
        const int id = MemZS->FieldByName(QStringLiteral("ID_S_SPRPO")).AsInteger();
        if (!wazne.contains(id))
            wycofane << id;
    }
    for (int id : wycofane) {
        if (!MemZS->Locate(QStringLiteral("ID_S_SPRPO"), id))
            continue;
        const QVariant prev = MemZS->FieldByName(QStringLiteral("PREV")).Value();
        const QVariant curr = MemZS->FieldByName(QStringLiteral("CURR")).Value();
        MemZS->Delete();
        ++zmiany;
        const auto nastepca = nastepcy.constFind(id);
        if (nastepca != nastepcy.constEnd() && MemZS->Locate(QStringLiteral("ID_S_SPRPO"), *nastepca)) {
            MemZS->Edit();
            MemZS->FieldByName(QStringLiteral("PREV")).SetValue(prev);
            MemZS->FieldByName(QStringLiteral("CURR")).SetValue(curr);
            MemZS->Post();
        }
    }
    if (!MemZS->IsEmpty())
        MemZS->First();
    Bilanse->WypelnijSumyIListy(MemZS, true);
    return zmiany;
}

void GenerujNoweSprawozdanieZS(int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2)
{
    db::Connection* baza = dtmMainQV ? dtmMainQV->DBi_QV() : nullptr;
    if (!baza)
        throw Exception(QStringLiteral("Brak połączenia z bazą sprawozdań."));
    db::SqlQuery q(baza);
    sprawqv::Otworz(q, QStringLiteral("SELECT DAT_SKW FROM QVSPRAWOZD WHERE IDSPRAW = :IDSPRAW"), {{"IDSPRAW", idSpraw}});
    const QVariant dataSkw = q.IsEmpty() ? QVariant() : q.FieldByName(QStringLiteral("DAT_SKW")).Value();
    q.Close();
    QVariantMap stale = sprawqv::KodyJednostki(baza, idVek, idQv, rok, okres, okres2);
    stale.insert({{"IDSPRAW", idSpraw}, {"ID_VEK", idVek}, {"ID_QV", idQv}, {"ROK", rok}, {"KWARTAL", okres}, {"DAT_SKW", dataSkw}});

    db::SqlQuery pozycje(baza);
    sprawqv::Otworz(pozycje, kPozycjeOkresu, {{"POCZATEK", PoczatekOkresu(rok, okres)}, {"KONIEC", KoniecOkresu(rok, okres)}});
    if (dtmSprawQV_ZS)
        dtmSprawQV_ZS->WczytajPozycjeOkresu(rok, okres);
    db::SqlQuery wstaw(baza);
    wstaw.SetSQL(InstrukcjaWstawieniaWiersza(QStringLiteral("QVZS")));
    for (pozycje.First(); !pozycje.Eof(); pozycje.Next()) {
        for (int i = 0; i < wstaw.ParamCount(); ++i) {
            db::Param& p = wstaw.Params(i);
            const QString nazwa = p.Name().toUpper();
            if (stale.contains(nazwa))
                p.SetValue(stale.value(nazwa));
            else if (nazwa == QLatin1String("PREV") || nazwa == QLatin1String("CURR"))
                p.SetValue(0.0);
            else if (const db::Field* f = pozycje.FindField(nazwa); f && nazwa != QLatin1String("ZASTAP"))
                p.SetValue(f->Value());
            else
                p.SetValue(nazwa == QLatin1String("UWAGI") && !baza->isServer() ? QVariant(QString()) : QVariant());
        }
        wstaw.ExecSQL();
    }
}

// ---- acquisition -------------------------------------------------------------------------------

bool UtworzModulZS()
{
    const bool wynik = ModulZS().Utworz(QStringLiteral("Niepowodzenie przy dostępie do tabel bazy sprawozdań!"));
    dtmSprawQV_ZS = ModulZS().Instancja();
    return wynik;
}

bool ZwolnijModulZS()
{
    const bool wynik = ModulZS().Zwolnij(QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu sprawozdań"));
    dtmSprawQV_ZS = ModulZS().Instancja();
    return wynik;
}
