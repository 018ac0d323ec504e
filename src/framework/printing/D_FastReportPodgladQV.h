#pragma once
// The crossing-out preview of the forms of kind "D": the templates that offer it hold an object
// named "FrfZeSkresleniami_D".

#include "framework/printing/FastReportPodgladSkresl.h"

class TFastReportPodglad_D : public TFastReportPodgladSkreslForm {
    Q_OBJECT
public:
    explicit TFastReportPodglad_D(QWidget* parent = nullptr);
    bool WlasciwyFrf(report::Report* raport) override;
};
