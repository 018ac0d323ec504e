/*
 * Rewrites SQL texts in one pass from left to right. scan does the reading for both marker kinds
 * and leaves the decision at each marker to a visitor: the name collectors only look, while
 * toPositional and expandMacros write a replacement and skip the name. orderedValues then pairs
 * the names toPositional noted with values, one for each "?". Macro values are put in unscanned,
 * so parameters inside them are found only if macros are expanded before toPositional.
 */
#include "platform/db/datasets/SqlText.h"

#include "platform/db/connection/DbError.h"

#include <QSet>
#include <QVariantMap>

#include <functional>

namespace db::sqltext {

namespace {

bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Walks the text, handing every marker character found outside literals and comments to the visitor,
// which returns how many characters it consumed (0: copy the character as it is).
QString scan(const QString& sql, QChar marker, const std::function<int(int, QString&)>& visit)
{
    QString out;
    out.reserve(sql.size());
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        // A doubled quote inside a literal stands for the quote itself: in 'it''s :x' the walk
        // goes on past the pair, so :x stays text. An unclosed literal runs to the end of the text
        // and is copied whole.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += sql.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            int j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            out += sql.mid(i, j - i);
            i = j;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            int j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out += sql.mid(i, j - i);
            i = j;
            continue;
        }
        // The name must start with a letter or underscore, so 12:30 is left alone, and a marker
        // right after another is passed over, so neither colon of a::int begins a parameter.
        if (c == marker && i + 1 < n && isNameStart(sql[i + 1]) && (i == 0 || sql[i - 1] != marker)) {
            const int used = visit(i, out);
            if (used > 0) {
                i += used;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

QString nameAt(const QString& sql, int markerPos)
{
    int j = markerPos + 1;
    while (j < sql.size() && isNameChar(sql[j]))
        ++j;
    return sql.mid(markerPos + 1, j - markerPos - 1);
}

// The names after the marker, in the order of their first appearance, each once (any case).
QStringList uniqueNames(const QString& sql, QChar marker)
{
    QStringList names;
    // Case-folded, so that an insert of a hundred columns is not a hundred times a hundred compares.
    QSet<QString> seen;
    scan(sql, marker, [&](int pos, QString&) {
        const QString name = nameAt(sql, pos);
        const QString folded = name.toCaseFolded();
        if (!seen.contains(folded)) {
            seen.insert(folded);
            names << name;
        }
        // 0 makes scan copy the marker and go on; the copy it builds is dropped here.
        return 0;
    });
    return names;
}

} // namespace

QStringList parameterNames(const QString& sql)
{
    return uniqueNames(sql, QLatin1Char(':'));
}

Positional toPositional(const QString& sql)
{
    Positional result;
    result.sql = scan(sql, QLatin1Char(':'), [&](int pos, QString& out) {
        const QString name = nameAt(sql, pos);
        // A repeated name is noted each time: ":a + :b + :a" gives "? + ? + ?" with the order a,
        // b, a.
        result.order << name;
        out += QLatin1Char('?');
        return int(name.size()) + 1;
    });
    return result;
}

QStringList macroNames(const QString& sql)
{
    return uniqueNames(sql, QLatin1Char('%'));
}

QString expandMacros(const QString& sql, const QMap<QString, QString>& values)
{
    QMap<QString, QString> upper;
    // Keys that differ only in case fall together here, and the later one in map order wins.
    for (auto it = values.begin(); it != values.end(); ++it)
        upper.insert(it.key().toUpper(), it.value());
    return scan(sql, QLatin1Char('%'), [&](int pos, QString& out) {
        const QString name = nameAt(sql, pos);
        const auto it = upper.constFind(name.toUpper());
        if (it == upper.constEnd())
            return 0;
        out += it.value();
        return int(name.size()) + 1;
    });
}

QVariantList orderedValues(const Positional& positional, const QVariantMap& parameters)
{
    QVariantList values;
    values.reserve(positional.order.size());
    for (const QString& name : positional.order) {
        auto it = parameters.constBegin();
        // The map is sorted by exact case, so a search in any case has to walk it; of keys equal
        // but for case the first is taken.
        while (it != parameters.constEnd() && it.key().compare(name, Qt::CaseInsensitive) != 0)
            ++it;
        if (it == parameters.constEnd())
            throw Error(QStringLiteral("No value for parameter '%1'").arg(name));
        values << it.value();
    }
    return values;
}

} // namespace db::sqltext
