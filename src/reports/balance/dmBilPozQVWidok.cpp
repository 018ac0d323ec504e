// The editor's views of the year's tree, the unit list and the unit shown in the look-up box.

#include "dmBilPozQV.h"
#include "PolaPozycji.h"

#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "core/services/Okresy.h"
#include "core/ui/FQutilsKontrolki.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"

#include <QDate>

// Sets up one page's table before it is opened. The filter keeps typ by value but reads the
// module's fields at each call, so a change of year, unit or view takes effect with the next
// Refresh, without a new filter. The index puts the rows of one type in KOLEJ order, with
// ID_BILPOZ deciding between equal numbers.
void TdtmBilPozQV::PrzygotujTabele(db::SqlTable* tabela, const QString& typ)
{
    tabela->SetTableName(QStringLiteral("QVBILPOZ"));
    tabela->SetIndexFieldNames(QStringLiteral("ROK;OKRES;OKRES2;TYPSPR;TYP;KOLEJ;ID_BILPOZ"));
    tabela->AddCalculatedField(QStringLiteral("Map_Temp"), db::FieldType::String, 3);
    tabela->AddCalculatedField(QStringLiteral("NazwaParent"), db::FieldType::String, 252);
    tabela->OnCalcFields = [this](db::DataSet& t) { ObliczPola(t); };
    tabela->SetOnFilterRecord([this, typ](db::DataSet& t) { return WWidoku(t, typ); });
    tabela->SetFiltered(true);
    tabela->AfterOpen = [](db::DataSet& t) { TdtmMainQV::KluczeTylkoDoOdczytu(&t); };
    tabela->AfterScroll = [this](db::DataSet& t) {
        // Silent while a synchronisation runs (FGotowy false) and when no editor is registered, as
        // the module also works without one.
        if (FGotowy && FEdytor)
            FEdytor->UstawPrzyciskiPozycji(t);
    };
    // A renamed position renames it in its sub-positions' NazwaParent.
    tabela->AfterPost = [this](db::DataSet& t) {
        m_nazwy.insert(t.FieldByName(QStringLiteral("ID_BILPOZ")).AsInteger(), t.FieldByName(QStringLiteral("NAZWA")).AsString());
    };
}

// Decides whether a row shows on the page. ID_VEK is not tested here: OtworzTabele limits the
// table to it by a row condition.
bool TdtmBilPozQV::WWidoku(db::DataSet& t, const QString& typ) const
{
    if (TekstPola(t, "TYP") != typ || TekstPola(t, "TYPSPR") != FTypSpr || TekstPola(t, "ROK") != FRok || TekstPola(t, "OKRES") != FOkres ||
        t.FieldByName(QStringLiteral("OKRES2")).AsInteger() != 0)
        return false;
    const int idQv = t.FieldByName(QStringLiteral("ID_QV")).AsInteger();
    // For unit 12 the rows with ID_QV 0 and 12 pass and those of unit 15 do not. With FIdQv 0 only
    // the common rows remain.
    if (!FWszystkieJednostki)
        return idQv == 0 || idQv == FIdQv;
    return !FTylkoWspolne || idQv == 0;
}

void TdtmBilPozQV::ObliczPola(db::DataSet& t)
{
    t.FieldByName(QStringLiteral("Map_Temp")).SetValue(TekstPola(t, "MAP") == QLatin1String("T") ? QStringLiteral("TAK") : QStringLiteral("NIE"));
    // A parent missing from m_nazwy, such as 0 for a top-level position, gives an empty name.
    t.FieldByName(QStringLiteral("NazwaParent")).SetValue(m_nazwy.value(t.FieldByName(QStringLiteral("PARENT")).AsInteger()));
}

// Loads the names of both types and of all units, so switching the unit needs no reload. It has to
// run before the tables are opened or refreshed, because ObliczPola takes the parents' names from
// here.
void TdtmBilPozQV::WczytajNazwy()
{
    m_nazwy.clear();
    QSqlQuery nazwy = Baza()->exec(QStringLiteral("SELECT ID_BILPOZ, NAZWA FROM QVBILPOZ WHERE ID_VEK = ? AND ROK = ? AND OKRES = '4' "
                                                  "AND COALESCE(OKRES2, 0) = 0 AND TYPSPR = ?"),
                                   {FIdVek, FRok, FTypSpr});
    while (nazwy.next())
        m_nazwy.insert(nazwy.value(0).toInt(), nazwy.value(1).toString());
}

// May be called again: a table or query that is already open is skipped and keeps the ID_VEK and
// dates it was opened with. The module's fields must be set first.
void TdtmBilPozQV::OtworzTabele()
{
    WczytajNazwy();
    for (db::SqlTable* t : {tblBilPozAktywa, tblBilPozPasywa}) {
        if (t->Active())
            continue;
        t->SetRowCondition(QStringLiteral("ID_VEK"), FIdVek);
        t->Open();
    }
    if (!rxqrQVDOP->Active()) {
        db::MemTable* memMain = BiezacyMemMain();
        // The period comes from the current main record when there is one, otherwise from the
        // module's own year and period.
        const QString rok = memMain ? memMain->FieldByName(QStringLiteral("ROK")).AsString() : FRok;
        const QString okres = memMain ? memMain->FieldByName(QStringLiteral("OKRES")).AsString() : FOkres;
        rxqrQVDOP->ParamByName(QStringLiteral("ID_VEK")).SetAsInteger(FIdVek);
        rxqrQVDOP->ParamByName(QStringLiteral("POCZATEK")).SetAsDate(PoczatekOkresu(rok, okres));
        rxqrQVDOP->ParamByName(QStringLiteral("KONIEC")).SetAsDate(KoniecOkresu(rok, okres));
        rxqrQVDOP->Open();
    }
}

void TdtmBilPozQV::OdswiezTabele()
{
    // The intake synchronises without views.
    if (!tblBilPozAktywa->Active() && !tblBilPozPasywa->Active())
        return;
    WczytajNazwy();
    // Each table is tested again, since one of the two may be open without the other.
    for (db::SqlTable* t : {tblBilPozAktywa, tblBilPozPasywa})
        if (t->Active())
            t->Refresh();
}

// Carries the unit chosen in the list over to memTemp and FIdQv and filters both pages anew. An
// empty list stands for unit 0.
void TdtmBilPozQV::dsQVDOPDataChange()
{
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    if (!rxqrQVDOP->Active() || !memTemp->Active())
        return;
    const int idQv = rxqrQVDOP->IsEmpty() ? 0 : rxqrQVDOP->FieldByName(QStringLiteral("ID_QV")).AsInteger();
    // Written only when the unit differs and memTemp is not being edited, so an edit in progress
    // there is not disturbed.
    if (idQv != memTemp->FieldByName(QStringLiteral("ID_QV")).AsInteger() && memTemp->State() == db::DataSetState::Browse) {
        memTemp->Edit();
        memTemp->FieldByName(QStringLiteral("ID_QV")).SetAsInteger(idQv);
        memTemp->FieldByName(QStringLiteral("NazwaJedn"))
            .SetValue(rxqrQVDOP->IsEmpty() ? QVariant() : rxqrQVDOP->FieldByName(QStringLiteral("URZAD")).Value());
        memTemp->Post();
    }
    // Taken from memTemp and not from idQv, so when the write above was skipped, the filter keeps
    // to the unit memTemp holds.
    FIdQv = memTemp->FieldByName(QStringLiteral("ID_QV")).AsInteger();
    for (db::SqlTable* t : {tblBilPozAktywa, tblBilPozPasywa})
        if (t->Active())
            t->Refresh();
}
