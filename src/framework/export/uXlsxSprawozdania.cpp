// The shared parts of the reports' workbooks.

#include "framework/export/uXlsxSprawozdania.h"

#include "framework/export/uXlsx.h"
#include "framework/store/dmSprawQV.h"

#include "core/data/MemMain.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

// Returns an empty text when the table is absent, closed or without records, or lacks the field,
// so callers need no checks of their own; toInt then turns it into 0.
QString PoleMemMainZeszytu(const char* pole)
{
    db::MemTable* m = BiezacyMemMain();
    if (!m || !m->Active() || m->IsEmpty())
        return {};
    db::Field* f = m->FindField(QLatin1String(pole));
    return f ? f->AsString().trimmed() : QString();
}

namespace {

QList<int> JednostkiZapytania(const QString& sql)
{
    db::SqlQuery q(dtmSprawAkt ? dtmSprawAkt->BazaSprawozdan() : nullptr);
    q.SetSQL(sql);
    // ROK and OKRES are bound as text, OKRES2 and ID_GRUPY as integers.
    q.ParamByName(QStringLiteral("ROK")).SetAsString(PoleMemMainZeszytu("ROK"));
    q.ParamByName(QStringLiteral("OKRES")).SetAsString(PoleMemMainZeszytu("OKRES"));
    q.ParamByName(QStringLiteral("OKRES2")).SetAsInteger(PoleMemMainZeszytu("Okres2").toInt());
    // Only the statement of CzlonkowieGrupyZeszytu has this parameter, so its presence is tested
    // before it is bound.
    if (q.FindParam(QStringLiteral("ID_GRUPY")))
        q.ParamByName(QStringLiteral("ID_GRUPY")).SetAsInteger(PoleMemMainZeszytu("ID_QV").toInt());
    q.Open();
    QList<int> id;
    for (q.First(); !q.Eof(); q.Next())
        id << q.Fields(0).AsInteger();
    return id;
}

// One row of a head block: the label, then its value beside it or after one empty cell.
void WierszEtykiety(TEksportXlsx& zeszyt, const QString& etykieta, const QString* wartosc, UkladMetryki uklad)
{
    zeszyt.NowyWiersz();
    zeszyt.DodajTekst(etykieta);
    // A null pointer means a label alone, as in the "METRYKA" row; an empty text still gets a
    // cell.
    if (wartosc) {
        zeszyt.PominKomorke();
        // DodajTekst does not move the position, so one step puts the value in B and the second
        // puts it in C.
        if (uklad == UkladMetryki::ZPustaKomorka)
            zeszyt.PominKomorke();
        zeszyt.DodajTekst(*wartosc);
    }
    zeszyt.ZakonczWiersz();
}

// The version and the report date of the header's current row as the heads name them.
QString TekstWersji(const db::DataSet* naglowek)
{
    const int nr = naglowek->FieldByName(QStringLiteral("WERSJA")).AsInteger();
    // WERSJA 0 is the original report; 2 gives "Korekta 2".
    return nr == 0 ? QStringLiteral("0 - sprawozdanie pierwotne") : QStringLiteral("Korekta ") + QString::number(nr);
}

QString TekstDaty(const db::DataSet* naglowek)
{
    const QDate d = naglowek->FieldByName(QStringLiteral("DAT_SKW")).AsDate();
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

// Asked before the header's fields are read, since without a current row there is no version or
// date to take.
bool JestWiersz(const db::DataSet* ds)
{
    return ds && ds->Active() && !ds->IsEmpty();
}

} // namespace

int ZapiszMetrykeSprawozdania(TEksportXlsx& zeszyt, TdtmSprawQV* modul, db::DataSet* wersje, UkladMetryki uklad)
{
    QString tytul, wersja, data;
    if (modul)
        modul->PodajPelnaNazwe(tytul);
    // Without a row the version and the date stay empty, but their labels are still written, so
    // the block keeps its height.
    if (JestWiersz(wersje)) {
        wersja = TekstWersji(wersje);
        data = TekstDaty(wersje);
    }
    const QString rok = PoleMemMainZeszytu("ROK"), okres = PoleMemMainZeszytu("OkresNazwa");
    WierszEtykiety(zeszyt, QStringLiteral("METRYKA"), nullptr, uklad);
    WierszEtykiety(zeszyt, QStringLiteral("Sprawozdanie"), &tytul, uklad);
    WierszEtykiety(zeszyt, QStringLiteral("Rok"), &rok, uklad);
    WierszEtykiety(zeszyt, QStringLiteral("Okres "), &okres, uklad);
    WierszEtykiety(zeszyt, QStringLiteral("Wersja sprawozdania "), &wersja, uklad);
    WierszEtykiety(zeszyt, QStringLiteral("Data sprawozdania "), &data, uklad);
    zeszyt.PominWiersze(1);
    // The skipped row is not counted: on a new sheet the block fills rows 1 to 6, and the next row
    // written is 8.
    return 6;
}

void ZapiszNaglowekArkuszaPozycji(TEksportXlsx& zeszyt, const db::DataSet* naglowek, const QString& dokladnosc)
{
    const bool jest = JestWiersz(naglowek);
    // The year comes from the report's header, not from the current state as in
    // ZapiszMetrykeSprawozdania, and is stored without its century: "19" becomes "2019".
    const QString rok = QStringLiteral("20") + (jest ? naglowek->FieldByName(QStringLiteral("ROK")).AsString().trimmed() : QString());
    const QString okres = PoleMemMainZeszytu("OkresNazwa");
    // Unlike ZapiszMetrykeSprawozdania, a header without a row is named here as the original
    // version instead of being left empty. The block has five rows and skips none after them.
    const QString wersja = jest ? TekstWersji(naglowek) : QStringLiteral("0 - sprawozdanie pierwotne");
    const QString data = jest ? TekstDaty(naglowek) : QString();
    const UkladMetryki uklad = UkladMetryki::ZPustaKomorka;
    WierszEtykiety(zeszyt, QStringLiteral("Rok"), &rok, uklad);
    WierszEtykiety(zeszyt, QStringLiteral("Okres "), &okres, uklad);
    WierszEtykiety(zeszyt, QStringLiteral("Dokładność"), &dokladnosc, uklad);
    WierszEtykiety(zeszyt, QStringLiteral("Wersja sprawozdania "), &wersja, uklad);
    WierszEtykiety(zeszyt, QStringLiteral("Data sprawozdania "), &data, uklad);
}

QList<int> JednostkiOkresuZeszytu()
{
    return JednostkiZapytania(
        QStringLiteral("SELECT ID_QV FROM QVOBS WHERE ROK = :ROK AND OKRES = :OKRES AND OKRES2 = :OKRES2 ORDER BY ID_QV"));
}

QList<int> CzlonkowieGrupyZeszytu()
{
    // Membership is matched on the unit and on the whole period, so a unit that belongs to the
    // group only in another period is left out.
    return JednostkiZapytania(QStringLiteral(
        "SELECT O.ID_QV FROM QVOBS O JOIN QVGRUPS G ON G.ID_QV = O.ID_QV AND G.ROK = O.ROK AND G.OKRES = O.OKRES AND "
        "G.OKRES2 = O.OKRES2 WHERE O.ROK = :ROK AND O.OKRES = :OKRES AND O.OKRES2 = :OKRES2 AND G.ID_GRUPY = :ID_GRUPY "
        "ORDER BY O.ID_QV"));
}
