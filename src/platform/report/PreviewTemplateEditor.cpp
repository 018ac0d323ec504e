/*
 * Runs a dialog in which a template's text is edited, checked, tried out and saved. The steps
 * build on each other: previewText needs prepareText, while prepareText and saveText both need
 * checkText, and a failed step stops the chain with its message in the status label. Edits stay in
 * the text box until prepareText loads them into the shared report or saveText writes them to the
 * file. A preview leaves the file alone, and a save leaves the report's loaded template alone.
 */
#include "PreviewTemplateEditor.h"

#include "PreviewWidget.h"
#include "Report.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTextBlock>
#include <QVBoxLayout>

namespace report {

PreviewTemplateEditor::PreviewTemplateEditor(Report& report, QWidget* parent)
    : ui::Dialog(parent), m_report(report), m_file(report.templ().fileName()), m_text(new QPlainTextEdit(this)), m_status(new QLabel(this))
{
    const QString& file = m_file;
    setWindowTitle(QStringLiteral("Edycja szablonu wydruku") + (file.isEmpty() ? QString() : QStringLiteral(" - ") + file));
    setMinimumSize(800, 600);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setPlainText(report.templ().text());

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* check = buttons->addButton(QStringLiteral("Sprawdź"), QDialogButtonBox::ActionRole);
    QPushButton* preview = buttons->addButton(QStringLiteral("Podgląd"), QDialogButtonBox::ActionRole);
    QPushButton* save = buttons->addButton(QStringLiteral("Zapisz"), QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("Zamknij"), QDialogButtonBox::RejectRole);
    // Without a file name there is nowhere to write; checking and previewing still work.
    save->setEnabled(!file.isEmpty());
    connect(check, &QPushButton::clicked, this, [this] { checkText(); });
    connect(preview, &QPushButton::clicked, this, &PreviewTemplateEditor::previewText);
    connect(save, &QPushButton::clicked, this, [this] { saveText(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_status);
    layout->addWidget(buttons);
}

QString PreviewTemplateEditor::status() const
{
    return m_status->text();
}

void PreviewTemplateEditor::showFault(const QString& message, int line, int column)
{
    m_status->setText(message);
    if (line > 0) {
        QTextCursor cursor(m_text->document()->findBlockByNumber(line - 1));
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, std::max(0, column - 1));
        m_text->setTextCursor(cursor);
        m_text->setFocus();
    }
}

bool PreviewTemplateEditor::checkText()
{
    const TemplateError error = Template::check(m_text->toPlainText());
    if (!error.isEmpty()) {
        showFault(error.toString(), error.line, error.column);
        return false;
    }
    m_status->setText(QStringLiteral("Składnia szablonu poprawna."));
    return true;
}

// Works on the caller's report itself, not on a copy: after a successful load the report keeps the
// edited template, even when the dialog is closed without saving.
bool PreviewTemplateEditor::prepareText()
{
    if (!checkText())
        return false;
    // A file's pictures are found beside it, so the edited text keeps the file's name and folder.
    const QString& file = m_file;
    const bool loaded = m_report.templ().loadFromText(m_text->toPlainText(),
                                                      file.isEmpty() ? QString() : QFileInfo(file).absolutePath());
    if (!loaded) {
        const TemplateError& error = m_report.templateError();
        showFault(error.toString(), error.line, error.column);
        return false;
    }
    // Preparing can fail on text that passed the syntax check; this error comes without a
    // position, so the cursor stays where it is.
    if (!m_report.prepare()) {
        showFault(m_report.error(), 0, 0);
        return false;
    }
    m_status->setText(QStringLiteral("Stron: %1").arg(m_report.prepared().pageCount()));
    return true;
}

void PreviewTemplateEditor::previewText()
{
    if (!prepareText())
        return;
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Podgląd szablonu"));
    dialog.resize(900, 700);
    auto* preview = new PreviewWidget(&dialog);
    // The widget keeps just a pointer to the report's pages. The modal exec below holds this
    // function open, and the widget goes with the dialog before the text can be prepared again.
    preview->setReport(&m_report.prepared());
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(preview);
    dialog.exec();
}

bool PreviewTemplateEditor::saveText()
{
    const QString& file = m_file;
    if (file.isEmpty() || !checkText())
        return false;
    QSaveFile out(file);
    // The conditions run in order and stop at the first failure. Without a commit QSaveFile drops
    // what was written, so the old template file survives a failed write.
    if (!out.open(QIODevice::WriteOnly) || out.write(m_text->toPlainText().toUtf8()) < 0 || !out.commit()) {
        showFault(out.errorString(), 0, 0);
        return false;
    }
    m_status->setText(QStringLiteral("Zapisano ") + file);
    return true;
}

} // namespace report
