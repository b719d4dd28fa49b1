/*
 * Turns a database's drafting variables into one settings value and bends a cursor position by it.
 * Read takes the values through the variable dictionary, and the point functions then work only on
 * the settings handed to them, keeping no state between calls. AidPickedPoint is where they meet:
 * it tries ortho along isometric axes, the isometric grid, plain ortho, the plain grid and last
 * polar tracking, and stops at the first that applies. The geometry is done in XY, and the
 * cursor's z is carried through unchanged.
 */
#include "input/DraftingAids.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdSysVarInfo.h"
#include "platform/drawing/VariableValueAsInt.h"
#include "platform/drawing/db/OdDbDatabase.h"

#include <QString>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <limits>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRootThree = 1.73205080756887729353;

// A variable's value as the variable dictionary answers it for `database`;
// null when it is unknown or cannot be read.
OdResBufPtr VariableValue(const OdDbDatabase* database, const char16_t* name)
{
    OdRxDictionaryPtr dictionary = odrxSysVarDictionary();
    OdSysVarInfoPtr entry =
        dictionary.isNull() ? OdSysVarInfoPtr() : OdSysVarInfo::cast(dictionary->getAt(OdString(name)).get());
    if (entry.isNull() || !entry->getter)
        return OdResBufPtr();
    // A getter that throws OdError counts as an unreadable variable, so callers take their
    // fallback; other exceptions pass through.
    try {
        return entry->getter(database);
    } catch (const OdError&) {
        return OdResBufPtr();
    }
}

int IntOf(const OdDbDatabase* database, const char16_t* name, int fallback)
{
    const OdResBufPtr value = VariableValue(database, name);
    return value.isNull() ? fallback : VariableValueAsInt(value.get(), fallback);
}

// A value of another type, even an integer, gives the fallback, and so does NaN or infinity, so
// callers can calculate with the result unchecked.
double RealOf(const OdDbDatabase* database, const char16_t* name, double fallback)
{
    const OdResBufPtr value = VariableValue(database, name);
    if (value.isNull() || value->restype() != OdResBuf::kRtDouble)
        return fallback;
    const double real = value->getDouble();
    return std::isfinite(real) ? real : fallback;
}

// Accepts 2D and 3D points, dropping z. Coordinates are not tested for being finite here; the grid
// functions do that before they use them.
OdGePoint2d PointOf(const OdDbDatabase* database, const char16_t* name, const OdGePoint2d& fallback)
{
    const OdResBufPtr value = VariableValue(database, name);
    if (value.isNull())
        return fallback;
    if (value->restype() == OdResBuf::kRtPoint)
        return value->getPoint2d();
    if (value->restype() == OdResBuf::kRtPoint3d)
        return OdGePoint2d(value->getPoint3d().x, value->getPoint3d().y);
    return fallback;
}

// A turn of `angle` applied to (x, y), kept exact when the angle is 0.
void Turn(double angle, double& x, double& y)
{
    if (angle == 0.0)
        return;
    const double c = std::cos(angle), s = std::sin(angle);
    // Both results need the old x and y, so neither may be stored before the other is computed.
    const double tx = x * c - y * s, ty = x * s + y * c;
    x = tx;
    y = ty;
}

} // namespace

