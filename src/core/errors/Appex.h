#pragma once
// The program's error reporter: shows the message to the user and appends a detailed entry to the
// error log. The main window owns one instance and registers it with UstawAppException.

#include <QObject>
#include <QString>
#include <exception>

class TAppException : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString ErrorLog READ ErrorLog WRITE SetErrorLog)
    Q_PROPERTY(QString UserName READ UserName WRITE SetUserName)
    Q_PROPERTY(QString Comment READ Comment WRITE SetComment)
    Q_PROPERTY(bool Active READ Active WRITE SetActive)

public:
    explicit TAppException(QObject* owner = nullptr);

    QString ErrorLog() const { return m_errorLog; }
    void SetErrorLog(const QString& plik);
    QString UserName() const { return m_userName; }
    void SetUserName(const QString& uzytkownik);
    QString Comment() const { return m_comment; }
    void SetComment(const QString& komentarz);
    bool Active() const { return m_active; }
    void SetActive(bool aktywny);

    // An exception that escaped an event handler of the sender (which may be null).
    void HandleException(QObject* sender, std::exception_ptr wyjatek);
    // A handled error: called inside the catch block, it also reports the exception being handled.
    void ReportError(const QString& info, const QString& komunikat, const QString& funkcja);
    // Appends one entry to the log; input/output failures raise Exception.
    void WriteErrorLog(const QString& raport);

    // Where entries go when the folder of ErrorLog does not exist (the program folder is read-only).
    static QString ZapasowyErrorLog();

private:
    QString m_errorLog;
    QString m_userName;
    QString m_comment;
    bool m_active = true;
};
