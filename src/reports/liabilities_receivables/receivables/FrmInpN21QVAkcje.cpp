// The actions of the Rb-N and Rb-ZN windows: the base's buttons followed by the rows the parts start
// on, verification, remarks, correction, printing and the workbooks.

#include "reports/liabilities_receivables/receivables/FrmInpN21QV.h"

#include "reports/liabilities_receivables/receivables/dmSprawQV_N21.h"

#include "framework/entry/FrmUwagiQV.h"
#include "framework/export/PotwierdzenieZapisu.h"
#include "framework/export/uXlsx.h"
#include "framework/printing/WczytajSzablonWydruku.h"
#include "framework/printing/dmDrukQV.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/services/WersjaObiektu.h"
#include "core/services/WyborAdresata.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"

#include <QCoreApplication>
#include <QDir>
#include <QTabWidget>

// Runs one base-class button action, given as a member pointer, inside WykonajAkcjeOkna and then
// puts the cursors back on the starting rows.
void TFrmInpN21QV::PrzyciskPo(void (TFrmInpQV::*akcja)())
{
    WykonajAkcjeOkna([this, akcja] {
        (this->*akcja)();
        // Placed inside the lambda so that it follows the action directly; an action that throws
        // leaves the cursors where they were.
        UstawWierszeStartowe();
    });
}

void TFrmInpN21QV::BtnWeryfikujN21Click()
{
    // The report is saved and checked against its rules; only a run without errors says
    // "Dane poprawne.".
    TFrmInpQV::BtnWeryfikujClick();
    UstawWierszeStartowe();
}

void TFrmInpN21QV::ButtonUwagiClick()
{
    // The tables are saved before the cursors move below and before the remarks window attaches to
    // their rows.
    ZapiszTabeleDanych(true);
    TdtmSprawQV_N21* m = ModulN21();
    if (!m)
        return;
    // Part A is the default source. Only a report other than Rb-ZN, with the part B tab in front,
    // switches to SrcN21B; Rb-ZN stays on part A whichever tab is shown.
    db::DataSource* zrodlo = m->SrcN21;
    if (m_ust.Typ == QLatin1String("ZN")) {
        // The remark of an Rb-ZN report is that of its first row of part A, the total of liabilities.
        for (db::MemTable* t : {CzescA(), CzescB()})
            if (t && !t->IsEmpty())
                t->First();
    } else if (PageControl1->currentWidget() == TabB) {
        zrodlo = m->SrcN21B;
    }
    {
        // The inner block destroys the dialog before the cursors move again. Editing needs both
        // the user's permission and an editable report; failing either, Edycja is false.
        TFrmUwagiQV okno(this);
        okno.Edycja = MozeModyfikowac && Edytowalne();
        okno.UstawZrodlo(zrodlo);
        okno.move(pos());
        okno.exec();
    }
    // Only the Rb-ZN branch moved the cursors to the first rows, so only Rb-ZN needs its starting
    // rows set again.
    if (m_ust.Typ == QLatin1String("ZN"))
        UstawWierszeStartowe();
}

void TFrmInpN21QV::BtnKorClick()
{
    TdtmSprawQV_N21* m = ModulN21();
    setEnabled(false);
    // The guard's destructor runs on every way out, an exception included, so the window cannot
    // stay disabled after a failed correction. It enables the window first, then refreshes the
    // view, then places the cursors.
    struct Przywroc {
        TFrmInpN21QV* f;
        ~Przywroc()
        {
            f->setEnabled(true);
            f->OdswiezWidok();
            f->UstawWierszeStartowe();
        }
    } przywroc{this};
    ZapiszTabeleDanych(false);
    PageControl1->setCurrentWidget(TabA);
    // Automatic sums are held off before the base starts the correction, so posts made meanwhile
    // do not recount totals. This method does not clear the flag itself.
    if (m)
        m->BlokadaSum = true;
    TFrmInpQV::BtnKorClick();
}

void TFrmInpN21QV::PageControl1Change()
{
    OdswiezWidok();
}

// ---- printing ----------------------------------------------------------------------------------

void TFrmInpN21QV::BtnViewClick()
{
    Drukuj(m_ust.SzablonWydruku);
}

void TFrmInpN21QV::Drukuj(const QString& szablon)
{
    // With dated templates the file name is looked up for the date through the dictionary
    // database; otherwise the given name is used as it stands. Without a module the lookup
    // receives a null database.
    const QString plik = m_ust.SzablonyDatowane ? WersjaObiektuNaDzien(Modul ? Modul->BazaSlownikow() : nullptr, szablon) : szablon;
    report::Report& r = frReport1();
    if (!WczytajSzablonWydruku(r, plik))
        return;
    // Any answer other than 1 ends the printing before the data sets are registered or the preview
    // opens.
    if (UstalAdresata() != 1)
        return;
    if (dtmDrukQV) {
        // The two names are the same for both reports and only the data sets behind them differ.
        // Names registered here have to match those used inside the templates.
        const bool zn = m_ust.Typ == QLatin1String("ZN");
        r.registerDataSet(QStringLiteral("frDBDataSet2"), zn ? dtmDrukQV->frZN2Z : dtmDrukQV->frN21);
        r.registerDataSet(QStringLiteral("frDBDataSet3"), zn ? dtmDrukQV->frZN2N : dtmDrukQV->frN21B);
    }
    DrukPodgladAkcja();
    UstawWierszeStartowe();
}

// ---- workbooks ---------------------------------------------------------------------------------

