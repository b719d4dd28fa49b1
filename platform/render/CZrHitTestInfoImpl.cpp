/*
 * Turns each Qt input event into plain state that can be queried after the event is gone. Update
 * first clears what belongs to a single event, then fills in what the new one carries; position,
 * held buttons and modifiers last until an event replaces them. Drag data is set and reset apart
 * from this and is untouched by Update.
 */
#include "platform/render/CZrHitTestInfoImpl.h"

#include "platform/render/CZrInputPointManagerImpl.h"
#include "platform/render/CZrView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

void CZrHitTestInfoImpl::Uninit()
{
    // Assigning a fresh object resets every field, drag data included, so the manager has to be
    // carried across.
    CZrInputPointManagerImpl* manager = m_manager;
    *this = CZrHitTestInfoImpl();
    m_manager = manager;
}

bool CZrHitTestInfoImpl::IsOtrackSuppressed() const
{
    return !m_manager || !m_manager->IsOtrackCalculationEnabled();
}

void CZrHitTestInfoImpl::Update(QEvent* event, const CZrView* view)
{
    m_pressed = m_released = m_doubleClick = false;
    m_wheelDelta = 0;
    m_wheel = m_moved = false;
    m_button = Qt::NoButton;
    m_esc = false;
    m_text = CZrString();
    m_continuous = false;
    // The type is registered at run time and can't be a case label, so it is tested ahead of the
    // switch.
    if (event->type() == ContinuousEventType()) {
        // The press goes on: where it is and what is held stay as they were.
        m_continuous = true;
        return;
    }
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        m_screen = mouse->position();
        m_shift = mouse->modifiers() & Qt::ShiftModifier;
        m_ctrl = mouse->modifiers() & Qt::ControlModifier;
        m_pressed = event->type() == QEvent::MouseButtonPress;
        m_released = event->type() == QEvent::MouseButtonRelease;
        m_doubleClick = event->type() == QEvent::MouseButtonDblClick;
        m_button = mouse->button();
        m_held = mouse->buttons();
        // Without a view only the screen position moves on; the drawing points keep their earlier
        // values.
        if (view) {
            const OdGePoint3d cursor = view->ScreenToWorld(m_screen);
            m_moved = !cursor.isEqualTo(m_cursor);
            m_cursor = cursor;
            m_cursorPlaced = true;
            // Each mouse event puts the final point back on the cursor, so a caller that wants
            // another point must set it after Update.
            m_final = m_cursor;
        }
        break;
    }
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        m_wheel = true;
        m_wheelDelta = wheel->angleDelta().y();
        // The wheel updates the screen position but not the cursor point in the drawing.
        m_screen = wheel->position();
        m_shift = wheel->modifiers() & Qt::ShiftModifier;
        m_ctrl = wheel->modifiers() & Qt::ControlModifier;
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        m_esc = key->key() == Qt::Key_Escape;
        m_text = CZrString(key->text());
        m_shift = key->modifiers() & Qt::ShiftModifier;
        m_ctrl = key->modifiers() & Qt::ControlModifier;
        break;
    }
    default:
        break;
    }
}

int CZrHitTestInfoImpl::ContinuousEventType()
{
    // Registered once on first use, so the number stays the same for the whole run.
    static const int type = QEvent::registerEventType();
    return type;
}

void CZrHitTestInfoImpl::SetDragData(DragGeometry::Source data)
{
    m_dragData = std::move(data);
    // The flag alone tells that a drag is on, so even an empty source counts as data.
    m_hasDragData = true;
}

void CZrHitTestInfoImpl::ResetDragData()
{
    m_dragData = DragGeometry::Source();
    m_hasDragData = false;
}
