/*
 * Checks how dock panels save and restore their state, hold their size limits, ask before closing,
 * form tab groups and float. The plain tests build a lone dock over a fake services object; the
 * fixture tests add a whole frame and let it create the docks. A fixture test sets fields of the
 * fake, acts on a dock, then compares the widget with what the fake recorded. Showing a dock under
 * a hidden frame does nothing, so these tests show the frame first.
 */
#include "FakeMainWindowServices.h"
#include "tests/support/FakeDocuments.h"

#include "mainwindow/CZrDockWidgetWin.h"
#include "mainwindow/CZrMainWindowImpl.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class DockWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        services.open = {FakeDocument(1)};
        services.active = FakeDocument(1);
        frame = std::make_unique<CZrMainWindowImpl>(&services);
        frame->resize(800, 600);
    }

    // Panels go to the left area unless told otherwise, so two of them meet there. The cast gives
    // null for any other dock type.
    CZrDockWidgetWin* AddPanel(const char* name, Qt::DockWidgetArea area = Qt::LeftDockWidgetArea)
    {
        QWidget* dock = frame->AddDockWidget(
            new QWidget,
            {.area = area, .allowedAreas = Qt::AllDockWidgetAreas, .title = CZrString(name), .name = CZrString(name)});
        return dynamic_cast<CZrDockWidgetWin*>(dock);
    }

    // Declared before the frame, which is given its address: members are destroyed in reverse
    // order, so the frame goes while the services still exist.
    FakeMainWindowServices services;
    std::unique_ptr<CZrMainWindowImpl> frame;
};

TEST(DockStateRecord, IsNineteenBigEndianBytesInItsOrder)
{
    FakeMainWindowServices services;
    CZrDockWidgetWin dock(&services, nullptr);
    dock.setFloating(true);
    dock.move(100, 200);
    dock.resize(300, 400);
    dock.show();
    // The first byte of the record is expected to stay 1 after this report of false, because the
    // dock itself was not hidden.
    dock.OnVisibilityChanged(false);
    // Two flags (shown, floating), then x, y, width and height in four bytes each, then the on-top
    // flag: 2 + 16 + 1 = 19 bytes. With the high byte first, 100 is 64 hex, 200 is C8, 300 is 12C
    // and 400 is 190.
    const QByteArray expected = QByteArray::fromHex("01 01 00000064 000000C8 0000012C 00000190 00");
    EXPECT_EQ(dock.SaveState().toHex(' '), expected.toHex(' '));

    // A record read back pins the dock to its size and keeps its on-top flag;
    // a short record changes nothing.
    CZrDockWidgetWin other(&services, nullptr);
    QByteArray onTop = expected;
    onTop[18] = 1;
    other.RestoreState(onTop);
    EXPECT_TRUE(other.IsOnTop());
    EXPECT_EQ(other.RememberedSize(), QSize(300, 400));
    EXPECT_EQ(other.property("on_top").toInt(), 1);
    CZrDockWidgetWin untouched(&services, nullptr);
    // Ten bytes hold the flags and the position but stop just before the width. QSize(-1, -1) is
    // the answer while no size is remembered.
    untouched.RestoreState(expected.left(10));
    EXPECT_EQ(untouched.RememberedSize(), QSize(-1, -1));
}

TEST(DockSizes, InvalidSizesChangeNothing)
{
    FakeMainWindowServices services;
    CZrDockWidgetWin dock(&services, nullptr);
    dock.SetMinimumSize(40, 30);
    dock.SetMinimumSize(-1, 30);
    dock.SetFixedSize(-5, 10);
    EXPECT_EQ(dock.minimumSize(), QSize(40, 30));
    EXPECT_EQ(dock.RememberedSize(), QSize(-1, -1));

    // A fixed size pins the dock until the posted update releases the pins:
    // the release gives back the limits last set, not the pinned size.
    dock.SetMaximumSize(500, 400);
    dock.SetFixedSize(200, 100);
    EXPECT_EQ(dock.minimumSize(), QSize(200, 100));
    EXPECT_EQ(dock.maximumSize(), QSize(200, 100));
    EXPECT_EQ(dock.RememberedSize(), QSize(200, 100));
    // Delivers what was posted to this dock without running an event loop; up to here both limits
    // are still pinned at 200 by 100.
    QCoreApplication::sendPostedEvents(&dock);
    EXPECT_EQ(dock.minimumSize(), QSize(40, 30));
    EXPECT_EQ(dock.maximumSize(), QSize(500, 400));
}

TEST(DockSizes, ARestoredRecordIsAppliedOnceAndReleased)
{
    FakeMainWindowServices services;
    const QByteArray shown = QByteArray::fromHex("01 00 00000000 00000000 0000012C 00000190 00");
    QByteArray hidden = shown;
    hidden[0] = 0;

    // A floating dock comes back at its size and stays resizable.
    QByteArray floating = shown;
    floating[1] = 1;
    CZrDockWidgetWin restored(&services, nullptr);
    // Set before the restore so that the release has a known minimum to give back. No maximum was
    // set, so that side returns to kUnlimited.
    restored.SetMinimumSize(174, 142);
    restored.RestoreState(floating);
    EXPECT_EQ(restored.size(), QSize(300, 400));
    QCoreApplication::sendPostedEvents(&restored);
    EXPECT_EQ(restored.minimumSize(), QSize(174, 142));
    EXPECT_EQ(restored.maximumSize(), QSize(CZrDockWidgetImpl::kUnlimited, CZrDockWidgetImpl::kUnlimited));

    // A record saved while its dock was hidden carries no laid-out size.
    CZrDockWidgetWin fromHidden(&services, nullptr);
    // The bytes still say 300 by 400, but with the first flag at 0 that size is not taken over.
    fromHidden.RestoreState(hidden);
    EXPECT_EQ(fromHidden.RememberedSize(), QSize(-1, -1));
    EXPECT_EQ(fromHidden.maximumSize(), QSize(CZrDockWidgetImpl::kUnlimited, CZrDockWidgetImpl::kUnlimited));
}

