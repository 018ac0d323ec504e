#pragma once
// The preview window that shows one report itself: prepares it into its preview and shows it
// modally, opening the template editor first when the program runs with the switch "frf".

#include "framework/printing/FastReportPreview.h"

class TFastReportPodgladForm : public TFastReportPreviewForm {
    Q_OBJECT
public:
    explicit TFastReportPodgladForm(QWidget* parent = nullptr);

    virtual void Pokaz(report::Report* raport);

    bool Projektant() const { return m_projektant; }
    void UstawProjektant(bool projektant) { m_projektant = projektant; }
    bool ZamykajSygnatariuszy() const { return m_zamykajSygnatariuszy; }
    void UstawZamykajSygnatariuszy(bool zamykaj) { m_zamykajSygnatariuszy = zamykaj; }

protected:
    // Prepares the report into the window's preview; a failure raises Exception with the engine's text.
    void PrzygotujRaport();

private:
    bool m_projektant;
    bool m_zamykajSygnatariuszy = true;
};

// Prepares the report; a failure raises Exception with the engine's text.
void PrzygotujRaport(report::Report& raport);
// The template editor, modal, on the report.
void OtworzEdytorSzablonu(report::Report& raport);
