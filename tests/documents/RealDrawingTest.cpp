// The road against the drawing platform's own database and variable
// dictionary: a typed SETVAR reaches the drawing through "ODDB_SYSVARDICT", the
// drawing tells its document.

#include "PlatformDrawingsFixture.h"

#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdEditorReactor.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdInitialize.h"
#include "documents/DocumentStateValues.h"
#include "documents/UserInterfaceSteps.h"
#include "shared/CustomEventTypes.h"
#include "tests/support/CoreApplicationForTest.h"

#include <QCoreApplication>

namespace {

// Runs typed commands, document closing and the user interface's start and end against real
// platform databases, and records what the rest of the program is told. Window events are
// collected by an object standing in for the main window, and editor notifications by reactors
// that a test adds and removes itself. Those reactors live on the stack, so each has to leave the
// editor before its test returns.
class EventLog : public QObject
{
public:
    std::vector<int> types;
    bool event(QEvent* event) override
    {
        types.push_back(event->type());
        return true;
    }
};

class RealDrawing : public PlatformDrawingsFixture
{
public:
    void SetUp() override
    {
        PlatformDrawingsFixture::SetUp();
        // Replaces the base fixture's hook, which makes metric drawings only, with one that
        // honours the units asked for; it must therefore come after the base set-up.
        manager->GetEnvironment().createDatabase = [this](bool imperial) {
            return OdRxObjectPtr(services.createDatabase(true, imperial ? OdDb::kEnglish : OdDb::kMetric).get());
        };
        manager->GetEnvironment().mainWindow = &events;
        SetShellCommandHost(nullptr); // undo and redo need no host with a platform drawing
    }

    CoreApplicationForTest application{"documents_tests"};
    EventLog events;
};

// Undo and redo of commands are the running program's: each command's step is
// opened by its editor reactor (see the end-to-end tests in tests/app).
TEST_F(RealDrawing, SetVarChangesTheDrawingAndTellsTheDocument)
{
    CZrDocumentImpl* document = NewDrawing();
    ASSERT_NE(document, nullptr);
    auto* drawing = dynamic_cast<OdDbDatabase*>(document->GetZrDatabase().get());
    ASSERT_NE(drawing, nullptr);

    EXPECT_EQ(Code(Type(u"SETVAR CVPORT 3\n")), OdRoadResult::kDone);
    EXPECT_EQ(drawing->getCVPORT(), 3);
    // The refresh is posted rather than sent, so the log stays empty until the queue is delivered.
    // Only events for this receiver are flushed, and exactly one is expected.
    QCoreApplication::sendPostedEvents(&events);
    EXPECT_EQ(events.types, (std::vector<int>{CustomEventTypes::RefreshTrackers}));
}

TEST_F(RealDrawing, UndoControlFollowsTheDrawingsUndoState)
{
    OdDbDatabasePtr drawing = services.createDatabase(true);
    struct Case
    {
        std::int16_t stored;
        bool group;
        bool disabled;
        std::int16_t value;
    };
    // Bits 1 and 8 come from the drawing and the others from the stored value. 21 is 16 + 4 + 1:
    // an open group adds 8 for 29, and disabled recording takes away 1 for 20. A stored 0 with a
    // group gives 1 + 8 = 9, and a stored 8 without one gives 1, so the stored bit 8 is not
    // trusted.
    const Case cases[] = {
        {21, false, false, 21}, {21, true, false, 29}, {21, false, true, 20}, {0, true, false, 9}, {8, false, false, 1},
    };
    for (const Case& c : cases) {
        if (c.group)
            drawing->startUndoBlock();
        drawing->disableUndoRecording(c.disabled);
        EXPECT_EQ(GetUNDOCTLValue(c.stored, drawing.get()), c.value) << c.stored << c.group << c.disabled;
        // The cases share one drawing, so the group is closed and recording enabled again before
        // the next.
        if (c.group)
            drawing->endUndoBlock();
        drawing->disableUndoRecording(false);
    }
}

class CloseListener : public OdEditorReactor
{
public:
    // Reference counting does nothing here, as the listener is a local that no counted pointer may
    // delete.
    void addRef() override {}
    void release() override {}
    void beginClose(OdDbDatabase* database) override { closing.push_back(database); }
    std::vector<OdDbDatabase*> closing;
};

TEST_F(RealDrawing, TheEditorHearsADrawingAboutToClose)
{
    CloseListener listener;
    auto* editor = dynamic_cast<OdEditorImpl*>(odedEditor().get());
    ASSERT_NE(editor, nullptr);
    editor->addReactor(static_cast<OdRxObject*>(&listener));
    CZrDocumentImpl* document = NewDrawing();
    auto* drawing = dynamic_cast<OdDbDatabase*>(document->GetZrDatabase().get());
    manager->CloseDocument(document);
    editor->removeReactor(static_cast<OdRxObject*>(&listener));
    // The drawing is closed by now, so its pointer serves only as an address to compare and must
    // not be dereferenced.
    EXPECT_EQ(listener.closing, (std::vector<OdDbDatabase*>{drawing}));
}

class VariableListener : public OdEditorReactor
{
public:
    void addRef() override {}
    void release() override {}
    void sysVarWillChange(const OdDbDatabase* database, const OdString& name) override
    {
        // The " db" suffix marks a notification that came with a drawing; a null database leaves
        // it out.
        heard.push_back(QStringLiteral("will ") + name.toQString() + (database ? QStringLiteral(" db") : QString()));
    }
    void sysVarChanged(const OdDbDatabase* database, const OdString& name) override
    {
        heard.push_back(QStringLiteral("changed ") + name.toQString() + (database ? QStringLiteral(" db") : QString()));
    }
    QStringList heard;
};

// Starting the user interface tells the editor's reactors the values they show,
// with no drawing; ending it closes the drawings while the window exists.
TEST_F(RealDrawing, TheUserInterfaceStartsFromTheVariablesInForceAndEndsWithoutDrawings)
{
    VariableListener listener;
    auto* editor = dynamic_cast<OdEditorImpl*>(odedEditor().get());
    ASSERT_NE(editor, nullptr);
    editor->addReactor(static_cast<OdRxObject*>(&listener));
    InitializeUserInterfaceSteps();
    editor->removeReactor(static_cast<OdRxObject*>(&listener));
    // No entry ends in " db", which proves that the values were announced without a drawing. The
    // list also fixes the order, with LOCKUI announced only as changed.
    EXPECT_EQ(listener.heard, (QStringList{"will DYNASNAP", "changed DYNASNAP", "will OSMODE", "changed OSMODE",
                                           "will DYNMODE", "changed DYNMODE", "changed LOCKUI"}));

    // Two drawings are opened so that the ending step has to close more than one.
    ASSERT_NE(NewDrawing(), nullptr);
    ASSERT_NE(NewDrawing(), nullptr);
    EXPECT_EQ(UninitializeUserInterfaceSteps(*manager), 0);
    EXPECT_EQ(manager->GetDocumentCount(), 0);
}

} // namespace
