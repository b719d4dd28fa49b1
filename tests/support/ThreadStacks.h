#pragma once

// The stacks of a running process's threads, as gdb prints them, where gdb
// is installed: what a program that stopped answering waits for. Printed by
// tests that waited for it in vain.
#include "tests/support/WaitUntil.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>

inline QString ThreadStacksOf(qint64 processId)
{
    if (QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty())
        return QStringLiteral("(gdb is not installed)");
    QProcess gdb;
    gdb.setProcessChannelMode(QProcess::MergedChannels);
    gdb.start(QStringLiteral("gdb"),
              {"-batch", "-nx", "-p", QString::number(processId), "-ex", "thread apply all bt 16"});
    if (!gdb.waitForFinished(kPatientMs))
        gdb.kill();
    return QString::fromLocal8Bit(gdb.readAll());
}