DraftingAids DraftingAids::Read(const OdDbDatabase* database)
{
    DraftingAids aids;
    aids.ortho = IntOf(database, u"ORTHOMODE", 0) == 1;
    const bool snapOn = IntOf(database, u"SNAPMODE", 0) == 1;
    const bool polarSnapType = IntOf(database, u"SNAPTYPE", 0) == 1;
    // The snap type splits one switch in two, so grid snap and polar snap are never on together.
    aids.gridSnap = snapOn && !polarSnapType;
    aids.polarSnap = snapOn && polarSnapType;
    // The field's own default goes in as the fallback, so an unreadable variable leaves it as it
    // was.
    aids.snapUnit = PointOf(database, u"SNAPUNIT", aids.snapUnit);
    aids.snapBase = PointOf(database, u"SNAPBASE", aids.snapBase);
    aids.snapAngle = RealOf(database, u"SNAPANG", 0.0);
    aids.isometric = IntOf(database, u"SNAPSTYL", 0) == 1;
    aids.isoPair = std::clamp(IntOf(database, u"SNAPISOPAIR", 0), 0, 2);
    // Polar tracking is the status bar's Polar switch; ortho turns it off.
    aids.polar = !aids.ortho && (IntOf(database, u"DYNASNAP", 0) & 8) != 0;
    const double increment = RealOf(database, u"POLARANG", 90.0);
    // Degrees become radians here, 90 giving pi / 2. An increment of zero, below zero or above 360
    // leaves the default in place.
    if (increment > 0.0 && increment <= 360.0)
        aids.polarIncrement = increment * kPi / 180.0;
    if (IntOf(database, u"POLARMODE", 0) & 4) {
        const OdResBufPtr extra = VariableValue(database, u"POLARADDANG");
        if (!extra.isNull() && extra->restype() == OdResBuf::kRtString) {
            const QString text = QString::fromStdU16String(extra->getString().text());
            // A comma separates angles and is no decimal sign: "22,5" gives 22 and 5. Parts that
            // are not numbers are skipped. The remainder keeps its sign, so 450 becomes 90 and -30
            // stays -30.
            for (const QString& part : text.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
                bool ok = false;
                const double degrees = part.trimmed().toDouble(&ok);
                if (ok && std::isfinite(degrees))
                    aids.polarExtra.push_back(std::fmod(degrees, 360.0) * kPi / 180.0);
            }
        }
    }
    aids.polarDistance = RealOf(database, u"POLARDIST", 0.0);
    return aids;
}

OdGePoint3d SnapToGrid(const OdGePoint3d& point, const DraftingAids& aids)
{
    const double ux = std::fabs(aids.snapUnit.x), uy = std::fabs(aids.snapUnit.y);
    // Written as a negated comparison so that NaN fails it too; without a usable unit the point
    // comes back unsnapped.
    if (!(ux > 0.0) || !(uy > 0.0) || !std::isfinite(ux) || !std::isfinite(uy))
        return point;
    // In the grid's own frame: from its base, turned back by its angle.
    double x = point.x - aids.snapBase.x, y = point.y - aids.snapBase.y;
    Turn(-aids.snapAngle, x, y);
    // Halves round away from zero: with units of 10 and the base at the origin, (14, -15) gives
    // column 1 and row -2, so (10, -20). A tiny unit can make the quotient infinite, which the
    // next test catches.
    const double column = std::round(x / ux), row = std::round(y / uy);
    if (!std::isfinite(column) || !std::isfinite(row))
        return point;
    x = column * ux;
    y = row * uy;
    Turn(aids.snapAngle, x, y);
    return OdGePoint3d(aids.snapBase.x + x, aids.snapBase.y + y, point.z);
}

OdGePoint3d OrthoPoint(const OdGePoint3d& point, const OdGePoint3d& base, double axisAngle)
{
    double x = point.x - base.x, y = point.y - base.y;
    // Without a turn the kept coordinate is copied straight from the point, free of rounding from
    // subtracting and adding the base. A tie goes to the first axis.
    if (axisAngle == 0.0)
        return std::fabs(x) >= std::fabs(y) ? OdGePoint3d(point.x, base.y, point.z)
                                            : OdGePoint3d(base.x, point.y, point.z);
    Turn(-axisAngle, x, y);
    if (std::fabs(x) >= std::fabs(y))
        y = 0.0;
    else
        x = 0.0;
    Turn(axisAngle, x, y);
    return OdGePoint3d(base.x + x, base.y + y, point.z);
}