TEST_F(DockWidgetTest, ClosingTheCommandWindowAsksOnlyWithAnActiveDocumentOutsideLisp)
{
    struct Case
    {
        const char* what;
        bool hasDocument;
        bool lisp;
        bool answerYes;
        int questions;
        bool staysOpen;
    };
    const Case cases[] = {
        {"answered No", true, false, false, 1, true},
        {"answered Yes", true, false, true, 1, false},
        {"no document", false, false, false, 0, false},
        {"LISP running", true, true, false, 0, false},
    };
    frame->show();
    for (const Case& c : cases) {
        QWidget* dock = frame->GetCommandWindowDock()->GetQWidget();
        // The case before may have closed the dock, and the fake's counter and list keep growing,
        // so each round shows the dock and resets both before closing.
        dock->show();
        ASSERT_TRUE(dock->isVisible()) << c.what;
        services.active = c.hasDocument ? FakeDocument(1) : nullptr;
        services.evaluatingLisp = c.lisp;
        services.answerYes = c.answerYes;
        services.questions = 0;
        services.written.clear();
        dock->close();
        EXPECT_EQ(services.questions, c.questions) << c.what;
        EXPECT_EQ(dock->isVisible(), c.staysOpen) << c.what;
        const QStringList printed =
            c.staysOpen ? QStringList{} : QStringList{QStringLiteral("\"Command Window\" palette closed ")};
        EXPECT_EQ(services.written, printed) << c.what;
    }
}

TEST_F(DockWidgetTest, TheToggleActionClosesThroughTheQuestion)
{
    frame->show();
    CZrDockWidgetImpl* dock = frame->GetCommandWindowDock();
    services.answerYes = false;
    QAction* toggle = dock->GetToggleViewAction();
    // Fixes the starting state without counting as a trigger; trigger() then flips the check mark,
    // and from checked that is the closing direction.
    toggle->setChecked(true);
    toggle->trigger(); // unchecks it: close, which asks
    EXPECT_EQ(services.questions, 1);
    EXPECT_TRUE(dock->isVisible());
}

TEST_F(DockWidgetTest, AClosedPanelWithoutTitledContentPrintsItsOwnTitle)
{
    frame->show();
    CZrDockWidgetWin* dock = AddPanel("Layers");
    dock->show();
    dock->close();
    EXPECT_EQ(services.written, QStringList{QStringLiteral("\"Layers\" palette closed ")});
    dock->GetContentWidget()->setWindowTitle(QStringLiteral("Layer list"));
    dock->show();
    dock->close();
    EXPECT_EQ(services.written.last(), QStringLiteral("\"Layer list\" palette closed "));
}

TEST_F(DockWidgetTest, ShowingADockBesideAnotherMakesOneTabGroupAndHidingOneUntabsTheOther)
{
    frame->show();
    CZrDockWidgetWin* first = AddPanel("First");
    CZrDockWidgetWin* second = AddPanel("Second");
    QSignalSpy firstTabified(first, &CZrDockWidgetWin::tabified);
    QSignalSpy secondTabified(second, &CZrDockWidgetWin::tabified);

    first->show();
    ASSERT_EQ(firstTabified.count(), 1);
    EXPECT_FALSE(firstTabified.last().at(0).toBool());

    second->show();
    EXPECT_TRUE(firstTabified.last().at(0).toBool());
    ASSERT_EQ(secondTabified.count(), 1);
    EXPECT_TRUE(secondTabified.last().at(0).toBool());
    EXPECT_EQ(frame->tabifiedDockWidgets(first), QList<QDockWidget*>{second});

    second->hide();
    EXPECT_FALSE(second->isVisible());
    EXPECT_FALSE(firstTabified.last().at(0).toBool());
    EXPECT_FALSE(secondTabified.last().at(0).toBool());
    EXPECT_TRUE(services.dockVisibility.contains(QStringLiteral("Second=0")));
}

TEST_F(DockWidgetTest, WhileTheFrameIsHiddenShowingDoesNothingButHidingWorks)
{
    CZrDockWidgetWin* dock = AddPanel("Panel");
    dock->show();
    // isVisible() would be false under a hidden frame in any case; isHidden() tells that the dock
    // itself was not shown.
    EXPECT_TRUE(dock->isHidden());

    frame->show();
    dock->show();
    ASSERT_TRUE(dock->isVisible());
    frame->hide();
    dock->hide();
    EXPECT_TRUE(dock->isHidden());
    frame->show();
    EXPECT_FALSE(dock->isVisible());
}

TEST_F(DockWidgetTest, AFloatingDockBecomesADialogWindow)
{
    frame->show();
    CZrDockWidgetWin* dock = AddPanel("Panel");
    dock->show();
    dock->setFloating(true);
    EXPECT_TRUE(dock->isVisible());
    // The mask keeps the window bit 1, the dialog bit 2 and bit 8, which Qt::Tool adds. A result
    // of 3 means a dialog window that is not a tool window.
    EXPECT_EQ(int(dock->windowFlags()) & 0xB, 0x3);
}

} // namespace
