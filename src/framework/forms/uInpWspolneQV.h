#pragma once
// Opening and closing a report for the entry forms: the modules an open report needs (the
// entry-support module, the family's report module, the print module and the verification module),
// the choice of the report instance of a type kept per row of the list of reports, the versions,
// the first version made with the user's consent, and their release when the form has closed.
// Also the calling skeleton every entry-form opener follows, and the edit gates it reads.
//
// A routine that cannot or may not open shows its message and abandons the opening with the
// silent abort (EAbort); the skeleton's final block then releases whatever was acquired.

#include "framework/forms/uInpWspolneQVNazwy.h"
#include "framework/forms/uInpWspolneQVOperacje.h"

#include <QString>

#include <functional>
#include <memory>

class QDialog;

namespace db {
class Connection;
class DataSet;
class MemTable;
} // namespace db

// ---- opening and closing -------------------------------------------------------------------
// Opens the report of the type for the current unit and period (MemMain): CZAST the partial report
// (0 the unit's own), PODTYP the row of the list of reports (0 or less: the user chooses). A type
// without a data table returns quietly; a type the opening knows whose family is not built yet
// shows "Ta funkcja programu nie jest jeszcze dostępna." and abandons.
void OtworzSprawozdanie(bool CzyModyfikacja, const QString& TYPSPR, int CZAST, int PODTYP);
// The same for the copy of the report in the buffer slice BUF_ID; it asks nothing and creates
// nothing: a report with no real version abandons silently.
void OtworzSprawozdanieZBufora(int BUF_ID, bool CzyModyfikacja, int CZAST, int PODTYP, const QString& TYPSPR);
// Releases the verification, print and family modules and last the entry-support module.
void ZwolnijModulySprawozdania(const QString& TYPSPR);

// The choice of the report instance from the list of reports of the current unit and period; false
// when the list is empty (with its message) or the choice was cancelled.
bool WybierzPodtyp(const QString& TYPSPR);
// The dialog "Wybierz sprawozdanie do edycji" over the report module's list of reports; true on
// "Ok", the chosen row then current in the list.
bool WybierzSprawozdanieDoEdycji(const QString& TYPSPR);

// Makes the verification module when missing and binds its data sources to the report module's
// memory tables of the type; a failure shows its message and answers false.
bool PodlaczModulWeryfikacji(const QString& TYPSPR);
// The classification look-ups of the report module (only the classification-grid types).
void OtworzSlownikiKlasyfikacji(const QString& TYPSPR);
// The type's data table in the report module in use ("Mem" + type, + "2" for one-letter types),
// nullptr when it has none; ZnajdzTabelePamieci answers it only when it is a memory table.
db::DataSet* ZnajdzTabeleDanych(const QString& TYPSPR);
db::MemTable* ZnajdzTabelePamieci(const QString& TYPSPR);
// Posts a pending edit, edits the current record (or inserts one into an empty data set), sets its
// empty float fields to 0 and posts.
void UzupelnijRekord(db::DataSet* ds);

// ---- edit gates ----------------------------------------------------------------------------
// The current unit's register row valid in the period has Edycja "T".
bool CzyEdycjaJednostki();
// The last register row (by HISTORIA) of the open report's unit valid over the whole current period
// does not have EDYCJA "N"; always true with Wymus, and true when there is no such row.
bool CzyEdycjaWOkresie(bool Wymus);
// The unit chosen on the main window is a group of units in the period's unit list (TYP_QV "G").
bool CzyGrupaJednostek(db::Connection* slowniki);

// ---- the calling skeleton of an entry-form opener --------------------------------------------
// What an opener opens: the type, the partial report, the subtype, and the buffer slice when the
// intake wizard opens a buffered report.
struct OtwarcieSprawozdania {
    QString Typ;
    int Czast = 0;
    int Podtyp = 0;
    bool TrybBufora = false;
    int IdBufora = 0;
};

// What the opened report allows, handed to the family's steps and its form.
struct StanOtwartegoSprawozdania {
    bool CzyModyfikacja = false;   // the modify right, outside the buffer, editable in the period
    bool EdycjaJednostki = false;  // CzyEdycjaJednostki at the opening
    bool TrybBufora = false;
    int IdBufora = 0;
};

// The family's own parts of its opener; all but UtworzFormularz may be empty.
struct KrokiOtwieracza {
    // Pre-conditions, run first under the hourglass; they may change what is opened (a partial
    // report chosen). False ends the opener.
    std::function<bool(OtwarcieSprawozdania&)> WarunkiWstepne;
    // Post-steps after the report is open (a group report recomputed ...); may narrow the rights.
    std::function<void(const OtwarcieSprawozdania&, StanOtwartegoSprawozdania&)> PoOtwarciu;
    // Makes the entry form for the open report; it is shown modally and freed by the skeleton.
    std::function<std::unique_ptr<QDialog>(const OtwarcieSprawozdania&, const StanOtwartegoSprawozdania&)> UtworzFormularz;
    // Reads the closed form before it is freed (the closing value a wizard needs ...).
    std::function<void(QDialog&)> PoZamknieciu;
};

// Runs one entry-form opener: the hourglass, the pre-conditions, the modify right ("Uprawnienia",
// "Modyfikacja", never in the buffer) and the unit's edit flag, the opening from the database or
// the buffer, the period edit gate, the post-steps, the modal form; in a final block the default
// cursor, the form freed and the modules released. A silent abort of the opening skips the rest;
// other exceptions reach the caller after the release. Answers the form's result (exec), or -1
// when no form was shown.
int OtworzFormularzSprawozdania(OtwarcieSprawozdania otwarcie, const KrokiOtwieracza& kroki);
