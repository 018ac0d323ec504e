#pragma once
// The unit list of every reporting period rebuilt from the register, as the upgrade of an old
// database needs it (the rules of a list row: TJednostkiOkresu). The report placeholders that the
// register's own rebuild makes with it belong to the report module.

namespace db {
class Connection;
}

// Periods from 2003-01-01 on; months are stored with their joined code and sub-period 0. A failure
// raises db::Error (the caller's transaction keeps nothing of it).
void PrzepiszJednostkiDoOkresow(db::Connection* baza);
