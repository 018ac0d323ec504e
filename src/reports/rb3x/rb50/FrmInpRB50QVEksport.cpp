// The Rb-50 window's workbook: one sheet of the report, section by section as the tabs show them,
// and the export of the Rb-50 reports of every unit with a plan row of the same budget part.

#include "reports/rb3x/rb50/FrmInpRB50QV.h"

#include "reports/rb3x/dmSprawQV_RB.h"
#include "reports/rb3x/rb50/SekcjeRB50.h"

#include "framework/export/uXlsx.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QTabBar>

void TfrmInpRB50QV::DodajArkusz(TEksportXlsx* zeszyt, const QString& nazwaArkusza)
{
    if (!zeszyt)
        return;
    const QString nazwa = nazwaArkusza.isEmpty() ? QStringLiteral("sheet") + QString::number(zeszyt->LiczbaArkuszy() + 1) : nazwaArkusza;
    zeszyt->NowyArkusz(nazwa, 0, 7);
    zeszyt->UstawSzerokosciKolumn({5, 5, 5, 5, 5, 16, 16});
    zeszyt->ZacznijDane();
    zeszyt->StylKsiegowy();
    ZapiszMetryke(zeszyt);
    ZapiszSekcjeArkusza(*zeszyt);
    zeszyt->ZakonczArkusz();
}

void TfrmInpRB50QV::ZapiszSekcjeArkusza(TEksportXlsx& zeszyt)
{
    const int styl = zeszyt.StylKsiegowy();
    const int pokazana = m_strona;
    struct Przywroc {
        TfrmInpRB50QV& f;
        int strona;
        ~Przywroc()
        {
            if (strona >= 0)
                f.UstawSekcjeStrony(strona);
        }
    } przywroc{*this, pokazana};
    ZapiszTabeleDanych(true);
    // The writer's cells stay in their column until it is passed.
    auto tekst = [&zeszyt](const QString& t) {
        zeszyt.DodajTekst(t);
        zeszyt.PominKomorke();
    };
    auto kwota = [&zeszyt, styl](double k) {
        zeszyt.DodajLiczbeStyl(styl, k);
        zeszyt.PominKomorke();
    };
    for (int strona = 0; strona < PCtrl->count(); ++strona) {
        if (!PCtrl->isTabVisible(strona))
            continue;
        // The income and expenditure sections carry a plan; A and B do not.
        const bool plan = strona <= 5;
        zeszyt.NowyWiersz();
        tekst(PCtrl->tabText(strona));
        zeszyt.ZakonczWiersz();
        UstawSekcjeStrony(strona);
        zeszyt.NowyWiersz();
        for (const char* t : {"Kod", "Dział", "Rozdział", "Par", "Par4"})
            tekst(QString::fromUtf8(t));
        if (plan)
            tekst(QStringLiteral("Plan"));
        else
            zeszyt.PominKomorke();
        tekst(QStringLiteral("Wykonanie"));
        zeszyt.ZakonczWiersz();
        InpRB50->DisableControls();
        const db::Bookmark miejsce = InpRB50->GetBookmark();
        for (InpRB50->First(); !InpRB50->Eof(); InpRB50->Next()) {
            zeszyt.NowyWiersz();
            for (const char* p : {"KOD", "DZIAL", "ROZDZIAL", "PAR", "PAR4"})
                tekst(rb50::TekstPola(*InpRB50, QString::fromLatin1(p)));
            if (plan)
                kwota(InpRB50->FieldByName(QStringLiteral("KW1")).AsFloat());
            else
                zeszyt.PominKomorke();
            kwota(InpRB50->FieldByName(QStringLiteral("KW2")).AsFloat());
            zeszyt.ZakonczWiersz();
        }
        if (InpRB50->BookmarkValid(miejsce))
            InpRB50->GotoBookmark(miejsce);
        InpRB50->EnableControls();
    }
}

QString TfrmInpRB50QV::EksportujWszystkie()
{
    // The units with an Rb-50 plan row of this period and the open report's budget part.
    const QList<QPair<int, int>> jednostki = JednostkiTejCzesci();
    const int strona = m_strona;
    const QString wynik = EksportujZeszyt([this, jednostki](TEksportXlsx& zeszyt) {
        // Other units' reports pass through the tables: nothing of theirs is recomputed or written.
        BezZapisuImportu = true;
        struct Przywroc {
            bool& f;
            ~Przywroc() { f = false; }
        } przywroc{BezZapisuImportu};
        DodajArkuszeJednostek(zeszyt, jednostki, true);
    });
    if (strona >= 0)
        PCtrlChange(strona);
    UstawZmiany(false);
    return wynik;
}
