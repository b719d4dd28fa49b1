/*
 * Drives a document manager through creating, opening, activating, saving, recovering and closing
 * drawings, and checks both its state and the order of its notifications. NewDrawing and Open make
 * documents, Type feeds command text to one of them, and the fixture's recorders (reactor, host,
 * addOnNotes) keep what was reported. The recorders accumulate, so a test clears reactor.heard
 * after its set-up when only the later events matter. Other tests replace callbacks in the
 * manager's environment, and must do so before the step that is meant to use them.
 */
#include "CommandRoadFixture.h"

#include "documents/CZrDocumentManagerReactorImpl.h"
#include "documents/CommandHistoryLog.h"
#include "documents/DocumentStateValues.h"
#include "platform/kernel/CZrAlloc.h"
#include "platform/kernel/CZrModuleEvents.h"

#include "platform/drawing/OdRxObjectImpl.h"
#include "shared/CustomEventTypes.h"
#include "tests/support/CoreApplicationForTest.h"
#include "tests/support/FileContents.h"

#include <QCoreApplication>
#include <QFile>

using Heard = std::vector<std::string>;

class DocumentManager : public CommandRoadFixture
{
protected:
    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = logDir.filePath(name);
        WriteAll(path, bytes);
        return path;
    }
    // Request code 0 is a plain open; the recovery test sets bit 1 instead. A failed open must
    // come back as null through Impl, which the test with the missing file relies on.
    CZrDocumentImpl* Open(const QString& path, const OdString& password = OdString())
    {
        CZrOpenDocumentRequest request;
        request.code = 0;
        return Impl(manager->OpenDocument(CZrString(path), nullptr, request, password));
    }
};

TEST_F(DocumentManager, ANewDrawingRunsDocInitAndReactorsHearItInOrder)
{
    CZrDocumentImpl* first = NewDrawing();
    ASSERT_NE(first, nullptr);
    // Each entry is an event name and a document number. The database is attached before Created
    // is sent, so a reactor can reach the drawing from there. No ToBeDeactivated comes here
    // because nothing was current before; the second drawing below does cause one, for number 0.
    EXPECT_EQ(reactor.heard, (Heard{"CreateStarted:0", "DatabaseAttached:0", "Created:0", "ToBeActivated:0",
                                    "Activated:0", "BecameCurrent:0"}));
    EXPECT_EQ(manager->GetCurrentDocument(), first);
    EXPECT_FALSE(first->GetZrDatabase().isNull());
    EXPECT_FALSE(first->IsTitled());

    reactor.heard.clear();
    CZrDocumentImpl* second = NewDrawing();
    ASSERT_NE(second, nullptr);
    // The number is given after the creation has started.
    EXPECT_EQ(reactor.heard, (Heard{"CreateStarted:0", "DatabaseAttached:1", "Created:1", "ToBeDeactivated:0",
                                    "ToBeActivated:1", "Activated:1", "BecameCurrent:1"}));
}

TEST_F(DocumentManager, OpeningReadsTheFileInTheSecondPhase)
{
    const QString path = WriteFile(QStringLiteral("plan.dxf"), "0\nSECTION\n");
    CZrDocumentImpl* document = Open(path);
    ASSERT_NE(document, nullptr);
    auto* drawing = dynamic_cast<FakeDrawing*>(document->GetZrDatabase().get());
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->path, path);
    EXPECT_TRUE(document->IsTitled());
    // The variable holds the bare file name, while the drawing itself keeps the full path.
    EXPECT_EQ(GetDWGNAMEValue(manager.get(), drawing), OdString(u"plan.dxf"));
    EXPECT_TRUE(GetDWGTITLEDValue(manager.get(), drawing));
    // Looking up the upper-case path must still find the document, so the comparison ignores case.
    EXPECT_EQ(manager->GetDocumentByName(CZrString(path.toUpper())), document);
    EXPECT_EQ(manager->GetDocumentByDatabase(drawing), document);
    EXPECT_EQ(addOnNotes.front(), (std::pair<int, QString>{2, path}));
}

