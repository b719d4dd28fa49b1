// The document's interface object on the real command road: made by the
// document through the program's factory, attached and detached around the
// drawing, its dialogs object and its undo grouping.
#include "../documents/CommandRoadFixture.h"

#include "addon_api/CHRTWrapper.h"
#include "platform/dialogs/ZrDLG.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdInitialize.h"
#include "tests/support/CoreApplicationForTest.h"

namespace {

class InterfaceObject : public CommandRoadFixture
{
public:
  void SetUp() override
  {
    odInitialize(nullptr);
    CommandRoadFixture::SetUp();
    odInitialize(nullptr);
    manager->GetEnvironment().createDatabase = [this](bool) {
      return OdRxObjectPtr(services.createDatabase(true, OdDb::kMetric).get());
    };
    // The dialogs library at the edge: the stand-in's objects, counted.
    addOnEnvironment.createDialogs = [this] {
      ++dialogsMade;
      return CreateHRTDialogs();
    };
    addOnEnvironment.deleteDialogs = [this](CZrHRTDialogs* dialogs) {
      ++dialogsDeleted;
      DeleteHRTDialogs(dialogs);
    };
    manager->GetEnvironment().makeAddOnInterface = [this](CZrDocumentImpl& document) -> CZrAPI* {
      return new CHRTWrapper(document, addOnEnvironment);
    };
    SetShellCommandHost(nullptr);
    document = NewDrawing();
    ASSERT_NE(document, nullptr);
    api = dynamic_cast<CHRTWrapper*>(document->GetAPI());
    ASSERT_NE(api, nullptr);
  }
  void TearDown() override
  {
    CommandRoadFixture::TearDown();
    odUninitialize();
  }

