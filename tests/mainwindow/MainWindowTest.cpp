#include "FakeMainWindowServices.h"

#include "mainwindow/CZrCommandWindow.h"
#include "mainwindow/CZrDockWidget.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "shared/CustomEventTypes.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

CZrDocument* FakeDocument(int n) { return reinterpret_cast<CZrDocument*>(quintptr(0x2000 * n)); }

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
    EXPECT_EQ(frame.GetCommandWindowDock()->objectName(), QStringLiteral("CommandWindow"));
    EXPECT_EQ(frame.GetCommandWindowDock()->windowTitle(), QStringLiteral("Command window"));
}

TEST_F(MainWindowTest, ClosingTheFrameRunsExitAndKeepsTheWindow)
{
    CZrMainWindowImpl frame(&services);
    frame.show();
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(frame.isVisible());
    ASSERT_EQ(services.runs.size(), 1);
    EXPECT_EQ(services.runs.last(), QStringLiteral("cancel|cancel|_EXIT"));
}

TEST_F(MainWindowTest, SecondInstanceMessageOpensOnlyItsDrawing)
{
    CZrMainWindowImpl frame(&services);
    QSignalSpy shown(&frame, &CZrMainWindowImpl::needToShow);
    frame.blockSignals(true);
    bool handled = false;
    frame.handleMessage(QStringLiteral("\"/usr/bin/orvel\" \"/tmp/plan.dxf\" "), handled);
    frame.blockSignals(false);
    EXPECT_TRUE(handled);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(services.runs.last(), QStringLiteral("cancel"));
    QCoreApplication::sendPostedEvents(&frame);
    EXPECT_EQ(services.opened, (QStringList{QStringLiteral("/tmp/plan.dxf"), QStringLiteral("new:")}));
}

TEST_F(MainWindowTest, SecondInstanceMessageWithoutDrawingIsIgnored)
{
    CZrMainWindowImpl frame(&services);
    QSignalSpy shown(&frame, &CZrMainWindowImpl::needToShow);
    bool handled = true;
    frame.handleMessage(QStringLiteral("\"/usr/bin/orvel\""), handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(shown.count(), 0);
}

TEST_F(MainWindowTest, StartupEventOpensTheNamedDrawingOrANewOne)
{
    CZrMainWindowImpl frame(&services);
    services.startupPath = CZrString("/tmp/a.dxf");
    QEvent startup(CustomEventTypes::AsQtType(CustomEventTypes::OpenStartupDrawing));
    QCoreApplication::sendEvent(&frame, &startup);
    EXPECT_EQ(services.opened, QStringList{QStringLiteral("new:/tmp/a.dxf")});
}

TEST_F(MainWindowTest, OnlyDrawingsAndScriptsAreAcceptedAsDrops)
{
    QTemporaryDir dir;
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
    const Case cases[] = {
        {{file(QStringLiteral("plan.DWG"))}, false, true},
        {{file(QStringLiteral("x.Scr"))}, false, true},
        {{file(QStringLiteral("readme.txt"))}, false, false},
        {{QUrl::fromLocalFile(dir.path())}, false, false},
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

TEST_F(MainWindowTest, DockStateRecordIsNineteenBytesInItsOrder)
{
    CZrMainWindowImpl frame(&services);
    CZrDockWidget* dock = frame.GetCommandWindowDock();
    const QByteArray record = dock->SaveState();
    ASSERT_EQ(record.size(), 19);

    CZrDockWidget other(&services, &frame);
    other.RestoreState(record);
    EXPECT_EQ(other.SaveState().mid(2, 8), record.mid(2, 8));
}

TEST_F(MainWindowTest, ClosingTheCommandWindowAsksAndNoKeepsItOpen)
{
    CZrMainWindowImpl frame(&services);
    frame.show();
    services.active = FakeDocument(1);
    services.answerYes = false;
    CZrDockWidget* dock = frame.GetCommandWindowDock();
    dock->close();
    EXPECT_EQ(services.questions, 1);
    EXPECT_TRUE(dock->isVisible());

    services.answerYes = true;
    dock->close();
    EXPECT_FALSE(dock->isVisible());
    ASSERT_FALSE(services.written.isEmpty());
    EXPECT_EQ(services.written.last(), QStringLiteral("\"Command window\" palette closed "));
}

} // namespace
