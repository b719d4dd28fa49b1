#pragma once

#include "platform/drawing/OdGeExtents3d.h"

class OdDbViewport;

// The view protocol of a paper-space viewport: what it shows, and fitting its
// view to that.
class OdAbstractViewPE
{
public:
    // What the viewport shows: the sheet's own entities (viewports left out)
    // for a sheet's overall viewport, model space for the others; endless lines
    // do not count. Invalid when there is nothing to measure.
    static OdGeExtents3d viewExtents(const OdDbViewport* viewport);

    // Centres the viewport's view on `extents` (its view extents when null) and
    // fits them with `factor` as room, keeping the viewport's proportions. The
    // viewport must be open for write; false (nothing changed) when there is
    // nothing to fit.
    static bool zoomExtents(OdDbViewport* viewport, const OdGeExtents3d* extents, double factor);
};
