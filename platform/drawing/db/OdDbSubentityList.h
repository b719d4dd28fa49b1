#pragma once

#include "platform/drawing/OdDbObjectId.h"

#include <vector>

class OdDbEntity;

// The sub-entities one complex entity owns, in file order, and the sequence
// end that closes them.
class OdDbSubentityList
{
public:
    const std::vector<OdDbObjectId>& ids() const { return m_ids; }
    OdDbObjectId sequenceEnd() const { return m_sequenceEnd; }
    // Every id with the sequence end last (when there is one).
    std::vector<OdDbObjectId> withSequenceEnd() const;
    // Makes `subentity` the owner's next one, or its sequence end; false for
    // an object of neither kind (accepting a member is the owner's choice).
    bool append(OdDbObjectId owner, OdDbEntity* subentity, bool isMember);
    bool isClosed() const { return !m_sequenceEnd.isNull(); }

private:
    std::vector<OdDbObjectId> m_ids;
    OdDbObjectId m_sequenceEnd;
};
