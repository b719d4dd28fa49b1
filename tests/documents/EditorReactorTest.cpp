// The program's editor reactor hearing the platform's editor: saves and
// attaches reach the add-ons, the attach target follows nested attaches, and
// a save retitles only the active document's window.
#include "PlatformDrawingsFixture.h"

#include "documents/CZrEditorReactorImpl.h"
#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdInitialize.h"
#include "tests/support/CoreApplicationForTest.h"

// The tests fire the editor's notifications directly instead of saving or attaching real files, so
// the paths they use need not exist. What the reactor does is read from three places: its attach
// target, the add-on notes and the recorded titles.
class EditorReactor : public PlatformDrawingsFixture
{
public:
    void SetUp() override
    {
        PlatformDrawingsFixture::SetUp();
        SetShellCommandHost(nullptr);
        reactor = std::make_unique<CZrEditorReactorImpl>(manager.get());
        // The title hook records its calls in place of a real window, so a test can tell which
        // document was retitled and how often.
        reactor->GetPanels().setTitle = [this](CZrDocument* document, const OdString& name, bool) {
            titles.emplace_back(document, name.toQString());
        };
        reactor->Attach();
        // The fire functions are called on the implementation class, so the editor must really be
        // one.
        editor = dynamic_cast<OdEditorImpl*>(odedEditor().get());
        ASSERT_NE(editor, nullptr);
        first = NewDrawing();
        second = NewDrawing(); // the active one
        ASSERT_TRUE(first && second);
        // Drops whatever opening the two drawings noted, because the tests compare the whole list.
        addOnNotes.clear();
    }
    void TearDown() override
    {
        // The reactor was built on the raw manager pointer, so it stops listening before the base
        // class tears its part down.
        reactor->Detach();
        PlatformDrawingsFixture::TearDown();
    }

    OdDbDatabase* Drawing(CZrDocument* document)
    {
        // Gives null when the document's database is of another class.
        return dynamic_cast<OdDbDatabase*>(document->GetZrDatabase().get());
    }

    CoreApplicationForTest application{"documents_tests"};
    std::unique_ptr<CZrEditorReactorImpl> reactor;
    OdEditorImpl* editor = nullptr;
    CZrDocumentImpl* first = nullptr;
    CZrDocumentImpl* second = nullptr;
    std::vector<std::pair<CZrDocument*, QString>> titles;
};

TEST_F(EditorReactor, NestedAttachesKeepTheOuterTargetAndNotifyTwice)
{
    OdDbDatabase* outer = Drawing(first);
    OdDbDatabase* inner = Drawing(second);
    EXPECT_EQ(reactor->GetAttachTarget(), nullptr);
    editor->fire_beginAttach(outer, OdString(u"a.dxf"), nullptr);
    // The second begin arrives while the first attach is still open, so the target stays with the
    // outer drawing. It is released only by the second end, when the nesting is back to zero.
    editor->fire_beginAttach(inner, OdString(u"b.dxf"), nullptr);
    EXPECT_EQ(reactor->GetAttachTarget(), outer);
    editor->fire_endAttach(inner);
    EXPECT_EQ(reactor->GetAttachTarget(), outer);
    editor->fire_endAttach(outer);
    EXPECT_EQ(reactor->GetAttachTarget(), nullptr);
    using Note = std::pair<int, QString>;
    // Begins are noted as 15 with the file name and ends as 16 with an empty one. The inner attach
    // is reported too, although it never becomes the target.
    EXPECT_EQ(addOnNotes, (std::vector<Note>{{15, "a.dxf"}, {15, "b.dxf"}, {16, ""}, {16, ""}}));

    // An aborted attach ends it without a notice; an extra end changes nothing.
    addOnNotes.clear();
    editor->fire_beginAttach(outer, OdString(u"c.dxf"), nullptr);
    editor->fire_abortAttach(nullptr);
    // There is nothing left to abort here. If this call took the nesting below zero, the begin
    // that follows would not count as the outermost one.
    editor->fire_abortAttach(nullptr);
    EXPECT_EQ(reactor->GetAttachTarget(), nullptr);
    editor->fire_beginAttach(inner, OdString(u"d.dxf"), nullptr);
    // A new target is accepted, which shows that the nesting really returned to zero.
    EXPECT_EQ(reactor->GetAttachTarget(), inner);
    EXPECT_EQ(addOnNotes, (std::vector<Note>{{15, "c.dxf"}, {15, "d.dxf"}}));
}

TEST_F(EditorReactor, ASaveNotifiesTheAddOnsAndRetitlesOnlyTheActiveWindow)
{
    editor->fire_beginSave(Drawing(second), OdString(u"/tmp/new.dxf"));
    editor->fire_saveComplete(Drawing(second), OdString(u"/tmp/new.dxf"));
    editor->fire_beginSave(Drawing(first), OdString(u"/tmp/other.dxf"));
    editor->fire_saveComplete(Drawing(first), OdString(u"/tmp/other.dxf"));
    using Note = std::pair<int, QString>;
    EXPECT_EQ(addOnNotes, (std::vector<Note>{
                              {4, "/tmp/new.dxf"}, {5, "/tmp/new.dxf"}, {4, "/tmp/other.dxf"}, {5, "/tmp/other.dxf"}}));
    // Both saves reached the add-ons, but only the one of the active drawing, second, set a title;
    // the save of first left the titles alone.
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0].first, second);
    EXPECT_EQ(titles[0].second, QStringLiteral("/tmp/new.dxf"));
}
