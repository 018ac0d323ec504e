#pragma once
// The client side of a conversation with the spreadsheet program (the Session): connect, run macro
// commands, list the System topic, follow the selection, select, poke and request cells, activate
// workbooks and sheets. A refused command raises unless errors are ignored; a subclass chooses the
// exception through commandRefused().

#include "platform/xlsx/Session.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

namespace xlsx {

class CommandRefused : public std::runtime_error {
public:
    explicit CommandRefused(const QString& message) : std::runtime_error(message.toStdString()) {}
};

class Client {
public:
    Client();
    virtual ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Reaches the running program, starting it when none runs.
    bool connectToProgram();
    void disconnectFromProgram();
    // Connected to a program that still runs.
    bool connected() const;

    // false when refused and errors are ignored; raises otherwise. Not connected: false, nothing sent.
    bool executeMacro(const QString& command);
    // The System topic's list ("[book]sheet" each); empty when not connected.
    QStringList systemTopics() const;
    // The conversation's topic becomes the workbook and sheet of the current selection.
    void followSelection();
    QString topic() const { return m_topic; }
    // Selects the cell in the client's current letters.
    bool selectCell(int row, int col);
    // Writes the text into the selected cell as if typed.
    bool poke(const QString& text);
    // The text of the selected cell.
    QString request();
    // Both upper-case the name and follow the selection.
    bool activateWorkbook(const QString& name);
    bool selectSheet(const QString& name);

    bool ignoreErrors() const { return m_ignoreErrors; }
    void setIgnoreErrors(bool ignore) { m_ignoreErrors = ignore; }
    QChar rowLetter() const { return m_rowLetter; }
    QChar colLetter() const { return m_colLetter; }
    void setLetters(QChar row, QChar col);

    // The text a refused command raises with.
    static QString refusalMessage(const QString& command);

protected:
    [[noreturn]] virtual void commandRefused(const QString& command);

private:
    bool fail(const QString& command);

    std::shared_ptr<Session> m_session;
    QString m_topic;
    bool m_ignoreErrors = false;
    QChar m_rowLetter = u'W';
    QChar m_colLetter = u'K';
};

} // namespace xlsx
