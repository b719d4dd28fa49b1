// End-to-end: a long session at the command line of the real program. What the
// user typed at the command prompt is remembered for the Up key and written to
// "history.txt" when the drawing closes; a session of more entries than the
// history keeps loses the oldest ones, not its memory.
#include "tests/support/AutomationClient.h"

#include <QStringList>

namespace {

using InputHistoryEndToEnd = AutomationSessionTest;

TEST_F(InputHistoryEndToEnd, TheCommandPromptHistoryKeepsTheLatestThousandEntries)
{
    // Names that no command answers are remembered at the command prompt each
    // time; 1005 of them and the closing command are more than the 1000 kept.
    QString typed;
    for (int name = 0; name < 1005; ++name)
        typed += QStringLiteral("XQ%1\n").arg(name, 4, 10, QLatin1Char('0'));
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text(typed)})), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("_EXIT\n")})), 0);
    ASSERT_EQ(Finish(), 0);

    const QStringList lines = ProfileFile(QStringLiteral("history.txt")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1000);
    EXPECT_EQ(lines.front(), QStringLiteral("XQ0006"));
    EXPECT_EQ(lines[998], QStringLiteral("XQ1004"));
    EXPECT_EQ(lines.back(), QStringLiteral("EXIT"));
}

} // namespace
