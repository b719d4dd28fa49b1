// What processes of this user leave behind when they end without closing:
// removed once their owner has gone, and only then.
#include "platform/win/ProcessLeftovers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

TEST(ProcessLeftovers, OnlyFilesOfEndedProcessesNamedByThePrefixGo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const qint64 ended = []() {
        QProcess process;
        process.start(QStringLiteral("true"), {});
        const qint64 id = process.waitForStarted(60000) ? process.processId() : 0;
        process.waitForFinished(60000);
        return id;
    }();
    ASSERT_GT(ended, 0);
    ASSERT_FALSE(IsProcessRunning(ended));
    const QString running = QString::number(QCoreApplication::applicationPid());
    const QString gone = QString::number(ended);
    const struct
    {
        QString name;
        bool stays;
    } files[] = {
        {"socket_" + gone, false},      // its owner has ended
        {".socket_" + gone, true},      // another prefix
        {"socket_" + running, true},    // its owner runs
        {"SOCKET_" + gone, true},       // the prefix's case counts
        {"socket_" + gone + "x", true}, // no process id after the prefix
        {"other_" + gone, true},
    };
    for (const auto& file : files)
        Touch(folder.filePath(file.name));
    QDir(folder.path()).mkdir("socket_" + gone + "0"); // a folder is never removed

    EXPECT_EQ(RemoveFilesOfEndedProcesses(folder.path(), QStringLiteral("socket_")), 1);
    for (const auto& file : files)
        EXPECT_EQ(QFile::exists(folder.filePath(file.name)), file.stays) << file.name.toStdString();
    EXPECT_TRUE(QDir(folder.filePath("socket_" + gone + "0")).exists());

    // Names with more after the id, up to a separator: a process's several files.
    const struct
    {
        QString name;
        bool stays;
    } several[] = {
        {"undo-" + gone + "-Ab12Cd.und", false},   // its owner has ended
        {"undo-" + gone + "-Ef34Gh.und", false},   // and so has this one's
        {"undo-" + running + "-Ab12Cd.und", true}, // its owner runs
        {"undo-" + gone + ".und", true},           // no separator after the id
        {"undo--" + gone + "-Ab12Cd.und", true},   // no id before the separator
        {"undo-+" + gone + "-Ab12Cd.und", true},   // a sign is no part of an id
        {"undo-" + gone + "x-Ab12Cd.und", true},
    };
    for (const auto& file : several)
        Touch(folder.filePath(file.name));
    EXPECT_EQ(RemoveFilesOfEndedProcesses(folder.path(), QStringLiteral("undo-"), u'-'), 2);
    for (const auto& file : several)
        EXPECT_EQ(QFile::exists(folder.filePath(file.name)), file.stays) << file.name.toStdString();
}

} // namespace
