#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Runs python3 with `arguments` (a script file, or "-c" and code, then the
// script's own arguments), in `folder` where one is given, for at most
// `milliseconds`; what it printed on either stream, or a null string when it
// did not end by itself with 0.
inline QString PythonPrinted(const QStringList& arguments, const QString& folder = QString(), int milliseconds = 60000)
{
    QProcess python;
    python.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty())
        python.setWorkingDirectory(folder);
    python.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!python.waitForFinished(milliseconds) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        return QString();
    const QString printed = QString::fromUtf8(python.readAll());
    return printed.isNull() ? QStringLiteral("") : printed;
}

// The same for the program `code` ("python3 -c code arguments...").
inline QString PythonCodePrinted(const QString& code, const QStringList& arguments = {},
                                 const QString& folder = QString())
{
    return PythonPrinted(QStringList{QStringLiteral("-c"), code} + arguments, folder);
}

// What a described drawing printed after `key` on a line of its own ("KEY value"),
// or "<none>" where no line starts with it.
inline QString PrintedFact(const QString& printed, const QString& key)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^%1 (.*)$").arg(QRegularExpression::escape(key)),
                           QRegularExpression::MultilineOption)
            .match(printed);
    return match.hasMatch() ? match.captured(1).trimmed() : QStringLiteral("<none>");
}