TEST_F(DocumentManager, AFailedDocInitLeavesNoHalfMadeDocument)
{
    CZrDocumentImpl* kept = NewDrawing();
    ASSERT_NE(kept, nullptr);
    reactor.heard.clear();

    // This file was not written beforehand, so the opening starts and then fails when the drawing
    // is to be read.
    EXPECT_EQ(Open(logDir.filePath(QStringLiteral("missing.dxf"))), nullptr);
    EXPECT_EQ(manager->GetDocumentCount(), 1);
    EXPECT_EQ(manager->GetCurrentDocument(), kept);
    // The kept drawing holds number 0, so the failed one had already been given 1. It is cancelled
    // and destroyed without DatabaseAttached, Created or any activation event, which is why the
    // kept drawing stays current without being deactivated first.
    EXPECT_EQ(reactor.heard, (Heard{"CreateStarted:0", "CreateCanceled:1", "ToBeDestroyed:1", "Destroyed:1"}));
}

TEST_F(DocumentManager, ANewDrawingWithoutADatabaseLeavesNoHalfMadeDocument)
{
    CZrDocumentImpl* kept = NewDrawing();
    ASSERT_NE(kept, nullptr);
    reactor.heard.clear();
    // Replaced only after the first drawing exists, so just the second creation gets a null
    // database.
    manager->GetEnvironment().createDatabase = [](bool) { return OdRxObjectPtr(); };

    EXPECT_EQ(NewDrawing(), nullptr);
    EXPECT_EQ(manager->GetDocumentCount(), 1);
    EXPECT_EQ(manager->GetCurrentDocument(), kept);
    EXPECT_EQ(reactor.heard, (Heard{"CreateStarted:0", "CreateCanceled:1", "ToBeDestroyed:1", "Destroyed:1"}));
    // The failed creation must not leave a command waiting in the document that stays current.
    EXPECT_TRUE(kept->GetContext().IsEmpty());
}

TEST_F(DocumentManager, NumbersFillTheFirstGap)
{
    std::vector<CZrDocumentImpl*> documents;
    for (int i = 0; i < 4; ++i)
        documents.push_back(NewDrawing());
    // Four drawings hold 0 to 3, so the next number is 4. Closing number 2 opens a gap, and the
    // gap is filled before 4 is used. Asking does not reserve the number: NewDrawing still
    // receives 2 after the call that returned 2.
    EXPECT_EQ(manager->AllocateDocumentNumber(), 4);
    manager->CloseDocument(documents[2]);
    EXPECT_EQ(manager->AllocateDocumentNumber(), 2);
    EXPECT_EQ(NewDrawing()->GetZrNumber(), 2);
    // 2 + 0x10000 is 65538, whose low sixteen bits are 2 again, so the same document is found.
    EXPECT_EQ(manager->GetDocumentByNumber(2 + 0x10000)->GetZrNumber(), 2);
}

TEST_F(DocumentManager, ClosingTheCurrentDocumentMakesTheLastOneCurrent)
{
    CZrDocumentImpl* a = NewDrawing();
    CZrDocumentImpl* b = NewDrawing();
    CZrDocumentImpl* c = NewDrawing();
    // Makes the middle document current, so that the successor chosen on closing can be told
    // apart: c is the last in the list, a is the first.
    manager->ActivateDocument(b);
    reactor.heard.clear();
    manager->CloseDocument(b);
    EXPECT_EQ(manager->GetCurrentDocument(), c);
    // The closed document is taken down completely before the next one is activated. Its database
    // is detached between ToBeDestroyed and Destroyed, and reactors hear Destroyed before any
    // event for number 2.
    EXPECT_EQ(reactor.heard, (Heard{"ToBeDeactivated:1", "ToBeDestroyed:1", "DatabaseDetached:1", "Destroyed:1",
                                    "ToBeActivated:2", "Activated:2", "BecameCurrent:2"}));
    manager->CloseDocument(c);
    manager->CloseDocument(a);
    EXPECT_EQ(manager->GetCurrentDocument(), nullptr);
    EXPECT_EQ(manager->GetDocumentCount(), 0);

    // With no documents left, activating null changes nothing and must stay silent.
    reactor.heard.clear();
    manager->ActivateDocument(nullptr);
    EXPECT_TRUE(reactor.heard.empty());
}

