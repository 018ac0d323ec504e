// The Rb-ST report of a group unit: the eight amounts summed from the current versions of its
// members' reports of the period, then the counts of those reports shown to the clerk.

#include "reports/liabilities_receivables/one_row/dmSprawQV_RbST.h"

#include "framework/store/SumaGroszySql.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/data/FQutilsEdycja.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QDate>

namespace {

// The members of the group in the header's year and period, the group itself left out: a group
// listed among its own members neither adds its own report nor counts among its members.
const QString kCzlonkowie = QStringLiteral(
    "SELECT G.ID_QV FROM QVGRUPS G WHERE G.ID_GRUPY = :ID_GRUPY AND G.ROK = :ROK AND G.OKRES = :OKRES"
    " AND G.ID_VEK = :ID_VEK AND G.ID_QV <> :ID_GRUPY");

QString ZapytanieSum(const db::Connection& baza)
{
    QStringList sumy;
    for (const QString& k : TdtmSprawQV_RbST::PolaKwot())
        sumy << SumaGroszySql(baza, QStringLiteral("T.") + k) + QStringLiteral(" AS ") + k;
    return QStringLiteral("SELECT %1 FROM QVRBST T WHERE T.IDSPRAW IN (SELECT A.IDSPRAW FROM QVSPRAWAKT A)"
                          " AND T.ROK = :ROK AND T.KWARTAL = :OKRES AND T.ID_VEK = :ID_VEK AND T.ID_QV <> :ID_GRUPY"
                          " AND T.ID_QV IN (%2)")
        .arg(sumy.join(QStringLiteral(", ")), kCzlonkowie);
}

} // namespace

QVariantMap TdtmSprawQV_RbST::ParametryGrupy(const QString& sql) const
{
    const db::MemTable& h = *MemSprawozd;
    QVariantMap p{{"ROK", h.FieldByName(QStringLiteral("ROK")).AsString()},
                  {"OKRES", h.FieldByName(QStringLiteral("OKRES")).AsString()},
                  {"OKRES2", h.FieldByName(QStringLiteral("OKRES2")).AsInteger()},
                  {"ID_VEK", h.FieldByName(QStringLiteral("ID_VEK")).AsInteger()},
                  {"ID_GRUPY", h.FieldByName(QStringLiteral("ID_QV")).AsInteger()},
                  {"ZAMKNIETE", QDate(1999, 1, 1)}};
    // Only the parameters the statement names are bound; each takes its value at every place.
    for (auto it = p.begin(); it != p.end();)
        it = sql.contains(QLatin1Char(':') + it.key()) ? std::next(it) : p.erase(it);
    return p;
}

void TdtmSprawQV_RbST::SumujCzlonkow()
{
    rxqrPartSum->SetConnection(BazaSprawozdan());
    const QString sql = ZapytanieSum(*BazaSprawozdan());
    sprawqv::Otworz(*rxqrPartSum, sql, ParametryGrupy(sql));
    // Summed in whole grosze by the database: no member's amount passes through a sum of doubles.
    QList<qint64> grosze;
    for (const QString& k : PolaKwot()) {
        const QVariant v = rxqrPartSum->IsEmpty() ? QVariant() : rxqrPartSum->FieldByName(k).Value();
        grosze << (v.isNull() ? 0 : v.toLongLong());
    }
    rxqrPartSum->Close();
    if (MemST->IsEmpty())
        MemST->Append();
    else
        MemST->Edit();
    for (int i = 0; i < PolaKwot().size(); ++i)
        MemST->FieldByName(PolaKwot()[i]).SetAsFloat(double(grosze[i]) / 100.0);
    MemST->Post();
}

int TdtmSprawQV_RbST::Policz(const QString& sql)
{
    sprawqv::Otworz(*rxqrSprawCount, sql, ParametryGrupy(sql));
    const int n = rxqrSprawCount->IsEmpty() ? 0 : rxqrSprawCount->Fields(0).AsInteger();
    rxqrSprawCount->Close();
    return n;
}

