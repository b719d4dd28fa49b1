#pragma once

// The blocks entered on the way down to the entity in hand, for the walks
// through block references (drawing, picking, selection shapes). A block
// inside itself, directly or through others, adds nothing more once it is
// open: followed at every copy of such a reference, two of them would cost
// two to the power of the nesting and the walk would never end.
#include "platform/drawing/OdDbObjectId.h"

#include <algorithm>
#include <cstddef>
#include <vector>

class OpenBlocks
{
public:
    bool Holds(const OdDbObjectId& block) const
    {
        return std::find(m_blocks.begin(), m_blocks.end(), block) != m_blocks.end();
    }
    // Enters `block`; false, entering nothing, when it is open already or
    // `limit` blocks are.
    bool Enter(const OdDbObjectId& block, std::size_t limit)
    {
        if (m_blocks.size() >= limit || Holds(block))
            return false;
        m_blocks.push_back(block);
        return true;
    }
    void Leave() { m_blocks.pop_back(); }

private:
    std::vector<OdDbObjectId> m_blocks;
};
