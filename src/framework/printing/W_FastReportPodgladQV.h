#pragma once
// The crossing-out preview of the forms of kind "W": the templates that offer it hold an object
// named "FrfZeSkresleniami_W".

#include "framework/printing/FastReportPodgladSkresl.h"

class TFastReportPodglad_W : public TFastReportPodgladSkreslForm {
    Q_OBJECT
public:
    explicit TFastReportPodglad_W(QWidget* parent = nullptr);
    bool WlasciwyFrf(report::Report* raport) override;
};
