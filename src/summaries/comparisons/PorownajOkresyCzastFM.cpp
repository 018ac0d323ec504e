/*
 * Lets the user pick which summary pages to print and whether to limit them to one programme. The
 * caller first sets the two periods, then runs the show step, which opens the programme list for
 * those dates and can refuse the display. The grid shows the list through a data source, and OK
 * reads the choice from the same query. The result stays in public members, to be read after the
 * dialog is accepted.
 */
#include "PorownajOkresyCzastFM.h"

#include "core/data/FQutilsZapytania.h"
#include "core/data/QueryVEK.h"
#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/SzybkieSzukanieFM.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace porownaj_okresy_czast_fm {

// The programmes valid in either period, by name in upper case (the Polish order also where the
// engine's UPPER yields no collation).
QString TekstWyboruCzast(bool serwer)
{
    // Each half is an overlap test: the programme starts no later than the period ends and ends no
    // earlier than it starts, with a null bound counting as open. For a left period from 1 January
    // to 31 March, a programme starting on 15 March with no end is listed, and one that ended on
    // 31 December before it is not, unless the right period matches.
    return QStringLiteral("select S.* from S_SPRCZAST S where "
                          "(((S.DPOCZ is null) or (S.DPOCZ <= :DKON_L)) and ((S.DKON is null)  or (S.DKON >= :DPOCZ_L ))) or "
                          "(((S.DPOCZ is null) or (S.DPOCZ <= :DKON_P)) and ((S.DKON is null)  or (S.DKON >= :DPOCZ_P ))) "
                          "order by UPPER(S.NAZWA)") +
           (serwer ? QString() : QStringLiteral(" COLLATE PXW_PLK"));
}

} // namespace porownaj_okresy_czast_fm

TPorownajOkresyCzastForm::TPorownajOkresyCzastForm(QWidget* parent) : ui::Dialog(parent)
{
    setObjectName(QStringLiteral("PorownajOkresyCzastForm"));
    setWindowTitle(QStringLiteral("Zestawienie analityczno-porównawcze"));
    resize(560, 480);
    auto* uklad = new QVBoxLayout(this);

    GrupaZestawien = new QGroupBox(QStringLiteral(" Wybierz zestawienie: "), this);
    auto* u1 = new QVBoxLayout(GrupaZestawien);
    CheckBoxDRPJ = new QCheckBox(QStringLiteral("Sumarycznie wg paragrafów"), GrupaZestawien);
    CheckBoxDRJ = new QCheckBox(QStringLiteral("Sumarycznie wg rozdziałów"), GrupaZestawien);
    CheckBoxDJ = new QCheckBox(QStringLiteral("Sumarycznie wg działów"), GrupaZestawien);
    CheckBoxJ = new QCheckBox(QStringLiteral("(bez podziałki klasyfikacyjnej)"), GrupaZestawien);
    // One page is ticked from the start, so OK works without touching the page boxes.
    CheckBoxJ->setChecked(true);
    for (QCheckBox* c : {CheckBoxDRPJ, CheckBoxDRJ, CheckBoxDJ, CheckBoxJ})
        u1->addWidget(c);
    uklad->addWidget(GrupaZestawien);

    GrupaParametrow = new QGroupBox(QStringLiteral(" Wybierz parametry zestawienia: "), this);
    auto* u2 = new QVBoxLayout(GrupaParametrow);
    UkryjZeroweCheckBox = new QCheckBox(QStringLiteral("Ukryć pozycje zerowe?"), GrupaParametrow);
    WyborCzastCheckBox = new QCheckBox(QStringLiteral("Wybrany program?"), GrupaParametrow);
    WyborCzastCheckBox->setChecked(true);
    u2->addWidget(UkryjZeroweCheckBox);
    u2->addWidget(WyborCzastCheckBox);
    WyborCzastGrid = new ui::DataGrid(GrupaParametrow);
    WyborCzastGrid->setToolTip(QStringLiteral("Klawisz F3 = Szukaj..."));
    u2->addWidget(WyborCzastGrid, 1);
    uklad->addWidget(GrupaParametrow, 1);

    // The buttons stay centred in the bottom panel whatever its width.
    PanelDolny = new QWidget(this);
    auto* u3 = new QHBoxLayout(PanelDolny);
    buttonOK = new QPushButton(QStringLiteral("OK"), PanelDolny);
    buttonOK->setToolTip(QStringLiteral("ZBIORCZO ZE WSZYSTKICH JEDNOSTEK"));
    buttonAnuluj = new QPushButton(QStringLiteral("Anuluj"), PanelDolny);
    u3->addStretch(1);
    u3->addWidget(buttonOK);
    u3->addWidget(buttonAnuluj);
    u3->addStretch(1);
    uklad->addWidget(PanelDolny);

    WyborCzastQuery = new db::SqlQuery(nullptr, this);
    WyborCzastQuery->SetName(QStringLiteral("WyborCzastQuery"));
    WyborCzastSource = new db::DataSource(WyborCzastQuery, this);
    // Only the connection and the text are set here; the list opens later, when the periods are
    // known. An error is reported and the rest of the window is still built.
    try {
        WyborCzastQuery->Close();
        if (db::Connection* baza = dtmMainQV ? dtmMainQV->DB_QV() : nullptr) {
            WyborCzastQuery->SetConnection(baza);
            WyborCzastQuery->SetSQL(porownaj_okresy_czast_fm::TekstWyboruCzast(baza->isServer()));
        }
    } catch (...) {
        ZglosBlad(QStringLiteral("TPorownajOkresyCzastForm.Create"), QStringLiteral("Błąd w trakcie tworzenia okna opcji wydruku."), true,
                  QString(), true);
    }
    WyborCzastGrid->setDataSource(WyborCzastSource);
    WyborCzastGrid->setColumns({ui::GridColumn::of(QStringLiteral("ID_RACHUNKU"), QStringLiteral("ID rachunku"), 90, true),
                                ui::GridColumn::of(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), 250, true),
                                ui::GridColumn::of(QStringLiteral("NUMER_RACHUNKU"), QStringLiteral("Nr rachunku"), 170, true)});
    WyborCzastGrid->OnKeyDown = [this](ui::DataGrid&, int& key, Qt::KeyboardModifiers) { WyborCzastGridKeyDown(key); };

    connect(buttonOK, &QPushButton::clicked, this, &TPorownajOkresyCzastForm::buttonOKClick);
    connect(buttonAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    // The clicked signal comes from the user's click and not from setChecked, so code that changes
    // the box must also set the grid's state.
    connect(WyborCzastCheckBox, &QCheckBox::clicked, this, &TPorownajOkresyCzastForm::WyborCzastCheckBoxClick);
}

