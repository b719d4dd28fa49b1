/*
 * Checks the main window's tool bars: how they are placed, recorded, locked, shown and closed, how
 * flyout buttons pass a choice on, and what the frame's popup menu offers. A test builds
 * customisation items, lets the frame create live bars from them and acts on these through calls,
 * signals or sent events. The outcome is read from the bars, from the items they write back to,
 * from the model's list of requests or from the fake services. The flow layout is checked
 * separately, on plain widgets.
 */
#include "FakeMainWindowServices.h"
#include "ToolBarModelStandIn.h"

#include "customisation/CZrUIImpl.h"
#include "customisation/CZrUIToolbarItemImpl.h"
#include "platform/kernel/CZrUIGroup.h"
#include "tests/support/FakeDocuments.h"
#include "mainwindow/CZrCloseButton.h"
#include "mainwindow/CZrCommandLine.h"
#include "mainwindow/CZrCommandWindow.h"
#include "mainwindow/CZrFlowLayout.h"
#include "mainwindow/CZrFlyoutToolButton.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "mainwindow/CZrToolBarImpl.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QToolButton>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

CZrUIToolbarItemImpl* AddButton(CZrUIToolbarItemImpl& toolbar, const char* name)
{
    auto* button = new CZrUIToolbarItemImpl(nullptr, 0);
    button->SetName(CZrString(name));
    toolbar.GetSubItems()->Add(button);
    return button;
}

// Stores only the uid of the target; the tool bar behind it is looked up through the model later,
// which is how two tool bars can name each other.
void AddFlyout(CZrUIToolbarItemImpl& toolbar, const char* target)
{
    auto* flyout = new CZrUIToolbarItemImpl(nullptr, 2);
    flyout->SetFlyout(CZrString(target));
    toolbar.GetSubItems()->Add(flyout);
}

class ToolBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = std::make_unique<CZrMainWindowImpl>(&services);
        frame->SetToolBarModel(&model);
        // Until startup is complete a bar refuses to be shown, so the fixture starts out past that
        // point.
        frame->SetStartupComplete(true);
    }

    // A live tool bar for a fresh top-level item at the placement, row and order.
    CZrToolBarImpl* NewBar(const char* uid, int placement, int row = 0, int order = 0)
    {
        // The placement is a Qt tool bar area, or 16 for a floating bar. The bar is only created
        // here; the test adds it to the frame or places it.
        auto item = std::make_unique<CZrUIToolbarItemImpl>(nullptr, 0, CZrString(uid));
        item->SetOrientation(placement);
        item->SetDockRow(row);
        item->SetDockColumn(order);
        auto* bar = static_cast<CZrToolBarImpl*>(frame->CreateToolBar(item.get()));
        bar->setObjectName(QString::fromLatin1(uid));
        bar->addAction(QString::fromLatin1(uid));
        // The bar goes on pointing to its item, so the item is kept. Moving the unique_ptr does
        // not change the item's address.
        items.push_back(std::move(item));
        return bar;
    }

    // The area's bars as rows of "uid@order", as recorded into their items.
    QString Rows(Qt::ToolBarArea area) const
    {
        // Writes the live arrangement into the items; before this call they hold only the rows and
        // orders given at creation.
        frame->UpdateToolBarPositions(area);
        // Sorted by row, then by order. Two bars recorded at the same place would overwrite each
        // other, and the missing name would fail the comparison.
        std::map<int, std::map<int, QString>> rows;
        for (const auto& item : items)
            if (item->GetOrientation() == int(area))
                rows[item->GetDockRow()][item->GetDockColumn()] =
                    QStringLiteral("%1@%2").arg(item->GetUid().toQString()).arg(item->GetDockColumn());
        QStringList text;
        for (const auto& [row, bars] : rows) {
            QStringList names;
            for (const auto& [order, name] : bars)
                names << name;
            text << names.join(QLatin1Char(' '));
        }
        return text.join(QStringLiteral(" | "));
    }

    FakeMainWindowServices services;
    ToolBarModelStandIn model;
    std::vector<std::unique_ptr<CZrUIToolbarItemImpl>> items;
    // Declared last and so destroyed first, while the services, the model and the items that it
    // and its bars use still exist.
    std::unique_ptr<CZrMainWindowImpl> frame;
};

