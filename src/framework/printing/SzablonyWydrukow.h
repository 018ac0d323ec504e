#pragma once
// Print templates: the templates folder, the names the printouts ask for and the safe way from a
// name to its file.

#include <QString>

// The folder of the template files (the configuration's PathFrm); the program's "FRM" data folder
// until the configuration sets it.
QString KatalogSzablonow();
void UstawKatalogSzablonow(const QString& katalog);

// The file of the template in the folder, found regardless of letter case. A name that could leave
// the folder (a separator, "..", a drive) has no file: the names come from the database.
// Empty when there is no such file.
QString PlikSzablonu(const QString& katalog, const QString& nazwa);

// The layout printed for an electronically signed report: "_epodpis" just before ".frf".
QString NazwaZEpodpisem(const QString& nazwa, bool epodpis = true);

// Names of the income and expenditure printouts (all mapped to their dated version before loading).
namespace SzablonWydruku {
inline constexpr auto Rb27S = "qv_frSprD.frf";
inline constexpr auto Rb27SPar = "qv_frSprD_par.frf";
inline constexpr auto Rb27SProcentPlanu = "qv_frSprD_R.frf";
inline constexpr auto Rb27SCsv = "qv_frSprD_csv.frf";
inline constexpr auto Rb27SCzastkowe = "qv_czastdoch.frf";
inline constexpr auto Rb28S = "qv_frSprW.frf";
inline constexpr auto Rb28SPar = "qv_frSprW_par.frf";
inline constexpr auto Rb28SProcentPlanu = "qv_frSprW_R.frf";
inline constexpr auto Rb28SCsv = "qv_frSprW_csv.frf";
inline constexpr auto Rb28SCzastkowe = "qv_czastwy.frf";
inline constexpr auto Rb28NWS = "qv_frSpr_NWS.frf";
inline constexpr auto Rb28NWSPodsumowanieDzialow = "qv_frSpr_Dzial_NWS.frf";
inline constexpr auto Rb28NWSSumyDzialow = "qv_frSpr_Dzia_NWS.frf";
inline constexpr auto Rb28NWSCsv = "qv_frSprNWS_csv.frf";
inline constexpr auto ListaBledow = "qv_frErr.frf";
} // namespace SzablonWydruku
