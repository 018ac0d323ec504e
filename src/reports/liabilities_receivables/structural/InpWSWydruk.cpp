// The Rb-WS window's printout (the template of the period, in the view chosen, signed or not) and
// its workbooks (the open report, or the report of every unit of the period, one sheet each).

#include "reports/liabilities_receivables/structural/InpWS.h"

#include "reports/liabilities_receivables/structural/dmSprawQV_WS.h"
#include "reports/income_expenditure/ElementyOknaSprawozdania.h"
#include "reports/income_expenditure/FrmInpD2QVPomocnicze.h"

#include "framework/export/PotwierdzenieZapisu.h"
#include "framework/export/uXlsx.h"
#include "framework/export/uXlsxSprawozdania.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/printing/D_FastReportPodgladQV.h"
#include "framework/printing/TekstZaokraglenia.h"
#include "framework/printing/WczytajSzablonWydruku.h"

#include "core/errors/ZglosBlad.h"
#include "core/services/WersjaObiektu.h"
#include "core/services/WyborAdresata.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FieldBinders.h"

#include <QComboBox>

using namespace inpd2;

// ---- the printout ------------------------------------------------------------------------------

report::Report& TfrmInpWS::frReport1()
{
    // Built at the first request and then kept. The handler captures this window, so the report
    // must not outlive it; the window owns it through the unique pointer.
    if (!m_raport) {
        m_raport = std::make_unique<report::Report>();
        m_raport->setOwner(this);
        m_raport->setVariableHandler([this](const QString& nazwa) { return frReport1GetValue(nazwa); });
    }
    return *m_raport;
}

// Names are matched without regard to case. A name not answered here goes on, in its original
// spelling, to the shared handler.
QVariant TfrmInpWS::frReport1GetValue(const QString& nazwa)
{
    const QString n = nazwa.toUpper();
    const auto pozycja = [this]() {
        // The same choice of table as in DrukPodgladAkcja, so the position belongs to the row
        // being printed. An empty table gives 0, which is neither a sum nor bold.
        db::DataSet* ds = RoundCombo->currentIndex() == 0 ? static_cast<db::DataSet*>(Modul->MemWS) : Modul->MemWSR;
        return ds->Active() && !ds->IsEmpty() ? ds->FieldByName(QStringLiteral("ID_S_SPRPO")).AsInteger() : 0;
    };
    // Modul is tested first because pozycja() uses it unchecked.
    if (n == QLatin1String("JESTSUMA"))
        return Modul && JestSuma(pozycja());
    if (n == QLatin1String("JESTBOLD"))
        return Modul && JestBold(pozycja());
    if (n == QLatin1String("ZAOKRAGLENIE"))
        return RoundCombo->currentIndex();
    if (n == QLatin1String("ZAOKRAGLENIE_TEKST"))
        return TekstZaokragleniaWydruku(RoundCombo->currentText());
    if (n == QLatin1String("CZYSAUWAGI"))
        return CzySaUwagi();
    if (n == QLatin1String("ILEJEDNOSTEK"))
        return edWartosc->text();
    // Answered with empty text, so this name does not reach the shared handler.
    if (n == QLatin1String("SZUKAJS_SPRPOZ"))
        return QString();
    return PodajZmiennaWydruku(nazwa, QStringLiteral("WS"));
}

bool TfrmInpWS::CzySaUwagi() const
{
    if (!Modul || !Modul->MemWS->Active())
        return false;
    const db::MemTable& w = *Modul->MemWS;
    const int pUwagi = w.fieldIndex(QStringLiteral("UWAGI"));
    // Rows are read by index and the cursor stays put, because the report asks for this while its
    // own position depends on the current row. A remark of spaces alone counts as none.
    for (int wiersz = 0; wiersz < w.RecordCount(); ++wiersz)
        if (!w.valueAt(wiersz, pUwagi).toString().trimmed().isEmpty())
            return true;
    return false;
}

