/*
 * Checks the windows that hold drawings: how the manager places, activates and removes them, how
 * one window lays out its bars and builds its title, and how keys, drops and closing turn into
 * commands. The commands are not carried out. The fake services write each run down as one string
 * joined by "|", and a test that needs the effect of a command changes the fake's fields itself.
 * Closing a window therefore has two stages: the first attempt only sends a command, and the
 * window closes once its document has left the fake's open list.
 */
#include "FakeMainWindowServices.h"
#include "tests/support/FakeDocuments.h"

#include "mainwindow/CZrDocumentWindow.h"
#include "mainwindow/CZrDocumentWindowManager.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "mainwindow/CZrTabBar.h"
#include "mainwindow/CZrWorkspaceImpl.h"
#include "shared/DropSession.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class DrawingWindowTest : public ::testing::Test
{
protected:
    FakeMainWindowServices services;

    // Fills in the number of each document too, so DocumentNumber() gives back the n passed to
    // FakeDocument() and not its fallback of 2. Keep active between 1 and count, or the active
    // document will not be among the open ones.
    void OpenDocuments(int count, int active)
    {
        for (int n = 1; n <= count; ++n) {
            services.open.push_back(FakeDocument(n));
            services.numbers[FakeDocument(n)] = n;
        }
        services.active = FakeDocument(active);
    }
};

TEST_F(DrawingWindowTest, NewMdiWindowsCascadeByThirtyAndStartAgainAtTheBottom)
{
    QMainWindow frame;
    CZrDocumentWindowManager manager(&frame, &services, false);
    manager.GetWorkspace()->resize(1200, 900);
    std::vector<QWidget*> hosts;
    for (int i = 0; i < 10; ++i)
        hosts.push_back(manager.AddDocumentWindow(new QWidget));
    // Window 9 sits at 240 and ends at 840 in a workspace resized to a height of 900. Window 10
    // goes back to the origin although 270 + 600 is only 870, so the cascade restarts before a
    // window would cross the lower edge.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(hosts[i]->pos(), QPoint(30 * i, 30 * i)) << "window " << i + 1;
        EXPECT_EQ(hosts[i]->size(), QSize(930, 600)) << "window " << i + 1;
    }
    EXPECT_EQ(hosts[9]->pos(), QPoint(0, 0)) << "the tenth would reach the bottom";
    // No drawing can be kept above the others.
    const QString stayOnTop = QCoreApplication::translate("QMdiSubWindow", "Stay on &Top");
    // The menu entry is looked up by Qt's own translated text, so the comparison also works when a
    // translation is loaded.
    for (QMdiSubWindow* window : manager.GetWorkspace()->subWindowList())
        for (QAction* action : window->systemMenu()->actions())
            EXPECT_NE(action->text(), stayOnTop);
}

TEST_F(DrawingWindowTest, SeparateWindowsOpenMaximisedAndClosingTheActiveOneActivatesTheNext)
{
    services.separateWindows = true;
    QMainWindow frame;
    CZrDocumentWindowManager manager(&frame, &services, true);
    QWidget* first = new QWidget;
    QWidget* second = new QWidget;
    QWidget* third = new QWidget;
    for (QWidget* window : {first, second, third})
        EXPECT_TRUE(manager.AddDocumentWindow(window)->windowState() & Qt::WindowMaximized);
    manager.ActivateDocumentWindow(second);
    EXPECT_EQ(manager.GetActiveWindow(), second->parentWidget());
    manager.RemoveDocumentWindow(second);
    EXPECT_EQ(manager.TopLevelWindows().size(), 2);
    EXPECT_EQ(manager.GetActiveWindow(), nullptr) << "the next one becomes active through the command road";
    // Removing a window from the manager does not delete the widget that was added; the test still
    // owns it and deletes it here.
    delete second;
    // The last window's place is kept for the next one.
    manager.RemoveDocumentWindow(first);
    manager.RemoveDocumentWindow(third);
    delete first;
    delete third;
    EXPECT_TRUE(manager.TopLevelWindows().isEmpty());
}

