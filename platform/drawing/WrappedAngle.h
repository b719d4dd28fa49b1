#pragma once

#include <cmath>
#include <numbers>

// An angle in radians brought into [0, 2π): whole turns are dropped and a
// negative angle is counted on round from the other side.
inline double WrappedAngle(double radians)
{
    constexpr double fullTurn = 2.0 * std::numbers::pi;
    const double wrapped = std::fmod(radians, fullTurn);
    return wrapped < 0 ? wrapped + fullTurn : wrapped;
}
