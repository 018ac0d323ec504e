// Opening a report from the database or the intake buffer, and releasing its modules.

#include "framework/forms/uInpWspolneQV.h"

#include "framework/verification/DataModule1QV.h"
#include "framework/store/ModulySprawozdan.h"
#include "framework/store/UstawTrybBufora.h"
#include "framework/printing/dmDrukQV.h"
#include "framework/forms/dmInpQV.h"
#include "framework/store/dmSprawQV.h"
#include "framework/store/dmSprawQVPomocnicze.h"
#include "framework/store/uBufor.h"

#include "core/data/FQutilsSprawozdania.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/Okresy.h"
#include "core/services/RejestrOtwieraczy.h"
#include "core/services/TypySprawozdan.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QList>

namespace {

// The family modules the openings took, released by the closing of the same type: a closing after
// an opening abandoned before its family was taken releases nothing another user still holds.
struct PobranaRodzinaOtwarcia {
    QString Typ;
    std::function<bool()> Zwolnij;
};

QList<PobranaRodzinaOtwarcia>& PobraneRodzinyOtwarcia()
{
    static QList<PobranaRodzinaOtwarcia> pobrane;
    return pobrane;
}

// The report types whose families the opening knows; the first family whose test holds is taken.
bool CzyTypRodzinyOtwarcia(const QString& typ)
{
    static const QStringList typy{"D",  "W", "N",    "N21",  "ZN", "Z", "PRBZ", "PRBN", "NWS", "BILJ",
                                  "BILL", "P", "U", "ST", "ZS", "FJ", "WS",   "UN",   "UZ"};
    return CzyRB(typ) || typy.contains(typ);
}

// Takes the family module of the type; false for a type outside the opening's table. A known type
// whose family is not built yet, and a failed creation (its own message), abandon the opening.
bool PobierzRodzineOtwarcia(const QString& typ)
{
    const RodzinaSprawozdan* rodzina = RodzinaTypu(typ);
    if (!rodzina) {
        if (!CzyTypRodzinyOtwarcia(typ))
            return false;
        PokazKomunikat(TekstFunkcjiNiedostepnej(), 0x14);
        RaiseAbort(QString());
    }
    const std::function<bool()> zwolnij = rodzina->Zwolnij;
    if (!rodzina->Utworz || !rodzina->Utworz(typ))
        RaiseAbort(QString());
    PobraneRodzinyOtwarcia().append({typ, zwolnij});
    return true;
}

void ZwolnijRodzineOtwarcia(const QString& typ)
{
    QList<PobranaRodzinaOtwarcia>& pobrane = PobraneRodzinyOtwarcia();
    for (qsizetype i = pobrane.size() - 1; i >= 0; --i) {
        if (pobrane[i].Typ != typ)
            continue;
        const std::function<bool()> zwolnij = pobrane.takeAt(i).Zwolnij;
        if (zwolnij)
            zwolnij();
        return;
    }
}

TdtmSprawQV& ModulOtwarcia()
{
    if (!dtmSprawAkt)
        RaiseAbort(QString());
    return *dtmSprawAkt;
}

// The report instance of a type kept per row of the list of reports: the row of PODTYP, or the
// user's choice. Answers the instance's PODTYP (the given one for other types).
int WybierzInstancjeOtwarcia(const QString& typ, int podtyp)
{
    if (!CzyTypZPodtypami(typ))
        return podtyp;
    TdtmSprawQV& m = ModulOtwarcia();
    if (podtyp >= 1) {
        if (!m.OtworzPlanBiezacy(typ)) {
            ZglosBladKomunikat(QStringLiteral("uInpWspolneQV.OtworzSprawozdanie"), QStringLiteral("Nie otwarto wykazu sprawozdań."));
            RaiseAbort(QString());
        }
        if (!m.rxqrQVSprawPlan->Locate(QStringLiteral("PODTYP"), podtyp)) {
            PokazKomunikat(QStringLiteral("Nie znaleziono podtypu ") + QString::number(podtyp) + QStringLiteral(" w wykazie sprawozdań."),
                           0x12);
            RaiseAbort(QString());
        }
        return podtyp;
    }
    if (!WybierzPodtyp(typ))
        RaiseAbort(QString());
    return m.rxqrQVSprawPlan->FieldByName(QStringLiteral("PODTYP")).AsInteger();
}

bool CzyWersjaRzeczywista(const TdtmSprawQV& m)
{
    return m.MemSprawozd->Active() && !m.MemSprawozd->IsEmpty() &&
           m.MemSprawozd->FieldByName(QStringLiteral("WERSJA")).AsInteger() > -1;
}

// The current version's rows; a load that failed abandons, or a later save would store the gap.
void WczytajWierszeOtwarcia(TdtmSprawQV& m, const QString& typ)
{
    OtworzSlownikiKlasyfikacji(typ);
    if (!m.WczytajSprawozdanie(typ)) {
        ZglosBladKomunikat(QStringLiteral("uInpWspolneQV.OtworzSprawozdanie"), QStringLiteral("Nie wczytano wierszy sprawozdania."));
        RaiseAbort(QString());
    }
}

// Whether the buffer slice holds any header of the report: loading the versions of a report it
// does not hold would make a placeholder in the main tables.
bool CzyWersjeWBuforze(TdtmSprawQV& m, const QString& typ, int czast)
{
    db::SqlQuery q(m.BazaSprawozdan());
    q.SetSQL(QStringLiteral("SELECT COUNT(*) AS ILE FROM BUF_QVSPRAWOZD WHERE ID_VEK = :ID_VEK AND ID_QV = :ID_QV AND CZAST = :CZAST "
                            "AND ROK = :ROK AND OKRES = :OKRES AND OKRES2 = :OKRES2 AND TYPSPR = :TYPSPR AND PODTYP = :PODTYP "
                            "AND BUF_ID = :BUF_ID"));
    sprawqv::Parametry(q, {{"ID_VEK", sprawqv::PoleMemMain("ID_VEK").toInt()},
                           {"ID_QV", sprawqv::PoleMemMain("ID_QV").toInt()},
                           {"CZAST", czast},
                           {"ROK", sprawqv::PoleMemMain("ROK").toString()},
                           {"OKRES", sprawqv::PoleMemMain("OKRES").toString()},
                           {"OKRES2", sprawqv::PoleMemMain("Okres2").toInt()},
                           {"TYPSPR", typ},
                           {"PODTYP", m.PodajPodtyp(typ)},
                           {"BUF_ID", m.IdBufora}});
    q.Open();
    return q.FieldByName(QStringLiteral("ILE")).AsInteger() > 0;
}

// The placeholder (or, without one, a new version) becomes version 0, and a position-tree family
// fills its rows: all of it in one transaction, so a failure leaves the report as it was.
void UtworzPierwszaWersje(TdtmSprawQV& m, const QString& typ, int czast)
{
    db::Transaction transakcja(m.BazaSprawozdan(), db::Transaction::JoinRunning);
    db::MemTable& wersje = *m.MemSprawozd;
    if (wersje.Active() && !wersje.IsEmpty()) {
        wersje.Edit();
        wersje.FieldByName(QStringLiteral("WERSJA")).SetAsInteger(0);
        wersje.FieldByName(QStringLiteral("DAT_SKW")).SetAsDate(DomyslnaDataSkw().date());
        wersje.FieldByName(QStringLiteral("NoData")).SetAsString(QStringLiteral("T"));
        wersje.FieldByName(QStringLiteral("AutoSum")).SetAsString(QStringLiteral("T"));
        wersje.Post();
        if (!m.ZapiszNaglowki())
            RaiseAbort(QString());
    } else {
        if (m.UtworzWersjeBiezacej(typ, czast) < 1 || m.WczytajWersje(typ, czast) < 1 || !CzyWersjaRzeczywista(m))
            RaiseAbort(QString());
    }
    if (const RodzinaSprawozdan* rodzina = RodzinaTypu(typ); rodzina && rodzina->GenerujNowe) {
        const bool wypelnione = rodzina->GenerujNowe(typ, wersje.FieldByName(QStringLiteral("IDSPRAW")).AsInteger(),
                                                     sprawqv::PoleMemMain("ID_VEK").toInt(), sprawqv::PoleMemMain("ID_QV").toInt(),
                                                     sprawqv::PoleMemMain("ROK").toString(), sprawqv::PoleMemMain("OKRES").toString(),
                                                     sprawqv::PoleMemMain("Okres2").toInt());
        if (!wypelnione)
            RaiseAbort(QString());
    }
    transakcja.commit();
    if (typ == QLatin1String("BILL"))
        BilansLacznyDoPrzeliczenia = true;
}

// Offers the plan of the latest earlier period of the year in which the unit has this report.
void PrzepiszPoprzedniOtwarcia(TdtmSprawQV& m, const QString& typ, int czast, int podtyp)
{
    const int idVek = sprawqv::PoleMemMain("ID_VEK").toInt();
    const int idQv = sprawqv::PoleMemMain("ID_QV").toInt();
    const QString rok = sprawqv::PoleMemMain("ROK").toString();
    const QString okres = sprawqv::PoleMemMain("OKRES").toString();
    const int okres2 = sprawqv::PoleMemMain("Okres2").toInt();
    QString poprzedni;
    if (!m.PoprzedniOkres(idVek, idQv, rok, okres, okres2, typ, podtyp, poprzedni, czast))
        return;
    if (PokazKomunikat(QStringLiteral("Czy chcesz przepisać plan ze sprawozdania za ") + NazwaOkresuArabska(poprzedni) + QStringLiteral(" ?"),
                       0x28) == mrTak)
        m.PrzepiszZPoprzedniego(idVek, idQv, rok, okres, okres2, typ, podtyp, czast);
}

} // namespace

