/*
 * Checks the tool matrix panel and its parts: one group's buttons and header, an entry split
 * between its main widget and a continuation, and the whole panel with its order, columns,
 * tear-off and drop. Groups are built from tool-bar items, which also hold state such as the
 * index, the expanded flag and whether the item is in the matrix, so tests look at the item as
 * well as at the widget. Mouse gestures are sent as synthetic events, with global positions worked
 * out from the widgets themselves.
 */
#include "FakeMainWindowServices.h"
#include "ToolBarModelStandIn.h"

#include "customisation/CZrUIToolbarItemImpl.h"
#include "mainwindow/CZrFlowLayout.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "mainwindow/CZrMatrixToolbar.h"
#include "mainwindow/CZrMatrixToolbarWidget.h"
#include "mainwindow/CZrToolBarImpl.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A top-level tool-bar item holding buttons by name; "-" is a separator, "@X"
// a flyout to tool bar X.
std::unique_ptr<CZrUIToolbarItemImpl> MatrixItem(const char* uid, std::initializer_list<const char*> children)
{
    auto toolbar = std::make_unique<CZrUIToolbarItemImpl>(nullptr, 0, CZrString(uid));
    toolbar->SetName(CZrString(uid));
    for (const char* name : children) {
        // A child that gets neither a name nor a flyout is what stands for a separator.
        auto* child = new CZrUIToolbarItemImpl(nullptr, 0);
        if (name[0] == '@')
            child->SetFlyout(CZrString(name + 1));
        else if (name[0] != '-')
            child->SetName(CZrString(name));
        toolbar->GetSubItems()->Add(child);
    }
    return toolbar;
}

// Marks a button that has a menu with a plus, so a run of A and B reads A+ and a run with C as its
// only command reads C.
QStringList Texts(const QList<QToolButton*>& buttons)
{
    QStringList texts;
    for (QToolButton* button : buttons)
        texts << button->defaultAction()->text() + (button->menu() ? QStringLiteral("+") : QString());
    return texts;
}

class MatrixToolbarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = std::make_unique<CZrMainWindowImpl>(&services);
        frame->SetToolBarModel(&model);
        frame->SetStartupComplete(true);
        matrix = frame->GetMatrixToolbar();
    }

    // Members are destroyed in reverse order, so the frame goes while the services and the model
    // it points to still exist.
    FakeMainWindowServices services;
    ToolBarModelStandIn model;
    std::unique_ptr<CZrMainWindowImpl> frame;
    CZrMatrixToolbar* matrix = nullptr;
};

TEST_F(MatrixToolbarTest, GroupsShowEveryCommandAndOneButtonPerRunBetweenSeparators)
{
    // The leading separator and the doubled one make no empty runs: A and B form the first, C and
    // the flyout the second. The flyout adds no button, which leaves three in the full view, and C
    // gets no menu since it is the only command of its run.
    auto item = MatrixItem("Draw", {"-", "A", "B", "-", "-", "C", "@Other"});
    CZrMatrixToolbarWidget group(false);
    group.SetToolbar(item.get());
    EXPECT_EQ(group.objectName(), QStringLiteral("Draw"));
    EXPECT_EQ(group.GetButtonWidget()->findChildren<QToolButton*>().size(), 3);
    const QList<QToolButton*> small = group.GroupButtons();
    EXPECT_EQ(Texts(small).join(QLatin1Char(',')).toStdString(), "A+,C");

    // The run's button repeats the command chosen last from its menu.
    QAction* b = small[0]->menu()->actions().at(1);
    emit small[0]->menu()->triggered(b);
    EXPECT_EQ(small[0]->defaultAction()->text(), QStringLiteral("B"));

    group.setSmallView(true);
    // isHidden() reads the widget's own flag, so it gives an answer although the group itself was
    // never shown.
    EXPECT_TRUE(group.GetHeaderRow()->isHidden());
    EXPECT_TRUE(group.GetButtonWidget()->isHidden());
    EXPECT_FALSE(group.GetSeparator()->isHidden());
    EXPECT_FALSE(group.GetGroupButtonWidget()->isHidden());
}

