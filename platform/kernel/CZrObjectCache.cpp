/*
 * Stores the working-set marks as a set of object ids attached to the drawing's database, shared
 * by every ZombieCache made for that drawing.
 */
#include "platform/kernel/CZrObjectCache.h"

#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbDatabase.h"

#include <unordered_set>

namespace {

const std::string kWorkingSetKey = "CZrObjectCacheWorkingSet";

// The drawing's objects that carry the in-working-set mark.
class WorkingSetMarks : public OdRxObject
{
public:
    std::unordered_set<OdDbObjectId> members;
};

WorkingSetMarks* MarksOf(OdDbDatabase* database, bool create)
{
    if (!database)
        return nullptr;
    // The cast relies on this key being used for WorkingSetMarks alone.
    if (OdRxObject* kept = database->attachment(kWorkingSetKey))
        return static_cast<WorkingSetMarks*>(kept);
    if (!create)
        return nullptr;
    OdSmartPtr<WorkingSetMarks> made = OdRxObjectImpl<WorkingSetMarks>::createObject();
    // The attachment keeps the set alive once the local pointer is gone.
    database->setAttachment(kWorkingSetKey, OdRxObjectPtr(made.get()));
    return made.get();
}

} // namespace

void CZrObjectCache::ZombieCache::SetInWorkingSet(bool member)
{
    // Passing the flag as the create argument means that clearing a mark never makes a set.
    if (WorkingSetMarks* marks = MarksOf(m_id.database(), member)) {
        if (member)
            marks->members.insert(m_id);
        else
            marks->members.erase(m_id);
    }
}

bool CZrObjectCache::ZombieCache::IsInWorkingSet() const
{
    const WorkingSetMarks* marks = MarksOf(m_id.database(), false);
    return marks && marks->members.count(m_id) != 0;
}
