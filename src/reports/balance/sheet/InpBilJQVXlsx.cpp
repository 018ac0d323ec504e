// The balance-sheet window's workbooks: the sheet shown, every unit's sheet of the period, and a
// combined sheet with its members' unit sheets, each sheet the grids as shown and the remarks.

#include "reports/balance/sheet/InpBilJQV.h"
#include "reports/balance/sheet/dmSprawQV_Bil.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/export/uXlsx.h"
#include "framework/export/uXlsxSprawozdania.h"

#include "core/errors/ZglosBlad.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DropDownToolButton.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QMenu>

namespace {

// The remarks of layout C, whatever layout the year shows: caption, text field, amount field.
const char* const kUwagiC[][3] = {{"1. Umorzenie wartości niematerialnych i prawnych", "UwagiA1", "UwagiF1"},
                                  {"2. Umorzenie środków trwałych", "UwagiA2", "UwagiF2"},
                                  {"3. Umorzenie pozostałych środków trwałych", "UwagiA3", "UwagiF3"},
                                  {"4. Odpisy aktualizujące środki trwałe", "UwagiA4", "UwagiF4"},
                                  {"5. Odpisy aktualizujące środki trwałe w budowie", "UwagiA5", "UwagiF5"},
                                  {"6. Odpisy aktualizujące wartości niematerialne i prawne", "UwagiA6", "UwagiF6"},
                                  {"7. Odpisy aktualizujące należności", "UwagiA7", "UwagiF7"}};

} // namespace

// Builds the export button. A click on its face does the same as the first menu entry, while the
// arrow beside it opens the menu with the export of all sheets.
void TFrmInpBilJQV::UtworzXlsx()
{
    auto* przycisk = new ui::DropDownToolButton(QStringLiteral("Xlsx"), this);
    btnXlsx = przycisk;
    btnXlsx->setObjectName(QStringLiteral("btnXlsx"));
    btnXlsx->setToolTip(QStringLiteral("Eksport do formatu xlsx"));
    btnXlsx->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnXlsx->setPopupMode(QToolButton::MenuButtonPopup);
    XlsxMenu = new QMenu(this);
    XlsxMenu->setObjectName(QStringLiteral("XlsxMenu"));
    QAction* jedno = XlsxMenu->addAction(QStringLiteral("Eksport do xlsx"));
    jedno->setObjectName(QStringLiteral("Eksportdoxlsx1"));
    QAction* wszystkie = XlsxMenu->addAction(QStringLiteral("Eksport wszystkich sprawozdań"));
    wszystkie->setObjectName(QStringLiteral("Eksportwszystkichsprawozda1"));
    btnXlsx->setMenu(XlsxMenu);
    // The button joins the bar only if the bar is laid out as a box, as addWidget here belongs to
    // QBoxLayout.
    if (auto* pasek = qobject_cast<QBoxLayout*>(Przyciski->layout()))
        pasek->addWidget(btnXlsx);
    connect(btnXlsx, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { Eksportdoxlsx1Click(); }); });
    connect(jedno, &QAction::triggered, this, [this] { WykonajAkcjeOkna([this] { Eksportdoxlsx1Click(); }); });
    connect(wszystkie, &QAction::triggered, this, [this] { WykonajAkcjeOkna([this] { Eksportwszystkichsprawozda1Click(); }); });
}