// Posts the typed values, loads the template, saves, refreshes the rounded copy if one is shown,
// then registers the data and opens the preview. Each step can end the printout, and the guard
// below cleans up after whichever was reached.
void TfrmInpWS::DrukPodgladAkcja(int rodzaj)
{
    if (!Modul)
        return;
    db::MemTable* w = Modul->MemWS;
    if (!ZapiszRekordy())
        return;
    const int idd = w->IsEmpty() ? 0 : w->FieldByName(QStringLiteral("IDD")).AsInteger();
    struct Koniec {
        TfrmInpWS* f;
        db::MemTable* w;
        int idd;
        // Becomes true only once the controls have been disabled, so an earlier return restores
        // the row but does not enable what was never disabled.
        bool wylaczone = false;
        ~Koniec()
        {
            if (idd != 0)
                w->Locate(QStringLiteral("IDD"), idd);
            if (wylaczone) {
                f->Modul->MemWSR->EnableControls();
                oknosprawozdania::ZakonczWydruk(*f->Modul, QStringLiteral("TfrmInpWS.DrukPodgladAkcja"));
            }
        }
    } koniec{this, w, idd};

    report::Report& r = frReport1();
    // Kind 1 gives qv_frSprWS_epodpis.frf, any other kind qv_frSprWS.frf.
    const QString nazwa = QStringLiteral("qv_frSprWS") + (rodzaj == 1 ? QStringLiteral("_epodpis") : QString()) + QStringLiteral(".frf");
    WczytanySzablon = WersjaObiektuNaDzien(Modul->BazaSlownikow(), nazwa);
    if (!WczytajSzablonWydruku(r, WczytanySzablon))
        return;
    // In a rounded view the sums are taken of rounded rows. In thousands, two rows of 1500.00 are
    // 150000 grosze each, 150000 / 100000 = 1.5, rounded to 2, and their sum prints as 4, not 3.
    db::MemTable* wiersze = RoundCombo->currentIndex() == 0 ? w : Modul->MemWSR;
    bool zapisane = true;
    try {
        // For an approved version, or without the modify right, this writes no rows and the
        // printout goes on.
        ZapiszSprawozdanie(false);
        ZapiszNaglowek();
    } catch (...) {
        zapisane = false;
    }
    // Said also after a save that has told its own failure (a silent abort then): nothing prints.
    if (!zapisane) {
        ZglosBladSzczegoly(QString(), QStringLiteral("Wystąpił błąd w trakcie zapisu danych przed drukowaniem."),
                           QStringLiteral("TfrmInpWS.BtnViewClick"));
        return;
    }
    // A rounded view prints what it shows: the copy is made again from the rows just saved.
    if (RoundCombo->currentIndex() != 0)
        Zaokraglij(RoundCombo->currentIndex());
    Modul->DisableTabele();
    Modul->MemWSR->DisableControls();
    koniec.wylaczone = true;
    oknosprawozdania::KopiujNaglowekWydruku(m_naglowekWydruku, this, QStringLiteral("frdsSpraw"), *Modul->MemSprawozd);
    // One header copy is registered under two names, so a template may use either.
    r.registerDataSet(QStringLiteral("frdsSpraw"), m_naglowekWydruku);
    r.registerDataSet(QStringLiteral("frDBDataSet1"), m_naglowekWydruku);
    r.registerDataSet(QStringLiteral("frdsWS"), wiersze);
    r.registerDataSet(QStringLiteral("frdsUwagi"), Modul->MemUwagi);
    // The page of remarks prints only when the report has one.
    const bool uwagaNaglowka = Modul->MemUwagi->Active() && !Modul->MemUwagi->IsEmpty() &&
                               !Modul->MemUwagi->FieldByName(QStringLiteral("UwagiM1")).AsString().trimmed().isEmpty();
    // One remark is enough, in the header or on a row. The first page is never hidden; all the
    // pages after it follow this answer.
    const bool saUwagi = uwagaNaglowka || CzySaUwagi();
    for (int i = 1; i < int(r.templ().pages().size()); ++i)
        r.templ().setPageVisible(i, saUwagi);
    // Any answer but 1 gives up the preview, though the report has been saved by now; the guard
    // still enables the controls.
    if (UstalAdresata() != 1)
        return;
    m_podglad->Pokaz(&r);
}

// ---- the workbooks -----------------------------------------------------------------------------

void TfrmInpWS::ZapiszMetryke(TEksportXlsx& zeszyt)
{
    ZapiszMetrykeSprawozdania(zeszyt, Modul, Modul->MemSprawozd);
}

void TfrmInpWS::DodajArkusz(TEksportXlsx& zeszyt, const QString& nazwa)
{
    // The returned style is used for every amount in the sheet.
    const int styl = zeszyt.ZacznijArkusz(nazwa, 19, 5, {60, 20});
    ZapiszMetryke(zeszyt);
    // The grid's columns but its ordinal: the name, then the amount.
    zeszyt.NowyWiersz();
    zeszyt.DodajTekst(QStringLiteral("Klasyfikacja wydatków strukturalnych"));
    // Each value is followed by a skipped cell, in the heading and in the rows alike; dropping one
    // of them would shift the amounts from under their heading.
    zeszyt.PominKomorke();
    zeszyt.DodajTekst(QStringLiteral("Kwota wydatków"));
    zeszyt.PominKomorke();
    zeszyt.ZakonczWiersz();
    // Taken from the exact rows and not from the rounded copy, so the workbook holds full amounts
    // whichever view is on the screen. Sum rows are written as they stand, without formulas.
    const db::MemTable& w = *Modul->MemWS;
    const int pNazwa = w.fieldIndex(QStringLiteral("NAZWA"));
    const int pCurr = w.fieldIndex(QStringLiteral("CURR"));
    for (int wiersz = 0; wiersz < w.RecordCount(); ++wiersz) {
        zeszyt.NowyWiersz();
        zeszyt.DodajTekst(w.valueAt(wiersz, pNazwa).toString());
        zeszyt.PominKomorke();
        zeszyt.DodajLiczbeStyl(styl, w.valueAt(wiersz, pCurr).toDouble());
        zeszyt.PominKomorke();
        zeszyt.ZakonczWiersz();
    }
    zeszyt.ZakonczArkusz();
}

