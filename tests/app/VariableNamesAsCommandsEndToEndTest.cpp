// End-to-end: the name of a system variable typed where a command goes, in a
// -b script of the real `orvel`, sets that variable as SETVAR does: alone or
// with its value on the line, in any letter case, transparently inside a
// waiting command, and a read-only one shows its value. Values are read back
// from the saved drawing and what the command window showed from its log.
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

namespace {

class VariableNamesAsCommands : public ::testing::Test, protected PrivateProgramHome
{};

TEST_F(VariableNamesAsCommands, AVariablesNameTypedAsACommandSetsIt)
{
    const QString drawing = Path("work/named.dxf");
    const QString script = Write(QStringLiteral("work/names.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n"
                                                                                  "LTSCALE\n2.5\n"
                                                                                  "pickbox 6\n"
                                                                                  "ZOOM\n'OSMODE\n1\nE\n"
                                                                                  "DWGTITLED\n"
                                                                                  "SETVAR PICKBOX\n\nSETVAR OSMODE\n\n"
                                                                                  "_SAVE %1\n_EXIT\n")
                                                                       .arg(drawing));
    ASSERT_TRUE(RunScript(script)) << CommandLog().toStdString();
    const QString log = CommandLog();
    EXPECT_EQ(DxfHeaderValue(drawing, QStringLiteral("$LTSCALE")).toDouble(), 2.5);
    for (const char* shown : {"Enter new value for LTSCALE <1>: 2.5", "Enter new value for PICKBOX <6>",
                              "Resuming ZOOM command.", "Enter new value for OSMODE <1>", "DWGTITLED = "})
        EXPECT_TRUE(log.contains(QLatin1String(shown))) << shown << "\n" << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Unrecognized command"))) << log.toStdString();
}

} // namespace
