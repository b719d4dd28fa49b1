/*
 * Keeps the drawing marks of entities in an object attached to their database, so they are shared
 * by whatever asks about that drawing. RedrawEntity is the one writer: it creates the attachment
 * on first use and raises the change count. The queries never create it and answer with nothing or
 * 0 when it is absent.
 */
#include "platform/render/CZrGsModel.h"

#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbObject.h"

#include <unordered_map>

namespace {

const std::string kMarksKey = "CZrGsModelMarks";

class DrawingMarks : public OdRxObject
{
public:
    std::unordered_map<OdDbObjectId, int> marks;
    std::uint64_t changes = 0;
};

DrawingMarks* MarksOf(OdDbDatabase* database, bool create)
{
    if (!database)
        return nullptr;
    // The cast relies on this key holding nothing but a DrawingMarks.
    if (OdRxObject* kept = database->attachment(kMarksKey))
        return static_cast<DrawingMarks*>(kept);
    if (!create)
        return nullptr;
    OdSmartPtr<DrawingMarks> made = OdRxObjectImpl<DrawingMarks>::createObject();
    database->setAttachment(kMarksKey, OdRxObjectPtr(made.get()));
    return made.get();
}

} // namespace

void CZrGsModel::RedrawEntity(const OdDbObject* object, int add, int remove, int)
{
    if (!object)
        return;
    const OdDbObjectId id = object->objectId();
    DrawingMarks* marks = MarksOf(id.database(), true);
    if (!marks)
        return;
    const int before = GetMarks(id);
    // Removal is applied last, so a bit in both `add` and `remove` ends up cleared: 3 with add 4
    // and remove 1 gives 7, then 6.
    const int now = (before | add) & ~remove;
    // Leaving before the count is raised spares views a redraw when nothing changed.
    if (now == before)
        return;
    if (now)
        marks->marks[id] = now;
    else
        marks->marks.erase(id);
    ++marks->changes;
}

std::vector<OdDbObjectId> CZrGsModel::MarkedWith(OdDbDatabase* database, int mark)
{
    std::vector<OdDbObjectId> ids;
    if (DrawingMarks* marks = MarksOf(database, false))
        for (const auto& [id, carried] : marks->marks)
            if (carried & mark)
                ids.push_back(id);
    return ids;
}

std::uint64_t CZrGsModel::Changes(OdDbDatabase* database)
{
    DrawingMarks* marks = MarksOf(database, false);
    return marks ? marks->changes : 0;
}

int CZrGsModel::GetMarks(const OdDbObjectId& id)
{
    DrawingMarks* marks = MarksOf(id.database(), false);
    if (!marks)
        return 0;
    const auto it = marks->marks.find(id);
    return it == marks->marks.end() ? 0 : it->second;
}
