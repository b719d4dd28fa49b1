// The document's interface object on the real command road: made by the
// document through the program's factory, attached and detached around the
// drawing, its dialogs object and its undo grouping.
#include "../documents/PlatformDrawingsFixture.h"

#include "addon_api/CHRTWrapper.h"
#include "platform/commandsbase/CZrQtColorPicker.h"
#include "platform/dialogs/ZrDLG.h"
#include "platform/drawing/OdResult.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdInitialize.h"
#include "tests/support/CoreApplicationForTest.h"
#include "tests/support/ApplicationForTest.h"

#include <QApplication>

namespace {

class InterfaceObject : public PlatformDrawingsFixture
{
public:
    void SetUp() override
    {
        PlatformDrawingsFixture::SetUp();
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
        // Everything the document needs to build its interface is set by now; this call makes the
        // drawing and, through the factory above, the wrapper that api points to.
        document = NewDrawing();
        ASSERT_NE(document, nullptr);
        api = dynamic_cast<CHRTWrapper*>(document->GetAPI());
        ASSERT_NE(api, nullptr);
    }

    CoreApplicationForTest application{"addon_api_tests"};
    AddOnInterfaceEnvironment addOnEnvironment;
    int dialogsMade = 0;
    int dialogsDeleted = 0;
    CZrDocumentImpl* document = nullptr;
    CHRTWrapper* api = nullptr;
};

// Follows one wrapper through attach, repeated attach, detach, repeated detach and attach again,
// watching the two counters of the fixture.
TEST_F(InterfaceObject, AttachingKeepsOneDialogsObjectAndDetachingDeletesItOnce)
{
    EXPECT_EQ(api->GetDocument(), document);
    EXPECT_EQ(document->GetHRTWrapper(), document->GetAPI());
    EXPECT_NE(api->GetDatabaseIfAny(), nullptr);
    EXPECT_NE(api->GetUserIO(), nullptr);
    ASSERT_NE(api->GetDialogs(), nullptr);
    // Creating the drawing may attach more than once, so the later checks are relative to this
    // count and not to 1.
    const int madeWithTheDrawing = dialogsMade;
    EXPECT_GE(madeWithTheDrawing, 1);
    const auto* dialogs = static_cast<const ZrDLGDialogs*>(api->GetDialogs());
    // Only the last four calls are compared, since earlier ones may come from the drawing's
    // creation. Their order is part of the check, and the range needs at least four recorded
    // calls.
    const std::vector<std::string> tail(dialogs->Calls().end() - 4, dialogs->Calls().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"document set", "lisp null", "images set", "interface set"}));

    // Attaching the document it already has must keep the dialogs object, so the count does not
    // move.
    api->AttachDocument(document);
    EXPECT_EQ(dialogsMade, madeWithTheDrawing);
    const int deletedBefore = dialogsDeleted;
    // The second detach finds no dialogs object left, which is why exactly one deletion is
    // expected for the two calls.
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
    // A marker address again: without a document the evaluation answers 0 and does not touch the
    // output pointer.
    hrt_resbufW* untouched = reinterpret_cast<hrt_resbufW*>(8);
    EXPECT_EQ(api->EvaluateExpression(u"(+ 1 2)", &untouched), 0);
    EXPECT_EQ(untouched, reinterpret_cast<hrt_resbufW*>(8));

    // After a detach a new dialogs object is needed, so the count rises by one. It also leaves the
    // wrapper attached, as SetUp had it.
    api->AttachDocument(document);
    EXPECT_EQ(dialogsMade, madeWithTheDrawing + 1);
}

