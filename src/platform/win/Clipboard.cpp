/*
 * Passes plain text to and from the clipboard of the running Qt GUI application.
 */
#include "platform/win/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace win {

void Clipboard::setText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

QString Clipboard::text() { return QGuiApplication::clipboard()->text(); }

} // namespace win
