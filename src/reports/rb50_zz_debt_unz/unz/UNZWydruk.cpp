// The Rb-UN and Rb-UZ printout (the template of the period, plain or e-signed, in the view chosen)
// and the workbooks (the open report, or the report of every unit of the period, one sheet each).

#include "reports/rb50_zz_debt_unz/unz/UNZ.h"

#include "reports/rb50_zz_debt_unz/unz/UZ_DM.h"
#include "reports/rb50_zz_debt_unz/unz/dmSprawQV_UNZ.h"

#include "framework/export/uXlsx.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/printing/dmDrukQV.h"

#include "core/errors/ZglosBlad.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"

#include <QComboBox>
#include <QLabel>

// ---- the printout ------------------------------------------------------------------------------

void TfrmUNZ::Drukuj(bool ePodpis)
{
    // The frame's print: the template of the period, the addressee, then PoWydruku.
    if (ModulUNZ)
        DrukujSzablon(ePodpis ? SzablonEPodpisu : Szablon, false);
}

void TfrmUNZ::PrzygotujWydruk()
{
    report::Report& r = frReport1();
    // A rounded view prints what it shows: the copy is made again from the rows just saved.
    if (Zaokraglenie() > 0)
        Zaokraglij(Zaokraglenie());
    m_wierszDruku = nullptr;
    for (const auto& [nazwa, tabela] : WybierzDaneWydruku()) {
        r.registerDataSet(nazwa, tabela);
        // The engine moves a data set onto each row it prints: the row the sum marks answer for.
        tabela->AfterScroll = [this](db::DataSet& ds) { m_wierszDruku = &ds; };
    }
    r.registerDataSet(QStringLiteral("frdsUwagi"), ModulUNZ->MemUwagi);
    // The stored amounts by code, for the variables named after a position; a table that cannot
    // be read prints nothing.
    FiltrujDruk();
    if (!OtworzTabeleDruk()) {
        r.templ().clear();
        return;
    }
    // The remarks page only when the report or one of its rows has a remark.
    db::MemTable* uwagi = ModulUNZ->MemUwagi;
    const bool uwagaNaglowka = uwagi->Active() && !uwagi->IsEmpty() &&
                               !uwagi->FieldByName(QStringLiteral("UwagiM1")).AsString().trimmed().isEmpty();
    if (StronaUwag < int(r.templ().pages().size()))
        r.templ().setPageVisible(StronaUwag, uwagaNaglowka || CzySaUwagi());
}

db::DataSet* TfrmUNZ::TabelaDruku() const
{
    if (!ModulUNZ)
        return nullptr;
    if (!dtmDrukQV)
        return ModulUNZ->MemUNZ;
    return TypSpr == QLatin1String("UN") ? static_cast<db::DataSet*>(dtmDrukQV->frUN) : dtmDrukQV->frUZ;
}

void TfrmUNZ::FiltrujDruk()
{
    db::DataSet* druk = TabelaDruku();
    if (!druk || druk == ModulUNZ->MemUNZ || !Wersje || !Wersje->Active() || Wersje->IsEmpty())
        return;
    druk->SetFilter(QStringLiteral("IDSPRAW=") + QString::number(Wersje->FieldByName(QStringLiteral("IDSPRAW")).AsInteger()));
    druk->SetFiltered(true);
}

bool TfrmUNZ::OtworzTabeleDruk()
{
    m_kwotyKodow.clear();
    db::DataSet* druk = TabelaDruku();
    if (!druk)
        return false;
    try {
        if (druk != ModulUNZ->MemUNZ) {
            druk->Close();
            druk->Open();
        }
        const int kod = druk->fieldIndex(QStringLiteral("KOD")), kwota = druk->fieldIndex(QStringLiteral("KWOTA1"));
        for (int w = 0; kod >= 0 && kwota >= 0 && w < druk->RecordCount(); ++w)
            m_kwotyKodow.insert(druk->valueAt(w, kod).toString().trimmed().toUpper(), druk->valueAt(w, kwota));
    } catch (...) {
        ZglosBlad(QStringLiteral("TfrmUNZ.OtworzTabeleDruk"), QStringLiteral("Błąd dostępu do danych dla drukowania."), true, QString(), true);
        return false;
    }
    return true;
}