OdGePoint3d SnapToIsometricGrid(const OdGePoint3d& point, const DraftingAids& aids)
{
    const double unit = std::fabs(aids.snapUnit.y);
    if (!(unit > 0.0) || !std::isfinite(unit))
        return point;
    // A unit of 10 gives rows 5 apart and columns about 8.66 apart; crossings within one column
    // are then 10 apart.
    const double rise = unit / 2, across = unit * kRootThree / 2;
    double x = point.x - aids.snapBase.x, y = point.y - aids.snapBase.y;
    Turn(-aids.snapAngle, x, y);
    // The crossings are the columns `across` apart whose rows, `rise` apart,
    // have the column's parity: the nearest is in the nearest column or one
    // beside it.
    const double column = std::round(x / across);
    if (!std::isfinite(column) || !std::isfinite(std::round(y / rise)))
        return point;
    double bestX = 0, bestY = 0, nearest = std::numeric_limits<double>::infinity();
    for (const double c : {column - 1, column, column + 1}) {
        double row = std::round(y / rise);
        // A row of the wrong parity moves one step to the side on which y lies. In column 1, a
        // height of 2.3 rises rounds to 2 and moves to 3, while 1.8 also rounds to 2 but moves to
        // 1.
        if (std::fmod(std::fabs(row - c), 2.0) != 0.0)
            row += (y / rise > row) ? 1.0 : -1.0;
        const double cx = c * across, cy = row * rise;
        const double distance = std::hypot(cx - x, cy - y);
        if (distance < nearest) {
            nearest = distance;
            bestX = cx;
            bestY = cy;
        }
    }
    Turn(aids.snapAngle, bestX, bestY);
    return OdGePoint3d(aids.snapBase.x + bestX, aids.snapBase.y + bestY, point.z);
}

// One angle stands for both directions of an axis, since the caller measures a signed length along
// it.
void IsometricAxes(int pair, double& first, double& second)
{
    switch (pair) {
    case 1:
        first = kPi / 6;
        second = 5 * kPi / 6;
        break;
    case 2:
        first = kPi / 2;
        second = kPi / 6;
        break;
    default:
        first = kPi / 2;
        second = 5 * kPi / 6;
        break;
    }
}

OdGePoint3d IsometricOrthoPoint(const OdGePoint3d& point, const OdGePoint3d& base, const DraftingAids& aids,
                                double step)
{
    double first = 0, second = 0;
    IsometricAxes(aids.isoPair, first, second);
    const double dx = point.x - base.x, dy = point.y - base.y;
    double along = 0, nearest = std::numeric_limits<double>::infinity(), ux = 0, uy = 0;
    for (const double axis : {first, second}) {
        // The axes of an unturned grid climb exactly a half (30 and 150
        // degrees) or a whole (90) of their length: no sine leaves a trace
        // in the heights of the points along them.
        double x = std::cos(axis + aids.snapAngle), y = std::sin(axis + aids.snapAngle);
        if (aids.snapAngle == 0.0) {
            // The equality holds because IsometricAxes assigns the same expression. Any axis other
            // than 30, 90 or 150 degrees would be forced onto one of these three, so a new angle
            // there needs a case here.
            x = axis == kPi / 2 ? 0.0 : (axis < kPi / 2 ? kRootThree / 2 : -kRootThree / 2);
            y = axis == kPi / 2 ? 1.0 : 0.5;
        }
        // (x, y) has length 1, so the cross product is the cursor's distance from the axis and the
        // dot product below its signed length along it. The strict comparison leaves a tie with
        // the first axis.
        const double off = std::fabs(dy * x - dx * y);
        if (off < nearest) {
            nearest = off;
            ux = x;
            uy = y;
            along = dx * x + dy * y;
        }
    }
    // Steps count from the base, not from the grid: 11 along with a step of 4 gives 12. A step of
    // 0 leaves the length free.
    if (step > 0.0 && std::isfinite(step) && std::isfinite(std::round(along / step)))
        along = std::round(along / step) * step;
    return OdGePoint3d(ux == 0.0 ? base.x : base.x + along * ux, base.y + along * uy, point.z);
}

