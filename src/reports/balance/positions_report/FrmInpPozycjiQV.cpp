/*
 * Extends the TFrmInpQV entry window for reports kept as position rows, adding a rounding choice,
 * an import button, a remarks page and the group sums. The rows and their grid come from
 * WierszeRaportu and SiatkaRaportu, and the rows may be absent, so the code tests for them.
 * Overrides run the base step first and then treat the position rows the same way. Group summing
 * goes through SumyGrupy, which saves, asks, switches the tables off, calls SumujGrupe and
 * restores the cursor.
 */
#include "reports/balance/positions_report/FrmInpPozycjiQV.h"

#include "reports/balance/positions_report/BilanseDM.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/store/dmSprawQV.h"

#include "core/data/FQutilsEdycja.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/FieldBinders.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TFrmInpPozycjiQV::TFrmInpPozycjiQV(QWidget* parent, bool noweSprawozdanie) : TFrmInpQV(parent), NoweSprawozdanie(noweSprawozdanie) {}

void TFrmInpPozycjiQV::UtworzNarzedzia(QWidget* rodzic)
{
    RoundCombo = new QComboBox(rodzic);
    RoundCombo->setObjectName(QStringLiteral("RoundCombo"));
    // The order of the items is a rule: Zaokraglenie returns the index, and SumyGrupy takes 0 as
    // full grosze.
    RoundCombo->addItems({QStringLiteral("Zaokrąglenie do groszy"), QStringLiteral("Zaokrąglenie do złotych"),
                          QStringLiteral("Zaokrąglenie do tysięcy złotych")});
    btnImpPopRok = new QToolButton(rodzic);
    btnImpPopRok->setObjectName(QStringLiteral("btnImpPopRok"));
    btnImpPopRok->setText(QStringLiteral("Import z poprzedniego roku"));
    btnImpPopRok->setToolTip(QStringLiteral("Import bilansu z poprzedniego roku"));
    PrzyciskSumGrupy = new QToolButton(rodzic);
    PrzyciskSumGrupy->setText(QStringLiteral("Sumy grupy"));
    PrzyciskSumGrupy->setToolTip(
        QStringLiteral("Oblicz i wstaw w odpowiednie pola sumy kwot z jednostek budżetowych wchodzących w skład grupy"));
}

void TFrmInpPozycjiQV::UtworzStroneUwag(QWidget* strona)
{
    auto* opis = new QLabel(
        QStringLiteral("Informacje uzupełniające istotne dla oceny rzetelności i przejrzystości sytuacji finansowej:"), strona);
    opis->setObjectName(QStringLiteral("LblUwagiM1"));
    opis->setWordWrap(true);
    U3Ed = new ui::FieldMemo(strona);
    U3Ed->setObjectName(QStringLiteral("U3Ed"));
    auto* uwagi = new QVBoxLayout(strona);
    uwagi->addWidget(opis);
    uwagi->addWidget(U3Ed, 1);
    // Lets eventFilter see the memo gain focus, which is when a missing remark row is begun.
    U3Ed->installEventFilter(this);
}

// Before the tools are created the answer is 0, the same as for grosze.
int TFrmInpPozycjiQV::Zaokraglenie() const
{
    return RoundCombo ? RoundCombo->currentIndex() : 0;
}

// Without Modul the report does not count as a group's, so the group sums stay disabled.
bool TFrmInpPozycjiQV::CzyGrupa() const
{
    return Modul && CzyGrupaJednostek(Modul->BazaSlownikow());
}

void TFrmInpPozycjiQV::PrzygotujPrzyciski()
{
    PodlaczModulDanych();
    UstalUprawnienia();
    UstawPrzyciski();
}

// The base call must come first, because the state of BtnZakoncz is copied from what it leaves.
// Outside the wizard a single unit sees the group button disabled, while a group does not see the
// import at all.
void TFrmInpPozycjiQV::UstawPrzyciski()
{
    TFrmInpQV::UstawPrzyciski();
    const bool grupa = CzyGrupa();
    PrzyciskSumGrupy->setEnabled(Przyciski->BtnZakoncz->isEnabled() && grupa);
    PrzyciskSumGrupy->setVisible(!ZKreatora);
    btnImpPopRok->setVisible(!grupa && !ZKreatora);
}

void TFrmInpPozycjiQV::OdswiezImport()
{
    const bool grupa = CzyGrupa();
    // isVisibleTo tells whether the button would show with this window, so the answer is right
    // even while the window itself is still hidden.
    btnImpPopRok->setVisible(!grupa && Przyciski->BtnZakoncz->isVisibleTo(this));
    btnImpPopRok->setEnabled(!grupa && Przyciski->BtnZakoncz->isEnabled());
}

void TFrmInpPozycjiQV::UstawFokus()
{
    TFrmInpQV::UstawFokus();
    // Comes after the base call so that the grid ends up with the focus.
    SiatkaRaportu()->setFocus(Qt::OtherFocusReason);
    if (ZrodloWierszy())
        Przyciski->DBNavigator1->setDataSource(ZrodloWierszy());
}

