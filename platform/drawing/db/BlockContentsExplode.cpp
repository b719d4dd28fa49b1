// What draws a block explodes into copies of the block's entities: a block
// reference's carried by the reference's transform, a dimension's as they
// lie. A circle or an arc under a scale that differs between the axes is no
// circle any more: it becomes the ellipse it is drawn as; a curve that cannot
// take the transform whole is exploded in turn.
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbDimension.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbAttribute.h"
#include "platform/drawing/db/OdDbAttributeDefinition.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEllipse.h"
#include "platform/drawing/db/OdDbMInsertBlock.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <cmath>
#include <numbers>

namespace {

// Deeper than any sound drawing nests curves that must be exploded to move;
// more parts than any sound block holds (a block that holds references to
// itself would otherwise multiply without end).
constexpr int kMostSplits = 8;
constexpr std::size_t kMostParts = 1000000;

// A circle (or an arc from `start` to `end`) under `m`, which the circle's
// own transform refused: a scale that differs along an axis out of the
// circle's plane (a reference scaled 2, 2, 1) leaves it round, and it stays a
// circle or an arc; else it is the ellipse it is drawn as. The images of two
// radii square to each other are conjugate half diameters; the principal
// axes lie at the parameter where their sum is longest.
OdDbEntityPtr CarriedCircle(const OdDbCircle& circle, const OdGeMatrix3d& m, double start, double end, bool whole)
{
    const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(circle.normal());
    const OdGeVector3d u = m.transformVector(toWorld.transformVector(OdGeVector3d(circle.radius(), 0, 0)));
    const OdGeVector3d v = m.transformVector(toWorld.transformVector(OdGeVector3d(0, circle.radius(), 0)));
    double t0 = 0.5 * std::atan2(2.0 * u.dotProduct(v), u.dotProduct(u) - v.dotProduct(v));
    OdGeVector3d major = u * std::cos(t0) + v * std::sin(t0);
    OdGeVector3d minor = v * std::cos(t0) - u * std::sin(t0);
    if (minor.length() > major.length()) {
        t0 += std::numbers::pi / 2.0;
        major = u * std::cos(t0) + v * std::sin(t0);
        minor = v * std::cos(t0) - u * std::sin(t0);
    }
    const OdGeVector3d normal = major.crossProduct(minor);
    if (major.isZeroLength() || normal.isZeroLength())
        return OdDbEntityPtr();
    const OdGePoint3d center = m.transformPoint(circle.center());
    const double ratio = minor.length() / major.length();
    if (ratio >= 1.0 - 1e-12) {
        OdDbCircle* round = nullptr;
        OdDbEntityPtr made;
        if (whole) {
            OdSmartPtr<OdDbCircle> c = OdDbCircle::createObject();
            round = c.get();
            made = c;
        } else {
            // The arc's ends where the transform puts the original's, measured
            // in the new plane; the arc turns about the new normal.
            OdSmartPtr<OdDbArc> arc = OdDbArc::createObject();
            const OdGeMatrix3d toPlane = OdGeMatrix3d::worldToPlane(normal.normal());
            const auto angleOf = [&](double a) {
                const OdGeVector3d d = toPlane.transformVector(u * std::cos(a) + v * std::sin(a));
                return std::atan2(d.y, d.x);
            };
            arc->setStartAngle(angleOf(start));
            arc->setEndAngle(angleOf(end));
            round = arc.get();
            made = arc;
        }
        round->setPropertiesFrom(&circle);
        round->setNormal(normal.normal());
        round->setCenter(center);
        round->setRadius(major.length());
        round->setThickness(circle.thickness() * m.transformVector(circle.normal().normal()).length());
        return made;
    }
    OdSmartPtr<OdDbEllipse> ellipse = OdDbEllipse::createObject();
    ellipse->setPropertiesFrom(&circle);
    ellipse->set(center, normal.normal(), major, ratio, whole ? 0.0 : start - t0,
                 whole ? 2.0 * std::numbers::pi : end - t0);
    return ellipse;
}

// A block reference among the parts, at `index`, copied from `source`: its
// attributes are the source's, carried by `transform` once the part is in
// the drawing (a copy out of the drawing can own none).
struct CarriedReference
{
    std::size_t index;
    OdDbObjectId source;
    OdGeMatrix3d transform;
};

// `entity` carried by `m` into `parts`; false when it cannot be. Block
// references with attributes carried whole are listed in `references`.
bool Carry(const OdDbEntity& entity, const OdGeMatrix3d& m, OdArray<OdRxObjectPtr>& parts, int depth,
           std::vector<CarriedReference>* references)
{
    if (parts.size() >= kMostParts)
        return false;
    OdDbEntityPtr copy = OdDbEntity::cast(entity.clone().get());
    if (copy.isNull())
        return false;
    if (copy->transformBy(m) == eOk) {
        if (const auto* reference = dynamic_cast<const OdDbBlockReference*>(&entity);
            references != nullptr && reference != nullptr && !reference->attributeIds().empty())
            references->push_back({parts.size(), reference->objectId(), m});
        parts.push_back(OdRxObjectPtr(copy.get()));
        return true;
    }
    if (const auto* arc = dynamic_cast<const OdDbArc*>(&entity)) {
        double end = arc->endAngle();
        while (end <= arc->startAngle())
            end += 2.0 * std::numbers::pi;
        copy = CarriedCircle(*arc, m, arc->startAngle(), end, false);
    } else if (const auto* circle = dynamic_cast<const OdDbCircle*>(&entity)) {
        copy = CarriedCircle(*circle, m, 0.0, 2.0 * std::numbers::pi, true);
    } else {
        OdArray<OdRxObjectPtr> pieces;
        if (depth >= kMostSplits || entity.explode(pieces) != eOk || pieces.isEmpty())
            return false;
        for (const OdRxObjectPtr& piece : pieces) {
            const OdDbEntity* part = dynamic_cast<const OdDbEntity*>(piece.get());
            if (part == nullptr || !Carry(*part, m, parts, depth + 1, nullptr))
                return false;
        }
        return true;
    }
    if (copy.isNull())
        return false;
    parts.push_back(OdRxObjectPtr(copy.get()));
    return true;
}

// An attribute's value as the text it shows, so that exploding keeps what
// the drawing displayed; hidden attributes are left out. Null when a field
// read from a file is out of a text's range.
OdDbEntityPtr TextOfAttribute(const OdDbAttribute& attribute)
try {
    OdDbTextPtr text = OdDbText::createObject();
    text->setPropertiesFrom(&attribute);
    text->setNormal(attribute.normal());
    text->setPosition(attribute.position());
    text->setAlignmentPoint(attribute.alignmentPoint());
    text->setHeight(attribute.height());
    text->setWidthFactor(attribute.widthFactor());
    text->setRotation(attribute.rotation());
    text->setOblique(attribute.oblique());
    text->setTextStyle(attribute.textStyle());
    text->setHorizontalMode(attribute.horizontalMode());
    text->setVerticalMode(attribute.verticalMode());
    text->setThickness(attribute.thickness());
    text->setTextString(attribute.textString());
    return text;
} catch (const OdError&) {
    return OdDbEntityPtr();
}

// The entities of `blockId` carried by `m` into `parts`; false when the
// block is missing or one of them cannot be carried (then nothing is
// exploded, and the entity that draws the block stays whole).
bool CarryBlock(const OdDbObjectId& blockId, const OdGeMatrix3d& m, OdArray<OdRxObjectPtr>& parts,
                std::vector<CarriedReference>* references = nullptr)
{
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
    // An attached drawing's entities belong to the other file: they are bound
    // first, never copied out of it.
    if (block.isNull() || block->isFromExternalReference() || block->isLayout())
        return false;
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
        OdDbEntityPtr entity = OdDbEntity::cast(it->entity().get());
        // The definitions' values arrive as the reference's own attributes.
        if (entity.isNull() || dynamic_cast<const OdDbAttributeDefinition*>(entity.get()) != nullptr)
            continue;
        if (!Carry(*entity, m, parts, 0, references))
            return false;
    }
    return true;
}

