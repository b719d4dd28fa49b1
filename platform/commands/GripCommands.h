#pragma once

class OdEdCommandContext;

// The grip commands the main tracker runs on a click at a grip. SNAPGRIP moves
// the pick-first set's grips at the given point to a new point: an end of a
// line or a polyline's vertex moves alone, a circle's quadrant changes its
// radius, any other grip (a middle, a centre) moves its entity. GRIP_MOVE moves
// the whole pick-first set from a base point to a second point.
namespace GripCommands {
void SnapGrip(OdEdCommandContext* context);
void GripMove(OdEdCommandContext* context);
} // namespace GripCommands
