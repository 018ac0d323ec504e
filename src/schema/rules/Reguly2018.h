#pragma once
// Changes of single rules of the sibling's dictionary S_BLEDY, addressed by report type and
// function name (the Rb-NDS form of 2018). Every statement stands on its own; a failure is ignored.

#include <QString>

namespace db {
class Connection;
}

// Ends every row of the rule on 2017-12-31.
void ZamknijRegule(db::Connection* baza, const QString& typspr, const QString& funkcja);
// Ends the rule and copies its first row under the new name, valid from 2018-01-01.
void KopiujRegule(db::Connection* baza, const QString& typspr, const QString& stara, const QString& nowa);
// Ends the rule and adds its new definition from 2018-01-01; the other columns come from the old row.
void ZastapRegule(db::Connection* baza, const QString& typspr, const QString& stara, const QString& pole,
                  const QString& nowa, const QString& poleopis, const QString& tresc, const QString& wyrazenie,
                  const QString& zaznacz);