void TfrmUNZ::ZamknijTabeleDruk()
{
    db::DataSet* druk = TabelaDruku();
    if (!druk || druk == ModulUNZ->MemUNZ)
        return;
    druk->Close();
    druk->SetFiltered(false);
    druk->SetFilter(QString());
}

void TfrmUNZ::DisableTabeleDruku()
{
    if (db::DataSet* druk = TabelaDruku(); druk && druk != ModulUNZ->MemUNZ)
        druk->DisableControls();
}

void TfrmUNZ::EnableTabeleDruku()
{
    if (db::DataSet* druk = TabelaDruku(); druk && druk != ModulUNZ->MemUNZ)
        druk->EnableControls();
}

void TfrmUNZ::DrukPodgladAkcja()
{
    // The print table is read inside the print (PrzygotujWydruk) and closed however it ends.
    DisableTabeleDruku();
    struct Zamknij {
        TfrmUNZ& f;
        ~Zamknij()
        {
            f.EnableTabeleDruku();
            try {
                f.ZamknijTabeleDruk();
            } catch (...) {
                ZglosBlad(QStringLiteral("TfrmUNZ.DrukPodgladAkcja"), QString(), true, QStringLiteral("(ZamknijTabeleDruk)"), true);
            }
        }
    } zamknij{*this};
    TfrmInpRb3xQV::DrukPodgladAkcja();
}

void TfrmUNZ::PoWydruku()
{
    for (const auto& para : WybierzDaneWydruku())
        para.second->AfterScroll = nullptr;
    m_wierszDruku = nullptr;
    NaPierwszyWiersz();
}

QList<QPair<QString, db::MemTable*>> TfrmUNZ::WybierzDaneWydruku() const
{
    if (!ModulUNZ)
        return {};
    return {{QStringLiteral("frds1A"), Zaokraglenie() == 0 ? ModulUNZ->MemUNZ : ModulUNZ->MemUNZR}};
}

bool TfrmUNZ::CzySaUwagi() const
{
    for (const auto& para : WybierzDaneWydruku())
        if (CzySaUwagiW(*para.second))
            return true;
    return false;
}

bool TfrmUNZ::CzySaUwagiW(const db::DataSet& t) const
{
    // Read by row, the cursor and the controls untouched.
    const int p = t.fieldIndex(QStringLiteral("UWAGI"));
    for (int w = 0; p >= 0 && w < t.RecordCount(); ++w)
        if (!t.valueAt(w, p).toString().trimmed().isEmpty())
            return true;
    return false;
}

QVariant TfrmUNZ::KwotaWgKodu(const QString& nazwa) const
{
    return m_kwotyKodow.value(nazwa.left(5).trimmed().toUpper());
}

QVariant TfrmUNZ::frReport1GetValue(const QString& nazwa)
{
    const QVariant wspolna = PodajZmiennaWydruku(nazwa, TypSpr);
    const QString n = nazwa.toUpper();
    // The row being printed: of the data set the engine moved last, else the body's current row.
    const auto kodWiersza = [this]() {
        const db::DataSet* ds = m_wierszDruku ? m_wierszDruku : (ModulUNZ ? ModulUNZ->MemUNZ : nullptr);
        return ds && ds->Active() && !ds->IsEmpty() ? ds->FieldByName(QStringLiteral("KOD")).AsString() : QString();
    };
    if (n == QLatin1String("JESTSUMA"))
        return m_drzewo.JestSuma(kodWiersza());
    if (n == QLatin1String("JESTBOLD"))
        return m_drzewo.JestBold(kodWiersza());
    if (n == QLatin1String("ZAOKRAGLENIE"))
        return Zaokraglenie();
    if (n == QLatin1String("ZAOKRAGLENIE_TEKST"))
        return TekstZaokraglenia();
    if (n == QLatin1String("CZYSAUWAGI"))
        return CzySaUwagi();
    if (n == QLatin1String("OKRES"))
        return Wersje && Wersje->Active() && !Wersje->IsEmpty() ? Wersje->FieldByName(QStringLiteral("OKRES")).Value() : QVariant();
    return WartoscZmiennej(nazwa, wspolna);
}

