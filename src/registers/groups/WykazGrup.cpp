/*
 * Builds and previews the printed list of groups. Two queries are opened for the report: one over
 * the group entries, one over the members of all groups in the module's current period. The
 * template ties them together by group identifier, so the member query is not filtered by group.
 * Both queries are created with the caller's owner object, which has to outlive the report that
 * reads them.
 */
#include "WykazGrup.h"

#include "dmZarzGrpQV.h"
#include "registers/ZnacznikiRegonu.h"

#include "framework/printing/PokazRaport.h"
#include "framework/printing/WczytajSzablonWydruku.h"

#include "platform/db/datasets/SqlQuery.h"
#include "platform/report/Report.h"

#include <QObject>

std::unique_ptr<report::Report> PrzygotujWykazGrup(TdtmZarzGrpQV& modul, QObject* wlasciciel)
{
    auto raport = std::make_unique<report::Report>();
    if (!WczytajSzablonWydruku(*raport, QStringLiteral("frWykazGrupQV.frf")))
        return nullptr;
    auto* grupy = new db::SqlQuery(modul.Baza(), wlasciciel);
    grupy->SetSQL(QStringLiteral("SELECT * FROM QVDOP WHERE TYP_QV = 'G' ORDER BY ID_QV, HISTORIA"));
    grupy->Open();
    auto* czlonkowie = new db::SqlQuery(modul.Baza(), wlasciciel);
    // The subselect picks the entry with the lowest HISTORIA, so a unit with entries 0 and 1 gives
    // one row from entry 0.
    czlonkowie->SetSQL(QStringLiteral(
        "SELECT G.ID_GRUPY, G.ID_QV, D.URZAD AS NAZWA, D.REGON, D.REGON_2, D.MIEJSC, D.ULICA, D.DPOCZ, D.DKON FROM QVGRUPS G "
        "LEFT JOIN QVDOP D ON D.ID_QV = G.ID_QV AND D.HISTORIA = (SELECT MIN(E.HISTORIA) FROM QVDOP E WHERE E.ID_QV = G.ID_QV) "
        "WHERE G.ROK = :ROK AND G.OKRES = :OKRES AND G.OKRES2 = :OKRES2 ORDER BY G.ID_GRUPY, G.ID_QV"));
    czlonkowie->ParamByName(QStringLiteral("ROK")).SetAsString(modul.Rok());
    czlonkowie->ParamByName(QStringLiteral("OKRES")).SetAsString(modul.Okres());
    czlonkowie->ParamByName(QStringLiteral("OKRES2")).SetAsInteger(modul.Okres2());
    czlonkowie->Open();
    raport->registerDataSet(QStringLiteral("frGrupy"), grupy);
    raport->registerDataSet(QStringLiteral("frJednostkiGrupy"), czlonkowie);
    // The marks belong to the member being printed.
    raport->setVariableHandler([czlonkowie](const QString& nazwa) { return ZnacznikRegonu(nazwa, *czlonkowie); });
    return raport;
}

void PokazWykazGrup(TdtmZarzGrpQV& modul)
{
    // Declared before the report, so it is destroyed after it.
    QObject wlasciciel;
    std::unique_ptr<report::Report> raport = PrzygotujWykazGrup(modul, &wlasciciel);
    if (raport)
        PokazRaport(*raport, true, -1, 0, false);
}
