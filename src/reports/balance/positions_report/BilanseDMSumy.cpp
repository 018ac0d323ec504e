// The group report summed from the members' current reports, and the automatic parent sums inside
// one report. Every amount is added in ten-thousandths; the members' sums come from the database as
// whole grosze.

#include "reports/balance/positions_report/BilanseDM.h"
#include "reports/balance/positions_report/SumyAutomatyczne.h"

#include "framework/forms/WidokiPozycji.h"
#include "framework/store/SumaGroszySql.h"

#include "core/data/FQutilsZapytania.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/Param.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"

namespace {

const QString kBladGrupy = QStringLiteral(
    "Błąd w trakcie uzupełniania sprawozdania sumami wartości\rpochodzącymi z jednostek budżetowych wchodzących w skład grupy");

// The rows of the members' current versions of the period: the group's own report never, and only
// the members QVGRUPS lists for this year and period.
QString ZrodloGrupy(const QString& tabela)
{
    return QStringLiteral(
               " FROM %1 B LEFT OUTER JOIN S_SPRPOZ S ON S.ID_S_SPRPO = B.ID_S_SPRPO"
               " INNER JOIN QVSPRAWAKT A ON A.IDSPRAW = B.IDSPRAW"
               " WHERE B.ROK = :ROK AND B.KWARTAL = :KWARTAL AND B.ID_VEK = :ID_VEK AND B.ID_QV <> :ID_GRUPY"
               " AND B.ID_QV IN (SELECT G.ID_QV FROM QVGRUPS G WHERE G.ROK = :ROK AND G.OKRES = :KWARTAL"
               " AND G.ID_VEK = :ID_VEK AND G.ID_GRUPY = :ID_GRUPY)")
        .arg(tabela);
}

QString SqlSumyAbs(const db::Connection& baza, const QString& tabela, const QString& kolumna, const QString& wynik)
{
    const QString z = ZrodloGrupy(tabela) + QStringLiteral(" AND COALESCE(S.MNOZNIKSUM, 0) IN (-999, 999)");
    const QString suma = SumaGroszySql(baza, QStringLiteral("B.") + kolumna);
    return QStringLiteral("SELECT B.ID_S_SPRPO, %1 AS %2%3 AND B.%4 < 0 GROUP BY B.ID_S_SPRPO"
                          " UNION ALL SELECT B.ID_S_SPRPO, %1 AS %2%3 AND B.%4 >= 0 GROUP BY B.ID_S_SPRPO")
        .arg(suma, wynik, z, kolumna);
}

Kwota ZGroszy(const QVariant& v)
{
    return Kwota::ZDziesieciotysiecznych(v.isNull() ? 0 : v.toLongLong() * 100);
}

} // namespace

void TdtmBilanse::UstawZapytaniaGrupy()
{
    db::Connection* baza = GrupSumNoAbs->connection();
    if (!baza || m_tabela.isEmpty())
        return;
    GrupSumNoAbs->SetSQL(QStringLiteral("SELECT B.ID_S_SPRPO, %1 AS SPREV, %2 AS SCURR%3"
                                        " AND COALESCE(S.MNOZNIKSUM, 0) NOT IN (-999, 999) GROUP BY B.ID_S_SPRPO")
                             .arg(SumaGroszySql(*baza, QStringLiteral("B.PREV")), SumaGroszySql(*baza, QStringLiteral("B.CURR")),
                                  ZrodloGrupy(m_tabela)));
    GrupSumAbsPrev->SetSQL(SqlSumyAbs(*baza, m_tabela, QStringLiteral("PREV"), QStringLiteral("SPREV")));
    GrupSumAbsCurr->SetSQL(SqlSumyAbs(*baza, m_tabela, QStringLiteral("CURR"), QStringLiteral("SCURR")));
}

bool TdtmBilanse::OtworzGrupSum()
{
    ZamknijGrupSum();
    const auto otworz = [this](db::SqlQuery* q) {
        q->ParamByName(QStringLiteral("ROK")).SetValue(m_rok);
        q->ParamByName(QStringLiteral("KWARTAL")).SetValue(m_okres);
        q->ParamByName(QStringLiteral("ID_VEK")).SetValue(IdVek);
        q->ParamByName(QStringLiteral("ID_GRUPY")).SetValue(IdGrupy);
        return OtworzTabele(q);
    };
    return otworz(GrupSumNoAbs) && otworz(GrupSumAbsPrev) && otworz(GrupSumAbsCurr);
}

