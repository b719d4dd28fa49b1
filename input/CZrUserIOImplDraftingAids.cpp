// The drafting aids on the input engine's picks: what the grid, ortho and
// polar tracking make of the cursor's point while a point request waits.
#include "input/CZrUserIOImpl.h"

#include "input/DraftingAids.h"
#include "platform/commandsbase/CZrUserIOTrackers.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/CZrDocument.h"

bool CZrUserIOImpl::AidCursorPoint(const OdGePoint3d& cursor, OdGePoint3d& aided,
                                   std::optional<CZrOtrackCurve>& tracking)
{
    // A selection's picks and windows find entities where the cursor is.
    if (!m_document || IsSelectingEntities() || GetInputContextCount() == 0)
        return false;
    const OdDbDatabase* database = OdDbDatabase::cast(m_document->GetZrDatabase().get()).get();
    if (!database)
        return false;
    const DraftingAids aids = DraftingAids::Read(database);
    if (!aids.ortho && !aids.gridSnap && !aids.polar)
        return false;
    // Ortho and polar tracking run from the base of the rubber band the
    // request shows; a corner's frame or a first point has none.
    const auto* band = dynamic_cast<const CZrUserIOLineTracker*>(GetShownTrackers().tracker);
    const OdGePoint3d base = band ? band->GetBase() : OdGePoint3d();
    const CZrView* view = GetActiveView();
    const double reach = view ? GetAperture() * view->PixelSize() : 0.0;
    const std::optional<AidedPoint> placed = AidPickedPoint(cursor, band ? &base : nullptr, aids, reach);
    if (!placed)
        return false;
    aided = placed->point;
    if (placed->alignment)
        tracking = CZrOtrackCurve{0, base, placed->alignment->direction};
    return true;
}
