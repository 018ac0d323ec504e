/*
 * Routes questions and failure reports to the installed handlers, or to plain message boxes while
 * a slot holds none.
 */
#include "Prompt.h"

#include <QMessageBox>
#include <QPushButton>

#include <exception>

namespace ui {

namespace {

AskHandler& askHandler()
{
    // Built on first use, so a handler can be installed even from another file's static
    // initialiser.
    static AskHandler handler;
    return handler;
}

FailureHandler& failureHandler()
{
    static FailureHandler handler;
    return handler;
}

bool defaultAsk(const QString& question)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Potwierdzenie"), question);
    QPushButton* yes = box.addButton(QStringLiteral("&Tak"), QMessageBox::YesRole);
    box.addButton(QStringLiteral("&Nie"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.exec();
    // Closing the box in any way other than through "Tak" counts as No.
    return box.clickedButton() == yes;
}

void defaultFailure()
{
    QString text;
    try {
        // Rethrows the exception the caller is handling, to sort it by type; with none being
        // handled the program would terminate.
        throw;
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("Nieznany błąd");
    }
    QMessageBox::critical(nullptr, QStringLiteral("Błąd"), text);
}

} // namespace

void setAskHandler(AskHandler handler)
{
    askHandler() = std::move(handler);
}

void setFailureHandler(FailureHandler handler)
{
    failureHandler() = std::move(handler);
}

bool ask(const QString& question)
{
    return askHandler() ? askHandler()(question) : defaultAsk(question);
}

void reportFailure()
{
    if (failureHandler())
        failureHandler()();
    else
        defaultFailure();
}

} // namespace ui
