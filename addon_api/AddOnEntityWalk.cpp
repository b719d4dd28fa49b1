// Walking the drawing's entities for add-ons: the whole drawing in one order
// (both spaces merged by handle, a complex entity's members and sequence end
// right after it), the active layout relative to the last appended entity,
// and the drawing's last entity.
#include "addon_api/AddOnErrno.h"
#include "addon_api/CHRTWrapper.h"

#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include "platform/drawing/OdRxObjectImpl.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

std::uint64_t HandleOf(const OdDbObjectId& id)
{
    return id.getHandle().value();
}

// A request that answers with one entity in `name`: the name is cleared first,
// so that a request that fails leaves no entity behind, and any fault of the
// drawing is an error like the others.
template <class Walk>
int32_t AnswerOneEntity(OdDbDatabase* database, hrt_name name, Walk&& walk)
{
    if (name == nullptr)
        return HRT_ERROR;
    name[0] = 0;
    name[1] = 0;
    if (database == nullptr)
        return HRT_ERROR;
    try {
        return walk(database);
    } catch (...) {
        return HRT_ERROR;
    }
}

// The first or last entity of a block that is not erased; null for none.
OdDbObjectId EndEntityOf(const OdDbObjectId& blockId, bool first)
{
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForRead));
    if (block.isNull())
        return OdDbObjectId();
    OdDbObjectIteratorPtr it = block->newIterator(first, true);
    return it->done() ? OdDbObjectId() : it->objectId();
}

// Where each entity stands in its block, kept with the drawing so that a
// walk through a large drawing does not search the block at every step.
// A block's entry is rebuilt whenever its entity list no longer matches it.
class WalkPositions : public OdRxObject
{
public:
    struct Block
    {
        std::vector<OdDbObjectId> ids;
        std::vector<std::uint64_t> handles;
        std::unordered_map<OdDbObjectId, std::size_t> index;
        bool handlesAscend = true;
    };

    // With `rebuild`, the entry is made again whatever it holds.
    const Block& of(const OdDbBlockTableRecord& block, bool rebuild = false)
    {
        Block& kept = m_blocks[block.objectId()];
        const OdDbEntityIdList& now = block.entityIds();
        if (rebuild || kept.ids.size() != now.size() ||
            (!now.empty() && (kept.ids.front() != now.front() || kept.ids.back() != now.back()))) {
            kept.ids = now.toVector();
            kept.handles.clear();
            kept.index.clear();
            kept.handlesAscend = true;
            for (std::size_t i = 0; i < now.size(); ++i) {
                kept.handles.push_back(HandleOf(now[i]));
                kept.index.emplace(now[i], i);
                if (i > 0 && kept.handles[i] <= kept.handles[i - 1])
                    kept.handlesAscend = false;
            }
        }
        return kept;
    }

private:
    std::unordered_map<OdDbObjectId, Block> m_blocks;
};

const std::string kWalkPositionsKey = "AddOnWalkPositions";

WalkPositions& WalkPositionsOf(OdDbDatabase& database)
{
    if (OdRxObject* kept = database.attachment(kWalkPositionsKey))
        return *static_cast<WalkPositions*>(kept);
    OdSmartPtr<WalkPositions> made = OdRxObjectImpl<WalkPositions>::createObject();
    database.setAttachment(kWalkPositionsKey, OdRxObjectPtr(made.get()));
    return *made;
}

// The position of `id` in `block`; false when it is not there.
bool PositionIn(const WalkPositions::Block& block, const OdDbObjectId& id, std::size_t& position)
{
    const auto found = block.index.find(id);
    if (found == block.index.end())
        return false;
    position = found->second;
    return true;
}

// The first entity from `position` on that is not erased; null for none.
OdDbObjectId FirstLiveFrom(const WalkPositions::Block& block, std::size_t position)
{
    for (; position < block.ids.size(); ++position)
        if (!block.ids[position].isErased())
            return block.ids[position];
    return OdDbObjectId();
}

// The first entity of a block, not erased, whose handle is not less than
// `handle`; null for none.
OdDbObjectId FirstFromHandle(OdDbDatabase& database, const OdDbObjectId& blockId, std::uint64_t handle)
{
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForRead));
    if (record.isNull())
        return OdDbObjectId();
    const WalkPositions::Block& block = WalkPositionsOf(database).of(*record);
    if (block.handlesAscend) {
        const auto from = std::lower_bound(block.handles.begin(), block.handles.end(), handle);
        return FirstLiveFrom(block, static_cast<std::size_t>(from - block.handles.begin()));
    }
    for (std::size_t i = 0; i < block.ids.size(); ++i)
        if (block.handles[i] >= handle && !block.ids[i].isErased())
            return block.ids[i];
    return OdDbObjectId();
}

} // namespace

OdDbObjectId CZrAPIImpl::GetLastEntity()
{
    return m_lastEntity;
}

void CZrAPIImpl::SetLastEntity(const OdDbObjectId& id)
{
    m_lastEntity = id;
}

void CZrAPIImpl::SetLastInputText(const OdString&)
{
    // An object attached to no document has no input engine.
}

