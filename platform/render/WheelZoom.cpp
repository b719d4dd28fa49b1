/*
 * Turns wheel movement into whole zoom notches, zooms the view, then moves it so that the point
 * under the cursor returns there. The cursor's drawing point must be taken before the zoom to have
 * something to compare with.
 */
#include "platform/render/WheelZoom.h"

#include "platform/render/CZrMouseWheelAccumulator.h"
#include "platform/render/CZrView.h"

#include <cstdlib>

double WheelZoom(CZrView& view, const QPointF& cursor, int delta, int zoomFactor, bool reversed)
{
    const OdGePoint3d before = view.ScreenToPlane(cursor);
    const double t = zoomFactor / 300.0;
    CZrMouseWheelAccumulator* accumulator = CZrMouseWheelAccumulator::instance();
    // A total of 300 makes two notches and leaves 60 stored for the next call. With zoomFactor 60,
    // t is 0.2 and those two notches give 1.25 * 1.25 = 1.5625.
    int a = accumulator->getAccumulatedDelta(reversed ? -delta : delta, 0);
    double factor = 1.0;
    while (std::abs(a) >= 120) {
        if (a > 0) {
            factor /= (1.0 - t);
            a -= 120;
        } else {
            factor *= (1.0 - t);
            a += 120;
        }
    }
    accumulator->setAccumulatedDelta(a, 0);
    if (factor == 1.0)
        return 1.0;
    view.Zoom(factor);
    const OdGePoint3d after = view.ScreenToPlane(cursor);
    OdGeVector3d shift = after - before;
    shift.transformBy(view.GetViewingMatrix());
    // Dolly by minus the shift: the point that was under the cursor comes back there.
    view.Dolly(-shift);
    return factor;
}
