#include "framework/forms/dmInpQV.h"

#include "framework/store/dmSprawQV.h"

#include "core/data/dmMainQV.h"
#include "core/errors/RejestrModulow.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/FQutilsKontrolki.h"

#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/SqlQuery.h"

#include <QCoreApplication>

TdtmInpQV* dtmInpQV = nullptr;

TdtmInpQV::TdtmInpQV(QObject* parent) : QObject(parent)
{
    if (!dtmMainQV)
        throw Exception(QStringLiteral("Brak modułu danych programu."));
    setObjectName(QStringLiteral("dtmInpQV"));
    qrBledy = new db::SqlQuery(dtmMainQV->DBi_QV(), this);
    qrBledy->SetName(QStringLiteral("qrBledy"));
    SrcBledy = new db::DataSource(qrBledy, this);
    SrcBledy->setObjectName(QStringLiteral("SrcBledy"));
    RejestrModulow::Zarejestruj(this);
}

TdtmInpQV::~TdtmInpQV()
{
    ZamknijBledy();
    RejestrModulow::Wyrejestruj(this);
    if (dtmInpQV == this)
        dtmInpQV = nullptr;
}

void TdtmInpQV::OtworzBledy()
{
    qrBledy->Close();
    // Without an open version the query selects nothing rather than another report's rows.
    const TdtmSprawQV* modul = dtmSprawAkt;
    const bool jestWersja = modul && modul->MemSprawozd->Active() && !modul->MemSprawozd->IsEmpty();
    const bool bufor = modul && modul->TrybBufora;
    qrBledy->SetSQL(QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW = :IDSPRAW").arg(bufor ? QStringLiteral("BUF_QVBLEDY")
                                                                                           : QStringLiteral("QVBLEDY")) +
                    (bufor ? modul->WarunekBufora() : QString()) + QStringLiteral(" ORDER BY POLE"));
    qrBledy->ParamByName(QStringLiteral("IDSPRAW"))
        .SetAsInteger(jestWersja ? modul->MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger() : 0);
    if (bufor)
        modul->UstawParametrBufora(qrBledy);
    qrBledy->Open();
}

void TdtmInpQV::ZamknijBledy()
{
    qrBledy->Close();
}

bool UtworzModulInp()
{
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    try {
        if (!dtmInpQV)
            dtmInpQV = new TdtmInpQV(QCoreApplication::instance());
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("dmInpQV.UtworzModulInp"), QStringLiteral("Niepowodzenie przy tworzeniu modułu funkcji pomocniczych!"),
                  true, QString(), true);
        return false;
    }
}

bool ZwolnijModulInp()
{
    try {
        TdtmInpQV* modul = dtmInpQV;
        dtmInpQV = nullptr;
        delete modul;
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("dmInpQV.ZwolnijModulInp"),
                  QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu funkcji pomocniczych."), true, QString(), true);
        return false;
    }
}
