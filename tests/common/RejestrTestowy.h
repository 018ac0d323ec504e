#pragma once
// The user's settings of a test process kept in a folder of their own, so that no suite reads or
// writes the settings of the machine's user.

#include <QSettings>
#include <QTemporaryDir>

namespace rejestr_testowy {

class Rejestr {
public:
    // Points the user scope of QSettings at the folder; false when the folder could not be made.
    bool Ustaw()
    {
        if (!m_folder.isValid())
            return false;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path());
        return true;
    }

private:
    QTemporaryDir m_folder;
};

} // namespace rejestr_testowy
