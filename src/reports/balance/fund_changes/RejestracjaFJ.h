#pragma once
// Registers the family of the statement of changes in the fund (type "FJ", with the filler of a new
// version) and the main window's opener "OtworzInpFJ".

void ZarejestrujZmianyWFunduszu();
