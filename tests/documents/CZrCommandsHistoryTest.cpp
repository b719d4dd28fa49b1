#include "CommandRoadFixture.h"

#include "documents/CZrHistoryList.h"

TEST(HistoryList, StepsStopAtTheEndsAndRepeatsAreRecordedOnce)
{
  CZrHistoryList<int> list;
  int value = -1;
  EXPECT_FALSE(list.StepBack(value));
  EXPECT_FALSE(list.StepForward(value));
  list.Add(1);
  list.Add(2);
  list.Add(2);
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

class CommandHistory : public CommandRoadFixture
{
protected:
  void SetUp() override
  {
    CommandRoadFixture::SetUp();
    document = NewDrawing();
    ASSERT_NE(document, nullptr);
  }
  QStringList PromptList()
  {
    QStringList texts;
    for (const OdResBufPtr& rb : document->GetHistory().GetInputList(CZrCommandsHistoryImpl::kCommandPrompt).GetItems())
      texts << rb->getString().toQString();
    return texts;
  }
  CZrDocumentImpl* document = nullptr;
};

TEST_F(CommandHistory, CommandsAreRecordedOnceAndUnknownNamesAreNotRepeated)
{
  Type(u"LINE 0,0\n\nLINE 1,1\n\nFOO\n");
  EXPECT_EQ(document->GetHistory().GetEnteredCommands().GetCount(), 1u);
  EXPECT_EQ(PromptList(), (QStringList{"LINE", "FOO"}));
  CZrString last;
  document->GetHistory().GetLastCommand(last);
  EXPECT_EQ(last, CZrString(u"LINE"));

  OdResBufPtr recalled;
  ASSERT_TRUE(document->GetHistory().GetPreviousInput(recalled, true));
  EXPECT_EQ(recalled->getString(), OdString(u"FOO"));
}

TEST_F(CommandHistory, ARunWithoutHistoryRecordsNothing)
{
  CZrExpressionParserData options;
  options.Set(CZrExpressionParserData::DisableHistory);
  RunExpressionArgs(true, document, &options, OdResBuf::kDxfText, u"LINE 0,0\n\n", RunResult::kDone);
  EXPECT_TRUE(PromptList().isEmpty());
  EXPECT_EQ(document->GetHistory().GetEnteredCommands().GetCount(), 0u);
}

TEST_F(CommandHistory, NormalAnswersAreRecordedByKindAndOthersOnlyEndTheInput)
{
  CZrCommandsHistoryImpl& history = document->GetHistory();
  history.BeginGetPoint();
  history.EndGetPoint(CZrCommandsHistoryImpl::kNormalResult, OdGePoint3d(1, 2, 3));
  history.BeginGetCorner();
  history.EndGetCorner(RunResult::kCancelled, OdGePoint3d(9, 9, 9));
  history.BeginGetDistance();
  history.EndGetDistance(CZrCommandsHistoryImpl::kNormalResult, 4.5);
  EXPECT_EQ(history.GetInputList(CZrCommandsHistoryImpl::kPoint).GetCount(), 1u);
  EXPECT_EQ(history.GetInputList(CZrCommandsHistoryImpl::kDistance).GetCount(), 1u);

  // At a point prompt, Up recalls the point and moves the last-point tracker to it.
  history.BeginGetPoint();
  OdResBufPtr recalled;
  ASSERT_TRUE(history.GetPreviousInput(recalled, true));
  EXPECT_EQ(recalled->getPoint3d(), OdGePoint3d(1, 2, 3));
  EXPECT_FALSE(history.GetLastRecalledPoint().isNull());
  history.EndGetPoint(RunResult::kCancelled, OdGePoint3d());
  EXPECT_TRUE(history.GetLastRecalledPoint().isNull());
  EXPECT_EQ(history.GetInputList(CZrCommandsHistoryImpl::kPoint).GetCursor(), 1u);
}

TEST_F(CommandHistory, NoRecallWithoutADrawing)
{
  Type(u"LINE 0,0\n\n");
  document->DetachDatabase();
  OdResBufPtr recalled;
  EXPECT_FALSE(document->GetHistory().GetPreviousInput(recalled, true));
}
