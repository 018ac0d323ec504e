/*
 * Keeps in memory the pairs that tie balance positions of type BILJ (QVBILPOZ) to those of type
 * BILS (BILPOZ), and lets them be edited, printed and saved. Loading fills both position tables,
 * then the name caches, and the pairs last, because the pairs' calculated names come from those
 * caches. Assigning and deleting change only memBilMap; the database sees the result when Zapisz
 * rewrites the period's rows of BILMAP. Scrolling a position table rebuilds the list of ids linked
 * to its current row. The main data module must exist before this one is created, and FRok, FOkres
 * and FIdVek must be set before loading.
 */
#include "dmBilMapQV.h"

#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/UslugiPozycji.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"
#include "framework/printing/PokazRaport.h"
#include "framework/printing/WczytajSzablonWydruku.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QLocale>

// Created by UtworzModulBilMap and deleted by ZwolnijModulBilMap; null outside that span.
TdtmBilMapQV* dtmBilMapQV = nullptr;

namespace {

const QString kPytanieUsuniecia = QStringLiteral("Czy jesteś pewien, że chcesz usunąć to przypisanie?");

// The fields of a position table, as QVBILPOZ names them; without the unit's column for BILPOZ.
void PolaPozycji(db::MemTable& t, bool zJednostka)
{
    using db::FieldType;
    t.AddField(QStringLiteral("ID_BILPOZ"), FieldType::Integer);
    t.AddField(QStringLiteral("ID_VEK"), FieldType::Integer);
    if (zJednostka)
        t.AddField(QStringLiteral("ID_QV"), FieldType::Integer);
    for (const auto& [pole, typ, rozmiar] : {std::tuple{"ROK", FieldType::String, 2}, std::tuple{"OKRES", FieldType::String, 1},
                                             std::tuple{"OKRES2", FieldType::Integer, 0}, std::tuple{"TYP", FieldType::String, 1},
                                             std::tuple{"NAZWA", FieldType::String, 252}, std::tuple{"MOZNADODAC", FieldType::String, 1},
                                             std::tuple{"WIDOCZNE", FieldType::String, 1}, std::tuple{"KOLEJ", FieldType::Integer, 0},
                                             std::tuple{"PARENT", FieldType::Integer, 0}, std::tuple{"TYPSPR", FieldType::String, 4},
                                             std::tuple{"DPOCZ", FieldType::Date, 0}, std::tuple{"DKON", FieldType::Date, 0},
                                             std::tuple{"STATUS", FieldType::String, 1}, std::tuple{"MAP", FieldType::String, 1},
                                             std::tuple{"ID_S_BILPOZ", FieldType::Integer, 0}})
        t.AddField(QString::fromLatin1(pole), typ, rozmiar);
    // Shows the flag as a word: MAP equal to T after trimming gives TAK, and any other content, an
    // empty one included, gives NIE.
    t.AddCalculatedField(QStringLiteral("Map_Temp"), FieldType::String, 3);
    t.OnCalcFields = [](db::DataSet& d) {
        d.FieldByName(QStringLiteral("Map_Temp"))
            .SetValue(d.FieldByName(QStringLiteral("MAP")).AsString().trimmed() == QLatin1String("T") ? QStringLiteral("TAK") : QStringLiteral("NIE"));
    };
    // ID_BILPOZ comes last, so positions that share a KOLEJ still have a fixed order.
    t.SetIndexFieldNames(QStringLiteral("ROK;OKRES;OKRES2;TYPSPR;TYP;KOLEJ;ID_BILPOZ"));
}

// Only prepares the query; it is not opened here. The owner passed in deletes it.
db::SqlQuery* Zapytanie(db::Connection* baza, QObject* wlasciciel, const char* nazwa, const QString& sql)
{
    auto* q = new db::SqlQuery(baza, wlasciciel);
    q->SetName(QString::fromLatin1(nazwa));
    q->SetSQL(sql);
    return q;
}

// The position id of the current row. 0 stands for a closed or empty table, and Przypisz relies on
// that to refuse a half-chosen pair.
int Id(const db::DataSet& t)
{
    return t.Active() && !t.IsEmpty() ? t.FieldByName(QStringLiteral("ID_BILPOZ")).AsInteger() : 0;
}

} // namespace

