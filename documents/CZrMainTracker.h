#pragma once

#include "platform/drawing/OdSmartPtr.h"
#include "platform/kernel/CZrDraggingPreview.h"
#include "platform/kernel/CZrTracker.h"

#include <QObject>
#include <QPointF>
#include <QString>

#include <memory>
#include <vector>

class CZrDocumentImpl;
class OdDbDatabase;
class CZrView;
struct DocumentEnvironment;

// The tracker a document keeps for the time when no request is answered by
// the mouse: the wheel zooms about the cursor, a left click selects into the
// pick-first set or grabs a grip, the middle button pans and its double-click
// fits the drawing, the right button acts as Enter or runs its customised
// action, Esc clears the selection, and the status bar shows the cursor.
// Holding the left button on the selection drags it out of the view as a
// temporary drawing file; geometry dragged into the view is drawn at the
// cursor.
// The document installs it as its input engine's main tracker.
class CZrMainTracker : public QObject, public CZrTracker
{
public:
    explicit CZrMainTracker(CZrDocumentImpl& document);

    // True when the event was handled.
    bool DoAction(QEvent* event) override;
    // The cursor moved: the status bar's coordinates.
    void Update(const OdGePoint3d& point) override;
    // While the view draws a new picture: true when input arrived that should
    // stop it (after a wheel zoom only another turn of the wheel, else any
    // mouse message, a cursor move or a key).
    bool CheckRegenAbort() override;
    // A new picture starts: only input from now on counts.
    void BeginRegen();
    // On a sheet worked through one floating viewport, a press at `screen` in
    // another makes that one current, unless the running command changes the
    // view (its click answers it). True when the viewport changed.
    bool SwitchViewportAt(const QPointF& screen);
    // Geometry dragged over the view, at the cursor.
    void DrawDDTracker(QPainter* painter) override;
    // Drags the selection out of the view, by the point `base`: a copy of it
    // goes into a new drawing file in the temporary folder, and the drag
    // carries that file and the selection. Returns when the drop is over; a
    // drag started while one runs does nothing.
    void DragSelectionOut(const OdGePoint3d& base);

private:
    bool WheelZoom(CZrView& view);
    void LeftPress();
    void Escape();
    void MiddlePress();
    // While the middle button that started a pan stays down, the drawing
    // follows the cursor; its release ends the pan.
    void FollowPan();
    void EndPan();
    bool RightRelease();
    void MiddleDoubleClick();
    void LeftDoubleClick();
    void RightPress();
    // The button stays down (a long press).
    void Continuous();
    // The drawing and entities of a drag into this view, and the point they
    // are dragged by; false when nothing is to be drawn.
    bool DraggedGeometry(OdDbDatabase*& from, std::vector<OdDbObjectId>& ids, OdGePoint3d& base);
    void RunViewCommand(const char16_t* first, const char16_t* second);
    int Variable(const char16_t* name, int fallback) const;
    void SetVariable(const char16_t* name, int value);
    const DocumentEnvironment& Environment() const;

    CZrDocumentImpl& m_document;
    // A right press already acted (with Shift or Ctrl): its release does nothing.
    bool m_rightHandled = false;
    // The last left click changed how many entities the pick-first set holds.
    bool m_selectionChanged = false;
    // The last event the tracker handled was a wheel zoom, whose picture is
    // now being drawn.
    bool m_wheelZooming = false;
    // A middle-button pan under way: the view and the widget position the
    // drawing was last moved to.
    CZrView* m_panView = nullptr;
    QPointF m_panFrom;
    // Copies of the selection this tracker drags out, moved with the cursor
    // while the drag passes over this document's view.
    std::unique_ptr<CZrDraggingPreview> m_preview;
    // The drawing file of a drag from elsewhere, read once a drag.
    QString m_readFile;
    OdSmartPtr<OdRxObject> m_readDrawing;
};
