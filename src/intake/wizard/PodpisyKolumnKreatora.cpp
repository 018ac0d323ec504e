/*
 * Gives readable titles to the fields behind a grid and keeps them in place while data sets are
 * reopened or swapped. Both public functions pass Pilnuj a small labelling routine: one takes the
 * titles from the grid's columns, the other looks them up by field name. Pilnuj runs the routine
 * at once and hooks it to the signals of the source and of its current data set. The grid must
 * have its data source before the call, since without one nothing is hooked up.
 */
#include "PodpisyKolumnKreatora.h"

#include "core/ui/SzerokosciKolumn.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/Field.h"
#include "platform/ui/DataGrid.h"

#include <QHash>

#include <functional>

namespace {

// Flags of the members and the matching table.
void UstawFlage(db::Field& f)
{
    if (f.DataType() != db::FieldType::Boolean)
        return;
    if (f.DisplayFormat() != QLatin1String("Tak;Nie"))
        f.SetDisplayFormat(QStringLiteral("Tak;Nie"));
    f.SetEditFormat(QStringLiteral("T;N"));
}

void UstawPodpis(db::Field& f, const QString& podpis)
{
    // An empty title leaves the field's present label alone, while the flag formats are still
    // applied.
    if (!podpis.isEmpty() && f.DisplayLabel() != podpis)
        f.SetDisplayLabel(podpis);
    UstawFlage(f);
}

// Runs `podpisz` on the grid's data set now and at every reopening of it, and again for each data
// set the grid's source is given; the columns are widened afterwards.
void Pilnuj(ui::DataGrid* siatka, const std::function<void(ui::DataGrid&, db::DataSet&)>& podpisz)
{
    db::DataSource* zrodlo = siatka->dataSource();
    if (!zrodlo)
        return;
    // The connections have this child of the grid as their context, so they end with the grid and
    // the lambdas are not called with a dead pointer.
    auto* straz = new QObject(siatka);
    // Shared, because the slot below is copied into the connection while the handle must be the
    // same one in the direct call and in later signals.
    auto polaczenie = std::make_shared<QMetaObject::Connection>();
    // The data set is asked for at each run instead of being captured, so the routine works on the
    // one shown now. A closed one is skipped; its opening brings the routine back through
    // contentReset.
    const auto zastosuj = [siatka, podpisz] {
        db::DataSet* ds = siatka->dataSet();
        if (!ds || !ds->Active())
            return;
        podpisz(*siatka, *ds);
        PoszerzKolumnyDoTytulow(siatka);
    };
    const auto podlacz = [zrodlo, straz, polaczenie, zastosuj] {
        // Without this the previous data set would keep triggering the labelling after a swap. On
        // the first run the handle is empty and the call does nothing.
        QObject::disconnect(*polaczenie);
        if (db::DataSet* ds = zrodlo->dataSet())
            *polaczenie = QObject::connect(ds, &db::DataSet::contentReset, straz, zastosuj);
        zastosuj();
    };
    QObject::connect(zrodlo, &db::DataSource::dataSetChanged, straz, podlacz);
    podlacz();
    PilnujSzerokosciTytulow(siatka);
}

} // namespace

void PodpiszKolumnySiatki(ui::DataGrid* siatka)
{
    Pilnuj(siatka, [](ui::DataGrid& g, db::DataSet& ds) {
        // A column whose field the data set lacks is passed over.
        for (int i = 0; i < g.columnCount(); ++i)
            if (db::Field* f = ds.FindField(g.column(i).fieldName))
                UstawPodpis(*f, g.column(i).title);
    });
}

void PodpiszKolumnyCzlonu(ui::DataGrid* siatka)
{
    Pilnuj(siatka, [](ui::DataGrid&, db::DataSet& ds) {
        // Goes over the fields, not the columns, so the titles do not depend on how the grid's
        // columns were set up.
        for (int i = 0; i < ds.FieldCount(); ++i)
            UstawPodpis(ds.Fields(i), PodpisPolaCzlonu(ds.Fields(i).FieldName()));
    });
}

QString PodpisPolaCzlonu(const QString& pole)
{
    static const QHash<QString, QString> podpisy{
        {"IDSPRAW", QStringLiteral("Id sprawozdania")}, {"IDD", QStringLiteral("Nr wiersza")},
        {"ID_QV", QStringLiteral("Id qv")}, {"ID_VEK", QStringLiteral("Id vek")},
        {"ROK", QStringLiteral("Rok")}, {"KWARTAL", QStringLiteral("Okres")}, {"OKRES", QStringLiteral("Okres")},
        {"OKRES2", QStringLiteral("Podokres")}, {"TYPSPR", QStringLiteral("Typ sprawozdania")},
        {"PODTYP", QStringLiteral("Podtyp")}, {"CZAST", QStringLiteral("Cząstkowe")},
        {"WERSJA", QStringLiteral("Nr")}, {"DAT_SKW", QStringLiteral("Data")},
        {"DATAZAK", QStringLiteral("Data Zak.")}, {"DATAROZP", QStringLiteral("Data Rozp.")},
        {"DATAWYSLAN", QStringLiteral("Data Wysł.")}, {"DATAWYSLANIA", QStringLiteral("Data Wysł.")},
        {"NODATA", QStringLiteral("Sprawozdanie negatywne")}, {"AUTOSUM", QStringLiteral("Sumy automatyczne")},
        {"COUNTB", QStringLiteral("Błędy")}, {"COUNTO", QStringLiteral("Ostrz.")}, {"COUNTI", QStringLiteral("Kryt.")},
        {"STAMP", QStringLiteral("Znacznik")}, {"TESTSTAMP", QStringLiteral("Test znacznika")},
        {"ZRODLODAN", QStringLiteral("Źr. danych")}, {"WERPROG", QStringLiteral("Wersja programu")},
        {"UWAGI", QStringLiteral("Uwagi")}, {"STATUS", QStringLiteral("Wiersz sumy")},
        {"REGON", QStringLiteral("Regon")}, {"REGON_2", QStringLiteral("Regon 2")}, {"NAZWA", QStringLiteral("Nazwa")},
        {"WK", QStringLiteral("Kod województwa")}, {"PK", QStringLiteral("Kod powiatu")}, {"GK", QStringLiteral("Kod gminy")},
        {"GT", QStringLiteral("Typ gminy")}, {"PT", QStringLiteral("Typ jednostki")}, {"ZWK", QStringLiteral("Kod związku")},
        {"DZIAL", QStringLiteral("Dział")}, {"ROZDZIAL", QStringLiteral("Rozdział")}, {"PAR", QStringLiteral("Paragraf")},
        {"PAR4", QStringLiteral("Czwarta cyfra")}, {"KOD", QStringLiteral("Kod")}, {"ZRODLO", QStringLiteral("Źródło")},
        {"VAL1", QStringLiteral("Symbol")}, {"DPOCZ", QStringLiteral("Data pocz.")}, {"DKON", QStringLiteral("Data końca")}};
    // The lookup ignores case, but the fallback keeps the spelling it was given: "rok" gives
    // "Rok", "abc" gives "Pole abc".
    const QString podpis = podpisy.value(pole.toUpper());
    return podpis.isEmpty() ? QStringLiteral("Pole ") + pole : podpis;
}
