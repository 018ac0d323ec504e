/*
 * Reads and writes one INI entry at a time as text, number or switch. The number and switch
 * methods only convert, and go through Text and SetText. Those two touch the file only when its
 * name, the section and the entry are set and within the length limit.
 */
#include "Profile.h"

#include "platform/ini/IniFile.h"

namespace {
// Longer names and values do not fit the profile calls' buffers.
constexpr int DlugoscMaks = 255;

bool Miesci(const QString& tekst)
{
    return tekst.size() <= DlugoscMaks;
}
} // namespace

bool TProfile::Complete() const
{
    return !m_fileName.isEmpty() && !m_section.isEmpty() && !m_entry.isEmpty() && Miesci(m_fileName) &&
           Miesci(m_section) && Miesci(m_entry);
}

QString TProfile::Text()
{
    if (!Complete()) {
        m_last.clear();
        return m_last;
    }
    // The cut covers the default text as well, so the result has at most 255 characters; SetText
    // refuses a longer text instead of cutting it.
    m_last = ini::readString(ini::resolvePath(m_fileName), m_section, m_entry, m_defaultText).left(DlugoscMaks);
    return m_last;
}

bool TProfile::SetText(const QString& text)
{
    if (!Complete() || !Miesci(text))
        return false;
    if (!ini::writeString(ini::resolvePath(m_fileName), m_section, m_entry, text))
        return false;
    m_last = text;
    return true;
}

int TProfile::Value()
{
    const QString tekst = Text();
    bool ok = false;
    const int liczba = tekst.toInt(&ok);
    if (ok)
        return liczba;
    // "yes" gives 1 here, while "abc" or an empty text gives 0.
    return StrToState(tekst) ? 1 : 0;
}

bool TProfile::SetValue(int value)
{
    return SetText(QString::number(value));
}

bool TProfile::State()
{
    return StrToState(Text());
}

bool TProfile::SetState(bool state)
{
    return SetText(StateToStr(state));
}

bool StrToState(const QString& text)
{
    return text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
           text.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1");
}

QString StateToStr(bool state)
{
    return state ? QStringLiteral("True") : QStringLiteral("False");
}
