#include "framework/printing/dmDrukQV.h"

#include "core/data/dmMainQV.h"
#include "core/errors/RejestrModulow.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/FQutilsKontrolki.h"
#include "intake/uBufor.h"

#include "platform/db/DataSource.h"
#include "platform/db/SqlQuery.h"

#include <QCoreApplication>

TdtmDrukQV* dtmDrukQV = nullptr;

TdtmDrukQV::TdtmDrukQV(QObject* parent) : QObject(parent)
{
    if (!dtmMainQV)
        throw Exception(QStringLiteral("Brak modułu danych programu."));
    setObjectName(QStringLiteral("dtmDrukQV"));
    db::Connection* dbi = dtmMainQV->DBi_QV();

    qrBledy = new db::SqlQuery(dbi, this);
    qrBledy->SetName(QStringLiteral("qrBledy"));
    SrcBledy = new db::DataSource(qrBledy, this);
    SrcBledy->setObjectName(QStringLiteral("SrcBledy"));

    // Every query made above follows the buffer mode.
    for (db::SqlQuery* q : findChildren<db::SqlQuery*>(QString(), Qt::FindDirectChildrenOnly))
        q->BeforeOpen = [this](db::DataSet& zbior) { qryRxBeforeOpen(zbior); };
    RejestrModulow::Zarejestruj(this);
}

TdtmDrukQV::~TdtmDrukQV()
{
    RejestrModulow::Wyrejestruj(this);
    if (dtmDrukQV == this)
        dtmDrukQV = nullptr;
}

void TdtmDrukQV::qryRxBeforeOpen(db::DataSet& zbior)
{
    if (!TrybBufora)
        return;
    auto& q = static_cast<db::SqlQuery&>(zbior);
    q.SetSQL(ZamienSqlNaBufor(WierszeZapytania(q.SQL())));
}

bool UtworzModulWydrukow()
{
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    try {
        if (!dtmDrukQV)
            dtmDrukQV = new TdtmDrukQV(QCoreApplication::instance());
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("dmDrukQV.UtworzModulWydrukow"), QStringLiteral("Niepowodzenie przy dostępie do wydruków sprawozdań!"),
                  true, QString(), true);
        return false;
    }
}

bool ZwolnijModulWydrukow()
{
    try {
        delete dtmDrukQV;
        dtmDrukQV = nullptr;
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("dmDrukQV.ZwolnijModulWydrukow"),
                  QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu wydruku sprawozdań"), true, QString(), true);
        return false;
    }
}
