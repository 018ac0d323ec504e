// The Rb-Z and older Rb-N data module: its memory tables with their handlers, the acquisition pair
// and loading. Saving is in dmSprawQV_ZNZapis.cpp, the group report and the unit list in
// dmSprawQV_ZNGrupa.cpp.

#include "reports/liabilities_receivables/liabilities/dmSprawQV_ZN.h"
#include "reports/liabilities_receivables/liabilities/dmSprawQV_ZNPomocnicze.h"

#include "framework/store/ModulySprawozdan.h"
#include "framework/store/TabelePamieci.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QStringTokenizer>

// Mirrors the holder's instance: both functions at the end of the file read it again after every
// acquisition or release.
TdtmSprawQV_ZN* dtmSprawQV_ZN = nullptr;

namespace {

// The holder is a function-local static, so it is built at the first call and both functions share
// one use count.
TModulRodziny<TdtmSprawQV_ZN>& ModulZN()
{
    static TModulRodziny<TdtmSprawQV_ZN> modul;
    return modul;
}

const db::FieldDef kJestU{QStringLiteral("JESTU"), db::FieldType::String, 1};

// A memory table of the catalogue's table, then the memory-only fields, with its data source.
db::MemTable* TabelaZN(TdtmSprawQV_ZN* modul, const char* nazwa, const char* tabela, db::DataSource** zrodlo,
                       const char* nazwaZrodla, const QList<db::FieldDef>& tylkoWPamieci = {kJestU})
{
    // The table is only described here, not created: the constructor may still add calculated
    // fields and indexes before it calls CreateTable.
    auto* t = new db::MemTable(modul);
    t->SetName(QString::fromLatin1(nazwa));
    UtworzTabelePamieci(*t, QString::fromLatin1(tabela), tylkoWPamieci);
    *zrodlo = new db::DataSource(t, modul);
    (*zrodlo)->setObjectName(QString::fromLatin1(nazwaZrodla));
    return t;
}

db::SqlQuery* ZapytanieZN(TdtmSprawQV_ZN* modul, const char* nazwa)
{
    // Made without a connection; the group report sets one before it runs the query.
    auto* q = new db::SqlQuery(nullptr, modul);
    q->SetName(QString::fromLatin1(nazwa));
    return q;
}

} // namespace