void OtworzSprawozdanie(bool CzyModyfikacja, const QString& TYPSPR, int CZAST, int PODTYP)
{
    if (!UtworzModulInp())
        RaiseAbort(QString());
    if (!PobierzRodzineOtwarcia(TYPSPR))
        return;
    if (!UtworzModulWydrukow() || !PodlaczModulWeryfikacji(TYPSPR))
        RaiseAbort(QString());
    UstawTrybBufora(false);
    db::DataSet* dane = ZnajdzTabeleDanych(TYPSPR);
    if (!dane)
        return;
    dane->Close();
    const int podtyp = WybierzInstancjeOtwarcia(TYPSPR, PODTYP);

    TdtmSprawQV& m = ModulOtwarcia();
    // A failed load was reported; it must not pass for a missing report.
    if (m.WczytajWersje(TYPSPR, CZAST) < 0)
        RaiseAbort(QString());
    if (CzyWersjaRzeczywista(m)) {
        WczytajWierszeOtwarcia(m, TYPSPR);
        return;
    }

    const QString okres = PodajNazweOkresu(sprawqv::PoleMemMain("OKRES").toString(), sprawqv::PoleMemMain("ROK").toString());
    if (!CzyModyfikacja) {
        PokazKomunikat(QStringLiteral("Brak sprawozdania za ") + okres + QStringLiteral(".\r\nNie posiadasz uprawnień do modyfikacji sprawozdań."
                                                                                       "\r\nNowe sprawozdanie nie zostanie utworzone."),
                       0x12);
        RaiseAbort(QString());
    }
    if (PokazKomunikat(QStringLiteral("Czy chcesz zainicjować nowe sprawozdanie za ") + okres + QStringLiteral(" ?"), 0x28) != mrTak)
        RaiseAbort(QString());

    UtworzPierwszaWersje(m, TYPSPR, CZAST);
    PrzepiszPoprzedniOtwarcia(m, TYPSPR, CZAST, CzyTypZPodtypami(TYPSPR) ? podtyp : 0);
    WczytajWierszeOtwarcia(m, TYPSPR);
    if (TYPSPR != QLatin1String("BILJ") && TYPSPR != QLatin1String("BILL"))
        UzupelnijRekord(ZnajdzTabeleDanych(TYPSPR));
    if (TYPSPR == QLatin1String("PRBZ"))
        UzupelnijRekord(m.findChild<db::DataSet*>(QStringLiteral("MEmPRBZF")));
    if (dtmInpQV)
        dtmInpQV->NoweSprawozdanie = true;
}

