/*
 * Implements the dimension entity: its points, angles and style, its DXF form, and the anonymous
 * block that holds its drawn picture. The base class does the shared work and asks each kind for
 * its type number, its point count and its own DXF groups. Moving a resident dimension must also
 * move its picture, so the block is first copied when something else uses it, then redrawn or
 * transformed. A dimension not yet in a database can only record the move, and takeOwnPicture
 * applies it later.
 */
#include "platform/drawing/db/OdDbDimension.h"

#include <cmath>

#include "platform/drawing/OdGeExtents3d.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDimensionRecomputePE.h"
#include "platform/drawing/db/OdDbDxfFiler.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/SymbolRecordReference.h"

// The seven concrete kinds share the record name DIMENSION, so the name cannot tell them apart;
// classForFlags chooses the class from group 70.
ODDB_NO_CONS_DEFINE_MEMBERS(OdDbDimension, OdDbEntity)
ODDB_DEFINE_MEMBERS(OdDbRotatedDimension, OdDbDimension, "DIMENSION")
ODDB_DEFINE_MEMBERS(OdDbAlignedDimension, OdDbDimension, "DIMENSION")
ODDB_DEFINE_MEMBERS(OdDb2LineAngularDimension, OdDbDimension, "DIMENSION")
ODDB_DEFINE_MEMBERS(OdDbDiametricDimension, OdDbDimension, "DIMENSION")
ODDB_DEFINE_MEMBERS(OdDbRadialDimension, OdDbDimension, "DIMENSION")
ODDB_DEFINE_MEMBERS(OdDb3PointAngularDimension, OdDbDimension, "DIMENSION")
ODDB_DEFINE_MEMBERS(OdDbOrdinateDimension, OdDbDimension, "DIMENSION")

namespace {

// The type occupies the low bits of group 70; the flags above it are kept.
constexpr std::int16_t kDimensionTypeBits = 0x0F;

// A picture block the dimension may carry along: not a layout's, not an
// external reference's.
OdDbBlockTableRecordPtr CarriedPictureBlock(OdDbObjectId id, OdDb::OpenMode mode)
{
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject(mode));
    // Null covers a missing block as well as a forbidden one, and callers use it as their test for
    // having no picture to change.
    if (block.isNull() || block->isLayout() || block->isFromExternalReference())
        return OdDbBlockTableRecordPtr();
    return block;
}

// A new, unresident copy of `entity` for the block `into`, with copies of
// the sub-entities it owns (an insert's attributes, a polyline's vertices).
void AppendPictureEntityCopy(OdDbDatabase* db, OdDbBlockTableRecord* into, const OdDbEntity* entity)
{
    OdDbEntityPtr copy = OdDbEntity::cast(entity->clone());
    if (copy.isNull())
        return;
    // The copy is appended first because its id is the owner given to each sub-entity copy below.
    const OdDbObjectId copyId = into->appendOdDbEntity(copy.get());
    for (OdDbObjectId subId : entity->subentityIds()) {
        OdDbEntityPtr sub = OdDbEntity::cast(subId.openObject());
        OdDbEntityPtr subCopy = sub.isNull() ? OdDbEntityPtr() : OdDbEntity::cast(sub->clone());
        if (subCopy.isNull())
            continue;
        db->addOdDbObject(subCopy.get(), copyId);
        copy->appendSubentity(subCopy.get());
    }
}

// Whether the transform only shifts: no turn, scale or mirror.
bool OnlyShifts(const OdGeMatrix3d& transform)
{
    // Compares only the 3 by 3 part, exactly and without tolerance: the translation is ignored,
    // the identity counts as a shift, and a tiny rounding error counts as a turn.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (transform(row, column) != (row == column ? 1.0 : 0.0))
                return false;
    return true;
}