TdtmSprawQV_RbST::LiczbySprawozdan TdtmSprawQV_RbST::PoliczSprawozdania()
{
    rxqrSprawCount->SetConnection(BazaSprawozdan());
    LiczbySprawozdan l;
    l.Wszystkie = Policz(QStringLiteral("SELECT COUNT(DISTINCT C.ID_QV) FROM (%1) C").arg(kCzlonkowie));
    l.Brakujace = Policz(QStringLiteral("SELECT COUNT(DISTINCT C.ID_QV) FROM (%1) C WHERE NOT EXISTS (SELECT T.IDSPRAW FROM QVRBST T"
                                        " WHERE T.ID_QV = C.ID_QV AND T.ROK = :ROK AND T.KWARTAL = :OKRES AND T.ID_VEK = :ID_VEK)")
                         .arg(kCzlonkowie));
    l.Niezakonczone = Policz(QStringLiteral(
        "SELECT COUNT(*) FROM QVSPRAWAKT A INNER JOIN QVSPRAWOZD S ON S.IDSPRAW = A.IDSPRAW"
        " WHERE A.TYPSPR = 'ST' AND A.ROK = :ROK AND A.OKRES = :OKRES AND A.OKRES2 = :OKRES2 AND A.ID_VEK = :ID_VEK"
        " AND A.WERSJA > -1 AND (S.DATAZAK IS NULL OR S.DATAZAK < :ZAMKNIETE)"
        " AND A.ID_QV IN (SELECT G.ID_QV FROM QVGRUPS G WHERE G.ID_GRUPY = :ID_GRUPY AND G.ROK = :ROK AND G.OKRES = :OKRES"
        " AND G.OKRES2 = :OKRES2 AND G.ID_VEK = :ID_VEK AND G.ID_QV <> :ID_GRUPY)"));
    return l;
}

bool TdtmSprawQV_RbST::LiczGrupowe()
{
    const QString funkcja = QStringLiteral("TdtmSprawQV_RbST.LiczGrupowe");
    if (!MemST->Active())
        MemST->Open();
    const bool edytowany = MemST->State() != db::DataSetState::Browse;
    // The value being typed is stored first; one the checks refuse stops the sums before any query.
    try {
        PostDataSet(MemST);
    } catch (...) {
        ZglosWyjatekAbort(funkcja, true);
    }
    if (MemST->State() != db::DataSetState::Browse)
        return false;

    const db::Bookmark zakladka = MemST->GetBookmark();
    MemST->DisableControls();
    bool wynik = false;
    bool policzone = false;
    try {
        if (!MemST->IsEmpty())
            MemST->First();
        SumujCzlonkow();
        OstatnieLiczby = PoliczSprawozdania();
        policzone = true;
        wynik = true;
    } catch (...) {
        try {
            if (MemST->State() != db::DataSetState::Browse)
                MemST->Cancel();
        } catch (...) {
        }
        ZglosBlad(funkcja,
                  QStringLiteral("Błąd w trakcie uzupełniania sprawozdania sumami wartości\r"
                                 "pochodzącymi z jednostek budżetowych wchodzących w skład grupy"),
                  true, QString(), true);
    }
    rxqrPartSum->Close();
    rxqrSprawCount->Close();
    if (!MemST->IsEmpty() && MemST->BookmarkValid(zakladka))
        MemST->GotoBookmark(zakladka);
    MemST->EnableControls();
    if (edytowany && !MemST->IsEmpty())
        MemST->Edit();
    if (policzone)
        PokazKomunikat(QStringLiteral("Ilość sprawozdań - %1, brakujących - %2, nie zakończonych - %3")
                           .arg(OstatnieLiczby.Wszystkie)
                           .arg(OstatnieLiczby.Brakujace)
                           .arg(OstatnieLiczby.Niezakonczone),
                       0x4);
    return wynik;
}
