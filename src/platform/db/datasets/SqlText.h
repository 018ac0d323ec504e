#pragma once
// Reading SQL texts the way the system writes them: named parameters ":name" and macros "%name",
// both recognised only outside string literals, quoted names and comments.

#include <QMap>
#include <QVariant>
#include <QString>
#include <QStringList>

namespace db::sqltext {

struct Positional {
    QString sql;            // the text with every parameter replaced by "?"
    QStringList order;      // the parameter name of each "?", in order
};

// Parameter names in the order of their first appearance.
QStringList parameterNames(const QString& sql);
Positional toPositional(const QString& sql);
// The values of the named parameters for the text's "?" in order (names of any case); a name
// without a value throws db::Error.
QVariantList orderedValues(const Positional& positional, const QVariantMap& parameters);
QStringList macroNames(const QString& sql);
// Replaces each macro by its value (names compared case-insensitively); unknown macros stay.
QString expandMacros(const QString& sql, const QMap<QString, QString>& values);

} // namespace db::sqltext
