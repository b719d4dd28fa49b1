// Points, vectors, matrices and extents.
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGeExtents3d.h"
#include "platform/drawing/OdGeMatrix3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Constant-initialised, so statics of other files may use them safely.
namespace OdGeContext {
constinit const OdGeTol gTol(1.0e-10, 1.0e-10);
} // namespace OdGeContext

constinit const OdGeVector2d OdGeVector2d::kXAxis(1.0, 0.0);
constinit const OdGeVector2d OdGeVector2d::kYAxis(0.0, 1.0);
constinit const OdGePoint2d OdGePoint2d::kOrigin(0.0, 0.0);
constinit const OdGePoint3d OdGePoint3d::kOrigin(0.0, 0.0, 0.0);
constinit const OdGeVector3d OdGeVector3d::kIdentity(0.0, 0.0, 0.0);
constinit const OdGeVector3d OdGeVector3d::kXAxis(1.0, 0.0, 0.0);
constinit const OdGeVector3d OdGeVector3d::kYAxis(0.0, 1.0, 0.0);
constinit const OdGeVector3d OdGeVector3d::kZAxis(0.0, 0.0, 1.0);
// Not constinit like the constants above: the constructor fills the entries in a loop, so static
// initialisers in other files cannot count on this value being set yet.
const OdGeMatrix3d OdGeMatrix3d::kIdentity;

double OdGeVector2d::length() const
{
    // hypot avoids overflow or underflow in the squares of very large or small components.
    return std::hypot(x, y);
}

double OdGeVector2d::angle() const
{
    // atan2 answers between -pi and pi; negative angles gain a turn, so (0, -1) gives 3 pi / 2
    // rather than -pi / 2.
    double a = std::atan2(y, x);
    if (a < 0.0)
        a += 2.0 * std::numbers::pi;
    return a;
}

double OdGePoint2d::distanceTo(const OdGePoint2d& p) const
{
    return std::hypot(x - p.x, y - p.y);
}

bool OdGePoint2d::isEqualTo(const OdGePoint2d& p, const OdGeTol& tol) const
{
    // The straight distance is compared, not each coordinate, and a distance equal to the
    // tolerance still counts as equal.
    return distanceTo(p) <= tol.equalPoint();
}

double OdGePoint3d::distanceTo(const OdGePoint3d& p) const
{
    return (*this - p).length();
}

bool OdGePoint3d::isEqualTo(const OdGePoint3d& p, const OdGeTol& tol) const
{
    return distanceTo(p) <= tol.equalPoint();
}

OdGePoint3d& OdGePoint3d::transformBy(const OdGeMatrix3d& m)
{
    *this = m.transformPoint(*this);
    return *this;
}

OdGePoint3d operator*(const OdGeMatrix3d& m, const OdGePoint3d& p)
{
    return m.transformPoint(p);
}

double OdGeVector3d::length() const
{
    return std::sqrt(lengthSqrd());
}

bool OdGeVector3d::isZeroLength(const OdGeTol& tol) const
{
    return length() <= tol.equalVector();
}

OdGeVector3d OdGeVector3d::normal(const OdGeTol& tol) const
{
    // Works on a copy. A vector too short to normalise comes back with its length unchanged, so
    // the result is not a unit vector in every case.
    OdGeVector3d v(*this);
    return v.normalize(tol);
}

// A vector no longer than the tolerance is left as it is, and only `ok` tells the caller so.
// Callers that need a true direction, such as setToRotation, pass it and test it.
OdGeVector3d& OdGeVector3d::normalize(const OdGeTol& tol, bool* ok)
{
    const double len = length();
    const bool longEnough = len > tol.equalVector();
    if (longEnough)
        *this = *this / len;
    if (ok)
        *ok = longEnough;
    return *this;
}

OdGeVector3d OdGeVector3d::crossProduct(const OdGeVector3d& v) const
{
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
}

OdGeVector3d& OdGeVector3d::rotateBy(double angle, const OdGeVector3d& axis)
{
    // Throws OdError when the axis is too short to have a direction. Only the turning part matters
    // here, since vectors ignore a matrix's translation.
    return transformBy(OdGeMatrix3d::rotation(angle, axis));
}