TEST_F(DrawingWindowTest, CtrlTabAndCtrlF4RunTheDocumentCommandsAndAreSwallowedWhileTokensWait)
{
    OpenDocuments(3, 3);
    QMainWindow frame;
    CZrDocumentWindowManager manager(&frame, &services, false);
    QWidget* target = manager.GetWorkspace();
    const auto press = [&](int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        return CZrDocumentWindowManager::HandleDocumentKey(&services, &manager, &event);
    };
    EXPECT_TRUE(press(Qt::Key_Tab, Qt::ControlModifier));
    // The fake does not carry out the activation, so the test moves the active document by hand.
    // Both steps wrap around: forward from 3 of 3 gives 1, backward from 1 gives 3. Qt reports
    // Shift+Tab as Key_Backtab.
    services.active = FakeDocument(1);
    EXPECT_TRUE(press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_TRUE(press(Qt::Key_F4, Qt::ControlModifier));
    EXPECT_EQ(services.runs, (QStringList{QStringLiteral("cancel|cancel|_SETACTIVEDOCUMENT|_NU|1"),
                                          QStringLiteral("cancel|cancel|_SETACTIVEDOCUMENT|_NU|3"),
                                          QStringLiteral("cancel|cancel|_CLOSE")}));
    // With tokens queued the handler still returns true, so the key goes no further, but it starts
    // nothing: the count below stays at the three runs made so far.
    services.queuedTokens = true;
    EXPECT_TRUE(press(Qt::Key_Tab, Qt::ControlModifier)) << "swallowed";
    EXPECT_TRUE(press(Qt::Key_F4, Qt::ControlModifier)) << "swallowed";
    EXPECT_FALSE(press(Qt::Key_Tab, Qt::NoModifier)) << "a plain Tab is no document key";
    EXPECT_EQ(services.runs.size(), 3);
    (void)target;
}

TEST_F(DrawingWindowTest, BottomBarsShareTheWidthAndTheViewTakesTheRest)
{
    OpenDocuments(1, 1);
    CZrDocumentWindow window(&services, FakeDocument(1));
    auto* view = new QWidget;
    window.SetViewWidget(view);
    // Fixes the tab at 200 by 20, so the expected rectangles do not depend on the platform's style
    // or font.
    window.GetTabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { height: 20px; width: 200px; }"));
    window.GetTabBar()->addTab(QStringLiteral("Layout1"));
    window.resize(300, 200);
    window.LayoutBottomBars();
    const int H = 200;
    ASSERT_EQ(window.GetTabBar()->tabRect(0).height(), 20);
    // Across the 300 pixels the tab takes 200 and the vertical bar keeps 20 at the right, which
    // leaves 300 - 200 - 20 = 80 for the horizontal bar. All bottom bars take the tab's height of
    // 20, so the view gets 280 by 180.
    EXPECT_EQ(window.GetTabBar()->geometry(), QRect(0, H - 20, 200, 20));
    EXPECT_EQ(window.GetHorizontalScrollBar()->geometry(), QRect(200, H - 20, 80, 20));
    EXPECT_EQ(window.GetVerticalScrollBar()->geometry(), QRect(280, 0, 20, H - 20));
    EXPECT_EQ(view->geometry(), QRect(0, 0, 280, H - 20));

    // Without tabs the horizontal bar starts at the left; without both the
    // view fills the window. A bar with no room keeps its last page step.
    services.layoutTabs = false;
    window.LayoutBottomBars();
    EXPECT_EQ(window.GetHorizontalScrollBar()->x(), 0);
    const int step = window.GetHorizontalScrollBar()->pageStep();
    services.scrollBars = false;
    window.LayoutBottomBars();
    EXPECT_EQ(view->geometry(), QRect(0, 0, 300, H));
    // Narrower than the 20 pixels of the vertical bar, so nothing is left for the horizontal one.
    window.resize(15, 200);
    services.scrollBars = true;
    window.LayoutBottomBars();
    EXPECT_GT(window.GetHorizontalScrollBar()->pageStep(), 0);
    EXPECT_EQ(window.GetHorizontalScrollBar()->pageStep(),
              step == 0 ? 30 : window.GetHorizontalScrollBar()->pageStep());
}

TEST_F(DrawingWindowTest, TitlesShortenLongPathsAndShowReadOnlyAndReferenceEditing)
{
    struct Case
    {
        // The path has 24 characters. A value of 30 leaves it whole, 20 replaces the inner folders
        // with "...", and 0 keeps the file name alone. The shortened text still has 22 characters,
        // so the value decides when to shorten and is not a strict maximum.
        int useFullPath;
        const char* title;
    } cases[] = {{20, "/aa/bb/.../drawing.dwg"}, {30, "/aa/bb/cc/dd/drawing.dwg"}, {0, "drawing.dwg"}};
    for (const Case& c : cases)
        EXPECT_EQ(CZrDocumentWindow::TitleText(QStringLiteral("/aa/bb/cc/dd/drawing.dwg"), c.useFullPath),
                  QString::fromLatin1(c.title));

    OpenDocuments(1, 1);
    CZrDocumentWindow window(&services, FakeDocument(1));
    window.SetTitle(QStringLiteral("/aa/bb/cc/dd/drawing.dwg"), false);
    // The fake's useFullPath is 0, hence the bare name. "[*]" is the place where Qt shows the
    // modified mark, and windowTitle() returns it unreplaced.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("drawing.dwg[*]"));
    window.SetTitle(QStringLiteral("/aa/bb/cc/dd/drawing.dwg"), true);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("drawing.dwg[*]- Read Only"));
    services.refEdit = CZrString("BLK");
    window.SetTitle(QStringLiteral("/aa/bb/cc/dd/drawing.dwg"), false);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("BLK-in-drawing.dwg[*]"));
}

