/*
 * Sends synthetic mouse, wheel and key events to a widget while the input hooks exist, and checks
 * which activity bits they leave behind. The events go through QApplication::sendEvent, so the
 * hooks and the widget are exercised by the same call. The activity word is read through a static
 * function, so a test clears it before its first event and does not rely on what an earlier test
 * left.
 */
#include "shared/CZrUIImplEventHandler.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Counts what reaches it, so the test sees that watching consumes nothing.
class CountingWidget : public QWidget
{
public:
    // QApplication does not pass a move with no button held on to a widget without mouse tracking,
    // so the move would not be counted without this.
    CountingWidget() { setMouseTracking(true); }
    int received = 0;

protected:
    bool event(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            ++received;
            event->accept();
            return true;
        default:
            return QWidget::event(event);
        }
    }
};

void Move(QWidget& w)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}
void Wheel(QWidget& w)
{
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &e);
}
void Press(QWidget& w)
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}
void Key(QWidget& w)
{
    QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&w, &e);
}

TEST(InputActivityHooks, EachKindSetsItsBitsAndEveryEventStillReachesItsWidget)
{
    std::unique_ptr<CZrUIImplEventHandler> hooks(CZrUIImplEventHandler::Create());
    ASSERT_NE(hooks, nullptr);
    CountingWidget widget;
    struct Case
    {
        const char* what;
        std::function<void(QWidget&)> send;
        unsigned word;
    };
    // Bit 4 goes with the three mouse kinds, so a move gives 4 + 1 = 5, a wheel turn 4 + 2 = 6 and
    // a press 4 alone; a key gives 8 without it.
    const Case cases[] = {{"move", Move, 5}, {"wheel", Wheel, 6}, {"press", Press, 4}, {"key", Key, 8}};
    int sent = 0;
    for (const Case& c : cases) {
        hooks->ClearActivity();
        EXPECT_EQ(CZrUIImplEventHandler::ActivityWord(), 0u) << c.what;
        c.send(widget);
        ++sent;
        EXPECT_EQ(CZrUIImplEventHandler::ActivityWord(), c.word) << c.what;
        EXPECT_EQ(widget.received, sent) << c.what << " was consumed";
    }
}

TEST(InputActivityHooks, QueriesAskOnlyForTheRequestedKinds)
{
    std::unique_ptr<CZrUIImplEventHandler> hooks(CZrUIImplEventHandler::Create());
    CountingWidget widget;
    hooks->ClearActivity();
    Move(widget);
    EXPECT_FALSE(hooks->HasActivity(false, true, false, false)) << "a move is no wheel turn";
    EXPECT_TRUE(hooks->HasActivity(true, false, false, false));
    // Asking for no kind answers no, even with activity recorded.
    EXPECT_FALSE(hooks->HasActivity(false, false, false, false));
    // Activity keeps adding up until someone clears it.
    Wheel(widget);
    EXPECT_TRUE(hooks->HasActivity(false, true, false, false));
    // The third flag answers for the bit that a move and a wheel turn both set, the fourth for
    // keys.
    EXPECT_TRUE(hooks->HasActivity(false, false, true, false));
    EXPECT_FALSE(hooks->HasActivity(false, false, false, true));
    hooks->ClearActivity();
    EXPECT_FALSE(hooks->HasActivity(true, true, true, true));
}

} // namespace