TEST_F(MatrixToolbarTest, TheHeaderTogglesOnAClickButNotAfterAMove)
{
    auto item = MatrixItem("Draw", {"A"});
    CZrMatrixToolbarWidget group(false);
    group.SetToolbar(item.get());
    group.show();
    ASSERT_TRUE(group.IsExpanded());
    auto click = [&](QPoint press, QPoint release) {
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(press), group.GetHeader()->mapToGlobal(QPointF(press)),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(group.GetHeader(), &down);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(release), group.GetHeader()->mapToGlobal(QPointF(release)),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(group.GetHeader(), &up);
    };
    // Six pixels between press and release count as a move, so the group stays expanded; the
    // second click does not move and collapses it.
    click(QPoint(3, 3), QPoint(9, 3));
    EXPECT_TRUE(group.IsExpanded());
    click(QPoint(3, 3), QPoint(3, 3));
    EXPECT_FALSE(group.IsExpanded());
    EXPECT_FALSE(item->IsExpanded()) << "the item keeps the state for the next start";
    EXPECT_EQ(group.GetToggleButton()->arrowType(), Qt::DownArrow);
}

TEST_F(MatrixToolbarTest, EntriesAreFoundByUidAndPlacedByTheirSavedIndex)
{
    ASSERT_NE(matrix, nullptr);
    std::vector<std::unique_ptr<CZrUIToolbarItemImpl>> items;
    for (auto [uid, index] : {std::pair{"I0", 0}, std::pair{"I2", 2}, std::pair{"I5", 5}}) {
        items.push_back(MatrixItem(uid, {"A"}));
        items.back()->SetMatrixIndex(index);
        matrix->AddToolbar(items.back().get(), -1);
    }
    items.push_back(MatrixItem("New", {"A"}));
    // The 3 is compared with the saved indexes 0, 2 and 5, not with places in the list: New comes
    // after I2 and before I5, which is place 2 counted from 0.
    MatrixToolbarEntry* added = matrix->AddToolbar(items.back().get(), 3);
    EXPECT_TRUE(items.back()->IsInMatrix());
    EXPECT_EQ(matrix->IndexOfToolbar(CZrString("New")), 2);
    EXPECT_EQ(matrix->AddToolbar(items.back().get(), 0), added) << "a second add changes nothing";
    EXPECT_EQ(matrix->EntryCount(), 4);
    EXPECT_EQ(matrix->FindToolbar(CZrString("Nowhere")), nullptr);

    matrix->RemoveToolbar(CZrString("I2"));
    EXPECT_EQ(matrix->IndexOfToolbar(CZrString("I2")), -1);
    EXPECT_EQ(matrix->IndexOfToolbar(CZrString("New")), 1);
    matrix->RemoveToolbar(CZrString("Nowhere"));
    EXPECT_EQ(matrix->EntryCount(), 3);
}

TEST_F(MatrixToolbarTest, SmallViewColumnsFollowThePreferenceAndTheNeed)
{
    // A floating panel: its columns sit side by side in it.
    auto* host = new QWidget;
    std::unique_ptr<QWidget> owner(host);
    auto* panel = new CZrMatrixToolbar(&services, host);
    host->show(); // the first show applies the saved view: the extended one
    EXPECT_FALSE(panel->IsSmallView());
    std::vector<std::unique_ptr<CZrUIToolbarItemImpl>> items;
    for (const char* uid : {"T1", "T2", "T3", "T4"}) {
        // Six runs give each group six buttons, which the message below counts as three rows. Four
        // groups make twelve rows, so 200 pixels would leave under 17 for each, and more than one
        // column is needed.
        items.push_back(MatrixItem(uid, {"A", "-", "B", "-", "C", "-", "D", "-", "E", "-", "F"}));
        panel->AddToolbar(items.back().get(), -1);
    }
    panel->resize(100, 200);
    panel->SetColumnCount(5);
    panel->setSmallView(true);
    ASSERT_TRUE(panel->IsSmallView());
    // The list holds the columns needed, opened or not, so column 1 still exists after the count
    // drops to one and is only hidden.
    const int needed = int(panel->GetColumns().size());
    ASSERT_GE(needed, 2) << "four groups of three rows do not fit 200 pixels";
    EXPECT_EQ(panel->GetColumnCount(), needed) << "clamped to the columns needed";
    EXPECT_EQ(panel->GetColumnButtons().size(), needed);
    // The last column has nothing after it to open, so its place in the list is null.
    EXPECT_EQ(panel->GetColumnButtons().last(), nullptr);

    panel->SetColumnCount(0);
    panel->Relayout(nullptr);
    // There is no panel without a column, so 0 becomes 1. The host's least and greatest width are
    // then both the 96 of that column, which fixes its width.
    EXPECT_EQ(panel->GetColumnCount(), 1);
    EXPECT_EQ(panel->GetColumns().first()->maximumWidth(), 96);
    EXPECT_EQ(host->minimumWidth(), 96);
    EXPECT_EQ(host->maximumWidth(), 96);

    // The button at the foot of column 0 opens column 1, then closes it again.
    panel->GetColumnButtons().first()->click();
    EXPECT_EQ(panel->GetColumnCount(), 2);
    EXPECT_TRUE(panel->GetColumns().at(1)->isVisible());
    panel->GetColumnButtons().first()->click();
    EXPECT_EQ(panel->GetColumnCount(), 1);
    EXPECT_FALSE(panel->GetColumns().at(1)->isVisible());
}

