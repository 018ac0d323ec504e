#pragma once
// A report written into a copy of a workbook template. The template's input sheet carries tags,
// cells reading "[section:tag]"; every tag is answered by the program and the answer replaces it.
// The rows holding the tags of the data section are repeated once per record of a walk; tags
// elsewhere are answered once. Cells without a tag stay as the template has them. The convention
// in full: README.md of this folder.

#include <QString>

#include <functional>

namespace xlsx {

class TemplateReport {
public:
    QString templatePath;
    QString inputSheet;  // the sheet holding the tags
    QString outputSheet; // the name it has in the result; empty: the input sheet's own
    int dataSection = 0; // the section repeated per record; 0: none

    // The walk: each moves to its record and tells whether the data has ended.
    std::function<bool()> first;
    std::function<bool()> next;
    // The text for a tag: its section and the text after the colon.
    std::function<QString(int section, const QString& tag)> answer;

    // Fills the copy and writes it to outputPath (an existing file is replaced only by a complete
    // one); false with a Polish message in *error.
    bool run(const QString& outputPath, QString* error = nullptr);

    // "[6:12]" → section 6, tag "12"; false for any other text.
    static bool parseTag(const QString& text, int& section, QString& tag);
};

} // namespace xlsx
