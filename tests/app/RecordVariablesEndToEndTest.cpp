// End-to-end: the variables whose value is a table record (CLAYER and its
// kin), the current colour and the header values with limits, through the
// real `orvel` on every road a user or a client takes: a -b script typing
// SETVAR, LISP, DIESEL and an automation client. Values are read back from
// the saved drawing and what the command window showed from its log.
#include "tests/support/AutomationClient.h"
#include "tests/support/DxfText.h"

#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <iterator>

namespace {

// A drawing with one record of each kind beside the standard ones.
QString DrawingWithRecords()
{
    const QString tables =
        DxfTable("LTYPE", DxfEntry("LTYPE", {"5", "F01", "2", "DASHED", "70", "0", "3", "Dashes", "72", "65", "73", "2",
                                             "40", "0.75", "49", "0.5", "49", "-0.25"})) +
        DxfTable("LAYER", DxfEntry("LAYER", {"5", "F02", "2", "DOORS", "70", "0", "62", "1", "6", "CONTINUOUS"})) +
        DxfTable("STYLE", DxfEntry("STYLE", {"5", "F04", "2", "Notes", "70", "0", "40", "0", "41", "1", "3", "txt"})) +
        DxfTable("DIMSTYLE", DxfEntry("DIMSTYLE", {"105", "F06", "2", "Plans", "70", "0"}));
    return QStringLiteral("0\nSECTION\n2\nHEADER\n9\n$TDCREATE\n40\n2460000.5\n9\n$HANDSEED\n5\n2000\n0\nENDSEC\n"
                          "0\nSECTION\n2\nTABLES\n") +
           tables + QStringLiteral("0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
}

struct RecordCase
{
    const char* variable;
    const char* standard; // what a new drawing holds, as the DXF names it
    const char* typed;    // as a user types it
    const char* saved;    // as the DXF then names it
};

const RecordCase kRecords[] = {
    {"CLAYER", "0", "doors", "DOORS"},           {"CELTYPE", "ByLayer", "DASHED", "DASHED"},
    {"TEXTSTYLE", "Standard", "Notes", "Notes"}, {"DIMSTYLE", "Standard", "Plans", "Plans"},
    {"DIMTXSTY", "Standard", "NOTES", "Notes"},
};

class RecordVariablesProgram : public ::testing::Test, protected PrivateProgramHome
{
protected:
    RecordVariablesProgram() { drawing = Write(QStringLiteral("work/records.dxf"), DrawingWithRecords()); }

    bool Run(const QString& text) { return RunScriptOn(drawing, Write(QStringLiteral("work/run.scr"), text)); }

    QString drawing;
};

TEST_F(RecordVariablesProgram, ScriptedSetvarSetsRecordsByNameAndColoursAsTypedAndUndoRestoresThem)
{
    const QString set = Path("work/set.dxf");
    const QString undone = Path("work/undone.dxf");
    QString text = QStringLiteral("SETVAR LOGFILEMODE 1\n");
    for (const RecordCase& c : kRecords)
        text += QStringLiteral("SETVAR %1 %2\n").arg(QLatin1String(c.variable), QLatin1String(c.typed));
    text += QStringLiteral("SETVAR CECOLOR rgb:255,0,0\n_SAVE %1\n").arg(set);
    // One step back per variable set, and one for the colour.
    text += QStringLiteral("_UNDO 1\n").repeated(int(std::size(kRecords)) + 1);
    text += QStringLiteral("_SAVE %1\n_EXIT\n").arg(undone);
    ASSERT_TRUE(Run(text));
    for (const RecordCase& c : kRecords) {
        SCOPED_TRACE(c.variable);
        const QString name = QLatin1Char('$') + QLatin1String(c.variable);
        EXPECT_EQ(DxfHeaderValue(set, name), QLatin1String(c.saved));
        EXPECT_EQ(DxfHeaderValue(undone, name), QLatin1String(c.standard));
    }
    // The file holds a colour index: a true colour is saved as its nearest.
    EXPECT_EQ(DxfHeaderValue(set, QStringLiteral("$CECOLOR")), QStringLiteral("1"));
    EXPECT_EQ(DxfHeaderValue(undone, QStringLiteral("$CECOLOR")), QStringLiteral("256"));
    // SETVAR shows the present value by name.
    EXPECT_TRUE(CommandLog().contains(QStringLiteral("Enter new value for CLAYER <0>"))) << CommandLog().toStdString();
}

TEST_F(RecordVariablesProgram, LispReadsAndSetsRecordsByNameAndTheColourAsItsText)
{
    const QString saved = Path("work/lisp.dxf");
    QString text =
        QStringLiteral("SETVAR LOGFILEMODE 1\n"
                       "(princ (strcat \"[COLOUR=\" (getvar \"CECOLOR\") \"]\"))\n"
                       "(setvar \"CECOLOR\" \"RGB:10,20,30\")\n"
                       "(princ (strcat \"[RGB=\" (getvar \"CECOLOR\") \"]\"))\n"
                       "(setvar \"CECOLOR\" 3)\n"
                       "(princ (strcat \"[DATE=\" (if (> (getvar \"TDCREATE\") 2400000.0) \"day\" \"none\") \"]\"))\n"
                       "(princ (strcat \"[SEED=\" (getvar \"HANDSEED\") \"]\"))\n");
    for (const RecordCase& c : kRecords)
        text += QStringLiteral("(princ (strcat \"[%1 \" (getvar \"%1\") \"]\"))\n(setvar \"%1\" \"%2\")\n")
                    .arg(QLatin1String(c.variable), QLatin1String(c.typed));
    text += QStringLiteral("(setvar \"CELTYPE\" \"BYLAYER\")\n"
                           "(princ (strcat \"[NOW \" (getvar \"CLAYER\") \"]\"))\n"
                           "(setvar \"CLAYER\" \"NOSUCH\")\n"
                           "(setvar \"LTSCALE\" 0.0)\n"
                           "_SAVE %1\n_EXIT\n")
                .arg(saved);
    ASSERT_TRUE(Run(text));
    for (const RecordCase& c : kRecords) {
        if (QLatin1String(c.variable) != QLatin1String("CELTYPE")) {
            EXPECT_EQ(DxfHeaderValue(saved, QLatin1Char('$') + QLatin1String(c.variable)), QLatin1String(c.saved))
                << c.variable;
        }
    }
    EXPECT_EQ(DxfHeaderValue(saved, QStringLiteral("$CELTYPE")), QStringLiteral("ByLayer"));
    EXPECT_EQ(DxfHeaderValue(saved, QStringLiteral("$CECOLOR")), QStringLiteral("3"));
    EXPECT_EQ(DxfHeaderValue(saved, QStringLiteral("$LTSCALE")).toDouble(), 1.0);
    const QString log = CommandLog();
    QStringList expected = {"[COLOUR=BYLAYER]",
                            "[RGB=RGB:10,20,30]",
                            "[DATE=day]",
                            "[NOW DOORS]",
                            "variable setting rejected: CLAYER \"NOSUCH\"",
                            "variable setting rejected: LTSCALE"};
    for (const RecordCase& c : kRecords)
        expected << QStringLiteral("[%1 %2]").arg(QLatin1String(c.variable), QLatin1String(c.standard));
    for (const QString& line : expected)
        EXPECT_TRUE(log.contains(line)) << line.toStdString() << "\n" << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("[SEED=]"))) << log.toStdString();
}

