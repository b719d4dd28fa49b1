#pragma once

#include "platform/drawing/OdGeCurveSeg2d.h"

#include <cstddef>
#include <optional>
#include <vector>

// A chain of segments end to end: a polyline's outline.

// The chain `distance` to its left (negative: right): every segment offset,
// neighbours cut or extended to where their offsets meet (the meeting nearest
// the vertex they shared). Arcs that vanish leave the chain; an empty answer
// when nothing remains.
std::vector<OdGeCurveSeg2d> OdGeOffsetChain(const std::vector<OdGeCurveSeg2d>& chain, bool closed, double distance);

// One step of joining: which segment continues the chain, and whether it runs
// backwards.
struct OdGeChainLink
{
    std::size_t index = 0;
    bool reversed = false;
};

// Orders `pieces` into one chain starting with piece `first` as it runs:
// pieces whose ends meet (within `tolerance`) are taken onto either end of
// the chain, turned as need be. Answers the chain's links in order (pieces
// that join it nowhere are left out).
std::vector<OdGeChainLink> OdGeJoinChain(const std::vector<OdGeCurveSeg2d>& pieces, std::size_t first,
                                         double tolerance);

// The segment reshaped to run between new ends on its line or circle, in its
// own sense (an arc keeps its centre and radius).
OdGeCurveSeg2d OdGeWithEnds(const OdGeCurveSeg2d& seg, const OdGePoint2d& from, const OdGePoint2d& to);

// The segment with one end (the last with `atEnd`, else the first) moved to
// the point of its line or circle nearest `toward`, the other end kept: it
// runs on or draws back along itself. None when it would shrink to nothing
// or, a line, run back past its other end.
std::optional<OdGeCurveSeg2d> OdGeWithEndMovedTo(const OdGeCurveSeg2d& seg, bool atEnd, const OdGePoint2d& toward);
