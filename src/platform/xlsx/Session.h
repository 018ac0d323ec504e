#pragma once
// The spreadsheet program the clients talk to, without a spreadsheet program: open workbooks,
// the active workbook, sheet and selection, a clipboard, and the macro commands as texts
// ("[FORMULA(\"12\",\"W3K2\")]"). Cell references in commands use the session's row-column
// notation only, so a client that guesses the wrong letters is refused as by the real program.
// A workbook saved during the session is handed once to the desktop's program when it quits.

#include "platform/xlsx/Workbook.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace xlsx {

enum class Notation { W1K1, R1C1 };

class Session {
public:
    explicit Session(Notation notation = defaultNotation());
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The program the clients reach: running() is null before the first start and after QUIT.
    static std::shared_ptr<Session> running();
    static std::shared_ptr<Session> start();
    // The notation a started session uses ("W1K1" unless set).
    static void setDefaultNotation(Notation notation);
    static Notation defaultNotation();
    // Receives every workbook file saved in a session when it quits; the program installs the
    // desktop's opener, tests a recorder.
    using Opener = std::function<bool(const QString& path)>;
    static void setOpener(Opener opener);
    static bool hasOpener();

    bool isRunning() const { return m_running; }
    Notation notation() const { return m_notation; }
    QChar rowLetter() const;
    QChar colLetter() const;

    // Runs "[NAME(args)]" commands in order; false at the first one refused (lastError() says why).
    bool execute(const QString& commands);
    QString lastError() const { return m_lastError; }

    // "[book]sheet" for every sheet of every open workbook.
    QStringList topics() const;
    // "[book]sheet" of the active sheet; empty when no workbook is open.
    QString activeTopic() const;
    // Writes the text into the selection's first cell as if typed.
    bool poke(const QString& text);
    // The text of the selection's first cell; ok false when there is no workbook.
    QString request(bool* ok = nullptr) const;
    // Ends the session: every workbook closed without saving, the saved files handed on.
    void quit();

    // For inspection.
    QStringList bookNames() const;
    const Workbook* book(const QString& name) const;
    QString activeBook() const;
    QString activeSheet() const;
    QStringList savedFiles() const { return m_saved; }
    // Every command text received, in order.
    QStringList commandLog() const { return m_log; }

private:
    struct Book {
        QString name;
        QString path; // the file it was opened from or saved as; empty for a new one
        Workbook workbook;
        int sheet = 0;
        CellPos first{1, 1};
        CellPos last{1, 1};
    };
    struct Clipboard {
        bool filled = false;
        CellPos origin;
        int rows = 0;
        int cols = 0;
        QList<Cell> cells; // row by row
    };

    bool run(const QString& name, const QStringList& args);
    bool refuse(const QString& why);
    Book* current();
    const Book* current() const;
    bool parseRange(const QString& text, CellPos& first, CellPos& last) const;
    int nextNumber(const QString& base) const;
    void writeTyped(Sheet& sheet, CellPos pos, const QString& text);

    Notation m_notation;
    bool m_running = true;
    QList<Book> m_books;
    int m_active = -1;
    Clipboard m_clipboard;
    QStringList m_saved;
    QStringList m_numbered; // the template base of every NEW, for the next number
    QString m_lastError;
    QStringList m_log;
};

} // namespace xlsx
