// The workbook exports of the Rb-28NWS window (the open report, or the main report of every unit of
// the period, one sheet each) and the copy of the grid to the clipboard.

#include "FrmInpNWSQV.h"

#include "FrmInpD2QVPomocnicze.h"

#include "SiatkaKlasyfikacjiNWS.h"
#include "dmSprawQV_NWS.h"

#include "framework/export/PotwierdzenieZapisu.h"
#include "framework/export/uXlsx.h"
#include "framework/export/uXlsxSprawozdania.h"
#include "framework/forms/dmInpQV.h"

#include "core/data/DoSchowka.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"

using namespace inpd2;

void TfrmInpNWSQV::DodajArkusz(TEksportXlsx& zeszyt, const QString& nazwa)
{
    zeszyt.NowyArkusz(nazwa.isEmpty() ? QStringLiteral("sheet") + QString::number(zeszyt.LiczbaArkuszy() + 1) : nazwa, 19, 5);
    zeszyt.UstawSzerokosciKolumn({5, 8, 5, 5, 16, 16});
    zeszyt.ZacznijDane();
    const int styl = zeszyt.StylKsiegowy();
    ZapiszMetrykeSprawozdania(zeszyt, Modul, Modul->MemSprawozd);

    // The code cells stand under the columns the grid shows: before the fourth digit came into use
    // its column is neither shown nor written. The sheet keeps the titles this report's workbooks
    // have always had, the paragraph and its fourth digit by their codes' names, which the grid
    // titles in words.
    QStringList kody{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR")};
    QStringList tytuly{QStringLiteral("DZIAŁ"), QStringLiteral("ROZDZIAŁ"), QStringLiteral("PAR")};
    if (CzwartaCyfra) {
        kody << QStringLiteral("PAR4");
        tytuly << QStringLiteral("PAR4");
    }
    tytuly << QStringLiteral("PLAN") << QStringLiteral("WYKONANIE");
    zeszyt.NowyWiersz();
    for (const QString& tytul : tytuly) {
        zeszyt.DodajTekst(tytul);
        zeszyt.PominKomorke();
    }
    zeszyt.ZakonczWiersz();
    db::MemTable& w = *Modul->MemNWS;
    const int n = w.RecordCount();
    for (int wiersz = 0; wiersz < n; ++wiersz) {
        zeszyt.NowyWiersz();
        for (const QString& pole : kody) {
            zeszyt.DodajTekst(w.valueAt(wiersz, w.fieldIndex(pole)).toString().trimmed());
            zeszyt.PominKomorke();
        }
        for (const char* pole : {"R1", "R4"}) {
            const QVariant kwota = w.valueAt(wiersz, w.fieldIndex(QLatin1String(pole)));
            if (!kwota.isNull())
                zeszyt.DodajLiczbeStyl(styl, kwota.toDouble());
            zeszyt.PominKomorke();
        }
        zeszyt.ZakonczWiersz();
    }
    zeszyt.ZakonczArkusz();
}

void TfrmInpNWSQV::Eksportdoxlsx1Click()
{
    if (!Modul || !Modul->MemSprawozd->Active() || Modul->MemSprawozd->IsEmpty())
        return;
    Siatka->ZapiszRekordy();
    const int idQv = Modul->MemSprawozd->FieldByName(QStringLiteral("ID_QV")).AsInteger();
    TEksportXlsx zeszyt;
    if (!zeszyt.RozpakujSzablon(SzablonZeszytu(), QStringLiteral("NWS") + PoleMemMain("ROK") + QString::number(idQv)))
        return;
    QString nazwa;
    Modul->NazwaJednostki(LiczbaMemMain("ID_QV"), nazwa);
    DodajArkusz(zeszyt, nazwa);
    ZapiszZPotwierdzeniem(zeszyt, this);
}

void TfrmInpNWSQV::Eksportwszystkichsprawozda1Click()
{
    if (!Modul || !Siatka)
        return;
    // The open report is saved first: the export loads it again from the database when it ends.
    ZapiszSprawozdanie(false);
    ZapiszNaglowek();
    TEksportXlsx zeszyt;
    if (!zeszyt.RozpakujSzablon(SzablonZeszytu(), QStringLiteral("NWS") + PoleMemMain("ROK")))
        return;
    {
        // While other units' reports sit in the tables nothing may write them back or mark the form
        // changed, and their amounts are not checked; the form's own report returns whatever happens.
        db::MemTable* wiersze = Modul->MemNWS;
        struct Przywroc {
            TfrmInpNWSQV* f;
            db::MemTable* wiersze;
            bool tylkoOdczyt, zapisPrzyZamknieciu, naglowek;
            ~Przywroc()
            {
                try {
                    f->Modul->WczytajWersje(QStringLiteral("NWS"), 0);
                    f->OdswiezWidok();
                    f->PrzeladujWiersze();
                } catch (...) {
                    ZglosWyjatek(QStringLiteral("TfrmInpNWSQV.Eksportwszystkichsprawozda1Click"));
                }
                wiersze->SetReadOnly(tylkoOdczyt);
                f->ZapiszPrzyZamknieciu = zapisPrzyZamknieciu;
                f->ObslugaNaglowka = naglowek;
                f->UstawZmieniony(false);
            }
        } przywroc{this, wiersze, !wiersze->CanModify(), ZapiszPrzyZamknieciu, ObslugaNaglowka};
        TSiatkaKlasyfikacji::BezObslugiZmian bez(*Siatka);
        ZapiszPrzyZamknieciu = false;
        ObslugaNaglowka = false;
        wiersze->SetReadOnly(false);
        OdczytJednostekZeszytu odczyt(Modul->BazaSprawozdan());
        for (int id : JednostkiOkresuZeszytu()) {
            // Each unit's main report: its partial reports are in it already.
            if (!Modul->OtworzOstatniaWersje(id, QStringLiteral("NWS"), 0, 0))
                continue;
            QString nazwa;
            Modul->NazwaJednostki(id, nazwa);
            DodajArkusz(zeszyt, nazwa);
        }
        odczyt.Zakoncz();
    }
    ZapiszZPotwierdzeniem(zeszyt, this);
}

// ---- the clipboard ---------------------------------------------------------------------------

void TfrmInpNWSQV::SkopiujZGridaDoSchowkaClick()
{
    ZapiszSprawozdanie(false);
    ZapiszNaglowek();
    try {
        TDoSchowkaDW kopia(GridD);
        if (kopia.NowyWzor2010())
            kopia.KopiujDochody2010();
        else
            kopia.KopiujZGrida();
    } catch (const EAbort&) {
        throw;
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TfrmInpNWSQV.SkopiujZGridaDoSchowkaClick"));
    }
}