// The direction `radians` takes once turned by `transform`, in the plan.
double TurnedAngle(const OdGeMatrix3d& transform, double radians)
{
    // A quarter turn takes angle 0, the direction (1, 0), to (0, 1), and atan2 gives pi/2. A
    // mirror that negates x takes 30 degrees to 150. The result lies between -pi and pi.
    const OdGeVector3d turned = transform.transformVector(OdGeVector3d(std::cos(radians), std::sin(radians), 0));
    // A direction turned to stand upright on the plan has no angle there, so the old one is kept.
    if (std::fabs(turned.x) + std::fabs(turned.y) <= 0)
        return radians;
    return std::atan2(turned.y, turned.x);
}

} // namespace

OdRxClass* OdDbDimension::classForFlags(std::int16_t flags)
{
    // With group 70 at 161, the mask leaves 1 and the aligned class is chosen. Values 7 to 15 name
    // no class here and give null.
    switch (flags & kDimensionTypeBits) {
    case 0:
        return OdDbRotatedDimension::desc();
    case 1:
        return OdDbAlignedDimension::desc();
    case 2:
        return OdDb2LineAngularDimension::desc();
    case 3:
        return OdDbDiametricDimension::desc();
    case 4:
        return OdDbRadialDimension::desc();
    case 5:
        return OdDb3PointAngularDimension::desc();
    case 6:
        return OdDbOrdinateDimension::desc();
    default:
        return nullptr;
    }
}

void OdDbDimension::setDimBlockId(OdDbObjectId blockId)
{
    assertWriteEnabled(true);
    m_blockId = blockId;
}

void OdDbDimension::setDimensionStyle(OdDbObjectId styleId)
{
    assertWriteEnabled(true);
    m_styleId = styleId;
}

void OdDbDimension::setDimensionText(const OdString& text)
{
    assertWriteEnabled(true);
    m_text = text;
}

void OdDbDimension::setTextPosition(const OdGePoint3d& p)
{
    assertWriteEnabled(true);
    m_textPosition = p;
}

void OdDbDimension::setTextRotation(double radians)
{
    assertWriteEnabled(true);
    m_textRotation.setRadians(radians);
}

void OdDbDimension::setDefinitionPoint(const OdGePoint3d& p)
{
    assertWriteEnabled(true);
    m_definitionPoint = p;
}

void OdDbDimension::setPoint(int index, const OdGePoint3d& p)
{
    assertWriteEnabled(true);
    // The index is not compared with pointCount(). A negative one becomes a huge unsigned value,
    // so at() throws for it as for one past the end.
    m_points.at(static_cast<std::size_t>(index)) = p;
}

OdResult OdDbDimension::getGeomExtents(OdGeExtents3d& extents) const
{
    // The defining points and the text position bound what the dimension
    // measures and where it writes.
    extents = OdGeExtents3d(m_definitionPoint, m_definitionPoint);
    extents.addPoint(m_textPosition);
    // Slots past pointCount() do not belong to this kind and would stretch the box.
    for (int i = 0; i < pointCount(); ++i)
        extents.addPoint(m_points[static_cast<std::size_t>(i)]);
    return eOk;
}

// Looks through the entities of every block for another dimension or an insert that refers to the
// same picture block. The cost grows with the whole drawing, though the search stops at the first
// user found.
bool OdDbDimension::pictureShared() const
{
    OdDbDatabase* db = database();
    if (!db || m_blockId.isNull())
        return false;
    const OdDbObjectId self = objectId();
    OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject());
    if (blocks.isNull())
        return false;
    for (OdDbObjectIteratorPtr b = blocks->newIterator(); !b->done(); b->step()) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(b->objectId().openObject());
        if (block.isNull())
            continue;
        for (OdDbObjectId id : block->entityIds()) {
            // The dimension itself and erased entities do not count as users.
            if (id == self || id.isErased())
                continue;
            OdDbObjectPtr object = id.openObject();
            if (const OdDbDimension* other = OdDbDimension::cast(object).get()) {
                if (other->m_blockId == m_blockId)
                    return true;
            } else if (const OdDbBlockReference* reference = OdDbBlockReference::cast(object).get()) {
                if (reference->blockTableRecord() == m_blockId)
                    return true;
            }
        }
    }
    return false;
}

