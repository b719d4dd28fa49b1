#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/render/DrawingPainter.h"

#include <QRectF>

#include <vector>

class CZrDraggingPreview;
class OdDbDatabase;
class QPainter;

// Draws entities of `database` dragged across a view, moved by `move`. With a
// preview its copies are moved in place and drawn; without one each entity is
// opened, copied, moved, drawn and let go, every frame. How many were drawn.
int DrawDraggedEntities(QPainter& painter, OdDbDatabase* database, const DrawingPainter::ToScreen& toScreen,
                        double pixelsPerUnit, const QRectF& visible, const std::vector<OdDbObjectId>& ids,
                        const OdGeMatrix3d& move, CZrDraggingPreview* preview);
