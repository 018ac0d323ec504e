/*
 * Passes the kind "W" to the base form and accepts a report by asking MaObiekt for one named
 * marker object.
 */
#include "framework/printing/W_FastReportPodgladQV.h"

TFastReportPodglad_W::TFastReportPodglad_W(QWidget* parent) : TFastReportPodgladSkreslForm(QStringLiteral("W"), parent) {}

bool TFastReportPodglad_W::WlasciwyFrf(report::Report* raport)
{
    return MaObiekt(raport, QStringLiteral("FrfZeSkresleniami_W"), QStringLiteral("TFastReportPodglad_W.WlasciwyFrf"));
}
