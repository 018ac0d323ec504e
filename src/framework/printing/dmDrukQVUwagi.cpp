// Remarks filtered record by record: each remarks query is paired with a second query over the same
// rows, held in a slot, and a record prints only when its row there carries a remark.

#include "framework/printing/dmDrukQV.h"

#include "core/errors/ZglosBlad.h"

namespace {

QString Slot(const QString& nazwa)
{
    const QString n = nazwa.toUpper();
    return n == QLatin1String("RBZZA") || n == QLatin1String("RBZZB") ? n : QString();
}

bool CzyUwagaPusta(const QVariant& v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// Records of a filter that failed print unfiltered from then on.
const char* const kFiltrWylaczony = "filtrUwagWylaczony";

} // namespace

db::SqlQuery* TdtmDrukQV::ZapytanieSlotu(const QString& nazwa) const
{
    return m_sloty.value(Slot(nazwa)).data();
}

void TdtmDrukQV::UwagiBlobInitOpen(db::SqlQuery* uwagi, const QString& nazwa, FiltrUwag filtr)
{
    const QString slot = Slot(nazwa);
    try {
        delete m_sloty.take(slot).data();
        uwagi->setProperty(kFiltrWylaczony, false);
        uwagi->SetOnFilterRecord([this, filtr](db::DataSet& z) { return (this->*filtr)(z); });
        uwagi->BeforeClose = [this](db::DataSet& z) { qrRBBeforeClose(z); };
        auto* kopia = new db::SqlQuery(uwagi->connection(), this);
        kopia->SetName(uwagi->Name() + QStringLiteral("_blob"));
        kopia->SetSQL(uwagi->SQL());
        for (int i = 0; i < uwagi->ParamCount(); ++i)
            kopia->ParamByName(uwagi->Params(i).Name()).SetValue(uwagi->Params(i).Value());
        m_sloty.insert(slot, kopia);
        kopia->Open();
        uwagi->SetFiltered(true);
    } catch (...) {
        ZglosBlad(QStringLiteral("dmDrukQV.UwagiBlobInitOpen"),
                  QStringLiteral("Błąd filtrowania uwag do pozycji sprawozdania.\r\nUWAGA - filtrowanie nie zostało włączone."), true,
                  QString(), true);
    }
}

void TdtmDrukQV::UwagiBlobCloseFree()
{
    try {
        for (const QString& slot : {QString(), QStringLiteral("RBZZA"), QStringLiteral("RBZZB")}) {
            QPointer<db::SqlQuery> q = m_sloty.take(slot);
            try {
                if (q)
                    q->Close();
            } catch (...) {
                // A slot that does not close is freed all the same.
            }
            delete q.data();
        }
    } catch (...) {
        ZglosBlad(QStringLiteral("dmDrukQV.UwagiBlobCloseFree"), QStringLiteral("Błąd zamknięcia danych (UwagiBlob)"), true, QString(),
                  true);
    }
}

bool TdtmDrukQV::FiltrujUwagiKluczem(db::DataSet& zbior, const QString& slot, const QString& klucze, const QString& funkcja)
{
    if (zbior.property(kFiltrWylaczony).toBool())
        return true;
    try {
        db::SqlQuery* para = m_sloty.value(slot).data();
        if (!para)
            return !CzyUwagaPusta(zbior.FieldByName(QStringLiteral("UWAGI")).Value());
        QVariantList wartosci;
        for (const QString& pole : klucze.split(u';'))
            wartosci << zbior.FieldByName(pole).Value();
        if (!para->Locate(klucze, wartosci))
            return false;
        return !CzyUwagaPusta(para->FieldByName(QStringLiteral("UWAGI")).Value());
    } catch (...) {
        // The filter cannot be switched off while the query is selecting its records: the flag
        // lets every further record through instead.
        zbior.setProperty(kFiltrWylaczony, true);
        ZglosBlad(funkcja, QStringLiteral("Błąd filtrowania uwag do pozycji sprawozdania.\r\nUWAGA - filtrowanie zostało wyłączone."),
                  true, QString(), true);
        return true;
    }
}

bool TdtmDrukQV::qryUwagiBlobRB3xFilterRecord(db::DataSet& zbior)
{
    return FiltrujUwagiKluczem(zbior, QString(), QStringLiteral("DZIAL;ROZDZIAL;KOD;PAR;PAR4"),
                               QStringLiteral("dmDrukQV.qryUwagiBlobRB3xFilterRecord"));
}

bool TdtmDrukQV::qryUwagiBlobRB50FilterRecord(db::DataSet& zbior)
{
    return FiltrujUwagiKluczem(zbior, QString(), QStringLiteral("IDSPRAW;KODN;SYMBOL;KOD;DZIAL;ROZDZIAL;PAR;PAR4"),
                               QStringLiteral("dmDrukQV.qryUwagiBlobRB50FilterRecord"));
}

bool TdtmDrukQV::qryUwagiBlobRBZZFilterRecord(db::DataSet& zbior)
{
    return FiltrujUwagiKluczem(zbior, QString(), QStringLiteral("IDSPRAW;DZIAL;ROZDZIAL;PAR;PAR4"),
                               QStringLiteral("dmDrukQV.qryUwagiBlobRBZZFilterRecord"));
}

bool TdtmDrukQV::qryUwagiBlobRBZZduFilterRecord(db::DataSet& zbior)
{
    // The supplementary data A and B have a slot each: the one holding the same statement.
    QString slot = QStringLiteral("RBZZA");
    const auto* q = qobject_cast<db::SqlQuery*>(&zbior);
    if (db::SqlQuery* b = m_sloty.value(QStringLiteral("RBZZB")).data(); q && b && b->SQL() == q->SQL())
        slot = QStringLiteral("RBZZB");
    return FiltrujUwagiKluczem(zbior, slot, QStringLiteral("IDSPRAW;DZIAL;ROZDZIAL"),
                               QStringLiteral("TdtmDrukQV.qryUwagiBlobRBZZduFilterRecord"));
}
