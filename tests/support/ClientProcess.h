#pragma once

// A client of the running program's automation channel in a process of its
// own, which a test can kill in the middle of a call. Needs ORVEL_SOURCE_DIR.
#include "tests/support/WaitUntil.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// The Python client the README shows, connected to the public channel (found
// through the environment's runtime folder), makes one call with the
// Application as `app` and the active Document as `doc` (Python statements)
// and waits for its answer: a test kills it while the call waits, as a user
// ends a client that hangs.
class ClientProcess
{
public:
    static bool Available() { return QFile::exists(QStringLiteral("/usr/bin/python3")); }

    void Start(const QProcessEnvironment& environment, const QString& call)
    {
        const QString code = QStringLiteral("import sys; sys.path.insert(0, '" ORVEL_SOURCE_DIR "/scripts')\n"
                                            "from orvel_automation import Client\n"
                                            "with Client.connect() as orvel:\n"
                                            "    app = orvel.active_object()\n"
                                            "    doc = app.get('ActiveDocument')\n"
                                            "    %1\n")
                                 .arg(call);
        m_process.setProcessEnvironment(environment);
        m_process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), code});
        m_process.waitForStarted();
    }
    // Waits until the client's call has returned and the client has ended; false when it did not.
    bool Finished() { return m_process.waitForFinished(kPatientMs) && m_process.exitCode() == 0; }
    // Kills the client and waits until it is gone: its end of the channel is closed.
    void Kill()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    // What the client said on its error stream (say, why it could not call).
    QString Errors() { return QString::fromUtf8(m_process.readAllStandardError()); }
    ~ClientProcess()
    {
        if (m_process.state() != QProcess::NotRunning)
            Kill();
    }

private:
    QProcess m_process;
};
