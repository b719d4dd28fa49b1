/*
 * Tests two pieces of the menus: a popup that reports help texts to its window, and an action that
 * types a keyword. The first test opens a real menu and reads the status tips that arrive at
 * StatusWindow. The second follows the text from the action through the global system services and
 * the application to TypingFrame, which notes it. Those services are a global pointer, so the test
 * sets it before the first trigger and takes it away before its objects go.
 */
#include "CustomisationTestSupport.h"

#include "customisation/CZrKeywordAction.h"
#include "customisation/CZrMenuImpl.h"
#include "customisation/CZrUIMenuItemImpl.h"
#include "platform/kernel/ZrKernel.h"
#include "services/CZrSystemServicesImpl.h"
#include "services/ServicesLinks.h"
#include "shared/CZrMainFrame.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QWidget>

#include <memory>

namespace {

// A window that notes the status tips that reach it.
class StatusWindow : public QWidget
{
public:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::StatusTip)
            tips << static_cast<QStatusTipEvent*>(event)->tip();
        // The event still takes its usual way, so noting a tip does not change how the window
        // behaves.
        return QWidget::event(event);
    }
    QStringList tips;
};

using MenuWidgetsTest = CustomisationTest;

TEST_F(MenuWidgetsTest, HoveringShowsTheEntrysHelpAndSeparatorsAndHidingClearIt)
{
    std::unique_ptr<CZrUIMenuItemImpl> item(static_cast<CZrUIMenuItemImpl*>(root.CreateMenuItem(0, {}, {}, {})));
    item->SetLabel(CZrString("&Draw"));
    StatusWindow window;
    // The window owns the menu and, declared after item, is destroyed before it, so the menu never
    // outlives the item it points to.
    auto* menu = new CZrMenuImpl(item.get(), &window);
    EXPECT_EQ(menu->title(), "&Draw");
    EXPECT_EQ(menu->GetMenuItem(), item.get());
    // Showing fills the menu afresh from its item, so the entries are added
    // once it is open.
    menu->popup(QPoint(0, 0));
    // popup returns at once, where exec would wait for a choice. The menu must be open for the
    // separator's place and the later hide to mean anything.
    ASSERT_TRUE(menu->isVisible());
    QAction* line = menu->addAction(QStringLiteral("Line"));
    line->setStatusTip(QStringLiteral("Draws a line"));
    QAction* separator = menu->addSeparator();
    menu->addAction(QStringLiteral("Circle"));

    emit menu->hovered(line);
    ASSERT_FALSE(window.tips.isEmpty());
    EXPECT_EQ(window.tips.last(), "Draws a line");
    const QPoint onSeparator = menu->actionGeometry(separator).center();
    // The event carries the same point twice, in the menu's own coordinates and in global ones.
    QMouseEvent move(QEvent::MouseMove, QPointF(onSeparator), menu->mapToGlobal(QPointF(onSeparator)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    window.tips.clear();
    QCoreApplication::sendEvent(menu, &move);
    ASSERT_FALSE(window.tips.isEmpty());
    // The first tip since the clearing counts: moving onto the separator must blank the text
    // straight away.
    EXPECT_EQ(window.tips.first(), QString());

    // Puts a help text up again, so that hiding the menu has something to clear.
    emit menu->hovered(line);
    window.tips.clear();
    menu->hide();
    ASSERT_FALSE(window.tips.isEmpty());
    EXPECT_EQ(window.tips.last(), QString());
}

// The main frame's command line as a keyword action reaches it.
class TypingFrame : public CZrMainFrame
{
public:
    CZrStatusBar* GetStatusBarInterface() override { return nullptr; }
    QMenuBar* GetMenuBarWidget() override { return nullptr; }
    quintptr GetWindowHandle() override { return 0; }
    QMainWindow* GetMainWindow() override { return nullptr; }
    QMdiArea* GetWorkspace() override { return nullptr; }
    QWidget* GetCommandLineWidget() override { return nullptr; }
    QScrollBar* GetHorizontalScrollBar() override { return nullptr; }
    QScrollBar* GetVerticalScrollBar() override { return nullptr; }
    CZrString GetCommandLineInput() override { return {}; }
    // Adds one list entry per call, so a keyword and its blank sent separately would show as two.
    void PostKeysToCommandLine(const CZrString& text) override { typed << text.toQString(); }
    void ShowPropertiesWindow(bool) override {}
    void ShowCommandWindow(bool) override {}
    void ShowMatrixToolbar(bool) override {}
    bool IsTextWindowFocused() override { return false; }
    void ClearCommandHistory() override {}
    void ShowTextWindow(bool) override {}
    void AddDockWidget(QWidget*, int, bool) override {}
    void RemoveDockWidget(QWidget*) override {}
    int GetCommandWindowInfo(CZrCommandWindowInfo&) override { return 0; }
    void Reserved20() override {}
    QStringList typed;
};

class FrameApplication : public ServicesApplication
{
public:
    ServicesMainWindow* MainWindow() override { return nullptr; }
    // The action reaches the command line through this frame; MainWindow above is null and is not
    // needed for typing.
    CZrMainFrame* MainFrame() override { return &frame; }
    std::size_t PostedCommandCount() override { return 0; }
    void AppendPostedCommand(const OdResBufPtr&) override {}
    void RemoveTranslators() override {}
    TypingFrame frame;
};

TEST(KeywordAction, ChoosingItTypesExactlyItsKeywordAndOneBlank)
{
    FrameApplication application;
    CZrSystemServicesImpl services;
    services.SetLinks(&application, nullptr, nullptr, nullptr);
    // The action asks for the services when it is triggered, not when it is made: the same action
    // types nothing once they are gone.
    SetZrSystemServices(&services);
    CZrKeywordAction action(CZrString("Close the polyline"), CZrString("Close"));
    EXPECT_EQ(action.text(), "Close the polyline");
    // Without a parent nothing else deletes the action, so whoever makes it owns it; here it lives
    // on the stack.
    EXPECT_EQ(action.parent(), nullptr);
    action.trigger();
    SetZrSystemServices(nullptr);
    // The keyword "Close" is typed with its blank, not the text "Close the polyline" that the menu
    // shows.
    EXPECT_EQ(application.frame.typed, QStringList{"Close "});
    // Without services or a main window nothing is typed and nothing fails.
    action.trigger();
    EXPECT_EQ(application.frame.typed.size(), 1);
}

} // namespace