TdtmBilMapQV::TdtmBilMapQV(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dtmBilMapQV"));
    db::Connection* baza = dtmMainQV->DB_QV();
    memBilMapQV = new db::MemTable(this);
    memBilMapQV->SetName(QStringLiteral("memBilMapQV"));
    PolaPozycji(*memBilMapQV, true);
    memBilMapSkons = new db::MemTable(this);
    memBilMapSkons->SetName(QStringLiteral("memBilMapSkons"));
    PolaPozycji(*memBilMapSkons, false);
    memBilMap = new db::MemTable(this);
    memBilMap->SetName(QStringLiteral("memBilMap"));
    for (const char* pole : {"ID_VEK", "ID_QV"})
        memBilMap->AddField(QString::fromLatin1(pole), db::FieldType::Integer);
    memBilMap->AddField(QStringLiteral("ROK"), db::FieldType::String, 2);
    memBilMap->AddField(QStringLiteral("OKRES"), db::FieldType::String, 1);
    for (const char* pole : {"OKRES2", "POLE1", "POLE2"})
        memBilMap->AddField(QString::fromLatin1(pole), db::FieldType::Integer);
    memBilMap->AddField(QStringLiteral("CZESC"), db::FieldType::Float);
    memBilMap->AddCalculatedField(QStringLiteral("Nazwa1"), db::FieldType::String, 252);
    memBilMap->AddCalculatedField(QStringLiteral("Nazwa2"), db::FieldType::String, 252);
    // Nazwa1 and Nazwa2 are never stored: they follow from POLE1 and POLE2 whenever the fields are
    // calculated.
    memBilMap->OnCalcFields = [this](db::DataSet& d) { ObliczNazwy(d); };
    // Both indexes hold the same pairs within a period, grouped by the first or by the second
    // position; the first grouping is active at the start.
    memBilMap->AddIndex(QStringLiteral("RokOkresPole12"), QStringLiteral("ROK;OKRES;OKRES2;POLE1;POLE2"));
    memBilMap->AddIndex(QStringLiteral("RokOkresPole21"), QStringLiteral("ROK;OKRES;OKRES2;POLE2;POLE1"));
    memBilMap->SetIndexName(QStringLiteral("RokOkresPole12"));
    // The tables are created only now, once their fields, calculated fields and indexes are all
    // defined.
    for (db::MemTable* t : {memBilMapQV, memBilMapSkons, memBilMap})
        t->CreateTable();

    // The %1 takes the ID_QV column for QVBILPOZ and nothing for BILPOZ, which is read without it.
    // The order of names matches the fields added in PolaPozycji.
    const QString kolumny = QStringLiteral("ID_BILPOZ, ID_VEK, %1ROK, OKRES, OKRES2, TYP, NAZWA, MOZNADODAC, WIDOCZNE, KOLEJ, PARENT, TYPSPR, "
                                           "DPOCZ, DKON, STATUS, MAP, ID_S_BILPOZ");
    // A null OKRES2 in the database counts as 0, so such rows are found when the period asks for
    // 0.
    const QString warunek = QStringLiteral("ROK = :Rok AND OKRES = :Okres AND COALESCE(OKRES2, 0) = :Okres2 AND ID_VEK = :ID_VEK");
    m_pozycjeQV = Zapytanie(baza, this, "qrBilMapQV",
                            QStringLiteral("SELECT %1 FROM QVBILPOZ WHERE TYPSPR = 'BILJ' AND %2 ORDER BY TYP, KOLEJ, ID_BILPOZ")
                                .arg(kolumny.arg(QStringLiteral("ID_QV, ")), warunek));
    m_pozycjeSkons = Zapytanie(baza, this, "qrBilMapSkons",
                               QStringLiteral("SELECT %1 FROM BILPOZ WHERE TYPSPR = 'BILS' AND %2 ORDER BY TYP, KOLEJ, ID_BILPOZ")
                                   .arg(kolumny.arg(QString()), warunek));
    m_pary = Zapytanie(baza, this, "qrBilMap",
                       QStringLiteral("SELECT ID_VEK, ID_QV, ROK, OKRES, OKRES2, POLE1, POLE2, CZESC FROM BILMAP WHERE %1").arg(warunek));
    // The handler stays quiet until the window is open and tracking of this side is on. Loading
    // moves the cursor too, and WczytajDane lowers FOknoOtwarte for that reason.
    memBilMapQV->AfterScroll = [this](db::DataSet&) {
        if (FOknoOtwarte && FSledzQV)
            SledzQV();
    };
    memBilMapSkons->AfterScroll = [this](db::DataSet&) {
        if (FOknoOtwarte && FSledzSkons)
            SledzSkons();
    };

    // Without its template the report is dropped, and Drukuj then returns at once; the rest of the
    // module works without it.
    m_raport = std::make_unique<report::Report>();
    if (!WczytajSzablonWydruku(*m_raport, QStringLiteral("frBilMapQV.frf"))) {
        m_raport.reset();
    } else {
        m_raport->registerDataSet(QStringLiteral("memBilMap"), memBilMap);
        m_raport->setOwner(this);
        m_raport->setVariableHandler([this](const QString& nazwa) { return ZmiennaWydruku(nazwa); });
    }
}