void OtworzSprawozdanieZBufora(int BUF_ID, bool CzyModyfikacja, int CZAST, int PODTYP, const QString& TYPSPR)
{
    Q_UNUSED(CzyModyfikacja);
    if (!UtworzModulInp())
        RaiseAbort(QString());
    if (!PobierzRodzineOtwarcia(TYPSPR))
        return;
    TdtmSprawQV& m = ModulOtwarcia();
    m.TrybBufora = true;
    m.IdBufora = BUF_ID;
    if (!UtworzModulWydrukow())
        RaiseAbort(QString());
    dtmDrukQV->TrybBufora = true;
    dtmDrukQV->IdBufora = BUF_ID;
    ZamienZapytaniaModuluNaBufor(dtmDrukQV);
    ZamienTabeleModuluNaBufor(dtmDrukQV);
    if (!PodlaczModulWeryfikacji(TYPSPR))
        RaiseAbort(QString());
    // The verification module rewrites its queries to the twins as they open, and back when the
    // buffer mode goes off.
    DataModule1QV->UstawTrybBufora(true);
    DataModule1QV->BUF_ID = BUF_ID;

    db::DataSet* dane = ZnajdzTabeleDanych(TYPSPR);
    if (!dane)
        return;
    dane->Close();
    WybierzInstancjeOtwarcia(TYPSPR, PODTYP);
    if (!CzyWersjeWBuforze(m, TYPSPR, CZAST) || m.WczytajWersje(TYPSPR, CZAST) < 1 || !CzyWersjaRzeczywista(m))
        RaiseAbort(QString());
    WczytajWierszeOtwarcia(m, TYPSPR);
}

void ZwolnijModulySprawozdania(const QString& TYPSPR)
{
    ZwolnijModulBledow();
    ZwolnijModulWydrukow();
    ZwolnijRodzineOtwarcia(TYPSPR);
    ZwolnijModulInp();
}

bool WybierzPodtyp(const QString& TYPSPR)
{
    TdtmSprawQV* m = dtmSprawAkt;
    if (m && m->OtworzPlanBiezacy(TYPSPR) && !m->rxqrQVSprawPlan->IsEmpty())
        return WybierzSprawozdanieDoEdycji(TYPSPR);
    PokazKomunikat(QStringLiteral("Jeśli chcesz wypełnić formularz tego sprawozdania to musisz najpierw określić wykaz sprawozdań! "
                                  "Przycisk do edycji wykazu sprawozdań znajduje się na tej samej zakładce."),
                   0x12);
    return false;
}
