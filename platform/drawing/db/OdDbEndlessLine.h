#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/db/OdDbCurve.h"

// What a ray and a construction line share: a base point and a unit direction,
// filed under their own subclass marker. Endless, so neither has a box of its
// own: the drawing's extents leave them out unless a box is asked for. As a
// curve the parameter is the distance from the base point.
class OdDbEndlessLine : public OdDbCurve
{
public:
    OdGePoint3d basePoint() const { return m_basePoint; }
    void setBasePoint(const OdGePoint3d& p);
    OdGeVector3d unitDir() const { return m_unitDir; }
    // Kept as a unit vector; a zero direction is refused.
    void setUnitDir(const OdGeVector3d& direction);

    OdResult getGeomExtents(OdGeExtents3d& extents) const override;
    OdResult transformBy(const OdGeMatrix3d& transform) override;
    // A ray ends at its base point; neither has a middle. The nearest point is
    // the nearest as seen through `worldToEye`.
    OdResult getOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick, const OdGePoint3d& last,
                            const OdGeMatrix3d& worldToEye, OdGePoint3dArray& points) const override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    OdDbEndlessLine(const char16_t* subclassMarker, bool bothWays)
        : m_subclassMarker(subclassMarker), m_bothWays(bothWays)
    {}
    // One unit along the direction, without ends (a ray keeps its start).
    std::vector<CurvePiece> curvePieces() const override;
    double pieceStartParam(std::size_t) const override { return 0.0; }
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
    // The parameter of the point on the line nearest `given` as seen.
    double seenParam(const OdGePoint3d& given, const OdGeMatrix3d& worldToEye) const;

    const char16_t* m_subclassMarker;
    bool m_bothWays;
    OdGePoint3d m_basePoint{0, 0, 0};
    OdGeVector3d m_unitDir{1, 0, 0};
};