TEST_F(InterfaceObject, UndoGroupingOpensOneRecordOutsideCommandsOnly)
{
    // Closes whatever record creating the drawing may have left open, so that the first start
    // below begins from a known state.
    api->ResetUndoRecord2();
    api->StartUndoRecord();
    EXPECT_TRUE(api->IsUndoRecordOpen());
    // Starts do not nest: after two of them a single reset closes the record.
    api->StartUndoRecord();
    EXPECT_TRUE(api->IsUndoRecordOpen());
    api->ResetUndoRecord2();
    EXPECT_FALSE(api->IsUndoRecordOpen());
    api->StartUndoRecord();
    EXPECT_TRUE(api->IsUndoRecordOpen());
    // The other reset operation must close an open record as well.
    api->ResetUndoRecord();
    EXPECT_FALSE(api->IsUndoRecordOpen());

    // Inside a running command its own grouping covers the change.
    bool openedInside = true;
    // The flag starts as true, so the final check also fails if the command never ran.
    AddCommand(u"GROUPED", 0, [&](OdEdCommandContext*) {
        api->StartUndoRecord();
        openedInside = api->IsUndoRecordOpen();
    });
    Type(u"GROUPED\n");
    EXPECT_FALSE(openedInside);
}

// Pins the fixed answers of the reserved operations, including which of them write to their output
// and which leave it alone.
TEST_F(InterfaceObject, ReservedPositionsAnswerAsTheyAlwaysHave)
{
    const hrt_name none = {0, 0};
    EXPECT_EQ(api->Reserved391(none, 0, 0, 0), OdRoadResult::kError);
    // The marker shows the difference between two neighbours: Reserved393 fails and sets the wide
    // pointer to null, while Reserved392 fails and leaves the narrow pointer as it was.
    hrt_resbufW* list = reinterpret_cast<hrt_resbufW*>(8);
    EXPECT_EQ(api->Reserved393(&list), OdRoadResult::kError);
    EXPECT_EQ(list, nullptr);
    hrt_resbufA* narrow = reinterpret_cast<hrt_resbufA*>(8);
    EXPECT_EQ(api->Reserved392(&narrow), OdRoadResult::kError);
    EXPECT_EQ(narrow, reinterpret_cast<hrt_resbufA*>(8));
    EXPECT_EQ(api->Reserved345(document->GetZrNumber(), 0), OdRoadResult::kError);
    EXPECT_EQ(api->Reserved344(document->GetZrNumber(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), OdRoadResult::kError);
    // The two calls given the document's number must not have changed which document is current.
    EXPECT_EQ(manager->GetCurrentDocument(), document);
    EXPECT_EQ(api->ReservedPairA("a", "b"), 65535);
    EXPECT_EQ(api->Reserved400(), OdRoadResult::kError);
}

TEST_F(InterfaceObject, CommandsSwitchOffAndOnAgainByName)
{
    int runs = 0;
    AddCommand(u"SWITCHED", 0, [&](OdEdCommandContext*) { ++runs; });
    // Undefining keeps the command registered but stops it from running, so typing its name leaves
    // runs at 0 until it is redefined.
    EXPECT_EQ(api->UndefineCommandW(u"SWITCHED"), HRT_NORM);
    Type(u"SWITCHED\n");
    EXPECT_EQ(runs, 0);
    // A command switched off is still found to be switched on.
    EXPECT_EQ(api->RedefineCommandW(u"SWITCHED"), HRT_NORM);
    Type(u"SWITCHED\n");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(api->UndefineCommandW(u"NOSUCHCOMMAND"), -5001);

    // The marker is replaced in both outcomes: by a string the caller must free with FreeStringW
    // when the command is found, and by null when it is not.
    char16_t* translated = reinterpret_cast<char16_t*>(8);
    ASSERT_EQ(api->TranslateCommandNameW(u"SWITCHED", &translated), HRT_NORM);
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
    // Both refused calls named a runnable command, so a count of 0 shows that the list is checked
    // as a whole before anything in it runs.
    EXPECT_EQ(runs, 0);
    // An end mark with nothing before it is no error; it has an answer of its own, HRT_NONE.
    EXPECT_EQ(api->CommandW(0), HRT_NONE);
    EXPECT_EQ(api->CommandW(5005, u"COUNTED", 0), HRT_NORM);
    EXPECT_EQ(runs, 1);
}

// The colour dialog of the add-on interface, answered in place of a user.
class ColourDialog : public InterfaceObject
{
public:
    // Runs once before the first test's fixture is built, so a full QApplication, which widgets
    // need, exists before the fixture's own application member is constructed.
    static void SetUpTestSuite() { EnsureApplication<QApplication>("addon_api_document_tests"); }
    void TearDown() override
    {
        // The answerer holds references to locals of the test body, which are gone by now, so it
        // must be removed before anything else can show a dialog.
        CZrDialog::SetAnswerer({});
        InterfaceObject::TearDown();
    }
};

TEST_F(ColourDialog, TheChoiceComesBackAsAnIndexAndCancellingLeavesTheValue)
{
    int shown = 0;
    QString offered;
    QString choice;
    // Stands in for the user: it notes the colour the dialog opened with, then either cancels,
    // when choice is empty, or enters the choice and accepts.
    CZrDialog::SetAnswerer([&](CZrDialog& dialog) {
        ++shown;
        auto& picker = dynamic_cast<CZrQtColorPicker&>(dialog);
        // Read before setColorText changes it, so that this is the colour the caller passed in.
        offered = picker.getColor();
        if (choice.isEmpty())
            return int(QDialog::Rejected);
        EXPECT_TRUE(picker.setColorText(choice));
        return int(QDialog::Accepted);
    });
    // With nowhere to put the result the call fails before a dialog appears, hence the check that
    // shown is still 0.
    EXPECT_EQ(api->ShowColorDialog(0, 1, 0, nullptr), OdRoadResult::kError);
    EXPECT_EQ(shown, 0);

    // Each row holds the index passed in, the text the dialog must open with, the text chosen and
    // the index that must come back. Index 256 stands for ByLayer and 0 for ByBlock: given 5, the
    // dialog offers "5", and choosing "ByLayer" returns 256.
    const struct
    {
        int32_t given;
        const char* offered;
        const char* chosen;
        int32_t out;
    } cases[] = {
        {5, "5", "ByLayer", 256}, {256, "ByLayer", "ByBlock", 0}, {0, "ByBlock", "7", 7}, {1, "1", "255", 255}};
    for (const auto& entry : cases) {
        choice = QString::fromLatin1(entry.chosen);
        // No row expects -1, so an output that was never written shows up as a failure.
        int32_t out = -1;
        EXPECT_EQ(api->ShowColorDialog(0, entry.given, 0, &out), OdRoadResult::kNormal) << entry.chosen;
        EXPECT_EQ(offered, QString::fromLatin1(entry.offered));
        EXPECT_EQ(out, entry.out) << entry.chosen;
    }
    // An empty choice makes the answerer reject the dialog. The call then reports an error and the
    // 42 must survive.
    choice.clear();
    int32_t kept = 42;
    EXPECT_EQ(api->ShowColorDialog(0, 3, 0, &kept), OdRoadResult::kError);
    EXPECT_EQ(kept, 42);
}

} // namespace