// The report is a member, so it goes before the QObject base deletes the child tables that the
// report reads.
TdtmBilMapQV::~TdtmBilMapQV() = default;

// Rebuilds the caches from the position tables as they stand, so both tables have to be loaded
// first.
void TdtmBilMapQV::WczytajNazwy()
{
    m_nazwyQV.clear();
    m_nazwySkons.clear();
    for (const auto& [t, nazwy] : {std::pair{memBilMapQV, &m_nazwyQV}, std::pair{memBilMapSkons, &m_nazwySkons}}) {
        const int id = t->fieldIndex(QStringLiteral("ID_BILPOZ")), nazwa = t->fieldIndex(QStringLiteral("NAZWA"));
        for (int i = 0; i < t->RecordCount(); ++i)
            nazwy->insert(t->valueAt(i, id).toInt(), t->valueAt(i, nazwa).toString());
    }
    m_urzedy.clear();
    // A unit can have several rows, and a later insert replaces an earlier one. With HISTORIA 2,
    // 1, 0 coming in that order, the name from row 0 stays.
    QSqlQuery q = dtmMainQV->DB_QV()->exec(QStringLiteral("SELECT ID_QV, URZAD FROM QVDOP WHERE ID_VEK = ? ORDER BY HISTORIA DESC"), {FIdVek});
    while (q.next())
        m_urzedy.insert(q.value(0).toInt(), q.value(1).toString());
}

// The names come from the caches, not from a search in the position tables, so calculating a pair
// leaves their cursors alone and sets off no tracking.
void TdtmBilMapQV::ObliczNazwy(db::DataSet& pary)
{
    // Empty for a position not valid over the period: it is not in its table.
    pary.FieldByName(QStringLiteral("Nazwa1")).SetValue(m_nazwyQV.value(pary.FieldByName(QStringLiteral("POLE1")).AsInteger()));
    pary.FieldByName(QStringLiteral("Nazwa2")).SetValue(m_nazwySkons.value(pary.FieldByName(QStringLiteral("POLE2")).AsInteger()));
}

