// MIRROR: the entities reflected in a line of two points, the source kept or
// erased. With MIRRTEXT 0 texts land where the mirror puts them but still
// read left to right, upright.
#include "modules/common/DraftingSession.h"
#include "modules/modify/DragCopiesTracker.h"
#include "modules/modify/EditSelection.h"
#include "modules/modify/EditText.h"
#include "modules/modify/EditingCommandBodies.h"
#include "modules/modify/EntityTransforms.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbMText.h"
#include "platform/drawing/db/OdDbText.h"

#include <cmath>

namespace {

// A mirrored text turned back to read forwards: reflected once more in its
// own baseline or its own upright through its insertion point, whichever
// leaves its direction nearer the original's.
void KeepReadable(OdDbEntity* entity, const OdGeVector3d& originalDirection, const OdGeMatrix3d& mirror)
{
    OdGePoint3d at;
    if (const auto* text = OdDbText::cast(entity).get())
        at = text->position();
    else if (const auto* mtext = OdDbMText::cast(entity).get())
        at = mtext->location();
    else
        return;
    // The entity has already been mirrored, so its original direction is passed in and mirrored
    // here to find where the text now points.
    const OdGeVector3d direction = mirror.transformVector(originalDirection);
    const OdGeVector3d upright(-direction.y, direction.x, 0.0);
    // Horizontal text mirrored in a vertical line goes from (1, 0) to (-1, 0) and is flipped in
    // its upright, back to (1, 0). Mirrored in a horizontal line it keeps (1, 0) and is flipped in
    // its baseline. A tie takes the baseline.
    const bool flipAcross = (-direction).dotProduct(originalDirection) > direction.dotProduct(originalDirection);
    // Two reflections make a rotation, so the letters are no longer reversed. The axis runs
    // through the insertion point, which therefore stays where the mirror put it.
    entity->transformBy(PlanMirror(at, at + (flipAcross ? upright : direction)));
}

OdGeVector3d TextDirection(const OdDbEntity* entity)
{
    if (const auto* text = OdDbText::cast(entity).get())
        return {std::cos(text->rotation()), std::sin(text->rotation()), 0.0};
    if (const auto* mtext = OdDbMText::cast(entity).get())
        return {std::cos(mtext->rotation()), std::sin(mtext->rotation()), 0.0};
    // Keeps the list of directions as long as the selection. The value goes unused, since
    // KeepReadable returns early for anything but text.
    return {1.0, 0.0, 0.0};
}

} // namespace

void MirrorCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    const std::vector<OdDbObjectId> ids = SelectForEditing(session);
    if (ids.empty())
        return;
    OdDbUserIO& io = session.io();
    const OdGePoint3d first = io.getPoint(OdString(EditText("Specify first point of mirror line: ")));
    OdStaticRxObject<DragCopiesTracker> tracker(
        ids, [first](const OdGePoint3d& p) { return std::vector<OdGeMatrix3d>{PlanMirror(first, p)}; }, first);
    OdGePoint3d second =
        io.getPoint(OdString(EditText("Specify second point of mirror line: ")), 0, nullptr, OdString(), &tracker);
    // Only x and y count, as the mirror works in plan: two points differing just in height give no
    // line.
    while (second.x == first.x && second.y == first.y) {
        session.message(EditText("The mirror line needs two different points."));
        second =
            io.getPoint(OdString(EditText("Specify second point of mirror line: ")), 0, nullptr, OdString(), &tracker);
    }
    const int erase =
        io.getKeyword(OdString(EditText("Erase source entities? [Yes/No] <No>: ")), OdString(u"Yes No"), 1);
    const bool readable = IntVariable(session, u"MIRRTEXT", 0) == 0;
    // Read before the transformation, because when the source is not kept the entities themselves
    // are turned and their old rotation is gone.
    std::vector<OdGeVector3d> directions;
    for (const OdDbObjectId& id : ids) {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
        directions.push_back(TextDirection(entity.get()));
    }
    std::vector<OdDbObjectId> results;
    // Yes has index 0 and No, the default, has index 1.
    const bool keepSource = erase != 0;
    const OdGeMatrix3d mirror = PlanMirror(first, second);
    TransformEntities(session, ids, mirror, keepSource, keepSource ? &results : nullptr);
    if (!keepSource)
        results = ids;
    // Directions are paired with results by position, so the texts are turned back only if there
    // is one result for each selected entity.
    if (!readable || results.size() != ids.size())
        return;
    for (std::size_t i = 0; i < results.size(); ++i) {
        OdDbEntityPtr entity = OdDbEntity::cast(results[i].openObject(OdDb::kForWrite).get());
        if (!entity.isNull())
            KeepReadable(entity.get(), directions[i], mirror);
    }
}
