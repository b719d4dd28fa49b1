// End-to-end: an OLE frame in a drawing holds an embedded drawing of this
// program. OLEOPEN in the real `orvel` loads it through the program's own
// embedded-drawing server and opens the stored drawing in a window of its
// own; the user's "_SAVE" there writes the edited drawing back into the
// frame, which the container's save then keeps. OLENEW makes a new embedded
// drawing in a new frame the same way.
#include "tests/app/EmbeddedDrawingFrames.h"
#include "tests/support/AutomationClient.h"

#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdInitialize.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using namespace embedded_drawing_frames;

// What a user does in an embedded drawing's window, sent as its command line:
// erase everything, then save (the save asks nothing there).
const QString kDeleteAllAndSave = QStringLiteral("(command \"_DELETE\" \"ALL\" \"\")\n(command \"_SAVE\")\n");

class OleEmbedding : public AutomationProgramTest
{
protected:
    void SetUp() override { odInitialize(nullptr); }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        odUninitialize();
    }

    QString ContainerDrawing(const QByteArray& embedded)
    {
        return WriteContainer(host, Path(QStringLiteral("work/report.dxf")), embedded);
    }
    QByteArray EmbeddedStorage(int lines) { return embedded_drawing_frames::EmbeddedStorage(host, lines); }
    SavedFrame FrameOf(const QString& path) { return embedded_drawing_frames::FrameOf(host, path); }
    // Registers the server, starts the program on `drawing` running
    // `script`, connects `client` and waits until its application has a
    // document open: the application and its Documents.
    void StartAndReachApplication(const QString& drawing, const QString& script, ChannelClient& client, qint64& app,
                                  qint64& documents)
    {
        ASSERT_EQ(RunSwitches({"-RegServerPerUser"}), 0);
        Start({"-nologo", drawing, "-b", script});
        ASSERT_TRUE(client.Connect(PublicChannel()));
        const QJsonObject active = client.Request({{"op", "getActiveObject"}, {"progid", "ZEMB_AC_X.AcadApplication"}});
        ASSERT_EQ(ChannelClient::Hr(active), 0);
        app = active["object"].toInteger();
        ASSERT_NE(WaitForActiveDocument(client, app), 0);
        documents = ChannelClient::ObjectOf(client.Get(app, "Documents"));
    }

    OdStaticRxObject<OdDbHostAppServices> host;
};

TEST_F(OleEmbedding, OpeningTheFrameShowsTheStoredDrawingInAWindowOfItsOwn)
{
    const QString container = ContainerDrawing(EmbeddedStorage(3));
    const QString out = Path(QStringLiteral("work/out.dxf"));
    // The embedded drawing opens as a document of its own: what is saved
    // from there under another name is the drawing the frame stores.
    const QString script =
        Write(QStringLiteral("work/open.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n_OLEOPEN ALL\n\n"));
    ChannelClient client;
    qint64 app = 0;
    qint64 documents = 0;
    ASSERT_NO_FATAL_FAILURE(StartAndReachApplication(container, script, client, app, documents));
    qint64 embedded = 0;
    WaitUntil([&] {
        if (ChannelClient::ValueOf(client.Get(documents, "Count")).toInteger() >= 2)
            embedded = ChannelClient::ObjectOf(client.Call(documents, "Item", {Int(1)}));
        return embedded != 0;
    });
    ASSERT_NE(embedded, 0) << CommandLog().toStdString();
    ASSERT_EQ(ChannelClient::Hr(client.Call(embedded, "SaveAs", {Text(out), Int(13)})), 0);

    OdDbDatabasePtr saved = host.readFile(OdString(out));
    OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(saved->getModelSpaceId().openObject());
    QStringList lines;
    for (OdDbObjectId id : model->entityIds())
        if (OdDbLinePtr line = OdDbLine::cast(id.openObject()); !line.isNull())
            lines << QStringLiteral("%1,%2").arg(line->startPoint().y).arg(line->endPoint().x);
    EXPECT_EQ(lines, (QStringList{"0,10", "1,10", "2,10"})) << CommandLog().toStdString();
}

TEST_F(OleEmbedding, TheUsersSaveInTheEmbeddedDrawingsWindowRewritesTheFrame)
{
    const QString container = ContainerDrawing(EmbeddedStorage(3));
    // The user opens the frame, deletes the embedded drawing's lines and
    // saves in its window: the save asks nothing there.
    const QString script = Write(QStringLiteral("work/edit.scr"),
                                 QStringLiteral("SETVAR LOGFILEMODE 1\n_OLEOPEN ALL\n\n_DELETE ALL\n\n_SAVE\n"));
    ChannelClient client;
    qint64 app = 0;
    qint64 documents = 0;
    ASSERT_NO_FATAL_FAILURE(StartAndReachApplication(container, script, client, app, documents));

    // The container's own save keeps what came back into the frame.
    const QString out = Path(QStringLiteral("work/out.dxf"));
    SavedFrame frame;
    WaitUntil([&] {
        const qint64 report = ChannelClient::ObjectOf(client.Call(documents, "Item", {Int(0)}));
        if (report && ChannelClient::Hr(client.Call(report, "SaveAs", {Text(out), Int(13)})) == 0)
            frame = FrameOf(out);
        return frame.lines == 0;
    });
    ASSERT_TRUE(frame.found) << CommandLog().toStdString();
    EXPECT_EQ(frame.lines, 0) << CommandLog().toStdString();
    // The frame keeps its upper-left corner while it follows the object's size.
    EXPECT_EQ(frame.upperLeft.x, 0.0);
    EXPECT_EQ(frame.upperLeft.y, 10.0);
    // The script ran inside the container's opening and made the embedded
    // drawing current; the container counts as opened all the same, so no
    // new drawing joins the two.
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(documents, "Count")).toInteger(), 2) << CommandLog().toStdString();
}

