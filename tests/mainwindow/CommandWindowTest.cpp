#include "FakeMainWindowServices.h"

#include "mainwindow/CZrCommandLine.h"
#include "mainwindow/CZrCommandWindow.h"
#include "mainwindow/CZrOutputWindow.h"

#include <QApplication>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

// Any non-null address serves as a document: the window never looks inside.
CZrDocument* FakeDocument(int n) { return reinterpret_cast<CZrDocument*>(quintptr(0x1000 * n)); }

class CommandWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CZrCommandLine::CurrentText() = CommandLineText{};
        window.reset();
        services.histories.clear();
        services.open = {FakeDocument(1)};
        services.active = FakeDocument(1);
        window = std::make_unique<CZrCommandWindow>(&services, false);
        window->resize(400, 200);
        window->SetDocument(FakeDocument(1), nullptr);
    }

    QStringList HistoryLines() const
    {
        QStringList lines;
        QTextDocument* doc = window->GetOutputWindow()->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            if (!b.text().isEmpty())
                lines << b.text();
        return lines;
    }

    FakeMainWindowServices services;
    std::unique_ptr<CZrCommandWindow> window;
};

TEST_F(CommandWindowTest, WritingTurnsLineEndsIntoHistoryAndTheRestIntoThePrompt)
{
    struct Case
    {
        QString text;
        QStringList history;
        QString prompt;
    };
    const Case cases[] = {
        {QStringLiteral("Command: LINE\n"), {QStringLiteral("Command: LINE")}, QString()},
        {QStringLiteral("abc\rxyz\n"), {QStringLiteral("xyz")}, QString()},
        {QStringLiteral("a\n\n\nb"), {QStringLiteral("a")}, QStringLiteral("b")},
        {QStringLiteral("   \n"), {}, QString()},
        {QStringLiteral("Specify point:"), {}, QStringLiteral("Specify point:")},
    };
    for (const Case& c : cases) {
        SetUp();
        window->WriteText(CZrString(c.text));
        EXPECT_EQ(HistoryLines(), c.history) << c.text.toStdString();
        EXPECT_EQ(CZrCommandLine::CurrentText().prompt.toQString(), c.prompt) << c.text.toStdString();
    }
}

TEST_F(CommandWindowTest, PromptAndTypedTextBecomeTheEchoedHistoryLine)
{
    window->WriteText(CZrString("Command: "));
    window->GetCommandLine()->SetInput(CZrString("<b>LINE"), true);
    window->WriteText(CZrString("\n"));
    // Typed text is plain: markup typed by the user must stay text.
    EXPECT_EQ(HistoryLines(), QStringList{QStringLiteral("Command: <b>LINE")});
    EXPECT_TRUE(CZrCommandLine::CurrentText().input.isEmpty());
    EXPECT_EQ(services.lastPrompt.toQString(), QStringLiteral("Command: &lt;b&gt;LINE"));
}

TEST_F(CommandWindowTest, TextWithoutLineEndGoesAfterTypedInput)
{
    window->GetCommandLine()->SetInput(CZrString("LI"), true);
    window->WriteText(CZrString("[tail]"));
    EXPECT_EQ(CZrCommandLine::CurrentText().tail.toQString(), QStringLiteral("[tail]"));
    EXPECT_EQ(CZrCommandLine::CurrentText().input.toQString(), QStringLiteral("LI"));
}

TEST_F(CommandWindowTest, LastPromptKeepsAtMostItsLimitWithoutSplittingAPair)
{
    const QString longLine(40000, QLatin1Char('x'));
    window->WriteText(CZrString(longLine + QLatin1Char('\n')));
    EXPECT_EQ(HistoryLines().value(0).size(), 40000);
    EXPECT_EQ(services.lastPrompt.getLength(), CZrCommandWindow::kLastPromptLimit);

    QString paired(CZrCommandWindow::kLastPromptLimit - 1, QLatin1Char('y'));
    paired += QString::fromUcs4(U"\U0001F600");
    EXPECT_EQ(CZrCommandWindow::LastPromptOf(CZrString(paired)).getLength(), CZrCommandWindow::kLastPromptLimit - 1);
}

