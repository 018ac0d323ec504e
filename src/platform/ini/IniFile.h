#pragma once
// Windows-style INI files. Section and key names are compared ignoring letter case; values are read
// as written, without the blanks around them. Comments, blank lines and the order of the lines
// survive every write, and every write goes to the file at once (atomically).
// A file is Windows-1250 unless it says otherwise: one that opens with the UTF-8 byte-order mark, or
// whose bytes beyond ASCII are valid UTF-8 (Polish text in Windows-1250 practically never is), is
// read as UTF-8 and written back so, mark included. A new file is Windows-1250.

#include <QList>
#include <QString>
#include <QStringList>

namespace ini {

// The WIN.INI of this system: $WENDRAL_WININI when set, else win.ini in the user's configuration
// folder "Wendral".
QString winIniPath();
// A file name without a folder ("WIN.INI", "Teravo.ini") lies in the folder of WIN.INI, as Windows
// looks such names up in its own folder; any other path is kept.
QString resolvePath(const QString& fileName);

class IniFile {
public:
    // Reads the file now; a missing file reads as empty.
    explicit IniFile(const QString& fileName);

    const QString& path() const { return m_path; }
    // Reads the file again; false when it exists but cannot be read.
    bool reload();

    // The value of the key, or `defaultValue` when the section or the key is missing.
    QString readString(const QString& section, const QString& key, const QString& defaultValue = QString()) const;
    QStringList sectionNames() const;
    // The keys of the section in file order; empty when the section is missing.
    QStringList keys(const QString& section) const;

    // Each change first reads the file again (another program or computer may have written it),
    // then writes it back whole; the first write creates the file and its folder. False, with the
    // file untouched, when the names or the value cannot be stored or the file cannot be written.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool deleteKey(const QString& section, const QString& key);
    bool deleteSection(const QString& section);

    QString errorString() const { return m_error; }

private:
    enum class Kind { Other, Section, Key };
    enum class Encoding { Windows1250, Utf8, Utf8WithBom };
    struct Line {
        Kind kind = Kind::Other;
        QString text; // the line as it stands in the file
        QString name; // section or key name, trimmed
        QString value; // key value, trimmed
    };

    void decode(const QByteArray& bytes);
    void parse(const QString& content);
    bool save();
    bool failSave(const QString& error);
    int findSection(const QString& section) const;
    int sectionEnd(int header) const;
    int findKey(int header, const QString& key) const;

    QString m_path;
    QList<Line> m_lines;
    QString m_lineEnd = QStringLiteral("\r\n");
    Encoding m_encoding = Encoding::Windows1250;
    QString m_error;
};

QString readString(const QString& fileName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
bool writeString(const QString& fileName, const QString& section, const QString& key, const QString& value);

} // namespace ini