TEST(FlowLayoutTest, ColumnsRowsAndHeightFollowTheWidth)
{
    struct Case
    {
        int width;
        int columns;
    };
    // 1 + (width - 2 × margin - cell) / (spacing + cell), never below one.
    for (const Case& c : {Case{100, 3}, Case{24, 1}, Case{50, 1}, Case{51, 2}, Case{0, 1}}) {
        QWidget parent;
        // Margin 1, column gap 1, row gap 3, cell 24. Width 100 gives 1 + 74 / 25 = 3 columns, 50
        // gives 1 + 24 / 25 = 1, and one pixel more gives the second. Width 0 comes to 0 and is
        // raised to 1.
        auto* layout = new CZrFlowLayout(&parent, 1, 1, 3, 24);
        // A layout without items answers 0 columns, as checked below, so each case needs a widget.
        layout->addWidget(new QWidget);
        EXPECT_EQ(layout->ColumnCount(c.width), c.columns) << c.width;
    }

    QWidget parent;
    auto* layout = new CZrFlowLayout(&parent, 1, 1, 3, 24);
    EXPECT_EQ(layout->ColumnCount(100), 0);
    EXPECT_EQ(layout->heightForWidth(100), 0);
    std::vector<QWidget*> cells;
    for (int i = 0; i < 8; ++i) {
        cells.push_back(new QWidget(&parent));
        layout->addWidget(cells.back());
    }
    cells[2]->hide(); // keeps no place: seven visible cells remain
    EXPECT_EQ(layout->VisibleItemCount(), 7);
    // Seven cells in three columns fill rows of 3, 3 and 1.
    EXPECT_EQ(layout->RowCount(100), 3);
    // Two margins of 1, three cells of 24 and two row gaps of 3 make 80, the height that DoLayout
    // must return as well.
    EXPECT_EQ(layout->heightForWidth(100), 2 + 3 * 24 + 2 * 3);
    EXPECT_EQ(layout->DoLayout(QRect(10, 20, 100, 0)), 80);
    // Cell 3 moves up into the place of the hidden cell 2: the column step is 24 + 1, so x is 10 +
    // 1 + 50 = 61. Cells 4 and 7 open the next rows, each 24 + 3 lower.
    EXPECT_EQ(cells[3]->geometry(), QRect(10 + 1 + 2 * 25, 20 + 1, 24, 24));
    EXPECT_EQ(cells[4]->geometry(), QRect(10 + 1, 20 + 1 + 27, 24, 24));
    EXPECT_EQ(cells[7]->geometry(), QRect(10 + 1, 20 + 1 + 2 * 27, 24, 24));
    // QLayout requires null for an index outside the items; Qt itself walks a layout until it
    // meets that null.
    EXPECT_EQ(layout->itemAt(8), nullptr);
    EXPECT_EQ(layout->takeAt(-1), nullptr);
}

TEST_F(ToolBarTest, PlacingFollowsTheRecordedRowAndOrderAndRecordingReadsThemBack)
{
    struct Case
    {
        int row;
        int order;
        const char* rows;
    };
    // The row is compared before a bar's own break is counted.
    for (const Case& c : {Case{0, 1, "T1@0 N@1 | T2@0 T3@1"}, Case{1, 0, "T1@0 | T2@0 N@1 T3@2"},
                          Case{0, 0, "N@0 T1@1 | T2@0 T3@1"}, Case{5, 0, "T1@0 | T2@0 T3@1 N@2"}}) {
        items.clear();
        // A new frame for each case, so that no bar of the case before takes part in the rows.
        frame = std::make_unique<CZrMainWindowImpl>(&services);
        frame->SetToolBarModel(&model);
        CZrToolBarImpl* t1 = NewBar("T1", Qt::TopToolBarArea);
        frame->addToolBar(Qt::TopToolBarArea, t1);
        // Leaves T1 alone in row 0 and puts T2 and T3 into row 1.
        frame->addToolBarBreak(Qt::TopToolBarArea);
        frame->addToolBar(Qt::TopToolBarArea, NewBar("T2", Qt::TopToolBarArea));
        frame->addToolBar(Qt::TopToolBarArea, NewBar("T3", Qt::TopToolBarArea));
        CZrToolBarImpl* placed = NewBar("N", Qt::TopToolBarArea, c.row, c.order);
        // Row 1, order 0 puts N behind T2, not before it: T2 is compared while the count still
        // says row 0, and T3 is the first bar met in row 1. Row 5 matches no bar, so N goes last.
        frame->PlaceToolBar(placed->GetItem(), placed);
        EXPECT_EQ(Rows(Qt::TopToolBarArea).toStdString(), c.rows) << c.row << "," << c.order;
    }
}

