#pragma once

class CZrView;
class OdDbDatabase;

// The grid the view draws at GRIDMODE 1: one dot per GRIDUNIT step (SNAPUNIT
// when a step is 0). A grid whose dots would lie closer than a few pixels
// says nothing and would cost a dot per pixel, so it is not drawn.
class CZrGridTracker
{
public:
    static constexpr double kMinimumPixels = 3.0;

    // The grid steps in drawing units (both positive).
    static void GridSpacing(const OdDbDatabase* database, double& x, double& y);
    static bool IsGridTooDense(const CZrView& view, const OdDbDatabase* database);
};
