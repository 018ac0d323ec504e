// The workbook exports of the Rb-27S and Rb-28S windows (the open report, or the main report of
// every unit of the period, one sheet each) and the copy of the grid to the clipboard.

#include "FrmInpDW2QV.h"

#include "FrmInpD2QVPomocnicze.h"

#include "SiatkaKlasyfikacji.h"
#include "dmSprawQV_DW.h"

#include "framework/export/PotwierdzenieZapisu.h"
#include "framework/export/uXlsx.h"
#include "framework/export/uXlsxSprawozdania.h"
#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/store/SeriaOstatnichWersji.h"

#include "core/data/DoSchowka.h"
#include "core/data/MemMain.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"

#include "platform/db/datasets/DisabledControls.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/values/Values.h"
#include "platform/ui/DataGrid.h"

#include <QCoreApplication>
#include <QDir>

using namespace inpd2;

namespace {

// The folder named as the writer's working folder; the writer takes its last part only.
QString FolderXlsxDW(const QString& nazwa)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(nazwa);
}

// The title of the grid column of a field; the field's name when the grid has no such column.
QString TytulKolumnyDW(const ui::DataGrid* grid, const QString& pole)
{
    const int k = grid->columnOfField(pole);
    if (k < 0)
        return pole;
    const QString tytul = grid->column(k).title;
    return tytul.isEmpty() ? pole : tytul;
}

// The controls of the tables told nothing while it lives, then once of what changed meanwhile (the
// chapters' first, then the rows').
struct BezKontrolek {
    db::DisabledControls pozycje;
    db::DisabledControls rozdzialy;
    BezKontrolek(db::MemTable* p, db::MemTable* r) : pozycje(p), rozdzialy(r) {}
};

} // namespace