bool OdDbDimension::copyPicture()
{
    OdDbDatabase* db = database();
    OdDbBlockTableRecordPtr source = CarriedPictureBlock(m_blockId, OdDb::kForRead);
    OdDbBlockTablePtr blocks =
        db ? OdDbBlockTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite)) : OdDbBlockTablePtr();
    // Fails before anything is created, so the dimension still points at the old block.
    if (source.isNull() || blocks.isNull())
        return false;
    // Anonymous like the block it copies, under the first free name of its kind.
    OdString name;
    // The empty name forces the first round, which tries *D1. If *D1 and *D2 are taken, the loop
    // ends with *D3.
    for (int n = 1; name.isEmpty() || blocks->has(name); ++n)
        name = OdString(QStringLiteral("*D%1").arg(n));
    OdDbBlockTableRecordPtr copy = OdDbBlockTableRecord::createObject();
    copy->setName(name);
    copy->setOrigin(source->origin());
    // Bit 1 marks an anonymous block; the source's other flags are kept, so 2 becomes 3.
    copy->setBlockFlags(static_cast<std::int16_t>(source->blockFlags() | 1));
    // The block joins the table before it is filled, so that entities are appended to a resident
    // block.
    const OdDbObjectId copyId = blocks->add(copy.get());
    for (OdDbObjectIteratorPtr it = source->newIterator(); !it->done(); it->step())
        if (OdDbEntityPtr entity = OdDbEntity::cast(it->entity()); !entity.isNull())
            AppendPictureEntityCopy(db, copy.get(), entity.get());
    assertWriteEnabled(true);
    // The dimension switches over only once the copy is filled. The source block is left unchanged
    // for its other users.
    m_blockId = copyId;
    return true;
}

bool OdDbDimension::transformPicture(const OdGeMatrix3d& transform)
{
    OdDbBlockTableRecordPtr block = CarriedPictureBlock(m_blockId, OdDb::kForRead);
    if (block.isNull())
        return true; // no picture to carry
    bool all = true;
    for (OdDbObjectId id : block->entityIds()) {
        if (id.isErased())
            continue;
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
        // One refusal does not stop the loop: the remaining entities are still transformed, and
        // the answer is false. Nothing already moved is put back.
        if (!entity.isNull() && entity->transformBy(transform) != eOk)
            all = false;
    }
    return all;
}

// Gives the dimension a picture block no one else uses and settles the move that transformBy
// recorded while it was outside a database. It does nothing until the dimension is resident, open
// for write and has a picture, and a recorded move stays pending until then.
void OdDbDimension::takeOwnPicture()
{
    if (isNewObject() || !isWriteEnabled() || CarriedPictureBlock(m_blockId, OdDb::kForRead).isNull())
        return;
    // If the shared block cannot be copied, it is left alone, since moving it would move the
    // picture of its other users.
    if (pictureShared() && !copyPicture())
        return;
    if (m_pictureMoved) {
        assertWriteEnabled(true);
        // A pure shift moves the picture as drawn. Any other move asks for a redraw first and
        // transforms the old entities only when that fails.
        if (OnlyShifts(m_pictureMove) || !remeasure())
            transformPicture(m_pictureMove);
        // Clearing the record keeps a second call from applying the same move twice.
        m_pictureMoved = false;
        m_pictureMove = OdGeMatrix3d();
    }
}

bool OdDbDimension::remeasure()
{
    // Redrawing is left to a protocol extension found for this object; without one the answer is
    // false and callers fall back.
    OdDbDimensionRecomputePEPtr recompute = OdDbDimensionRecomputePE::cast(this);
    return !recompute.isNull() && recompute->recomputeDimBlock(this);
}

