#pragma once

#include "platform/drawing/db/DxfItem.h"

// A hatch's boundary and pattern data are runs of groups that counts before
// them announce: paths (91), their vertices or edges (93), a spline edge's
// knots and control points (95, 96) and fit points (97), the boundary objects
// (97), pattern lines (78) and their dashes (79), seed points (98). A writer
// that gets a count wrong makes the data unreadable from that point on, for
// this reader and every other one.
namespace DxfHatchData {

// Whether every count of a HATCH's groups (read as they came, points
// folded) matches the groups that follow it.
bool countsAgree(const DxfItemList& items);

} // namespace DxfHatchData