double OdGeVector3d::angleTo(const OdGeVector3d& v) const
{
    // atan2 of |a x b| and a.b stays accurate near 0 and pi.
    return std::atan2(crossProduct(v).length(), dotProduct(v));
}

double OdGeVector3d::angleTo(const OdGeVector3d& v, const OdGeVector3d& reference) const
{
    const double angle = angleTo(v);
    // The plain angle is at most pi; a cross product against the reference means the turn goes the
    // other way round. From X to -Y about Z the plain angle is pi / 2 and the answer 3 pi / 2.
    if (crossProduct(v).dotProduct(reference) < 0.0) {
        const double turned = 2.0 * std::numbers::pi - angle;
        // Subtracting a minute angle can round back to a whole turn, which is reported as 0 to
        // keep the answer below 2 pi.
        return turned >= 2.0 * std::numbers::pi ? 0.0 : turned;
    }
    return angle;
}

bool OdGeVector3d::isParallelTo(const OdGeVector3d& v, const OdGeTol& tol) const
{
    const double a = length();
    const double b = v.length();
    if (a <= tol.equalVector() || b <= tol.equalVector())
        return false;
    // The quotient is the sine of the angle, so opposite vectors count as parallel too and the
    // lengths do not matter. Vectors too short to have a direction were turned away above.
    return crossProduct(v).length() / (a * b) <= tol.equalVector();
}

bool OdGeVector3d::isPerpendicularTo(const OdGeVector3d& v, const OdGeTol& tol) const
{
    const double a = length();
    const double b = v.length();
    if (a <= tol.equalVector() || b <= tol.equalVector())
        return false;
    // The quotient is the cosine of the angle, compared without its sign. As in isParallelTo, a
    // zero vector is perpendicular to nothing.
    return std::fabs(dotProduct(v)) / (a * b) <= tol.equalVector();
}

bool OdGeVector3d::isEqualTo(const OdGeVector3d& v, const OdGeTol& tol) const
{
    return (*this - v).length() <= tol.equalVector();
}

OdGeVector3d OdGeVector3d::perpVector() const
{
    // The arbitrary-axis rule: a vector close to Z takes the world Y axis.
    const double limit = 1.0 / 64.0;
    const OdGeVector3d n = normal();
    // Near Z the product of Z and n would be almost zero and its direction unreliable, so Y is
    // used: n = Z gives Y x Z = X. Elsewhere Z x n lies level in the XY plane, so n = X gives Y.
    if (std::fabs(n.x) < limit && std::fabs(n.y) < limit)
        return kYAxis.crossProduct(n).normal();
    return kZAxis.crossProduct(n).normal();
}

OdGeVector3d& OdGeVector3d::transformBy(const OdGeMatrix3d& m)
{
    *this = m.transformVector(*this);
    return *this;
}

// A new matrix is the identity, which the static makers below rely on only as a starting point;
// each setter resets the entries itself.
OdGeMatrix3d::OdGeMatrix3d()
{
    setToIdentity();
}

OdGeMatrix3d& OdGeMatrix3d::setToIdentity()
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            entry[r][c] = r == c ? 1.0 : 0.0;
    return *this;
}

OdGeMatrix3d OdGeMatrix3d::translation(const OdGeVector3d& v)
{
    return OdGeMatrix3d().setToTranslation(v);
}
OdGeMatrix3d OdGeMatrix3d::scaling(double scale, const OdGePoint3d& center)
{
    return OdGeMatrix3d().setToScaling(scale, center);
}
OdGeMatrix3d OdGeMatrix3d::rotation(double angle, const OdGeVector3d& axis, const OdGePoint3d& center)
{
    return OdGeMatrix3d().setToRotation(angle, axis, center);
}
OdGeMatrix3d OdGeMatrix3d::planeToWorld(const OdGeVector3d& normal)
{
    return OdGeMatrix3d().setToPlaneToWorld(normal);
}
OdGeMatrix3d OdGeMatrix3d::worldToPlane(const OdGeVector3d& normal)
{
    return OdGeMatrix3d().setToWorldToPlane(normal);
}

OdGeMatrix3d& OdGeMatrix3d::setToTranslation(const OdGeVector3d& v)
{
    setToIdentity();
    // Points are treated as columns, so the shift sits in the fourth column and the bottom row
    // stays 0, 0, 0, 1.
    entry[0][3] = v.x;
    entry[1][3] = v.y;
    entry[2][3] = v.z;
    return *this;
}