TEST_F(ToolBarTest, FloatingAndUnknownPlacements)
{
    auto item = std::make_unique<CZrUIToolbarItemImpl>(nullptr, 0, CZrString("F"));
    // 16 makes the bar float, and the default X and Y then become its position.
    item->SetOrientation(16);
    item->SetDefaultX(100);
    item->SetDefaultY(200);
    QToolBar* floating = frame->CreateToolBar(item.get());
    frame->PlaceToolBar(item.get(), floating);
    EXPECT_EQ(floating->windowFlags() & (Qt::Tool | Qt::FramelessWindowHint), Qt::Tool | Qt::FramelessWindowHint);
    EXPECT_EQ(floating->pos(), QPoint(100, 200));
    // A floating bar still belongs to the frame's layout.
    EXPECT_GE(frame->layout()->indexOf(floating), 0);

    // Qt's areas are 1, 2, 4 and 8, so 3 is left and right together and names no single one. Such
    // a bar is created but stays out of the layout.
    item->SetOrientation(3);
    QToolBar* unplaced = frame->CreateToolBar(item.get());
    frame->PlaceToolBar(item.get(), unplaced);
    EXPECT_LT(frame->layout()->indexOf(unplaced), 0);
}

TEST_F(ToolBarTest, CloseButtonOnlyWhileFloatingAndOnlyInItsSquare)
{
    CZrToolBarImpl* bar = NewBar("B", Qt::TopToolBarArea);
    frame->addToolBar(Qt::TopToolBarArea, bar);
    frame->show();
    CZrCloseButton* close = bar->GetCloseButton();
    // The strip is twice as high as it is wide and only its upper square takes clicks, so the
    // press at y 20 below misses.
    EXPECT_EQ(close->sizeHint(), QSize(12, 24));

    // These flags turn the bar into a window of its own, which is what QToolBar calls floating.
    // Changing the flags also hides a widget, so it has to be shown again.
    bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint); // floating
    ASSERT_TRUE(bar->isFloating());
    bar->setVisible(true);
    EXPECT_TRUE(bar->isVisible());
    // Showing the bar is written back to its item.
    EXPECT_TRUE(bar->GetItem()->IsVisible());
    // A widget in a QToolBar is shown and hidden through the action that wraps it, so the test
    // looks for the action holding the close button.
    QWidgetAction* closeAction = nullptr;
    for (QAction* action : bar->actions())
        if (auto* widgetAction = qobject_cast<QWidgetAction*>(action);
            widgetAction && widgetAction->defaultWidget() == close)
            closeAction = widgetAction;
    ASSERT_NE(closeAction, nullptr);
    EXPECT_TRUE(closeAction->isVisible());

    // The lower half of the strip is not the button.
    QMouseEvent pressLow(QEvent::MouseButtonPress, QPointF(5, 20), close->mapToGlobal(QPointF(5, 20)), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(close, &pressLow);
    EXPECT_FALSE(close->isDown());

    // Vertical hides the close button and the controls; horizontal brings them back.
    auto* combo = new QComboBox;
    QAction* comboAction = bar->addWidget(combo);
    bar->setOrientation(Qt::Vertical);
    EXPECT_FALSE(closeAction->isVisible());
    EXPECT_FALSE(comboAction->isVisible());
    bar->setOrientation(Qt::Horizontal);
    EXPECT_TRUE(closeAction->isVisible());
    EXPECT_TRUE(comboAction->isVisible());

    // Adding the bar to an area makes it a child of the frame again, and the close button goes
    // when the bar is next shown.
    frame->addToolBar(Qt::TopToolBarArea, bar); // docked again
    bar->setVisible(true);
    EXPECT_FALSE(closeAction->isVisible());
}

TEST_F(ToolBarTest, ShowingBeforeStartupIsRefusedAndTheMenuToggleGoesThroughTheModel)
{
    frame->SetStartupComplete(false);
    CZrToolBarImpl* bar = NewBar("B", Qt::TopToolBarArea);
    frame->addToolBar(Qt::TopToolBarArea, bar);
    bar->hide();
    bar->setVisible(true);
    // The frame is not shown in this test, so isVisible would be false anyway; isHidden tells
    // whether the bar itself was refused.
    EXPECT_TRUE(bar->isHidden());
    EXPECT_FALSE(bar->GetItem()->IsVisible());
    bar->toggleViewAction()->trigger();
    // The toggle only sends a request to the model, which records it here.
    EXPECT_EQ(model.visibilityCalls.join(QLatin1Char(',')).toStdString(), "B=1");
}

