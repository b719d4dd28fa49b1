/*
 * Builds plan matrices for turning, mirroring and scaling, and applies a matrix to a list of
 * entities, in place or on copies. The builders pair a linear part with the shift that keeps the
 * centre or mirror line where it is. Entities that refuse the matrix are counted and reported in
 * one message at the end.
 */
#include "modules/modify/EntityTransforms.h"

#include "modules/common/DraftingSession.h"
#include "modules/modify/EditSelection.h"
#include "modules/modify/EditText.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbEntity.h"

#include <cmath>
#include <numbers>

namespace {

// The sine and cosine of an angle, exact where the angle is a multiple of 30
// or 45 degrees to within rounding.
void ExactSinCos(double angle, double& s, double& c)
{
    const double degrees = angle * 180.0 / std::numbers::pi;
    const double whole = std::round(degrees);
    if (std::fabs(degrees - whole) < 1e-9) {
        // Brings negative and repeated turns into 0 to 359: -90 becomes 270. A whole angle missing
        // from the table, such as 10, falls through to the library sine and cosine.
        const long turn = ((long(whole) % 360) + 360) % 360;
        const double h3 = std::sqrt(3.0) / 2.0;
        const double h2 = std::sqrt(2.0) / 2.0;
        struct Exact
        {
            long degrees;
            double c, s;
        };
        const Exact table[] = {{0, 1, 0},    {30, h3, 0.5},    {45, h2, h2},    {60, 0.5, h3},
                               {90, 0, 1},   {120, -0.5, h3},  {135, -h2, h2},  {150, -h3, 0.5},
                               {180, -1, 0}, {210, -h3, -0.5}, {225, -h2, -h2}, {240, -0.5, -h3},
                               {270, 0, -1}, {300, 0.5, -h3},  {315, h2, -h2},  {330, h3, -0.5}};
        for (const Exact& e : table) {
            if (e.degrees == turn) {
                s = e.s;
                c = e.c;
                return;
            }
        }
    }
    s = std::sin(angle);
    c = std::cos(angle);
}

// The plan transform x' = a x + b y + tx, y' = d x + e y + ty.
OdGeMatrix3d PlanAffine(double a, double b, double d, double e, double tx, double ty)
{
    // Only the x and y rows are written, so z passes through unchanged unless the caller sets its
    // row.
    OdGeMatrix3d m;
    m(0, 0) = a;
    m(0, 1) = b;
    m(0, 3) = tx;
    m(1, 0) = d;
    m(1, 1) = e;
    m(1, 3) = ty;
    return m;
}

} // namespace

OdGeMatrix3d PlanRotation(double angle, const OdGePoint3d& center)
{
    double s = 0.0;
    double c = 1.0;
    ExactSinCos(angle, s, c);
    // The shift is the centre less the turned centre. A quarter turn about (10,0) gives a shift of
    // (10,-10), which takes (20,0) to (10,10) and leaves (10,0) in place.
    return PlanAffine(c, -s, s, c, center.x - (c * center.x - s * center.y), center.y - (s * center.x + c * center.y));
}

OdGeMatrix3d PlanMirror(const OdGePoint3d& a, const OdGePoint3d& b)
{
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    const double l = std::hypot(dx, dy);
    // Two equal points give no line to mirror in, and the division by the length below would fail.
    if (l == 0.0)
        return OdGeMatrix3d();
    double m00;
    double m01;
    double m11;
    // Upright and level lines get whole-number entries, free of rounding. Otherwise the entries
    // are the cosine and sine of twice the line's angle: at 45 degrees they are 0 and 1, which
    // swaps x and y.
    if (dx == 0.0) {
        m00 = -1.0, m01 = 0.0, m11 = 1.0;
    } else if (dy == 0.0) {
        m00 = 1.0, m01 = 0.0, m11 = -1.0;
    } else {
        dx /= l;
        dy /= l;
        m00 = dx * dx - dy * dy;
        m01 = 2.0 * dx * dy;
        m11 = dy * dy - dx * dx;
    }
    return PlanAffine(m00, m01, m01, m11, a.x - (m00 * a.x + m01 * a.y), a.y - (m01 * a.x + m11 * a.y));
}

OdGeMatrix3d PlanScaling(double factor, const OdGePoint3d& center)
{
    OdGeMatrix3d m = PlanAffine(factor, 0.0, 0.0, factor, center.x - factor * center.x, center.y - factor * center.y);
    // Z is scaled by the same factor, so the scaling is even in all three directions; a centre at
    // z 5 with factor 2 gets the shift -5 and stays at 5.
    m(2, 2) = factor;
    m(2, 3) = center.z - factor * center.z;
    return m;
}

OdGeMatrix3d PlanSimilarity(const OdGePoint3d& fixed, const OdGePoint3d& from, const OdGePoint3d& to)
{
    // As complex numbers: the ratio of the new arm to the old one.
    const double ux = from.x - fixed.x;
    const double uy = from.y - fixed.y;
    const double vx = to.x - fixed.x;
    const double vy = to.y - fixed.y;
    const double d = ux * ux + uy * uy;
    // Written as a negation so that a NaN also ends here.
    if (!(d > 0.0))
        return OdGeMatrix3d();
    // With `fixed` at the origin, `from` (2,0) and `to` (0,4), c is 0 and s is 2: a quarter turn
    // at double size, and k below is 2.
    const double c = (vx * ux + vy * uy) / d;
    const double s = (vy * ux - vx * uy) / d;
    OdGeMatrix3d m =
        PlanAffine(c, -s, s, c, fixed.x - (c * fixed.x - s * fixed.y), fixed.y - (s * fixed.x + c * fixed.y));
    const double k = std::hypot(c, s);
    m(2, 2) = k;
    m(2, 3) = fixed.z - k * fixed.z;
    return m;
}

int TransformEntities(const DraftingSession& session, const std::vector<OdDbObjectId>& ids,
                      const OdGeMatrix3d& transform, bool copy, std::vector<OdDbObjectId>* copies)
{
    int done = 0;
    int refused = 0;
    OdDbEntityPtr firstRefused;
    for (const OdDbObjectId& id : ids) {
        // A copy leaves its original unchanged, so reading is enough.
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(copy ? OdDb::kForRead : OdDb::kForWrite).get());
        if (entity.isNull())
            continue;
        if (!copy) {
            if (entity->transformBy(transform) == eOk)
                ++done;
            else if (++refused == 1)
                firstRefused = entity;
            continue;
        }
        OdDbEntityPtr twin = OdDbEntity::cast(entity->clone().get());
        OdDbBlockTableRecordPtr owner = OdDbBlockTableRecord::cast(entity->ownerId().openObject(OdDb::kForWrite).get());
        if (twin.isNull() || owner.isNull())
            continue;
        // The twin is transformed before it joins the owner, so a refused copy never enters the
        // drawing.
        if (twin->transformBy(transform) != eOk) {
            if (++refused == 1)
                firstRefused = entity;
            continue;
        }
        const OdDbObjectId added = owner->appendOdDbEntity(twin.get());
        // A copy of a block reference takes its attributes along.
        if (auto* reference = OdDbBlockReference::cast(twin).get())
            reference->appendAttributesOf(*OdDbBlockReference::cast(entity), transform);
        if (copies)
            copies->push_back(added);
        ++done;
    }
    // The first refused entity is held since the loop, so a nonzero count means there is one to
    // name.
    if (refused > 0)
        session.message(EditText("%n entity could not take the change (%1).",
                                 "%n entities could not take the change (%1 among them).", refused)
                            .arg(EntityKindName(firstRefused.get())));
    return done;
}
