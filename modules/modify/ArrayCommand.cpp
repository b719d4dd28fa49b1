// -ARRAY: plain copies of the selection in rows and columns, or round a
// centre (turned with it or not).
#include "modules/common/DraftingSession.h"
#include "modules/modify/EditSelection.h"
#include "modules/modify/EditText.h"
#include "modules/modify/EditingCommandBodies.h"
#include "modules/modify/EntityTransforms.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/db/OdDbEntity.h"

#include <cmath>
#include <numbers>

namespace {

// Bounds a single count as well as the product of rows and columns.
constexpr int kMostItems = 100000;

// Asks again until the count is in range; zero and negative numbers are turned down here, so
// callers can divide by the result. Enter gives `fallback`.
int AskCount(const DraftingSession& session, const QString& prompt, int fallback)
{
    for (;;) {
        const int count = session.io().getInt(OdString(prompt), 0, fallback);
        if (count >= 1 && count <= kMostItems)
            return count;
        session.message(EditText("Give a whole number from 1 to %1.").arg(kMostItems));
    }
}

} // namespace

void ArrayCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    const std::vector<OdDbObjectId> ids = SelectForEditing(session);
    if (ids.empty())
        return;
    OdDbUserIO& io = session.io();
    const int type = io.getKeyword(OdString(EditText("Enter the type of array [Rectangular/Polar] <Rectangular>: ")),
                                   OdString(u"Rectangular Polar"), 0);
    // Only Polar has index 1; Enter gives 0 and so the rectangular array.
    if (type != 1) {
        const int rows = AskCount(session, EditText("Enter the number of rows (---) <1>: "), 1);
        const int columns = AskCount(session, EditText("Enter the number of columns (|||) <1>: "), 1);
        // Multiplied in 64 bits, because each count alone may be 100000 and their product of
        // 10000000000 does not fit a 32-bit int.
        if (std::int64_t(rows) * columns > kMostItems) {
            session.message(EditText("An array of more than %1 items is refused.").arg(kMostItems));
            return;
        }
        // A single row needs no distance, so none is asked; its row index stays 0 and the spacing
        // has no effect. The same goes for columns.
        const double rowSpacing =
            rows > 1 ? io.getDist(OdString(EditText("Enter the distance between rows (---): "))) : 0.0;
        const double columnSpacing =
            columns > 1 ? io.getDist(OdString(EditText("Specify the distance between columns (|||): "))) : 0.0;
        // Cell (0, 0) is the selection itself and is skipped, so 2 rows and 3 columns add 5
        // copies. Offsets are measured from the originals, not from the previous copy, so rounding
        // does not build up.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                if (r != 0 || c != 0)
                    TransformEntities(session, ids,
                                      OdGeMatrix3d::translation(OdGeVector3d(c * columnSpacing, r * rowSpacing, 0)),
                                      true);
        return;
    }
    const OdGePoint3d center = io.getPoint(OdString(EditText("Specify center point of array: ")));
    const int items = AskCount(session, EditText("Enter the number of items in the array: "), 4);
    const double fill =
        io.getAngle(OdString(EditText("Specify the angle to fill (+=ccw, -=cw) <360>: ")), 0, 2.0 * std::numbers::pi);
    const bool rotate =
        io.getKeyword(OdString(EditText("Rotate arrayed entities? [Yes/No] <Yes>: ")), OdString(u"Yes No"), 0) == 0;
    // An angle of zero counts as the full circle.
    const bool whole = std::fabs(std::fabs(fill) - 2.0 * std::numbers::pi) < 1e-12 || fill == 0.0;
    // Round a full circle the last item must stop one step short of the first: 4 items stand 90
    // degrees apart. Over a partial angle the items reach both ends: 4 items over 90 degrees stand
    // 30 apart. A single item gets step 0, which also avoids dividing by zero.
    const double step =
        whole ? (fill < 0 ? -2.0 : 2.0) * std::numbers::pi / items : (items > 1 ? fill / (items - 1) : 0.0);
    // Copies not turned keep their orientation: each moves as its box's centre goes round.
    OdGeExtents3d box;
    // One box is gathered round the whole selection, so that its entities keep their places
    // relative to each other; those without extents are passed over.
    for (const OdDbObjectId& id : ids)
        if (OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get()); !entity.isNull()) {
            OdGeExtents3d one;
            if (entity->getGeomExtents(one) == eOk)
                box.addExt(one);
        }
    const OdGePoint3d reference =
        box.isValidExtents() ? box.minPoint() + (box.maxPoint() - box.minPoint()) * 0.5 : center;
    // Item 0 is the selection where it stands.
    for (int i = 1; i < items; ++i) {
        const OdGeMatrix3d turn = PlanRotation(step * i, center);
        // With the centre at the origin and the reference at (10, 0), a quarter turn takes the
        // reference to (0, 10), so an unturned copy moves by (-10, 10).
        const OdGeMatrix3d place =
            rotate ? turn : OdGeMatrix3d::translation(turn.transformPoint(reference) - reference);
        TransformEntities(session, ids, place, true);
    }
}
