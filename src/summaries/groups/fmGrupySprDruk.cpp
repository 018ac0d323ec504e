/*
 * Puts the computed group sums out in two ways: as a printed report that reads registered
 * datasets, and as a workbook written cell by cell. Both handlers go by m_typPoliczony, which
 * picks the template for the print and the sheets for the workbook. The print works on copies of
 * the unit rows held in m_jednostkiWydruku, while the workbook walks the datasets it is given and
 * then puts the cursor of the sums back. Exceptions from either way are caught in the click
 * handler that started it.
 */
#include "fmGrupySpr.h"

#include "summaries/groups/PodpisyKolumnGrup.h"
#include "summaries/groups/TabelaJednostek.h"

#include "framework/export/PotwierdzenieZapisu.h"
#include "framework/export/uXlsx.h"
#include "framework/printing/PokazRaport.h"
#include "framework/printing/SzablonyWydrukow.h"

#include "core/data/MemMain.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

namespace fmGrupySprDrukPomocnicze {

// The unit rows shown under their sum, in the order and with the filter the window shows them.
void WierszeJednostek(db::MemTable* jednostki, const QVariant& idPoz, const std::function<void()>& wiersz)
{
    // A missing or closed unit dataset gives no unit rows; the row of the sum itself is written by
    // the caller all the same.
    if (!jednostki || !jednostki->Active())
        return;
    // With a master source the rows are taken to belong to the current sum already, so each one
    // counts; without one IDPOZ picks them. For idPoz 7, rows with IDPOZ 7 call wiersz and the
    // others are passed over. The callback reads the dataset's current row, so it must not move
    // the cursor.
    for (jednostki->First(); !jednostki->Eof(); jednostki->Next())
        if (!jednostki->MasterSource() ? jednostki->FieldByName(QStringLiteral("IDPOZ")).AsInteger() == idPoz.toInt() : true)
            wiersz();
}

} // namespace fmGrupySprDrukPomocnicze

bool TfrmGrupySpr::PrzygotujWydruk(report::Report& raport)
{
    // For the computed type Z the name comes out as sumyjedZ.frf.
    const QString nazwa = QStringLiteral("sumyjed") + m_typPoliczony + QStringLiteral(".frf");
    const QString plik = PlikSzablonu(KatalogSzablonow(), nazwa);
    if (plik.isEmpty()) {
        PokazKomunikat(QStringLiteral("Brak pliku definiującego wydruk ") + QLatin1Char('\r') + QDir(KatalogSzablonow()).filePath(nazwa), 2);
        return false;
    }
    if (!raport.loadTemplate(plik)) {
        PokazKomunikat(QStringLiteral("Błąd odczytu pliku definiującego wydruk ") + QLatin1Char('\r') + plik + QLatin1Char('\r') +
                           raport.templateError().toString(),
                       2);
        return false;
    }
    raport.setOwner(this);
    // Every sum's units, as the grid would show them under it; the templates link them to their
    // sums by IDPOZ. The first page's unit rows print under the first page's sums whichever page is
    // on display.
    const TTabelaJednostek* jednostki[] = {TblSprJed, TblSprJed1, TblSprJed2};
    // Tables and print copies pair by index, so both lists must keep the same order.
    for (int s = 0; s < 3; ++s)
        jednostki[s]->KopiujWszystkieSumy(*m_jednostkiWydruku[s]);
    // The sums go in as the form's own datasets, the units as the copies filled just above.
    raport.registerDataSet(QStringLiteral("frDataSet"), tblSprS);
    raport.registerDataSet(QStringLiteral("frDBDataSet1"), m_jednostkiWydruku[0]);
    raport.registerDataSet(QStringLiteral("frSprS1"), TblSprS1);
    raport.registerDataSet(QStringLiteral("frSprJed1"), m_jednostkiWydruku[1]);
    raport.registerDataSet(QStringLiteral("frSprS2"), TblSprS2);
    raport.registerDataSet(QStringLiteral("frSprJed2"), m_jednostkiWydruku[2]);
    raport.setVariable(QStringLiteral("OPIS_ZESTAWIENIA"), edOpis->text());
    return true;
}

void TfrmGrupySpr::BtnDrukClick()
{
    try {
        report::Report raport;
        if (PrzygotujWydruk(raport))
            PokazRaport(raport, false, 0, raport.initialZoom(), false);
        // Reached also when PrzygotujWydruk returned false at the template, before it filled the
        // copies in this run.
        for (TTabelaJednostek* t : m_jednostkiWydruku)
            t->Close();
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TfrmGrupySpr.BtnDrukClick"));
    }
}

void TfrmGrupySpr::btnXlsxClick()
{
    try {
        TEksportXlsx xlsx;
        // The name joins type, year and period: Z, 24 and a period held as 03 give GrupySprZ2403.
        // A false result ends the export without a further message from here.
        if (!xlsx.RozpakujSzablon(SzablonZeszytu(), QStringLiteral("GrupySpr") + m_typPoliczony + m_rok + m_okres))
            return;
        // The first sheet is named after the type itself. Types Z and N get a second one, ZB or
        // NB, from the next pair of datasets; the third pair takes no part in the workbook.
        ZapiszArkusz(xlsx, m_typPoliczony, tblSprS, TblSprJed);
        if (m_typPoliczony == QLatin1String("Z"))
            ZapiszArkusz(xlsx, QStringLiteral("ZB"), TblSprS1, TblSprJed1);
        else if (m_typPoliczony == QLatin1String("N"))
            ZapiszArkusz(xlsx, QStringLiteral("NB"), TblSprS1, TblSprJed1);
        ZapiszZPotwierdzeniem(xlsx, this);
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TfrmGrupySpr.btnXlsxClick"));
    }
}

