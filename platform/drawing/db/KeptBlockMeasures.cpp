#include "platform/drawing/db/KeptBlockMeasures.h"

#include "platform/drawing/OdDbDatabaseReactor.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbMInsertBlock.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

const std::string kAttachmentKey = "KeptBlockMeasures";

std::uint64_t AddCapped(std::uint64_t a, std::uint64_t b)
{
    return std::min(a + std::min(b, BlockMeasure::kManyEntities), BlockMeasure::kManyEntities);
}

bool IsFinite(const OdGeExtents3d& box)
{
    for (const OdGePoint3d& p : {box.minPoint(), box.maxPoint()})
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
    return true;
}

// The box an entity is measured with; false when it has no finite one.
bool FiniteBoxOf(const OdDbEntity& entity, OdGeExtents3d& box)
{
    return entity.getGeomExtents(box) == eOk && box.isValidExtents() && IsFinite(box);
}

// The measures of one drawing's blocks. Any change that can move what a
// block shows drops them all: editing a block's definition is rare beside
// editing what the layouts hold, and a block is measured again in the time
// of its own entities. Events come when an object closes; a box asked for
// while a changed object is still open may be the one from before.
class KeptBlockMeasures : public OdDbDatabaseReactor
{
public:
    static KeptBlockMeasures& Of(OdDbDatabase* database)
    {
        if (OdRxObject* kept = database->attachment(kAttachmentKey))
            return *static_cast<KeptBlockMeasures*>(kept);
        OdSmartPtr<KeptBlockMeasures> made = OdRxObjectImpl<KeptBlockMeasures>::createObject(database);
        if (made.isNull())
            throw std::bad_alloc();
        KeptBlockMeasures& result = *made;
        database->addReactor(made.get());
        database->setAttachment(kAttachmentKey, OdRxObjectPtr(made.get()));
        return result;
    }

    explicit KeptBlockMeasures(OdDbDatabase* database) : m_database(database) {}
    ~KeptBlockMeasures() override
    {
        if (m_database)
            m_database->removeReactor(this);
    }

    std::optional<BlockMeasure> Measure(const OdDbObjectId& blockId);

    void objectAppended(const OdDbDatabase*, const OdDbObject* object) override { Changed(object); }
    void objectUnAppended(const OdDbDatabase*, const OdDbObject* object) override { Changed(object); }
    void objectReAppended(const OdDbDatabase*, const OdDbObject* object) override { Changed(object); }
    void objectModified(const OdDbDatabase*, const OdDbObject* object) override { Changed(object); }
    void objectErased(const OdDbDatabase*, const OdDbObject* object, bool) override { Changed(object); }
    void goodbye(const OdDbDatabase*) override
    {
        m_database = nullptr;
        m_kept.clear();
    }

private:
    void Changed(const OdDbObject* object)
    {
        if (!m_kept.empty() && MayMoveABlock(object))
            m_kept.clear();
    }
    bool MayMoveABlock(const OdDbObject* object) const;
    // Folds the measure of `inner`, shown through `reference`, into `outer`.
    static void Fold(BlockMeasure& outer, const OdDbBlockReference& reference, const BlockMeasure& inner);
    static void AddEntity(BlockMeasure& measure, const OdDbEntity& entity);

    OdDbDatabase* m_database;
    std::unordered_map<OdDbObjectId, BlockMeasure> m_kept;
};

bool KeptBlockMeasures::MayMoveABlock(const OdDbObject* object) const
{
    // What a layout holds (the usual edit) moves no block unless a block
    // inserts that layout; a change to an object that is no entity moves
    // none but a block's record or a text style (a text's box follows its
    // font). An entity's parts (a polyline's vertices, a reference's
    // attributes) count as the entity they belong to.
    OdDbObjectPtr held;
    for (int up = 0; up < 8 && object; ++up) {
        if (const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(object).get())
            return !block->isLayout() || m_kept.count(block->objectId()) != 0;
        if (!OdDbEntity::cast(object).get())
            return OdDbTextStyleTableRecord::cast(object).get() != nullptr;
        held = object->ownerId().openObject(OdDb::kForRead, true);
        object = held.get();
    }
    return true;
}

void KeptBlockMeasures::AddEntity(BlockMeasure& measure, const OdDbEntity& entity)
{
    measure.entities = AddCapped(measure.entities, 1);
    OdGeExtents3d box;
    if (!FiniteBoxOf(entity, box)) {
        measure.unbounded = true;
        return;
    }
    measure.extents.addExt(box);
    measure.shown.addExt(box);
    if (measure.dotEntity.isNull())
        measure.dotEntity = entity.objectId();
}

