#pragma once
// The check of typed amounts: one validation handler for every floating-point field of a data set.

#include <functional>

namespace db {
class DataSet;
class Field;
}

// Checks one field holding its new value; a throw (the silent abort after its own message) refuses it.
using ZdarzenieWalidacjiPola = std::function<void(db::Field&)>;

// Gives every floating-point field of the data set the handler; an empty handler takes it away.
// The handler runs when a record is posted, for each such field the edit or insert set, before the
// data set's own BeforePost; a refusal keeps the record in edit with the values typed. It wraps
// the BeforePost in place when called: a BeforePost assigned later replaces the check until this is
// called again. Calling it again changes the handler without wrapping twice.
void UstawOnValidateKwot(db::DataSet& zbior, ZdarzenieWalidacjiPola walidacja);