QVariant TfrmUNZ::WartoscZmiennej(const QString& nazwa, const QVariant& wspolna)
{
    const QVariant kwota = KwotaWgKodu(nazwa);
    return kwota.isValid() ? QVariant(kwota.toDouble()) : wspolna;
}

// ---- the workbooks -----------------------------------------------------------------------------

QList<QPair<QString, ui::DataGrid*>> TfrmUNZ::SekcjeArkusza() const
{
    return {{TytulStr1A->text(), GridStr1A}};
}

void TfrmUNZ::DodajArkusz(TEksportXlsx* zeszyt, const QString& nazwaArkusza)
{
    if (!zeszyt)
        return;
    const QString nazwa = nazwaArkusza.isEmpty() ? QStringLiteral("sheet") + QString::number(zeszyt->LiczbaArkuszy() + 1) : nazwaArkusza;
    // A rounded view of another unit's report (the export of all) is made from its own rows.
    if (Zaokraglenie() > 0)
        Zaokraglij(Zaokraglenie());
    zeszyt->NowyArkusz(nazwa, 19, 8);
    zeszyt->UstawSzerokosciKolumn({80, 16, 16, 16, 16, 16, 16, 16, 16});
    zeszyt->ZacznijDane();
    zeszyt->StylKsiegowy();
    ZapiszMetryke(zeszyt);
    ZapiszSekcjeArkusza(*zeszyt);
    zeszyt->ZakonczArkusz();
}

void TfrmUNZ::ZapiszSekcjeArkusza(TEksportXlsx& zeszyt)
{
    const int styl = zeszyt.StylKsiegowy();
    for (const auto& [tytul, grid] : SekcjeArkusza()) {
        zeszyt.NowyWiersz();
        zeszyt.DodajTekst(tytul);
        zeszyt.ZakonczWiersz();
        zeszyt.ZapiszNaglowkiGrida(grid);
        zeszyt.ZapiszDaneGrida(grid, styl);
    }
}

QString TfrmUNZ::EksportujWszystkie()
{
    // The base saves the open report first and loads it again in its final block.
    const QString folder = TfrmInpRb3xQV::EksportujWszystkie();
    NaPierwszyWiersz();
    return folder;
}

// ---- Rb-UZ -------------------------------------------------------------------------------------

QList<QPair<QString, db::MemTable*>> TfrmUZ::WybierzDaneWydruku() const
{
    if (!ModulStron)
        return {};
    static const char* const nazwy[TdtmUZ::kIleStron] = {"frds1A", "frds1B", "frds2C1", "frds2C2", "frds2C3", "frds2C4"};
    QList<QPair<QString, db::MemTable*>> zbiory;
    for (int s = 0; s < TdtmUZ::kIleStron; ++s)
        zbiory.append({QString::fromLatin1(nazwy[s]), Zaokraglenie() == 0 ? ModulStron->Strony()[s] : ModulStron->Blizniaki()[s]});
    return zbiory;
}

QList<QPair<QString, ui::DataGrid*>> TfrmUZ::SekcjeArkusza() const
{
    QList<QPair<QString, ui::DataGrid*>> sekcje;
    const QList<ui::DataGrid*> gridy = Gridy();
    for (ui::DataGrid* g : gridy) {
        // The title line above the grid on its page.
        const QLabel* tytul = g->parentWidget() ? g->parentWidget()->findChild<QLabel*>() : nullptr;
        sekcje.append({tytul ? tytul->text() : QString(), g});
    }
    return sekcje;
}
