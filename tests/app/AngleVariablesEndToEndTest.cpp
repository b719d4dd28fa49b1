// End-to-end: a variable that holds an angle is typed and shown at the
// command line (SETVAR, or its name typed as a command) in the drawing's
// angular units, while LISP's getvar and setvar keep to radians. Values are
// read back through LISP and what the command window showed from its log.
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

namespace {

class AngleVariables : public ::testing::Test, protected PrivateProgramHome
{};

TEST_F(AngleVariables, AreTypedAndShownInTheAngularUnitsWhileLispKeepsRadians)
{
    struct Step
    {
        const char* lines; // what the script runs
        const char* shown; // what the log then shows: the prompt's value, or the radians LISP read (times 1000)
    };
    const Step steps[] = {
        {"SETVAR ANGBASE 90\nSETVAR ANGBASE\n\n", "Enter new value for ANGBASE <90>"},
        {"(princ (strcat \"A=\" (rtos (* 1000 (getvar \"ANGBASE\")))))\n", "A=1570.796"},
        {"snapang 45\n(princ (strcat \"S=\" (rtos (* 1000 (getvar \"SNAPANG\")))))\n", "S=785.398"},
        {"SNAPANG\n\n", "Enter new value for SNAPANG <45>"},
        // LISP sets radians; the prompt shows them in degrees.
        {"(setvar \"ANGBASE\" 0.5)\nSETVAR ANGBASE\n\n", "Enter new value for ANGBASE <29>"},
        // Grads, then radians, then degrees with their own mark whatever AUNITS says.
        {"SETVAR AUNITS 2\nSETVAR SNAPANG 50\n(princ (strcat \"G=\" (rtos (* 1000 (getvar \"SNAPANG\")))))\n",
         "G=785.398"},
        {"SETVAR SNAPANG\n\n", "Enter new value for SNAPANG <50g>"},
        {"SETVAR AUNITS 3\nSETVAR ANGBASE 1.25\n(princ (strcat \"R=\" (rtos (* 1000 (getvar \"ANGBASE\")))))\n",
         "\"R=1250\""},
        {"SETVAR ANGBASE 30d\n(princ (strcat \"D=\" (rtos (* 1000 (getvar \"ANGBASE\")))))\n", "D=523.598"},
    };
    QString script = QStringLiteral("SETVAR LOGFILEMODE 1\n");
    for (const Step& step : steps)
        script += QString::fromLatin1(step.lines);
    ASSERT_TRUE(RunScript(Write(QStringLiteral("work/angles.scr"), script + QStringLiteral("_EXIT\n"))))
        << CommandLog().toStdString();
    const QString log = CommandLog();
    for (const Step& step : steps)
        EXPECT_TRUE(log.contains(QLatin1String(step.shown))) << step.shown << "\n" << log.toStdString();
}

// A typed angle that is none is refused as any bad value is, and the
// variable keeps its value.
TEST_F(AngleVariables, ATextThatIsNoAngleIsRefused)
{
    QString errors;
    EXPECT_FALSE(RunProgram(OrvelProgramPath(),
                            {"-nologo", "-b",
                             Write(QStringLiteral("work/bad.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n"
                                                                                  "SETVAR ANGBASE 10\n"
                                                                                  "SETVAR ANGBASE north\n_EXIT\n"))},
                            {}, &errors));
    EXPECT_TRUE(errors.contains(QStringLiteral("Invalid value."))) << errors.toStdString();
}

} // namespace
