/*
 * Prints the register's entries that are not groups. One open query feeds the report twice, as its
 * data set and through the variable handler, so a mark is worked out from the row the query stands
 * on.
 */
#include "dmWykazQV.h"

#include "registers/StanRejestrow.h"
#include "registers/ZnacznikiRegonu.h"

#include "core/ui/PokazKomunikat.h"
#include "framework/printing/PokazRaport.h"
#include "framework/printing/SzablonyWydrukow.h"

#include "platform/db/datasets/SqlQuery.h"
#include "platform/report/Report.h"


TdtmWykazQV::TdtmWykazQV(db::Connection* baza, const QString& katalogSzablonow, QObject* parent)
    : QObject(parent), m_raport(std::make_unique<report::Report>())
{
    setObjectName(QStringLiteral("dtmWykazQV"));
    m_wpisy = new db::SqlQuery(baza, this);
    // COALESCE keeps entries whose TYP_QV is NULL; a bare <> would drop them.
    m_wpisy->SetSQL(QStringLiteral("SELECT * FROM QVDOP WHERE COALESCE(TYP_QV, '') <> 'G' ORDER BY ID_QV, HISTORIA"));
    m_wpisy->Open();
    m_raport->registerDataSet(QStringLiteral("frWykazQV"), m_wpisy);
    m_raport->setVariableHandler([this](const QString& nazwa) { return ZnacznikRegonu(nazwa, *m_wpisy); });
    const QString plik = PlikSzablonu(katalogSzablonow, QStringLiteral("frWykazQV.frf"));
    if (plik.isEmpty()) {
        PokazKomunikat(QStringLiteral("Brak pliku definiującego wydruk \r(frWykazQV.frf)"), 2);
        return;
    }
    m_szablon = m_raport->loadTemplate(plik);
}

TdtmWykazQV::~TdtmWykazQV() = default;

void OtworzWykazJednostek()
{
    // The module owns the query and the report, so it has to outlive the PokazRaport call.
    TdtmWykazQV modul(BazaRejestrow(), KatalogSzablonow());
    PokazRaport(modul.Raport(), true, -1, 0, false);
}
