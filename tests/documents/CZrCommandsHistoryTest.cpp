/*
 * Tests the recall lists and the command log that stand behind typed input. CZrHistoryList is
 * exercised alone first: a bounded list with a cursor that Add sends to the end and that StepBack
 * and StepForward move. The CommandHistory tests then type whole lines through the fixture and
 * look at two separate stores: the input lists in the document's history, kept by kind of prompt,
 * and the log of commands with their answers, reached through free functions. Because that log
 * does not hang on a document, tests that read it clear it first.
 */
#include "CommandRoadFixture.h"

#include "documents/CZrHistoryList.h"
#include "documents/CommandHistoryLog.h"
#include "platform/drawing/OdEdUserIO.h"

TEST(HistoryList, StepsStopAtTheEndsAndRepeatsAreRecordedOnce)
{
    CZrHistoryList<int> list;
    int value = -1;
    // An empty list has nothing to hand out in either direction, so both steps report false.
    EXPECT_FALSE(list.StepBack(value));
    EXPECT_FALSE(list.StepForward(value));
    list.Add(1);
    list.Add(2);
    list.Add(2);
    // The third Add repeats the newest value and is dropped, which leaves 1 and 2 with the cursor
    // at 2, one past the last item.
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_FALSE(list.StepForward(value)); // down without a preceding up gives nothing
    EXPECT_EQ(list.GetCursor(), 2u);
    EXPECT_TRUE(list.StepBack(value));
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(list.StepBack(value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(list.StepBack(value)); // the oldest again
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(list.StepForward(value));
    EXPECT_EQ(value, 2);
}

// Values beyond the bound push the oldest out; recall still stops at the
// oldest value kept, and a repeat of the newest is still not recorded.
TEST(HistoryList, KeepsTheLatestValuesOnly)
{
    constexpr int kBound = static_cast<int>(CZrHistoryList<int>::kMaxItems);
    CZrHistoryList<int> list;
    for (int value = 0; value < kBound + 5; ++value)
        list.Add(value);
    // Repeats the newest value, so nothing more is pushed out: kBound + 5 values went in, 0 to 4
    // have left and 5 is the oldest.
    list.Add(kBound + 4);
    ASSERT_EQ(list.GetCount(), std::size_t(kBound));
    EXPECT_EQ(list.GetCursor(), std::uint32_t(kBound));
    EXPECT_EQ(list.GetItems().front(), 5);
    int value = -1;
    // kBound steps back from the end land on the oldest item; one further step still succeeds and
    // gives the same value again.
    for (int step = 0; step < kBound; ++step)
        ASSERT_TRUE(list.StepBack(value));
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(list.StepBack(value));
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(list.StepForward(value));
    EXPECT_EQ(value, 6);
    list.Add(-1); // a new value while recalling: the oldest leaves, the cursor goes to the end
    EXPECT_EQ(list.GetItems().front(), 6);
    EXPECT_FALSE(list.StepForward(value));
    EXPECT_TRUE(list.StepBack(value));
    EXPECT_EQ(value, -1);
}

// Opens one drawing for each test. The base SetUp has to run first because NewDrawing goes through
// the manager built there.
class CommandHistory : public CommandRoadFixture
{
protected:
    void SetUp() override
    {
        CommandRoadFixture::SetUp();
        document = NewDrawing();
        ASSERT_NE(document, nullptr);
    }
    // Flattens the command prompt's list to plain text, oldest first, so that a test can compare
    // it as a whole.
    QStringList PromptList()
    {
        QStringList texts;
        for (const OdResBufPtr& rb :
             document->GetHistory().GetInputList(CZrCommandsHistoryImpl::kCommandPrompt).GetItems())
            texts << rb->getString().toQString();
        return texts;
    }
    CZrDocumentImpl* document = nullptr;
};

TEST_F(CommandHistory, CommandsAreRecordedOnceAndUnknownNamesAreNotRepeated)
{
    // LINE is entered twice in a row but recorded once. FOO names no command: it joins the
    // prompt's recall list, yet neither the entered commands nor the last command take it up.
    Type(u"LINE 0,0\n\nLINE 1,1\n\nFOO\n");
    EXPECT_EQ(document->GetHistory().GetEnteredCommands().GetCount(), 1u);
    EXPECT_EQ(PromptList(), (QStringList{"LINE", "FOO"}));
    CZrString last;
    document->GetHistory().GetLastCommand(last);
    EXPECT_EQ(last, CZrString(u"LINE"));

    OdResBufPtr recalled;
    // With no prompt open, recall reads the command prompt's list, whose newest text is FOO.
    ASSERT_TRUE(document->GetHistory().GetPreviousInput(recalled, true));
    EXPECT_EQ(recalled->getString(), OdString(u"FOO"));
}

TEST_F(CommandHistory, ARunWithoutHistoryRecordsNothing)
{
    CZrExpressionParserData options;
    // LINE is a known command and would be recorded without this option; with it, both the
    // prompt's list and the entered commands stay empty.
    options.Set(CZrExpressionParserData::DisableHistory);
    RunExpressionArgs(true, document, &options, OdResBuf::kDxfText, u"LINE 0,0\n\n", OdResBuf::kRtNone);
    EXPECT_TRUE(PromptList().isEmpty());
    EXPECT_EQ(document->GetHistory().GetEnteredCommands().GetCount(), 0u);
}

TEST_F(CommandHistory, NormalAnswersAreRecordedByKindAndOthersOnlyEndTheInput)
{
    CZrCommandsHistoryImpl& history = document->GetHistory();
    // Drives the history without a command: each Begin opens a kind of prompt and the matching End
    // delivers the outcome. The cancelled corner adds nothing, so the point list holds just (1, 2,
    // 3).
    history.BeginGetPoint(nullptr);
    history.EndGetPoint(OdRoadResult::kNormal, nullptr, OdGePoint3d(1, 2, 3));
    history.BeginGetCorner(nullptr);
    history.EndGetCorner(OdRoadResult::kCancel, nullptr, OdGePoint3d(9, 9, 9));
    history.BeginGetDistance(nullptr);
    history.EndGetDistance(OdRoadResult::kNormal, nullptr, 4.5);
    EXPECT_EQ(history.GetInputList(CZrCommandsHistoryImpl::kPoint).GetCount(), 1u);
    EXPECT_EQ(history.GetInputList(CZrCommandsHistoryImpl::kDistance).GetCount(), 1u);

    // At a point prompt, Up recalls the point and moves the last-point tracker to it.
    history.BeginGetPoint(nullptr);
    OdResBufPtr recalled;
    ASSERT_TRUE(history.GetPreviousInput(recalled, true));
    EXPECT_EQ(recalled->getPoint3d(), OdGePoint3d(1, 2, 3));
    EXPECT_FALSE(history.GetLastRecalledPoint().isNull());
    history.EndGetPoint(OdRoadResult::kCancel, nullptr, OdGePoint3d());
    // Ending the prompt drops the recalled point and puts the cursor back at the end, which is 1
    // for a list of one item.
    EXPECT_TRUE(history.GetLastRecalledPoint().isNull());
    EXPECT_EQ(history.GetInputList(CZrCommandsHistoryImpl::kPoint).GetCursor(), 1u);
}

TEST_F(CommandHistory, NoRecallWithoutADrawing)
{
    Type(u"LINE 0,0\n\n");
    // LINE was recorded just before, so what makes recall give false is the detached database.
    document->DetachDatabase();
    OdResBufPtr recalled;
    EXPECT_FALSE(document->GetHistory().GetPreviousInput(recalled, true));
}

TEST_F(CommandHistory, TheLogNestsTransparentCommandsAndKeepsTheirAnswers)
{
    // ZOOM must be transparent to start while LINE waits; it takes one answer and returns control
    // to LINE.
    AddCommand(u"ZOOM", OdEdCommand::kTransparent,
               [](OdEdCommandContext* context) { context->userIO()->getString(OdString(u"Scale:")); });
    // Earlier input may have left entries in the shared log, and the count of roots below needs an
    // empty start.
    ClearHistoryCommands();
    // LINE takes 0,0, ZOOM takes 2, LINE goes on with 1,1 and the empty line ends it. NOPE comes
    // after that and so becomes a second root.
    Type(u"LINE 0,0 'ZOOM 2 1,1\n\nNOPE\n");

    const CZrHistoryCommandRoots& roots = GetHistoryCommandRoots();
    ASSERT_EQ(roots.size(), 2u);
    auto* line = dynamic_cast<const CZrHistoryCommand*>(roots[0].get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetGlobalName(), CZrString(u"LINE"));
    std::vector<QString> children;
    for (const auto& child : line->GetChildren()) {
        // A child is either a nested command or a plain answer. The cast tells them apart, and a
        // nested command is written with the number of its own children.
        if (auto* command = dynamic_cast<const CZrHistoryCommand*>(child.get()))
            children.push_back("cmd " + command->GetGlobalName().toQString() + " with " +
                               QString::number(command->GetChildren().size()));
        else
            children.push_back(child->GetValue()->getString().toQString());
    }
    EXPECT_EQ(children, (std::vector<QString>{"0,0", "cmd ZOOM with 1", "1,1", ""}));
    auto* unknown = dynamic_cast<const CZrHistoryCommand*>(roots[1].get());
    ASSERT_NE(unknown, nullptr);
    // Flags of -1 mark an entry whose name matched no command; the typed text is kept as its
    // value.
    EXPECT_EQ(unknown->GetFlags(), -1);
    EXPECT_EQ(unknown->GetValue()->getString(), OdString(u"NOPE"));
    EXPECT_EQ(GetCurrentHistoryCommand(), nullptr);

    ClearHistoryCommands();
    EXPECT_TRUE(GetHistoryCommandRoots().empty());
}

TEST_F(CommandHistory, AnswersAreRecordedByKindAndRecalledAtTheirPrompt)
{
    AddCommand(u"ASK", 0, [&](OdEdCommandContext* context) { context->userIO()->getString(OdString(u"Text:")); });
    Type(u"ASK first\nASK second\n");
    EXPECT_EQ(document->GetHistory().GetInputList(CZrCommandsHistoryImpl::kString).GetCount(), 2u);

    // A cancelled prompt records nothing and leaves every cursor at the end.
    Type(u"ASK\n");
    EXPECT_EQ(document->GetHistory().GetInputList(CZrCommandsHistoryImpl::kString).GetCount(), 2u);

    // The same command runs again with the option set: the prompt is answered, but the count of
    // recorded strings stays at 2.
    CZrExpressionParserData quiet;
    quiet.Set(CZrExpressionParserData::DisableHistory);
    RunExpressionArgs(true, document, &quiet, OdResBuf::kDxfText, u"ASK secret\n", OdResBuf::kRtNone);
    EXPECT_EQ(document->GetHistory().GetInputList(CZrCommandsHistoryImpl::kString).GetCount(), 2u);
}

// A long session answering prompts keeps the latest answers of each kind, not all of them.
TEST_F(CommandHistory, AnswerListsKeepTheLatestAnswers)
{
    // Keeps asking until an empty answer comes, so one command can take as many answers as the
    // text holds.
    AddCommand(u"ASK", 0, [](OdEdCommandContext* context) {
        for (;;)
            if (context->userIO()->getString(OdString(u"Text:")).isEmpty())
                return;
    });
    const std::size_t bound = CZrHistoryList<OdResBufPtr>::kMaxItems;
    std::u16string typed = u"ASK";
    for (std::size_t answer = 0; answer < bound + 3; ++answer)
        typed += u" a" + QString::number(answer).toStdU16String();
    // The first newline ends the last answer and the second is the empty one that ends ASK.
    typed += u"\n\n";
    Type(typed.c_str());

    const CZrHistoryList<OdResBufPtr>& strings = document->GetHistory().GetInputList(CZrCommandsHistoryImpl::kString);
    ASSERT_EQ(strings.GetCount(), bound);
    // The answers were a0 to a(bound + 2), three more than fit, so a0, a1 and a2 have left. The
    // empty answer is not in the list, or it would be the newest item.
    EXPECT_EQ(strings.GetItems().front()->getString(), OdString(u"a3"));
    EXPECT_EQ(strings.GetItems().back()->getString(), OdString(QStringLiteral("a%1").arg(bound + 2)));
}

// A long session, many answers to one command and one huge text keep the log small.
TEST_F(CommandHistory, TheLogIsBoundedInRootsAnswersAndText)
{
    AddCommand(u"ASK", 0, [](OdEdCommandContext* context) {
        for (;;)
            if (context->userIO()->getString(OdString(u"Text:")).isEmpty())
                return;
    });
    ClearHistoryCommands();
    std::u16string many = u"ASK";
    for (int i = 0; i < 1500; ++i)
        many += u" a" + QString::number(i).toStdU16String();
    const std::u16string huge(200000, u'x');
    const std::u16string typed = many + u" " + huge + u"\n\n";
    Type(typed.c_str());
    ASSERT_EQ(GetHistoryCommandRoots().size(), 1u);
    const auto& answers = GetHistoryCommandRoots().back()->GetChildren();
    // The command got 1500 short answers, the huge one and the empty one, 1502 in all. Keeping the
    // last 1000 drops a0 to a501, so index 0 is a502, index 998 the huge text and index 999 the
    // empty answer.
    ASSERT_EQ(answers.size(), 1000u);
    EXPECT_EQ(answers[0]->GetValue()->getString(), OdString(u"a502"));
    const OdString kept = answers[998]->GetValue()->getString();
    // A long text is stored shortened with its full length noted at the end, so 200000 characters
    // take fewer than 1100.
    EXPECT_LT(kept.getLength(), 1100);
    EXPECT_TRUE(kept.toQString().endsWith(u"(200000 characters)")) << kept.toQString().right(40).toStdString();

    for (int i = 0; i < 1200; ++i)
        Type(u"NOPE\n");
    // Each NOPE makes a root of its own: with ASK that is 1201, of which 1000 are kept.
    EXPECT_EQ(GetHistoryCommandRoots().size(), 1000u);
    ClearHistoryCommands();
}

// Clearing the log while commands are open forgets the open ones without
// destroying them twice; what runs afterwards is logged from the top again.
TEST_F(CommandHistory, ClearingTheLogInsideOpenCommandsLeavesItUsable)
{
    // Clears the log while both LINE and WIPE are still open in it and then asks, so the answer
    // arrives when the entry of its command is gone.
    AddCommand(u"WIPE", OdEdCommand::kTransparent, [](OdEdCommandContext* context) {
        ClearHistoryCommands();
        context->userIO()->getString(OdString(u"Then:"));
    });
    ClearHistoryCommands();
    Type(u"LINE 0,0 'WIPE x 1,1\n\nFOO\n");
    EXPECT_EQ(GetCurrentHistoryCommand(), nullptr);
    const CZrHistoryCommandRoots& roots = GetHistoryCommandRoots();
    ASSERT_FALSE(roots.empty());
    const CZrHistoryEntry& last = *roots.back();
    ASSERT_FALSE(last.GetValue().isNull());
    EXPECT_EQ(last.GetValue()->getString(), OdString(u"FOO"));
    for (const auto& root : roots) {
        // Answers given after the clearing may stand at the top as plain entries, so a null cast
        // is allowed; what must not come back is the forgotten LINE.
        auto* command = dynamic_cast<const CZrHistoryCommand*>(root.get());
        EXPECT_TRUE(command == nullptr || command->GetGlobalName() != CZrString(u"LINE"));
    }
    ClearHistoryCommands();
    EXPECT_TRUE(GetHistoryCommandRoots().empty());
}
