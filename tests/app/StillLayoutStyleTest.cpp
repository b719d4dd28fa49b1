// A main window that is not animated lays out its tool bars and docks
// without animation objects under the program's style: a restore sets their
// places at once. An animated window, and a tab bar of tabbed docks, keep the
// animation time the platform's style gives.
#include "app/StillLayoutStyle.h"
#include "tests/support/ApplicationForTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QPropertyAnimation>
#include <QStyleFactory>
#include <QTabBar>
#include <QToolBar>

#include <memory>

namespace {

class StillLayoutStyleTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureApplication<QApplication>("orvel_app_tests"); }
};

// The animations a restore of the window's saved layout leaves on its tool bar.
qsizetype AnimationsOfARestore(QStyle* style)
{
    QMainWindow window;
    window.setAnimated(false);
    window.resize(400, 300);
    auto* bar = new QToolBar(QStringLiteral("Bar"), &window);
    bar->setObjectName(QStringLiteral("bar"));
    bar->addAction(QStringLiteral("A"));
    if (style)
        bar->setStyle(style);
    window.addToolBar(Qt::LeftToolBarArea, bar);
    window.show();
    const QByteArray saved = window.saveState();
    window.addToolBar(Qt::TopToolBarArea, bar);
    EXPECT_TRUE(window.restoreState(saved));
    EXPECT_EQ(window.toolBarArea(bar), Qt::LeftToolBarArea);
    return bar->findChildren<QPropertyAnimation*>().size();
}

TEST_F(StillLayoutStyleTest, ARestoreOfAStillWindowMakesNoAnimations)
{
    const auto base = std::unique_ptr<QStyle>(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_GT(base->styleHint(QStyle::SH_Widget_Animation_Duration), 0) << "the platform's style animates";
    EXPECT_GT(AnimationsOfARestore(base.get()), 0);
    StillLayoutStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    EXPECT_EQ(AnimationsOfARestore(&style), 0);
}

TEST_F(StillLayoutStyleTest, AnAnimatedWindowAndADockTabBarKeepTheirTime)
{
    StillLayoutStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    const int time = style.baseStyle()->styleHint(QStyle::SH_Widget_Animation_Duration);
    QMainWindow window;
    auto* bar = new QToolBar(&window);
    auto* dock = new QDockWidget(&window);
    auto* tabs = new QTabBar(&window);
    for (const bool animated : {true, false}) {
        window.setAnimated(animated);
        SCOPED_TRACE(animated);
        const int still = animated ? time : 0;
        EXPECT_EQ(style.styleHint(QStyle::SH_Widget_Animation_Duration, nullptr, bar), still);
        EXPECT_EQ(style.styleHint(QStyle::SH_Widget_Animation_Duration, nullptr, dock), still);
        EXPECT_EQ(style.styleHint(QStyle::SH_Widget_Animation_Duration, nullptr, tabs), time);
    }
}

} // namespace