TdtmSprawQV_ZN::TdtmSprawQV_ZN(QObject* parent) : TdtmSprawQV(parent)
{
    setObjectName(QStringLiteral("dtmSprawQV_ZN"));

    MemZ2 = TabelaZN(this, "MemZ2", "QVZ2", &SrcZ2, "SrcZ2");
    MemZ2KP = TabelaZN(this, "MemZ2KP", "QVZ2KP", &SrcZ2KP, "SrcZ2KP");
    // An explicit field list replaces the default one, so JESTU has to be named again beside the
    // two check boxes.
    MemZ2ZB = TabelaZN(this, "MemZ2ZB", "QVZ2ZB", &SrcZ2ZB, "SrcZ2ZB",
                       {kJestU, {QStringLiteral("ZBAUX"), db::FieldType::Boolean}, {QStringLiteral("ZBBUX"), db::FieldType::Boolean}});
    MemZ2KZ = TabelaZN(this, "MemZ2KZ", "QVZ2KZ", &SrcZ2KZ, "SrcZ2KZ");
    MemZ2PW = TabelaZN(this, "MemZ2PW", "QVZ2PW", &SrcZ2PW, "SrcZ2PW");
    MemZ2Jednostki = TabelaZN(this, "MemZ2Jednostki", "QVZ2JEDNOSTKI", &SrcZ2Jednostki, "SrcZ2Jednostki");
    // Eight characters hold exactly two three-digit parts with their dots, the length
    // KluczSortowania cuts its key to.
    MemZ2Jednostki->AddCalculatedField(QStringLiteral("SORT"), db::FieldType::String, 8);
    // The tree index serves the numbering, which needs parents in order and children by NUMER; the
    // sort index serves the display.
    MemZ2Jednostki->AddIndex(zn::kIndeksDrzewa, QStringLiteral("PARENT;NUMER"));
    MemZ2Jednostki->AddIndex(zn::kIndeksSortu, QStringLiteral("SORT"));
    MemZ2Jednostki->OnCalcFields = [this](db::DataSet& ds) { MemZ2JednostkiCalcFields(ds); };
    MemZ2Jednostki->SetOnFilterRecord([this](db::DataSet& ds) { return MemZ2JednostkiFilterRecord(ds); });
    // PARENT 0 marks a top row, so a new row starts at the top level until it is given a parent.
    MemZ2Jednostki->OnNewRecord = [](db::DataSet& ds) { ds.FieldByName(QStringLiteral("PARENT")).SetAsInteger(0); };
    MemN2 = TabelaZN(this, "MemN2", "QVN2", &SrcN2, "SrcN2");

    // Comes after all fields and indexes are declared, and before the index is selected and the
    // handlers are attached to the fields.
    for (db::MemTable* t : {MemZ2, MemZ2KP, MemZ2ZB, MemZ2KZ, MemZ2PW, MemZ2Jednostki, MemN2})
        t->CreateTable();
    MemZ2Jednostki->SetIndexName(zn::kIndeksSortu);
    MemZ2ZB->FieldByName(QStringLiteral("ZBAUX")).OnValidate = [this](db::Field& f) { MemZ2ZBZBAUXChange(f); };
    MemZ2ZB->FieldByName(QStringLiteral("ZBBUX")).OnValidate = [this](db::Field& f) { MemZ2ZBZBBUXChange(f); };
    for (const char* pole : {"ZBAUX", "ZBBUX"})
        MemZ2ZB->FieldByName(QString::fromLatin1(pole)).SetDisplayLabel(QStringLiteral("Czy ujęto w zobowiązaniach wg tytułów dłużnych?"));

    rxqrZbiorczoZ = ZapytanieZN(this, "rxqrZbiorczoZ");
    rxqrZbiorczoZKP = ZapytanieZN(this, "rxqrZbiorczoZKP");
    rxqrZbiorczoZx = ZapytanieZN(this, "rxqrZbiorczoZx");
    rxqrZbiorczoN = ZapytanieZN(this, "rxqrZbiorczoN");
}

// ---- handlers ----------------------------------------------------------------------------------

void TdtmSprawQV_ZN::MemZ2ZBZBAUXChange(db::Field& pole)
{
    // The check box exists only in memory; the flag ZBAU beside it in the same row takes 1 or 0.
    // The opposite direction, from flag to box, is handled where the group's lists are copied.
    pole.Owner()->FieldByName(QStringLiteral("ZBAU")).SetAsInteger(pole.AsBoolean() ? 1 : 0);
}

void TdtmSprawQV_ZN::MemZ2ZBZBBUXChange(db::Field& pole)
{
    pole.Owner()->FieldByName(QStringLiteral("ZBBU")).SetAsInteger(pole.AsBoolean() ? 1 : 0);
}

bool TdtmSprawQV_ZN::MemZ2JednostkiFilterRecord(db::DataSet& ds) const
{
    // FiltrRodzica is read at each call, so a changed value counts the next time the filter is
    // evaluated; 0 selects the top rows.
    return ds.FieldByName(QStringLiteral("PARENT")).AsInteger() == FiltrRodzica;
}

void TdtmSprawQV_ZN::MemZ2JednostkiCalcFields(db::DataSet& ds)
{
    // Sorting by LP itself would put "10" before "2"; the keys "002.000." and "010.000." compare
    // as text in number order.
    ds.FieldByName(QStringLiteral("SORT")).SetAsString(KluczSortowania(ds.FieldByName(QStringLiteral("LP")).AsString()));
}

QString TdtmSprawQV_ZN::KluczSortowania(const QString& lp)
{
    // The first three numbers of LP (a part that is no number counts 0), each of at least three
    // digits, "." after each; the key holds the first two: the list goes two levels deep. Made
    // without a formatted print: every row of a group's list of thousands computes it.
    QString klucz;
    klucz.reserve(16);
    int czesci = 0;
    for (QStringView czesc : QStringTokenizer(lp, u'.')) {
        // The fourth part ends the loop with the counter already at 4, so the padding below adds
        // nothing.
        if (czesci++ == 3)
            break;
        bool ok = false;
        const qint64 n = czesc.trimmed().toInt(&ok);
        // Text, an empty part and a number too large for int all fail the conversion and count as
        // 0.
        const qint64 liczba = ok ? n : 0;
        if (liczba < 0)
            klucz += u'-';
        // The sign is written before the padding, so -5 becomes "-005." and not "0-5."; the 64-bit
        // type lets even the smallest int be negated without overflow.
        klucz += QString::number(liczba < 0 ? -liczba : liczba).rightJustified(3, u'0') + u'.';
    }
    // Fills up the missing parts: "3" grows from "003." to "003.000.000." and is then cut to
    // "003.000.".
    for (; czesci < 3; ++czesci)
        klucz += QStringLiteral("000.");
    return klucz.left(8);
}

