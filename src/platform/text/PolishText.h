#pragma once
// Polish text rules shared by both storage modes: case mapping, the ordering and equality of the
// server's PXW_PLK collation, and the server's LIKE. The SQLite connection registers these
// (db/SqlitePolish.h) so that filters and orderings give the same answers in both modes.

#include <QString>
#include <QStringView>

namespace text {

// Whole-Unicode, one code point for one ("łódź" -> "ŁÓDŹ", "ß" stays). A Windows-1250 character
// keeps itself where its counterpart lies outside the code page (µ), as on the server.
QString upper(QStringView value);
QString lower(QStringView value);

// PXW_PLK ordering: negative, zero or positive. Trailing spaces do not count. Letters first by
// their place in the Polish alphabet over the whole text (a ą b c ć ... z ź ż), and only then,
// letter by letter, lower case before upper case and plain before accented (a A á Á ą Ą b).
// Control characters, space, punctuation and digits come before the letters; the other symbols
// ([ \ ] ^ _ ` { | } ~ and those above ASCII) after them. Characters outside Windows-1250 come
// last, by code point.
int compareCollated(QStringView a, QStringView b);

// PXW_PLK equality is case- and accent-sensitive: equal only when identical but for trailing spaces.
bool equalsCollated(QStringView a, QStringView b);

// The server's LIKE: case-sensitive, '%' any run of characters, '_' exactly one. With an escape
// character (0 for none) the escape may precede only '%', '_' or itself; any other use is an
// invalid pattern: false is returned and *ok (when given) is set to false.
bool likeMatch(QStringView value, QStringView pattern, char32_t escape = 0, bool* ok = nullptr);

} // namespace text
