// End-to-end: the command log (LOGFILEMODE) in a folder LOGFILEPATH names
// that cannot take it. The run says once why, naming the place, and goes on;
// a usable folder named later gets the log from then on.
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

class CommandLogFolder : public ::testing::Test, protected PrivateProgramHome
{};

TEST_F(CommandLogFolder, AFolderThatCannotTakeTheLogIsToldOnceAndALaterOneGetsIt)
{
    // Places no user can write the log to, whatever their rights: a folder
    // below a plain file, and a folder whose "output.log" is a folder.
    Write(QStringLiteral("work/plain"), QStringLiteral("a file, not a folder"));
    ASSERT_TRUE(QDir(Path(QString())).mkpath(QStringLiteral("taken/output.log")));
    const struct
    {
        const char* name;
        QString folder;
        QString told; // the place the notice names
    } cases[] = {
        {"a folder that cannot be made", Path(QStringLiteral("work/plain/logs")),
         Path(QStringLiteral("work/plain/logs"))},
        {"a log file that cannot be opened", Path(QStringLiteral("taken")), Path(QStringLiteral("taken/output.log"))},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString usable = Path(QStringLiteral("logs%1").arg(++run));
        const QString script =
            Script(QStringLiteral("log%1.scr").arg(run),
                   QStringLiteral("SETVAR LOGFILEPATH %1\nSETVAR LOGFILEMODE 1\nSETVAR USERI1 11\nSETVAR USERI2 "
                                  "12\nSETVAR LOGFILEPATH %2\nSETVAR USERI3 13\n_EXIT\n")
                       .arg(c.folder, usable));
        QString errors;
        // The commands go on, and the run ends as a good one.
        ASSERT_TRUE(RunProgram(OrvelProgramPath(), {"-nologo", "-b", script}, {}, &errors)) << errors.toStdString();

        const QString notice = QStringLiteral("The command log cannot be written: ");
        EXPECT_EQ(errors.count(notice), 1) << errors.toStdString();
        const QString told = errors.mid(errors.indexOf(notice)).section(QLatin1Char('\n'), 0, 0);
        EXPECT_TRUE(told.contains(c.told)) << told.toStdString();

        QFile log(QDir(usable).filePath(QStringLiteral("output.log")));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "no log in the usable folder";
        const QString logged = QString::fromUtf8(log.readAll());
        EXPECT_TRUE(logged.contains(QStringLiteral("Enter new value for USERI3 <0>: 13"))) << logged.toStdString();
        EXPECT_FALSE(logged.contains(QStringLiteral("USERI1"))) << logged.toStdString();
    }
}

} // namespace
