#pragma once

#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/db/DxfAngle.h"
#include "platform/drawing/db/OdDbEntity.h"

// A paper-space viewport. Number 1 is the layout's overall viewport.
class OdDbViewport : public OdDbEntity
{
    ODDB_DECLARE_MEMBERS(OdDbViewport);

public:
    OdDbViewport() = default;

    std::int16_t number() const { return m_number; }
    void setNumber(std::int16_t n);
    OdGePoint3d centerPoint() const { return m_center; }
    void setCenterPoint(const OdGePoint3d& p);
    double width() const { return m_width; }
    void setWidth(double w);
    double height() const { return m_height; }
    void setHeight(double h);
    OdGePoint2d viewCenter() const { return m_viewCenter; }
    void setViewCenter(const OdGePoint2d& p);
    double viewHeight() const { return m_viewHeight; }
    void setViewHeight(double h);
    OdGeVector3d viewDirection() const { return m_viewDirection; }
    void setViewDirection(const OdGeVector3d& v);
    OdGePoint3d viewTarget() const { return m_target; }
    void setViewTarget(const OdGePoint3d& p);
    double twistAngle() const { return m_twist.radians(); }
    void setTwistAngle(double a);

    OdResult getGeomExtents(OdGeExtents3d& extents) const override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
    std::int16_t m_number = 1;
    OdGePoint3d m_center{0, 0, 0};
    double m_width = 12.0;
    double m_height = 9.0;
    OdGePoint2d m_viewCenter{0, 0};
    double m_viewHeight = 9.0;
    OdGeVector3d m_viewDirection{0, 0, 1};
    OdGePoint3d m_target{0, 0, 0};
    DxfAngle m_twist;
    std::int32_t m_status = 32864;
    // The viewport's groups as filed by the drawing that was read (frozen
    // layers, clipping and the rest), written back with the typed fields
    // patched in.
    DxfItemList m_filed;
};
using OdDbViewportPtr = OdSmartPtr<OdDbViewport>;

// The overall viewport of a paper layout: the whole sheet from the origin to
// `paperLimits`, showing it at full size.
OdDbViewportPtr oddbOverallViewport(const OdGePoint2d& paperLimits);
