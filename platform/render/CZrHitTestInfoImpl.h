#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/kernel/CZrString.h"
#include "platform/kernel/DragGeometryData.h"

#include <QPointF>
#include <Qt>

class CZrDocument;
class CZrInputPointManagerImpl;
class CZrView;
class QEvent;

// What the latest input event of a document's views said: where the cursor is
// (screen and drawing), the point a pick settles on, the buttons, Shift and
// Ctrl, the wheel, Esc and typed text.
class CZrHitTestInfoImpl
{
public:
    void SetDocument(CZrDocument* document) { m_document = document; }
    CZrDocument* GetDocument() const { return m_document; }
    // The input-point manager this information belongs to (set once by it).
    void SetZrInputPointManager(CZrInputPointManagerImpl* manager) { m_manager = manager; }
    CZrInputPointManagerImpl* GetZrInputPointManager() const { return m_manager; }
    // No points are acquired for object tracking while the manager's tracking
    // calculation is off (a value request, a point modifier), or without one.
    bool IsOtrackSuppressed() const;
    // Forgets the document and every event detail (not its manager).
    void Uninit();

    // Takes the details of one event, with `view` mapping positions to points.
    void Update(QEvent* event, const CZrView* view);

    const OdGePoint3d& GetCursorPoint() const { return m_cursor; }
    void SetCursorPoint(const OdGePoint3d& point)
    {
        m_cursor = point;
        m_cursorPlaced = true;
    }
    // Whether the cursor point is one a pointer or a caller placed, rather
    // than the origin it starts at (a run with no window never moves it).
    bool IsCursorPlaced() const { return m_cursorPlaced; }
    // The point a pick settles on: the cursor point (object snaps come later).
    const OdGePoint3d& GetFinalPoint() const { return m_final; }
    void SetFinalPoint(const OdGePoint3d& point) { m_final = point; }
    const QPointF& GetScreenPoint() const { return m_screen; }
    void SetScreenPoint(const QPointF& point) { m_screen = point; }
    bool IsButtonPressed() const { return m_pressed; }
    bool IsButtonReleased() const { return m_released; }
    bool IsDoubleClick() const { return m_doubleClick; }
    // The button that went down, up or was double-clicked, and the buttons held
    // during the event.
    Qt::MouseButton GetButton() const { return m_button; }
    bool IsHeld(Qt::MouseButton button) const { return m_held.testFlag(button); }
    bool IsLeftPress() const { return m_pressed && m_button == Qt::LeftButton; }
    bool IsLeftRelease() const { return m_released && m_button == Qt::LeftButton; }
    bool IsMiddlePress() const { return m_pressed && m_button == Qt::MiddleButton; }
    bool IsMiddleRelease() const { return m_released && m_button == Qt::MiddleButton; }
    // The second of two quick right clicks comes as a double click: no action
    // is bound to a right double click, so it is the press it replaces.
    bool IsRightPress() const { return (m_pressed || m_doubleClick) && m_button == Qt::RightButton; }
    bool IsRightRelease() const { return m_released && m_button == Qt::RightButton; }
    bool IsLeftDoubleClick() const { return m_doubleClick && m_button == Qt::LeftButton; }
    bool IsMiddleDoubleClick() const { return m_doubleClick && m_button == Qt::MiddleButton; }
    bool IsWheel() const { return m_wheel; }
    bool IsCursorMoved() const { return m_moved; }
    bool IsShift() const { return m_shift; }
    bool IsCtrl() const { return m_ctrl; }
    int GetWheelDelta() const { return m_wheelDelta; }
    bool IsEsc() const { return m_esc; }
    void SetEsc(bool esc) { m_esc = esc; }
    const CZrString& GetKeyboardText() const { return m_text; }
    // The repeating event the input-point manager raises while a button stays
    // down (a long press); the buttons held are those of the press.
    bool IsContinuous() const { return m_continuous; }
    static int ContinuousEventType();

    // Geometry dragged over the view from a drawing: its source drawing (when
    // it lives in this process), its entities, its file and base point. Set
    // while the drag moves over the view, reset when it leaves or drops, and
    // by the actions that end such a drag (a click, a pan).
    void SetDragData(DragGeometry::Source data);
    bool HasDragData() const { return m_hasDragData; }
    const DragGeometry::Source& GetDragData() const { return m_dragData; }
    void ResetDragData();

private:
    CZrInputPointManagerImpl* m_manager = nullptr;
    CZrDocument* m_document = nullptr;
    OdGePoint3d m_cursor;
    bool m_cursorPlaced = false;
    OdGePoint3d m_final;
    QPointF m_screen;
    bool m_pressed = false;
    bool m_released = false;
    bool m_doubleClick = false;
    Qt::MouseButton m_button = Qt::NoButton;
    Qt::MouseButtons m_held;
    bool m_wheel = false;
    bool m_moved = false;
    bool m_shift = false;
    bool m_ctrl = false;
    int m_wheelDelta = 0;
    bool m_esc = false;
    CZrString m_text;
    bool m_continuous = false;
    bool m_hasDragData = false;
    DragGeometry::Source m_dragData;
};