TEST_F(MatrixToolbarTest, ASplitKeepsTheLeadingRowsAndTheContinuationShowsTheRest)
{
    auto item = MatrixItem("Five", {"A", "-", "B", "-", "C", "-", "D", "-", "E"});
    MatrixToolbarEntry entry(item.get(), true);
    entry.ShowAllButtons(true);
    CZrMatrixToolbarWidget* main = entry.GetWidget();
    const QList<QToolButton*> buttons = main->GroupButtons();
    ASSERT_EQ(buttons.size(), 5);
    const int row =
        2 * main->GetGroupButtonLayout()->spacing() + buttons[4]->sizeHint().height() + main->SeparatorHeight();
    // Fits exactly once the last row goes.
    const int h = 300;
    // The numbers are one row short. With a row of 30 they are 300, 310, 320 and 40: 320 less 40
    // leaves 280, which is 30 below 310, so hiding the last row, with E alone in it, is enough.
    EXPECT_TRUE(entry.SplitToFit(h, 10 + h, 10 + h - row + 40, 40));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(buttons[i]->isHidden()) << i;
    EXPECT_TRUE(buttons[4]->isHidden());
    // The continuation has the same five buttons and shows the one the main widget hides, so the
    // two together show each button once.
    entry.MirrorHiddenButtons();
    const QList<QToolButton*> rest = entry.GetContinuation()->GroupButtons();
    // isVisibleTo() tells whether the button would show if its container did, as the continuation
    // is not on screen.
    EXPECT_TRUE(rest[4]->isVisibleTo(entry.GetContinuation()->GetGroupButtonWidget()));
    EXPECT_FALSE(rest[3]->isVisibleTo(entry.GetContinuation()->GetGroupButtonWidget()));

    // Two buttons are never split.
    auto pair = MatrixItem("Two", {"A", "-", "B"});
    MatrixToolbarEntry whole(pair.get(), true);
    // The space is far too small here, yet the call answers false and hides nothing.
    EXPECT_FALSE(whole.SplitToFit(100, 1000, 100, 10));
    EXPECT_FALSE(whole.GetWidget()->GroupButtons()[1]->isHidden());
}

TEST_F(MatrixToolbarTest, WhileTabifiedTheExtendedViewIsForced)
{
    matrix->onDockWidgetTabified(true);
    // Refused while the panel is tabified, both when set directly and through the toggle. The test
    // asks again once the panel has left the tabs.
    matrix->setSmallView(true);
    EXPECT_FALSE(matrix->IsSmallView());
    EXPECT_TRUE(matrix->GetToggleButton()->isHidden());
    matrix->toggleSmallView();
    EXPECT_FALSE(matrix->IsSmallView());
    matrix->onDockWidgetTabified(false);
    EXPECT_FALSE(matrix->GetToggleButton()->isHidden());
    matrix->setSmallView(true);
    EXPECT_TRUE(matrix->IsSmallView());
}

