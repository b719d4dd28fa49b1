// End-to-end on a virtual screen: the user edits an embedded drawing in its
// own window of the real `orvel` and saves it, with file dialogs on: a typed
// SAVE, File, Save and a save under a new name (an entry of the user's own
// menu file) all come back into the container's OLE frame without a dialog.
#include "tests/app/EmbeddedDrawingFrames.h"
#include "tests/support/AutomationClient.h"
#include "tests/support/DrawingsOnScreen.h"

#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdInitialize.h"

#include <QFile>
#include <QJsonObject>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using namespace embedded_drawing_frames;

class OleEmbeddingOnScreen : public DrawingsOnScreen
{
protected:
    // Keys pressed one after the other in the main window (a menu a key
    // opens takes the keys after it: X hands them over in order), until the
    // command they choose is taken.
    void Keys(const QString& window, const QStringList& keys, const QString& command)
    {
        const qsizetype before = CommandLog().size();
        Tool("xdotool", {"windowfocus", "--sync", window});
        for (const QString& key : keys)
            Tool("xdotool", {"key", key});
        EXPECT_TRUE(WaitForLog(before, command)) << CommandLog().toStdString();
    }

    // The container's frame as its own save keeps it, once its embedded
    // drawing holds `entities` entities (or as last seen when the patient
    // wait is over).
    SavedFrame FrameOnceItHolds(ChannelClient& client, qint64 documents, int entities)
    {
        const QString out = Path(QStringLiteral("work/out.dxf"));
        SavedFrame frame;
        WaitUntil([&] {
            const qint64 report = ChannelClient::ObjectOf(client.Call(documents, "Item", {Int(0)}));
            if (report && ChannelClient::Hr(client.Call(report, "SaveAs", {Text(out), Int(13)})) == 0)
                frame = FrameOf(host, out);
            return frame.lines == entities;
        });
        return frame;
    }
};

TEST_F(OleEmbeddingOnScreen, SavesInTheEmbeddedDrawingsWindowComeBackIntoTheFrameWithoutADialog)
{
    ASSERT_TRUE(RunScript(Write(QStringLiteral("work/first.scr"), QStringLiteral("_EXIT\n"))));
    // The shipped File menu has Save and Save As: elsewhere Save As asks
    // for a name; the window of an embedded drawing needs none.

    const QString container = WriteContainer(host, Path(QStringLiteral("work/report.dxf")), EmbeddedStorage(host, 3));
    ASSERT_TRUE(RunProgram(OrvelProgramPath(), {"-RegServerPerUser"}));
    const QString window = StartOnScreen(container);
    ASSERT_FALSE(window.isEmpty()) << "the main window shows";
    ChannelClient client;
    qint64 app = 0;
    ASSERT_NO_FATAL_FAILURE(ConnectToRunningApplication(client, Path("runtime"), app));
    const qint64 documents = ChannelClient::ObjectOf(client.Get(app, "Documents"));

    // The user opens the frame, empties its drawing and types SAVE (file
    // dialogs on, as FILEDIA 1 leaves them): the save writes the frame at
    // once, and no dialog comes up over the window.
    for (const char* line : {"SETVAR LOGFILEMODE 1", "_OLEOPEN", "ALL", "", "_DELETE", "ALL", ""})
        TypeLine(line);
    const qsizetype shown = ShownWindows().size();
    TypeLine("_SAVE");
    SavedFrame frame = FrameOnceItHolds(client, documents, 0);
    ASSERT_TRUE(frame.found);
    EXPECT_EQ(frame.lines, 0) << CommandLog().toStdString();
    EXPECT_EQ(ShownWindows().size(), shown) << "no file dialog";

    // Then the erase undone and File, Save (New, Open, Save): the menu's
    // save leaves nothing behind on the command line, so the next command
    // runs as typed.
    for (const char* line : {"_UNDO", "1"})
        TypeLine(line);
    Keys(window, {"alt+f", "Down", "Down", "Return"}, "_QSAVE");
    frame = FrameOnceItHolds(client, documents, 3);
    EXPECT_EQ(frame.lines, 3) << CommandLog().toStdString();

    // And emptied again, File, Save As (New, Open, Save, Save As).
    for (const char* line : {"_DELETE", "ALL", ""})
        TypeLine(line);
    Keys(window, {"alt+f", "Down", "Down", "Down", "Return"}, "_SAVEAS");
    frame = FrameOnceItHolds(client, documents, 0);
    EXPECT_EQ(frame.lines, 0) << CommandLog().toStdString();
    EXPECT_EQ(ShownWindows().size(), shown) << "no file dialog";
}

} // namespace