// Writes one sheet from what the grids and MemUwagi hold at the moment of the call. Whoever
// exports another unit must therefore load it into the window first, as WczytajArkuszJednostki
// does.
void TFrmInpBilJQV::DodajArkusz(TEksportXlsx* zeszyt, const QString& nazwaArkusza)
{
    if (!zeszyt || !ModulBil)
        return;
    const auto wierszy = [](ui::DataGrid* g) { return g->dataSet() && g->dataSet()->Active() ? g->dataSet()->RecordCount() : 0; };
    // The row count is worked out before writing, with a grid that has no open data set counting
    // as 0. An empty name becomes a running one: with two sheets already in the workbook, the new
    // one is sheet3.
    zeszyt->NowyArkusz(nazwaArkusza.isEmpty() ? QStringLiteral("sheet") + QString::number(zeszyt->LiczbaArkuszy() + 1) : nazwaArkusza,
                       wierszy(GridAktywa) + wierszy(GridPasywa) + 17, 5);
    zeszyt->UstawSzerokosciKolumn({80, 16, 16});
    zeszyt->ZacznijDane();
    const int styl = zeszyt->StylKsiegowy();
    ZapiszNaglowekArkuszaPozycji(*zeszyt, Wersje, cbxFlag->currentText());
    // The grids as shown (the rounded tables in złoty or thousands); the writer leaves "U" out.
    zeszyt->ZapiszNaglowkiGrida(GridAktywa);
    zeszyt->ZapiszDaneGrida(GridAktywa, styl);
    zeszyt->NowyWiersz();
    zeszyt->ZakonczWiersz();
    zeszyt->ZapiszNaglowkiGrida(GridPasywa);
    zeszyt->ZapiszDaneGrida(GridPasywa, styl);
    zeszyt->NowyWiersz();
    zeszyt->DodajTekst(QStringLiteral("UWAGI"));
    zeszyt->PominKomorke();
    zeszyt->ZakonczWiersz();
    // A missing, closed or empty remarks table still gives the captions; sa then keeps the field
    // lookups from touching it.
    const db::MemTable* uwagi = ModulBil->MemUwagi;
    const bool sa = uwagi && uwagi->Active() && !uwagi->IsEmpty();
    for (const auto& u : kUwagiC) {
        zeszyt->NowyWiersz();
        zeszyt->DodajTekst(QString::fromUtf8(u[0]));
        zeszyt->PominKomorke();
        zeszyt->PominKomorke();
        // Texts and amounts are written only when present, but the skips between them are made
        // either way, so the calls for each remark keep the same order.
        const db::Field* tekst = sa ? uwagi->FindField(QString::fromLatin1(u[1])) : nullptr;
        if (tekst && !tekst->AsString().isEmpty())
            zeszyt->DodajTekst(tekst->AsString());
        zeszyt->PominKomorke();
        zeszyt->PominKomorke();
        // A null amount writes nothing, while a stored 0 is written as a number.
        if (const db::Field* kwota = sa ? uwagi->FindField(QString::fromLatin1(u[2])) : nullptr; kwota && !kwota->IsNull())
            zeszyt->DodajLiczbeStyl(styl, kwota->AsFloat());
        zeszyt->PominKomorke();
        zeszyt->ZakonczWiersz();
    }
    zeszyt->NowyWiersz();
    zeszyt->DodajTekst(QStringLiteral("Inne uwagi"));
    zeszyt->PominKomorke();
    zeszyt->PominKomorke();
    const db::Field* inne = sa ? uwagi->FindField(QStringLiteral("UwagiM1")) : nullptr;
    if (inne && !inne->AsString().isEmpty())
        zeszyt->DodajTekst(inne->AsString());
    zeszyt->PominKomorke();
    zeszyt->ZakonczWiersz();
    zeszyt->ZakonczArkusz();
}

void TFrmInpBilJQV::Eksportdoxlsx1Click()
{
    EksportujPokazane();
}

// Loads the unit's sheet into the window's own tables and writes it from the grids, so the window
// no longer shows the clerk's sheet afterwards. Eksportwszystkichsprawozda1Click reloads it at the
// end. A unit whose sheet cannot be opened adds nothing to the workbook.
void TFrmInpBilJQV::WczytajArkuszJednostki(const QString& typ, int idQv, TEksportXlsx* zeszyt)
{
    if (!zeszyt || !ModulBil || !ModulBil->OtworzBilans(idQv, typ, 0))
        return;
    QString nazwa;
    ModulBil->NazwaJednostki(idQv, nazwa);
    // Another unit's rows are shown as stored: nothing of theirs is aligned, and nothing is saved.
    m_blokadaWierszy = false;
    WypelnijTabele(ModulBil->TabelaTypu(typ));
    m_blokadaWierszy = true;
    // Rounding works on the rows just filled, so it comes after WypelnijTabele and before the
    // sheet is written. Every unit is exported in the precision the window shows.
    if (Dokladnosc() == 1 || Dokladnosc() == 2)
        WypelnijZaokraglone(Dokladnosc());
    PodlaczSiatki();
    DodajArkusz(zeszyt, nazwa);
}

void TFrmInpBilJQV::EksportujJednostke(TEksportXlsx* zeszyt, int idQv)
{
    WczytajArkuszJednostki(TypSpr, idQv, zeszyt);
}

// Members of a combined sheet are exported as unit sheets, so the type is fixed to BILJ here even
// though the window's own TypSpr is BILL.
void TFrmInpBilJQV::EksportujJednostkeGrupy(TEksportXlsx* zeszyt, int idQv)
{
    WczytajArkuszJednostki(QStringLiteral("BILJ"), idQv, zeszyt);
}

void TFrmInpBilJQV::Eksportwszystkichsprawozda1Click()
{
    // What was typed reaches the store first: the workbook reloads the window's own sheet from it.
    if (!ModulBil || !SprawdzIPrzepisz())
        return;
    // Puts the window's own sheet back once the export has loaded others over it, also after an
    // exception. It is created only after SprawdzIPrzepisz has agreed, so a refusal causes no
    // reload. Its destructor reports errors itself, as letting one out would end the program.
    struct Wczytaj {
        TFrmInpBilJQV& okno;
        ~Wczytaj()
        {
            try {
                okno.WczytajIPokaz();
            } catch (...) {
                ZglosWyjatek(QStringLiteral("TFrmInpBilJQV.Eksportwszystkichsprawozda1Click"));
            }
        }
    } wczytaj{*this};
    // A combined sheet exports its group, any other type all sheets of the period.
    if (TypSpr == QLatin1String("BILL"))
        EksportujGrupe();
    else
        EksportujWszystkie();
}