// The stored drawing opened twice: two embedded drawings, each in a window of
// its own and named after the container. Closing the first window closes its
// own object only; the second still passes its saves back into the frame.
TEST_F(OleEmbedding, TwoOpenCopiesOfAFrameEachKeepTheirOwnWindow)
{
    const QString container = ContainerDrawing(EmbeddedStorage(3));
    ASSERT_EQ(RunSwitches({"-RegServerPerUser"}), 0);
    Start({"-nologo", container});
    ChannelClient client;
    ASSERT_TRUE(client.Connect(PublicChannel()));
    const qint64 app = client.ActiveApplication();
    ASSERT_NE(app, 0);
    const qint64 report = WaitForActiveDocument(client, app);
    ASSERT_NE(report, 0);
    const qint64 documents = ChannelClient::ObjectOf(client.Get(app, "Documents"));
    auto count = [&] { return ChannelClient::ValueOf(client.Get(documents, "Count")).toInteger(); };
    client.Call(report, "SendCommand", {Text("SETVAR LOGFILEMODE 1\n")});
    for (int opened = 2; opened <= 3; ++opened) {
        client.Call(report, "SendCommand", {Text("(command \"_OLEOPEN\" \"ALL\" \"\")\n")});
        WaitUntil([&] { return count() >= opened; });
        ASSERT_EQ(count(), opened) << CommandLog().toStdString();
    }
    const qint64 first = ChannelClient::ObjectOf(client.Call(documents, "Item", {Int(1)}));
    const qint64 second = ChannelClient::ObjectOf(client.Call(documents, "Item", {Int(2)}));
    const QString firstTitle = ChannelClient::ValueOf(client.Get(first, "WindowTitle")).toString();
    const QString secondTitle = ChannelClient::ValueOf(client.Get(second, "WindowTitle")).toString();
    const QRegularExpression named(QStringLiteral("^Drawing\\d+ in report\\.dxf$"));
    EXPECT_TRUE(named.match(firstTitle).hasMatch()) << firstTitle.toStdString();
    EXPECT_TRUE(named.match(secondTitle).hasMatch()) << secondTitle.toStdString();
    EXPECT_NE(firstTitle, secondTitle);

    const QString out = Path(QStringLiteral("work/out.dxf"));
    auto frameOnceItHolds = [&](int entities) {
        SavedFrame frame;
        WaitUntil([&] {
            if (ChannelClient::Hr(client.Call(report, "SaveAs", {Text(out), Int(13)})) == 0)
                frame = FrameOf(out);
            return frame.lines == entities;
        });
        return frame;
    };
    client.Call(second, "SendCommand", {Text(kDeleteAllAndSave)});
    EXPECT_EQ(frameOnceItHolds(0).lines, 0) << CommandLog().toStdString();

    EXPECT_EQ(ChannelClient::Hr(client.Call(first, "Close", QJsonArray{QJsonObject{{"vt", 11}, {"v", false}}})), 0);
    client.Call(second, "SendCommand", {Text("(command \"_UNDO\" \"1\")\n(command \"_SAVE\")\n")});
    EXPECT_EQ(frameOnceItHolds(3).lines, 3) << CommandLog().toStdString();
}