OdResult OdDbDimension::transformBy(const OdGeMatrix3d& transform)
{
    assertWriteEnabled(true);
    const bool resident = !isNewObject() && database();
    if (!resident) {
        // The new transform goes on the left so that it acts after the earlier ones. A shift by
        // (1, 0, 0) and then a quarter turn about z take the origin to (0, 1, 0); the other order
        // would leave it at (1, 0, 0).
        m_pictureMove = transform * m_pictureMove;
        m_pictureMoved = true;
    }
    // Decided before the points change. It is false for a dimension outside a database, whose
    // picture waits for takeOwnPicture.
    const bool carried = resident && !CarriedPictureBlock(m_blockId, OdDb::kForRead).isNull();
    // Without a copy of its own, changing the picture would change the others'.
    const bool ownPicture = carried && (!pictureShared() || copyPicture());
    m_definitionPoint = transform.transformPoint(m_definitionPoint);
    m_textPosition = transform.transformPoint(m_textPosition);
    for (OdGePoint3d& p : m_points)
        p = transform.transformPoint(p);
    // Scaling changes the normal's length, so it is made a unit vector again; a transform that
    // flattens it to zero leaves the old normal.
    const OdGeVector3d n = transform.transformVector(m_normal);
    if (!n.isZeroLength())
        m_normal = n.normal();
    // The directions the dimension files turn with it.
    m_rotation.setRadians(TurnedAngle(transform, m_rotation.radians()));
    // Zero stays zero, so text without a rotation of its own does not gain one from the turn.
    if (m_textRotation.radians() != 0)
        m_textRotation.setRadians(TurnedAngle(transform, m_textRotation.radians()));
    if (!carried)
        return eOk;
    // A shift changes no measure and keeps the picture as it was drawn (a
    // peer's too); anything else is measured and drawn again where the host
    // can, else the old picture follows as it is.
    const bool pictureFollowed = ownPicture && ((!OnlyShifts(transform) && remeasure()) || transformPicture(transform));
    // The points and angles have changed by now in either case; eNotApplicable tells only that the
    // picture did not follow.
    return pictureFollowed ? eOk : eNotApplicable;
}

void OdDbDimension::getStretchPoints(std::vector<OdGePoint3d>& points) const
{
    // The order is a contract with moveStretchPointsAt: the definition point, the kind's own
    // points, then the text position. An aligned dimension with 2 points gives 4 entries, with the
    // text at index 3.
    points.clear();
    points.push_back(m_definitionPoint);
    for (int i = 0; i < pointCount(); ++i)
        points.push_back(m_points[static_cast<std::size_t>(i)]);
    points.push_back(m_textPosition);
}

OdResult OdDbDimension::moveStretchPointsAt(const std::vector<int>& indices, const OdGeVector3d& offset)
{
    // Two more than the kind's points, for the definition point in front and the text position at
    // the end.
    const int count = pointCount() + 2;
    // All indices are checked before anything moves, so a bad one leaves the dimension unchanged.
    for (int index : indices)
        if (index < 0 || index >= count)
            return eInvalidIndex;
    assertWriteEnabled(true);
    const bool resident = !isNewObject() && database();
    const bool carried = resident && !CarriedPictureBlock(m_blockId, OdDb::kForRead).isNull();
    // The picture is detached from its other users before the points move, because the redraw
    // below rewrites the block.
    const bool ownPicture = carried && (!pictureShared() || copyPicture());
    for (int index : indices) {
        if (index == 0)
            m_definitionPoint += offset;
        else if (index == count - 1) {
            // Text put where the user put it keeps its place when drawn again.
            m_textPosition += offset;
            // Bit 128 of group 70 marks text placed by the user. It is added to the flags already
            // there, so 32 becomes 160.
            m_flags = static_cast<std::int16_t>(m_flags | 128);
        } else
            m_points[static_cast<std::size_t>(index - 1)] += offset;
    }
    if (!carried)
        return eOk;
    // A picture that cannot be drawn again stays where it was drawn.
    return ownPicture && remeasure() ? eOk : eNotApplicable;
}

