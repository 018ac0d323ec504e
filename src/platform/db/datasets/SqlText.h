#pragma once
// Reading SQL texts the way the system writes them: named parameters ":name" and macros "%name",
// both recognised only outside string literals, quoted names and comments.

#include <QMap>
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
QStringList macroNames(const QString& sql);
// Replaces each macro by its value (names compared case-insensitively); unknown macros stay.
QString expandMacros(const QString& sql, const QMap<QString, QString>& values);

} // namespace db::sqltext
