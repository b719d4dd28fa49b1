/*
 * Decides from a group code how its value is held, builds items of each kind, compares them and
 * brings reals into the integers' range. The makers share one blank item and fill just the fields
 * their kind uses, so the others stay at their defaults. The kind tells which fields count, and
 * equality looks at those alone.
 */
#include "platform/drawing/db/DxfItem.h"

#include <cmath>
#include <limits>

DxfValueKind dxfValueKind(int code)
{
    // Handles are tested before the text range because code 5 lies in both: asked later, it would
    // be held as text.
    if (code == 5 || code == 105 || (code >= 320 && code <= 369) || (code >= 390 && code <= 399) ||
        (code >= 480 && code <= 481) || code == 1005)
        return DxfValueKind::Handle;
    if (code >= 0 && code <= 9)
        return DxfValueKind::Text;
    // Point is never answered here: code 10 gives Real, and dxfIsPointCode tells that it opens a
    // point.
    if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
        (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059))
        return DxfValueKind::Real;
    if ((code >= 60 && code <= 99) || (code >= 160 && code <= 179) || (code >= 270 && code <= 299) ||
        (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || (code >= 420 && code <= 429) ||
        (code >= 440 && code <= 459) || (code >= 1060 && code <= 1071) || code == -1 || code == -2 || code == -5)
        return DxfValueKind::Integer;
    if ((code >= 310 && code <= 319) || code == 1004)
        return DxfValueKind::Binary;
    return DxfValueKind::Text;
}

bool dxfIsPointCode(int code)
{
    return (code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 || (code >= 1010 && code <= 1013);
}

namespace {
// An item of the code and kind with no value yet; the makers fill the value.
DxfItem emptyItem(int code, DxfValueKind kind)
{
    DxfItem i;
    i.code = static_cast<std::int16_t>(code);
    i.kind = kind;
    return i;
}
} // namespace

DxfItem DxfItem::makeText(int code, const OdString& value)
{
    // The caller's choice of text outweighs the code's range: a name under 330 stays Text, while
    // 310 makes it Binary.
    DxfItem i = emptyItem(code, dxfValueKind(code) == DxfValueKind::Binary ? DxfValueKind::Binary : DxfValueKind::Text);
    i.text = value;
    return i;
}

DxfItem DxfItem::makeInt(int code, std::int64_t value)
{
    DxfItem i = emptyItem(code, DxfValueKind::Integer);
    i.integer = value;
    return i;
}

DxfItem DxfItem::makeReal(int code, double value)
{
    DxfItem i = emptyItem(code, DxfValueKind::Real);
    i.x = value;
    return i;
}

DxfItem DxfItem::makePoint(int code, double px, double py, double pz, bool threeD)
{
    DxfItem i = emptyItem(code, DxfValueKind::Point);
    i.x = px;
    i.y = py;
    // A 2D point drops pz, so a stray value there cannot make two otherwise equal points differ in
    // operator==.
    i.z = threeD ? pz : 0.0;
    i.is3d = threeD;
    return i;
}

DxfItem DxfItem::makeHandle(int code, std::uint64_t handle)
{
    DxfItem i = emptyItem(code, DxfValueKind::Handle);
    i.integer = static_cast<std::int64_t>(handle);
    return i;
}

bool operator==(const DxfItem& a, const DxfItem& b)
{
    if (a.code != b.code || a.kind != b.kind)
        return false;
    switch (a.kind) {
    case DxfValueKind::Text:
    case DxfValueKind::Binary:
        return a.text == b.text;
    case DxfValueKind::Integer:
    case DxfValueKind::Handle:
        return a.integer == b.integer;
    case DxfValueKind::Real:
        return a.x == b.x;
    case DxfValueKind::Point:
        return a.is3d == b.is3d && a.x == b.x && a.y == b.y && a.z == b.z;
    }
    return false;
}

std::int64_t DxfItem::wholePartOf(double value)
{
    // 2^63 is the first double past the range; the lowest, -2^63, is exact.
    constexpr double kPastHighest = 9223372036854775808.0;
    // NaN would pass both range tests below and reach the cast, which is undefined for it as for
    // numbers out of range. What remains is cut toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (std::isnan(value))
        return 0;
    if (value >= kPastHighest)
        return std::numeric_limits<std::int64_t>::max();
    if (value < -kPastHighest)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}
