#pragma once

#include <QPointF>

class QPainter;

// The marker of an object snap the next pick would take, centred on the
// snap point, `size` pixels across: each snap kind has its own shape, so the
// user sees which one is taken (end point a square, midpoint a triangle,
// centre a circle, node a circle with a cross, quadrant a diamond,
// intersection a cross, insertion two squares, perpendicular a right angle,
// tangent a circle with a tangent line, nearest an hourglass, apparent
// intersection a cross in a square, extension a short dotted cross, parallel
// two slanted strokes). Modes are those of the object-snap points.
void DrawSnapMarker(QPainter& painter, const QPointF& at, int mode, int size);