OdGeMatrix3d& OdGeMatrix3d::setToScaling(double scale, const OdGePoint3d& center)
{
    setToIdentity();
    for (int i = 0; i < 3; ++i) {
        entry[i][i] = scale;
        // This shift keeps the centre fixed: with scale 2 and centre 10, the centre maps to 20 -
        // 10 = 10 and 12 maps to 24 - 10 = 14.
        entry[i][3] = center[i] * (1.0 - scale);
    }
    return *this;
}

OdGeMatrix3d& OdGeMatrix3d::setToRotation(double angle, const OdGeVector3d& axis, const OdGePoint3d& center)
{
    bool ok = false;
    OdGeVector3d u = axis;
    u.normalize(OdGeContext::gTol, &ok);
    // The formula below holds for a unit axis only, so an axis without a direction is refused
    // before any entry is changed.
    if (!ok)
        throw OdError(eInvalidInput);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double t = 1.0 - c;
    setToIdentity();
    // Rodrigues' formula. A positive angle turns counter-clockwise seen from the tip of the axis:
    // a quarter turn about Z gives entry[1][0] = 1 and takes X to Y.
    entry[0][0] = t * u.x * u.x + c;
    entry[0][1] = t * u.x * u.y - s * u.z;
    entry[0][2] = t * u.x * u.z + s * u.y;
    entry[1][0] = t * u.x * u.y + s * u.z;
    entry[1][1] = t * u.y * u.y + c;
    entry[1][2] = t * u.y * u.z - s * u.x;
    entry[2][0] = t * u.x * u.z - s * u.y;
    entry[2][1] = t * u.y * u.z + s * u.x;
    entry[2][2] = t * u.z * u.z + c;
    // Rotate about `center`: translate it to the origin and back.
    for (int r = 0; r < 3; ++r)
        entry[r][3] = center[r] - (entry[r][0] * center.x + entry[r][1] * center.y + entry[r][2] * center.z);
    return *this;
}

OdGeMatrix3d& OdGeMatrix3d::setToPlaneToWorld(const OdGeVector3d& normal)
{
    bool ok = false;
    OdGeVector3d z = normal;
    z.normalize(OdGeContext::gTol, &ok);
    if (!ok)
        throw OdError(eInvalidInput);
    // The plane's axes are the world's own here, so the identity is set without going through the
    // rounding of the products below.
    if (z == OdGeVector3d::kZAxis)
        return setToIdentity();
    const OdGeVector3d x = z.perpVector();
    // z cross x, in this order, makes the axes right-handed; normalising again removes the
    // rounding error in its length.
    const OdGeVector3d y = z.crossProduct(x).normal();
    return setCoordSystem(OdGePoint3d::kOrigin, x, y, z);
}

OdGeMatrix3d& OdGeMatrix3d::setToWorldToPlane(const OdGeVector3d& normal)
{
    // The matrix is first filled with the opposite mapping and then inverted in place. A normal
    // without a direction throws in the first step.
    setToPlaneToWorld(normal);
    return invert();
}

OdGeMatrix3d& OdGeMatrix3d::setCoordSystem(const OdGePoint3d& origin, const OdGeVector3d& xAxis,
                                           const OdGeVector3d& yAxis, const OdGeVector3d& zAxis)
{
    setToIdentity();
    for (int r = 0; r < 3; ++r) {
        // The axes become columns, so (1, 0, 0) maps to origin + xAxis. They are stored as given,
        // without a check that they are unit or perpendicular.
        entry[r][0] = xAxis[r];
        entry[r][1] = yAxis[r];
        entry[r][2] = zAxis[r];
        entry[r][3] = origin[r];
    }
    return *this;
}

void OdGeMatrix3d::getCoordSystem(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis,
                                  OdGeVector3d& zAxis) const
{
    // Reads back the columns setCoordSystem writes; the bottom row is not consulted, and any scale
    // stays in the lengths of the axes.
    for (int r = 0; r < 3; ++r) {
        xAxis[r] = entry[r][0];
        yAxis[r] = entry[r][1];
        zAxis[r] = entry[r][2];
        origin[r] = entry[r][3];
    }
}

