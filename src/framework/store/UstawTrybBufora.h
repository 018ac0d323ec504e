#pragma once
// The buffer mode of the modules that show a report: on, they read the BUF_ twins of the report
// tables with the workstation's slice; off, the main tables.

// Switches the report module in use (dtmSprawAkt), the print module and the verification module,
// each when it exists.
void UstawTrybBufora(bool wlacz);
