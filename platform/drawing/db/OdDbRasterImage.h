#pragma once

#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/db/DxfItem.h"
#include "platform/drawing/db/OdDbEntity.h"

#include <vector>

// A raster image placed in a drawing: its insertion point (the outer corner
// of its first pixel), the vectors of one pixel along its width and height,
// its size in pixels and an optional clip boundary in pixel coordinates (from
// the top left pixel's centre, y growing downwards). The groups of the image
// are filed back as they were read, with the geometry as it now is.
class OdDbRasterImage : public OdDbEntity
{
    ODDB_DECLARE_MEMBERS(OdDbRasterImage);

public:
    OdDbRasterImage() = default;

    OdGePoint3d origin() const { return m_origin; }
    OdGeVector3d uPixel() const { return m_u; }
    OdGeVector3d vPixel() const { return m_v; }
    OdGePoint2d imageSize() const { return m_size; }
    void setOrientation(const OdGePoint3d& origin, const OdGeVector3d& uPixel, const OdGeVector3d& vPixel);
    void setImageSize(const OdGePoint2d& pixels);
    // Type 1 a rectangle given by two opposite corners, 2 a polygon.
    int clipBoundaryType() const { return m_clipType; }
    const std::vector<OdGePoint2d>& clipBoundary() const { return m_clip; }
    void setClipBoundary(int type, const std::vector<OdGePoint2d>& vertices);

    // The boundary in world coordinates as a closed run of vertices (the first
    // repeated at the end): the clip boundary when there is one, else the
    // image's four corners.
    void getVertices(std::vector<OdGePoint3d>& vertices) const;

    OdResult getGeomExtents(OdGeExtents3d& extents) const override;
    OdResult transformBy(const OdGeMatrix3d& transform) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

private:
    OdGePoint3d m_origin{0, 0, 0};
    OdGeVector3d m_u{1, 0, 0};
    OdGeVector3d m_v{0, 1, 0};
    OdGePoint2d m_size{1, 1};
    int m_clipType = 0;
    std::vector<OdGePoint2d> m_clip;
    DxfItemList m_groups;
};
using OdDbRasterImagePtr = OdSmartPtr<OdDbRasterImage>;

// The definition an image refers to: the image file and its size in pixels.
class OdDbRasterImageDef : public OdDbObject
{
    ODDB_DECLARE_MEMBERS(OdDbRasterImageDef);

public:
    OdString sourceFileName() const { return m_sourceFileName; }
    void setSourceFileName(const OdString& path);
    OdGePoint2d size() const { return m_size; }

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

private:
    OdString m_sourceFileName;
    OdGePoint2d m_size{0, 0};
    DxfItemList m_groups;
};
using OdDbRasterImageDefPtr = OdSmartPtr<OdDbRasterImageDef>;
