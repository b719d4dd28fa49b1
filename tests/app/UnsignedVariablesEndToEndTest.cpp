// End-to-end: the variables that hold an unsigned 32-bit number (the preview
// size and the hatch density limit) take any value up to 4294967295 typed at
// SETVAR, show it as typed, hand it to LISP as a positive number and keep it
// through a restart; a negative number is refused and changes nothing. An
// automation client reads and writes them whole too.
#include "tests/support/AutomationClient.h"
#include "tests/support/ClientProcess.h"
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

namespace {

const char* const kUnsignedVariables[] = {"PREVIEW_WIDTH", "PREVIEW_HEIGHT", "MAXHATCHDENSITY"};

class UnsignedVariablesProgram : public ::testing::Test, protected PrivateProgramHome
{
protected:
    bool Run(const QString& text, QString* errors = nullptr)
    {
        const QString drawing = Write(QStringLiteral("work/plain.dxf"), QStringLiteral("0\nEOF\n"));
        return RunScriptOn(drawing, Write(QStringLiteral("work/run.scr"), text), {}, errors);
    }
    bool LogShows(const QString& text) const { return CommandLog().contains(text); }
};

TEST_F(UnsignedVariablesProgram, LargeValuesReadBackWholeAndLastThroughARestart)
{
    QString text = QStringLiteral("SETVAR LOGFILEMODE 1\n");
    for (const char* name : kUnsignedVariables)
        // The answer is put together so that the echoed line does not hold it.
        text += QStringLiteral("SETVAR %1 4294967295\n(princ (strcat \"%1 \" (if (> (getvar \"%1\") 2147483647) "
                               "\"who\" \"cu\") \"le\"))\n")
                    .arg(QLatin1String(name));
    ASSERT_TRUE(Run(text + QStringLiteral("_EXIT\n"))) << CommandLog().toStdString();
    for (const char* name : kUnsignedVariables) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(LogShows(QStringLiteral("Enter new value for %1 <").arg(QLatin1String(name))));
        EXPECT_TRUE(LogShows(QStringLiteral("%1 whole").arg(QLatin1String(name)))) << CommandLog().toStdString();
    }

    // The next session starts with the values the last one left.
    text = QStringLiteral("SETVAR LOGFILEMODE 1\n");
    for (const char* name : kUnsignedVariables)
        text += QStringLiteral("SETVAR %1\n\n").arg(QLatin1String(name));
    ASSERT_TRUE(Run(text + QStringLiteral("_EXIT\n"))) << CommandLog().toStdString();
    for (const char* name : kUnsignedVariables)
        EXPECT_TRUE(LogShows(QStringLiteral("Enter new value for %1 <4294967295>").arg(QLatin1String(name))))
            << name << "\n"
            << CommandLog().toStdString();
}

TEST_F(UnsignedVariablesProgram, ANegativeValueIsRefusedAndLeavesTheVariableAsItWas)
{
    QString errors;
    EXPECT_FALSE(Run(QStringLiteral("SETVAR LOGFILEMODE 1\nSETVAR PREVIEW_WIDTH -1\n_EXIT\n"), &errors));
    EXPECT_TRUE(errors.contains(QStringLiteral("Invalid value"))) << errors.toStdString();
    ASSERT_TRUE(Run(QStringLiteral("SETVAR LOGFILEMODE 1\nSETVAR PREVIEW_WIDTH\n\n_EXIT\n")));
    EXPECT_TRUE(LogShows(QStringLiteral("Enter new value for PREVIEW_WIDTH <180>"))) << CommandLog().toStdString();
}

class UnsignedVariablesClient : public AutomationSessionTest
{};

TEST_F(UnsignedVariablesClient, AClientReadsAndWritesTheWholeValueAndANegativeOneIsRefused)
{
    const auto read = [&](const char* name) {
        return ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text(QLatin1String(name))})).toInteger(-1);
    };
    // A negative number is out of range, as at SETVAR; the value stays.
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text(QStringLiteral("PREVIEW_WIDTH")), Int(-1)})),
              ChannelClient::kOverflow);
    EXPECT_EQ(read("PREVIEW_WIDTH"), 180);
    // A value a VT_I4 holds goes out as one, the type every client reads.
    EXPECT_EQ(
        client.Call(doc, "GetVariable", {Text(QStringLiteral("PREVIEW_WIDTH"))})["result"].toObject()["vt"].toInt(), 3);

    // The Python client the README shows gives a number past 2^31-1 as it is
    // and reads it back unchanged.
    if (!ClientProcess::Available())
        GTEST_SKIP() << "python3 is not installed";
    ClientProcess python;
    python.Start(ProgramEnvironment(true), QStringLiteral("doc.call('SetVariable', 'MAXHATCHDENSITY', 4294967295); "
                                                          "assert doc.call('GetVariable', 'MAXHATCHDENSITY') == "
                                                          "4294967295, doc.call('GetVariable', 'MAXHATCHDENSITY')"));
    EXPECT_TRUE(python.Finished()) << python.Errors().toStdString();
    EXPECT_EQ(read("MAXHATCHDENSITY"), 4294967295LL);
}

} // namespace