namespace {

// What the hooks of the tests below saw, reset by each test.
struct HookLog
{
    CZrAPI* api = nullptr;
    int calls = 0;
    // One entry for each RecolouringHook call that got as far as the end. The deepest nested call
    // adds its entry first, because it returns first.
    std::vector<int> kindsAfterNested;
    // What ReselectingHook returns once its nested firing has succeeded; a test sets it to an
    // error to see the failure passed on.
    int answer = OdRoadResult::kNormal;
};
// The hooks are plain functions that receive only an entity name, so whatever they need or record
// has to be reached through a global.
HookLog g_hookLog;

// A hook that changes the entity it is told about, and so hears of itself again.
int32_t RecolouringHook(const int32_t* name)
{
    // Counted before anything can fail, so calls gives the number of times the hook was entered.
    ++g_hookLog.calls;
    OdDbObjectId id;
    if (CZrAPI::GetObjectId(id, name) != OdRoadResult::kNormal)
        return OdRoadResult::kError;
    {
        // The inner block lets go of the entity before the kind is read, so that the notification
        // this change causes has already run its nested calls by then.
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite).get());
        // The colour depends on the call number, so each level makes a real change: the first call
        // sets 2, the second 3, the third 4 and the fourth 5.
        entity->setColorIndex(static_cast<std::uint16_t>(1 + g_hookLog.calls));
    }
    g_hookLog.kindsAfterNested.push_back(g_hookLog.api->GetNotificationKind());
    return OdRoadResult::kNormal;
}

