/*
 * Reads and edits INI files as a list of lines, so that comments, blank lines and the order of
 * entries outlive an edit. reload() reads the file, decode() settles its encoding and parse()
 * sorts the lines into sections, keys and the rest, which the look-ups then scan. Each writing
 * method reloads first, changes the lines and hands them to save(), which writes the whole file
 * again. The free functions at the end build an IniFile for each call and so read the file every
 * time.
 */
#include "platform/ini/IniFile.h"

#include "platform/text/Ascii.h"
#include "platform/text/Cp1250.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>

namespace ini {

namespace {

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// Names and values that would read back as something else (or break the file's lines) are refused.
bool validSection(const QString& section)
{
    // parse() ends a section name at the first "]", so one inside the name would cut it short.
    return !section.isEmpty() && !hasLineBreak(section) && !section.contains(QLatin1Char(']'));
}

bool validKey(const QString& key)
{
    // Key "a=b" with value "c" would read back as key "a" with value "b=c"; a leading "[" or ";"
    // would turn the line into a section or a comment.
    return !key.isEmpty() && !hasLineBreak(key) && !key.contains(QLatin1Char('=')) &&
           !key.startsWith(QLatin1Char('[')) && !key.startsWith(QLatin1Char(';'));
}

} // namespace

QString winIniPath()
{
    const QString overridden = qEnvironmentVariable("WENDRAL_WININI");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Wendral/win.ini");
}

QString resolvePath(const QString& fileName)
{
    // A name with a slash of either kind is used as it stands. A bare name such as "app.ini" lies
    // in the folder of win.ini, so overriding that path moves these files too.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')))
        return fileName;
    if (sameName(fileName, QStringLiteral("WIN.INI")))
        return winIniPath();
    return QFileInfo(winIniPath()).dir().filePath(fileName);
}

// The result of reload() is not returned here: after a failed read there are no lines, look-ups
// give their defaults and m_error holds the reason.
IniFile::IniFile(const QString& fileName) : m_path(resolvePath(fileName)) { reload(); }

bool IniFile::reload()
{
    m_lines.clear();
    m_error.clear();
    m_encoding = Encoding::Windows1250;
    // A file that does not exist counts as an empty one, which lets the first write create it, in
    // Windows-1250.
    if (m_path.isEmpty() || !QFileInfo::exists(m_path))
        return true;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return false;
    }
    decode(file.readAll());
    return true;
}

void IniFile::decode(const QByteArray& bytes)
{
    static const QByteArray bom = QByteArrayLiteral("\xEF\xBB\xBF");
    if (bytes.startsWith(bom)) {
        m_encoding = Encoding::Utf8WithBom;
        parse(QString::fromUtf8(bytes.mid(bom.size())));
        return;
    }
    // Pure ASCII is the same in both encodings and stays marked as Windows-1250, which then limits
    // what can be written to the file.
    if (!text::isAscii(bytes)) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString content = utf8.decode(bytes);
        // Windows-1250 text rarely forms valid UTF-8: its "ł" is the byte B3, which cannot start a
        // UTF-8 character, so such a file falls through to the conversion below.
        if (!utf8.hasError()) {
            m_encoding = Encoding::Utf8;
            parse(content);
            return;
        }
    }
    parse(text::fromCp1250(bytes));
}

void IniFile::parse(const QString& content)
{
    // Bare "\n" is kept only when no "\r\n" occurs. A mixed file, or one without line breaks, is
    // saved with "\r\n" throughout.
    m_lineEnd = content.contains(QLatin1Char('\n')) && !content.contains(QLatin1String("\r\n"))
                    ? QStringLiteral("\n")
                    : QStringLiteral("\r\n");
    QStringList texts = content.split(QLatin1Char('\n'));
    // A final line break leaves an empty last piece; kept, it would add a blank line at each save.
    if (!texts.isEmpty() && texts.last().isEmpty())
        texts.removeLast();
    for (QString& text : texts) {
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        Line line;
        // The untrimmed text is what save() writes; trimming serves only to recognise the line.
        line.text = text;
        const QString trimmed = text.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            const int close = trimmed.indexOf(QLatin1Char(']'));
            line.kind = Kind::Section;
            // Without a closing bracket the length is -1, which takes the rest of the line: "[abc"
            // names the section "abc".
            line.name = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
        } else if (!trimmed.startsWith(QLatin1Char(';'))) {
            const int equals = trimmed.indexOf(QLatin1Char('='));
            // The first "=" divides the line, so "a=b=c" has the value "b=c". A line with nothing
            // before the "=" is kept as text but is not a key.
            if (equals > 0) {
                line.kind = Kind::Key;
                line.name = trimmed.left(equals).trimmed();
                line.value = trimmed.mid(equals + 1).trimmed();
            }
        }
        m_lines.append(line);
    }
}

// The first section of that name wins, so look-ups do not see the keys of a later one with the
// same name.
int IniFile::findSection(const QString& section) const
{
    const QString name = section.trimmed();
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Kind::Section && sameName(m_lines[i].name, name))
            return i;
    return -1;
}