std::optional<PolarAlignment> PolarPoint(const OdGePoint3d& point, const OdGePoint3d& base, const DraftingAids& aids,
                                         double reach)
{
    const double dx = point.x - base.x, dy = point.y - base.y;
    const double length = std::hypot(dx, dy);
    // A cursor on the base has no direction to align.
    if (!(length > 0.0) || !std::isfinite(length))
        return std::nullopt;
    const double direction = std::atan2(dy, dx);
    std::vector<double> angles = aids.polarExtra;
    // Only the multiple nearest the cursor's direction is tried: at 50 degrees with an increment
    // of 45, that is 45.
    if (aids.polarIncrement > 0.0)
        angles.push_back(std::round(direction / aids.polarIncrement) * aids.polarIncrement);
    std::optional<PolarAlignment> best;
    double nearest = reach;
    for (const double angle : angles) {
        // The horizontal and vertical alignments are exact: no cosine of a
        // right angle leaves a trace across them.
        const double turns = angle / (kPi / 2);
        const bool square = std::fabs(turns - std::round(turns)) < 1e-12;
        // The mask brings negative and large turns into 0 to 3: -90 degrees is -1 turns, which
        // gives 3, straight down.
        const long quarter = std::lround(turns) & 3;
        const double ux = square ? (quarter == 0 ? 1.0 : quarter == 2 ? -1.0 : 0.0) : std::cos(angle);
        const double uy = square ? (quarter == 1 ? 1.0 : quarter == 3 ? -1.0 : 0.0) : std::sin(angle);
        // An alignment is a ray from the base, so a cursor behind or square to it does not match.
        const double along = dx * ux + dy * uy;
        if (along <= 0.0)
            continue;
        // A distance equal to the reach still counts. On a tie the later angle wins, which puts
        // the increment's angle before the extra ones.
        const double across = std::fabs(dy * ux - dx * uy);
        if (across > nearest)
            continue;
        nearest = across;
        double distance = along;
        if (aids.polarSnap) {
            // Without a polar distance the grid's x unit is the step. The result is at least one
            // step, so the point cannot fall back onto the base: with a step of 10, 3 along gives
            // 10 and 27 gives 30.
            const double step = aids.polarDistance > 0.0 ? aids.polarDistance : std::fabs(aids.snapUnit.x);
            if (step > 0.0 && std::isfinite(step))
                distance = std::max(step, std::round(along / step) * step);
        }
        PolarAlignment found;
        found.direction = OdGeVector3d(ux, uy, 0.0);
        found.point = OdGePoint3d(base.x + (ux == 0.0 ? 0.0 : distance * ux),
                                  base.y + (uy == 0.0 ? 0.0 : distance * uy), point.z);
        best = found;
    }
    return best;
}

// An empty result means no aid applied and the cursor stands as it is. With a null base, ortho and
// polar are passed over, but grid snap still works.
std::optional<AidedPoint> AidPickedPoint(const OdGePoint3d& cursor, const OdGePoint3d* base, const DraftingAids& aids,
                                         double polarReach)
{
    // Must come before the isometric grid test, which would otherwise take the point whenever grid
    // snap is on and leave ortho without effect.
    if (aids.ortho && base && aids.isometric)
        return AidedPoint{IsometricOrthoPoint(cursor, *base, aids, aids.gridSnap ? std::fabs(aids.snapUnit.y) : 0.0),
                          std::nullopt};
    if (aids.gridSnap && aids.isometric)
        return AidedPoint{SnapToIsometricGrid(cursor, aids), std::nullopt};
    if (aids.ortho && base) {
        // Snapping first and projecting after keeps the point on the axis through the base even
        // when the base is off the grid: with base (3, 3), units of 10 and no turn, (22, 6) snaps
        // to (20, 10) and ends at (20, 3).
        const OdGePoint3d from = aids.gridSnap ? SnapToGrid(cursor, aids) : cursor;
        return AidedPoint{OrthoPoint(from, *base, aids.snapAngle), std::nullopt};
    }
    if (aids.gridSnap)
        return AidedPoint{SnapToGrid(cursor, aids), std::nullopt};
    // Only this branch returns an alignment with the point. When no angle is within reach, control
    // falls through to the empty result.
    if (aids.polar && base)
        if (const std::optional<PolarAlignment> alignment = PolarPoint(cursor, *base, aids, polarReach))
            return AidedPoint{alignment->point, alignment};
    return std::nullopt;
}
