#pragma once
// What a script reaches of the program: named objects with properties, methods and indexed
// properties. Member names arrive in lower case (the language ignores case); an object answers
// false for a member it does not have, and throws script::ScriptException for a failure.

#include "Value.h"

#include <QString>

#include <memory>
#include <vector>

namespace script {

using Args = std::vector<Value>;

class HostObject {
public:
    virtual ~HostObject() = default;
    virtual QString className() const = 0;
    // A property, or a method called without arguments ("Test.Open", "DataSet.Eof").
    virtual bool getProperty(const QString& name, Value& out) { Q_UNUSED(name); Q_UNUSED(out); return false; }
    virtual bool setProperty(const QString& name, const Value& value) { Q_UNUSED(name); Q_UNUSED(value); return false; }
    virtual bool callMethod(const QString& name, const Args& args, Value& out);
    // An indexed property ("Fields[i]"); an empty name is the default one ("Strings" of a list).
    virtual bool getIndexed(const QString& name, const Args& index, Value& out)
    { Q_UNUSED(name); Q_UNUSED(index); Q_UNUSED(out); return false; }
    virtual bool setIndexed(const QString& name, const Args& index, const Value& value)
    { Q_UNUSED(name); Q_UNUSED(index); Q_UNUSED(value); return false; }
};

using HostObjectPtr = std::shared_ptr<HostObject>;

// Checks the number of arguments of a host method.
void expectArgs(const QString& method, const Args& args, int min, int max);

} // namespace script
