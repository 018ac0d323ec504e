#pragma once
// Every feature built into the program, registered once at its start: the openers of the main
// window's buttons, the wizards the start calls, the verification of stored reports and the
// functions the print templates call. A report family joins the program by adding its registration
// here; whatever walks the program's windows (its start, the tests) then finds its openers.

void ZarejestrujFunkcjeProgramu();