// Pairs with EnableTabele; each call here needs one there, or the rows' controls stay off.
void TFrmInpPozycjiQV::DisableTabele()
{
    TFrmInpQV::DisableTabele();
    if (db::MemTable* w = WierszeRaportu())
        w->DisableControls();
}

void TFrmInpPozycjiQV::EnableTabele()
{
    TFrmInpQV::EnableTabele();
    if (db::MemTable* w = WierszeRaportu())
        w->EnableControls();
}

void TFrmInpPozycjiQV::ZapiszTabeleDanych(bool ZachowajBeforePost)
{
    TFrmInpQV::ZapiszTabeleDanych(ZachowajBeforePost);
    if (!Modul || !WierszeRaportu())
        return;
    // The memo's text must reach UWAGIM1 before the test below, or a remark just typed would look
    // empty and its row would be cancelled. Text of spaces alone counts as empty. An existing
    // remark that was cleared is not in Insert state and is saved as it is.
    U3Ed->commit();
    db::MemTable* uwagi = Modul->MemUwagi;
    // A remark row begun and left empty is not a remark.
    if (uwagi->State() == db::DataSetState::Insert && uwagi->FieldByName(QStringLiteral("UWAGIM1")).AsString().trimmed().isEmpty())
        uwagi->Cancel();
    ZapiszRekordTabeli(uwagi, ZachowajBeforePost);
    ZapiszRekordTabeli(WierszeRaportu(), ZachowajBeforePost);
}

void TFrmInpPozycjiQV::BtnZakonczClick()
{
    // A failed save keeps the window from finishing.
    if (!ZapiszCicho())
        return;
    TFrmInpQV::BtnZakonczClick();
}

bool TFrmInpPozycjiQV::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    // A remark typed into a report without one begins its row.
    if (obiekt == U3Ed && zdarzenie->type() == QEvent::FocusIn && m_edytowalny && Modul) {
        db::MemTable* uwagi = Modul->MemUwagi;
        // Only an empty table in Browse state gets a row, so coming back to the memo does not
        // start a second one. If nothing is typed, ZapiszTabeleDanych cancels it.
        if (uwagi->Active() && uwagi->IsEmpty() && uwagi->State() == db::DataSetState::Browse)
            WykonajAkcjeOkna([uwagi] { uwagi->Append(); });
    }
    // The event is passed on in either case, so the memo still gets its focus.
    return TFrmInpQV::eventFilter(obiekt, zdarzenie);
}

bool TFrmInpPozycjiQV::SumujGrupe()
{
    // The table name is QV followed by the type, so a type ABC would be summed from QVABC.
    return SumujDlaGrupy(WierszeRaportu(), TypSpr, QStringLiteral("QV") + TypSpr);
}

// Runs only while BtnZakoncz is visible and enabled, and changes no sums until the user has
// agreed. `funkcja` is the name under which an error is reported.
void TFrmInpPozycjiQV::SumyGrupy(const QString& funkcja)
{
    db::MemTable* wiersze = WierszeRaportu();
    if (!wiersze)
        return;
    QPushButton* zatwierdz = Przyciski->BtnZakoncz;
    if (!zatwierdz->isVisibleTo(this) || !zatwierdz->isEnabled())
        return;
    // Sums are written only in the grosze view; with another rounding the user is told that the
    // view is for reading.
    if (Zaokraglenie() != 0) {
        KomunikatTylkoPodglad(false);
        return;
    }
    // Pending edits are saved before the question, so they are kept even if the user then
    // declines.
    if (!ZapiszCicho())
        return;
    if (PokazKomunikat(QStringLiteral("Czy uzupełnić sprawozdanie sumami wartości pochodzącymi\r"
                                      "z jednostek budżetowych wchodzących w skład grupy?"),
                       0x8 | 0x20 | 0x800) != mrTak)
        return;
    ui::DataGrid* grid = SiatkaRaportu();
    const int wiersz = WierszGrida(grid);
    // An empty report gives an invalid value, and the search for the row below is then left out.
    const QVariant idd = wiersze->IsEmpty() ? QVariant() : wiersze->FieldByName(QStringLiteral("IDD")).Value();
    bool wstawiono = false;
    {
        TZapiszKursor kursor;
        kursor.UstawKlepsydre();
        DisableTabele();
        try {
            wstawiono = SumujGrupe();
        } catch (...) {
            ZglosBlad(funkcja,
                      QStringLiteral("Błąd w trakcie uzupełniania sprawozdania sumami wartości\r\npochodzącymi z jednostek budżetowych "
                                     "wchodzących w skład grupy."),
                      true, QString(), true);
        }
        // The row is found again while the controls are still off, so the grid does not follow the
        // jump. The grid row noted earlier is handed over once they are on.
        if (idd.isValid())
            wiersze->Locate(QStringLiteral("IDD"), idd);
        EnableTabele();
        KombinacjaAlpejska(grid, wiersz);
    }
    // Stays false when SumujGrupe refused or failed, so success is not announced then.
    if (wstawiono)
        PokazKomunikat(QStringLiteral("Wstawiono w odpowiednie pola sumy kwot z jednostek\r\nbudżetowych wchodzących w skład grupy."),
                       0x4);
}