double OdGeMatrix3d::det() const
{
    // Laplace expansion along the first row over 3x3 minors.
    auto minor3 = [this](int skipColumn) {
        // The three columns that remain, in ascending order: skipping column 1 leaves 0, 2 and 3.
        // The order matters because swapping two would flip the minor's sign.
        int cols[3];
        int n = 0;
        for (int c = 0; c < 4; ++c)
            if (c != skipColumn)
                cols[n++] = c;
        const auto& m = entry;
        return m[1][cols[0]] * (m[2][cols[1]] * m[3][cols[2]] - m[2][cols[2]] * m[3][cols[1]]) -
               m[1][cols[1]] * (m[2][cols[0]] * m[3][cols[2]] - m[2][cols[2]] * m[3][cols[0]]) +
               m[1][cols[2]] * (m[2][cols[0]] * m[3][cols[1]] - m[2][cols[1]] * m[3][cols[0]]);
    };
    double d = 0.0;
    for (int c = 0; c < 4; ++c)
        d += (c % 2 == 0 ? 1.0 : -1.0) * entry[0][c] * minor3(c);
    return d;
}

bool OdGeMatrix3d::isSingular(const OdGeTol& tol) const
{
    // The limit is absolute, so scale counts: a uniform scaling by 1e-4 has determinant 1e-12 and
    // is singular at a tolerance of 1e-10. inverse() uses its own, far smaller limit on the
    // pivots.
    return std::fabs(det()) <= tol.equalPoint();
}

OdGeMatrix3d OdGeMatrix3d::inverse() const
{
    // Gauss-Jordan with partial pivoting.
    double a[4][8];
    // The left half starts as this matrix and the right half as the identity. Row steps that turn
    // the left into the identity turn the right into the inverse.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c)
            a[r][c] = c < 4 ? entry[r][c] : (c - 4 == r ? 1.0 : 0.0);
    for (int col = 0; col < 4; ++col) {
        // The largest entry on or below the diagonal becomes the pivot, which limits rounding
        // error and copes with a zero on the diagonal.
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        if (std::fabs(a[pivot][col]) < 1.0e-300)
            throw OdError(eInvalidInput);
        if (pivot != col)
            for (int c = 0; c < 8; ++c)
                std::swap(a[pivot][c], a[col][c]);
        // Copied first, because the loop overwrites a[col][col] with 1 at its own column; the
        // factor f below is copied for the same reason.
        const double p = a[col][col];
        for (int c = 0; c < 8; ++c)
            a[col][c] /= p;
        for (int r = 0; r < 4; ++r)
            if (r != col && a[r][col] != 0.0) {
                const double f = a[r][col];
                for (int c = 0; c < 8; ++c)
                    a[r][c] -= f * a[col][c];
            }
    }
    OdGeMatrix3d result;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            result.entry[r][c] = a[r][c + 4];
    return result;
}

// If inverse() throws, the assignment is not reached and the matrix keeps its old entries.
OdGeMatrix3d& OdGeMatrix3d::invert()
{
    *this = inverse();
    return *this;
}

OdGeMatrix3d OdGeMatrix3d::transpose() const
{
    OdGeMatrix3d t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t.entry[r][c] = entry[c][r];
    return t;
}

bool OdGeMatrix3d::isEqualTo(const OdGeMatrix3d& other, const OdGeTol& tol) const
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(entry[r][c] - other.entry[r][c]) > tol.equalVector())
                return false;
    return true;
}

OdGeMatrix3d OdGeMatrix3d::operator*(const OdGeMatrix3d& other) const
{
    // The sums go into a separate matrix, so either operand may be the one the caller then
    // overwrites. With points as columns, A * B applies B first and A second.
    OdGeMatrix3d product;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += entry[r][k] * other.entry[k][c];
            product.entry[r][c] = sum;
        }
    return product;
}

OdGeMatrix3d& OdGeMatrix3d::operator*=(const OdGeMatrix3d& other)
{
    return postMultBy(other);
}

// `left` acts after the mapping already held here; postMultBy makes its argument act before it.
OdGeMatrix3d& OdGeMatrix3d::preMultBy(const OdGeMatrix3d& left)
{
    *this = left * *this;
    return *this;
}

