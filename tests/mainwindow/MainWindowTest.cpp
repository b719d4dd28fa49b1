/*
 * Drives the real main window against fake services and reads back what it asked of them: commands
 * run, drawings opened, warnings given and events delivered. The services record these as lists,
 * so order is checked together with content. Work the window puts off waits as a posted event, and
 * a test has to send the posted events before it looks at the result. Dock states travel as
 * QDataStream records, which one test decodes field by field and another writes by hand, so both
 * have to follow the same field order.
 */
#include "FakeMainWindowServices.h"
#include "tests/support/FakeDocuments.h"

#include "mainwindow/CZrCommandWindow.h"
#include "mainwindow/CZrDockWidgetTopLevel.h"
#include "mainwindow/CZrFileListEvent.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "mainwindow/CZrTabBar.h"
#include "shared/InstanceArguments.h"
#include "shared/CZrCustomEvent.h"
#include "shared/CustomEventTypes.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDataStream>
#include <QLayout>
#include <QStatusBar>
#include <QToolBar>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Each test builds its own frame as a local, which is destroyed before this fixture and so never
// outlives the services it points to. Options such as separateWindows are set before the frame is
// built.
class MainWindowTest : public ::testing::Test
{
protected:
    FakeMainWindowServices services;
};

TEST_F(MainWindowTest, FrameHasItsNameTitleAndCommandWindowDock)
{
    CZrMainWindowImpl frame(&services);
    EXPECT_EQ(frame.objectName(), QStringLiteral("MainWindow"));
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Orvel"));
    ASSERT_NE(frame.GetCommandWindowDock(), nullptr);
    EXPECT_EQ(frame.GetCommandWindowDock()->GetQWidget()->objectName(), QStringLiteral("CommandWindow"));
    EXPECT_EQ(frame.GetCommandWindowDock()->GetQWidget()->windowTitle(), QStringLiteral("Command window"));
}

TEST_F(MainWindowTest, ClosingTheFrameRunsExitAndKeepsTheWindow)
{
    CZrMainWindowImpl frame(&services);
    frame.show();
    // close() returns false when the close event is refused, so leaving is left to the _EXIT
    // command, which runs after two cancels.
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(frame.isVisible());
    ASSERT_EQ(services.runs.size(), 1);
    EXPECT_EQ(services.runs.last(), QStringLiteral("cancel|cancel|_EXIT"));
}

TEST_F(MainWindowTest, SecondInstanceMessageOpensOnlyItsDrawing)
{
    CZrMainWindowImpl frame(&services);
    QSignalSpy shown(&frame, &CZrMainWindowImpl::needToShow);
    // needToShow has to get out even while the frame's signals are blocked: the spy still counts
    // one.
    frame.blockSignals(true);
    bool handled = false;
    // The first quoted part is the program's own path and is not opened; only what follows it
    // counts as a drawing.
    frame.handleMessage(QStringLiteral("\"/usr/bin/orvel\" \"/tmp/plan.dxf\" "), handled);
    frame.blockSignals(false);
    EXPECT_TRUE(handled);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(services.runs.last(), QStringLiteral("cancel"));
    QCoreApplication::sendPostedEvents(&frame);
    EXPECT_EQ(services.opened, (QStringList{QStringLiteral("/tmp/plan.dxf"), QStringLiteral("new:")}));
}

TEST_F(MainWindowTest, AHandedOverPathArrivesByteForByteAndIsLookedForOnlyAfterTheHandler)
{
    CZrMainWindowImpl frame(&services);
    // Blanks in a row, line ends, quotes and backslashes are what joining and splitting the
    // arguments could change, so the path has them all.
    const QString path = QStringLiteral("/tmp/two  blanks\nline \"quoted\" \\back\\slash\r\n.dxf");
    bool handled = false;
    frame.handleMessage(JoinInstanceArguments({QStringLiteral("/usr/bin/orvel"), path}), handled);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(services.searched.isEmpty()) << "nothing is looked for while the channel answers";
    QCoreApplication::sendPostedEvents(&frame);
    EXPECT_EQ(services.searched, QStringList{path});
    EXPECT_EQ(services.opened, (QStringList{path, QStringLiteral("new:")}));

    // A name the search does not find opens nothing of its own; a new drawing follows.
    services.opened.clear();
    services.missing << QStringLiteral("nosuch.dxf");
    frame.handleMessage(JoinInstanceArguments({QStringLiteral("orvel"), QStringLiteral("nosuch.dxf")}), handled);
    QCoreApplication::sendPostedEvents(&frame);
    EXPECT_EQ(services.opened, QStringList{QStringLiteral("new:")});
}