QJsonObject Real(double value)
{
    return {{"vt", 5}, {"v", value}};
}

class RecordVariablesClient : public AutomationSessionTest
{
protected:
    // Further arguments of the program.
    virtual QStringList Arguments() { return {}; }

    void SetUp() override
    {
        StartSession(QStringList{"-nologo", Write(QStringLiteral("work/records.dxf"), DrawingWithRecords())} +
                     Arguments());
    }

    // Whether the command window's log shows `text` within a generous deadline.
    bool LogShows(const QString& text)
    {
        return WaitUntil([&] { return CommandLog().contains(text); });
    }

    QString Read(const char* variable)
    {
        return ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text(QLatin1String(variable))})).toString();
    }

    // The header value in a drawing saved now.
    QString Saved(const char* variable)
    {
        const QString saved = Path(QStringLiteral("work/now%1.dxf").arg(++saves));
        EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SaveAs", {Text(saved), Int(13)})), 0);
        return DxfHeaderValue(saved, QLatin1Char('$') + QLatin1String(variable));
    }

    int saves = 0;
};

TEST_F(RecordVariablesClient, GetAndSetVariableNameRecordsAndRefuseWhatTheDrawingCannotHold)
{
    for (const RecordCase& c : kRecords) {
        SCOPED_TRACE(c.variable);
        EXPECT_EQ(Read(c.variable), QLatin1String(c.standard));
        EXPECT_EQ(ChannelClient::Hr(
                      client.Call(doc, "SetVariable", {Text(QLatin1String(c.variable)), Text(QLatin1String(c.typed))})),
                  0);
        EXPECT_EQ(Read(c.variable), QLatin1String(c.saved));
        EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text(QLatin1String(c.variable)), Text("NOSUCH")})),
                  ChannelClient::kFail);
        EXPECT_EQ(Saved(c.variable), QLatin1String(c.saved));
    }
    // The colour as its text, set by text or by index.
    EXPECT_EQ(Read("CECOLOR"), QStringLiteral("BYLAYER"));
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text("CECOLOR"), Text("RGB:10,20,30")})), 0);
    EXPECT_EQ(Read("CECOLOR"), QStringLiteral("RGB:10,20,30"));
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text("CECOLOR"), Int(5)})), 0);
    EXPECT_EQ(Read("CECOLOR"), QStringLiteral("5"));
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text("CECOLOR"), Text("purple")})),
              ChannelClient::kFail);
    EXPECT_EQ(Saved("CECOLOR"), QStringLiteral("5"));
    // Values the drawing cannot hold fail and change nothing.
    struct Limit
    {
        const char* variable;
        QJsonObject value;
        const char* kept;
    };
    const Limit limits[] = {
        {"LTSCALE", Real(0.0), "1.0"},
        {"TEXTSIZE", Real(-1.0), "0.2"},
        {"ORTHOMODE", Int(2), "0"},
        {"CELWEIGHT", Int(7), "-1"},
    };
    for (const Limit& l : limits) {
        SCOPED_TRACE(l.variable);
        EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text(QLatin1String(l.variable)), l.value})),
                  ChannelClient::kFail);
        EXPECT_EQ(Saved(l.variable), QLatin1String(l.kept));
    }
}

