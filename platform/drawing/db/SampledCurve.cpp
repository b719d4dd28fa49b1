/*
 * Maps a chord's index to its starting parameter and parameter span, sampling the curve again on
 * each call.
 */
#include "platform/drawing/db/SampledCurve.h"

double SampledCurve::pieceStartParam(std::size_t index) const
{
    const std::vector<double> params = sampleParams();
    return index < params.size() ? params[index] : 0.0;
}

double SampledCurve::pieceParamSpan(std::size_t index) const
{
    const std::vector<double> params = sampleParams();
    return index + 1 < params.size() ? params[index + 1] - params[index] : 0.0;
}