TEST_F(MainWindowTest, SecondInstanceMessageWithoutDrawingIsIgnored)
{
    CZrMainWindowImpl frame(&services);
    QSignalSpy shown(&frame, &CZrMainWindowImpl::needToShow);
    // Starts as true, so the test sees that the handler itself sets it to false when the message
    // holds nothing but the program's path.
    bool handled = true;
    frame.handleMessage(QStringLiteral("\"/usr/bin/orvel\""), handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(shown.count(), 0);
}

TEST_F(MainWindowTest, StartupEventOpensTheNamedDrawingOrANewOneAndThenLetsWaitingTextIn)
{
    CZrMainWindowImpl frame(&services);
    services.startupPath = CZrString("/tmp/a.dxf");
    QEvent startup(CustomEventTypes::AsQtType(CustomEventTypes::OpenStartupDrawing));
    // sendEvent runs the handler before it returns, so no posted events need sending here. The
    // order of the two entries matters: waiting text may only come in once the drawing is there.
    QCoreApplication::sendEvent(&frame, &startup);
    EXPECT_EQ(services.opened, (QStringList{QStringLiteral("new:/tmp/a.dxf"), QStringLiteral("startup opened")}));
}

TEST_F(MainWindowTest, OnlyDrawingsAndScriptsAreAcceptedAsDrops)
{
    QTemporaryDir dir;
    // Opening for writing creates an empty file, which is closed when f goes out of scope. The
    // drops therefore name real files, and the directory case shows that a path that exists is not
    // enough.
    auto file = [&](const QString& name) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        return QUrl::fromLocalFile(f.fileName());
    };
    CZrMainWindowImpl frame(&services);
    struct Case
    {
        QList<QUrl> urls;
        bool commandRunning;
        bool accepted;
    };
    // Upper and mixed case endings count as well, a directory does not, and a drawing that would
    // otherwise be accepted is refused while a command runs.
    const Case cases[] = {
        {{file(QStringLiteral("plan.DWG"))}, false, true},    {{file(QStringLiteral("x.Scr"))}, false, true},
        {{file(QStringLiteral("readme.txt"))}, false, false}, {{QUrl::fromLocalFile(dir.path())}, false, false},
        {{file(QStringLiteral("plan.dxf"))}, true, false},
    };
    services.active = FakeDocument(1);
    for (const Case& c : cases) {
        services.commandActive = c.commandRunning;
        QMimeData data;
        data.setUrls(c.urls);
        EXPECT_EQ(frame.AcceptsDrop(&data), c.accepted) << c.urls.value(0).toString().toStdString();
    }
}

TEST_F(MainWindowTest, FileListEventOpensEachPathOnceInSortedOrderWithItsFlag)
{
    CZrMainWindowImpl frame(&services);
    // The event queue takes over the event and deletes it after delivery, so it has to come from
    // new. Three paths with b.dxf twice come out as a.dxf, b.dxf, each with the event's flag 4.
    QCoreApplication::postEvent(&frame, new CZrFileListEvent(4, {QStringLiteral("/d/b.dxf"), QStringLiteral("/d/a.dxf"),
                                                                 QStringLiteral("/d/b.dxf")}));
    QCoreApplication::sendPostedEvents(&frame);
    EXPECT_EQ(services.opened, (QStringList{QStringLiteral("/d/a.dxf"), QStringLiteral("/d/b.dxf")}));
    EXPECT_EQ(services.openFlags, (std::vector<int>{4, 4}));
}

TEST_F(MainWindowTest, DocumentEventsReachOnlyOpenDocuments)
{
    CZrMainWindowImpl frame(&services);
    services.open = {FakeDocument(1)};
    // Document 2 is not in services.open, so its event is not passed on. Comparing pointers works
    // because FakeDocument gives the same pointer for the same number.
    for (CZrDocument* document : {FakeDocument(1), FakeDocument(2)}) {
        CZrCustomEvent event(document, CustomEventTypes::InputTokenReady, nullptr);
        QCoreApplication::sendEvent(&frame, &event);
    }
    EXPECT_EQ(services.deliveredEvents, std::vector<CZrDocument*>{FakeDocument(1)});
}

