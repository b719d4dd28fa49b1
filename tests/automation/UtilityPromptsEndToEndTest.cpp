// End-to-end: a client of the real program asks through a drawing's Utility
// object and selection sets, and the answers are typed into the same
// drawing's command line (SendCommand) while the prompt waits.
#include "tests/support/AutomationClient.h"
#include "tests/support/WaitUntil.h"

#include <cmath>

namespace {

QJsonObject PointArg(double x, double y, double z)
{
    return {{"vt", 0x2005}, {"v", QJsonArray{x, y, z}}};
}

class UtilityPromptsEndToEnd : public AutomationSessionTest
{
protected:
    void SetUp() override
    {
        const QString drawing =
            Write(QStringLiteral("work/prompts.dxf"),
                  QStringLiteral("0\nSECTION\n2\nENTITIES\n"
                                 "0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n10.0\n21\n0.0\n31\n0.0\n"
                                 "0\nCIRCLE\n8\n0\n10\n300.0\n20\n0.0\n30\n0.0\n40\n2.0\n"
                                 "0\nENDSEC\n0\nEOF\n"));
        StartSession({"-nologo", drawing});
        utility = ChannelClient::ObjectOf(client.Get(doc, "Utility"));
        ASSERT_NE(utility, 0);
    }

    // Calls a member that prompts and, while it waits, types the answer (";" is Enter).
    QJsonObject Answered(qint64 object, const QString& name, const QJsonArray& args, const QString& answer)
    {
        const QJsonObject ids =
            client.Request({{"op", "getIDsOfNames"}, {"object", object}, {"names", QJsonArray{name}}});
        const int pending = client.Send({{"op", "invoke"},
                                         {"object", object},
                                         {"dispid", ids["dispids"].toArray().at(0)},
                                         {"flags", 1},
                                         {"args", args}});
        EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text(answer)})), 0) << name.toStdString();
        return client.Await(pending);
    }
    static double Real(const QJsonObject& reply) { return ChannelClient::ValueOf(reply).toDouble(); }

    qint64 utility = 0;
};

TEST_F(UtilityPromptsEndToEnd, TypedAnswersComeBackAsValues)
{
    const QJsonObject integer = Answered(utility, "GetInteger", {Text("Count: ")}, "42;");
    EXPECT_EQ(ChannelClient::Hr(integer), 0);
    EXPECT_EQ(ChannelClient::ValueOf(integer).toInt(), 42);

    const QJsonObject distance = Answered(utility, "GetDistance", {PointArg(0, 0, 0), Text("Distance: ")}, "3,4;");
    EXPECT_EQ(ChannelClient::Hr(distance), 0);
    EXPECT_NEAR(Real(distance), 5.0, 1e-9) << "from the base point to the typed point";

    EXPECT_EQ(ChannelClient::Hr(client.Call(utility, "GetAngle", {Missing(), Text("Angle: ")})), 0x80070057)
        << "an omitted base point is refused before asking";
    const QJsonObject typedAngle = Answered(utility, "GetAngle", {QJsonObject{{"vt", 0}}, Text("Angle: ")}, "90;");
    EXPECT_EQ(ChannelClient::Hr(typedAngle), 0);
    EXPECT_NEAR(Real(typedAngle), M_PI / 2, 1e-9);
    const QJsonObject orientation = Answered(utility, "GetOrientation", {PointArg(0, 0, 0), Text("Towards: ")}, "0,5;");
    EXPECT_EQ(ChannelClient::Hr(orientation), 0);
    EXPECT_NEAR(Real(orientation), M_PI / 2, 1e-9);

    const QJsonObject corner = Answered(utility, "GetCorner", {PointArg(1, 1, 0), Text("Corner: ")}, "4,5;");
    EXPECT_EQ(ChannelClient::Hr(corner), 0);
    EXPECT_EQ(ChannelClient::ValueOf(corner).toArray(), (QJsonArray{4.0, 5.0, 0.0}));

    // A keyword at a number prompt is no value; the text is read back.
    EXPECT_EQ(ChannelClient::Hr(client.Call(utility, "InitializeUserInput",
                                            {Int(0), QJsonObject{{"vt", 0x2008}, {"v", QJsonArray{"Left", "Right"}}}})),
              0);
    EXPECT_EQ(ChannelClient::Hr(Answered(utility, "GetReal", {Text("Value or [Left/Right]: ")}, "Left;")), 1);
    EXPECT_EQ(ChannelClient::ValueOf(client.Call(utility, "GetInput")).toString(), "Left");
    program.terminate();
}

