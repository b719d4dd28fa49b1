// Extents of unchanged curves and inserts answered from the per-object cache,
// against measuring every one afresh in the same run: compare the ratio.
#include "database/CZrDbExtensionImpl.h"

#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbPolyline.h"

#include <benchmark/benchmark.h>

#include <numbers>
#include <vector>

namespace {

// Builds 100,000 curves in memory, half arcs and half polylines, and times one extents query per
// curve in each iteration. Both benchmarks run the same routine and differ only in the flag that
// allows cached answers. The platform extensions must be installed before the first query and stay
// until the curves are gone.
constexpr int kObjects = 100'000;

struct Curves
{
    Curves()
    {
        for (int i = 0; i < kObjects; ++i) {
            if (i % 2 == 0) {
                OdDbArcPtr arc = OdDbArc::createObject();
                arc->setCenter(OdGePoint3d(i, 0, 0));
                arc->setRadius(1 + i % 7);
                arc->setStartAngle(0.1 * (i % 13));
                // The start angle is at most 1.2 and the end angle at least pi, so the end is
                // always the larger. For i = 8 the radius is 2 and the angles run from 0.8 to pi +
                // 0.6.
                arc->setEndAngle(std::numbers::pi + 0.2 * (i % 5));
                objects.push_back(arc);
            } else {
                OdDbPolylinePtr polyline = OdDbPolyline::createObject();
                // For i = 1 the vertices are (1,0), (2,1), (3,4) and (4,9), with bulge 0.5 at the
                // second and fourth.
                for (unsigned int k = 0; k < 4; ++k)
                    polyline->addVertexAt(k, OdGePoint2d(i + k, k * k), k % 2 ? 0.5 : 0.0);
                objects.push_back(polyline);
            }
        }
    }
    std::vector<OdDbEntityPtr> objects;
};

void Measure(benchmark::State& state, bool useCache)
{
    InstallPlatformExtensions();
    {
        // The inner block destroys the curves before the extensions are uninstalled below.
        Curves curves;
        CZrDbExtension& ext = *GetZrDbExtension();
        OdGeExtents3d box;
        // An untimed pass over the curves, so that with the cache allowed the timed loop does not
        // include the first measuring.
        for (const OdDbEntityPtr& object : curves.objects)
            ext.GetCurveExtents(object.get(), box, false, useCache);
        for (auto _ : state) {
            double sum = 0;
            for (const OdDbEntityPtr& object : curves.objects) {
                ext.GetCurveExtents(object.get(), box, false, useCache);
                // Summing one coordinate of each box gives the loop a result that depends on every
                // query.
                sum += box.maxPoint().x;
            }
            benchmark::DoNotOptimize(sum);
        }
        state.SetItemsProcessed(state.iterations() * kObjects);
    }
    UninstallPlatformExtensions();
}

void BM_CurveExtentsMeasuredEachTime(benchmark::State& state)
{
    Measure(state, false);
}
void BM_CurveExtentsFromTheCache(benchmark::State& state)
{
    Measure(state, true);
}

} // namespace

BENCHMARK(BM_CurveExtentsMeasuredEachTime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurveExtentsFromTheCache)->Unit(benchmark::kMillisecond);
