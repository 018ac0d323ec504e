/*
 * Supplies the default for method calls on host objects and the argument count check for host
 * methods.
 */
#include "HostObject.h"

#include "ScriptError.h"

namespace script {

// With no arguments, a call falls back to getProperty().
bool HostObject::callMethod(const QString& name, const Args& args, Value& out)
{
    return args.empty() && getProperty(name, out);
}

void expectArgs(const QString& method, const Args& args, int min, int max)
{
    if (int(args.size()) < min)
        throw ScriptException(QStringLiteral("Not enough actual parameters for '%1'").arg(method));
    if (int(args.size()) > max)
        throw ScriptException(QStringLiteral("Too many actual parameters for '%1'").arg(method));
}

} // namespace script
