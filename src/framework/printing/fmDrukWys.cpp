/*
 * Builds a small modal dialog that turns a radio-button choice into one call on the data module,
 * and runs it from start to cleanup. The module is created first and lent to the window as a plain
 * pointer, so it must outlive the window. Print errors are handled in the button's handler, while
 * errors from building or showing the dialog are handled in the function that opens it.
 */
#include "framework/printing/fmDrukWys.h"

#include "framework/printing/dmDrukWys.h"

#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/FQutilsKontrolki.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

TfmDrukWysylka::TfmDrukWysylka(TdmDrukWysylka* modul, QWidget* parent) : ui::Dialog(parent), m_modul(modul)
{
    setObjectName(QStringLiteral("fmDrukWysylka"));
    setWindowTitle(QStringLiteral("Wykaz aktualnych sprawozdań"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* uklad = new QVBoxLayout(this);
    rbZwykly = new QRadioButton(QStringLiteral("Zwykły wydruk"), this);
    rbZImportem = new QRadioButton(QStringLiteral("Wydruk z informacjami o imporcie"), this);
    rbZeZnacznikiem = new QRadioButton(QStringLiteral("Wydruk ze znacznikiem"), this);
    // Qt makes the three mutually exclusive because they share this dialog as parent; no button
    // group is needed.
    for (QRadioButton* r : {rbZwykly, rbZImportem, rbZeZnacznikiem})
        uklad->addWidget(r);
    rbZwykly->setChecked(true);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    btnDrukuj = new QPushButton(QStringLiteral("Drukuj"), this);
    btnDrukuj->setDefault(true);
    przyciski->addWidget(btnDrukuj);
    uklad->addLayout(przyciski);
    uklad->setSizeConstraint(QLayout::SetFixedSize);
    connect(btnDrukuj, &QPushButton::clicked, this, &TfmDrukWysylka::btnDrukujClick);
}

void TfmDrukWysylka::btnDrukujClick()
{
    try {
        if (rbZImportem->isChecked())
            m_modul->DrukujZImportem(false);
        else if (rbZeZnacznikiem->isChecked())
            m_modul->DrukujZImportem(true);
        else
            m_modul->DrukujZwykly();
    } catch (const EAbort&) {
        // An abort leaves the dialog open like any other failure, but without a report.
        return;
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TfmDrukWysylka.btnDrukujClick"));
        return;
    }
    accept();
}

bool PokazWykazAktualnych()
{
    // Declared before okno, so stack unwinding also destroys the window first.
    std::unique_ptr<TdmDrukWysylka> modul;
    std::unique_ptr<TfmDrukWysylka> okno;
    try {
        {
            // This scope ends before exec(), so kursor covers only the construction, not the modal
            // loop.
            TZapiszKursor kursor;
            kursor.UstawKlepsydre();
            modul = std::make_unique<TdmDrukWysylka>();
            okno = std::make_unique<TfmDrukWysylka>(modul.get(), QApplication::activeWindow());
        }
        okno->exec();
    } catch (const EAbort&) {
    } catch (...) {
        ZglosWyjatek(QStringLiteral("PokazWykazAktualnych"));
    }
    // The window first: it prints through the module.
    okno.reset();
    modul.reset();
    return true;
}
