#pragma once
// The routines of the run-time library the scripts call: strings, numbers, dates, Variants and
// ShowMessage. Arguments marked in `varMask` arrive as references to the caller's variables.

#include "HostObject.h"

#include <functional>

namespace script {

struct LibraryContext {
    const std::function<void(const QString&)>* showMessage = nullptr;
};

struct Builtin {
    const char* name; // lower case
    int minArgs;
    int maxArgs;
    unsigned varMask;
    Value (*fn)(LibraryContext& context, Args& args);
};

// Null when the name is no library routine (lower-case name).
const Builtin* findBuiltin(const QString& name);

// Delphi-style formatting, also for the host.
QString formatText(const QString& format, const std::vector<Value>& args);
QString formatFloat(const QString& format, double value);
QString formatDateTime(const QString& format, double dateTime);

// Writes through a reference argument with the variable's type.
void storeRef(const Value& ref, const Value& value);

} // namespace script
