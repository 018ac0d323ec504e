#pragma once
// The print buttons of the Rb-31 and Rb-32 windows: "Podgląd" a plain button (no older template
// version to choose), and "E-Podpis" beside it for the signed report's template.

class TfrmInpRb3xQV;

void UstawPrzyciskiWydruku(TfrmInpRb3xQV& forma);
