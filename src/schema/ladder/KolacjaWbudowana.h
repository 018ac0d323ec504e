#pragma once
// The embedded file brought to the built-in text collation: a file made by an older program declares
// its text columns (and may declare an index, a trigger or a view) with the program's own Polish
// collation, which no other SQLite tool knows, so no tool can read, count, check or copy them. Every
// such table is rebuilt with the same definition under RTRIM (the same equality), its rows, indexes,
// triggers and generated-key counter kept; other objects that name the collation are made again.
// All of it is one transaction: a start killed in the middle leaves the file as it was, and the next
// start does the whole again. A file without the collation is left untouched.

namespace db {
class Connection;
}

// A failure is thrown (db::Error) after the transaction has been rolled back.
void ZamienKolacjeNaWbudowana(db::Connection* baza);