void TdtmBilMapQV::WczytajDane()
{
    const bool okno = FOknoOtwarte;
    // While the tables are refilled the caches still hold the previous period's names, so tracking
    // is held off until WczytajNazwy has run.
    FOknoOtwarte = false;
    WczytajPozycjeOkresu(*m_pozycjeQV, *memBilMapQV, FRok, true, FIdVek, FOkres);
    WczytajPozycjeOkresu(*m_pozycjeSkons, *memBilMapSkons, FRok, true, FIdVek, FOkres);
    WczytajNazwy();
    FOknoOtwarte = okno;
    // The pairs come from the dictionary, not from those saved in BILMAP; PobierzAktualne fetches
    // the saved ones.
    WczytajZeSlownika();
}

// Throws away the pairs in memory, edits not yet saved included, and builds one pair per
// dictionary row. BILMAP itself is left as it is until Zapisz.
void TdtmBilMapQV::WczytajZeSlownika()
{
    memBilMap->DisableControls();
    memBilMap->EmptyTable();
    QSqlQuery q = dtmMainQV->DB_QV()->exec(QStringLiteral("SELECT * FROM S_BilansMap"));
    while (q.next()) {
        memBilMap->Append();
        memBilMap->FieldByName(QStringLiteral("ID_VEK")).SetAsInteger(FIdVek);
        // The dictionary names no unit, and ZmiennaWydruku prints a 0 here as "Wszystkie".
        memBilMap->FieldByName(QStringLiteral("ID_QV")).SetAsInteger(0);
        memBilMap->FieldByName(QStringLiteral("ROK")).SetAsString(FRok);
        // The same period values, 4 and 0, stand in the DELETE of Zapisz, so these rows replace
        // the earlier saved ones instead of adding to them.
        memBilMap->FieldByName(QStringLiteral("OKRES")).SetAsString(QStringLiteral("4"));
        memBilMap->FieldByName(QStringLiteral("OKRES2")).SetAsInteger(0);
        // The dictionary's columns, in their order, are the pair's.
        memBilMap->FieldByName(QStringLiteral("POLE1")).SetValue(q.value(0));
        memBilMap->FieldByName(QStringLiteral("POLE2")).SetValue(q.value(1));
        memBilMap->FieldByName(QStringLiteral("CZESC")).SetValue(q.value(2));
        memBilMap->Post();
    }
    memBilMap->EnableControls();
    memBilMap->First();
}

// Fills memBilMap from BILMAP for the chosen period, where WczytajZeSlownika takes the dictionary.
void TdtmBilMapQV::PobierzAktualne()
{
    memBilMap->DisableControls();
    WczytajPozycjeOkresu(*m_pary, *memBilMap, FRok, false, FIdVek, FOkres);
    memBilMap->EnableControls();
}

// Reads the rows by index, so the cursor of memBilMap does not move. Only the same two ids count
// as a duplicate: with (10, 5) present, (10, 7) may still be added, but a second (10, 5) may not.
bool TdtmBilMapQV::JestPara(int pole1, int pole2) const
{
    const int p1 = memBilMap->fieldIndex(QStringLiteral("POLE1")), p2 = memBilMap->fieldIndex(QStringLiteral("POLE2"));
    for (int i = 0; i < memBilMap->RecordCount(); ++i)
        if (memBilMap->valueAt(i, p1).toInt() == pole1 && memBilMap->valueAt(i, p2).toInt() == pole2)
            return true;
    return false;
}

// Pairs the current rows of the two position tables. It answers false and changes nothing when
// either table has no current position or the pair is already there.
bool TdtmBilMapQV::Przypisz()
{
    const int pole1 = Id(*memBilMapQV), pole2 = Id(*memBilMapSkons);
    if (pole1 == 0 || pole2 == 0 || JestPara(pole1, pole2))
        return false;
    memBilMap->Append();
    memBilMap->FieldByName(QStringLiteral("ID_VEK")).SetAsInteger(FIdVek);
    // The unit comes from the chosen position, unlike the dictionary pairs, which carry 0.
    memBilMap->FieldByName(QStringLiteral("ID_QV")).SetValue(memBilMapQV->FieldByName(QStringLiteral("ID_QV")).Value());
    memBilMap->FieldByName(QStringLiteral("ROK")).SetAsString(FRok);
    memBilMap->FieldByName(QStringLiteral("OKRES")).SetAsString(QStringLiteral("4"));
    memBilMap->FieldByName(QStringLiteral("OKRES2")).SetAsInteger(0);
    memBilMap->FieldByName(QStringLiteral("POLE1")).SetAsInteger(pole1);
    memBilMap->FieldByName(QStringLiteral("POLE2")).SetAsInteger(pole2);
    memBilMap->FieldByName(QStringLiteral("CZESC")).SetAsFloat(100);
    memBilMap->Post();
    // The position table did not scroll, so the list of linked ids has to be rebuilt by hand.
    SledzQV();
    return true;
}