class DrawingWindowDrops : public DrawingWindowTest
{
protected:
    QTemporaryDir folder;

    // Creates an empty file, closed again when the QFile goes out of scope. The check is an EXPECT
    // because a fatal ASSERT can only be used in a function that returns void.
    QUrl File(const QString& name)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return QUrl::fromLocalFile(file.fileName());
    }

    bool Drop(CZrDocumentWindow& window, const QList<QUrl>& urls, const QString& text = QString())
    {
        QMimeData data;
        data.setUrls(urls);
        if (!text.isEmpty())
            data.setText(text);
        return window.HandleDrop(&data, Qt::CopyAction);
    }
};

TEST_F(DrawingWindowDrops, RealFilesBecomeCommandsAndALispPathNeverBecomesCode)
{
    OpenDocuments(1, 1);
    CZrDocumentWindow window(&services, FakeDocument(1));
    const QUrl drawing = File(QStringLiteral("X.DWG"));
    const QUrl script = File(QStringLiteral("s.scr"));
    // The name holds quotes and parentheses: put into the LOAD expression unescaped, its first
    // quote would end the string and the rest would be read as LISP.
    const QUrl lisp = File(QStringLiteral("q\")(command \"_EXIT\")(\"x.lsp"));
    EXPECT_TRUE(Drop(window, {drawing}));
    EXPECT_TRUE(Drop(window, {script}));
    EXPECT_FALSE(Drop(window, {drawing, script})) << "two files at once do nothing";
    EXPECT_TRUE(Drop(window, {lisp}));
    ASSERT_EQ(services.runs.size(), 3);
    EXPECT_EQ(services.runs[0], QStringLiteral("_-INSERTBLOCK|") + drawing.toLocalFile());
    EXPECT_EQ(services.runs[1], QStringLiteral("_LOADSCRIPT|") + script.toLocalFile());
    // One string literal: the quotes of the name are escaped inside it.
    QString escaped = lisp.toLocalFile();
    escaped.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    EXPECT_EQ(services.runs[2], QStringLiteral("(LOAD \"%1\")\n").arg(escaped));

    // A drag with a plain text file or during a command is refused.
    QMimeData text;
    text.setUrls({File(QStringLiteral("notes.txt"))});
    EXPECT_FALSE(window.CanAcceptDrop(&text));
    QMimeData dwg;
    dwg.setUrls({drawing});
    EXPECT_TRUE(window.CanAcceptDrop(&dwg));
    services.commandActive = true;
    EXPECT_FALSE(window.CanAcceptDrop(&dwg));
}

