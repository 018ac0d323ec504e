#pragma once
// The preview window with the switch "Skreśl niepotrzebne": templates that offer it cross out what
// does not apply when the variable "SKRESLAJ_NIEPOTRZEBNE" is true.

#include "framework/printing/FastReportPodglad.h"

#include "platform/report/Report.h"

class TFastReportPodgladSkreslForm : public TFastReportPodgladForm {
    Q_OBJECT
public:
    explicit TFastReportPodgladSkreslForm(const QString& rodzaj, QWidget* parent = nullptr);

    void Pokaz(report::Report* raport) override;
    virtual void PodajZmienna(const QString& nazwa, QVariant& wartosc);
    // Prepares the shown report again, with the switch's present value.
    virtual void Przelicz();
    virtual bool WlasciwyFrf(report::Report* raport) = 0;

    QToolButton* PrzyciskSkreslen() const { return m_skresl; }
    const QString& Rodzaj() const { return m_rodzaj; }

protected:
    // True when some page of the report's template holds the named object; a failure is reported
    // under the routine's name and answers false.
    static bool MaObiekt(report::Report* raport, const QString& obiekt, const QString& funkcja);

private:
    QToolButton* m_skresl;
    QString m_rodzaj;
    report::VariableHandler m_poprzedniHandler;
};
