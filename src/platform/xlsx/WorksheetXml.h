#pragma once
// The worksheet and shared-strings parts of a package: read into a Sheet, written from one. Within
// a worksheet only `dimension`, `cols` and `sheetData` are written anew; its other elements are kept
// as the sheet was read.

#include "platform/xlsx/PackageXml.h"
#include "platform/xlsx/Workbook.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QSet>
#include <QXmlStreamAttributes>

namespace xlsx::worksheet {

extern const QString kMainNs;
extern const QString kRelNs;
extern const QString kProlog;

// The attributes as written (` name="value"` each), those named in skip left out.
QString attributesText(const QXmlStreamAttributes& attributes, const QSet<QString>& skip);
QString numberText(double value);

// The texts of a shared-strings part; rich runs are joined, phonetic hints left out.
QStringList readSharedStrings(const QByteArray& data);
bool readWorksheet(const QByteArray& data, const QStringList& shared, Sheet& sheet, QString* error);

// Collects the texts of the shared-strings part as the sheets are written.
class SharedStrings {
public:
    int indexOf(const QString& text)
    {
        ++m_count;
        const auto it = m_index.constFind(text);
        if (it != m_index.cend())
            return it.value();
        const int index = int(m_strings.size());
        m_strings.append(text);
        m_index.insert(text, index);
        return index;
    }
    QByteArray write() const
    {
        QString out = kProlog
            + QStringLiteral("<sst xmlns=\"%1\" count=\"%2\" uniqueCount=\"%3\">").arg(kMainNs).arg(m_count).arg(m_strings.size());
        for (const QString& s : m_strings)
            out += QStringLiteral("<si>") + textElement(s) + QStringLiteral("</si>");
        out += QStringLiteral("</sst>");
        return out.toUtf8();
    }
    static QString textElement(const QString& s)
    {
        const bool keepSpaces = !s.isEmpty() && (s.front().isSpace() || s.back().isSpace());
        return (keepSpaces ? QStringLiteral("<t xml:space=\"preserve\">") : QStringLiteral("<t>")) + xml::escape(s)
            + QStringLiteral("</t>");
    }

private:
    QStringList m_strings;
    QHash<QString, int> m_index;
    int m_count = 0;
};

QByteArray writeWorksheet(const Sheet& sheet, SharedStrings& shared);
// A formula without its result: the spreadsheet program must work the workbook out on opening.
bool anyFormulaToWorkOut(const Sheet& sheet);

} // namespace xlsx::worksheet
