#pragma once

#include "platform/drawing/OdArray.h"
#include "platform/drawing/OdCmColor.h"
#include "platform/drawing/OdGeExtents3d.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/db/OdDbEnums.h"
#include "platform/drawing/db/OdDbFullSubentPath.h"
#include "platform/drawing/db/OdDbObject.h"

#include <vector>

class OdGePlane;
struct CurvePiece;
class OdDbEntity;
using OdGePoint3dArray = OdArray<OdGePoint3d>;

// A drawing entity: the properties every entity has (layer, colour,
// linetype, linetype scale, line weight, visibility) and the geometric
// operations every entity answers.
class OdDbEntity : public OdDbObject
{
    ODRX_DECLARE_MEMBERS(OdDbEntity);

public:
    // Layer, linetype, colour, linetype scale and line weight from the
    // database's current values (CLAYER, CELTYPE, CECOLOR, CELTSCALE,
    // CELWEIGHT); `db` null means the entity's own database.
    void setDatabaseDefaults(OdDbDatabase* db = nullptr, bool doSubents = false);
    void setPropertiesFrom(const OdDbEntity* other, bool doSubents = true);

    OdDbObjectId layerId() const { return m_layerId; }
    OdString layer() const;
    OdResult setLayer(OdDbObjectId layerId, bool doSubents = true, bool allowHiddenLayer = false);
    // A name that is no layer of the database answers eKeyNotFound.
    OdResult setLayer(const OdString& layerName, bool doSubents = true, bool allowHiddenLayer = false);

    // The index colour; for a true colour its nearest index, as files give
    // it beside the RGB for readers that know indexes only.
    std::int16_t colorIndex() const { return m_color; }
    // 0 ByBlock, 1..255, 256 ByLayer; others answer eInvalidInput. An index
    // replaces a true colour.
    OdResult setColorIndex(std::int16_t color, bool doSubents = true);
    // The colour with its method: a true colour (24-bit RGB, filed as group
    // 420) or the index.
    OdCmEntityColor entityColor() const;
    // A true colour keeps its RGB; the other methods give their index.
    OdResult setColor(const OdCmColor& color, bool doSubents = true);
    bool hasTrueColor() const;

    OdDbObjectId linetypeId() const { return m_linetypeId; }
    OdString linetype() const;
    OdResult setLinetype(OdDbObjectId linetypeId, bool doSubents = true);
    OdResult setLinetype(const OdString& name, bool doSubents = true);
    double linetypeScale() const;
    OdResult setLinetypeScale(double scale, bool doSubents = true);
    OdDb::LineWeight lineWeight() const;
    OdResult setLineWeight(OdDb::LineWeight weight, bool doSubents = true);
    bool visibility() const { return !classFlag(); }
    OdResult setVisibility(bool visible, bool doSubents = true);
    OdString plotStyleName() const;
    OdResult setPlotStyleName(const OdString& name, bool doSubents = true);

    // The entity's box; eNullExtents when it has no geometry.
    virtual OdResult getGeomExtents(OdGeExtents3d& extents) const;
    // eNotApplicable when the entity cannot take the transform (a circle
    // under a non-uniform scale answers 4 and the caller explodes instead).
    virtual OdResult transformBy(const OdGeMatrix3d& transform);
    virtual bool isPlanar() const { return true; }
    // The entity's pieces appended to `entitySet`: an applicable explode
    // overrule decides first, else subExplode; eNotApplicable when the entity
    // does not explode.
    OdResult explode(OdArray<OdRxObjectPtr>& entitySet) const;
    virtual OdResult subExplode(OdArray<OdRxObjectPtr>& entitySet) const;

    // The entity as straight and circular pieces in world coordinates, in
    // order along it; false for an entity that is no curve.
    virtual bool getCurvePieces(std::vector<CurvePiece>& pieces) const;
    // Where this entity meets another, each taken as far as `type` extends it
    // (an extended line is endless, an extended arc its whole circle; a
    // polyline extends its first and last segment). A marker above 0 limits
    // a polyline to that edge. Points are appended; eOk also when none.
    virtual OdResult intersectWith(const OdDbEntity* other, OdDb::Intersect type, OdGePoint3dArray& points,
                                   OdGsMarker thisMarker = 0, OdGsMarker otherMarker = 0) const;
    // The same seen along the plane's normal: where the projections onto the
    // plane cross, given as points of this entity.
    virtual OdResult intersectWith(const OdDbEntity* other, OdDb::Intersect type, const OdGePlane& projection,
                                   OdGePoint3dArray& points, OdGsMarker thisMarker = 0,
                                   OdGsMarker otherMarker = 0) const;
    // The entity's snap points of one mode near `pick` (perpendicular and
    // tangent from `last`), appended to `points`.
    virtual OdResult getOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick,
                                    const OdGePoint3d& last, const OdGeMatrix3d& worldToEye,
                                    OdGePoint3dArray& points) const;
    // A non-resident entity for the sub-entity the path names (a polyline's
    // edge as a line or an arc); null when there is none.
    virtual OdSmartPtr<OdDbEntity> subentPtr(const OdDbFullSubentPath& path) const;

    // Complex entities (block references with attributes, the old-style
    // polylines) own sub-entities that files carry right after them, closed by
    // a sequence end. subentityIds answers them in file order, the sequence
    // end last; simple entities answer none.
    virtual std::vector<OdDbObjectId> subentityIds() const { return {}; }
    // Whether the file said sub-entities follow this entity.
    virtual bool expectsSubentities() const { return false; }
    // Takes a resident sub-entity read after this entity (a sequence end
    // closes the list); false when this entity owns none of its kind.
    virtual bool appendSubentity(OdDbEntity* subentity);

    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    OdDbEntity();
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;
    // The groups every entity files: layer, linetype, colour, lineweight,
    // linetype scale and visibility.
    static bool isCommonEntityCode(int code)
    {
        return code == 8 || code == 6 || code == 62 || code == 420 || code == 370 || code == 48 || code == 60;
    }
    void subCollectReferences(std::vector<OdDbObjectId>& ids) const override;
    // The space and layout a data list names, (67 . 0) and (410 . "Model"):
    // a file tells them by where the entity is written.
    void dxfOutSpaceAndLayout(OdDbDxfFiler* filer) const;

private:
    // The linetype scale and plot style name live in the object's extras
    // while they differ from their defaults (1 and none).
    void keepLinetypeScale(double scale);
    void keepPlotStyleName(const OdString& name);
    // Any line weight a file gives is kept as it came: the usual ones in a
    // byte here, the rest in the extras.
    void keepLineWeight(std::int16_t weight);
    // A true colour lives in the extras: few entities of a drawing have one.
    void keepTrueColor(std::uint32_t packed);

    // The small members first: they fill the room after the object's own, so
    // an entity's common part takes 32 bytes. The invisibility is the
    // object's class flag.
    static constexpr int kLineWeightBias = 3; // the lowest weight, ByLwDefault, is -3
    static constexpr std::uint8_t kLineWeightInExtras = 0xFF;
    std::uint8_t m_lineWeightCode = OdDb::kLnWtByLayer + kLineWeightBias;
    std::int16_t m_color = 256;
    OdDbCompactId m_layerId;
    OdDbCompactId m_linetypeId;
};
using OdDbEntityPtr = OdSmartPtr<OdDbEntity>;

// True when a matrix scales alike along every axis (no shear either).
bool oddbIsUniformScale(const OdGeMatrix3d& m);
