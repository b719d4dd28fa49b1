// RECTANG: a closed LWPOLYLINE from two corners (or a length and a width),
// with its corners rounded (Fillet) or cut (Chamfer) and a line width.
#include "modules/common/DraftingSession.h"
#include "modules/draw/DrawingCommandBodies.h"
#include "modules/draw/DrawingPreview.h"
#include "modules/draw/DrawingRequests.h"
#include "modules/draw/PolylineDraft.h"

#include "platform/drawing/OdRxObjectImpl.h"

#include <QObject>

#include <cmath>
#include <numbers>
#include <optional>

namespace {

// How the corners are finished and how wide the outline is.
struct RectangleStyle
{
    // Zero means no rounding. askFillet and askChamfer clear each other's values, so a style never
    // carries both finishes at once.
    double fillet = 0.0;
    // Measured back from the corner along the side that arrives at it; chamfer2 is measured
    // forward along the side that leaves it.
    double chamfer1 = 0.0;
    double chamfer2 = 0.0;
    double width = 0.0;
};

// The rectangle from `a` to the opposite corner `b`, its corners as the
// style says; a corner finish that does not fit leaves the corners square.
OdDbPolylinePtr MakeRectangle(const OdGePoint3d& a, const OdGePoint3d& b, const RectangleStyle& style)
{
    const double w = b.x - a.x, h = b.y - a.y;
    // A zero extent counts as positive, so the steps below always have unit length.
    const double sx = w >= 0 ? 1.0 : -1.0, sy = h >= 0 ? 1.0 : -1.0;
    // The order runs along x first, which is counter-clockwise when w and h have the same sign and
    // clockwise otherwise. The elevation comes from `a` alone.
    const OdGePoint2d corners[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    // Along each side, the unit step from one corner towards the next.
    const OdGeVector2d steps[4] = {{sx, 0}, {0, sy}, {-sx, 0}, {0, -sy}};
    // Each side gives up one radius at both ends, so a radius of 2 needs sides of at least 4. At
    // exactly 4 the two arcs meet and the straight piece between them has no length.
    const bool fillet = style.fillet > 0.0 && 2.0 * style.fillet <= std::fabs(w) && 2.0 * style.fillet <= std::fabs(h);
    // Each side loses chamfer2 at its start and chamfer1 at its end, so the sum has to fit the
    // shorter side: distances 1 and 2 need 3. Both must be above zero, so a single distance leaves
    // the corners square.
    const bool chamfer = !fillet && style.chamfer1 > 0.0 && style.chamfer2 > 0.0 &&
                         style.chamfer1 + style.chamfer2 <= std::min(std::fabs(w), std::fabs(h));
    const auto at = [](const OdGePoint2d& p, const OdGeVector2d& v, double d) {
        return OdGePoint2d(p.x + v.x * d, p.y + v.y * d);
    };
    // Three segments and the closing one make the four sides, all at the style's width with no
    // bulge.
    if (!fillet && !chamfer) {
        PolylineDraft draft(corners[0], a.z);
        for (int i = 1; i < 4; ++i)
            draft.addSegment(corners[i], 0.0, style.width, style.width);
        draft.close(0.0, style.width, style.width);
        return draft.make();
    }
    // The corner's two cut points: the one before it along the incoming
    // side (at the first distance) and the one after it (at the second).
    const double before = fillet ? style.fillet : style.chamfer1;
    const double after = fillet ? style.fillet : style.chamfer2;
    // A quarter turn, counter-clockwise when the corners run so.
    const double turn = (sx * sy > 0 ? 1.0 : -1.0) * std::tan(std::numbers::pi / 8.0);
    // A polyline bulge is the tangent of a quarter of the arc's angle: 90 degrees gives tan(22.5),
    // about 0.414. The sign follows the direction of the corners, so the arcs stay inside the
    // rectangle whichever way it was dragged. A chamfer is a straight cut with bulge 0.
    const double bulge = fillet ? turn : 0.0;
    // A draft needs its start point when it is made, and that is known only in the first pass of
    // the loop.
    std::optional<PolylineDraft> draft;
    for (int i = 0; i < 4; ++i) {
        // The side arriving at corner i is the previous one; adding 3 instead of subtracting 1
        // keeps the index from going negative, so corner 0 takes steps[3].
        const OdGeVector2d incoming = steps[(i + 3) % 4];
        // For corners (0,0) and (10,5) with radius 1, corner 0 has the incoming step (0,-1), which
        // gives `in` = (0,1) and `out` = (1,0).
        const OdGePoint2d in = at(corners[i], incoming, -before);
        const OdGePoint2d out = at(corners[i], steps[i], after);
        if (!draft)
            draft.emplace(in, a.z);
        else
            draft->addSegment(in, 0.0, style.width, style.width);
        // Only this piece, from `in` to `out`, carries the bulge; the segment added before it is
        // the straight side.
        draft->addSegment(out, bulge, style.width, style.width);
    }
    // The last straight side runs from the cut after corner 3 back to the start point, which is
    // the cut before corner 0.
    draft->close(0.0, style.width, style.width);
    return draft->make();
}

// Asks for the two corners and adds the polyline. The style lives in this object, and RunRectang
// makes a new one for each command, so corner finish and width start from zero every time.
class RectangleCommand
{
public:
    explicit RectangleCommand(const DraftingSession& session) : m_session(session), m_io(session.io()) {}

    // The options are offered only until the first corner is given; after that the style is fixed
    // for the preview and the result. Leaving any corner or dimension question without a usable
    // answer ends the command with nothing added.
    void run()
    {
        std::optional<OdGePoint3d> first;
        while (!first) {
            // Keyword numbers follow the order of this list: Chamfer is 0, Fillet 1, Width 2.
            // Reordering it means changing the tests below.
            const Answer<OdGePoint3d> answer =
                AskPoint(m_io, QObject::tr("Specify first corner point or [Chamfer/Fillet/Width]:"),
                         QStringLiteral("Chamfer Fillet Width"));
            if (answer.hasValue())
                first = answer.value;
            else if (answer.isKeyword(0))
                askChamfer();
            else if (answer.isKeyword(1))
                askFillet();
            else if (answer.isKeyword(2))
                askWidth();
            else
                return;
        }
        // Empty until Dimensions is answered. From then on the second point only chooses the
        // quarter, and the size stays fixed.
        std::optional<OdGeVector2d> size;
        for (;;) {
            // The callback reads `first`, `size` and m_style by reference and uses the same
            // corner() and MakeRectangle() as the final step, so the outline shown is the one that
            // gets added.
            OdStaticRxObject<PointPreviewFrom> preview(
                &m_session.database(), *first,
                [&](const OdGePoint3d& cursor, PreviewEntities& into) {
                    into.add(MakeRectangle(*first, corner(*first, cursor, size), m_style));
                },
                OdEdBasePoint::kRectFrame);
            const Answer<OdGePoint3d> other = AskPoint(m_io, QObject::tr("Specify other corner point or [Dimensions]:"),
                                                       QStringLiteral("Dimensions"), &preview);
            if (other.isNothing())
                return;
            if (other.hasValue()) {
                const OdGePoint3d opposite = corner(*first, other.value, size);
                // Exact comparison: only a side of no length at all is refused. A typed length or
                // width of zero ends up here too, and the question is asked again.
                if (opposite.x == first->x || opposite.y == first->y) {
                    m_session.message(QObject::tr("A rectangle needs a length and a width."));
                    continue;
                }
                m_session.addEntity(MakeRectangle(*first, opposite, m_style).get());
                return;
            }
            // Reached when the answer was neither nothing nor a point, which leaves the Dimensions
            // keyword.
            const Answer<double> length = AskDistance(m_io, QObject::tr("Specify length for rectangles:"));
            if (!length.hasValue())
                return;
            const Answer<double> width = AskDistance(m_io, QObject::tr("Specify width for rectangles:"));
            if (!width.hasValue())
                return;
            // Nothing is added yet: the loop goes back to the point question so the user can
            // choose the side on which the sized rectangle lies.
            size = OdGeVector2d(length.value, width.value);
        }
    }

private:
    // The opposite corner: the point given, or with dimensions, the corner
    // of that size in the quarter the point lies in.
    static OdGePoint3d corner(const OdGePoint3d& first, const OdGePoint3d& given,
                              const std::optional<OdGeVector2d>& size)
    {
        // The first corner's z is kept, so the rectangle stays flat even when the second point has
        // another elevation.
        if (!size)
            return OdGePoint3d(given.x, given.y, first.z);
        // With first (0,0), size 4 by 2 and a given point (-1,3), the result is (-4,2). A point
        // level with the first corner counts as the positive side.
        return OdGePoint3d(first.x + (given.x >= first.x ? size->x : -size->x),
                           first.y + (given.y >= first.y ? size->y : -size->y), first.z);
    }

    // Both distances are read before either is stored, so giving up at the second question, or a
    // negative value, leaves the earlier style whole.
    void askChamfer()
    {
        const Answer<double> d1 = AskDistance(
            m_io, QObject::tr("Specify first chamfer distance for rectangles <%1>:").arg(Shown(m_style.chamfer1)), {},
            nullptr, m_style.chamfer1, false);
        if (!d1.hasValue() || d1.value < 0.0)
            return;
        // The first distance is offered as the default for the second, which makes an even chamfer
        // the quickest answer.
        const Answer<double> d2 =
            AskDistance(m_io, QObject::tr("Specify second chamfer distance for rectangles <%1>:").arg(Shown(d1.value)),
                        {}, nullptr, d1.value, false);
        if (!d2.hasValue() || d2.value < 0.0)
            return;
        m_style.chamfer1 = d1.value;
        m_style.chamfer2 = d2.value;
        // The radius has to go, because MakeRectangle tries a fillet first and would pass over the
        // chamfer.
        m_style.fillet = 0.0;
    }

    void askFillet()
    {
        const Answer<double> radius =
            AskDistance(m_io, QObject::tr("Specify fillet radius for rectangles <%1>:").arg(Shown(m_style.fillet)), {},
                        nullptr, m_style.fillet, false);
        if (!radius.hasValue() || radius.value < 0.0)
            return;
        m_style.fillet = radius.value;
        // Without this, a radius too large for the rectangle would fall through to an old chamfer
        // instead of square corners.
        m_style.chamfer1 = m_style.chamfer2 = 0.0;
    }

    void askWidth()
    {
        const Answer<double> width =
            AskDistance(m_io, QObject::tr("Specify line width for rectangles <%1>:").arg(Shown(m_style.width)), {},
                        nullptr, m_style.width, false);
        // Zero is accepted and puts the width back to none; a negative value keeps the old one.
        if (width.hasValue() && width.value >= 0.0)
            m_style.width = width.value;
    }

    // Held by reference, so the session has to outlive the command object; RunRectang keeps it as
    // a local for that.
    const DraftingSession& m_session;
    OdDbUserIO& m_io;
    RectangleStyle m_style;
};

} // namespace

void RunRectang(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    RectangleCommand(session).run();
}