TPorownajOkresyCzastForm::~TPorownajOkresyCzastForm() = default;

QCheckBox* TPorownajOkresyCzastForm::Strona(int i) const
{
    // The order here is the page numbering, and any index outside 0 to 2 gives the last box, so a
    // fifth page needs its own case as well as a wider loop in buttonOKClick.
    switch (i) {
    case 0:
        return CheckBoxDRPJ;
    case 1:
        return CheckBoxDRJ;
    case 2:
        return CheckBoxDJ;
    default:
        return CheckBoxJ;
    }
}

void TPorownajOkresyCzastForm::UstawOkresy(const QString& rokL, const QString& okresL, const QString& rokP, const QString& okresP)
{
    // Only the dates are stored; a list that is already open does not change until
    // OtworzWyborCzast runs again.
    DPoczL = PoczatekOkresu(rokL, okresL);
    DKonL = KoniecOkresu(rokL, okresL);
    DPoczP = PoczatekOkresu(rokP, okresP);
    DKonP = KoniecOkresu(rokP, okresP);
}

bool TPorownajOkresyCzastForm::OtworzWyborCzast()
{
    try {
        // Closing first lets a repeated call bind the new dates and run the query again.
        WyborCzastQuery->Close();
        // A period that has no days (the "initial" row of the left list) binds no date.
        const auto data = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); };
        WyborCzastQuery->ParamByName(QStringLiteral("DPOCZ_L")).SetValue(data(DPoczL));
        WyborCzastQuery->ParamByName(QStringLiteral("DKON_L")).SetValue(data(DKonL));
        WyborCzastQuery->ParamByName(QStringLiteral("DPOCZ_P")).SetValue(data(DPoczP));
        WyborCzastQuery->ParamByName(QStringLiteral("DKON_P")).SetValue(data(DKonP));
        TBladOtwarcia blad;
        blad.ZamienNaDuze = false;
        return OtworzTabele(WyborCzastQuery, &blad);
    } catch (...) {
        ZglosBlad(QStringLiteral("TPorownajOkresyCzastForm.OtworzWyborCzast"), QStringLiteral("Błąd otwarcia listy programów."), true, QString(),
                  true);
        return false;
    }
}

bool TPorownajOkresyCzastForm::FormShow()
{
    // Focus and the default button are set on the first showing only, while the list, the grid
    // state and the choice are renewed each time.
    if (!Pokazane) {
        Pokazane = true;
        buttonOK->setFocus();
        buttonOK->setDefault(true);
    }
    if (!OtworzWyborCzast())
        return false;
    WyborCzastGrid->setEnabled(WyborCzastCheckBox->isChecked());
    // Cancel does not touch this member, so the reset keeps a choice from an earlier showing from
    // remaining after the dialog is cancelled.
    WybranaCzast = -1;
    return true;
}

void TPorownajOkresyCzastForm::buttonOKClick()
{
    // The checks run before accept, and each failed one returns early, so the dialog stays open
    // with its settings for the user to correct.
    bool jakas = false;
    for (int i = 0; i < 4; ++i)
        jakas = jakas || Strona(i)->isChecked();
    if (!jakas) {
        PokazKomunikat(QStringLiteral("Proszę zaznaczyć przynajmniej jedno zestawienie."), 0x1);
        return;
    }
    if (WyborCzastCheckBox->isChecked()) {
        // Nothing to choose from: printing "the chosen programme" would print none.
        if (!WyborCzastQuery->Active() || WyborCzastQuery->IsEmpty()) {
            PokazKomunikat(QStringLiteral("Brak programów do wyboru w wybranych okresach."), 0x1);
            return;
        }
        // The value comes from the query's current row, so the programme chosen is the one the
        // list stands on when OK is pressed.
        WybranaCzast = WyborCzastQuery->FieldByName(QStringLiteral("CZAST")).AsInteger();
    } else {
        WybranaCzast = -1;
    }
    accept();
}

void TPorownajOkresyCzastForm::WyborCzastCheckBoxClick()
{
    // Unticking only disables the grid; the query stays open on its row, and ticking again needs
    // no new opening.
    WyborCzastGrid->setEnabled(WyborCzastCheckBox->isChecked());
}

void TPorownajOkresyCzastForm::WyborCzastGridKeyDown(int& key)
{
    // The key is passed by reference, so a change the search makes to it gets back to the grid's
    // handler.
    SzybkieSzukanieKeyDown(this, WyborCzastGrid, key);
}