void TdtmBilanse::ZamknijGrupSum()
{
    GrupSumNoAbs->Close();
    GrupSumAbsPrev->Close();
    GrupSumAbsCurr->Close();
}

Kwota TdtmBilanse::SumaAbs(db::SqlQuery* zapytanie, const QString& pole, int pozycja, const QString& funkcja)
{
    qint64 suma = 0;
    try {
        const int id = zapytanie->FieldByName(QStringLiteral("ID_S_SPRPO")).Index();
        const int kwota = zapytanie->FieldByName(pole).Index();
        for (int r = 0; r < zapytanie->RecordCount(); ++r)
            if (zapytanie->valueAt(r, id).toInt() == pozycja)
                suma += qAbs(ZGroszy(zapytanie->valueAt(r, kwota)).Dziesieciotysieczne());
    } catch (...) {
        ZglosBlad(funkcja,
                  QStringLiteral("Błąd w trakcie obliczania sum pochodzących z\r\njednostek budżetowych wchodzących w skład grupy."),
                  true, QString(), true);
    }
    return Kwota::ZDziesieciotysiecznych(suma);
}

Kwota TdtmBilanse::SumaAbsPrev(int pozycja)
{
    return SumaAbs(GrupSumAbsPrev, QStringLiteral("SPREV"), pozycja, QStringLiteral("BilanseDM.TdtmBilanse.SumaAbsPrev"));
}

Kwota TdtmBilanse::SumaAbsCurr(int pozycja)
{
    return SumaAbs(GrupSumAbsCurr, QStringLiteral("SCURR"), pozycja, QStringLiteral("BilanseDM.TdtmBilanse.SumaAbsCurr"));
}

bool TdtmBilanse::SumujDlaGrupy(db::DataSet* raport)
{
    return SumujGrupe(raport, QStringLiteral("BilanseDM.TdtmBilanse.SumujDlaGrupy"));
}

bool TdtmBilanse::SumujGrupe(db::DataSet* raport, const QString& funkcja)
{
    if (!raport || !raport->Active())
        return false;
    try {
        if (raport->State() != db::DataSetState::Browse)
            raport->Post();
    } catch (...) {
        return false;
    }
    if (raport->IsEmpty())
        return false;
    const QVariant idd = raport->FieldByName(QStringLiteral("IDD")).Value();
    raport->DisableControls();
    bool wynik = false;
    try {
        if (OtworzPozycje()) {
            UstawOkres(raport->FieldByName(QStringLiteral("ROK")).AsString().trimmed(),
                       raport->FieldByName(QStringLiteral("KWARTAL")).AsString().trimmed());
            IdVek = raport->FieldByName(QStringLiteral("ID_VEK")).AsInteger();
            IdGrupy = raport->FieldByName(QStringLiteral("ID_QV")).AsInteger();
            if (OtworzGrupSum()) {
                // The ordinary sums by position, read once.
                QHash<int, std::pair<Kwota, Kwota>> zwykle;
                const int id = GrupSumNoAbs->FieldByName(QStringLiteral("ID_S_SPRPO")).Index();
                const int prev = GrupSumNoAbs->FieldByName(QStringLiteral("SPREV")).Index();
                const int curr = GrupSumNoAbs->FieldByName(QStringLiteral("SCURR")).Index();
                for (int r = 0; r < GrupSumNoAbs->RecordCount(); ++r)
                    zwykle.insert(GrupSumNoAbs->valueAt(r, id).toInt(),
                                  {ZGroszy(GrupSumNoAbs->valueAt(r, prev)), ZGroszy(GrupSumNoAbs->valueAt(r, curr))});
                TBezZdarzenZapisu bez(raport);
                for (raport->First(); !raport->Eof(); raport->Next()) {
                    const int pozycja = PozycjaWiersza(raport);
                    const Pozycja* p = PozycjaSlownika(pozycja);
                    if (!p)
                        continue;
                    std::pair<Kwota, Kwota> kwoty;
                    if (qAbs(p->mnoznik) == 999)
                        kwoty = {SumaAbsPrev(pozycja), SumaAbsCurr(pozycja)};
                    else
                        kwoty = zwykle.value(pozycja);
                    raport->Edit();
                    raport->FieldByName(QStringLiteral("PREV")).SetAsFloat(kwoty.first.NaDouble());
                    raport->FieldByName(QStringLiteral("CURR")).SetAsFloat(kwoty.second.NaDouble());
                    raport->Post();
                }
                wynik = true;
            }
        }
    } catch (...) {
        try {
            if (raport->State() != db::DataSetState::Browse)
                raport->Cancel();
        } catch (...) {
        }
        ZglosBlad(funkcja, kBladGrupy, true, QString(), true);
        wynik = false;
    }
    try {
        raport->Locate(QStringLiteral("IDD"), idd);
    } catch (...) {
    }
    raport->EnableControls();
    return wynik;
}

