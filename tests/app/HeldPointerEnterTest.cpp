// The pointer's first entry into the main window, held through the start:
// the widgets hear it once it is let go, never before another pointer event,
// and not at all when the pointer left first.
#include "app/HeldPointerEnter.h"
#include "tests/support/ApplicationForTest.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QStringList>
#include <QWidget>
#include <QWindow>

namespace {

// Logs the pointer events in order of arrival, so a test can compare the whole sequence, repeats
// included.
class PointerLog : public QWidget
{
public:
    // The moves sent here carry no pressed button, and Qt withholds those from a widget without
    // mouse tracking.
    explicit PointerLog(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }
    QStringList seen;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Enter)
            seen << QStringLiteral("enter");
        else if (event->type() == QEvent::Leave)
            seen << QStringLiteral("leave");
        else if (event->type() == QEvent::MouseMove)
            seen << QStringLiteral("move");
        return QWidget::event(event);
    }
};

class HeldPointerEnterTest : public ::testing::Test
{
protected:
    // The fixture's widgets are members, so the application must exist before the first fixture
    // object is built.
    static void SetUpTestSuite() { EnsureApplication<QApplication>("orvel_app_tests"); }

    void SetUp() override
    {
        m_window.resize(200, 100);
        // The child covers the whole window, so the pointer position used by Send() falls on it.
        m_child.setGeometry(0, 0, 200, 100);
        m_window.show();
        ASSERT_TRUE(WaitUntil([&] { return m_window.windowHandle() && m_window.windowHandle()->isExposed(); }));
        // A widget has no window handle until its native window is made, so this can't be read
        // before show().
        m_handle = m_window.windowHandle();
        // The offscreen platform may have put the pointer in as the window
        // showed: each case starts with it outside.
        QCoreApplication::processEvents();
        // Sent before a test makes its HeldPointerEnter, so nothing holds it back; the log is
        // cleared afterwards because this leave may be in it.
        Send(QEvent::Leave);
        m_child.seen.clear();
        ASSERT_FALSE(m_child.underMouse());
    }

    // Events go to the QWindow, as the platform's would, and sendEvent() delivers them before it
    // returns, so a test can check the log straight away.
    void Send(QEvent::Type type)
    {
        const QPointF at(50, 50);
        const QPointF global = m_window.mapToGlobal(at);
        if (type == QEvent::Enter) {
            QEnterEvent enter(at, at, global);
            QCoreApplication::sendEvent(m_handle, &enter);
        } else if (type == QEvent::Leave) {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(m_handle, &leave);
        } else {
            QMouseEvent move(QEvent::MouseMove, at, at, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_handle, &move);
        }
    }

    QWidget m_window;
    // Declared after its parent and so destroyed first, which keeps the window from deleting a
    // member as its child.
    PointerLog m_child{&m_window};
    QWindow* m_handle = nullptr;
};

TEST_F(HeldPointerEnterTest, TheEntryReachesTheWidgetsOnceWhenLetGo)
{
    auto* held = new HeldPointerEnter(*m_handle);
    Send(QEvent::Enter);
    EXPECT_TRUE(m_child.seen.isEmpty());
    EXPECT_FALSE(m_child.underMouse());

    held->Release();
    // The second call must add nothing: the log below holds one "enter".
    held->Release();
    EXPECT_EQ(m_child.seen, QStringList{QStringLiteral("enter")});
    EXPECT_TRUE(m_child.underMouse());
    // Let go, it no longer holds anything.
    Send(QEvent::Leave);
    Send(QEvent::Enter);
    EXPECT_EQ(m_child.seen, (QStringList{QStringLiteral("enter"), QStringLiteral("leave"), QStringLiteral("enter")}));
}

TEST_F(HeldPointerEnterTest, APointerEventLetsTheEntryGoFirst)
{
    // No pointer is kept because Release() is not called here; the move alone has to bring the
    // entry out.
    new HeldPointerEnter(*m_handle);
    Send(QEvent::Enter);
    Send(QEvent::MouseMove);
    EXPECT_EQ(m_child.seen, (QStringList{QStringLiteral("enter"), QStringLiteral("move")}));
    EXPECT_TRUE(m_child.underMouse());
}

TEST_F(HeldPointerEnterTest, ALeaveBeforeTheEntryWentDropsBoth)
{
    auto* held = new HeldPointerEnter(*m_handle);
    Send(QEvent::Enter);
    Send(QEvent::Leave);
    // Nothing is left to pass on, and the leave is dropped too, since the widgets never heard the
    // entry it would end.
    held->Release();
    EXPECT_TRUE(m_child.seen.isEmpty());
    EXPECT_FALSE(m_child.underMouse());
}

} // namespace
