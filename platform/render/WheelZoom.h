#pragma once

#include <QPointF>

class CZrView;

// The mouse wheel's zoom: every 120 of delta is one notch, each notch zooms
// by 1 / (1 - ZOOMFACTOR / 300) forward and by (1 - ZOOMFACTOR / 300) back
// (ZOOMWHEEL 1 turns the directions round), and the drawing point under the
// cursor stays under the cursor. Less than a notch waits in the process's
// wheel accumulator. Returns the zoom factor applied (1 when nothing happened).
double WheelZoom(CZrView& view, const QPointF& cursor, int delta, int zoomFactor, bool reversed);