TEST_F(MainWindowTest, SeparateWindowsPutTheStatusBarUnderTheCommandWindow)
{
    services.separateWindows = true;
    CZrMainWindowImpl frame(&services);
    EXPECT_EQ(frame.centralWidget(), nullptr);
    EXPECT_EQ(frame.GetWorkspace(), nullptr);
    auto* dock = dynamic_cast<CZrDockWidgetTopLevel*>(frame.GetCommandWindowDock());
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->statusBar(), frame.GetStatusBar());
    EXPECT_GT(dock->minimumHeight(), 20);
    ASSERT_EQ(frame.GetDockWidgets().size(), 5u)
        << "the properties palette, the Layers panel, the command window, the option tool bar and the Tool Matrix";

    // Panels stay hidden until the program has finished starting; then the
    // command window appears, as nothing saved says otherwise.
    frame.show();
    dock->show();
    EXPECT_FALSE(dock->isVisible());
    frame.SetStartupComplete(true);
    EXPECT_TRUE(dock->isVisible());
}

// A window made small squeezes the docked command window down to its input
// line; the state kept for the next start gives the history its natural
// height back instead of that squeezed one.
TEST_F(MainWindowTest, ASqueezedCommandWindowIsKeptAtItsNaturalHeight)
{
    CZrMainWindowImpl frame(&services);
    frame.resize(900, 700);
    frame.show();
    frame.SetStartupComplete(true);
    // Applies the new geometry at once; otherwise the layout would wait for a posted event and
    // height() would still be the old one.
    frame.layout()->activate();
    QWidget* dock = frame.GetCommandWindowDock()->GetQWidget();
    const int natural = dock->height();
    frame.resize(900, 60);
    frame.layout()->activate();
    ASSERT_LT(dock->height(), natural) << "the small window did not squeeze the command window";

    const QString name = frame.GetCommandWindowDock()->GetName().toQString();
    QByteArray kept;
    for (const auto& [dockName, state] : frame.SaveDockStates())
        if (dockName == name)
            kept = state;
    // The record begins with visible, floating, x, y, width and height; whatever follows is left
    // unread. If no dock had the name, kept would be empty and the status would be ReadPastEnd
    // rather than Ok.
    QDataStream in(kept);
    bool visible = false;
    bool floating = true;
    qint32 x = 0, y = 0, width = 0, height = 0;
    in >> visible >> floating >> x >> y >> width >> height;
    ASSERT_EQ(in.status(), QDataStream::Ok);
    EXPECT_FALSE(floating);
    EXPECT_GE(height, natural);
}

TEST_F(MainWindowTest, DocksAreAddedByNameAndANewNameNeedsContent)
{
    CZrMainWindowImpl frame(&services);
    const size_t before = frame.GetDockWidgets().size();
    const CZrMainWindowImpl::DockSetup panel{.area = Qt::LeftDockWidgetArea,
                                             .allowedAreas = Qt::AllDockWidgetAreas,
                                             .title = CZrString("Panel"),
                                             .name = CZrString("Panel")};
    // A name the frame does not know has nothing to show without content, so no dock is made and
    // the count stays.
    EXPECT_EQ(frame.AddDockWidget(nullptr, panel), nullptr);
    EXPECT_EQ(frame.GetDockWidgets().size(), before);

    auto* content = new QWidget;
    CZrMainWindowImpl::DockSetup sized = panel;
    sized.minimumWidth = 50;
    sized.minimumHeight = 60;
    sized.initialWidth = 120;
    sized.initialHeight = 140;
    sized.markShowOnRestore = true;
    QWidget* dock = frame.AddDockWidget(content, sized);
    ASSERT_NE(dock, nullptr);
    CZrDockWidgetImpl* impl = frame.GetDockWidgetImpl(dock);
    ASSERT_NE(impl, nullptr);
    // With no saved state for Panel, markShowOnRestore makes the dock count as restored at once;
    // the test with a saved state sets the same flag and gets false.
    EXPECT_TRUE(impl->IsStateRestored());
    EXPECT_EQ(dock->property("index").toInt(), int(before));
    EXPECT_EQ(dock->size(), QSize(120, 140));
    EXPECT_EQ(frame.GetDockWidgetArea(impl), int(Qt::LeftDockWidgetArea));

    // The same name again gives the existing dock the new content and title.
    auto* replacement = new QWidget;
    CZrMainWindowImpl::DockSetup renamed = panel;
    renamed.area = Qt::RightDockWidgetArea;
    renamed.title = CZrString("Renamed");
    EXPECT_EQ(frame.AddDockWidget(replacement, renamed), dock);
    EXPECT_EQ(impl->GetContentWidget(), replacement);
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Renamed"));
    // The dock let go of the old content without deleting it, so it is deleted here.
    delete content;

    // Removing hands the dock to the caller and leaves its content alone.
    QWidget notADock;
    EXPECT_FALSE(frame.TakeDockWidget(&notADock));
    ASSERT_TRUE(frame.TakeDockWidget(dock));
    std::unique_ptr<QWidget> owned(dock);
    // Locals go in reverse order, so the content is deleted before the dock. A widget leaves its
    // parent when it is deleted, so it is not deleted twice even if it is still a child of the
    // dock.
    std::unique_ptr<QWidget> ownedContent(replacement);
    EXPECT_EQ(dock->parent(), nullptr);
    EXPECT_EQ(frame.GetDockWidgets().size(), before);
}

