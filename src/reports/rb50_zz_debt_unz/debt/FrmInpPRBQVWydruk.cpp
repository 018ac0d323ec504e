// The public-debt windows' printout (one fixed template per mode, over the print module's rows of
// the version) and their workbooks: the report shown, or every report of its group code.

#include "reports/rb50_zz_debt_unz/debt/FrmInpPRBQV.h"
#include "reports/rb50_zz_debt_unz/debt/dmSprawQV_PRB.h"

#include "framework/export/uXlsx.h"
#include "framework/printing/WczytajSzablonWydruku.h"
#include "framework/printing/dmDrukQV.h"

#include "core/data/MemMain.h"
#include "core/services/WyborAdresata.h"
#include "mainform/MainForm.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/report/Report.h"

#include <QAction>
#include <QToolButton>

namespace {

// Prints the version shown and writes the workbooks. The print commands meet in
// DrukujSprawozdanie, and PrzygotujWydruk opens the queries and registers them under fixed data
// set names for the template. For a workbook of many units, JednostkiWszystkichSprawozdan lists
// them and notes each one's Podtyp in m_podtypyZeszytu; EksportujJednostke depends on those notes,
// so the list has to be made first. A window's DodajArkusz builds its sheet from ZacznijArkusz,
// WierszTekstow and WierszKwot.
QString PoleStanu(const char* pole)
{
    db::MemTable* m = BiezacyMemMain();
    // With no state table the text is empty, and a number read from it with toInt() becomes 0.
    return m ? m->FieldByName(QString::fromLatin1(pole)).AsString().trimmed() : QString();
}

} // namespace

// ---- the printout ------------------------------------------------------------------------------

QString TFrmInpPRBQV::NazwaSzablonu(int rodzaj) const
{
    // For PRBN, kind 0 gives qv_frSprPRBN.frf and kind 1 gives qv_frSprPRBN_epodpis.frf; any other
    // kind falls back to the ordinary name.
    return QStringLiteral("qv_frSpr") + TypSpr + (rodzaj == 1 ? QStringLiteral("_epodpis") : QString()) + QStringLiteral(".frf");
}

void TFrmInpPRBQV::DrukujSprawozdanie(int rodzaj)
{
    if (!ModulPRB)
        return;
    // The template comes first, so the user is not asked for an addressee when it cannot be
    // loaded. Any answer other than 1 ends the print before the preview.
    if (!WczytajSzablonWydruku(frReport1(), NazwaSzablonu(rodzaj)))
        return;
    if (UstalAdresata() != 1)
        return;
    DrukPodgladAkcja();
}

void TFrmInpPRBQV::BtnViewClick()
{
    DrukujSprawozdanie(0);
}

void TFrmInpPRBQV::ActionPodpisExecute()
{
    DrukujSprawozdanie(1);
}

void TFrmInpPRBQV::ActionPodpisUpdate()
{
    // A negative state hides the button and the action, 0 shows and enables them, a positive one
    // shows them with the action disabled. Without a main window the state counts as 0.
    const int podpis = MainForm ? MainForm->StanPodpisu : 0;
    ActionPodpis->setVisible(podpis >= 0);
    ActionPodpis->setEnabled(podpis == 0);
    EPodpisDrukButton->setVisible(podpis >= 0);
}

void TFrmInpPRBQV::PrzygotujWydruk()
{
    TFrmInpQV::PrzygotujWydruk();
    if (!dtmDrukQV || !ModulPRB)
        return;
    report::Report& r = frReport1();
    // The print module's saved rows of this version only (it reads dtmSprawAkt's current version).
    const auto otworz = [&r](const char* nazwa, db::SqlQuery* q) {
        // Closing first makes the query run again, so rows left from an earlier printout are not
        // reused.
        q->Close();
        q->Open();
        r.registerDataSet(QString::fromLatin1(nazwa), q);
    };
    // Every type other than PRBN takes the PRBZ branch, with its four tables and the header.
    if (TypSpr == QLatin1String("PRBN")) {
        otworz("frDBDataSet2", dtmDrukQV->fND);
    } else {
        otworz("frdsPRBZE", dtmDrukQV->tblPRBZE);
        otworz("frdsPRBZF", dtmDrukQV->tblPRBZF);
        otworz("frdsPRBZK", dtmDrukQV->tblPRBZK);
        otworz("frdsPRBZP", dtmDrukQV->tblPRBZP);
        r.registerDataSet(QStringLiteral("frdsPrbzSpraw"), NaglowekWydruku());
    }
    // The group's full name, by the plan row's group code.
    db::SqlQuery* grupa = dtmDrukQV->qryS_DDP;
    grupa->Close();
    const bool plan = ModulPRB->rxqrQVSprawPlan->Active() && !ModulPRB->rxqrQVSprawPlan->IsEmpty();
    // Without a plan row the code is empty, yet the query is still opened and registered, so the
    // data set name exists for the template.
    grupa->ParamByName(QStringLiteral("PT"))
        .SetAsString(plan ? ModulPRB->rxqrQVSprawPlan->FieldByName(QStringLiteral("VAL1")).AsString().trimmed() : QString());
    grupa->Open();
    r.registerDataSet(QStringLiteral("frdsS_DDB"), grupa);
}

