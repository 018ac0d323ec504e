#include "UzupelnijNazwy.h"

#include "summaries/groups/ZbiorWierszy.h"

#include "core/data/ListyJednostek.h"
#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"

#include "platform/db/MemTable.h"
#include "platform/db/RowStream.h"
#include "platform/db/SqlQuery.h"

#include <QHash>

void UzupelnijNazwy(db::MemTable& jednostki)
{
    if (!jednostki.Active() || !dtmMainQV)
        return;
    const db::MemTable* memMain = BiezacyMemMain();
    QHash<int, QString> nazwy;
    {
        db::RowStream q(dtmMainQV->DBi_QV(), QStringLiteral("SELECT ID_QV, NAZWA FROM QVOBS WHERE ROK = :Rok AND OKRES = :Okres ORDER BY ID_QV"),
                        {{QStringLiteral("Rok"), memMain ? memMain->FieldByName(QStringLiteral("ROK")).AsString() : QString()},
                         {QStringLiteral("Okres"), memMain ? memMain->FieldByName(QStringLiteral("OKRES")).AsString() : QString()}});
        while (q.next())
            nazwy.insert(q.value(0).toInt(), q.value(1).toString());
    }
    QString nazwaVek;
    if (dtmMainQV->Listy()) {
        db::SqlQuery* vek = dtmMainQV->Listy()->rxqrVekObs();
        if (vek && vek->Active() && !vek->IsEmpty())
            nazwaVek = vek->FieldByName(QStringLiteral("NAZWA")).AsString();
    }
    jednostki.SetMasterSource(nullptr, QString(), QString());
    jednostki.SetIndexFieldNames(QString());
    const int fIdQv = jednostki.fieldIndex(QStringLiteral("ID_QV"));
    const int fNazwa = jednostki.fieldIndex(QStringLiteral("NAZWA"));
    const int pol = jednostki.FieldCount();
    const bool filtr = jednostki.Filtered();
    jednostki.SetFiltered(false);
    std::vector<db::RecordPtr> wiersze;
    wiersze.reserve(size_t(jednostki.RecordCount()));
    for (int r = 0; r < jednostki.RecordCount(); ++r) {
        auto w = std::make_shared<db::Record>();
        w->values.resize(pol);
        for (int f = 0; f < pol; ++f)
            w->values[f] = jednostki.valueAt(r, f);
        const int idQv = w->values[fIdQv].toInt();
        const QString nazwa = idQv == 0 ? nazwaVek : nazwy.value(idQv);
        w->values[fNazwa] = nazwa.isEmpty() ? QVariant() : QVariant(nazwa);
        wiersze.push_back(std::move(w));
    }
    ZastapWiersze(jednostki, std::move(wiersze));
    jednostki.SetFiltered(filtr);
    jednostki.SetIndexFieldNames(QStringLiteral("NAZWA"));
}