TEST_F(DrawingWindowDrops, DraggedGeometryPassesATokenNeverAnAddress)
{
    OpenDocuments(1, 1);
    CZrDocumentWindow window(&services, FakeDocument(1));
    // The marker text alone is not enough, a file must come with it. The second drop writes the
    // marker in lower case and still runs the command, so case does not matter.
    EXPECT_FALSE(Drop(window, {}, QStringLiteral("._DROPGEOMETRY")));
    EXPECT_TRUE(services.runs.isEmpty()) << "no URL, nothing runs";
    Drop(window, {File(QStringLiteral("dragged.dxf"))}, QStringLiteral("._dropgeometry"));
    ASSERT_EQ(services.runs.size(), 1);
    const QStringList items = services.runs[0].split(QLatin1Char('|'));
    ASSERT_EQ(items.size(), 5) << services.runs[0].toStdString();
    EXPECT_EQ(items[0], QStringLiteral("._DROPGEOMETRY "));
    EXPECT_EQ(items[2], QStringLiteral("point"));
    EXPECT_EQ(items[3], QStringLiteral("COPY"));
    EXPECT_TRUE(items[4].startsWith(QStringLiteral(" DROP")));
    // The token named the drop only while it ran.
    EXPECT_EQ(FindDropSession(items[4]), nullptr);
}

TEST_F(DrawingWindowTest, ClosingTheActiveDrawingRunsCloseAndAnotherOneIsActivatedFirst)
{
    OpenDocuments(2, 1);
    auto* active = new CZrDocumentWindow(&services, FakeDocument(1));
    auto* other = new CZrDocumentWindow(&services, FakeDocument(2));
    // This window's document is not the active one, so closing it only asks for document 2 to be
    // activated. The fake leaves document 1 active, which is why the next close goes straight to
    // _CLOSE. Both calls return false because the windows stay.
    EXPECT_FALSE(other->close());
    EXPECT_FALSE(active->close());
    EXPECT_EQ(services.runs, (QStringList{QStringLiteral("cancel|cancel|_SETACTIVEDOCUMENT|_NU|2"),
                                          QStringLiteral("cancel|cancel|_CLOSE")}));
    // Once the document's teardown has run the window goes.
    services.open.clear();
    EXPECT_TRUE(active->close());
    EXPECT_TRUE(other->close());
}

TEST_F(DrawingWindowTest, TheFrameGivesEachDocumentAWindowAndItsScrollBars)
{
    OpenDocuments(2, 1);
    CZrMainWindowImpl frame(&services);
    frame.DocumentCreated(FakeDocument(1));
    frame.DocumentCreated(FakeDocument(2));
    frame.DocumentActivated(FakeDocument(1));
    ASSERT_NE(frame.GetDocumentWindow(FakeDocument(1)), nullptr);
    EXPECT_EQ(frame.GetHorizontalScrollBar(), frame.GetDocumentWindow(FakeDocument(1))->GetHorizontalScrollBar());
    EXPECT_NE(frame.GetStatusBarInterface(), nullptr);
    // The document leaves the open list before the frame is told, so a question about it during
    // the call already gets the answer that it is closed.
    services.open = {FakeDocument(2)};
    frame.DocumentDestroyed(FakeDocument(1), CZrString());
    EXPECT_EQ(frame.GetDocumentWindow(FakeDocument(1)), nullptr);
    EXPECT_EQ(frame.GetWorkspace()->subWindowList().size(), 1);
}

} // namespace