void TfrmInpDW2QV::DodajArkusz(TEksportXlsx& zeszyt, const QString& nazwa)
{
    zeszyt.NowyArkusz(nazwa.isEmpty() ? QStringLiteral("sheet") + QString::number(zeszyt.LiczbaArkuszy() + 1) : nazwa, 19,
                      m_ustawienia.KolumnyXlsx);
    QList<double> szerokosci{5, 8, 5, 5};
    for (int i = 0; i < 13; ++i)
        szerokosci << 16;
    zeszyt.UstawSzerokosciKolumn(szerokosci);
    zeszyt.ZacznijDane();
    const int styl = zeszyt.StylKsiegowy();
    ZapiszMetrykeSprawozdania(zeszyt, Modul, Modul->MemSprawozd);

    // The titles stand over exactly the cells written, whatever the layout shows.
    static const QStringList kKody{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"), QStringLiteral("PAR4")};
    zeszyt.NowyWiersz();
    for (const QString& pole : kKody + m_ustawienia.KwotyXlsx) {
        zeszyt.DodajTekst(TytulKolumnyDW(SiatkaDanych(), pole));
        zeszyt.PominKomorke();
    }
    zeszyt.ZakonczWiersz();

    // Read by row in the table's order without moving it: every step of a walk would move the
    // chapter table following it and fire the scroll events, most of the sheet's cost.
    db::MemTable& w = *WierszeSprawozdania();
    QList<const db::Field*> kody, kwoty;
    for (const QString& pole : kKody)
        kody << &w.FieldByName(pole);
    for (const QString& pole : m_ustawienia.KwotyXlsx)
        kwoty << &w.FieldByName(pole);
    const int wierszy = w.RecordCount();
    for (int r = 0; r < wierszy; ++r) {
        zeszyt.NowyWiersz();
        for (const db::Field* f : kody) {
            zeszyt.DodajTekst(db::values::asString(w.valueAt(r, f->Index()), f->DataType()).trimmed());
            zeszyt.PominKomorke();
        }
        for (const db::Field* f : kwoty) {
            const QVariant kwota = w.valueAt(r, f->Index());
            if (!db::values::isNull(kwota))
                zeszyt.DodajLiczbeStyl(styl, db::values::asDouble(kwota));
            zeszyt.PominKomorke();
        }
        zeszyt.ZakonczWiersz();
    }
    zeszyt.ZakonczArkusz();
}

void TfrmInpDW2QV::Eksportdoxlsx1Click()
{
    if (!Modul || !Modul->MemSprawozd->Active() || Modul->MemSprawozd->IsEmpty())
        return;
    SiatkaWierszy()->ZapiszRekordy();
    const int idQv = Modul->MemSprawozd->FieldByName(QStringLiteral("ID_QV")).AsInteger();
    TEksportXlsx zeszyt;
    if (!zeszyt.RozpakujSzablon(SzablonZeszytu(), FolderXlsxDW(m_ustawienia.Typ + PoleMemMain("ROK") + QString::number(idQv))))
        return;
    QString nazwa;
    Modul->NazwaJednostki(idQv, nazwa);
    DodajArkusz(zeszyt, nazwa);
    ZapiszZPotwierdzeniem(zeszyt, this);
}

void TfrmInpDW2QV::Eksportwszystkichsprawozda1Click()
{
    if (!Modul)
        return;
    // The open report is saved first: the export reloads it from the database when it ends.
    ZapiszSprawozdanie(false);
    ZapiszNaglowek();
    TEksportXlsx zeszyt;
    if (!zeszyt.RozpakujSzablon(SzablonZeszytu(), FolderXlsxDW(m_ustawienia.Typ + PoleMemMain("ROK"))))
        return;
    {
        // While other units' reports sit in the tables nothing may write them back, mark the form
        // changed or check their amounts; the form's own report returns whatever happens.
        db::MemTable* wiersze = WierszeSprawozdania();
        const bool tylkoOdczyt = !wiersze->CanModify();
        const bool sprawdzajKwoty = dtmInpQV && dtmInpQV->SprawdzajKwoty;
        const bool zapisPrzyZamknieciu = ZapiszPrzyZamknieciu;
        const bool naglowek = ObslugaNaglowka;
        struct Przywroc {
            TfrmInpDW2QV* f;
            db::MemTable* wiersze;
            bool tylkoOdczyt, sprawdzajKwoty, zapisPrzyZamknieciu, naglowek;
            ~Przywroc()
            {
                try {
                    f->Modul->WczytajWersje(f->m_ustawienia.Typ, f->NrCzastkowego);
                    f->OdswiezWidok();
                    f->PrzeladujWiersze(true);
                } catch (...) {
                    ZglosWyjatek(QLatin1String(f->metaObject()->className()) + QStringLiteral(".Eksportwszystkichsprawozda1Click"));
                }
                wiersze->SetReadOnly(tylkoOdczyt);
                if (dtmInpQV)
                    dtmInpQV->SprawdzajKwoty = sprawdzajKwoty;
                f->ZapiszPrzyZamknieciu = zapisPrzyZamknieciu;
                f->ObslugaNaglowka = naglowek;
                f->UstawZmieniony(false);
            }
        } przywroc{this, wiersze, tylkoOdczyt, sprawdzajKwoty, zapisPrzyZamknieciu, naglowek};
        TSiatkaKlasyfikacji::BezObslugiZmian bez(*SiatkaWierszy());
        ZapiszPrzyZamknieciu = false;
        ObslugaNaglowka = false;
        if (dtmInpQV)
            dtmInpQV->SprawdzajKwoty = false;
        wiersze->SetReadOnly(false);
        // The grid and the form learn of the rows once, when the walk is over (before the own
        // report returns); the tables' own events stay as they are at every unit.
        BezKontrolek bezKontrolek{wiersze, Modul->TabelaRozdzialow(m_ustawienia.Typ)};
        OdczytJednostekZeszytu odczyt(Modul->BazaSprawozdan());
        const QList<int> jednostki = JednostkiOkresuZeszytu();
        {
            TdtmSprawQV::SeriaOstatnichWersji seria(Modul, m_ustawienia.Typ, jednostki);
            for (int id : jednostki) {
                // Each unit's main report: its partial reports are in it already.
                if (!Modul->OtworzOstatniaWersje(id, m_ustawienia.Typ, 0, 0))
                    continue;
                QString nazwa;
                Modul->NazwaJednostki(id, nazwa);
                DodajArkusz(zeszyt, nazwa);
            }
        }
        odczyt.Zakoncz();
    }
    ZapiszZPotwierdzeniem(zeszyt, this);
}

// ---- the clipboard ---------------------------------------------------------------------------

void TfrmInpDW2QV::SkopiujZGridaDoSchowkaClick()
{
    ZapiszSprawozdanie(false);
    ZapiszNaglowek();
    try {
        TDoSchowkaDW kopia(SiatkaDanych());
        if (!kopia.NowyWzor2010())
            kopia.KopiujZGrida();
        else if (m_ustawienia.Typ == QLatin1String("D"))
            kopia.KopiujDochody2010();
        else
            kopia.KopiujWydatki2010();
    } catch (const EAbort&) {
        throw;
    } catch (...) {
        ZglosWyjatek(QLatin1String(metaObject()->className()) + QStringLiteral(".SkopiujZGridaDoSchowkaClick"));
    }
}
