#pragma once
// The main window's openers of the report dispatch.

void ZarejestrujWysylke();