TEST_F(MainWindowTest, AnEmptyDockNameWarnsAndTheDockIsStillMade)
{
    CZrMainWindowImpl frame(&services);
    // The setup leaves the name out, so the warning falls back on the title to say which dock it
    // means.
    QWidget* dock = frame.AddDockWidget(
        new QWidget,
        {.area = Qt::LeftDockWidgetArea, .allowedAreas = Qt::AllDockWidgetAreas, .title = CZrString("Nameless")});
    EXPECT_NE(dock, nullptr);
    EXPECT_EQ(services.warnings, QStringList{QStringLiteral("Object name is empty for Nameless Docking Widget")});
}

TEST_F(MainWindowTest, ASavedStateIsAppliedWhenTheDockIsMade)
{
    QByteArray record;
    QDataStream out(&record, QIODevice::WriteOnly);
    // Visible, not floating, x 0, y 0, 210 wide, 90 high and, as the last field, on top. The
    // record has to be in the services before the dock of that name is added.
    out << true << false << qint32(0) << qint32(0) << qint32(210) << qint32(90) << true;
    services.savedDockStates[QStringLiteral("Saved")] = record;
    CZrMainWindowImpl frame(&services);
    QWidget* dock = frame.AddDockWidget(new QWidget, {.area = Qt::LeftDockWidgetArea,
                                                      .allowedAreas = Qt::AllDockWidgetAreas,
                                                      .title = CZrString("S"),
                                                      .name = CZrString("Saved"),
                                                      .markShowOnRestore = true});
    CZrDockWidgetImpl* impl = frame.GetDockWidgetImpl(dock);
    EXPECT_FALSE(impl->IsStateRestored());
    EXPECT_TRUE(impl->IsOnTop());
    EXPECT_EQ(impl->RememberedSize(), QSize(210, 90));
}

// A modal dialog of an add-on disables the whole frame; enabling it again
// gives back exactly what was taken, so a panel disabled on its own account
// before stays disabled.
TEST_F(MainWindowTest, DisablingTheFrameTakesEveryPanelAndGivesBackOnlyWhatItTook)
{
    CZrMainWindowImpl frame(&services);
    services.open = {FakeDocument(1)};
    services.active = FakeDocument(1);
    // The document needs a window before its tab bar can be listed among the parts below.
    frame.DocumentCreated(FakeDocument(1));
    auto* bar = new QToolBar(QStringLiteral("Draw"), &frame);
    bar->setObjectName(QStringLiteral("G_TB_DRAW"));
    frame.addToolBar(bar);
    frame.show();
    auto part = [&frame](const char* name) { return frame.findChild<QWidget*>(QString::fromLatin1(name)); };
    QWidget* palette = part("PropertyWindow");
    QWidget* commandWindow = part("CommandWindow");
    ASSERT_TRUE(palette && commandWindow);
    // Disabled before the frame is, so that giving back has something it must leave alone.
    palette->setEnabled(false);
    const std::vector<QWidget*> taken = {commandWindow,
                                         part("OptionToolBar"),
                                         part("MatrixToolbarWindow"),
                                         bar,
                                         frame.menuBar(),
                                         frame.GetStatusBar(),
                                         frame.GetDocumentWindow(FakeDocument(1))->GetTabBar()};

    // The first flag disables or enables, the second says whether the command window is included.
    frame.SetFrameDisabled(true, true);
    for (QWidget* widget : taken)
        EXPECT_FALSE(widget->isEnabled()) << widget->objectName().toStdString();
    frame.SetFrameDisabled(false, true);
    for (QWidget* widget : taken)
        EXPECT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();
    EXPECT_FALSE(palette->isEnabled()) << "a panel disabled before was enabled";

    // Without the command window it stays live; the status bar does not.
    frame.SetFrameDisabled(true, false);
    EXPECT_TRUE(commandWindow->isEnabled());
    EXPECT_FALSE(frame.GetStatusBar()->isEnabled());
    frame.SetFrameDisabled(false, false);
    EXPECT_TRUE(frame.GetStatusBar()->isEnabled());
}

} // namespace
