#pragma once

#include "platform/drawing/OdArray.h"
#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/kernel/CZrAPI.h"
#include "platform/kernel/CZrTracker.h"

class CZrInputPointManagerImpl;
class CZrSelectionSet;

// The tracker of an add-on's drag: on every cursor move it hands the cursor
// point and an identity matrix to the add-on's callback, and keeps the point
// and the transformation the callback leaves, with the callback's result.
// Its drag image is the set drawn under that transformation in the manager's
// view. The set's entities are kept by id and opened only while being drawn.
class CZrHRTDragGenTracker : public CZrTracker
{
public:
    CZrHRTDragGenTracker(const CZrSelectionSet& set, hrt_drag_callback callback,
                         CZrInputPointManagerImpl* manager = nullptr);

    void Update(const OdGePoint3d& point) override;
    void DrawDDTracker(QPainter* painter) override;

    void SetCursorFlag(bool on) { m_cursorFlag = on; }
    // HRT_NONE until the callback ran.
    int32_t GetLastResult() const { return m_lastResult; }
    const OdGePoint3d& GetPoint() const { return m_point; }
    const OdGeMatrix3d& GetTransform() const { return m_transform; }
    const OdArray<OdDbObjectId>& GetIds() const { return m_ids; }

private:
    OdArray<OdDbObjectId> m_ids;
    hrt_drag_callback m_callback;
    CZrInputPointManagerImpl* m_manager;
    bool m_cursorFlag = false;
    OdGePoint3d m_point;
    OdGeMatrix3d m_transform;
    int32_t m_lastResult = HRT_NONE;
};
