#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGeExtents3d.h"
#include "platform/drawing/OdGePoint2d.h"

#include <QColor>
#include <QRectF>

class OdDbBlockTableRecord;
class QPainter;

// The extents of a sheet's entities, without the endless rays and lines.
OdGeExtents3d SheetExtents(const OdDbBlockTableRecord* block);
// Draws a layout's entities fitted into `page` on `paper`: in black on light
// paper, in white on dark.
void DrawSheet(QPainter& painter, const QRectF& page, const OdDbObjectId& layoutId, const QColor& paper = Qt::white);
// Draws a layout's entities with drawing point `low` at `origin` in the
// painter's units and `scale` of them a drawing unit, cut to `clip`; the
// paper is not filled.
void DrawSheetScaled(QPainter& painter, const QRectF& clip, const OdDbObjectId& layoutId, const OdGePoint2d& low,
                     const QPointF& origin, double scale, const QColor& paper = Qt::white);