// A script refused a layer, which would then change LTSCALE and save: the
// refusal is named and ends the script, and with no display the run too.
class RecordVariablesBatch : public ::testing::Test, protected PrivateProgramHome
{};

TEST_F(RecordVariablesBatch, ARefusedValueInAScriptIsNamedAndEndsTheUnattendedRun)
{
    const QString drawing = Write(QStringLiteral("work/records.dxf"), DrawingWithRecords());
    const QString after = Path("work/after.dxf");
    const QString script = Write(QStringLiteral("work/refused.scr"),
                                 QStringLiteral("SETVAR LOGFILEMODE 1\nSETVAR LTSCALE 3\nSETVAR CLAYER NOSUCH\n"
                                                "SETVAR LTSCALE 7\n_SAVE %1\n_EXIT\n")
                                     .arg(after));
    const RunOutcome run = RunFor(ProgramEnvironment(true), {"-nologo", drawing, "-b", script},
                                  [](QProcess& process) { return process.waitForFinished(kPatientMs); });
    ASSERT_TRUE(run.finished);
    EXPECT_NE(run.exitCode, 0);
    const QString refusal = QStringLiteral("Invalid value for system variable CLAYER: no layer is named \"NOSUCH\"");
    EXPECT_TRUE(run.errors.contains(refusal)) << run.errors.toStdString();
    EXPECT_TRUE(CommandLog().contains(refusal)) << CommandLog().toStdString();
    EXPECT_FALSE(QFile::exists(after)) << "the rest of the script was dropped";
}