// Deletes the pair formed by the current rows of both position tables. Its existence is checked
// first, so no question appears when there is nothing to delete.
bool TdtmBilMapQV::UsunPrzypisanie()
{
    const int pole1 = Id(*memBilMapQV), pole2 = Id(*memBilMapSkons);
    if (!JestPara(pole1, pole2) || PokazKomunikat(kPytanieUsuniecia, 0x8 | 0x20) != mrTak)
        return false;
    // JestPara left the cursor where it was, so the pair has to be made current before Delete.
    memBilMap->Locate(QStringLiteral("POLE1;POLE2"), QVariantList{pole1, pole2});
    memBilMap->Delete();
    SledzQV();
    return true;
}

// Works on the current row of memBilMap itself, whatever the position tables point at.
bool TdtmBilMapQV::UsunBiezacePrzypisanie()
{
    if (memBilMap->IsEmpty() || PokazKomunikat(kPytanieUsuniecia, 0x8 | 0x20) != mrTak)
        return false;
    memBilMap->Delete();
    return true;
}

// Saves by replacement: the period's old rows are deleted and all pairs in memory are written
// again. Both steps share one transaction, committed only after the copy, so a failure between
// them does not commit an emptied mapping.
bool TdtmBilMapQV::Zapisz()
{
    db::Connection* baza = dtmMainQV->DB_QV();
    try {
        db::Transaction transakcja(baza, db::Transaction::JoinRunning);
        baza->exec(QStringLiteral("DELETE FROM BILMAP WHERE ROK = ? AND OKRES = '4' AND COALESCE(OKRES2, 0) = 0 AND ID_VEK = ?"), {FRok, FIdVek});
        db::SqlTable bilMap(baza);
        bilMap.SetTableName(QStringLiteral("BILMAP"));
        // Only the rows of the supervising unit are read: the new pairs are appended.
        bilMap.SetRowCondition(QStringLiteral("ID_VEK"), FIdVek);
        bilMap.Open();
        // Remembers the row the user stands on, since copying the table can move the cursor.
        const db::Bookmark miejsce = memBilMap->GetBookmark();
        memBilMap->DisableControls();
        KopiujDoTabeli(*memBilMap, bilMap);
        memBilMap->GotoBookmark(miejsce);
        memBilMap->EnableControls();
        transakcja.commit();
        return true;
    } catch (...) {
        // The error may come before or after the controls were disabled, so they are enabled only
        // if they really are off.
        if (memBilMap->ControlsDisabled())
            memBilMap->EnableControls();
        ZglosBlad(QStringLiteral("TdtmBilMapQV.Zapisz"), QStringLiteral("Błąd w trakcie zapisu mapowania pozycji bilansu."), true, QString(), true);
        return false;
    }
}

void TdtmBilMapQV::Drukuj()
{
    if (!m_raport)
        return;
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    PokazRaport(*m_raport, true, -1, 0, false);
}