TEST_F(ToolBarTest, LocksFollowLockUI)
{
    // Bit 1 of LOCKUI holds docked bars and bit 4 floating ones, so 5 holds both.
    services.variables["LOCKUI"] = 1;
    EXPECT_FALSE(NewBar("Docked", Qt::TopToolBarArea)->isMovable());

    services.variables["LOCKUI"] = 4;
    CZrToolBarImpl* bar = NewBar("Floating", 16);
    // Placement 16 alone does not lock the bar, as it is not a window yet. The lock comes with the
    // mouse release once it floats.
    EXPECT_TRUE(bar->isMovable());
    bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &release);
    EXPECT_FALSE(bar->isMovable());
    EXPECT_FALSE(bar->IsOverMatrix(QPoint(1, 1)));

    // A change of LOCKUI reaches the bars that exist.
    services.variables["LOCKUI"] = 1;
    // Created under LOCKUI 1 and therefore fixed from the start.
    CZrToolBarImpl* docked = NewBar("Later", Qt::TopToolBarArea);
    frame->addToolBar(Qt::TopToolBarArea, docked);
    services.variables["LOCKUI"] = 0;
    // Writing the variable in the fake tells nobody, so the new value reaches existing bars only
    // through this call.
    frame->ApplyToolbarLocks();
    EXPECT_TRUE(docked->isMovable());
    EXPECT_TRUE(bar->isMovable());
    services.variables["LOCKUI"] = 5;
    frame->ApplyToolbarLocks();
    EXPECT_FALSE(docked->isMovable());
    EXPECT_FALSE(bar->isMovable());
    // Pinned where it docks, a floating bar may not dock anywhere; LOCKUI 4
    // pins it where it floats and lets it dock again.
    EXPECT_EQ(bar->allowedAreas(), Qt::NoToolBarArea);
    services.variables["LOCKUI"] = 4;
    frame->ApplyToolbarLocks();
    EXPECT_TRUE(docked->isMovable());
    EXPECT_FALSE(bar->isMovable());
    EXPECT_EQ(bar->allowedAreas(), Qt::AllToolBarAreas);

    // A bar that belongs to the Tool Matrix stays movable.
    services.variables["LOCKUI"] = 4;
    CZrToolBarImpl* inMatrix = NewBar("Matrix", 16);
    // Has to be set before the release is sent, since the release is what applies the lock.
    inMatrix->GetItem()->SetInMatrix(true);
    inMatrix->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    QCoreApplication::sendEvent(inMatrix, &release);
    EXPECT_TRUE(inMatrix->isMovable());
}

TEST_F(ToolBarTest, DockingReportsTheAreaToTheItem)
{
    CZrToolBarImpl* bar = NewBar("B", 16);
    frame->addToolBar(Qt::LeftToolBarArea, bar);
    bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    EXPECT_EQ(bar->GetItem()->GetOrientation(), 16);
    // The bar must be back in the left area before the signal is emitted: the signal carries only
    // false for "docked", not the area.
    frame->addToolBar(Qt::LeftToolBarArea, bar);
    Q_EMIT bar->topLevelChanged(false);
    EXPECT_EQ(bar->GetItem()->GetOrientation(), int(Qt::LeftToolBarArea));
}

TEST_F(ToolBarTest, KeysTypedOnABarReachTheCommandLine)
{
    CZrToolBarImpl* bar = NewBar("B", Qt::TopToolBarArea);
    frame->addToolBar(Qt::TopToolBarArea, bar);
    services.open = {FakeDocument(1)};
    services.active = FakeDocument(1);
    frame->GetCommandWindow()->DocumentActivated(FakeDocument(1));
    frame->show();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_L, Qt::NoModifier, QStringLiteral("l"));
    // Qt hands a key press that a widget does not accept on to its parent, here the frame, so the
    // letter could be entered a second time.
    QCoreApplication::sendEvent(bar, &key);
    EXPECT_EQ(frame->GetCommandLineInput().toQString().toStdString(), "l") << "once, not again through the frame";

    // A key the line does not take is not bounced between the frame and the line.
    QKeyEvent unused(QEvent::KeyPress, Qt::Key_F20, Qt::NoModifier, QStringLiteral("\x1b"));
    // Nothing is compared afterwards: endless forwarding would keep this call from returning, so
    // getting past it is the result.
    QCoreApplication::sendEvent(bar, &unused);
    services.open.clear();
    services.active = nullptr;
}

