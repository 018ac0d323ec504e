/*
 * Puts a check button into the preview that decides what the template variable
 * "SKRESLAJ_NIEPOTRZEBNE" answers. While Pokaz runs, the report's variable handler is replaced by
 * one that goes through PodajZmienna, and other names pass on to the handler saved beforehand. A
 * click runs Przelicz, which prepares the report again, so the engine asks for the variable anew.
 */
#include "framework/printing/FastReportPodgladSkresl.h"

#include "core/errors/ZglosBlad.h"

#include "platform/report/PreviewWidget.h"

#include <QToolButton>

TFastReportPodgladSkreslForm::TFastReportPodgladSkreslForm(const QString& rodzaj, QWidget* parent)
    : TFastReportPodgladForm(parent), m_rodzaj(rodzaj)
{
    m_skresl = DodajPrzycisk(QStringLiteral("Niepotrzebne skreśl"), QStringLiteral("Skreśl niepotrzebne"));
    m_skresl->setCheckable(true);
    m_skresl->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The signal is clicked, which setChecked does not emit, so resetting the switch in Pokaz
    // starts no preparation.
    connect(m_skresl, &QToolButton::clicked, this, [this] { Przelicz(); });
}

void TFastReportPodgladSkreslForm::PodajZmienna(const QString& nazwa, QVariant& wartosc)
{
    if (nazwa.toUpper() == QLatin1String("SKRESLAJ_NIEPOTRZEBNE"))
        wartosc = m_skresl->isChecked();
    else if (m_poprzedniHandler)
        wartosc = m_poprzedniHandler(nazwa);
}

void TFastReportPodgladSkreslForm::Przelicz()
{
    if (!Raport())
        return;
    // The page is read before the new preparation and set again after it, so the user stays in
    // place.
    const int strona = Podglad()->currentPage();
    PrzygotujRaport();
    Podglad()->setPage(strona);
}

bool TFastReportPodgladSkreslForm::MaObiekt(report::Report* raport, const QString& obiekt, const QString& funkcja)
{
    try {
        return raport && raport->hasObject(obiekt);
    } catch (...) {
        ZglosWyjatek(funkcja);
        return false;
    }
}

void TFastReportPodgladSkreslForm::Pokaz(report::Report* raport)
{
    if (!raport) {
        TFastReportPodgladForm::Pokaz(raport);
        return;
    }
    // The handler set below captures this window, so it must not stay in the report after the
    // modal showing ends.
    m_poprzedniHandler = raport->variableHandler();
    // The report's own handler comes back whatever happens.
    struct Przywroc {
        report::Report* raport;
        report::VariableHandler& handler;
        ~Przywroc() { raport->setVariableHandler(std::move(handler)); }
    } przywroc{raport, m_poprzedniHandler};
    try {
        raport->setVariableHandler([this](const QString& nazwa) {
            QVariant wartosc;
            PodajZmienna(nazwa, wartosc);
            return wartosc;
        });
        m_skresl->setChecked(false);
        m_skresl->setEnabled(WlasciwyFrf(raport));
    } catch (...) {
        // After a failure the printout is still shown, with the switch off and disabled.
        m_skresl->setChecked(false);
        m_skresl->setEnabled(false);
        ZglosBladKomunikat(QStringLiteral("TFastReportPodgladSkreslForm.Wyswietl"),
                           QStringLiteral("Błąd w trakcie przygotowywania wydruku (opcja skreśleń na wydruku została wyłączona)."));
    }
    TFastReportPodgladForm::Pokaz(raport);
}
