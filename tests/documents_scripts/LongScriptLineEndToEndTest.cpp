// End-to-end: long lines in a `-b` script of the real `orvel`, LISP included.
#include "tests/support/OrvelProgram.h"
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

class LongScriptLine : public ::testing::Test, protected PrivateProgramHome
{};

// A script line is read whole, however long: a LISP string that reaches past
// eight kilobytes keeps the command text it holds as text. A line beyond the
// engine's bound stops the script before its first line, with the reason.
TEST_F(LongScriptLine, ALongLineIsReadWholeAndAnOverlongOneStopsTheScript)
{
    // Cut after 8,191 bytes, as lines once were, the string's inside would begin a line of its own.
    const QString prefix = QStringLiteral("(setq s \"");
    const QString line =
        prefix + QString(8191 - prefix.size(), QLatin1Char('a')) + QStringLiteral("SETVAR LTSCALE 9 ab\")");
    ASSERT_EQ(line.toUtf8().size(), 8212);
    const QString drawing = Path("work/long.dxf");
    ASSERT_TRUE(RunScript(Write(QStringLiteral("work/long.scr"),
                                line + QStringLiteral("\n(setvar \"LTSCALE\" (if (and (= (getvar \"LTSCALE\") 1.0) "
                                                      "(= (strlen s) 8201) (wcmatch s \"a*SETVAR LTSCALE 9 ab\")) "
                                                      "2.5 0.5))\n_SAVE %1\n_EXIT\n")
                                           .arg(drawing))))
        << CommandLog().toStdString();
    EXPECT_EQ(DxfHeaderValue(drawing, QStringLiteral("$LTSCALE")).toDouble(), 2.5);

    const QString never = Path("work/never.dxf");
    const QString overlong = Write(
        QStringLiteral("work/overlong.scr"),
        QStringLiteral("_SAVE %1\n(setq s \"%2\")\n_EXIT\n").arg(never, QString(2 * 1024 * 1024, QLatin1Char('b'))));
    QString errors;
    EXPECT_FALSE(RunProgram(OrvelProgramPath(), {"-nologo", "-b", overlong}, {}, &errors));
    EXPECT_TRUE(errors.contains(QStringLiteral("Line 2 of the script %1 is longer than").arg(overlong)))
        << errors.toStdString();
    EXPECT_FALSE(QFile::exists(never)) << "no line of a refused script runs";
}

} // namespace