TEST_F(MatrixToolbarTest, ATearOffFloatsTheLiveToolBarUnlessItIsLocked)
{
    auto item = MatrixItem("Draw", {"A"});
    auto* live = static_cast<CZrToolBarImpl*>(frame->CreateToolBar(item.get()));
    // The panel is given only the item, so the bar carries the object name the model has for that
    // item.
    live->setObjectName(model.GetObjectName(item.get()).toQString());
    frame->addToolBar(Qt::TopToolBarArea, live);
    frame->show();
    MatrixToolbarEntry* entry = matrix->AddToolbar(item.get(), -1);
    CZrMatrixToolbarWidget* group = entry->GetWidget();
    // Presses and moves with the left button held, 55 pixels each way and well past Qt's usual
    // drag distance of 10. No release is sent, so a torn-off bar is still being dragged
    // afterwards.
    auto drag = [&] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), group->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(group, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(60, 60), group->mapToGlobal(QPointF(60, 60)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(group, &move);
    };
    live->setMovable(false);
    drag();
    EXPECT_TRUE(item->IsInMatrix()) << "a locked tool bar stays in the panel";

    live->setMovable(true);
    drag();
    EXPECT_FALSE(item->IsInMatrix());
    EXPECT_TRUE(live->isFloating());
    EXPECT_TRUE(group->isHidden());
    // The user lets go, which ends the tool bar's own drag.
    const QPoint at = live->rect().center();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), live->mapToGlobal(QPointF(at)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(live, &release);
}

TEST_F(MatrixToolbarTest, ADroppedToolBarLandsBeforeOrAfterTheNearestGroup)
{
    std::vector<std::unique_ptr<CZrUIToolbarItemImpl>> items;
    for (const char* uid : {"First", "Second"}) {
        items.push_back(MatrixItem(uid, {"A", "B"}));
        matrix->AddToolbar(items.back().get(), -1);
    }
    frame->resize(800, 600);
    frame->show();
    frame->ShowMatrixToolbar(true);
    // Lets the layout run, so the groups have their real positions and heights before the drop
    // points are worked out from them.
    QCoreApplication::processEvents();
    ASSERT_TRUE(matrix->isVisible());

    struct Case
    {
        const char* target;
        double height; // where on the target group, as a share of its height
        const char* order;
    };
    // At 0.9 the point is in the lower part of Second, so the bar lands after it; at 0.1 it is in
    // the upper part and lands before it. Before First means place 0.
    for (const Case& c : {Case{"Second", 0.9, "First,Second,Dropped"}, Case{"Second", 0.1, "First,Dropped,Second"},
                          Case{"First", 0.1, "Dropped,First,Second"}}) {
        items.push_back(MatrixItem("Dropped", {"C"}));
        auto* live = static_cast<CZrToolBarImpl*>(frame->CreateToolBar(items.back().get()));
        QWidget* target = matrix->FindToolbar(CZrString(c.target))->GetWidget();
        const QPoint at = target->mapToGlobal(QPoint(target->width() / 2, int(target->height() * c.height)));
        ASSERT_TRUE(matrix->IsOverPanel(at));
        ASSERT_TRUE(matrix->DropToolbar(at, live));
        QStringList order;
        for (int i = 0; i < matrix->EntryCount(); ++i)
            order << matrix->EntryAt(i)->GetWidget()->objectName();
        EXPECT_EQ(order.join(QLatin1Char(',')).toStdString(), c.order) << c.target << " " << c.height;
        EXPECT_TRUE(items.back()->IsInMatrix());
        EXPECT_TRUE(live->isHidden());
        // Shown through the model, as an add-on's move is; the end of the
        // bar's own drag hides the bar again, which leaves the tool bar shown.
        EXPECT_TRUE(model.visibilityCalls.contains(QStringLiteral("Dropped=1")));
        live->hide();
        EXPECT_TRUE(items.back()->IsVisible());
        // Cleared and removed so that the next case starts with First and Second alone and cannot
        // pass on this round's Dropped=1.
        model.visibilityCalls.clear();
        matrix->RemoveToolbar(CZrString("Dropped"));
        delete live;
        QCoreApplication::processEvents();
    }
}

} // namespace