// A new embedded drawing: OLENEW puts a frame into the container and opens a
// new drawing for it, started from the template the user last made a new
// drawing from (the profile names no template for new drawings). Its window
// is named after the container, the user's save comes back into the frame,
// and the frame takes the size of the window the drawing was edited in.
TEST_F(OleEmbedding, ANewEmbeddedDrawingStartsFromTheRememberedTemplateAndReturnsIntoItsFrame)
{
    ASSERT_TRUE(RunScript(Write(QStringLiteral("work/first.scr"), QStringLiteral("_EXIT\n"))));
    QDirIterator profiles(Path("config"), {QStringLiteral("profile.xml")}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(profiles.hasNext());
    QFile profile(profiles.next());
    ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
    QByteArray settings = profile.readAll();
    profile.close();
    QDir(Path("work")).mkpath(QStringLiteral("templates"));
    settings.replace("</settings>",
                     QStringLiteral("    <group name=\"last_new_drawing\">\n"
                                    "        <setting name=\"template_folder\" type=\"QString\" value=\"%1/\"/>\n"
                                    "        <setting name=\"template_file\" type=\"QString\" value=\"mine.dxf\"/>\n"
                                    "    </group>\n</settings>")
                         .arg(Path(QStringLiteral("work/templates")))
                         .toUtf8());
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    profile.write(settings);
    profile.close();
    {
        OdDbDatabasePtr db = host.createDatabase(true);
        OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
        OdDbCirclePtr circle = OdDbCircle::createObject();
        circle->setCenter(OdGePoint3d(3, 3, 0));
        circle->setRadius(1);
        model->appendOdDbEntity(circle);
        Write(QStringLiteral("work/templates/mine.dxf"), QString::fromUtf8(DxfBytesOf(*db)));
        QFile empty(Path(QStringLiteral("work/report.dxf")));
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        empty.write(DxfBytesOf(*host.createDatabase(true)));
    }

    const QString script =
        Write(QStringLiteral("work/new.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n_OLENEW 0,10 20,0\n"));
    ChannelClient client;
    qint64 app = 0;
    qint64 documents = 0;
    ASSERT_NO_FATAL_FAILURE(
        StartAndReachApplication(Path(QStringLiteral("work/report.dxf")), script, client, app, documents));
    const QString out = Path(QStringLiteral("work/out.dxf"));
    auto frameOnceItHolds = [&](const QStringList& kinds) {
        auto holds = [&](const SavedFrame& seen) { return seen.lines == kinds.size() && seen.kinds == kinds; };
        SavedFrame frame;
        WaitUntil([&] {
            const qint64 report = ChannelClient::ObjectOf(client.Call(documents, "Item", {Int(0)}));
            if (report && ChannelClient::Hr(client.Call(report, "SaveAs", {Text(out), Int(13)})) == 0)
                frame = FrameOf(out);
            return holds(frame);
        });
        return frame;
    };

    // The frame holds the new drawing from the start: the template's circle.
    SavedFrame frame = frameOnceItHolds({"OdDbCircle"});
    ASSERT_TRUE(frame.found) << CommandLog().toStdString();
    EXPECT_EQ(frame.kinds, QStringList{"OdDbCircle"}) << CommandLog().toStdString();
    EXPECT_EQ(frame.lowerRight.x, 20.0);
    EXPECT_EQ(frame.lowerRight.y, 0.0);

    const qint64 embedded = ChannelClient::ObjectOf(client.Call(documents, "Item", {Int(1)}));
    ASSERT_NE(embedded, 0);
    const QString title = ChannelClient::ValueOf(client.Get(embedded, "WindowTitle")).toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Drawing\\d+ in report\\.dxf$")).match(title).hasMatch())
        << title.toStdString();

    // The user goes back to the embedded drawing's window and works there.
    EXPECT_EQ(ChannelClient::Hr(client.Call(embedded, "Activate")), 0);
    client.Call(embedded, "SendCommand", {Text(kDeleteAllAndSave)});
    frame = frameOnceItHolds({});
    EXPECT_EQ(frame.lines, 0) << CommandLog().toStdString();
    // Editing began with no window (one inch square, 96 pixels to the inch
    // here); the save came from the open window, so the frame, its upper-left
    // corner kept, now measures the drawing's view in the frame's first scale.
    EXPECT_EQ(frame.upperLeft.x, 0.0);
    EXPECT_EQ(frame.upperLeft.y, 10.0);
    const QJsonArray view =
        ChannelClient::ValueOf(client.Call(embedded, "GetVariable", {Text("SCREENSIZE")})).toArray();
    ASSERT_EQ(view.size(), 2);
    EXPECT_NEAR(frame.lowerRight.x / 20.0 * 96.0, view[0].toDouble(), 0.05);
    EXPECT_NEAR((10.0 - frame.lowerRight.y) / 10.0 * 96.0, view[1].toDouble(), 0.05);
}

// A frame without width or height is refused: nothing is inserted and no
// embedded drawing is made.
TEST_F(OleEmbedding, ANewEmbeddedDrawingNeedsAFrameWithAnArea)
{
    QFile empty(Path(QStringLiteral("work/report.dxf")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.write(DxfBytesOf(*host.createDatabase(true)));
    empty.close();
    const QString out = Path(QStringLiteral("work/out.dxf"));
    const QString script = Write(QStringLiteral("work/flat.scr"),
                                 QStringLiteral("SETVAR LOGFILEMODE 1\n_OLENEW 0,0 0,5\n_SAVE %1\n_EXIT\n").arg(out));
    ASSERT_TRUE(RunScriptOn(empty.fileName(), script)) << CommandLog().toStdString();
    EXPECT_TRUE(CommandLog().contains(QStringLiteral("The frame needs a width and a height; nothing was inserted.")))
        << CommandLog().toStdString();
    ASSERT_TRUE(QFile::exists(out));
    EXPECT_FALSE(FrameOf(out).found);
}

} // namespace
