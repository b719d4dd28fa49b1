#pragma once

#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/db/DxfAngle.h"
#include "platform/drawing/db/OdDbEntity.h"

#include <array>
#include <vector>

// A dimension (DIMENSION): its defining points, text and style, and the
// block that holds its picture. The seven kinds differ in the points they
// use, their subclass markers and the type in the low bits of group 70;
// reading a file chooses the class by that type.
class OdDbDimension : public OdDbEntity
{
    ODRX_DECLARE_MEMBERS(OdDbDimension);

public:
    // The class of a dimension whose group 70 is `flags`; null for a type
    // above 6.
    static OdRxClass* classForFlags(std::int16_t flags);
    // 0 rotated, 1 aligned, 2 angular by two lines, 3 diameter, 4 radius,
    // 5 angular by three points, 6 ordinate.
    virtual int dimensionType() const = 0;

    // The anonymous block that draws the dimension (group 2).
    OdDbObjectId dimBlockId() const { return m_blockId; }
    void setDimBlockId(OdDbObjectId blockId);
    // Copies of the lines, arrows and text its block holds.
    OdResult subExplode(OdArray<OdRxObjectPtr>& entitySet) const override;
    OdDbObjectId dimensionStyle() const { return m_styleId; }
    void setDimensionStyle(OdDbObjectId styleId);
    OdString dimensionText() const { return m_text; }
    void setDimensionText(const OdString& text);
    OdGePoint3d textPosition() const { return m_textPosition; }
    void setTextPosition(const OdGePoint3d& p);
    // The measured value the file carries (group 42); the program does not
    // measure again.
    double measurement() const { return m_measurement; }
    // The text's direction from the drawing's X axis, counter-clockwise
    // (group 53); 0 is the default placement.
    double textRotation() const { return m_textRotation.radians(); }
    void setTextRotation(double radians);
    // Group 10, and groups 13 to 16 (index 0 to 3) where the kind uses them.
    OdGePoint3d definitionPoint() const { return m_definitionPoint; }
    void setDefinitionPoint(const OdGePoint3d& p);
    OdGePoint3d point(int index) const { return m_points.at(static_cast<std::size_t>(index)); }
    void setPoint(int index, const OdGePoint3d& p);
    // The flags of group 70 above the type (32 own block, 64 ordinate along
    // X, 128 text moved by the user).
    std::int16_t flags() const { return m_flags; }
    OdGeVector3d normal() const { return m_normal; }

    OdResult getGeomExtents(OdGeExtents3d& extents) const override;
    // Takes the picture along: a resident dimension, after giving itself a
    // copy of the block when another entity names it, has its picture drawn
    // anew from its moved points by the host's OdDbDimensionRecomputePE, or
    // else transforms its block's entities. An unresident one (a copy not
    // yet added) keeps the transform for the picture it gets when it is
    // added. Fails when the picture could not follow.
    OdResult transformBy(const OdGeMatrix3d& transform) override;
    // The points a stretch may move: the definition point (group 10), the
    // points of groups 13 on that the kind uses, and the text position.
    void getStretchPoints(std::vector<OdGePoint3d>& points) const;
    // Moves the points of getStretchPoints at `indices` by `offset` and
    // measures and draws the dimension again (see transformBy); fails for
    // an index out of range, the dimension unchanged.
    OdResult moveStretchPointsAt(const std::vector<int>& indices, const OdGeVector3d& offset);
    // Called once the dimension is added to a block: a copy that names the
    // picture of another entity gets a picture block of its own, placed as
    // the copy was moved meanwhile.
    void takeOwnPicture();
    // What was done to the dimension while unresident that its picture block
    // has not followed yet: the picture is drawn through it.
    const OdGeMatrix3d& pictureMove() const { return m_pictureMove; }
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    OdDbDimension() = default;
    // How many of groups 13 to 16 the kind uses.
    virtual int pointCount() const = 0;
    // The kind's own subclass data, after the common dimension groups.
    virtual void dxfOutKindFields(OdDbDxfFiler* filer) const = 0;
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;
    void subCollectReferences(std::vector<OdDbObjectId>& ids) const override;

    std::array<OdGePoint3d, 4> m_points{};
    double m_leaderLength = 0.0; // 40: diameter and radius
    DxfAngle m_rotation;         // 50: rotated
    DxfAngle m_oblique;          // 52: rotated and aligned

private:
    // Whether an entity other than this one names the picture block.
    bool pictureShared() const;
    // Points this dimension at a copy of its picture block of its own.
    bool copyPicture();
    // Transforms the entities of the picture block; false when one refused.
    bool transformPicture(const OdGeMatrix3d& transform);
    // Measures again and redraws the picture through the host's
    // OdDbDimensionRecomputePE; false when none is attached or it failed.
    bool remeasure();

    OdDbObjectId m_blockId;
    OdDbObjectId m_styleId;
    // What was done to an unresident dimension since its picture was placed
    // (not filed: the picture follows once the dimension is added).
    OdGeMatrix3d m_pictureMove;
    bool m_pictureMoved = false;
    OdGePoint3d m_definitionPoint{0, 0, 0};
    OdGePoint3d m_textPosition{0, 0, 0};
    std::int16_t m_flags = 0;
    std::int16_t m_attachment = 5;
    std::int16_t m_lineSpacingStyle = 1;
    double m_lineSpacingFactor = 1.0;
    double m_measurement = 0.0;
    OdString m_text;
    DxfAngle m_textRotation;
    DxfAngle m_horizontalRotation;
    OdGeVector3d m_normal{0, 0, 1};
};
using OdDbDimensionPtr = OdSmartPtr<OdDbDimension>;

// The seven kinds. Each declares its type, the points it uses and how it
// files its own subclass.
#define ORVEL_DIMENSION_KIND(ClassName)                                                                                \
    class ClassName : public OdDbDimension                                                                             \
    {                                                                                                                  \
        ODDB_DECLARE_MEMBERS(ClassName);                                                                               \
                                                                                                                       \
    public:                                                                                                            \
        ClassName() = default;                                                                                         \
        int dimensionType() const override;                                                                            \
                                                                                                                       \
    protected:                                                                                                         \
        int pointCount() const override;                                                                               \
        void dxfOutKindFields(OdDbDxfFiler* filer) const override;                                                     \
    };

ORVEL_DIMENSION_KIND(OdDbRotatedDimension)
ORVEL_DIMENSION_KIND(OdDbAlignedDimension)
ORVEL_DIMENSION_KIND(OdDb2LineAngularDimension)
ORVEL_DIMENSION_KIND(OdDbDiametricDimension)
ORVEL_DIMENSION_KIND(OdDbRadialDimension)
ORVEL_DIMENSION_KIND(OdDb3PointAngularDimension)
ORVEL_DIMENSION_KIND(OdDbOrdinateDimension)

#undef ORVEL_DIMENSION_KIND