TEST_F(CommandWindowTest, BatchedOutputIsWrittenInOneGoWhenReleased)
{
    window->SetBatchedOutput(true);
    window->WriteText(CZrString("one\ntwo\n"));
    EXPECT_TRUE(HistoryLines().isEmpty());
    window->SetBatchedOutput(false);
    EXPECT_EQ(HistoryLines(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_EQ(services.lastPrompt.toQString(), QStringLiteral("two"));
}

TEST_F(CommandWindowTest, EachDocumentKeepsItsOwnPromptAndHistory)
{
    services.open = {FakeDocument(1), FakeDocument(2)};
    window->WriteText(CZrString("first\nPrompt one:"));
    window->DocumentActivated(FakeDocument(2));
    EXPECT_TRUE(CZrCommandLine::CurrentText().prompt.isEmpty());
    EXPECT_TRUE(HistoryLines().isEmpty());
    window->WriteText(CZrString("second\n"));
    window->DocumentActivated(FakeDocument(1));
    EXPECT_EQ(CZrCommandLine::CurrentText().prompt.toQString(), QStringLiteral("Prompt one:"));
    EXPECT_EQ(HistoryLines(), QStringList{QStringLiteral("first")});
}

TEST_F(CommandWindowTest, ClosingTheLastDocumentDisablesTheWindowAndForgetsItsRecord)
{
    window->WriteText(CZrString("Prompt:"));
    services.open.clear();
    window->DocumentDestroyed(FakeDocument(1), CZrString());
    EXPECT_FALSE(window->isEnabled());
    EXPECT_FALSE(HasCommandLineText(FakeDocument(1)));
    EXPECT_TRUE(CZrCommandLine::CurrentText().prompt.isEmpty());
}

TEST_F(CommandWindowTest, EnterSubmitsTheTypedTextAndMarksUserInput)
{
    window->show();
    CZrCommandLine* line = window->GetCommandLine();
    line->SetInput(CZrString("LINE"), true);
    QTest::keyClick(line, Qt::Key_Return);
    ASSERT_EQ(services.runs.size(), 1);
    EXPECT_EQ(services.runs.last(), QStringLiteral("LINE\n"));
    EXPECT_TRUE(services.runOptions.back().Get(CZrExpressionParserData::UserInput));

    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_EQ(services.runs.last(), QStringLiteral("cancel"));
}

TEST_F(CommandWindowTest, EnterOnAnEmptyLineIsNotUserInput)
{
    window->show();
    QTest::keyClick(window->GetCommandLine(), Qt::Key_Return);
    ASSERT_EQ(services.runs.size(), 1);
    EXPECT_EQ(services.runs.last(), QStringLiteral("\n"));
    EXPECT_FALSE(services.runOptions.back().Get(CZrExpressionParserData::UserInput));
}

TEST_F(CommandWindowTest, TypingACompleteTokenRunsItAndAnIncompleteOneWaits)
{
    window->show();
    CZrCommandLine* line = window->GetCommandLine();
    QTest::keyClicks(line, QStringLiteral("LIN"));
    EXPECT_TRUE(services.runs.isEmpty());
    QTest::keyClicks(line, QStringLiteral("E "));
    ASSERT_FALSE(services.runs.isEmpty());
    EXPECT_EQ(services.runs.last(), QStringLiteral("LINE "));
}

TEST_F(CommandWindowTest, CaretStaysInsideTheTypedText)
{
    window->show();
    window->WriteText(CZrString("Command: "));
    CZrCommandLine* line = window->GetCommandLine();
    QTest::keyClicks(line, QStringLiteral("AB"));
    QTest::keyClick(line, Qt::Key_Home);
    EXPECT_EQ(line->textCursor().position(), line->InputStart());
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClick(line, Qt::Key_Left);
    EXPECT_EQ(line->GetInput().toQString(), QStringLiteral("AB"));
    EXPECT_EQ(line->textCursor().position(), line->InputStart());
}

TEST_F(CommandWindowTest, UpRecallsEarlierInputWithoutRunningIt)
{
    window->show();
    QTest::keyClick(window->GetCommandLine(), Qt::Key_Up);
    EXPECT_EQ(window->GetCommandLine()->GetInput().toQString(), QStringLiteral("LINE"));
    EXPECT_TRUE(services.runs.isEmpty());
}

} // namespace

namespace {

TEST(CommandWindowPreferences, ColoursAndFontFollowTheDisplayPreferences)
{
    FakeMainWindowServices services;
    CZrCommandWindow window(&services, false);
    window.ApplyDisplayPreferences(0x00FF0000 /* blue */, 0x0000FF00 /* green */, QStringLiteral("Courier"), 13);
    EXPECT_EQ(window.GetCommandLine()->palette().color(QPalette::Base), QColor(0, 0, 255));
    EXPECT_EQ(window.GetOutputWindow()->palette().color(QPalette::Text), QColor(0, 255, 0));
    EXPECT_EQ(window.GetOutputWindow()->font().pointSize(), 13);

    // Equal colours would make the text invisible: the style's colours stay.
    const QColor before = window.GetCommandLine()->palette().color(QPalette::Text);
    CZrCommandWindow plain(&services, false);
    const QColor styleText = plain.GetCommandLine()->palette().color(QPalette::Text);
    plain.ApplyDisplayPreferences(0, 0, QString(), 0);
    EXPECT_EQ(plain.GetCommandLine()->palette().color(QPalette::Text), styleText);
    EXPECT_NE(before, styleText);
}

} // namespace