// Gives the index just past the section's last line, which is the next header or the end of the
// list.
int IniFile::sectionEnd(int header) const
{
    int i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != Kind::Section)
        ++i;
    return i;
}

int IniFile::findKey(int header, const QString& key) const
{
    const QString name = key.trimmed();
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (m_lines[i].kind == Kind::Key && sameName(m_lines[i].name, name))
            return i;
    return -1;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty())
        return defaultValue;
    const int header = findSection(section);
    const int line = header < 0 ? -1 : findKey(header, key);
    return line < 0 ? defaultValue : m_lines[line].value;
}

QStringList IniFile::sectionNames() const
{
    QStringList names;
    for (const Line& line : m_lines)
        if (line.kind == Kind::Section && !names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name);
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    const int header = findSection(section);
    if (header < 0)
        return names;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (m_lines[i].kind == Kind::Key && !names.contains(m_lines[i].name, Qt::CaseInsensitive))
            names.append(m_lines[i].name);
    return names;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    // parse() trims values, so the value is trimmed here too; otherwise the comparison with the
    // stored one below could differ on blanks alone.
    const QString stored = value.trimmed();
    if (!validSection(sectionName) || !validKey(keyName) || hasLineBreak(stored)) {
        m_error = QStringLiteral("Invalid section, key or value for an INI file");
        return false;
    }
    if (m_path.isEmpty()) {
        m_error = QStringLiteral("No INI file name");
        return false;
    }
    // Picks up what others wrote to the file since it was last read; saving the older lines would
    // undo their changes.
    if (!reload())
        return false;

    const int header = findSection(sectionName);
    if (header < 0) {
        // Sets the new section off with a blank line unless the file is empty or already ends in
        // one.
        if (!m_lines.isEmpty() && !m_lines.last().text.trimmed().isEmpty())
            m_lines.append(Line());
        m_lines.append({Kind::Section, QLatin1Char('[') + sectionName + QLatin1Char(']'), sectionName, QString()});
        m_lines.append({Kind::Key, keyName + QLatin1Char('=') + stored, keyName, stored});
        return save();
    }
    const int existing = findKey(header, keyName);
    if (existing >= 0) {
        Line& line = m_lines[existing];
        // An equal value, case included, counts as success without touching the file.
        if (line.value == stored)
            return true;
        // The key keeps the spelling it has in the file, but blanks around "=" are lost: "Key = 1"
        // becomes "Key=2".
        line.text = line.name + QLatin1Char('=') + stored;
        line.value = stored;
        return save();
    }
    // After the section's last key, so that comments and blank lines before the next section stay there.
    int insertAt = header + 1;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (m_lines[i].kind == Kind::Key)
            insertAt = i + 1;
    m_lines.insert(insertAt, {Kind::Key, keyName + QLatin1Char('=') + stored, keyName, stored});
    return save();
}

bool IniFile::deleteKey(const QString& section, const QString& key)
{
    if (!reload())
        return false;
    const int header = findSection(section);
    const int line = header < 0 ? -1 : findKey(header, key);
    // A key that is not there counts as deleted, and the file is not rewritten.
    if (line < 0)
        return true;
    m_lines.removeAt(line);
    return save();
}

bool IniFile::deleteSection(const QString& section)
{
    if (!reload())
        return false;
    bool removed = false;
    // Several sections may share the name, and each removal shifts the indexes, so the search
    // starts afresh until none is left. Comments and blank lines up to the next header go too.
    for (int header = findSection(section); header >= 0; header = findSection(section)) {
        m_lines.erase(m_lines.begin() + header, m_lines.begin() + sectionEnd(header));
        removed = true;
    }
    return removed ? save() : true;
}

bool IniFile::save()
{
    QString content;
    // Every line gets a line end, including a last one that had none in the file.
    for (const Line& line : m_lines)
        content += line.text + m_lineEnd;
    QByteArray bytes;
    if (m_encoding == Encoding::Windows1250) {
        bool representable = true;
        bytes = text::toCp1250(content, &representable);
        // This fails before the file is opened for writing, so its content stays as it was.
        if (!representable)
            return failSave(QStringLiteral("Text not representable in Windows-1250"));
    } else {
        if (m_encoding == Encoding::Utf8WithBom)
            bytes = QByteArrayLiteral("\xEF\xBB\xBF");
        bytes += content.toUtf8();
    }

    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        return failSave(QStringLiteral("Cannot create the folder %1").arg(info.absolutePath()));
    // QSaveFile replaces the target only on commit(), so a write that fails halfway leaves the old
    // content.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return failSave(file.errorString());
    return true;
}

bool IniFile::failSave(const QString& error)
{
    // What is in memory must stay what is in the file.
    reload();
    // Set after reload(), which clears m_error.
    m_error = error;
    return false;
}

QString readString(const QString& fileName, const QString& section, const QString& key, const QString& defaultValue)
{
    return IniFile(fileName).readString(section, key, defaultValue);
}

bool writeString(const QString& fileName, const QString& section, const QString& key, const QString& value)
{
    return IniFile(fileName).writeString(section, key, value);
}

} // namespace ini