void KeptBlockMeasures::Fold(BlockMeasure& outer, const OdDbBlockReference& reference, const BlockMeasure& inner)
{
    const OdGeMatrix3d place = reference.blockTransform();
    outer.entities = AddCapped(outer.entities, AddCapped(inner.entities, 1));
    outer.unbounded = outer.unbounded || inner.unbounded;
    OdGeExtents3d box = inner.extents;
    outer.extents.addExt(box.transformBy(place));
    OdGeExtents3d shown = inner.shown;
    shown.transformBy(place);
    outer.shown.addExt(shown);
    // A grid's copies run along the reference's own rotated axes: the last
    // column's, the last row's and the far corner's copies hold the rest.
    if (const OdDbMInsertBlock* grid = OdDbMInsertBlock::cast(&reference).get();
        grid && shown.isValidExtents() && (grid->columns() > 1 || grid->rows() > 1)) {
        OdGeVector3d across = place.transformVector(OdGeVector3d(1, 0, 0));
        OdGeVector3d up = place.transformVector(OdGeVector3d(0, 1, 0));
        across = across.isZeroLength() ? across : across.normal();
        up = up.isZeroLength() ? up : up.normal();
        const OdGeVector3d lastColumn = across * (grid->columnSpacing() * std::max(0, grid->columns() - 1));
        const OdGeVector3d lastRow = up * (grid->rowSpacing() * std::max(0, grid->rows() - 1));
        for (const OdGeVector3d& offset : {lastColumn, lastRow, lastColumn + lastRow}) {
            outer.shown.addPoint(shown.minPoint() + offset);
            outer.shown.addPoint(shown.maxPoint() + offset);
        }
        if (!IsFinite(outer.shown))
            outer.unbounded = true;
    }
    // The reference's own attributes are placed in the outer block already
    // (hidden ones too: a pick takes them by their boxes all the same).
    for (const OdDbObjectId& id : reference.attributeIds()) {
        OdDbEntityPtr attribute = OdDbEntity::cast(id.openObject());
        OdGeExtents3d text;
        if (attribute.isNull())
            continue;
        if (FiniteBoxOf(*attribute, text))
            outer.shown.addExt(text);
        else
            outer.unbounded = true;
    }
}

std::optional<BlockMeasure> KeptBlockMeasures::Measure(const OdDbObjectId& root)
{
    if (const auto found = m_kept.find(root); found != m_kept.end())
        return found->second;
    // Measured without recursion, each block once, so that neither the
    // nesting's depth nor its breadth can exhaust the stack or the time. A
    // reference to a block still being measured (a block inside itself,
    // directly or through others) adds nothing, as in every walk.
    struct Frame
    {
        OdDbObjectId blockId;
        OdDbBlockTableRecordPtr block;
        std::size_t next = 0;
        BlockMeasure measure;
        OdDbBlockReferencePtr waiting; // the reference whose block is measured above this frame
    };
    const auto open = [](const OdDbObjectId& id) {
        Frame frame;
        frame.blockId = id;
        frame.block = OdDbBlockTableRecord::cast(id.openObject());
        return frame;
    };
    std::vector<Frame> stack;
    std::unordered_set<OdDbObjectId> measuring;
    stack.push_back(open(root));
    if (stack.back().block.isNull())
        return std::nullopt;
    measuring.insert(root);
    const auto fold = [&](Frame& frame, const OdDbBlockReference& reference, const BlockMeasure& inner) {
        Fold(frame.measure, reference, inner);
        if (frame.measure.dotEntity.isNull())
            frame.measure.dotEntity = inner.dotEntity;
    };
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const OdDbEntityIdList& ids = frame.block->entityIds();
        if (frame.next == ids.size()) {
            Frame done = std::move(frame);
            stack.pop_back();
            measuring.erase(done.blockId);
            m_kept[done.blockId] = done.measure;
            if (stack.empty())
                return done.measure;
            Frame& outer = stack.back();
            fold(outer, *outer.waiting, done.measure);
            outer.waiting = OdDbBlockReferencePtr();
            continue;
        }
        const OdDbObjectId id = ids[frame.next++];
        if (id.isErased())
            continue;
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
        if (entity.isNull())
            continue;
        OdDbBlockReferencePtr reference = OdDbBlockReference::cast(entity);
        if (reference.isNull()) {
            AddEntity(frame.measure, *entity);
            continue;
        }
        const OdDbObjectId inner = reference->blockTableRecord();
        if (measuring.count(inner) != 0) {
            frame.measure.entities = AddCapped(frame.measure.entities, 1);
            continue;
        }
        if (const auto found = m_kept.find(inner); found != m_kept.end()) {
            const BlockMeasure known = found->second;
            fold(frame, *reference, known);
            continue;
        }
        Frame above = open(inner);
        if (above.block.isNull()) {
            frame.measure.entities = AddCapped(frame.measure.entities, 1);
            continue;
        }
        frame.waiting = reference;
        measuring.insert(inner);
        stack.push_back(std::move(above));
    }
    return std::nullopt;
}

