#pragma once
// For tests of routines that report errors: a registered reporter writing to a temporary except.log
// and a scripted responder answering (and recording) every box.

#include "ScriptedResponder.h"

#include "core/errors/Appex.h"
#include "core/errors/ZglosBlad.h"

#include <QFile>
#include <QTemporaryDir>

class LogCapture {
public:
    LogCapture()
    {
        m_reporter.SetErrorLog(m_dir.filePath(QStringLiteral("except.log")));
        UstawAppException(&m_reporter);
    }
    ~LogCapture() { UstawAppException(nullptr); }

    QString log() const
    {
        QFile f(m_dir.filePath(QStringLiteral("except.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    bool empty() const { return log().isEmpty(); }
    void clear()
    {
        QFile::remove(m_dir.filePath(QStringLiteral("except.log")));
        m_responder.clear();
    }
    ScriptedResponder& boxes() { return m_responder; }

private:
    QTemporaryDir m_dir;
    TAppException m_reporter;
    ScriptedResponder m_responder;
};
