/*
 * Runs the registration functions of the program's features one after another, from the first-run
 * wizard to the functions for print templates. It passes them no arguments, keeps no state of its
 * own and looks at no result, so an exception thrown by one call would leave all the later ones
 * unregistered.
 */
#include "FunkcjeProgramu.h"

#include "core/ui/fmStartWiz.h"
#include "dispatch/RejestracjaWysylki.h"
#include "framework/RejestracjaSzkieletu.h"
#include "framework/printing/RejestrujFunkcjeFR.h"
#include "intake/wizard/RejestracjaKreatoraImportu.h"
#include "mainform/MainForm.h"
#include "registers/RejestracjaRejestrow.h"
#include "reports/balance/RejestracjaBilansu.h"
#include "reports/balance/mapping/RejestracjaMapowania.h"
#include "reports/balance/sheet/RejestracjaBilansuJednostkowego.h"
#include "reports/balance/profit_loss/RejestracjaZS.h"
#include "reports/balance/set_verification/RejestracjaWeryfikacjiBilansow.h"
#include "reports/balance/fund_changes/RejestracjaFJ.h"
#include "reports/income_expenditure/RejestracjaDochodowWydatkow.h"
#include "reports/liabilities_receivables/RejestracjaZobowiazanNaleznosci.h"
#include "reports/rb3x/RejestracjaRb3x.h"
#include "reports/rb50_zz_debt_unz/RejestracjaRb50ZzDlugUnz.h"
#include "summaries/RejestracjaZestawien.h"

// Nothing here guards against a second call, which would run every registration again; the caller
// keeps it to once per start.
void ZarejestrujFunkcjeProgramu()
{
    ZarejestrujKreatorPierwszegoUruchomienia();
    ZarejestrujRejestry();
    ZarejestrujOtwieraczeSzkieletu();
    ZarejestrujDochodyWydatki();
    ZarejestrujZobowiazaniaNaleznosci();
    ZarejestrujRb3x();
    ZarejestrujRb50ZzDlugUnz();
    ZarejestrujPozycjeBilansu();
    ZarejestrujMapowanieBilansu();
    ZarejestrujBilansJednostkowy();
    // The bench_zs_sums benchmark makes this call directly, ahead of UtworzModulZS, without going
    // through this function.
    ZarejestrujRachunekZyskowIStrat();
    ZarejestrujWeryfikacjeBilansowZestaw();
    ZarejestrujZmianyWFunduszu();
    ZarejestrujWeryfikacjeSprawozdan();
    ZarejestrujKreatorImportu();
    ZarejestrujZestawienia();
    ZarejestrujWysylke();
    // The print templates call the program's rounding, percentage and null functions.
    RejestrujFunkcjeFR();
}
