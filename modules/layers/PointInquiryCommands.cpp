// DIST and ID: a distance between two points and a point's coordinates, in
// the drawing's units.
#include "modules/layers/CommandInput.h"
#include "modules/layers/InquiryFigures.h"
#include "modules/layers/LayerCommandBodies.h"

#include "modules/common/DraftingSession.h"
#include "platform/drawing/OdEdUserIO.h"

#include <cmath>

using CommandInput::AskPoint;
using CommandInput::PointAnswer;

void LayerCommandBodies::Distance(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    OdGePoint3d first;
    OdGePoint3d second;
    int keyword = -1;
    if (AskPoint(session.io(), QStringLiteral("Specify first point:"), QString(), nullptr, first, keyword) !=
        PointAnswer::Point)
        return;
    // The first point is passed along as the base for the second. Any answer other than a point
    // ends the command with nothing reported and the last point unchanged.
    if (AskPoint(session.io(), QStringLiteral("Specify second point:"), QString(), &first, second, keyword) !=
        PointAnswer::Point)
        return;
    const InquiryFigures figures(session.database());
    const double dx = second.x - first.x;
    const double dy = second.y - first.y;
    const double dz = second.z - first.z;
    // The distance is taken in space but the angle only in the XY plane: from 0,0,0 to 3,4,12 the
    // distance is 13 and the angle about 53.13 degrees, with Z left out. Negative angles are moved
    // up a full turn before they are shown.
    const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double inPlane = std::atan2(dy, dx);
    session.message(QStringLiteral("Distance = %1, Angle in XY Plane = %2, Delta X = %3, Delta Y = %4, Delta Z = %5")
                        .arg(figures.Length(distance), figures.Angle(inPlane < 0 ? inPlane + 2 * M_PI : inPlane),
                             figures.Length(dx), figures.Length(dy), figures.Length(dz)));
    // Stored only after both points were given, so a following command can start from the second
    // one.
    session.io().setLastPoint(second);
}

void LayerCommandBodies::PointId(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    OdGePoint3d point;
    int keyword = -1;
    if (AskPoint(session.io(), QStringLiteral("Specify point:"), QString(), nullptr, point, keyword) !=
        PointAnswer::Point)
        return;
    session.message(InquiryFigures(session.database()).Point(point));
    // The picked point becomes the last point, just as the second point of Distance does.
    session.io().setLastPoint(point);
}
