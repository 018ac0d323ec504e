#pragma once
// The template editor opened instead of the preview for staff maintaining the templates: the
// template's text, a syntax check that points at the fault, a preview of the edited text over the
// report's own data sets, and saving the text back to the template's file.

#include "platform/ui/Dialog.h"

class QLabel;
class QPlainTextEdit;

namespace report {

class Report;

class PreviewTemplateEditor : public ui::Dialog {
    Q_OBJECT
public:
    explicit PreviewTemplateEditor(Report& report, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return m_text; }
    QString status() const;

    // Checks the text; false with the fault shown and the cursor put on its line.
    bool checkText();
    // Loads the edited text into the report and prepares it; false (fault shown) when either fails.
    bool prepareText();
    // Checks, prepares and shows the pages in a preview dialog.
    void previewText();
    // Writes the text to the template's file after a successful check.
    bool saveText();

private:
    void showFault(const QString& message, int line, int column);

    Report& m_report;
    QString m_file;   // the template's file, kept across loads of the edited text
    QPlainTextEdit* m_text;
    QLabel* m_status;
};

} // namespace report