void TFrmInpN21QV::ZapiszCzescWArkuszu(TEksportXlsx* zeszyt, db::MemTable* t, const QString& tytul, int styl)
{
    zeszyt->NowyWiersz();
    zeszyt->DodajTekst(tytul);
    zeszyt->ZakonczWiersz();
    if (!t || !t->Active())
        return;
    // The grid is chosen by comparing table pointers: whatever is not part A's table is written
    // with the columns of GridB.
    const ui::DataGrid* g = t == CzescA() ? GridA : GridB;
    // The first column names the position (NAZWA) on the Rb-N sheet, its number (JESTU) on Rb-ZN's.
    QStringList pola;
    // Fields and their order come from the grid, so a change to the grid's columns changes the
    // sheet as well.
    for (int i = 0; i < g->columnCount(); ++i)
        pola << g->column(i).fieldName;
    // Only the field read for the first column is swapped; the heading row takes its text from the
    // same list and so shows NAZWA too.
    if (m_ust.NazwaWArkuszu && !pola.isEmpty())
        pola[0] = QStringLiteral("NAZWA");
    zeszyt->NowyWiersz();
    for (const QString& p : pola) {
        zeszyt->DodajTekst(p);
        zeszyt->PominKomorke();
    }
    zeszyt->ZakonczWiersz();
    // The loop leaves the table at its end, so the current row is remembered and restored below.
    const int wiersz = t->RecNo();
    for (t->First(); !t->Eof(); t->Next()) {
        zeszyt->NowyWiersz();
        for (int i = 0; i < pola.size(); ++i) {
            const db::Field& f = t->FieldByName(pola[i]);
            // The first column is text, the rest are numbers in the sheet's amount style, so they
            // stay usable in formulas.
            if (i == 0)
                zeszyt->DodajTekst(f.AsString());
            else
                zeszyt->DodajLiczbeStyl(styl, f.AsFloat());
            zeszyt->PominKomorke();
        }
        zeszyt->ZakonczWiersz();
    }
    // Nothing is restored when there was no current row; qMin keeps the number within the rows
    // present.
    if (wiersz > 0)
        t->SetRecNo(qMin(wiersz, t->RecordCount()));
}

void TFrmInpN21QV::DodajArkusz(TEksportXlsx* zeszyt, const QString& nazwaArkusza)
{
    if (!zeszyt)
        return;
    const bool zn = m_ust.Typ == QLatin1String("ZN");
    // Rb-ZN's sheet keeps the default widths.
    QList<double> szerokosci;
    // One width of 80 and sixteen of 16 give 17 entries, matching the 17 passed to ZacznijArkusz
    // for Rb-N. The two must change together.
    if (!zn) {
        szerokosci << 80;
        for (int i = 0; i < 16; ++i)
            szerokosci << 16;
    }
    const int styl = zeszyt->ZacznijArkusz(nazwaArkusza, 19, zn ? 5 : 17, szerokosci);
    ZapiszMetryke(zeszyt);
    DisableTabele();
    // Turns the tables' controls back on even if writing a cell throws. It is declared right after
    // DisableTabele so that the pair always balances.
    struct Wlacz {
        TFrmInpN21QV* f;
        ~Wlacz() { f->EnableTabele(); }
    } wlacz{this};
    ZapiszCzescWArkuszu(zeszyt, CzescA(), m_ust.TytulA, styl);
    ZapiszCzescWArkuszu(zeszyt, CzescB(), m_ust.TytulB, styl);
    zeszyt->ZakonczArkusz();
}

void TFrmInpN21QV::EksportujJednostke(TEksportXlsx* zeszyt, int idQv)
{
    // The tests run left to right, so OtworzBilans is reached only with a workbook and a module. A
    // unit whose report does not open gets no sheet.
    if (!zeszyt || !Modul || !Modul->OtworzBilans(idQv, TypSpr, 0))
        return;
    QString nazwa;
    Modul->NazwaJednostki(idQv, nazwa);
    // DodajArkusz takes no unit number: it writes whatever the tables hold, so OtworzBilans must
    // come first.
    DodajArkusz(zeszyt, nazwa);
}

void TFrmInpN21QV::Eksportdoxlsx1Click()
{
    // The unit number is read from the current row of Wersje, hence the need for an open list with
    // at least one row.
    if (!Modul || !Wersje || !Wersje->Active() || Wersje->IsEmpty())
        return;
    ZapiszTabeleDanych(false);
    const int idQv = Wersje->FieldByName(QStringLiteral("ID_QV")).AsInteger();
    // The folder lies beside the program and is named by prefix, year and unit number run
    // together: year 2010 and unit 15 end the name with 201015.
    const QString folder = QDir(QCoreApplication::applicationDirPath())
                               .filePath(m_ust.PrzedrostekFolderu + sprawqv::PoleMemMain("ROK").toString().trimmed() +
                                         QString::number(idQv));
    TEksportXlsx zeszyt;
    if (!zeszyt.RozpakujSzablon(SzablonZeszytu(), folder))
        return;
    QString nazwa;
    Modul->NazwaJednostki(idQv, nazwa);
    DodajArkusz(&zeszyt, nazwa);
    ZapiszZPotwierdzeniem(zeszyt, this);
}

void TFrmInpN21QV::Eksportwszystkichsprawozda1Click()
{
    // A pending edit is stored before other units' reports pass through the tables.
    ZapiszTabeleDanych(false);
    ZapiszNaglowek();
    ZapiszSprawozdanie(false);
    TdtmSprawQV_N21* m = ModulN21();
    // Sums are blocked while other units' reports are loaded, so their amounts are exported
    // without being recounted.
    if (m)
        m->BlokadaSum = true;
    // After the export, or after an exception in it, the view is refreshed and the cursors return
    // to the starting rows.
    struct Przywroc {
        TFrmInpN21QV* f;
        ~Przywroc()
        {
            f->OdswiezWidok();
            f->UstawWierszeStartowe();
        }
    } przywroc{this};
    EksportujWszystkie();
}
