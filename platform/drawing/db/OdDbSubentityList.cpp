/*
 * Sorts what a complex entity owns into members and one closing sequence end; append stores the id
 * first and sets the owner last, so a refused object keeps the owner it had.
 */
#include "platform/drawing/db/OdDbSubentityList.h"

#include "platform/drawing/db/OdDbSequenceEnd.h"

std::vector<OdDbObjectId> OdDbSubentityList::withSequenceEnd() const
{
    std::vector<OdDbObjectId> all = m_ids;
    if (!m_sequenceEnd.isNull())
        all.push_back(m_sequenceEnd);
    return all;
}

bool OdDbSubentityList::append(OdDbObjectId owner, OdDbEntity* subentity, bool isMember)
{
    if (!subentity || subentity->objectId().isNull())
        return false;
    if (subentity->isKindOf(OdDbSequenceEnd::desc())) {
        if (!m_sequenceEnd.isNull())
            return false; // one end per owner
        m_sequenceEnd = subentity->objectId();
    } else if (isMember) {
        m_ids.push_back(subentity->objectId());
    } else {
        return false;
    }
    // Both ways here have stored an id.
    subentity->setOwnerId(owner);
    return true;
}