int32_t CZrAPIImpl::NextEntity(const hrt_name name, hrt_name next)
{
    ResetErrno();
    OdDbDatabase* database = GetDatabaseIfAny();
    if (database == nullptr || next == nullptr)
        return HRT_ERROR;
    try {
        OdDbObjectId id;
        const int32_t converted = name == nullptr ? HRT_ERROR : CZrAPI::GetObjectId(id, name);
        if (converted != HRT_NORM)
            return converted;
        const OdDbObjectId modelSpace = database->getModelSpaceId();
        const OdDbObjectId paperSpace = database->getPaperSpaceId();
        if (id.isNull()) {
            const OdDbObjectId model = EndEntityOf(modelSpace, true);
            const OdDbObjectId paper = EndEntityOf(paperSpace, true);
            if (model.isNull() && paper.isNull())
                return HRT_ERROR;
            const bool takeModel = paper.isNull() || (!model.isNull() && HandleOf(model) < HandleOf(paper));
            return CZrAPI::GetADSName(next, takeModel ? model : paper);
        }

        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForRead, true));
        if (entity.isNull())
            return HRT_ERROR;
        // A complex entity goes on with its first member, or its sequence end.
        const std::vector<OdDbObjectId> members = entity->subentityIds();
        if (!members.empty())
            return members.front().isNull() ? HRT_ERROR : CZrAPI::GetADSName(next, members.front());

        // A member goes on with the next member and the sequence end; after that
        // (or from the sequence end) the walk goes on after its owner.
        OdDbObjectPtr owner = entity->ownerId().openObject(OdDb::kForRead, false);
        if (owner.isNull())
            return HRT_ERROR;
        if (OdDbEntityPtr complex = OdDbEntity::cast(owner); !complex.isNull()) {
            const std::vector<OdDbObjectId> siblings = complex->subentityIds();
            const auto at = std::find(siblings.begin(), siblings.end(), entity->objectId());
            if (at != siblings.end()) {
                for (auto it = at + 1; it != siblings.end(); ++it) {
                    if (it->isErased())
                        continue;
                    return it->isNull() ? HRT_ERROR : CZrAPI::GetADSName(next, *it);
                }
            }
            entity = complex;
            owner = entity->ownerId().openObject(OdDb::kForRead, false);
            if (owner.isNull())
                return HRT_ERROR;
        }

        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(owner);
        if (block.isNull())
            return HRT_ERROR;
        WalkPositions& walk = WalkPositionsOf(*database);
        const WalkPositions::Block* positions = &walk.of(*block);
        std::size_t position = 0;
        if (!PositionIn(*positions, entity->objectId(), position) || position >= block->entityIds().size() ||
            block->entityIds()[position] != entity->objectId()) {
            // The block changed in a way its entry did not notice.
            positions = &walk.of(*block, true);
            if (!PositionIn(*positions, entity->objectId(), position)) {
                SetErrno(AddOnErrno::kNotAmongOwners);
                return HRT_ERROR;
            }
        }
        const OdDbObjectId following = FirstLiveFrom(*positions, position + 1);
        const OdDbObjectId otherSpace = block->objectId() == modelSpace   ? paperSpace
                                        : block->objectId() == paperSpace ? modelSpace
                                                                          : OdDbObjectId();
        if (otherSpace.isNull() || otherSpace == block->objectId())
            return following.isNull() ? HRT_ERROR : CZrAPI::GetADSName(next, following);
        const OdDbObjectId other = FirstFromHandle(*database, otherSpace, HandleOf(entity->objectId()));
        if (following.isNull())
            return other.isNull() ? HRT_ERROR : CZrAPI::GetADSName(next, other);
        if (other.isNull() || HandleOf(following) < HandleOf(other))
            return CZrAPI::GetADSName(next, following);
        return CZrAPI::GetADSName(next, other);
    } catch (...) {
        return HRT_ERROR;
    }
}

int32_t CZrAPIImpl::StepEntity(int32_t code, hrt_name name)
{
    ResetErrno();
    return AnswerOneEntity(GetDatabaseIfAny(), name, [&](OdDbDatabase* database) -> int32_t {
        OdDbBlockTableRecordPtr block =
            OdDbBlockTableRecord::cast(database->getActiveLayoutBTRId().openObject(OdDb::kForRead));
        if (block.isNull())
            return HRT_ERROR;
        OdDbObjectIteratorPtr it = block->newIterator(true, true);
        // A cursor that is not in this block (erased, or in another layout) is
        // repaired to the block's first entity.
        OdDbObjectId cursor = GetLastEntity();
        if (!cursor.isNull() && (!it->seek(cursor) || it->done())) {
            cursor = OdDbObjectId();
            it->start(true, true);
        }
        if (cursor.isNull()) {
            cursor = it->objectId();
            SetLastEntity(cursor);
        }
        switch (code) {
        case 0:
            it->start(true, true);
            break;
        case 1:
            it->start(false, true);
            break;
        case 2:
            it->step(true, true);
            break;
        case 3:
            it->step(false, true);
            break;
        case 4:
            break;
        default:
            return HRT_ERROR;
        }
        const OdDbObjectId current = it->done() ? OdDbObjectId() : it->objectId();
        return current.isNull() ? HRT_ERROR : CZrAPI::GetADSName(name, current);
    });
}

int32_t CZrAPIImpl::LastEntity(hrt_name name)
{
    ResetErrno();
    return AnswerOneEntity(GetDatabaseIfAny(), name, [&](OdDbDatabase* database) -> int32_t {
        const OdDbObjectId model = EndEntityOf(database->getModelSpaceId(), false);
        const OdDbObjectId paper = EndEntityOf(database->getPaperSpaceId(), false);
        if (model.isNull() && paper.isNull())
            return HRT_ERROR;
        const bool takeModel = paper.isNull() || (!model.isNull() && HandleOf(model) > HandleOf(paper));
        return CZrAPI::GetADSName(name, takeModel ? model : paper);
    });
}
