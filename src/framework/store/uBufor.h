#pragma once
// The buffer view of the report modules: a report read into the import buffer lives in the BUF_
// twins of the working tables, and the ordinary modules and forms show, print and verify it once
// the table names of their queries and tables are rewritten to the twins before they open.
//
// The rewrite works on whole words only, through the delimiters around a name (blanks, a comma, a
// sign before a qualified reference), so QVD2 never matches inside QVD2SUM and a twin, whose "BUF_"
// is glued to the name, is never rewritten again: each rewrite is idempotent. The result is the
// upper-cased text, also where nothing was rewritten. Names in quotes and names that reach the text
// later through a macro are left alone.

#include <QString>

class QObject;

// The working tables that have a buffer twin, and the twins, in the order the rewrite works
// through them; every loop runs over exactly IleTabelBufora entries.
extern const int IleTabelBufora;
extern const char* const TabeleRobocze[];
extern const char* const TabeleBufora[];

// The FROM part of one SQL text rewritten (the part between the first " FROM " and the first
// " WHERE " after it; line breaks become two blanks first).
QString ZamienFromNaBufor(const QString& sql);
// The FROM part, then every blank-bounded name and every qualified reference ("SUM(QVD2.R1)",
// "=QVW2.PAR") over the whole text, sub-queries after WHERE included.
QString ZamienSqlNaBufor(const QString& sql);

// The text of a query as the rewrite reads it: each line ended by CR LF, and a line break after the
// last one unless the text already ends in a blank, so that a name at the end of a line or of the
// text is followed by blanks once the line breaks are replaced.
QString WierszeZapytania(const QString& sql);

// The queries (db::SqlQuery) the form or data module owns, in component order: each text replaced
// by its ZamienFromNaBufor. The queries should be closed: a new text closes a query.
void ZamienZapytaniaFormyNaBufor(QObject* forma);
void ZamienZapytaniaModuluNaBufor(QObject* modul);
// The tables (db::SqlTable) the module owns: each name upper-cased, and a name of the list (with or
// without ".DB") set to its twin. The tables must be closed.
void ZamienTabeleModuluNaBufor(QObject* modul);
