/*
 * Prepares a report and shows it in a modal preview, optionally opening the template editor first;
 * Pokaz runs these steps in order.
 */
#include "framework/printing/FastReportPodglad.h"

#include "framework/printing/PokazRaport.h"

#include "core/errors/Wyjatki.h"

#include "platform/report/PreviewTemplateEditor.h"
#include "platform/report/PreviewWidget.h"
#include "platform/report/Report.h"

#include <QApplication>

void PrzygotujRaport(report::Report& raport)
{
    // Failure becomes an exception, which leaves Pokaz before the preview is shown.
    if (!raport.prepare())
        throw Exception(raport.error());
}

void OtworzEdytorSzablonu(report::Report& raport)
{
    report::PreviewTemplateEditor edytor(raport, QApplication::activeWindow());
    edytor.exec();
}

TFastReportPodgladForm::TFastReportPodgladForm(QWidget* parent) : TFastReportPreviewForm(parent), m_projektant(CzyPrzelacznikFrf())
{
    setMinimumSize(800, 600);
}

void TFastReportPodgladForm::PrzygotujRaport()
{
    ::PrzygotujRaport(*Raport());
    Podglad()->setReport(&Raport()->prepared());
}

void TFastReportPodgladForm::Pokaz(report::Report* raport)
{
    // Trouble closing the progress window must not stop the preview.
    try {
        ZamknijOknoPostepu();
    } catch (...) {
    }
    UstawRaport(raport);
    if (raport) {
        // Editing comes before preparation, so the prepared pages reflect the changed template.
        if (m_projektant)
            OtworzEdytorSzablonu(*raport);
        PrzygotujRaport();
    }
    PokazModalnie();
    if (m_zamykajSygnatariuszy)
        ZamknijSygnatariuszy();
}
