// AREA: the area and perimeter of a polygon picked point by point or of a
// closed entity, and a running total in Add and Subtract modes.
#include "modules/layers/CommandInput.h"
#include "modules/layers/InquiryFigures.h"
#include "modules/layers/LayerCommandBodies.h"

#include "modules/common/DraftingSession.h"
#include "platform/drawing/OdDbSelectionSet.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbCurve.h"
#include "platform/drawing/db/OdDbDatabase.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

using CommandInput::AskPoint;
using CommandInput::PointAnswer;

// The values are the keyword positions in the list that Run() passes to AskPoint, so both must
// keep the same order.
enum Keyword
{
    kObject,
    kAdd,
    kSubtract
};

// Single reports one polygon or one selection and ends the command. Add and Subtract keep asking
// and carry the total along.
enum class Mode
{
    Single,
    Add,
    Subtract
};

struct Measure
{
    double area = 0.0;
    double perimeter = 0.0;
    // Changes only the wording of the report, from perimeter to circumference.
    bool circle = false;
};

// The polygon through the points, closed back to the first (shoelace).
Measure PolygonMeasure(const std::vector<OdGePoint3d>& points)
{
    Measure measure;
    // The signed double area: positive when the points run counter-clockwise, negative otherwise.
    // Only x and y enter into it.
    double twice = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const OdGePoint3d& a = points[i];
        // The index wraps round, so the last point is joined to the first and the closing side
        // counts in the perimeter as well.
        const OdGePoint3d& b = points[(i + 1) % points.size()];
        twice += a.x * b.y - b.x * a.y;
        measure.perimeter += a.distanceTo(b);
    }
    // For (0,0), (4,0), (4,3) the sum is 12, so the area is 6 and the perimeter 4 + 3 + 5 = 12.
    // Two points give no area and twice their distance as the perimeter.
    measure.area = std::fabs(twice) / 2.0;
    return measure;
}

// Any curve that can tell its area and length is accepted. The perimeter is the distance along the
// curve at its end parameter; if one of the calls fails there is no measure at all, never half of
// one.
std::optional<Measure> EntityMeasure(OdDbObjectId id)
{
    OdDbCurvePtr curve = OdDbCurve::cast(id.openObject().get());
    if (curve.isNull())
        return std::nullopt;
    Measure measure;
    double endParam = 0.0;
    if (curve->getArea(measure.area) != eOk || curve->getEndParam(endParam) != eOk ||
        curve->getDistAtParam(endParam, measure.perimeter) != eOk)
        return std::nullopt;
    // An arc passes the circle cast too, so it has to be ruled out for the word circumference to
    // mean a full circle.
    measure.circle = !OdDbCircle::cast(curve.get()).isNull() && OdDbArc::cast(curve.get()).isNull();
    return measure;
}

// Run() takes corners or keywords, Points() and Objects() do the measuring, and both hand their
// result to Report(), the one place where the total changes. Their bool tells Run() whether to go
// on.
class AreaInquiry
{
public:
    explicit AreaInquiry(const DraftingSession& session) : m_session(session), m_figures(session.database()) {}

    void Run()
    {
        for (;;) {
            const QString prompt =
                m_mode == Mode::Single
                    ? QStringLiteral("Specify first corner point or [Object/Add area/Subtract area]:")
                    : QStringLiteral("Specify first corner point or [Object/Subtract area/Add area] "
                                     "(%1 mode):")
                          .arg(m_mode == Mode::Add ? QStringLiteral("ADD") : QStringLiteral("SUBTRACT"));
            OdGePoint3d first;
            int keyword = -1;
            const PointAnswer answer =
                AskPoint(m_session.io(), prompt, QStringLiteral("Object Add Subtract_Object Add Subtract"), nullptr,
                         first, keyword);
            if (answer == PointAnswer::Enter)
                return;
            if (answer == PointAnswer::Keyword) {
                // Add and Subtract only switch the mode and ask again; the total is kept, so the
                // two can be mixed freely. There is no way back to single mode within one command.
                if (keyword == kAdd)
                    m_mode = Mode::Add;
                else if (keyword == kSubtract)
                    m_mode = Mode::Subtract;
                else if (!Objects())
                    return;
                continue;
            }
            // In single mode one polygon ends the command; in the other modes the next first
            // corner is asked for.
            if (!Points(first) || m_mode == Mode::Single)
                return;
        }
    }

private:
    // Entities picked one after another; in single mode the first ends the
    // command. False when the command should end.
    bool Objects()
    {
        for (;;) {
            OdDbSelectionSetPtr chosen = m_session.io().select(
                OdString(m_mode == Mode::Single
                             ? QStringLiteral("Select objects:")
                             : QStringLiteral("(%1 mode) Select objects:")
                                   .arg(m_mode == Mode::Add ? QStringLiteral("ADD") : QStringLiteral("SUBTRACT"))));
            const std::vector<OdDbObjectId> ids =
                chosen.isNull() ? std::vector<OdDbObjectId>() : chosen->objectIdArray();
            // In Add or Subtract mode an empty selection leads back to the corner prompt, where
            // the mode can be changed; in single mode it ends the command.
            if (ids.empty())
                return m_mode != Mode::Single;
            // Every entity of the selection is reported, in single mode too. One without an area
            // gets a message, and the rest still count.
            for (OdDbObjectId id : ids) {
                const std::optional<Measure> measure = EntityMeasure(id);
                if (!measure) {
                    m_session.message(QStringLiteral("The selected object has no area."));
                    continue;
                }
                Report(*measure);
            }
            if (m_mode == Mode::Single)
                return false;
        }
    }

    // Corners after the first until Enter. False when Esc or nothing came.
    bool Points(const OdGePoint3d& first)
    {
        std::vector<OdGePoint3d> points{first};
        for (;;) {
            OdGePoint3d next;
            int keyword = -1;
            const PointAnswer answer =
                AskPoint(m_session.io(), QStringLiteral("Specify next point or press ENTER for total:"), QString(),
                         &points.back(), next, keyword);
            // Any answer other than a point finishes the polygon with the corners given so far.
            if (answer != PointAnswer::Point)
                break;
            points.push_back(next);
        }
        // The total is untouched here, and in Add or Subtract mode the command goes on.
        if (points.size() < 2) {
            m_session.message(QStringLiteral("An area needs at least two points."));
            return m_mode != Mode::Single;
        }
        Report(PolygonMeasure(points));
        return true;
    }

    // Shows the measure and, outside single mode, brings the total up to date and shows it as
    // well.
    void Report(const Measure& measure)
    {
        m_session.message(QStringLiteral("Area = %1, %2 = %3")
                              .arg(m_figures.Area(measure.area),
                                   measure.circle ? QStringLiteral("Circumference") : QStringLiteral("Perimeter"),
                                   m_figures.Length(measure.perimeter)));
        if (m_mode == Mode::Single)
            return;
        // Adding 20 and then subtracting 6 leaves 14. Nothing stops the total from going below
        // zero when more is subtracted than added.
        m_total += m_mode == Mode::Add ? measure.area : -measure.area;
        m_session.message(QStringLiteral("Total area = %1").arg(m_figures.Area(m_total)));
    }

    const DraftingSession& m_session;
    InquiryFigures m_figures;
    Mode m_mode = Mode::Single;
    // Areas only, as perimeters are not summed. It starts at zero with every command, since Area()
    // makes a new object each time.
    double m_total = 0.0;
};

} // namespace

void LayerCommandBodies::Area(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    AreaInquiry(session).Run();
}