// The reference's parts, and the references among them whose attributes
// follow once they are in the drawing.
OdResult ExplodeReference(const OdDbBlockReference& reference, OdArray<OdRxObjectPtr>& parts,
                          std::vector<CarriedReference>* references)
{
    // One block placed in rows and columns would keep only its first copy.
    if (dynamic_cast<const OdDbMInsertBlock*>(&reference) != nullptr)
        return eNotApplicable;
    if (!CarryBlock(reference.blockTableRecord(), reference.blockTransform(), parts, references))
        return eNotApplicable;
    for (const OdDbObjectId& id : reference.attributeIds())
        if (OdSmartPtr<OdDbAttribute> attribute = OdDbAttribute::cast(id.openObject().get());
            !attribute.isNull() && !attribute->isInvisible())
            if (OdDbEntityPtr text = TextOfAttribute(*attribute); !text.isNull())
                parts.push_back(OdRxObjectPtr(text.get()));
    return eOk;
}

} // namespace

OdResult OdDbBlockReference::subExplode(OdArray<OdRxObjectPtr>& entitySet) const
{
    OdArray<OdRxObjectPtr> parts;
    const OdResult result = ExplodeReference(*this, parts, nullptr);
    if (result != eOk)
        return result;
    for (const OdRxObjectPtr& part : parts)
        entitySet.push_back(part);
    return eOk;
}