// Writes four heading rows, a gap and the column heads, then for each sum a SUMA row, its units
// and a gap. Sum columns start behind ROZWIN and unit columns behind NAZWA, so apart from OPIS the
// fields that follow must run in the same order in both datasets, or amounts land under the wrong
// head.
void TfrmGrupySpr::ZapiszArkusz(TEksportXlsx& xlsx, const QString& arkusz, db::MemTable* sumy, db::MemTable* jednostki)
{
    xlsx.NowyArkusz(arkusz, 19, 5);
    xlsx.ZacznijDane();
    // One PominKomorke closes each cell, so an empty cell is that step alone.
    auto tekst = [&](const QString& t) {
        xlsx.DodajTekst(t);
        xlsx.PominKomorke();
    };
    auto pusta = [&] { xlsx.PominKomorke(); };
    const int styl = xlsx.StylKsiegowy();
    // A null leaves the cell empty instead of writing 0. Types without a case go out as text, so a
    // further numeric type needs its own case to stay a number in the sheet.
    auto wartosc = [&](const db::Field& f) {
        const QVariant v = f.Value();
        if (v.isNull()) {
            pusta();
            return;
        }
        switch (f.DataType()) {
        case db::FieldType::Integer:
        case db::FieldType::LargeInt:
        case db::FieldType::AutoInc: xlsx.DodajCalkowita(f.AsLargeInt()); break;
        case db::FieldType::Float:
            if (styl > 0)
                xlsx.DodajLiczbeStyl(styl, f.AsFloat());
            else
                xlsx.DodajLiczbe(f.AsFloat());
            break;
        default: xlsx.DodajTekst(f.AsString()); break;
        }
        xlsx.PominKomorke();
    };
    const db::MemTable* memMain = BiezacyMemMain();
    // The group of the last computation names the sheet's group.
    const int grupa = cmbGrupy->findData(m_grupa);
    // This moves the combo box in the window too. If the group is no longer listed, findData gives
    // -1 and the heading takes the text now shown.
    if (grupa >= 0)
        cmbGrupy->setCurrentIndex(grupa);
    const QString naglowki[4][2] = {{QStringLiteral("Rok"), QStringLiteral("20") + m_rok},
                                    {QStringLiteral("Okres"), memMain ? memMain->FieldByName(QStringLiteral("OkresNazwa")).AsString() : QString()},
                                    {QStringLiteral("Sprawozdanie"), m_typPoliczony},
                                    {QStringLiteral("Grupa jednostek"), cmbGrupy->currentText()}};
    for (const auto& w : naglowki) {
        xlsx.NowyWiersz();
        tekst(w[0]);
        tekst(w[1]);
        xlsx.ZakonczWiersz();
    }
    xlsx.PominWiersze(1);
    if (!sumy || !sumy->Active() || sumy->FieldCount() == 0) {
        xlsx.ZakonczArkusz();
        return;
    }
    // If ROZWIN is field 3, the columns start at field 4; ROZWIN and the fields before it stay out
    // of the sheet.
    const int poRozwin = sumy->fieldIndex(QStringLiteral("ROZWIN")) + 1;
    const bool maOpis = sumy->FindField(QStringLiteral("OPIS")) != nullptr;
    xlsx.NowyWiersz();
    // The heads in the grid's words, each on one line; the second column holds "SUMA" and the
    // units' names alike.
    const int strona = StronaSum(sumy);
    tekst(PodpisKolumnyArkuszaGrup(m_typPoliczony, strona, QStringLiteral("ID_QV")));
    tekst(QStringLiteral("Nazwa"));
    for (int i = poRozwin; i < sumy->FieldCount(); ++i)
        tekst(PodpisKolumnyArkuszaGrup(m_typPoliczony, strona, sumy->Fields(i).FieldName()));
    xlsx.ZakonczWiersz();
    const int poNazwie = jednostki->fieldIndex(QStringLiteral("NAZWA")) + 1;
    // The loop moves the cursor of the sums, so the place is kept and restored below if it is
    // still valid.
    const db::Bookmark miejsce = sumy->GetBookmark();
    for (sumy->First(); !sumy->Eof(); sumy->Next()) {
        xlsx.NowyWiersz();
        pusta();
        tekst(QStringLiteral("SUMA"));
        for (int i = poRozwin; i < sumy->FieldCount(); ++i)
            wartosc(sumy->Fields(i));
        xlsx.ZakonczWiersz();
        fmGrupySprDrukPomocnicze::WierszeJednostek(jednostki, sumy->FieldByName(QStringLiteral("IDPOZ")).Value(), [&] {
            xlsx.NowyWiersz();
            wartosc(jednostki->FieldByName(QStringLiteral("ID_QV")));
            wartosc(jednostki->FieldByName(QStringLiteral("NAZWA")));
            if (maOpis)
                pusta();
            for (int i = poNazwie; i < jednostki->FieldCount(); ++i)
                wartosc(jednostki->Fields(i));
            xlsx.ZakonczWiersz();
        });
        xlsx.PominWiersze(1);
    }
    if (sumy->BookmarkValid(miejsce))
        sumy->GotoBookmark(miejsce);
    xlsx.ZakonczArkusz();
}
