#pragma once
// The INI accessor every window shares: whoever uses it sets the file, the section and the key
// before each access. A read of a missing key gives DefaultText; nothing is read or written while
// the file, the section or the key is empty.

#include <QString>

class TProfile {
public:
    TProfile() = default;

    const QString& FileName() const { return m_fileName; }
    void SetFileName(const QString& fileName) { m_fileName = fileName; }
    const QString& Section() const { return m_section; }
    void SetSection(const QString& section) { m_section = section; }
    const QString& Entry() const { return m_entry; }
    void SetEntry(const QString& entry) { m_entry = entry; }
    const QString& DefaultText() const { return m_defaultText; }
    void SetDefaultText(const QString& text) { m_defaultText = text; }

    QString Text();
    // False when the value could not be stored; the last value then stays what it was.
    bool SetText(const QString& text);
    // Text as an integer; a text that is not an integer gives State as 1 or 0.
    int Value();
    bool SetValue(int value);
    bool State();
    bool SetState(bool state);

    // The last value read or successfully written.
    const QString& LastText() const { return m_last; }

private:
    bool Complete() const;

    QString m_fileName = QStringLiteral("WIN.INI");
    QString m_section;
    QString m_entry;
    QString m_defaultText;
    QString m_last;
};

// "TRUE" or "YES" in any letter case, or exactly "1".
bool StrToState(const QString& text);
QString StateToStr(bool state);
