// The stored error of a field of the open report: its description and the colour of its grid cell.

#include "framework/forms/uInpWspolneQVOperacje.h"

#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/forms/uInpWspolneQVBiezacy.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QPlainTextEdit>

namespace {

QString Kod(const QVariant& v)
{
    return v.toString().trimmed();
}

// The error row (of the error rows as open) naming row `wiersz` of ds and the field; -1 when none.
int WierszBleduPola(const db::DataSet& dane, int wiersz, const QString& pole)
{
    if (!dtmInpQV || !dtmInpQV->qrBledy || !dtmInpQV->qrBledy->Active() || !dane.Active() || wiersz < 0 ||
        wiersz >= dane.RecordCount())
        return -1;
    const db::DataSet& bledy = *dtmInpQV->qrBledy;
    const char* klucze[] = {"DZIAL", "ROZDZIAL", "PAR"};
    QStringList wartosci;
    for (const char* k : klucze) {
        const int i = dane.fieldIndex(QString::fromLatin1(k));
        wartosci << (i < 0 ? QString() : Kod(dane.valueAt(wiersz, i)));
    }
    // The verification records the paragraph of a row with a fourth digit together with it ("0201").
    const int czwarta = dane.fieldIndex(QStringLiteral("PAR4"));
    const QString parZCzwarta = czwarta < 0 ? QString() : wartosci[2] + Kod(dane.valueAt(wiersz, czwarta));
    const int polePar = bledy.fieldIndex(QStringLiteral("POLE"));
    for (int b = 0; b < bledy.RecordCount(); ++b) {
        if (Kod(bledy.valueAt(b, polePar)).compare(pole, Qt::CaseInsensitive) != 0)
            continue;
        bool zgodny = true;
        for (int k = 0; k < 3 && zgodny; ++k) {
            const int i = bledy.fieldIndex(QString::fromLatin1(klucze[k]));
            const QString kod = i < 0 ? QString() : Kod(bledy.valueAt(b, i));
            zgodny = i >= 0 && (kod == wartosci[k] || (k == 2 && !parZCzwarta.isEmpty() && kod == parZCzwarta));
        }
        if (zgodny)
            return b;
    }
    return -1;
}

} // namespace

QString PodajOpisBledu(const QString& pole)
{
    db::DataSet* dane = ZnajdzTabeleDanych(inpqv::TypNaglowka());
    if (!dane || !dane->Active() || dane->IsEmpty())
        return {};
    const int b = WierszBleduPola(*dane, dane->RecNo() - 1, pole);
    if (b < 0)
        return {};
    const db::DataSet& bledy = *dtmInpQV->qrBledy;
    return bledy.valueAt(b, bledy.fieldIndex(QStringLiteral("OPIS"))).toString();
}

void PokazOpisBleduPola(QWidget* kontrolka, QPlainTextEdit* memo)
{
    // A data-bound edit names its field in the property "pole".
    const QString pole = kontrolka ? kontrolka->property("pole").toString() : QString();
    if (memo && !pole.isEmpty())
        memo->setPlainText(PodajOpisBledu(pole));
}

QColor OznaczBlednePole(db::DataSet* ds, int wiersz, const QString& pole, bool podswietlona)
{
    if (!ds || WierszBleduPola(*ds, wiersz, pole) < 0)
        return {};
    return podswietlona ? QColor(0, 128, 0) : QColor(0, 255, 255);
}
