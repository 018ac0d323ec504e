#pragma once
// One key made of several texts, for a look-up or a grouping by more than one value. Each part is
// written after its length, so two keys are equal only when every part is: no character a part
// holds (a separator, a control character) can be read as the end of one part and the start of
// the next.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <utility>

namespace text {

// Appends `part` to `key`: its length, a colon, the part.
void appendKeyPart(QString& key, QStringView part);

// Appends `tag` and `part` as one part: a one-character tag tells kinds of value apart (a null, a
// number, a text) without building the tagged text first.
void appendKeyPart(QString& key, QChar tag, QStringView part);

QString compositeKey(const QStringList& parts);

// A key that also sets an order: the parts joined with '|' first, so that keys sort as their joined
// texts, then their composite key, which keeps apart parts that only join alike ("7|5", "0" and
// "7", "5|0").
using OrderedKey = std::pair<QString, QString>;
OrderedKey orderedKey(const QStringList& parts);

} // namespace text
