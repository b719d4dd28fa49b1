// The program's own failure hooks with the crash manager installed: a heap
// that runs short marks the program out of memory, makes the one report
// (the callback sees the flag) and ends the process with 0x17.
#include "app/CZrAllocImpl.h"
#include "platform/crash/CZrCrashManager.h"
#include "platform/win/WinConstants.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

QString g_folder;

int NoteTheOutOfMemoryFlag(void*)
{
    GetCrashManager()->AddNote(CZrAllocImpl::OutOfMemoryFlag() ? QStringLiteral("out of memory")
                                                               : QStringLiteral("memory left"));
    return 1;
}

[[noreturn]] void RunShortHeap()
{
    // Without the manager installed the failure stays the allocator's.
    HeapFailureHandler::Hooks hooks = CZrAllocImpl::DefaultFailureHooks();
    hooks.availableMemory = [] { return std::optional<uint64_t>(0); };
    if (hooks.hasCrashManager())
        _exit(1);
    const int options[5] = {1, 2, 3, 0, 0};
    GetCrashManager()->Install(QStringLiteral("Orvel"), QStringLiteral("1"), &NoteTheOutOfMemoryFlag, QString(),
                               QString(), QString(), options, nullptr, QString(), QString(), g_folder, QString());
    HeapFailureHandler handler(hooks);
    handler.onAllocationFailure();
    _exit(2); // not reached: the handler ends the process
}

TEST(HeapFailureReport, AShortHeapReportsThroughTheCrashManagerAndEndsWith0x17)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    QTemporaryDir folder;
    g_folder = folder.path();
    EXPECT_EXIT(RunShortHeap(), ::testing::ExitedWithCode(kOutOfMemoryExitStatus), "");
    const QStringList reports = QDir(folder.path()).entryList({QStringLiteral("Orvel_crash_*")}, QDir::Dirs);
    ASSERT_EQ(reports.size(), 1);
    QFile summary(QDir(folder.filePath(reports.first())).filePath(QStringLiteral("crash.xml")));
    ASSERT_TRUE(summary.open(QIODevice::ReadOnly));
    const QByteArray text = summary.readAll();
    EXPECT_TRUE(text.contains("<code>0xC0000017</code>")) << text.constData();
    EXPECT_TRUE(text.contains("<note>out of memory</note>")) << text.constData();
}

} // namespace