// Collects, as text, the ids paired with the current position of memBilMapQV. With 12 current and
// the pairs (12, 3), (12, 8) and (15, 3), the list is "3", "8".
void TdtmBilMapQV::SledzQV()
{
    FPowiazaneSkons.clear();
    const int pole1 = Id(*memBilMapQV);
    const int p1 = memBilMap->fieldIndex(QStringLiteral("POLE1")), p2 = memBilMap->fieldIndex(QStringLiteral("POLE2"));
    // A partner missing from the name cache has no row in the other table, so its id is left out.
    for (int i = 0; i < memBilMap->RecordCount(); ++i)
        if (memBilMap->valueAt(i, p1).toInt() == pole1 && m_nazwySkons.contains(memBilMap->valueAt(i, p2).toInt()))
            FPowiazaneSkons << QString::number(memBilMap->valueAt(i, p2).toInt());
    // Called for an empty list as well, so that the listener can clear its earlier marks.
    if (OnPowiazaniaZmienione)
        OnPowiazaniaZmienione();
}

// The mirror of SledzQV: it starts from POLE2 and fills the other list, leaving FPowiazaneSkons as
// it was.
void TdtmBilMapQV::SledzSkons()
{
    FPowiazaneQV.clear();
    const int pole2 = Id(*memBilMapSkons);
    const int p1 = memBilMap->fieldIndex(QStringLiteral("POLE1")), p2 = memBilMap->fieldIndex(QStringLiteral("POLE2"));
    for (int i = 0; i < memBilMap->RecordCount(); ++i)
        if (memBilMap->valueAt(i, p2).toInt() == pole2 && m_nazwyQV.contains(memBilMap->valueAt(i, p1).toInt()))
            FPowiazaneQV << QString::number(memBilMap->valueAt(i, p1).toInt());
    if (OnPowiazaniaZmienione)
        OnPowiazaniaZmienione();
}

// Answers the variables of the print template, ignoring letter case; an unknown name gives an
// invalid QVariant.
QVariant TdtmBilMapQV::ZmiennaWydruku(const QString& nazwa) const
{
    if (nazwa.compare(QLatin1String("rok1"), Qt::CaseInsensitive) == 0) {
        db::MemTable* memMain = BiezacyMemMain();
        // ROK holds two digits, so "24" prints as "2024". The module's own year serves when there
        // is no current MemMain.
        return QStringLiteral("20") + (memMain ? memMain->FieldByName(QStringLiteral("ROK")).AsString() : FRok);
    }
    if (nazwa.compare(QLatin1String("data1"), Qt::CaseInsensitive) == 0)
        return QLocale(QLocale::Polish).toString(QDate::currentDate(), QLocale::ShortFormat);
    if (nazwa.compare(QLatin1String("NazwaQV"), Qt::CaseInsensitive) == 0) {
        // Follows the current pair: an empty table or a 0 prints "Wszystkie", and a unit not found
        // in QVDOP prints an empty text.
        const int idQv = memBilMap->Active() && !memBilMap->IsEmpty() ? memBilMap->FieldByName(QStringLiteral("ID_QV")).AsInteger() : 0;
        return idQv == 0 ? QStringLiteral("Wszystkie") : m_urzedy.value(idQv);
    }
    return {};
}

// A second call keeps the existing module with its loaded tables and only clears the links and
// turns tracking of both sides back on. If the constructor throws, dtmBilMapQV stays null and the
// answer is false.
bool UtworzModulBilMap()
{
    try {
        if (!dtmBilMapQV)
            dtmBilMapQV = new TdtmBilMapQV();
        dtmBilMapQV->FPowiazaneSkons.clear();
        dtmBilMapQV->FPowiazaneQV.clear();
        dtmBilMapQV->FSledzQV = true;
        dtmBilMapQV->FSledzSkons = true;
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("UtworzModulBilMap"), QStringLiteral("Niepowodzenie przy dostępie do modułu!"), true, QString(), true);
        return false;
    }
}

bool ZwolnijModulBilMap()
{
    TdtmBilMapQV* modul = dtmBilMapQV;
    // The global is cleared before the delete, so code that runs during destruction finds no
    // half-destroyed module. Calling this without a module does nothing, as deleting null is
    // allowed.
    dtmBilMapQV = nullptr;
    delete modul;
    return true;
}