  CoreApplicationForTest application{"addon_api_tests"};
  OdStaticRxObject<OdDbHostAppServices> services;
  AddOnInterfaceEnvironment addOnEnvironment;
  int dialogsMade = 0;
  int dialogsDeleted = 0;
  CZrDocumentImpl* document = nullptr;
  CHRTWrapper* api = nullptr;
};

TEST_F(InterfaceObject, AttachingKeepsOneDialogsObjectAndDetachingDeletesItOnce)
{
  EXPECT_EQ(api->GetDocument(), document);
  EXPECT_EQ(document->GetHRTWrapper(), document->GetAPI());
  EXPECT_NE(api->GetDatabaseIfAny(), nullptr);
  EXPECT_NE(api->GetUserIO(), nullptr);
  ASSERT_NE(api->GetDialogs(), nullptr);
  const int madeWithTheDrawing = dialogsMade;
  EXPECT_GE(madeWithTheDrawing, 1);
  const auto* dialogs = static_cast<const ZrDLGDialogs*>(api->GetDialogs());
  const std::vector<std::string> tail(dialogs->Calls().end() - 4, dialogs->Calls().end());
  EXPECT_EQ(tail, (std::vector<std::string>{"document set", "lisp null", "images null", "interface set"}));

  api->AttachDocument(document);
  EXPECT_EQ(dialogsMade, madeWithTheDrawing);
  const int deletedBefore = dialogsDeleted;
  api->AttachDocument(nullptr);
  api->AttachDocument(nullptr);
  EXPECT_EQ(dialogsDeleted, deletedBefore + 1);
  EXPECT_EQ(api->GetDialogs(), nullptr);

  // Detached, the object answers without a document.
  EXPECT_EQ(api->GetDocument(), nullptr);
  EXPECT_EQ(api->GetDatabase(), nullptr);
  EXPECT_EQ(api->GetUserIO2(), nullptr);
  EXPECT_EQ(api->EngineNamePair(u"a", u"b", nullptr), -5001);
  EXPECT_EQ(api->EngineNameNumber(u"a", 1), -5001);
  EXPECT_EQ(api->EngineName(u"a"), -5001);
  EXPECT_EQ(api->LoadAddOnDllW(u"/x.so"), -5001);
  EXPECT_EQ(api->UnloadAddOnDllW(u"/x.so"), -5001);
  EXPECT_EQ(api->DialogOperation5W(u"x", 1), -5001) << "no dialogs object to reach";
  EXPECT_EQ(api->LispCurrentListW(), nullptr);
  hrt_resbufW* untouched = reinterpret_cast<hrt_resbufW*>(8);
  EXPECT_EQ(api->EvaluateExpression(u"(+ 1 2)", &untouched), 0);
  EXPECT_EQ(untouched, reinterpret_cast<hrt_resbufW*>(8));

  api->AttachDocument(document);
  EXPECT_EQ(dialogsMade, madeWithTheDrawing + 1);
}

TEST_F(InterfaceObject, UndoGroupingOpensOneRecordOutsideCommandsOnly)
{
  api->ResetUndoRecord2();
  api->StartUndoRecord();
  EXPECT_TRUE(api->IsUndoRecordOpen());
  api->StartUndoRecord();
  EXPECT_TRUE(api->IsUndoRecordOpen());
  api->ResetUndoRecord2();
  EXPECT_FALSE(api->IsUndoRecordOpen());
  api->StartUndoRecord();
  EXPECT_TRUE(api->IsUndoRecordOpen());
  api->ResetUndoRecord();
  EXPECT_FALSE(api->IsUndoRecordOpen());

  // Inside a running command its own grouping covers the change.
  bool openedInside = true;
  AddCommand(u"GROUPED", 0, [&](OdEdCommandContext*) {
    api->StartUndoRecord();
    openedInside = api->IsUndoRecordOpen();
  });
  Type(u"GROUPED\n");
  EXPECT_FALSE(openedInside);
}

TEST_F(InterfaceObject, ReservedPositionsAnswerAsTheyAlwaysHave)
{
  const hrt_name none = {0, 0};
  EXPECT_EQ(api->Reserved391(none, 0, 0, 0), -5001);
  hrt_resbufW* list = reinterpret_cast<hrt_resbufW*>(8);
  EXPECT_EQ(api->Reserved393(&list), -5001);
  EXPECT_EQ(list, nullptr);
  hrt_resbufA* narrow = reinterpret_cast<hrt_resbufA*>(8);
  EXPECT_EQ(api->Reserved392(&narrow), -5001);
  EXPECT_EQ(narrow, reinterpret_cast<hrt_resbufA*>(8));
  EXPECT_EQ(api->Reserved345(document->GetZrNumber(), 0), -5001);
  EXPECT_EQ(api->Reserved344(document->GetZrNumber(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), -5001);
  EXPECT_EQ(manager->GetCurrentDocument(), document);
  EXPECT_EQ(api->ReservedPairA("a", "b"), 65535);
  EXPECT_EQ(api->Reserved400(), -5001);
}

TEST_F(InterfaceObject, CommandsSwitchOffAndOnAgainByName)
{
  int runs = 0;
  AddCommand(u"SWITCHED", 0, [&](OdEdCommandContext*) { ++runs; });
  EXPECT_EQ(api->UndefineCommandW(u"SWITCHED"), 5100);
  Type(u"SWITCHED\n");
  EXPECT_EQ(runs, 0);
  // A command switched off is still found to be switched on.
  EXPECT_EQ(api->RedefineCommandW(u"SWITCHED"), 5100);
  Type(u"SWITCHED\n");
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(api->UndefineCommandW(u"NOSUCHCOMMAND"), -5001);

  char16_t* translated = reinterpret_cast<char16_t*>(8);
  ASSERT_EQ(api->TranslateCommandNameW(u"SWITCHED", &translated), 5100);
  EXPECT_EQ(std::u16string(translated), u"SWITCHED");
  api->FreeStringW(translated);
  EXPECT_EQ(api->TranslateCommandNameW(u"NOSUCHCOMMAND", &translated), -5001);
  EXPECT_EQ(translated, nullptr);
  // Texts attach only to LISP-defined commands.
  EXPECT_EQ(api->SetLispCommandTextsW(u"SWITCHED", u"a", u"b"), -5001);
}

TEST_F(InterfaceObject, VariadicCommandsRefuseWhatCannotBeRun)
{
  int runs = 0;
  AddCommand(u"COUNTED", 0, [&](OdEdCommandContext*) { ++runs; });
  // A list begun and never ended is not run.
  EXPECT_EQ(api->CommandW(5016, 5005, u"COUNTED", 0), -5001);
  // A value type no command list can carry.
  EXPECT_EQ(api->CommandW(5005, u"COUNTED", 5011, 0), -5001);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(api->CommandW(0), 5000);
  EXPECT_EQ(api->CommandW(5005, u"COUNTED", 0), 5100);
  EXPECT_EQ(runs, 1);
}

} // namespace