bool SumujDlaGrupy(db::DataSet* raport, const QString& typSpr, const QString& tabela)
{
    if (!raport)
        return false;
    // Made for this call and freed with it.
    TdtmBilanse silnik(nullptr, typSpr, tabela);
    return silnik.SumujGrupe(raport, QStringLiteral("BilanseDM.SumujDlaGrupy"));
}

// ---- automatic parent sums ------------------------------------------------------------------

bool WstawSumeAuto(db::DataSet* raport, int parent, QObject*)
{
    try {
        TSumyAutomatyczne sumy(raport, TSumyAutomatyczne::WczytajSlownik(raport));
        sumy.WstawSume(parent);
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("FQutils.WstawSumeAuto(tds,iParent,self)"), QStringLiteral("Błąd w trakcie obliczania sum automatycznych."),
                  false, QString(), true);
        return false;
    }
}

void WypelnijListeSum(db::DataSet* raport, db::MemTable* lista, QObject*)
{
    TSumyAutomatyczne::WypelnijListe(raport, lista, TSumyAutomatyczne::WczytajSlownik(raport));
}

bool PrzeliczSumyAutomatyczne(ui::DataGrid* grid, db::MemTable* lista, QObject*)
{
    db::DataSet* raport = grid ? grid->dataSet() : nullptr;
    if (!raport)
        return false;
    try {
        if (raport->State() != db::DataSetState::Browse)
            raport->Post();
    } catch (...) {
        return false;
    }
    TZapiszKursor kursor;
    const db::Bookmark zakladka = raport->GetBookmark();
    const db::DataSetEvent poZapisie = raport->AfterPost;
    raport->AfterPost = nullptr;
    raport->DisableControls();
    bool wynik = false;
    try {
        const TSlownikSum slownik = TSumyAutomatyczne::WczytajSlownik(raport);
        TSumyAutomatyczne::WypelnijListe(raport, lista, slownik);
        TSumyAutomatyczne sumy(raport, slownik);
        for (lista->First(); !lista->Eof(); lista->Next()) {
            try {
                sumy.WstawSume(lista->FieldByName(QStringLiteral("ID_S_SPRPO")).AsInteger());
                wynik = true;
            } catch (...) {
                ZglosBlad(QStringLiteral("FQutils.WstawSumeAuto(tds,iParent,self)"),
                          QStringLiteral("Błąd w trakcie obliczania sum automatycznych."), false, QString(), true);
                wynik = false;
                break;
            }
        }
    } catch (...) {
        ZglosBlad(QStringLiteral("FQutils.PrzeliczSumyAutomatyczne"), QStringLiteral("Błąd w trakcie obliczania sum automatycznych."),
                  false, QString(), true);
        wynik = false;
    }
    try {
        if (raport->BookmarkValid(zakladka))
            raport->GotoBookmark(zakladka);
    } catch (...) {
    }
    raport->EnableControls();
    raport->AfterPost = poZapisie;
    return wynik;
}

void KomunikatTylkoPodglad(bool przerwij)
{
    const QString& tekst = KomunikatWidokuTylkoDoPodgladu();
    PokazKomunikat(tekst, 0x4);
    if (przerwij)
        RaiseAbort(tekst);
}
