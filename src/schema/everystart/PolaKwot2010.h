#pragma once
// The amount columns of the report forms of 2010: R14 of the Rb-28S rows, AR14 of their section
// sums, A1P, A1W, A2P, A2W of the sibling's Rb-NDS rows, in the data tables, the buffer tables of
// the server and (at every start) the buffer files of the workstation.

#include "schema/ladder/UpgradeDATA.h"

bool W_R14_NowePole_2010_02_03(KontekstAktualizacji& k);
bool Wsum_AR14_NowePole_2010_02_03(KontekstAktualizacji& k);
bool F_A1P_A2W_NowePola_2010_02_03(KontekstAktualizacji& k);

bool Pdx_BUF_W_R14_NowePole_2010_02_03(KontekstAktualizacji& k);
bool Pdx_BUF_Wsum_AR14_NowePole_2010_02_03(KontekstAktualizacji& k);
bool Pdx_BUF_F_A1P_A2W_NowePola_2010_02_03(KontekstAktualizacji& k);
