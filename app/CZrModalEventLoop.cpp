/*
 * Waits in a nested event loop until the user picks a point or an input token arrives for the
 * waiting document. The wait is registered with the event filter from construction to destruction,
 * and the filter passes it events through eventFilter. That method stores the result, marks the
 * wait done and ends the loop; Run then returns the result or rethrows a stored exception.
 */
#include "app/CZrModalEventLoop.h"

#include "app/CZrEventFilter.h"
#include "app/ModalWaitDocuments.h"
#include "platform/drawing/OdError.h"
#include "platform/commandsbase/CZrCursor.h"
#include "platform/drawing/OdResult.h"
#include "platform/kernel/CZrExpressionParser.h"
#include "platform/render/CZrInputPointManagerImpl.h"
#include "shared/CustomEventTypes.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

CZrModalEventLoop::CZrModalEventLoop(CZrEventFilter& filter) : m_filter(filter), m_result(OdResBuf::createObject())
{
    m_filter.AddLoop(this);
}

CZrModalEventLoop::~CZrModalEventLoop()
{
    m_filter.RemoveLoop(this);
}

OdResBufPtr CZrModalEventLoop::Run()
{
    // The wait already receives events before Run is called. If one has finished it, entering the
    // loop would block, because an earlier exit does not carry over into exec.
    if (!m_done)
        exec();
    if (m_error)
        std::rethrow_exception(std::exchange(m_error, nullptr));
    return m_result;
}

bool CZrModalEventLoop::PicksOnPress(QObject* receiver, QMouseEvent* event, CZrDocument* target) const
{
    ModalWaitDocuments* documents = m_filter.Documents();
    QWidget* waitingView = documents->ViewWidget(m_document);
    QWidget* targetView = documents->ViewWidget(target);
    // The waiting view must be the topmost widget under the pointer, so a press on a window or
    // popup covering it does not count.
    if (!waitingView || QApplication::widgetAt(event->globalPosition().toPoint()) != waitingView)
        return false;
    if (event->button() != Qt::LeftButton || documents->TouchScreenMode() || !m_pickOnPress)
        return false;
    if (receiver != targetView)
        return false;
    const QPointF local = targetView->mapFromGlobal(event->globalPosition());
    return documents->ViewAccepts(target, local.x(), local.y());
}

bool CZrModalEventLoop::PicksOnRelease(QObject* receiver, QMouseEvent* event, CZrDocument* target) const
{
    ModalWaitDocuments* documents = m_filter.Documents();
    if (event->button() != Qt::LeftButton || receiver != documents->ViewWidget(target))
        return false;
    // With the touch screen mode on, a pick meant for the press is moved to the release:
    // PicksOnPress returns false and this returns true.
    return (documents->TouchScreenMode() && m_pickOnPress) || m_pickOnRelease;
}

bool CZrModalEventLoop::eventFilter(QObject* receiver, QEvent* event)
{
    ModalWaitDocuments* documents = m_filter.Documents();
    CZrDocument* target = m_filter.TargetDocument(event);
    if (m_done || !documents || !target)
        return false;
    try {
        const int type = int(event->type());
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            QWidget* view = documents->ViewWidget(target);
            bool picks = false;
            if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && receiver == view && view) {
                const QPointF local = view->mapFromGlobal(mouse->globalPosition());
                // A left press that the viewport takes for itself is no pick. The flag stays up
                // until the left button is released, so that the matching release is not taken for
                // one either.
                m_viewportPress = documents->TakesViewportClick(target, local.x(), local.y());
            }
            if (m_viewportPress) {
                if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
                    m_viewportPress = false;
            } else {
                picks = type == QEvent::MouseButtonPress ? PicksOnPress(receiver, mouse, target)
                                                         : PicksOnRelease(receiver, mouse, target);
            }
            if (picks) {
                CZrInputPointManagerImpl* manager = documents->InputPointManager(target);
                // The trackers are brought up to this event first, so the final point belongs to
                // this click and not to the last mouse move.
                if (manager)
                    manager->UpdateTrackers(event);
                m_result = OdResBuf::newRb(OdResBuf::kRtPoint3d, CZrCursor::GetFinalPoint(manager));
                m_done = true;
            }
        } else if (type == QEvent::MouseMove && receiver == documents->ViewWidget(target)) {
            // The rubber band and the cursor point follow the mouse.
            if (CZrInputPointManagerImpl* manager = documents->InputPointManager(target))
                manager->UpdateTrackers(event);
        } else if (type == CustomEventTypes::InputTokenReady) {
            if (CZrExpressionParser* parser = documents->ParameterParser(target)) {
                OdResBufPtr token;
                if (parser->GetToken(token)) {
                    // Set before the token is processed, so events delivered meanwhile find the
                    // wait finished and are not evaluated. If there is no token yet, the wait goes
                    // on.
                    m_done = true;
                    parser->ProcessToken(token, m_result);
                }
            }
        }
    } catch (...) {
        // Kept and raised again after the loop: exceptions never cross Qt's dispatch.
        m_result = OdResBuf::newRb(OdRoadResult::kError);
        m_done = true;
        m_error = std::current_exception();
    }
    // The event itself is not consumed, even when it ends the wait, and still reaches its
    // receiver.
    if (m_done)
        exit(0);
    return QObject::eventFilter(receiver, event);
}