// ---- base hooks --------------------------------------------------------------------------------

bool TdtmSprawQV_ZN::OtworzRozdzialy(const QString&)
{
    return false;
}

void TdtmSprawQV_ZN::DisableTabele()
{
    // EnableTabele has to name the same tables, since each disabling needs its own enabling; a
    // table added to one list only would leave its controls out of balance.
    for (db::MemTable* t : {MemZ2, MemZ2KZ, MemZ2PW, MemN2})
        t->DisableControls();
    TdtmSprawQV::DisableTabele();
}

void TdtmSprawQV_ZN::EnableTabele()
{
    for (db::MemTable* t : {MemZ2, MemZ2KZ, MemZ2PW, MemN2})
        t->EnableControls();
    TdtmSprawQV::EnableTabele();
}

// ---- loading -----------------------------------------------------------------------------------

bool TdtmSprawQV_ZN::WczytajPozycje(const QString& typ, int idSpraw)
{
    // Another type is turned away before any state of the module is touched.
    if (typ != QLatin1String("Z") && typ != QLatin1String("N"))
        return false;
    // The mode is 2 only for the time of the load and is set to the fixed value 1 afterwards,
    // whether the load succeeded or not; the earlier value is not kept.
    TrybPowtorzen = 2;
    PodwojnaKlasyfikacja = false;
    // The frame is given the loading step as a function and the address of m_nieudaneWczytanie,
    // which holds the version whose last load failed, so that its rows in memory are not taken for
    // the stored ones.
    const bool wynik = WczytajWRamie(
        idSpraw, QStringLiteral("TdtmSprawQV_ZN.WczytajPozycje"),
        [&] { return typ == QLatin1String("Z") ? WczytajZ(idSpraw) : WczytajWiersz(idSpraw, MemN2, QStringLiteral("N")); },
        &m_nieudaneWczytanie);
    TrybPowtorzen = 1;
    return wynik;
}

// The calls are chained with &&, so the first table that fails stops the chain: the tables after
// it are not read and keep what they held. The main row comes first, then the lists.
bool TdtmSprawQV_ZN::WczytajZ(int idSpraw)
{
    // Every list is loaded, also those the 2008 form does not show: a save writes them back as they are.
    return WczytajWiersz(idSpraw, MemZ2, QStringLiteral("Z")) && WczytajTabele(idSpraw, MemZ2KZ, QStringLiteral("ZKZ")) &&
           WczytajTabele(idSpraw, MemZ2PW, QStringLiteral("ZPW")) && WczytajTabele(idSpraw, MemZ2KP, QStringLiteral("ZKP")) &&
           WczytajTabele(idSpraw, MemZ2Jednostki, QStringLiteral("ZJEDNOSTKI")) &&
           WczytajTabele(idSpraw, MemZ2ZB, QStringLiteral("ZZB"));
}

// ---- acquisition -------------------------------------------------------------------------------

bool UtworzModulZN()
{
    const bool wynik = ModulZN().Utworz(QStringLiteral("Niepowodzenie przy dostępie do tabel bazy sprawozdań!"));
    // Read again even when the call failed, so the global pointer agrees with the holder in either
    // case.
    dtmSprawQV_ZN = ModulZN().Instancja();
    return wynik;
}

bool ZwolnijModulZN()
{
    const bool wynik = ModulZN().Zwolnij(QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu sprawozdań"));
    // When the last user leaves, the module is freed; reading the instance again keeps the global
    // from pointing at the freed object. While other users remain, it still gives the shared
    // module.
    dtmSprawQV_ZN = ModulZN().Instancja();
    return wynik;
}