// ---- the workbooks -----------------------------------------------------------------------------

int TFrmInpPRBQV::ZacznijArkusz(TEksportXlsx* zeszyt, const QString& nazwaArkusza)
{
    // Gives 17 widths: 80 for the titles and 16 for each of the 16 columns after them.
    QList<double> szerokosci{80};
    for (int i = 0; i < 16; ++i)
        szerokosci << 16;
    const int styl = zeszyt->ZacznijArkusz(nazwaArkusza, 19, 5, szerokosci);
    ZapiszMetryke(zeszyt);
    return styl;
}

// PominKomorke follows each text just as it follows each cell in WierszKwot, which keeps headings
// above their amounts. The literals must be UTF-8.
void TFrmInpPRBQV::WierszTekstow(TEksportXlsx* zeszyt, std::initializer_list<const char*> teksty)
{
    zeszyt->NowyWiersz();
    for (const char* t : teksty) {
        zeszyt->DodajTekst(QString::fromUtf8(t));
        zeszyt->PominKomorke();
    }
    zeszyt->ZakonczWiersz();
}

void TFrmInpPRBQV::WierszKwot(TEksportXlsx* zeszyt, int styl, const QString& tytul, db::MemTable* t, const QStringList& pola)
{
    // Tested once for the whole row: a table without its row gives 0 in each amount, and the sheet
    // keeps its shape.
    const bool jestWiersz = t->Active() && !t->IsEmpty();
    zeszyt->NowyWiersz();
    zeszyt->DodajTekst(tytul);
    zeszyt->PominKomorke();
    for (const QString& p : pola) {
        zeszyt->DodajLiczbeStyl(styl, jestWiersz ? t->FieldByName(p).AsFloat() : 0.0);
        zeszyt->PominKomorke();
    }
    zeszyt->ZakonczWiersz();
}

void TFrmInpPRBQV::Eksportdoxlsx1Click()
{
    EksportujSprawozdanie();
}

void TFrmInpPRBQV::Eksportwszystkichsprawozda1Click()
{
    // The base saves what is typed first and loads this report again in a final block.
    EksportujWszystkie();
}

QList<int> TFrmInpPRBQV::JednostkiWszystkichSprawozdan()
{
    // Emptied before the early return, so subtypes from a previous export cannot be taken for this
    // one.
    m_podtypyZeszytu.clear();
    QList<int> jednostki;
    if (!ModulPRB || !ModulPRB->rxqrQVSprawPlan->Active() || ModulPRB->rxqrQVSprawPlan->IsEmpty())
        return jednostki;
    // The units registered in the period with a plan row of this type and of the same group code.
    db::SqlQuery q(ModulPRB->BazaSprawozdan());
    // The sort by unit and subtype decides which row the loop keeps: the first for each unit. Rows
    // (5,1), (5,2), (7,3) give the units 5 and 7 with subtypes 1 and 3.
    q.SetSQL(QStringLiteral("SELECT P.ID_QV, P.PODTYP FROM QVSPRAWPLAN P JOIN QVOBS O ON O.ROK = P.ROK AND O.OKRES = P.KWARTAL "
                            "AND O.ID_QV = P.ID_QV AND O.OKRES2 = :OKRES2 WHERE P.TYPSPR = :TYPSPR AND P.ROK = :ROK AND "
                            "P.KWARTAL = :OKRES AND P.VAL1 = :VAL1 ORDER BY P.ID_QV, P.PODTYP"));
    q.ParamByName(QStringLiteral("TYPSPR")).SetAsString(TypSpr);
    q.ParamByName(QStringLiteral("ROK")).SetAsString(PoleStanu("ROK"));
    q.ParamByName(QStringLiteral("OKRES")).SetAsString(PoleStanu("OKRES"));
    q.ParamByName(QStringLiteral("OKRES2")).SetAsInteger(PoleStanu("Okres2").toInt());
    // Passed as stored, without trimming, because it is compared with the same column.
    q.ParamByName(QStringLiteral("VAL1")).SetAsString(ModulPRB->rxqrQVSprawPlan->FieldByName(QStringLiteral("VAL1")).AsString());
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        const int id = q.Fields(0).AsInteger();
        if (m_podtypyZeszytu.contains(id))
            continue;
        m_podtypyZeszytu.insert(id, q.Fields(1).AsInteger());
        jednostki << id;
    }
    return jednostki;
}

void TFrmInpPRBQV::EksportujJednostke(TEksportXlsx* zeszyt, int idQv)
{
    if (!zeszyt || !ModulPRB)
        return;
    // That unit's plan row of the same group code.
    if (!ModulPRB->OtworzBilans(idQv, TypSpr, m_podtypyZeszytu.value(idQv)))
        return;
    QString nazwa;
    ModulPRB->NazwaJednostki(idQv, nazwa);
    DodajArkusz(zeszyt, nazwa);
}