// The capitals a client writes into a keyword are what the user may type for
// it, also where they do not start the word; the whole word still does.
TEST_F(UtilityPromptsEndToEnd, AKeywordIsChosenByTheCapitalsItsWriterMarked)
{
    const QJsonObject keywords{{"vt", 0x2008}, {"v", QJsonArray{"eXit", "LType", "Undo"}}};
    const struct
    {
        const char* typed;
        const char* chosen;
    } cases[] = {{"x;", "eXit"}, {"EXIT;", "eXit"}, {"lty;", "LType"}, {"u;", "Undo"}};
    for (const auto& c : cases) {
        ASSERT_EQ(ChannelClient::Hr(client.Call(utility, "InitializeUserInput", {Int(0), keywords})), 0);
        const QJsonObject answer = Answered(utility, "GetKeyword", {Text("Option [eXit/LType/Undo]: ")}, c.typed);
        EXPECT_EQ(ChannelClient::Hr(answer), 0) << c.typed;
        EXPECT_EQ(ChannelClient::ValueOf(answer).toString(), QString::fromLatin1(c.chosen)) << c.typed;
    }
    program.terminate();
}

// A client's prompt text comes as the client wrote it, without a line feed
// first: each still starts a line of its own in the history, after the
// "Command:" it was asked at, with its answer after it.
TEST_F(UtilityPromptsEndToEnd, EachPromptOfAClientStartsItsOwnLine)
{
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("SETVAR LOGFILEMODE 1\n")})), 0);
    ASSERT_TRUE(WaitUntil([&] { return CommandLog().contains(QStringLiteral("LOGFILEMODE")); }));
    Answered(utility, "GetPoint", {PointArg(0, 0, 0), Text("Dashed point: ")}, "60,40;");
    Answered(utility, "GetAngle", {QJsonObject{{"vt", 0}}, Text("Angle: ")}, "90;");
    Answered(utility, "GetDistance", {PointArg(0, 0, 0), Text("Distance: ")}, "3,4;");
    Answered(utility, "GetCorner", {PointArg(1, 1, 0), Text("Corner: ")}, "70,50;");
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("SETVAR USERI1 1\n")})), 0);
    ASSERT_TRUE(WaitUntil([&] { return CommandLog().contains(QStringLiteral("USERI1")); }));
    const QStringList lines = CommandLog().split(QLatin1Char('\n'));
    for (const char* line : {"Dashed point: 60,40", "Angle: 90", "Distance: 3,4", "Corner: 70,50"})
        EXPECT_EQ(lines.count(QString::fromLatin1(line)), 1) << line << "\n" << CommandLog().toStdString();
    program.terminate();
}

TEST_F(UtilityPromptsEndToEnd, PicksAndScreenSelectionsTakeTheUsersEntities)
{
    const QJsonObject entity = Answered(utility, "GetEntity", {Missing(), Missing(), Text("Pick: ")}, "5,0;");
    ASSERT_EQ(ChannelClient::Hr(entity), 0);
    const qint64 line = ChannelClient::ObjectOf(entity);
    ASSERT_NE(line, 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(line, "ObjectName")).toString(), "OdDbLine");
    EXPECT_EQ(ChannelClient::Hr(Answered(utility, "GetEntity", {Missing(), Missing(), Text("Pick: ")}, "150,150;")), 1)
        << "nothing under the pick";

    const qint64 sets = ChannelClient::ObjectOf(client.Get(doc, "SelectionSets"));
    const qint64 screen = ChannelClient::ObjectOf(client.Call(sets, "Add", {Text("SCREEN")}));
    const QJsonObject lines[] = {{{"vt", 0x2002}, {"v", QJsonArray{0}}},
                                 {{"vt", 0x200C}, {"v", QJsonArray{Text("LINE")}}}};
    EXPECT_EQ(ChannelClient::Hr(Answered(screen, "SelectOnScreen", {lines[0], lines[1]}, "_ALL;;")), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(screen, "Count")).toInt(), 1) << "all, filtered to the line";
    program.terminate();
}

// A blank or line end standing alone in the text a client sends is Enter, as
// typed at the command line: the second blank after "_ALL" ends the
// selection, and so does an empty line. One left over at the command prompt
// starts nothing (SETVAR is not asked again). Each send returns with no
// command waiting.
TEST_F(UtilityPromptsEndToEnd, ABlankStandingAloneInSentTextIsEnter)
{
    const struct
    {
        const char* text;
        qint64 picked; // in the pick-first set afterwards, -1 unchecked
    } cases[] = {{"_PSELECT _ALL  ", 2}, {"_PSELECT\n_ALL\n\n", 2}, {"SETVAR LTSCALE 3 \n", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const int sent = client.SendInvoke(doc, "SendCommand", 1, QJsonArray{Text(QString::fromLatin1(c.text))});
        ASSERT_TRUE(WaitUntil([&] {
            return ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("CMDNAMES")})).toString().isEmpty();
        })) << "still waiting: "
            << ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("LASTPROMPT")})).toString().toStdString();
        EXPECT_EQ(ChannelClient::Hr(client.Await(sent)), 0);
        if (c.picked >= 0) {
            EXPECT_EQ(Count(Member(doc, "PickfirstSelectionSet")), c.picked);
        }
    }
    EXPECT_EQ(ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("LTSCALE")})).toDouble(), 3.0);
    program.terminate();
}

} // namespace
