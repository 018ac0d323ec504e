// The CSV export of the income and expenditure reports: the report prepared through its CSV
// template and written as ";"-separated lines in Windows-1250.

#include "framework/printing/dmDrukQV.h"

#include "framework/printing/WczytajSzablonWydruku.h"

#include "core/data/MemMain.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/WyborPliku.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"

#include <QDir>

QString TdtmDrukQV::NazwaPlikuCSV(const QString& rdzen, const QString& rok, const QString& okres)
{
    QString nazwa = rdzen + QStringLiteral("_20") + rok;
    const QString o = okres.trimmed().toUpper();
    if (o.size() == 1 && o[0] >= u'1' && o[0] <= u'4')
        return nazwa + QStringLiteral("_kwartal_") + o;
    // The first two months of each quarter; the third month's report is named after the year.
    static const QHash<QString, QString> rzymskie{{"A", "I"},   {"B", "II"},   {"D", "IV"}, {"E", "V"},
                                                  {"G", "VII"}, {"H", "VIII"}, {"J", "X"},  {"K", "XI"}};
    if (const auto it = rzymskie.constFind(o); it != rzymskie.constEnd())
        nazwa += u'-' + it.value();
    return nazwa;
}

bool TdtmDrukQV::EksportDoCSV(report::Report& raport, const QString& szablonFormy, const QString& szablonCSV, const QString& rdzen)
{
    TZapiszKursor kursor;
    bool wynik = false;
    try {
        QString rok, okres;
        if (db::MemTable* m = BiezacyMemMain(); m && m->Active() && !m->IsEmpty()) {
            rok = m->FieldByName(QStringLiteral("ROK")).AsString().trimmed();
            okres = m->FieldByName(QStringLiteral("OKRES")).AsString().trimmed();
        }
        const QString nazwa = NazwaPlikuCSV(rdzen, rok, okres);
        const QString plik = WybierzPlikDoZapisu(nullptr, QStringLiteral("Eksport sprawozdania do formatu CSV..."),
                                                 QDir(KatalogDokumentow()).filePath(nazwa + QStringLiteral(".CSV")),
                                                 QStringLiteral("*.CSV (*.CSV *.csv)"), QStringLiteral("CSV"));
        if (!plik.isEmpty()) {
            kursor.UstawKlepsydre();
            if (WczytajSzablonWydruku(raport, szablonCSV)) {
                if (!raport.prepare())
                    throw Exception(raport.error());
                report::CsvOptions opcje;
                opcje.delimiter = u';';
                opcje.dropEmptyLines = true;
                opcje.windows1250 = true;
                QString blad;
                if (!report::exportCsv(raport.prepared(), plik, opcje, &blad))
                    throw Exception(plik + QStringLiteral(": ") + blad);
                wynik = true;
            }
        }
    } catch (...) {
        ZglosBlad(QStringLiteral("dmDrukQV.EksportDoCSV"), QStringLiteral("Nie udało się wyeksportować sprawozdania do formatu CSV."), true,
                  QString(), true);
        wynik = false;
    }
    // The form prints from its own template again; one that does not load leaves the report empty,
    // so its next print stops instead of running the CSV layout.
    try {
        WczytajSzablonWydruku(raport, szablonFormy);
    } catch (...) {
        raport.templ().clear();
        ZglosWyjatek(QStringLiteral("dmDrukQV.EksportDoCSV"));
    }
    return wynik;
}