OdResult OdDbBlockReference::explodeToOwnerSpace() const
{
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(ownerId().openObject(OdDb::kForWrite).get());
    if (space.isNull())
        return eInvalidInput;
    OdArray<OdRxObjectPtr> parts;
    std::vector<CarriedReference> references;
    const OdResult result = ExplodeReference(*this, parts, &references);
    if (result != eOk)
        return result;
    std::vector<OdDbObjectId> added;
    for (const OdRxObjectPtr& part : parts)
        if (OdDbEntity* entity = dynamic_cast<OdDbEntity*>(part.get()))
            added.push_back(space->appendOdDbEntity(entity));
        else
            added.emplace_back();
    for (const CarriedReference& carried : references) {
        OdSmartPtr<OdDbBlockReference> placed =
            OdDbBlockReference::cast(added[carried.index].openObject(OdDb::kForWrite).get());
        OdSmartPtr<OdDbBlockReference> source = OdDbBlockReference::cast(carried.source.openObject().get());
        if (!placed.isNull() && !source.isNull())
            placed->appendAttributesOf(*source, carried.transform);
    }
    return eOk;
}

void OdDbBlockReference::appendAttributesOf(const OdDbBlockReference& source, const OdGeMatrix3d& transform)
{
    OdDbDatabase* db = database();
    if (db == nullptr)
        return;
    for (const OdDbObjectId& id : source.attributeIds()) {
        OdSmartPtr<OdDbAttribute> attribute = OdDbAttribute::cast(id.openObject().get());
        if (attribute.isNull())
            continue;
        OdSmartPtr<OdDbAttribute> copy = OdDbAttribute::cast(attribute->clone().get());
        if (copy.isNull() || copy->transformBy(transform) != eOk)
            continue;
        db->addOdDbObject(copy.get(), objectId());
        appendAttribute(copy.get());
    }
}

OdResult OdDbDimension::subExplode(OdArray<OdRxObjectPtr>& entitySet) const
{
    // The block of a dimension holds its lines, arrows and text where they lie.
    OdArray<OdRxObjectPtr> parts;
    if (!CarryBlock(dimBlockId(), OdGeMatrix3d(), parts) || parts.isEmpty())
        return eNotApplicable;
    for (const OdRxObjectPtr& part : parts)
        entitySet.push_back(part);
    return eOk;
}
