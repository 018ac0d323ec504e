#pragma once
// Plain text on the system clipboard.

#include <QString>

namespace win {

class Clipboard {
public:
    static void setText(const QString& text);
    static QString text();
};

} // namespace win