void TfrmInpWS::Eksportdoxlsx1Click()
{
    if (!Modul || !Modul->MemSprawozd->Active() || Modul->MemSprawozd->IsEmpty())
        return;
    // The sheet is made from the tables in memory: typed values are posted to them, but nothing is
    // saved to the database here.
    if (!ZapiszRekordy())
        return;
    const int idQv = Modul->MemSprawozd->FieldByName(QStringLiteral("ID_QV")).AsInteger();
    TEksportXlsx zeszyt;
    // The name joins WS, the year and the unit's number: year 2010 and unit 12 give WS201012. The
    // workbook of all units leaves the number out.
    if (!zeszyt.RozpakujSzablon(SzablonZeszytu(), QStringLiteral("WS") + PoleMemMain("ROK") + QString::number(idQv)))
        return;
    QString nazwa;
    Modul->NazwaJednostki(idQv, nazwa);
    // One sheet, named after the unit: a second copy of it would only puzzle the clerk.
    DodajArkusz(zeszyt, nazwa);
    ZapiszZPotwierdzeniem(zeszyt, this);
}

bool TfrmInpWS::EksportujJednostke(TEksportXlsx& zeszyt, int idQv)
{
    // Replaces the contents of the window's tables, so it may be called only where they are
    // restored afterwards, as in EksportujWszystkie. A unit with no version to open gets no sheet.
    if (!Modul->OtworzOstatniaWersje(idQv, QStringLiteral("WS"), 0, 0))
        return false;
    QString nazwa;
    Modul->NazwaJednostki(idQv, nazwa);
    DodajArkusz(zeszyt, nazwa);
    return true;
}

// Borrows the window's own tables to load one unit after another. An EAbort from the save below
// ends the export before those tables are touched.
void TfrmInpWS::EksportujWszystkie()
{
    if (!Modul)
        return;
    // The open report is saved first: the export loads it again from the database when it ends.
    if (Edytowalny())
        OdswiezSprawozdanie();
    TEksportXlsx zeszyt;
    if (!zeszyt.RozpakujSzablon(SzablonZeszytu(), QStringLiteral("WS") + PoleMemMain("ROK")))
        return;
    {
        // While other units' reports sit in the tables nothing may write them back, and their sums
        // are not recomputed; the window's own report returns whatever happens.
        db::MemTable* wiersze = Modul->MemWS;
        struct Przywroc {
            TfrmInpWS* f;
            db::MemTable* wiersze;
            bool tylkoOdczyt, zapisPrzyZamknieciu, gotowy, wstrzymane;
            ~Przywroc()
            {
                // An exception leaving a destructor would end the program, so a failed reload is
                // reported here instead.
                try {
                    f->Modul->WczytajWersje(QStringLiteral("WS"), 0);
                    f->Modul->WczytajSprawozdanie(QStringLiteral("WS"));
                } catch (...) {
                    ZglosWyjatek(QStringLiteral("TfrmInpWS.EksportujWszystkie"));
                }
                // Put back only after the reload, so that it still runs with the table writable
                // and the sums held.
                wiersze->SetReadOnly(tylkoOdczyt);
                f->ZapiszPrzyZamknieciu = zapisPrzyZamknieciu;
                f->Gotowy = gotowy;
                f->Modul->SumyWstrzymane = wstrzymane;
                // Comes last: it returns the grid to the exact view, finds the sum rows of the
                // reloaded report and sets the input state anew from its version.
                f->PoWczytaniuWersji();
            }
        } przywroc{this, wiersze, !wiersze->CanModify(), ZapiszPrzyZamknieciu, Gotowy, Modul->SumyWstrzymane};
        // The guard above has already taken the old values; setting these flags before it would
        // make it restore the wrong ones.
        ZapiszPrzyZamknieciu = false;
        Gotowy = false;
        Modul->SumyWstrzymane = true;
        // An approved version leaves the table read-only, and other units' rows have to be loaded
        // into it.
        wiersze->SetReadOnly(false);
        // Declared after the guard and so destroyed before it: this reading is over when the
        // window's own report is loaded again.
        OdczytJednostekZeszytu odczyt(Modul->BazaSprawozdan());
        // The result is ignored on purpose: a unit without a report is left out and the rest go
        // on.
        for (int id : JednostkiOkresuZeszytu())
            EksportujJednostke(zeszyt, id);
        odczyt.Zakoncz();
    }
    // Outside the block, so the window shows its own report again before the clerk is asked about
    // the file.
    ZapiszZPotwierdzeniem(zeszyt, this);
}