TEST_F(DocumentManager, ActivatingTheCurrentDocumentFiresNothing)
{
    CZrDocumentImpl* only = NewDrawing();
    reactor.heard.clear();
    EXPECT_EQ(manager->ActivateDocument(only), only);
    EXPECT_TRUE(reactor.heard.empty());
}

TEST_F(DocumentManager, AReactorMayRemoveItselfWhileBeingNotified)
{
    RecordingReactor leaving;
    // Removes the reactor from inside the very first notification, while the manager is still
    // going through its reactors.
    leaving.onHeard = [&](const std::string&) { manager->RemoveReactor(&leaving); };
    manager->AddReactor(&leaving);
    // Added twice on purpose. One removal must be enough, since a second registration would record
    // CreateStarted again or receive the later events.
    manager->AddReactor(&leaving);
    NewDrawing();
    EXPECT_EQ(leaving.heard, (Heard{"CreateStarted:0"}));
    // All six events of a first drawing still arrive, so the removal did not make the manager skip
    // its other reactor.
    EXPECT_EQ(reactor.heard.size(), 6u);
}

TEST_F(DocumentManager, TheIteratorWalksTheDocumentsAndStopsSafely)
{
    EXPECT_TRUE(manager->NewIterator()->Done());
    CZrDocumentImpl* a = NewDrawing();
    CZrDocumentImpl* b = NewDrawing();
    CZrDocumentIteratorPtr iterator = manager->NewIterator();
    std::vector<CZrDocument*> seen;
    for (; !iterator->Done(); iterator->Step())
        seen.push_back(iterator->GetDocument());
    EXPECT_EQ(seen, (std::vector<CZrDocument*>{a, b}));
    // Stepping past the end has to be harmless and leave no document to return. Seek can then
    // bring a finished iterator back to a document, and seeking null puts it at the end again.
    iterator->Step();
    EXPECT_EQ(iterator->GetDocument(), nullptr);
    iterator->Seek(b);
    EXPECT_EQ(iterator->GetDocument(), b);
    iterator->Seek(nullptr);
    EXPECT_TRUE(iterator->Done());
}