TEST_F(ToolBarTest, ChoosingFromADropDownMakesItTheButtonsCommand)
{
    CZrToolBarImpl* bar = NewBar("B", Qt::TopToolBarArea);
    auto* button = new QToolButton;
    // The menu is only a child of the button and setMenu is not called, so this parentage is what
    // links Second to the button.
    auto* menu = new QMenu(button);
    QAction* first = menu->addAction(QStringLiteral("First"));
    QAction* second = menu->addAction(QStringLiteral("Second"));
    button->setDefaultAction(first);
    bar->addWidget(button);
    // The signal names just the action; the bar has to work out which button it belongs to.
    Q_EMIT bar->actionTriggered(second);
    EXPECT_EQ(button->defaultAction(), second);
}

TEST_F(ToolBarTest, FlyoutsNestOnceAndHandTheChoiceUp)
{
    CZrUIToolbarItemImpl a(nullptr, 0, CZrString("A"));
    CZrUIToolbarItemImpl b(nullptr, 0, CZrString("B"));
    // A opens B and B opens A, a ring that would nest without end if a flyout did not leave out
    // the tool bar it was opened from.
    AddFlyout(a, "B");
    AddButton(a, "Line");
    AddFlyout(b, "A");
    AddButton(b, "Circle");
    AddButton(b, "Arc");
    model.toolbars = {{QStringLiteral("A"), &a}, {QStringLiteral("B"), &b}};

    CZrToolBarImpl* bar = NewBar("Host", Qt::TopToolBarArea);
    frame->addToolBar(Qt::TopToolBarArea, bar);
    CZrUIToolbarItemImpl opensB(nullptr, 2);
    opensB.SetFlyout(CZrString("B"));
    auto* outer = static_cast<CZrFlyoutToolButton*>(frame->CreateFlyoutButton(&opensB, false, bar));
    bar->addWidget(outer);

    // B's flyout holds the button opening A, whose flyout leaves B out.
    CZrFlyoutToolBar* flyoutB = outer->GetFlyoutToolBar();
    ASSERT_NE(flyoutB, nullptr);
    EXPECT_EQ(flyoutB->orientation(), Qt::Vertical);
    auto inner = flyoutB->findChildren<CZrFlyoutToolButton*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(inner.size(), 1);
    ASSERT_NE(inner[0]->GetFlyoutToolBar(), nullptr);
    // Searched at all depths, unlike the search above, to show that the nesting ends here.
    EXPECT_TRUE(inner[0]->GetFlyoutToolBar()->findChildren<CZrFlyoutToolButton*>().isEmpty());
    EXPECT_EQ(inner[0]->defaultAction()->text(), QStringLiteral("Line"));
    ASSERT_NE(outer->defaultAction(), nullptr);
    // The default is the first plain button. B begins with the opener of A, which is passed over,
    // so Circle is taken.
    EXPECT_EQ(outer->defaultAction()->text(), QStringLiteral("Circle"));

    // Released on Arc in the flyout: Arc runs and becomes the button's command.
    QAction* arc = flyoutB->actions().last();
    QSignalSpy ran(arc, &QAction::triggered);
    outer->showMenu();
    EXPECT_TRUE(flyoutB->isVisible());
    // Stands for the mouse resting on Arc. The release below goes to the outer button, which reads
    // the choice from its flyout.
    flyoutB->SetChosenAction(arc);
    const QPointF centre = QPointF(outer->rect().center());
    QMouseEvent release(QEvent::MouseButtonRelease, centre, outer->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(outer, &release);
    EXPECT_FALSE(flyoutB->isVisible());
    EXPECT_EQ(ran.count(), 1);
    EXPECT_EQ(outer->defaultAction(), arc);

    // Released away from the button with nothing chosen: nothing runs.
    const QPointF away(outer->width() + 50, outer->height() + 50);
    QMouseEvent elsewhere(QEvent::MouseButtonRelease, away, outer->mapToGlobal(away), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(outer, &elsewhere);
    // The first release must have used up the choice, or Arc would run again here.
    EXPECT_EQ(ran.count(), 1);

    // A choice in a nested flyout is handed up through the outer flyout: the
    // outer button runs it once and shows it.
    QAction* line = inner[0]->defaultAction();
    QSignalSpy lineRan(line, &QAction::triggered);
    inner[0]->GetFlyoutToolBar()->SetChosenAction(line);
    QCoreApplication::sendEvent(inner[0], &release);
    EXPECT_EQ(lineRan.count(), 1);
    EXPECT_EQ(outer->defaultAction(), line);
    // Cleared once it has run, so that a later release finds nothing chosen.
    EXPECT_EQ(flyoutB->GetChosenAction(), nullptr);
}

TEST_F(ToolBarTest, AFlyoutToNoToolBarIsInert)
{
    CZrUIToolbarItemImpl missing(nullptr, 2);
    // The model's map has no such uid and answers null. The button is still created, only without
    // a flyout or a menu.
    missing.SetFlyout(CZrString("Nowhere"));
    CZrToolBarImpl* bar = NewBar("Host", Qt::TopToolBarArea);
    auto* button = static_cast<CZrFlyoutToolButton*>(frame->CreateFlyoutButton(&missing, false, bar));
    EXPECT_EQ(button->GetFlyoutToolBar(), nullptr);
    EXPECT_EQ(button->menu(), nullptr);
}

TEST_F(ToolBarTest, FrameMenuOffersTogglesByGroupAndTheLocks)
{
    EXPECT_EQ(frame->createPopupMenu(), nullptr) << "no menu without a drawing";

    CZrUIImpl root;
    CZrUIGroup* group = root.CreateGroup(CZrString("Drafting"), CZrString());
    ASSERT_TRUE(root.AddGroup(group));
    std::vector<CZrToolBarImpl*> bars;
    for (const char* uid : {"TB1", "TB2", "TB3"}) {
        CZrUIToolbarItem* item = root.CreateToolbarItem(0, CZrString(uid));
        // Two tool bars named alike give one entry.
        item->SetName(CZrString(QString::fromLatin1(uid) == QLatin1String("TB1") ? "Zoom" : "Draw"));
        group->GetToolbars()->Add(item);
        bars.push_back(static_cast<CZrToolBarImpl*>(frame->CreateToolBar(item)));
        // The name follows the model's rule, G_TB1 for TB1, so that a bar can be matched to its
        // item.
        bars.back()->setObjectName(model.GetObjectName(item).toQString());
        frame->addToolBar(Qt::TopToolBarArea, bars.back());
    }
    model.ui = &root;

    services.open = {FakeDocument(1)};
    // 5 holds both lock bits, so both entries of the lock menu must start checked. The value and
    // the open document are set before the menu is built.
    services.variables["LOCKUI"] = 5;
    std::unique_ptr<QMenu> menu(frame->createPopupMenu());
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    QMenu* locks = nullptr;
    for (QAction* action : menu->actions()) {
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        if (action->text() == QStringLiteral("Lock Location"))
            locks = action->menu();
        if (action->text() == QStringLiteral("Drafting")) {
            QStringList names;
            for (QAction* toggle : action->menu()->actions())
                names << toggle->text();
            // TB2 and TB3 are both called Draw and share one entry; Zoom is the other.
            EXPECT_EQ(names.size(), 2);
        }
    }
    EXPECT_EQ(entries.join(QLatin1Char(',')).toStdString(),
              "Properties,Layers,Command window,Options Toolbar,Tool Matrix,-,Drafting,-,Lock Location,Toolbars...,"
              "Customize Interface...");
    ASSERT_NE(locks, nullptr);
    ASSERT_EQ(locks->actions().size(), 2);
    EXPECT_TRUE(locks->actions()[0]->isChecked());
    EXPECT_TRUE(locks->actions()[1]->isChecked());
    // Starting from 5, each of the two commands carries a single bit: unchecking one entry leaves
    // the other lock on.
    locks->actions()[0]->trigger();
    locks->actions()[1]->trigger();
    // Triggered before the Toolbars entry but expected last in the list, because Customize waits
    // until events are processed.
    menu->actions().last()->trigger();
    menu->actions()[menu->actions().size() - 2]->trigger();
    // Customize runs once the menu that asked for it is gone.
    QCoreApplication::processEvents();
    EXPECT_EQ(services.runs.join(QLatin1Char(',')).toStdString(),
              "'_LOCKUI|1,'_LOCKUI|4,_TOOLBARS,cancel|cancel|_CUSTOMIZE");

    services.open.clear();
    // root is local and goes before the fixture's model, which must not keep pointing to it.
    model.ui = nullptr;
    // These bars point to items made by root, which is gone before the fixture destroys the frame,
    // so they are deleted while the items still exist.
    for (CZrToolBarImpl* bar : bars)
        delete bar;
}

} // namespace
