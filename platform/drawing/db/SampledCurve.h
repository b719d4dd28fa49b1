#pragma once

#include "platform/drawing/db/OdDbCurve.h"
#include "platform/drawing/db/SmoothCurve.h"

#include <cstddef>
#include <vector>

// A curve known exactly (an ellipse, a spline) whose pieces are the chords
// between its samples: piece `index` runs over the parameters from sample
// `index` to the next.
class SampledCurve : public OdDbCurve, public SmoothCurve
{
protected:
    SampledCurve() = default;
    std::vector<CurvePiece> curvePieces() const override { return chords(); }
    double pieceStartParam(std::size_t index) const override;
    double pieceParamSpan(std::size_t index) const override;
};
