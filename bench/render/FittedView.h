// The drawing view both frame benchmarks draw with: a window of the bench's
// size over one drawing, zoomed to its extents, whose spatial index is built
// before anything is timed (a drawing's first frame builds it; the frames
// measured are the ones that follow).
#pragma once

#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/render/CZrOverallWindow.h"
#include "platform/render/CZrSpatialIndex.h"

#include <memory>

struct FittedView
{
    FittedView(OdDbDatabase* database, int width, int height)
        : view(std::make_unique<CZrOverallWindow>(nullptr, [database] { return database; }))
    {
        view->resize(width, height);
        view->ZoomExtents();
        extentsCenter = view->Center();
        extentsScale = view->Scale();
        CZrSpatialIndex::Of(database).Count(database->getModelSpaceId());
    }

    std::unique_ptr<CZrOverallWindow> view;
    OdGePoint3d extentsCenter;
    double extentsScale = 1.0;
};
