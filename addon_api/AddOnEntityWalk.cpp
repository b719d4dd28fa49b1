// Walking the drawing's entities for add-ons: the whole drawing in one order
// (both spaces merged by handle, a complex entity's members and sequence end
// right after it), the active layout relative to the last appended entity,
// and the drawing's last entity.
#include "addon_api/CHRTWrapper.h"

#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <algorithm>

namespace {

constexpr int kErrnoNotAmongOwners = 8;

std::uint64_t HandleOf(const OdDbObjectId& id)
{
  return id.getHandle().value();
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

// The first entity of a block, not erased, whose handle is not less than
// `handle`; null for none.
OdDbObjectId FirstFromHandle(const OdDbObjectId& blockId, std::uint64_t handle)
{
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForRead));
  if (block.isNull())
    return OdDbObjectId();
  for (OdDbObjectIteratorPtr it = block->newIterator(true, true); !it->done(); it->step(true, true))
    if (HandleOf(it->objectId()) >= handle)
      return it->objectId();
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
    OdDbObjectIteratorPtr it = block->newIterator(true, false);
    if (!it->seek(entity->objectId())) {
      SetErrno(kErrnoNotAmongOwners);
      return HRT_ERROR;
    }
    it->step(true, true);
    const OdDbObjectId following = it->done() ? OdDbObjectId() : it->objectId();
    const OdDbObjectId otherSpace = block->objectId() == modelSpace   ? paperSpace
                                    : block->objectId() == paperSpace ? modelSpace
                                                                      : OdDbObjectId();
    if (otherSpace.isNull() || otherSpace == block->objectId())
      return following.isNull() ? HRT_ERROR : CZrAPI::GetADSName(next, following);
    const OdDbObjectId other = FirstFromHandle(otherSpace, HandleOf(entity->objectId()));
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
  if (name == nullptr)
    return HRT_ERROR;
  name[0] = 0;
  name[1] = 0;
  OdDbDatabase* database = GetDatabaseIfAny();
  if (database == nullptr)
    return HRT_ERROR;
  try {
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
    case 0: it->start(true, true); break;
    case 1: it->start(false, true); break;
    case 2: it->step(true, true); break;
    case 3: it->step(false, true); break;
    case 4: break;
    default: return HRT_ERROR;
    }
    const OdDbObjectId current = it->done() ? OdDbObjectId() : it->objectId();
    return current.isNull() ? HRT_ERROR : CZrAPI::GetADSName(name, current);
  } catch (...) {
    return HRT_ERROR;
  }
}

int32_t CZrAPIImpl::LastEntity(hrt_name name)
{
  ResetErrno();
  if (name == nullptr)
    return HRT_ERROR;
  name[0] = 0;
  name[1] = 0;
  OdDbDatabase* database = GetDatabaseIfAny();
  if (database == nullptr)
    return HRT_ERROR;
  try {
    const OdDbObjectId model = EndEntityOf(database->getModelSpaceId(), false);
    const OdDbObjectId paper = EndEntityOf(database->getPaperSpaceId(), false);
    if (model.isNull() && paper.isNull())
      return HRT_ERROR;
    const bool takeModel = paper.isNull() || (!model.isNull() && HandleOf(model) > HandleOf(paper));
    return CZrAPI::GetADSName(name, takeModel ? model : paper);
  } catch (...) {
    return HRT_ERROR;
  }
}
