#include "platform/drawing/db/BlockNestingDepth.h"

#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

// The blocks a block's own references name (each once, in order).
std::vector<OdDbObjectId> ReferencedBlocks(const OdDbBlockTableRecord& block)
{
    std::vector<OdDbObjectId> inner;
    for (const OdDbObjectId& id : block.entityIds()) {
        OdDbBlockReferencePtr reference = OdDbBlockReference::cast(id.openObject());
        if (reference.isNull())
            continue;
        const OdDbObjectId named = reference->blockTableRecord();
        if (!named.isNull() && std::find(inner.begin(), inner.end(), named) == inner.end())
            inner.push_back(named);
    }
    return inner;
}

} // namespace

std::size_t DeepestBlockNesting(const OdDbDatabase& db, std::size_t limit)
{
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db.getBlockTableId().openObject());
    if (blocks.isNull())
        return 0;
    // Without recursion, each block walked once: a chain a million deep must
    // not exhaust the stack, nor a block many others share the time. A block
    // on the path being walked counts nothing again (the chain turned back).
    constexpr std::size_t kOnPath = 0;
    std::unordered_map<OdDbStub*, std::size_t> depthOf; // levels from the block down; kOnPath while walked
    struct Step
    {
        OdDbObjectId block;
        std::vector<OdDbObjectId> inner;
        std::size_t next = 0;
        std::size_t deepest = 0; // of the inner blocks walked so far
    };
    std::vector<Step> path;
    std::size_t deepest = 0;
    const auto enter = [&](const OdDbObjectId& id) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject());
        if (block.isNull())
            return false;
        depthOf[static_cast<OdDbStub*>(id)] = kOnPath;
        path.push_back(Step{id, ReferencedBlocks(*block)});
        return true;
    };
    for (const OdDbObjectId& start : blocks->recordIds()) {
        if (start == db.getModelSpaceId() || start == db.getPaperSpaceId() ||
            depthOf.count(static_cast<OdDbStub*>(start)) != 0 || !enter(start))
            continue;
        while (!path.empty()) {
            if (path.size() > limit)
                return limit + 1;
            Step& step = path.back();
            if (step.next < step.inner.size()) {
                const OdDbObjectId inner = step.inner[step.next++];
                const auto known = depthOf.find(static_cast<OdDbStub*>(inner));
                if (known != depthOf.end())
                    step.deepest = std::max(step.deepest, known->second);
                else
                    enter(inner);
                continue;
            }
            const std::size_t levels = step.deepest + 1;
            depthOf[static_cast<OdDbStub*>(step.block)] = levels;
            deepest = std::max(deepest, levels);
            path.pop_back();
            if (!path.empty())
                path.back().deepest = std::max(path.back().deepest, levels);
        }
    }
    return std::min(deepest, limit + 1);
}
