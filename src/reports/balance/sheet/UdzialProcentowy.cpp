/*
 * Decides from the current row's PROCENTUDZIALU and from Zatwierdzony whether the footer and the
 * two share columns show. The footer has to be set before the columns, as Odswiez does, because
 * UstawKolumny reads whether the footer is hidden. A click on the check box sets the columns
 * alone.
 */
#include "reports/balance/sheet/UdzialProcentowy.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/db/forms/DataSource.h"
#include "platform/ui/DataGrid.h"

#include <QCheckBox>

#include <cmath>

TUdzialProcentowy::TUdzialProcentowy(QWidget* wlasciciel)
    : QObject(wlasciciel), Wlasciciel(wlasciciel)
{
}

void TUdzialProcentowy::PodlaczCheckBox(QCheckBox* pole)
{
    // Drops the former box first, so that only the current one drives the columns.
    if (CheckBox)
        disconnect(CheckBox, nullptr, this, nullptr);
    CheckBox = pole;
    if (CheckBox)
        connect(CheckBox, &QCheckBox::clicked, this, [this] { UstawKolumny(); });
}

double TUdzialProcentowy::Procent() const
{
    return ProcentUdzialu(ZrodloUdzialu);
}

double ProcentUdzialu(const db::DataSource* zrodlo)
{
    db::DataSet* t = zrodlo ? zrodlo->dataSet() : nullptr;
    if (!t || !t->Active() || t->IsEmpty())
        return -1;
    const db::Field* f = t->FindField(QStringLiteral("PROCENTUDZIALU"));
    return f && !f->IsNull() ? f->AsFloat() : -1;
}

void TUdzialProcentowy::UstawPanel()
{
    if (!Panel)
        return;
    bool pokaz = false;
    try {
        const double p = Procent();
        // A share of 50 shows the footer on an open sheet; 100 does not, nor does the -1 that
        // stands for no share.
        pokaz = p >= 0 && std::abs(p - 100.0) > 1e-9 && !Zatwierdzony;
    } catch (...) {
        pokaz = false;
    }
    Panel->setVisible(pokaz);
}

void TUdzialProcentowy::UstawKolumny()
{
    if (!Grid)
        return;
    // isHidden() looks at the footer's own setting, whereas isVisible() would also be false while
    // the window itself is not yet shown.
    const bool pokaz = !Zatwierdzony && Panel && !Panel->isHidden() && CheckBox && CheckBox->isChecked();
    for (int i = 0; i < Grid->columnCount(); ++i) {
        const QString pole = Grid->column(i).fieldName.toUpper();
        if (pole == QLatin1String("SPOCZUDZIAL") || pole == QLatin1String("SKONUDZIAL"))
            Grid->setColumnVisible(i, pokaz);
    }
    DopasujSzerokosc();
}

void TUdzialProcentowy::Odswiez()
{
    UstawPanel();
    UstawKolumny();
}

void TUdzialProcentowy::DopasujSzerokosc()
{
    if (Grid && DopasujKolumny)
        DopasujKolumny(*Grid);
}