void OdDbDimension::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbDimension"));
    // Block and style are filed by name, not by handle, and dxfInField looks the names up again in
    // their tables.
    filer->wrName(2, symbolRecordName(m_blockId));
    filer->wrPoint3d(10, m_definitionPoint);
    filer->wrPoint3d(11, m_textPosition);
    // m_flags has its low four bits clear after reading, so the type can be merged in: 160 with
    // type 1 files 161.
    filer->wrInt16(70, static_cast<std::int16_t>(dimensionType() | m_flags));
    filer->wrInt16(71, m_attachment);
    filer->wrInt16(72, m_lineSpacingStyle);
    filer->wrDouble(41, m_lineSpacingFactor);
    filer->wrDouble(42, m_measurement);
    filer->wrString(1, m_text);
    filer->wrAngle(53, m_textRotation.degrees());
    filer->wrAngle(51, m_horizontalRotation.degrees());
    filer->wrVector3d(210, m_normal);
    if (!m_styleId.isNull())
        filer->wrName(3, symbolRecordName(m_styleId));
    // The kind's groups come last, under subclass markers of their own.
    dxfOutKindFields(filer);
}

bool OdDbDimension::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    // The subclass is not consulted for these codes: one switch reads the groups of every kind,
    // and codes it does not know go to the base class.
    switch (code) {
    case 2:
        m_blockId = dxfReadSymbolRecordId(filer, &OdDbDatabase::getBlockTableId);
        return true;
    case 3:
        m_styleId = dxfReadSymbolRecordId(filer, &OdDbDatabase::getDimStyleTableId);
        return true;
    case 10:
        m_definitionPoint = filer->rdPoint3d();
        return true;
    case 11:
        m_textPosition = filer->rdPoint3d();
        return true;
    case 13:
    case 14:
    case 15:
    case 16:
        // Group 13 fills slot 0 and group 16 slot 3. The kinds must write each slot under the
        // matching code for a point to come back where it was.
        m_points[static_cast<std::size_t>(code - 13)] = filer->rdPoint3d();
        return true;
    case 70:
        // Drops the type and keeps the flags, so 161 leaves 160. The type is not stored, because
        // dimensionType() answers it from the class.
        m_flags = static_cast<std::int16_t>(filer->rdInt16() & ~kDimensionTypeBits);
        return true;
    case 71:
        m_attachment = filer->rdInt16();
        return true;
    case 72:
        m_lineSpacingStyle = filer->rdInt16();
        return true;
    case 41:
        m_lineSpacingFactor = filer->rdDouble();
        return true;
    case 42:
        m_measurement = filer->rdDouble();
        return true;
    case 40:
        m_leaderLength = filer->rdDouble();
        return true;
    case 1:
        m_text = filer->rdString();
        return true;
    case 53:
        m_textRotation.setDegrees(filer->rdAngle());
        return true;
    case 51:
        m_horizontalRotation.setDegrees(filer->rdAngle());
        return true;
    case 50:
        // Read for any kind, but an aligned dimension works out the angle it files from its
        // points.
        m_rotation.setDegrees(filer->rdAngle());
        return true;
    case 52:
        m_oblique.setDegrees(filer->rdAngle());
        return true;
    case 210:
        m_normal = filer->rdExtrusion();
        return true;
    default:
        return OdDbEntity::dxfInField(filer, code, subclass);
    }
}

void OdDbDimension::subCollectReferences(std::vector<OdDbObjectId>& ids) const
{
    OdDbEntity::subCollectReferences(ids);
    // Reports the picture block and the style as references of this entity, leaving out null ids.
    for (const OdDbObjectId& id : {m_blockId, m_styleId})
        if (!id.isNull())
            ids.push_back(id);
}

// ---------------------------------------------------------------- the kinds

int OdDbRotatedDimension::dimensionType() const
{
    // Each kind's number must agree with its case in classForFlags, or a filed dimension would be
    // read back as another class.
    return 0;
}
int OdDbRotatedDimension::pointCount() const
{
    // Tells the base class how many leading slots of m_points to bound, list and move for this
    // kind.
    return 2;
}
void OdDbRotatedDimension::dxfOutKindFields(OdDbDxfFiler* filer) const
{
    // A rotated dimension is filed as an aligned one with an angle: the data stands under the
    // aligned marker, and its own marker follows with nothing after it.
    filer->wrSubclassMarker(OdString(u"AcDbAlignedDimension"));
    filer->wrPoint3d(13, m_points[0]);
    filer->wrPoint3d(14, m_points[1]);
    filer->wrAngle(50, m_rotation.degrees());
    filer->wrAngle(52, m_oblique.degrees());
    filer->wrSubclassMarker(OdString(u"AcDbRotatedDimension"));
}