// A selection hook that puts its entity into a set again while it runs.
int32_t ReselectingHook(const int32_t* name)
{
    ++g_hookLog.calls;
    OdDbObjectId id;
    CZrAPI::GetObjectId(id, name);
    auto* wrapper = dynamic_cast<CZrAPIImpl*>(g_hookLog.api);
    // The nested firing must report success without entering this hook again. Otherwise calls
    // would grow beyond one for each outer firing.
    if (wrapper->FireSelectionHooks(id) != OdRoadResult::kNormal)
        return OdRoadResult::kError;
    return g_hookLog.answer;
}

// Adds a line to model space and returns its id. The smart pointers let go of the line and the
// space on return, so the tests can open the line for writing themselves.
OdDbObjectId AppendLine(CZrDocumentImpl& document)
{
    OdDbDatabase* drawing = dynamic_cast<OdDbDatabase*>(document.GetZrDatabase().get());
    OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(10, 0, 0));
    return space->appendOdDbEntity(line);
}

TEST_F(InterfaceObject, AHookThatChangesItsEntityHearsOfItOnlyFourDeepAndEachCallKeepsItsKind)
{
    const OdDbObjectId line = AppendLine(*document);
    g_hookLog = HookLog();
    g_hookLog.api = api;
    // Added only after the line is in the drawing, so that creating it is not among the counted
    // calls.
    ASSERT_EQ(api->AddDatabaseHookW(&RecolouringHook, nullptr), OdRoadResult::kNormal);
    {
        // The block ends the write, so that the notifications have been delivered before the
        // counts are checked.
        OdDbEntityPtr entity = OdDbEntity::cast(line.openObject(OdDb::kForWrite).get());
        entity->setColorIndex(7);
    }
    // The change and three nested ones; the fifth call is refused.
    EXPECT_EQ(g_hookLog.calls, 4);
    // Each call, after the notification its own change caused, still reads
    // its own kind.
    EXPECT_EQ(g_hookLog.kindsAfterNested, std::vector<int>(4, 4));
    // Outside any hook no notification is being delivered, and the kind reads 0.
    EXPECT_EQ(api->GetNotificationKind(), 0);
    EXPECT_EQ(api->ClearDatabaseHooks(), OdRoadResult::kNormal);
}

TEST_F(InterfaceObject, SelectionHooksDoNotFireAgainWhileTheyRunAndAFailureIsReported)
{
    const OdDbObjectId line = AppendLine(*document);
    g_hookLog = HookLog();
    g_hookLog.api = api;
    ASSERT_EQ(api->AddSelectionHookW(&ReselectingHook, nullptr), OdRoadResult::kNormal);
    // The hook fires the hooks again from inside itself, yet calls stays at 1: the inner firing
    // succeeds and does nothing.
    EXPECT_EQ(api->FireSelectionHooks(line), OdRoadResult::kNormal);
    EXPECT_EQ(g_hookLog.calls, 1);
    g_hookLog.answer = OdRoadResult::kError;
    // The second firing enters the hook again, which shows that the guard against nesting was
    // lifted after the first one, and the hook's error reaches the caller.
    EXPECT_EQ(api->FireSelectionHooks(line), OdRoadResult::kError);
    EXPECT_EQ(g_hookLog.calls, 2);
    EXPECT_EQ(api->RemoveSelectionHook(&ReselectingHook), OdRoadResult::kNormal);
    // Removing a hook that is no longer there gives HRT_NONE, which a caller can tell from
    // success.
    EXPECT_EQ(api->RemoveSelectionHook(&ReselectingHook), HRT_NONE);
}

