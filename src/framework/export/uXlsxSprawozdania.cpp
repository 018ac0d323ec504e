// The shared parts of the reports' workbooks.

#include "framework/export/uXlsxSprawozdania.h"

#include "framework/export/uXlsx.h"
#include "framework/store/dmSprawQV.h"

#include "core/data/MemMain.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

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
    q.ParamByName(QStringLiteral("ROK")).SetAsString(PoleMemMainZeszytu("ROK"));
    q.ParamByName(QStringLiteral("OKRES")).SetAsString(PoleMemMainZeszytu("OKRES"));
    q.ParamByName(QStringLiteral("OKRES2")).SetAsInteger(PoleMemMainZeszytu("Okres2").toInt());
    if (q.FindParam(QStringLiteral("ID_GRUPY")))
        q.ParamByName(QStringLiteral("ID_GRUPY")).SetAsInteger(PoleMemMainZeszytu("ID_QV").toInt());
    q.Open();
    QList<int> id;
    for (q.First(); !q.Eof(); q.Next())
        id << q.Fields(0).AsInteger();
    return id;
}

} // namespace

int ZapiszMetrykeSprawozdania(TEksportXlsx& zeszyt, TdtmSprawQV* modul, db::DataSet* wersje, UkladMetryki uklad)
{
    QString tytul, wersja, data;
    if (modul)
        modul->PodajPelnaNazwe(tytul);
    if (wersje && wersje->Active() && !wersje->IsEmpty()) {
        const int nr = wersje->FieldByName(QStringLiteral("WERSJA")).AsInteger();
        wersja = nr > 0 ? QStringLiteral("Korekta ") + QString::number(nr) : QStringLiteral("0 - sprawozdanie pierwotne");
        const QDate d = wersje->FieldByName(QStringLiteral("DAT_SKW")).AsDate();
        data = d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    }
    const auto wiersz = [&zeszyt, uklad](const QString& etykieta, const QString* wartosc) {
        zeszyt.NowyWiersz();
        zeszyt.DodajTekst(etykieta);
        if (wartosc) {
            zeszyt.PominKomorke();
            if (uklad == UkladMetryki::ZPustaKomorka)
                zeszyt.PominKomorke();
            zeszyt.DodajTekst(*wartosc);
        }
        zeszyt.ZakonczWiersz();
    };
    const QString rok = PoleMemMainZeszytu("ROK"), okres = PoleMemMainZeszytu("OkresNazwa");
    wiersz(QStringLiteral("METRYKA"), nullptr);
    wiersz(QStringLiteral("Sprawozdanie"), &tytul);
    wiersz(QStringLiteral("Rok"), &rok);
    wiersz(QStringLiteral("Okres "), &okres);
    wiersz(QStringLiteral("Wersja sprawozdania "), &wersja);
    wiersz(QStringLiteral("Data sprawozdania "), &data);
    zeszyt.PominWiersze(1);
    return 6;
}

void ZapiszNaglowekArkuszaPozycji(TEksportXlsx& zeszyt, const db::DataSet* naglowek, const QString& dokladnosc)
{
    const bool jest = naglowek && naglowek->Active() && !naglowek->IsEmpty();
    const auto wiersz = [&zeszyt](const QString& opis, const QString& wartosc) {
        zeszyt.NowyWiersz();
        zeszyt.DodajTekst(opis);
        zeszyt.PominKomorke();
        zeszyt.PominKomorke();
        zeszyt.DodajTekst(wartosc);
        zeszyt.ZakonczWiersz();
    };
    const db::MemTable* m = BiezacyMemMain();
    const QString rok = jest ? naglowek->FieldByName(QStringLiteral("ROK")).AsString().trimmed() : QString();
    wiersz(QStringLiteral("Rok"), QStringLiteral("20") + rok);
    wiersz(QStringLiteral("Okres "), m && m->Active() && !m->IsEmpty() ? m->FieldByName(QStringLiteral("OkresNazwa")).AsString() : QString());
    wiersz(QStringLiteral("Dokładność"), dokladnosc);
    const int wersja = jest ? naglowek->FieldByName(QStringLiteral("WERSJA")).AsInteger() : 0;
    wiersz(QStringLiteral("Wersja sprawozdania "),
           wersja == 0 ? QStringLiteral("0 - sprawozdanie pierwotne") : QStringLiteral("Korekta ") + QString::number(wersja));
    const QDate data = jest ? naglowek->FieldByName(QStringLiteral("DAT_SKW")).AsDate() : QDate();
    wiersz(QStringLiteral("Data sprawozdania "), data.isValid() ? data.toString(QStringLiteral("yyyy-MM-dd")) : QString());
}

QList<int> JednostkiOkresuZeszytu()
{
    return JednostkiZapytania(
        QStringLiteral("SELECT ID_QV FROM QVOBS WHERE ROK = :ROK AND OKRES = :OKRES AND OKRES2 = :OKRES2 ORDER BY ID_QV"));
}

QList<int> CzlonkowieGrupyZeszytu()
{
    return JednostkiZapytania(QStringLiteral(
        "SELECT O.ID_QV FROM QVOBS O JOIN QVGRUPS G ON G.ID_QV = O.ID_QV AND G.ROK = O.ROK AND G.OKRES = O.OKRES AND "
        "G.OKRES2 = O.OKRES2 WHERE O.ROK = :ROK AND O.OKRES = :OKRES AND O.OKRES2 = :OKRES2 AND G.ID_GRUPY = :ID_GRUPY "
        "ORDER BY O.ID_QV"));
}