TEST_F(DocumentManager, ClosingWritesTheCommandHistoryFile)
{
    CZrDocumentImpl* document = NewDrawing();
    // The points and the empty line that ends LINE are input to the command, so they are left out
    // of the file; only LINE and FOO are written.
    Type(u"LINE 0,0 1,1\n\nFOO\n");
    manager->CloseDocument(document);
    QFile file(logDir.filePath(QStringLiteral("history.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("LINE\nFOO\n"));
}

// Closing a drawing hands its freed heap back through the kernel's allocator.
TEST_F(DocumentManager, ClosingADocumentShrinksTheHeapPools)
{
    // Counts requests to shrink the pools. The allocation functions have to work as well, because
    // closing a document may use them while this allocator is installed.
    struct CountingAlloc : CZrAlloc
    {
        int shrinks = 0;
        bool ShrinkAllPools() override { return ++shrinks > 0; }
        int32_t Initialize() override { return 1; }
        int32_t Uninitialize() override { return 1; }
        void* Allocate(uint32_t size) override { return std::malloc(size); }
        void Free(void* block) override { std::free(block); }
    } counting;
    CZrAlloc* const before = GetZrAlloc();
    CZrDocumentImpl* document = NewDrawing();
    // Installed around the closing alone, so that creating the drawing cannot add to the count.
    // The previous allocator is put back before the local object goes out of scope.
    SetZrAlloc(&counting);
    manager->CloseDocument(document);
    SetZrAlloc(before);
    EXPECT_EQ(counting.shrinks, 1);
}

TEST_F(DocumentManager, TheDrawingPasswordReachesNoHistory)
{
    // The command roots are reached without naming a document, so entries left from earlier work
    // could be among them. Clearing first means the search covers this opening only.
    ClearHistoryCommands();
    const QString path = WriteFile(QStringLiteral("locked.dxf"), "0\nEOF\n");
    CZrDocumentImpl* document = Open(path, OdString(u"s3cret"));
    ASSERT_NE(document, nullptr);

    // Searches an entry and all its descendants. It is a named std::function because the lambda
    // has to call itself, and it checks the value's type before reading it as a string.
    std::function<bool(const CZrHistoryEntry&)> mentions = [&](const CZrHistoryEntry& entry) {
        if (entry.GetValue() && entry.GetValue()->restype() == OdResBuf::kRtString &&
            entry.GetValue()->getString().toQString().contains(QStringLiteral("s3cret")))
            return true;
        for (const auto& child : entry.GetChildren())
            if (mentions(*child))
                return true;
        return false;
    };
    for (const auto& root : GetHistoryCommandRoots())
        EXPECT_FALSE(mentions(*root));
    for (int kind = 0; kind < CZrCommandsHistoryImpl::kInputKindCount; ++kind)
        for (const OdResBufPtr& value :
             document->GetHistory().GetInputList(static_cast<CZrCommandsHistoryImpl::InputKind>(kind)).GetItems())
            EXPECT_FALSE(value->getString().toQString().contains(QStringLiteral("s3cret")));
    EXPECT_FALSE(Window(document).contains(QStringLiteral("s3cret"))); // nor is it shown

    // The history file is written when the document closes, so it can be searched only after this
    // call.
    manager->CloseDocument(document);
    QFile file(logDir.filePath(QStringLiteral("history.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("s3cret")));
}

TEST_F(DocumentManager, DrawingTypesAreRecognisedFromTheFirstBytes)
{
    struct Case
    {
        const char* bytes;
        const char16_t* type;
    };
    // Case does not matter for the AC signature, as "ac1015" shows. In the third row AC1009 comes
    // after SECTION and the result is still dxf, so the signature alone does not make a dwg. ZEMB
    // is found even in the middle of the bytes. An empty type marks a row where recognition must
    // return false.
    const Case cases[] = {
        {"AC1018 rest", u"dwg"}, {"ac1015", u"dwg"},     {"  0\nSECTION\nAC1009", u"dxf"},
        {"DWF V06.00", u"dwf"},  {"xx ZEMB yy", u"vkr"}, {"nothing known", u""},
    };
    for (const Case& c : cases) {
        CZrString type;
        // The .bin suffix gives no hint of the type, so only the bytes can decide.
        const QString path = WriteFile(QStringLiteral("probe.bin"), QByteArray(c.bytes));
        EXPECT_EQ(CZrDocumentManagerImpl::RecogniseDrawingType(CZrString(path), type), c.type[0] != 0) << c.bytes;
        EXPECT_EQ(type, CZrString(c.type)) << c.bytes;
    }
    CZrString type;
    EXPECT_FALSE(CZrDocumentManagerImpl::RecogniseDrawingType(CZrString(logDir.filePath("absent")), type));
    EXPECT_FALSE(CZrDocumentManagerImpl::RecogniseDrawingType(CZrString(WriteFile("empty", QByteArray())), type));
}

TEST_F(DocumentManager, ShellCommandsCloseAndSwitchDocuments)
{
    CZrDocumentImpl* a = NewDrawing();
    CZrDocumentImpl* b = NewDrawing();
    // Selects by document number: a was made first and holds 0, so it becomes current although the
    // command was typed in b.
    Type(b, u"_SETACTIVEDOCUMENT _NU 0\n");
    EXPECT_EQ(manager->GetCurrentDocument(), a);
    Type(a, u"_CLOSE\n");
    EXPECT_EQ(manager->GetDocumentCount(), 1);
    EXPECT_EQ(manager->GetCurrentDocument(), b);
    Type(b, u"_SAVE /tmp/out.dxf\n");
    EXPECT_EQ(host.saved, (std::vector<QString>{"/tmp/out.dxf"}));
    // Saving under a given name also makes that name the document's own.
    EXPECT_EQ(b->GetFileName(), CZrString(u"/tmp/out.dxf"));
    Type(b, u"_EXIT\n");
    EXPECT_TRUE(host.exited);
}

TEST_F(DocumentManager, ShellCommandsMakeDocumentsAndLoadScripts)
{
    CZrDocumentImpl* first = NewDrawing();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Code(Type(first, u"_NEW\n")), OdRoadResult::kDone);
    ASSERT_EQ(manager->GetDocumentCount(), 2);
    CZrDocument* made = manager->GetCurrentDocument();
    EXPECT_NE(made, first);
    EXPECT_FALSE(Impl(made)->GetZrDatabase().isNull());

    // Saving asks for the name; Enter keeps the drawing's own.
    Type(made, u"_SAVE /tmp/made.dxf\n");
    // The first line break ends the command word and the second is the empty answer to the
    // question, so the name from the save above is used again.
    Type(made, u"_SAVE\n\n");
    EXPECT_EQ(host.saved, (std::vector<QString>{"/tmp/made.dxf", "/tmp/made.dxf"}));

    EXPECT_EQ(Code(Type(made, u"_LOADSCRIPT /tmp/setup.scr\n")), OdRoadResult::kDone);
    EXPECT_EQ(host.scripts, (std::vector<QString>{"/tmp/setup.scr"}));
}

// In the window of an embedded drawing SAVE asks nothing: it writes the file
// that stands for the drawing, and what follows it is the next command.
TEST_F(DocumentManager, SaveInAnEmbeddedDrawingWritesItsOwnFileWithoutAsking)
{
    CZrDocumentImpl* document = NewDrawing();
    ASSERT_NE(document, nullptr);
    host.embeddedFile = QStringLiteral("/tmp/embedded drawing 1.dxf");
    // If SAVE asked for a name, the second _SAVE would be taken as its answer and only one file
    // would be recorded. The path contains spaces and must reach the host whole.
    EXPECT_EQ(Code(Type(document, u"_SAVE\n_SAVE\n")), OdRoadResult::kDone);
    EXPECT_EQ(host.saved, (std::vector<QString>{"/tmp/embedded drawing 1.dxf", "/tmp/embedded drawing 1.dxf"}));
    EXPECT_TRUE(document->GetContext().IsEmpty());
}

// A failing shell command says why, gives an error result and changes nothing.
TEST_F(DocumentManager, ShellCommandsThatFailSayWhyAndChangeNothing)
{
    CZrDocumentImpl* document = NewDrawing();
    ASSERT_NE(document, nullptr);
    // Set beforehand, so that a failed save which still renamed the document would be noticed.
    document->SetFileName(CZrString(u"/tmp/kept.dxf"));
    host.saveError = QStringLiteral("Disk full.");
    host.scriptError = QStringLiteral("Script not found.");
    struct Case
    {
        const char16_t* text;
        const char* message;
    };
    // _UNDO 0 is refused for its count, while _UNDO 3 has a valid count but no operations to take
    // back. Number 9 belongs to no document, as the only one holds 0. A null message means that
    // just the error result is checked.
    const Case cases[] = {
        {u"_SAVE /tmp/other.dxf\n", "Disk full."},
        {u"_LOADSCRIPT /tmp/missing.scr\n", "Script not found."},
        {u"_UNDO 0\n", "Requires a positive number of operations."},
        {u"_UNDO 3\n", "Nothing to undo."},
        {u"_SETACTIVEDOCUMENT _NU 9\n", nullptr},
    };
    for (const Case& c : cases) {
        const std::string what = QString::fromStdU16String(c.text).toStdString();
        EXPECT_EQ(Code(Type(document, c.text)), OdRoadResult::kError) << what;
        if (c.message != nullptr) {
            EXPECT_TRUE(Window(document).contains(QString::fromLatin1(c.message))) << what;
        }
        // The next row is typed into the same document, so a command left waiting would swallow
        // its text as an answer.
        EXPECT_TRUE(document->GetContext().IsEmpty()) << what;
    }
    EXPECT_EQ(document->GetFileName(), CZrString(u"/tmp/kept.dxf"));
    EXPECT_TRUE(host.saved.empty());
    EXPECT_TRUE(host.scripts.empty());
    EXPECT_EQ(manager->GetCurrentDocument(), document);
    EXPECT_EQ(manager->GetDocumentCount(), 1);
}

TEST_F(DocumentManager, RecoveryTakesTheTypeFromTheSuffixOrTheFirstBytes)
{
    std::vector<QString> recoveredTypes;
    std::vector<QString> messages;
    // Records the type the manager settled on and returns a fake drawing, so the test sees the
    // decision without any real repair.
    manager->GetEnvironment().recoverDrawing = [&](const CZrString& path, const CZrString& type, const OdString&,
                                                   CZrString&) {
        recoveredTypes.push_back(type.toQString());
        OdSmartPtr<FakeDrawing> drawing = OdRxObjectImpl<FakeDrawing>::createObject();
        drawing->path = path.toQString();
        return OdRxObjectPtr(drawing.get());
    };
    manager->GetEnvironment().messageBox = [&](const CZrString& text, const CZrString& caption) {
        messages.push_back(caption.toQString() + ": " + text.toQString());
    };
    CZrOpenDocumentRequest recover;
    recover.code = 1; // recover bit

    // PLAN.DWG is settled by its suffix, in spite of the capitals. The suffix .bak says nothing,
    // so the first bytes decide: they begin like a DXF, and the AC1015 further on does not turn
    // the result into dwg.
    EXPECT_NE(manager->OpenDocument(CZrString(WriteFile("PLAN.DWG", "AC1018")), nullptr, recover, OdString()), nullptr);
    EXPECT_NE(manager->OpenDocument(CZrString(WriteFile("plan.bak", "  0\nSECTION\n  9\n$ACADVER\n  1\nAC1015")),
                                    nullptr, recover, OdString()),
              nullptr);
    EXPECT_EQ(recoveredTypes, (std::vector<QString>{"dwg", "dxf"}));
    EXPECT_TRUE(messages.empty());

    const int before = manager->GetDocumentCount();
    // A dwf file cannot be recovered. The user gets one message, the call returns null, and no
    // document is left behind.
    EXPECT_EQ(manager->OpenDocument(CZrString(WriteFile("plan.dwf", "DWF V06.00")), nullptr, recover, OdString()),
              nullptr);
    EXPECT_EQ(manager->GetDocumentCount(), before);
    EXPECT_EQ(messages, (std::vector<QString>{"Recover Drawing: Unable to recover drawing file"}));
}

// Collects the events posted to the main window of the tests.
class PostedEvents : public QObject
{
public:
    std::vector<int> types;
    bool event(QEvent* event) override
    {
        types.push_back(event->type());
        return true;
    }
};

TEST_F(DocumentManager, HeaderVariableChangesReachTheirDocument)
{
    // Qt delivers posted events through an application object. It is declared before the window so
    // that it is destroyed after it.
    const CoreApplicationForTest application("documents_tests");
    PostedEvents mainWindow;
    bool regenMode = true;
    manager->GetEnvironment().mainWindow = &mainWindow;
    // Captures the local flag by reference, so changing it later switches the mode without a new
    // callback.
    manager->GetEnvironment().isRegenModeOn = [&] { return regenMode; };
    CZrDocumentImpl* document = NewDrawing();

    document->GetDatabaseReactor().headerSysVarChanged(nullptr, OdString(u"GRIDMODE"));
    document->GetDatabaseReactor().headerSysVarChanged(nullptr, OdString(u"CVPORT"));
    // Posted events wait in Qt's queue until they are sent, so the list would still be empty
    // without this call. Two variables have changed by now, but a single refresh is expected.
    QCoreApplication::sendPostedEvents(&mainWindow);
    EXPECT_EQ(mainWindow.types, (std::vector<int>{CustomEventTypes::RefreshTrackers}));

    // The same variable changes twice: with the mode on, the model is rebuilt at once; with it
    // off, the rebuild is only queued.
    document->GetDatabaseReactor().headerSysVarChanged(nullptr, OdString(u"LTSCALE"));
    regenMode = false;
    document->GetDatabaseReactor().headerSysVarChanged(nullptr, OdString(u"LTSCALE"));
    const QString window = Window(document);
    // indexOf gives -1 for text that is missing, which would satisfy this comparison if the first
    // message were absent. The check after it rules that out, and together they prove that both
    // messages appear, in this order.
    EXPECT_LT(window.indexOf("Rebuilding model."), window.indexOf("Rebuild queued."));
    EXPECT_GE(window.indexOf("Rebuilding model."), 0);
}

// An event without data is logged with the value 0, so a different value in the log shows that
// data came along.
class ModuleEventLog : public CZrModuleEventSink
{
public:
    std::vector<std::pair<int, int>> events; // event, value
    void OnModuleEvent(CZrModule::ModuleEvent event, OdRxModule*, CZrModule::CZrEventData* data) override
    {
        events.emplace_back(event, data ? data->GetValue() : 0);
    }
};

TEST_F(DocumentManager, ModulesHearDrawingsJoinAndLeaveDocuments)
{
    // Turns the manager's document notifications into module events, which the log then receives.
    // Both objects are local, so they are unregistered below before they go out of scope.
    CZrDocumentManagerReactorImpl programReactor;
    ModuleEventLog log;
    manager->AddReactor(&programReactor);
    CZrModuleEvents::AddSink(&log);
    CZrDocumentImpl* document = NewDrawing();
    manager->CloseDocument(document);
    CZrModuleEvents::RemoveSink(&log);
    manager->RemoveReactor(&programReactor);
    // Creating and closing a drawing sends many notifications to the reactors, but modules hear
    // just two events, one for joining and one for leaving.
    EXPECT_EQ(log.events, (std::vector<std::pair<int, int>>{{CZrModule::kModuleActivated, -1},
                                                            {CZrModule::kModuleDeactivated, -1}}));
}

namespace {

TEST_F(DocumentManager, NumbersAreFoundByTheirLowSixteenBits)
{
    CZrDocument* first = NewDrawing();
    ASSERT_NE(first, nullptr);
    const std::int32_t number = first->GetZrNumber();
    EXPECT_EQ(manager->FindDocumentByNumber(number), first);
    // Adding 0x10000 changes only the bits above the low sixteen, so the lookup gives the same
    // document. Adding 1 changes the low bits and finds nothing.
    EXPECT_EQ(manager->FindDocumentByNumber(number + 0x10000), first);
    EXPECT_EQ(manager->FindDocumentByNumber(number + 1), nullptr);
}

TEST_F(DocumentManager, TheModuleHandleStackHandsOverEachNewTopButNotAnEmptyStack)
{
    std::vector<std::int32_t> handed;
    // Returns ten times the handle, so a result taken from this callback cannot be confused with
    // the handle that was pushed.
    manager->GetEnvironment().setModuleHandle = [&](std::int32_t handle) {
        handed.push_back(handle);
        return handle * 10;
    };
    EXPECT_EQ(manager->PopResourceHandle(), 0);
    EXPECT_EQ(manager->PushResourceHandle(5), 50);
    EXPECT_EQ(manager->PushResourceHandle(6), 60);
    // Removing 6 uncovers 5, which is handed over a second time and gives 50. That is why the list
    // of handles ends with another 5.
    EXPECT_EQ(manager->PopResourceHandle(), 50);
    // The last pop leaves the module the handle it had.
    EXPECT_EQ(manager->PopResourceHandle(), 0);
    // Popping an empty stack gives 0 and does not reach the callback, just like the first pop
    // above.
    EXPECT_EQ(manager->PopResourceHandle(), 0);
    EXPECT_EQ(handed, (std::vector<std::int32_t>{5, 6, 5}));
    EXPECT_EQ(manager->ResourceHandleDepth(), 0u);
}

} // namespace
