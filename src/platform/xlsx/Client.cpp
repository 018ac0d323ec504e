/*
 * Holds a shared Session and sends it commands, cell texts and requests. Calls made while not
 * connected send nothing and return false or an empty result. A refusal goes through fail(), which
 * either raises by way of commandRefused() or, with errors ignored, returns false. The topic is a
 * copy that followSelection() refreshes after connecting and after activating a workbook or sheet.
 */
#include "platform/xlsx/Client.h"

namespace xlsx {

Client::Client() = default;

Client::~Client() = default;

bool Client::connectToProgram()
{
    m_session = Session::start();
    followSelection();
    return connected();
}

void Client::disconnectFromProgram()
{
    m_session.reset();
    m_topic.clear();
}

bool Client::connected() const
{
    return m_session && m_session->isRunning();
}

QString Client::refusalMessage(const QString& command)
{
    return QStringLiteral("Excel DDE Client Error 1000 End Wait limit while execute macro: ") + command;
}

// An override must leave by an exception: returning from a [[noreturn]] function is undefined
// behaviour.
void Client::commandRefused(const QString& command)
{
    throw CommandRefused(refusalMessage(command));
}

bool Client::fail(const QString& command)
{
    if (!m_ignoreErrors)
        commandRefused(command);
    return false;
}

bool Client::executeMacro(const QString& command)
{
    if (!connected())
        return false;
    // Keep the program alive for the length of the command even when it quits.
    const std::shared_ptr<Session> session = m_session;
    return session->execute(command) || fail(command);
}

QStringList Client::systemTopics() const
{
    return connected() ? m_session->topics() : QStringList();
}

void Client::followSelection()
{
    m_topic = connected() ? m_session->activeTopic() : QString();
}

bool Client::selectCell(int row, int col)
{
    // With the initial letters, row 3 and column 2 send [SELECT("W3K2")].
    return executeMacro(QStringLiteral("[SELECT(\"%1\")]").arg(rowCol(row, col, m_rowLetter, m_colLetter)));
}

bool Client::poke(const QString& text)
{
    if (!connected())
        return false;
    return m_session->poke(text) || fail(QStringLiteral("POKE ") + text);
}

QString Client::request()
{
    if (!connected())
        return QString();
    bool ok = false;
    const QString text = m_session->request(&ok);
    if (!ok)
        fail(QStringLiteral("REQUEST"));
    return text;
}

bool Client::activateWorkbook(const QString& name)
{
    QString quoted = name.toUpper();
    // Quotes are doubled so that one inside the name does not end the macro's text argument.
    quoted.replace(u'"', QLatin1String("\"\""));
    const bool ok = executeMacro(QStringLiteral("[ACTIVATE(\"%1\")]").arg(quoted));
    // Runs after an ignored refusal too; when the refusal raises, it is skipped and the topic
    // stays as it was.
    followSelection();
    return ok;
}

bool Client::selectSheet(const QString& name)
{
    QString quoted = name.toUpper();
    quoted.replace(u'"', QLatin1String("\"\""));
    const bool ok = executeMacro(QStringLiteral("[WORKBOOK.SELECT(\"%1\")]").arg(quoted));
    followSelection();
    return ok;
}

void Client::setLetters(QChar row, QChar col)
{
    m_rowLetter = row;
    m_colLetter = col;
}

} // namespace xlsx
