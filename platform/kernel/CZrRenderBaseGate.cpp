/*
 * Keeps one process-wide pointer to the render gate and works out which part of a drawing a view
 * shows. InitializeFromDbViewport sets only field and target; the eye-to-output transform comes
 * from SetEyeToOutput.
 */
#include "platform/kernel/CZrRenderBaseGate.h"

#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

namespace {
CZrRenderBaseGate*& registeredGate()
{
    static CZrRenderBaseGate* gate = nullptr;
    return gate;
}
} // namespace

CZrRenderBaseGate* GetZrRenderBaseGate()
{
    return registeredGate();
}

void SetZrRenderBaseGate(CZrRenderBaseGate* gate)
{
    registeredGate() = gate;
}

void CZrViewDrawInfo::SetField(double width, double height)
{
    m_fieldWidth = width;
    m_fieldHeight = height;
}

bool CZrViewDrawInfo::InitializeFromDbViewport(OdDbDatabase* database, int cx, int cy, bool)
{
    if (!database)
        return false;
    OdDbViewportTableRecordPtr viewport = OdDbViewportTableRecord::cast(database->activeViewportId().openObject());
    if (viewport.isNull())
        return false;
    const OdDbViewParameters& view = viewport->view();
    // The viewport keeps its height; its width follows the output's shape.
    const double height = view.height > 0 ? view.height : 1.0;
    // A height of 10 on 800 × 400 pixels gives a width of 20; without a positive size the field is
    // square.
    const double aspect = cx > 0 && cy > 0 ? double(cx) / double(cy) : 1.0;
    m_fieldHeight = height;
    m_fieldWidth = height * aspect;
    m_target = OdGePoint3d(view.centerPoint.x, view.centerPoint.y, 0.0);
    return true;
}

OdGeMatrix3d CZrViewDrawInfo::WorldToOutput() const
{
    // The shift that brings the target to the eye's origin applies first, then the transform to
    // pixels.
    return m_eyeToOutput * OdGeMatrix3d::translation(OdGePoint3d(0, 0, 0) - m_target);
}
