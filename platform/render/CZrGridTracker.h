#pragma once

#include "platform/drawing/OdGeExtents3d.h"
#include "platform/drawing/OdGePoint3d.h"

#include <QColor>
#include <QPointF>

#include <functional>

class CZrView;
class OdDbDatabase;
class QPainter;

// The grid the view draws at GRIDMODE 1: lines every GRIDUNIT step (SNAPUNIT
// when a step is 0), a stronger one every GRIDMAJOR lines. Where the lines
// would lie closer than a few pixels the grid says nothing and would cost a
// line per pixel: an adaptive grid (GRIDDISPLAY bit 2) then shows only every
// GRIDMAJOR-th line, as often as it takes; another is not drawn. With the
// isometric snap (SNAPSTYL 1) the grid is isometric: verticals and lines at
// 30 and 150 degrees through the isometric snap's points.
class CZrGridTracker
{
public:
    static constexpr double kMinimumPixels = 3.0;
    // An adaptive grid thins its lines below this spacing.
    static constexpr double kThinningPixels = 8.0;

    // The grid steps in drawing units (both positive).
    static void GridSpacing(const OdDbDatabase* database, double& x, double& y);
    static bool IsGridTooDense(const CZrView& view, const OdDbDatabase* database);

    // The lines drawn at `pixelsPerUnit`: their steps, and every how many a
    // major line comes (counted from the drawing's origin). False when the
    // grid is not drawn at that scale.
    struct Layout
    {
        double stepX = 0.0;
        double stepY = 0.0;
        int majorEvery = 1;
    };
    static bool LayoutAt(const OdDbDatabase* database, double pixelsPerUnit, Layout& layout);

    // Draws the grid over `visible` (drawing units) in the colours that stand
    // out a little from `background`, when GRIDMODE is 1.
    static void Draw(QPainter& painter, const OdDbDatabase* database, const OdGeExtents3d& visible,
                     const std::function<QPointF(const OdGePoint3d&)>& toScreen, double pixelsPerUnit,
                     const QColor& background);
};