int OdDbAlignedDimension::dimensionType() const
{
    return 1;
}
int OdDbAlignedDimension::pointCount() const
{
    return 2;
}
void OdDbAlignedDimension::dxfOutKindFields(OdDbDxfFiler* filer) const
{
    filer->wrSubclassMarker(OdString(u"AcDbAlignedDimension"));
    filer->wrPoint3d(13, m_points[0]);
    filer->wrPoint3d(14, m_points[1]);
    // Readers that measure every linear dimension along its angle find it
    // here: the direction from the first origin to the second, as the
    // points stand wherever the dimension was moved or turned.
    const OdGeVector3d along = m_points[1] - m_points[0];
    // Origins that coincide in plan have no direction, so the angle is left out. From (0, 0) to
    // (3, 3) it is 45 degrees.
    if (along.x != 0 || along.y != 0)
        filer->wrAngle(50, std::atan2(along.y, along.x) * 180.0 / 3.14159265358979323846);
    filer->wrAngle(52, m_oblique.degrees());
}

int OdDb2LineAngularDimension::dimensionType() const
{
    return 2;
}
int OdDb2LineAngularDimension::pointCount() const
{
    return 4;
}
void OdDb2LineAngularDimension::dxfOutKindFields(OdDbDxfFiler* filer) const
{
    filer->wrSubclassMarker(OdString(u"AcDb2LineAngularDimension"));
    // Slots 0 to 3 go out as groups 13 to 16, the codes dxfInField maps back by subtracting 13.
    for (int i = 0; i < 4; ++i)
        filer->wrPoint3d(13 + i, m_points[static_cast<std::size_t>(i)]);
}

int OdDbDiametricDimension::dimensionType() const
{
    return 3;
}
int OdDbDiametricDimension::pointCount() const
{
    // The count reaches slot 2, which holds the point filed as group 15.
    return 3;
}
void OdDbDiametricDimension::dxfOutKindFields(OdDbDxfFiler* filer) const
{
    filer->wrSubclassMarker(OdString(u"AcDbDiametricDimension"));
    // Slot 2 goes with group 15 because the reader stores that code at 15 - 13 = 2.
    filer->wrPoint3d(15, m_points[2]);
    filer->wrDouble(40, m_leaderLength);
}

int OdDbRadialDimension::dimensionType() const
{
    return 4;
}
int OdDbRadialDimension::pointCount() const
{
    return 3;
}
void OdDbRadialDimension::dxfOutKindFields(OdDbDxfFiler* filer) const
{
    filer->wrSubclassMarker(OdString(u"AcDbRadialDimension"));
    // Uses the same slot and codes as the diametric kind; the subclass marker and the type in
    // group 70 tell the two apart.
    filer->wrPoint3d(15, m_points[2]);
    filer->wrDouble(40, m_leaderLength);
}

int OdDb3PointAngularDimension::dimensionType() const
{
    return 5;
}
int OdDb3PointAngularDimension::pointCount() const
{
    return 3;
}
void OdDb3PointAngularDimension::dxfOutKindFields(OdDbDxfFiler* filer) const
{
    filer->wrSubclassMarker(OdString(u"AcDb3PointAngularDimension"));
    // Files groups 13 to 15; the definition point is already out as group 10.
    for (int i = 0; i < 3; ++i)
        filer->wrPoint3d(13 + i, m_points[static_cast<std::size_t>(i)]);
}

int OdDbOrdinateDimension::dimensionType() const
{
    return 6;
}
int OdDbOrdinateDimension::pointCount() const
{
    return 2;
}
void OdDbOrdinateDimension::dxfOutKindFields(OdDbDxfFiler* filer) const
{
    filer->wrSubclassMarker(OdString(u"AcDbOrdinateDimension"));
    // The axis being measured is not filed here: it is bit 64 of group 70, which m_flags carries
    // through reading and writing.
    filer->wrPoint3d(13, m_points[0]);
    filer->wrPoint3d(14, m_points[1]);
}