// The program has run a script that set LTSCALE; refusals typed later change nothing.
class RecordVariablesAfterAScript : public RecordVariablesClient
{
protected:
    QStringList Arguments() override
    {
        return {"-b",
                Write(QStringLiteral("work/set.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\nSETVAR LTSCALE 3\n"))};
    }
};

TEST_F(RecordVariablesAfterAScript, ARefusedValueIsNamedAndChangesNothing)
{
    ASSERT_TRUE(WaitUntil([&] {
        return ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("LTSCALE")})).toDouble() == 3.0;
    })) << "the script never ran";
    EXPECT_EQ(Read("CLAYER"), QStringLiteral("0"));

    // Typed at the command line, each refusal is said and changes nothing.
    struct Case
    {
        const char* line;
        const char* said;
        const char* variable;
        const char* kept;
    };
    const Case cases[] = {
        {"SETVAR CELTYPE DOORS", "CELTYPE: no linetype is named \"DOORS\"", "CELTYPE", "ByLayer"},
        {"SETVAR DIMSTYLE Notes", "DIMSTYLE: no dimension style is named \"Notes\"", "DIMSTYLE", "Standard"},
        {"SETVAR CECOLOR 300", "CECOLOR: not a colour", "CECOLOR", "256"},
        {"SETVAR LTSCALE -2", "LTSCALE", "LTSCALE", "3.0"},
        {"SETVAR CELTSCALE 0", "CELTSCALE", "CELTSCALE", "1.0"},
        {"SETVAR LUNITS 9", "LUNITS", "LUNITS", "2"},
        {"SETVAR DIMSCALE -1", "DIMSCALE", "DIMSCALE", "1.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text(QLatin1String(c.line) + QLatin1Char('\n'))})),
                  0);
        EXPECT_TRUE(LogShows(QStringLiteral("Invalid value for system variable ") + QLatin1String(c.said)))
            << CommandLog().toStdString();
        EXPECT_EQ(Saved(c.variable), QLatin1String(c.kept));
    }
}

TEST_F(RecordVariablesClient, DieselReadsRecordsByNameAndTheColourAsItsText)
{
    // A menu macro's DIESEL expression, sent as a client sends a command: its
    // result is typed into a text variable of the drawing.
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("SETVAR LOGFILEMODE 1\n")})), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text("CLAYER"), Text("DOORS")})), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text("CECOLOR"), Text("RGB:1,2,3")})), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Call(
                  doc, "SendCommand",
                  {Text("$M=$(upper,setvar) HYPERLINKBASE $(getvar,CLAYER)/$(getvar,CECOLOR)/$(getvar,TEXTSTYLE)\n")})),
              0);
    EXPECT_EQ(Read("HYPERLINKBASE"), QStringLiteral("DOORS/RGB:1,2,3/Standard")) << CommandLog().toStdString();
}

// A number no integer holds has no whole part: DIESEL's FIX refuses it with
// its marker, which ends the expression there, and the variable keeps its value.
TEST_F(RecordVariablesClient, DieselRefusesTheWholePartOfANumberNoIntegerHolds)
{
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("SETVAR LOGFILEMODE 1\n")})), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text("HYPERLINKBASE"), Text("kept")})), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("$M=SETVAR HYPERLINKBASE $(fix,-2.5e300)\n")})),
              0);
    EXPECT_TRUE(LogShows(QStringLiteral("$(FIX,?\?)"))) << CommandLog().toStdString();
    EXPECT_EQ(Read("HYPERLINKBASE"), QStringLiteral("kept")) << CommandLog().toStdString();
}

} // namespace