TEST_F(InterfaceObject, PromptsShowTheirLastLineAsTheEnginesPromptWithMarkupAsText)
{
    // Every line starts its own line, the first one too.
    EXPECT_EQ(api->PreparePrompt(CZrString(u"A\nB")).toQString(), QStringLiteral("\nA\n<b>B&raquo;</b> "));
    // Empty lines at the start and the end are dropped, so B is the last line and becomes the
    // prompt.
    EXPECT_EQ(api->PreparePrompt(CZrString(u"\n\nB\n")).toQString(), QStringLiteral("\n<b>B&raquo;</b> "));
    // Characters that mean something in markup are escaped before the tags are put round the line;
    // an unescaped < would be taken for a tag.
    EXPECT_EQ(api->PreparePrompt(CZrString(u"a<b")).toQString(), QStringLiteral("\n<b>a&lt;b&raquo;</b> "));
    EXPECT_EQ(api->PreparePrompt(CZrString()).toQString(), QString());
    // The keywords of the next prompt are offered before its last line.
    EXPECT_EQ(api->InitGetW(0, u"Ja Nein_Yes No"), HRT_NORM);
    // InitGetW takes the local keywords before the underscore and the global ones after it; the
    // local "Ja" must appear in the text.
    EXPECT_TRUE(api->PreparePrompt(CZrString(u"Agree")).toQString().contains(QStringLiteral("Ja")));
}

TEST_F(InterfaceObject, ObjectSnapModeStringsBecomeMasks)
{
    struct Case
    {
        const char16_t* text;
        int32_t result;
        int16_t mask;
    };
    // Masks are added up bit by bit: end is 0x0001 and mid 0x0002, so "end,mid" gives 0x0003. A
    // leading space is accepted, but a space after a comma, an empty item or the short "app" is an
    // error. With "_none" or "from" in front, the following end adds no bit.
    for (const Case& c :
         {Case{u"end,mid", HRT_NORM, 0x0003}, Case{u" end", HRT_NORM, 0x0001}, Case{u"ENDpoint", HRT_NORM, 0x0001},
          Case{u"end, mid", HRT_ERROR, 0}, Case{u"_none,end", HRT_NORM, 0x1000}, Case{u"_appint", HRT_NORM, 0x0400},
          Case{u"app", HRT_ERROR, 0}, Case{u"from,end", HRT_NORM, 0x0800}, Case{u"", HRT_NORM, 0},
          Case{u"nea,pnt", HRT_NORM, 0x0208}, Case{u"end,,mid", HRT_ERROR, 0}}) {
        // Starts at -1 because the refused texts must set the mask to 0 and not merely leave it as
        // it was.
        int16_t mask = -1;
        EXPECT_EQ(api->ParseOsnapModesW(c.text, &mask), c.result) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(mask, c.mask) << QString::fromUtf16(c.text).toStdString();
    }
    EXPECT_EQ(api->ParseOsnapModesW(nullptr, nullptr), OdRoadResult::kError);
}

TEST_F(InterfaceObject, InputPositionsRefuseWithoutRoomOrDocument)
{
    // Filled with x so that a write into it would show. The calls below pass a size of 0, which
    // leaves no room even for the closing zero, and must refuse without touching it.
    char16_t buffer[4] = {u'x', u'x', u'x', 0};
    EXPECT_EQ(api->GetKeywordW(u"K", buffer, 0), -5001);
    EXPECT_EQ(api->GetStringW(0, u"S", buffer, 0), -5001);
    EXPECT_EQ(api->GetInputW(buffer, 0), OdRoadResult::kError);
    EXPECT_EQ(buffer[0], u'x');
    int32_t type = 0;
    EXPECT_EQ(api->GrReadW(0, &type, nullptr, nullptr), OdRoadResult::kError);
    // A name that belongs to no selection set of this object, so the drag has nothing to move and
    // is refused.
    const hrt_name unknown = {0, 12345};
    double point[3] = {0.0, 0.0, 0.0};
    EXPECT_EQ(api->DragGenW(unknown, u"Drag", 0, nullptr, point), -5001);
    // From here the same kind of calls must fail for want of a document, whatever their arguments
    // are. The document is attached again at the end.
    api->AttachDocument(nullptr);
    EXPECT_EQ(api->InitGetW(0, u"Yes"), -5001);
    EXPECT_EQ(api->GetUserInputW(u"V", 0), nullptr);
    EXPECT_EQ(api->GetPointW(nullptr, u"P", point), -5001);
    api->AttachDocument(document);
}

} // namespace
