#pragma once

#include <QPointF>

#include <cstdint>

class CZrView;

// Which viewport of a view lies under a widget position, numbered as CVPORT
// numbers them. A sheet shows its paper (number 1) and its floating
// viewports (their own numbers; where frames overlap, the one drawn last is
// on top). Model space is shown here as one tile, so a view of it has no
// viewport to tell apart: 0. With `inset` pixels a position counts as in a
// viewport only that far inside its frame (the frame itself is paper).
std::int16_t ViewportNumberAt(const CZrView& view, const QPointF& position, double inset = 0.0);

// The viewport the view works through now: on a sheet, the floating
// viewport model space is worked in through, else 1 (the paper); 0 for a
// view of model space.
std::int16_t ActiveViewportNumber(const CZrView& view);
