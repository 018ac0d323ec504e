#pragma once
// The current user's registry key "SOFTWARE\Wendral", kept in the user's settings of the organisation
// "Wendral". Key paths are relative to that key ("Bufor", "Opisowki"; "SOFTWARE\Wendral\Bufor" names the same);
// "\" and "/" both separate subkeys.

#include <QString>

namespace win {

class Registry {
public:
    QString readString(const QString& keyPath, const QString& name, const QString& defaultValue = QString()) const;
    bool contains(const QString& keyPath, const QString& name) const;
    // Writes and flushes at once; false when the settings could not be stored.
    bool writeString(const QString& keyPath, const QString& name, const QString& value);
};

} // namespace win
