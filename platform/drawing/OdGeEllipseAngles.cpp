#include "platform/drawing/OdGeEllipseAngles.h"

#include <cmath>
#include <numbers>

namespace OdGeEllipseAngles {

// The point of parameter u is (a cos u, ratio a sin u) in the axes' frame: it
// is seen at the angle whose tangent is ratio tan u.
double paramAtAngle(double ratio, double angle)
{
    return std::atan2(std::sin(angle), ratio * std::cos(angle));
}

double angleAtParam(double ratio, double param)
{
    return std::atan2(ratio * std::sin(param), std::cos(param));
}

std::pair<double, double> filedRange(double startParam, double endParam)
{
    constexpr double kTurn = 2.0 * std::numbers::pi;
    const auto intoTurn = [](double param) {
        double inside = std::fmod(param, kTurn);
        if (inside < 0.0)
            inside += kTurn;
        // fmod of a value a hair under a whole turn can round up to it.
        return inside >= kTurn ? 0.0 : inside;
    };
    const double start = intoTurn(startParam);
    double end = intoTurn(endParam);
    if (end <= start)
        end += kTurn;
    return {start, end};
}

} // namespace OdGeEllipseAngles
