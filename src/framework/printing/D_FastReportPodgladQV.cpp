/*
 * Sets up the preview for kind "D" and accepts a report when MaObiekt finds the marker object.
 */
#include "framework/printing/D_FastReportPodgladQV.h"

TFastReportPodglad_D::TFastReportPodglad_D(QWidget* parent) : TFastReportPodgladSkreslForm(QStringLiteral("D"), parent) {}

bool TFastReportPodglad_D::WlasciwyFrf(report::Report* raport)
{
    return MaObiekt(raport, QStringLiteral("FrfZeSkresleniami_D"), QStringLiteral("TFastReportPodglad_D.WlasciwyFrf"));
}
