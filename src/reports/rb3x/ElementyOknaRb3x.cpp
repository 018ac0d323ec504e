/*
 * Builds small controls for report windows, keeping their object names, captions and hints in one
 * place. The tool buttons pass through one local helper, while the sum box and the checkbox are
 * set up directly. Each control becomes a child of the widget passed in, and no signals are
 * connected here, so that is left to the caller. The remaining functions restyle a remark button
 * from a dataset's current row and choose a grid's options.
 */
#include "reports/rb3x/ElementyOknaRb3x.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/db/datasets/Field.h"
#include "platform/ui/FieldBinders.h"

#include <QCheckBox>
#include <QToolButton>

namespace rb3x {

namespace {

QToolButton* Przycisk(QWidget* rodzic, const QString& nazwa, const QString& tekst, const QString& podpowiedz)
{
    auto* b = new QToolButton(rodzic);
    b->setObjectName(nazwa);
    b->setText(tekst);
    b->setToolTip(podpowiedz);
    return b;
}

} // namespace

ui::FieldLineEdit* PoleSumy(QWidget* rodzic, const QString& nazwa, bool tylkoOdczyt, const QString& podpowiedz)
{
    auto* e = new ui::FieldLineEdit(rodzic);
    e->setObjectName(nazwa);
    e->setReadOnly(tylkoOdczyt);
    e->setToolTip(podpowiedz);
    // With click focus only, the Tab key passes over boxes that cannot be typed into.
    if (tylkoOdczyt)
        e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

void UtworzPrzyciskiSortowania(QWidget* rodzic, QToolButton*& poDziale, QToolButton*& poParagrafie)
{
    poDziale = Przycisk(rodzic, QStringLiteral("BtnSortD"), QStringLiteral("DRP"), QStringLiteral("Uporządkowanie wg\r\nDział Rozdział Paragraf"));
    poParagrafie =
        Przycisk(rodzic, QStringLiteral("BtnSortP"), QStringLiteral("PDR"), QStringLiteral("Uporządkowanie wg\r\nParagraf Dział Rozdział "));
}

QCheckBox* UtworzPrzelacznikSum(QWidget* rodzic)
{
    auto* p = new QCheckBox(QStringLiteral("Sumy wprowadzane ręcznie"), rodzic);
    p->setObjectName(QStringLiteral("RxSwitch1"));
    p->setToolTip(QStringLiteral("Sumuj ręcznie"));
    return p;
}

QToolButton* UtworzPrzyciskKopiowania(QWidget* rodzic)
{
    return Przycisk(rodzic, QStringLiteral("RxSpeedButton2"), QStringLiteral("Kopiuj"),
                    QStringLiteral("Kopiuj wyliczone liczby kontrolne i sumy \r\ndla bieżącego rozdziału"));
}

QToolButton* UtworzPrzyciskUwagi(QWidget* rodzic, const QString& nazwa)
{
    return Przycisk(rodzic, nazwa, QStringLiteral("U"), QString());
}

void OznaczUwage(QToolButton* przycisk, const db::DataSet& ds)
{
    // A closed or empty dataset, or one without the field, gives a null pointer and so counts as
    // having no remark.
    const db::Field* pole = ds.Active() && !ds.IsEmpty() ? ds.FindField(QStringLiteral("UWAGI")) : nullptr;
    const bool uwaga = pole && !pole->AsString().trimmed().isEmpty();
    // Setting an empty style removes the colour left by an earlier row. A remark of spaces alone
    // is trimmed to nothing and leaves the button unmarked.
    przycisk->setStyleSheet(uwaga ? QStringLiteral("background-color: olive") : QString());
}

ui::GridOptions OpcjeSiatki(bool edycja)
{
    const ui::GridOptions wspolne = ui::GridOptions(ui::GridOption::Titles) | ui::GridOption::ColLines | ui::GridOption::RowLines |
                                    ui::GridOption::ConfirmDelete | ui::GridOption::CancelOnExit;
    // Editing and RowSelect are alternatives and never set together.
    return edycja ? wspolne | ui::GridOption::Editing : wspolne | ui::GridOption::RowSelect | ui::GridOption::AlwaysShowSelection;
}

} // namespace rb3x