OdGeMatrix3d& OdGeMatrix3d::postMultBy(const OdGeMatrix3d& right)
{
    *this = *this * right;
    return *this;
}

bool OdGeMatrix3d::operator==(const OdGeMatrix3d& other) const
{
    // Equality is within a tolerance, so two matrices that compare equal may still differ in their
    // last digits.
    return isEqualTo(other);
}

OdGePoint3d OdGeMatrix3d::transformPoint(const OdGePoint3d& p) const
{
    OdGePoint3d out;
    for (int r = 0; r < 3; ++r)
        out[r] = entry[r][0] * p.x + entry[r][1] * p.y + entry[r][2] * p.z + entry[r][3];
    const double w = entry[3][0] * p.x + entry[3][1] * p.y + entry[3][2] * p.z + entry[3][3];
    // An affine matrix has w = 1 and skips the division. A bottom row of 0, 0, 0, 2 halves the
    // result; w = 0 has no finite point, and the undivided coordinates are returned.
    if (w != 1.0 && w != 0.0)
        out = OdGePoint3d(out.x / w, out.y / w, out.z / w);
    return out;
}

OdGeVector3d OdGeMatrix3d::transformVector(const OdGeVector3d& v) const
{
    // A vector is a difference of points, so the translation column drops out, and no division by
    // w takes place.
    OdGeVector3d out;
    for (int r = 0; r < 3; ++r)
        out[r] = entry[r][0] * v.x + entry[r][1] * v.y + entry[r][2] * v.z;
    return out;
}

const OdGeExtents3d OdGeExtents3d::kInvalid;

// The limits are reversed on purpose: the first point added, if within 1e20 of zero, replaces both
// the minimum and the maximum on every axis.
OdGeExtents3d::OdGeExtents3d() : m_min(1.0e20, 1.0e20, 1.0e20), m_max(-1.0e20, -1.0e20, -1.0e20) {}

OdGeExtents3d& OdGeExtents3d::addPoint(const OdGePoint3d& p)
{
    for (int i = 0; i < 3; ++i) {
        m_min[i] = std::min(m_min[i], p[i]);
        m_max[i] = std::max(m_max[i], p[i]);
    }
    return *this;
}

OdGeExtents3d& OdGeExtents3d::addExt(const OdGeExtents3d& other)
{
    // The corners of an empty box are 1e20 and -1e20; adding them as points would stretch this box
    // across that whole range.
    if (other.isValidExtents()) {
        addPoint(other.m_min);
        addPoint(other.m_max);
    }
    return *this;
}

bool OdGeExtents3d::isValidExtents() const
{
    // Equal limits are valid, so a box around a single point or a flat drawing counts as
    // non-empty.
    return m_min.x <= m_max.x && m_min.y <= m_max.y && m_min.z <= m_max.z;
}

bool OdGeExtents3d::contains(const OdGePoint3d& p, const OdGeTol& tol) const
{
    // The box is widened by the tolerance on every side. With its reversed limits, an empty box
    // contains no point.
    for (int i = 0; i < 3; ++i)
        if (p[i] < m_min[i] - tol.equalPoint() || p[i] > m_max[i] + tol.equalPoint())
            return false;
    return true;
}

OdGePoint3d OdGeExtents3d::center() const
{
    // The reversed limits of an empty box cancel to the origin, so the answer means something only
    // for a valid box.
    return OdGePoint3d((m_min.x + m_max.x) / 2.0, (m_min.y + m_max.y) / 2.0, (m_min.z + m_max.z) / 2.0);
}

OdGeExtents3d& OdGeExtents3d::transformBy(const OdGeMatrix3d& m)
{
    // An empty box stays empty; its reversed corners, taken as points, would make a huge valid
    // box.
    if (!isValidExtents())
        return *this;
    // The corners are copied because the box is emptied before they are transformed.
    const OdGePoint3d lo = m_min;
    const OdGePoint3d hi = m_max;
    *this = OdGeExtents3d();
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of `corner` choose the side on each axis: 5 takes hi.x, lo.y and hi.z.
        // Taking all eight covers any rotation, though a unit square turned 45 degrees widens to
        // about 1.414.
        const OdGePoint3d p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
        addPoint(m.transformPoint(p));
    }
    return *this;
}
