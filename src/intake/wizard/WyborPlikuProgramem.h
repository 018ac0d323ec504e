#pragma once
// The import wizard's file chosen by an outside program when it is shown: the file-repository
// program of the setting CommunicationSrv, else the transfer program ProgFTP when EksportFTP is on.
// Each gets a request file, runs with an argument list (never through a shell) and answers with the
// chosen file's full path as the first line of that same file; the request file is removed
// afterwards in every case.

#include <QString>

struct TKonfiguracja;

// The chosen file's full path, or empty: no program set, the program could not be started, no
// answer, or the answer's first line names no existing file.
//
// The repository program gets "import.xml" (UTF-8) in its own folder, naming this system and the
// signed-in user's row of the users table, and runs in the archives folder (PathArch) with the
// file's path as its argument. The transfer program gets a ".log" file under a fresh random name in
// the temporary folder (PathTemp, on its list of the program's files) holding PathFTP + "|" +
// PathArch, and runs in its own folder with the arguments "2", the file's path and "1".
QString PlikWybranyProgramem(const TKonfiguracja& konfiguracja);
// The same with the program's configuration; empty without one.
QString PlikWybranyProgramem();