// The walk of BlockExtentsCarried: each entity's box carried by the
// transforms down to it, within a number of entities; false once they ran out.
class ExactWalk
{
public:
    explicit ExactWalk(std::uint64_t entities) : m_left(entities) {}

    bool Walk(const OdDbObjectId& blockId, const OdGeMatrix3d& transform, OdGeExtents3d& extents)
    {
        // Nesting deeper than any drawing needs is not followed, so the
        // stack stays small.
        constexpr std::size_t kMaxNesting = 512;
        if (m_open.size() >= kMaxNesting || !m_open.insert(blockId).second)
            return true;
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
        const OdDbEntityIdList none;
        const OdDbEntityIdList& ids = block.isNull() ? none : block->entityIds();
        bool whole = true;
        for (std::size_t i = 0; whole && i < ids.size(); ++i) {
            const OdDbObjectId id = ids[i];
            if (id.isErased())
                continue;
            OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
            if (entity.isNull())
                continue;
            if (m_left == 0) {
                whole = false;
                break;
            }
            --m_left;
            if (OdDbBlockReferencePtr nested = OdDbBlockReference::cast(entity); !nested.isNull())
                whole = Nested(*nested, transform * nested->blockTransform(), extents);
            else if (OdGeExtents3d box; entity->getGeomExtents(box) == eOk && box.isValidExtents())
                extents.addExt(box.transformBy(transform));
        }
        m_open.erase(blockId);
        return whole;
    }

private:
    bool Nested(const OdDbBlockReference& nested, const OdGeMatrix3d& transform, OdGeExtents3d& extents)
    {
        const OdDbObjectId inner = nested.blockTableRecord();
        if (m_open.count(inner) != 0)
            return true;
        if (KeepsAxes(transform)) {
            if (const std::optional<BlockMeasure> measure = KeptBlockMeasure(inner)) {
                OdGeExtents3d box = measure->extents;
                extents.addExt(box.transformBy(transform));
            }
            return true;
        }
        return Walk(inner, transform, extents);
    }

    std::uint64_t m_left;
    std::set<OdDbObjectId> m_open;
};

} // namespace

std::optional<BlockMeasure> KeptBlockMeasure(const OdDbObjectId& blockId)
{
    OdDbDatabase* database = blockId.database();
    if (!database)
        return std::nullopt;
    return KeptBlockMeasures::Of(database).Measure(blockId);
}

bool KeepsAxes(const OdGeMatrix3d& transform)
{
    // Each column of the linear part points along one axis: the other two
    // entries are zero, to rounding.
    for (int column = 0; column < 3; ++column) {
        double largest = 0.0;
        for (int row = 0; row < 3; ++row)
            largest = std::max(largest, std::fabs(transform(row, column)));
        int along = 0;
        for (int row = 0; row < 3; ++row)
            if (std::fabs(transform(row, column)) > largest * 1e-12)
                ++along;
        if (along != 1)
            return false;
    }
    return true;
}

OdResult BlockExtentsCarried(const OdDbObjectId& blockId, const OdGeMatrix3d& transform, OdGeExtents3d& extents)
{
    // An exact walk costs about a microsecond an entity: a few tens of
    // thousands keep a rotated reference's box tight for what a drawing
    // usually holds, and its cost small.
    constexpr std::uint64_t kExactEntities = 1 << 16;
    extents = OdGeExtents3d();
    const std::optional<BlockMeasure> measure = KeptBlockMeasure(blockId);
    if (!measure)
        return eInvalidInput;
    bool exact = false;
    if (!KeepsAxes(transform) && measure->entities <= kExactEntities) {
        // The count can fall short for a block inside itself; the walk
        // counts on its own.
        exact = ExactWalk(kExactEntities).Walk(blockId, transform, extents);
        if (!exact)
            extents = OdGeExtents3d();
    }
    if (!exact) {
        OdGeExtents3d box = measure->extents;
        extents = box.transformBy(transform);
    }
    return extents.isValidExtents() ? eOk : eNullExtents;
}
