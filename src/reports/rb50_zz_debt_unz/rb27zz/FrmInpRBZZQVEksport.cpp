// The Rb-27ZZ window's workbook: one sheet of the report (METRYKA, the main rows as the grid shows
// them, the supplementary rows A and B as last loaded or saved), and the export of the Rb-27ZZ
// reports of every unit with a plan row of the same budget part.

#include "reports/rb50_zz_debt_unz/rb27zz/FrmInpRBZZQV.h"

#include "reports/rb3x/dmSprawQV_RB.h"

#include "framework/export/uXlsx.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"

void TfrmInpRBZZQV::ZapiszSekcjeArkusza(TEksportXlsx& zeszyt)
{
    const int styl = zeszyt.StylKsiegowy();
    auto tekst = [&zeszyt](const QString& t) {
        zeszyt.DodajTekst(t);
        zeszyt.PominKomorke();
    };
    auto wiersz = [&zeszyt, &tekst](const QString& t) {
        zeszyt.NowyWiersz();
        tekst(t);
        zeszyt.ZakonczWiersz();
    };
    // The grid's visible columns: their field names, then every row in the order shown.
    wiersz(QStringLiteral("Dane"));
    QStringList pola;
    for (int k = 0; k < GridPD->columnCount(); ++k)
        if (GridPD->column(k).visible)
            pola << GridPD->column(k).fieldName;
    zeszyt.NowyWiersz();
    for (const QString& p : pola)
        tekst(p);
    zeszyt.ZakonczWiersz();
    InpRBZZ->DisableControls();
    const db::Bookmark miejsce = InpRBZZ->GetBookmark();
    for (InpRBZZ->First(); !InpRBZZ->Eof(); InpRBZZ->Next()) {
        zeszyt.NowyWiersz();
        for (const QString& p : pola) {
            const db::Field& f = InpRBZZ->FieldByName(p);
            if (f.DataType() == db::FieldType::Float)
                zeszyt.DodajLiczbe(f.AsFloat());
            else
                zeszyt.DodajTekst(f.AsString());
            zeszyt.PominKomorke();
        }
        zeszyt.ZakonczWiersz();
    }
    if (InpRBZZ->BookmarkValid(miejsce))
        InpRBZZ->GotoBookmark(miejsce);
    InpRBZZ->EnableControls();

    // The supplementary rows of the report module, as last loaded or saved.
    TdtmSprawQV_RB* m = ModulRB();
    for (const char* du : {"A", "B"}) {
        wiersz(QStringLiteral("Dane uzupełniające ") + QString::fromLatin1(du));
        const ui::DataGrid* g = *du == 'A' ? GridPDA : GridPDB;
        zeszyt.NowyWiersz();
        for (int k = 0; k < g->columnCount(); ++k)
            if (g->column(k).visible)
                tekst(g->column(k).fieldName);
        zeszyt.ZakonczWiersz();
        if (!m)
            continue;
        db::MemTable& t = *m->MemRBZZdu;
        const int pd = t.fieldIndex(QStringLiteral("DU")), ps = t.fieldIndex(QStringLiteral("STATUS"));
        for (int r = 0; r < t.RecordCount(); ++r) {
            if (t.valueAt(r, pd).toString().trimmed() != QLatin1String(du) || t.valueAt(r, ps).toString().trimmed() != QLatin1String("0"))
                continue;
            zeszyt.NowyWiersz();
            for (const char* p : {"DZIAL", "ROZDZIAL"})
                tekst(t.valueAt(r, t.fieldIndex(QString::fromLatin1(p))).toString().trimmed());
            for (const char* p : {"R2", "R5", "R6"}) {
                zeszyt.DodajLiczbeStyl(styl, t.valueAt(r, t.fieldIndex(QString::fromLatin1(p))).toDouble());
                zeszyt.PominKomorke();
            }
            zeszyt.ZakonczWiersz();
        }
    }
}

QString TfrmInpRBZZQV::EksportujWszystkie()
{
    const QList<QPair<int, int>> jednostki = JednostkiTejCzesci();
    const QString wynik = EksportujZeszyt([this, jednostki](TEksportXlsx& zeszyt) {
        const bool gotowy = Gotowy;
        Gotowy = false;
        struct Przywroc {
            bool& g;
            bool b;
            ~Przywroc() { g = b; }
        } przywroc{Gotowy, gotowy};
        DodajArkuszeJednostek(zeszyt, jednostki, true);
    });
    UstawZmiany(false);
    return wynik;
}
