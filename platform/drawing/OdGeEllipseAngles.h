#pragma once

#include <utility>

// An ellipse's points named two ways, exact in closed form: by the angle a
// point is seen at from the centre, measured from the major axis, and by the
// parameter u of the ellipse's vector equation p(u) = c + a cos u + b sin u
// (a the major half-axis, b the minor one, |b| = ratio |a|). Filed ellipses
// keep parameters; drafters mostly give angles.
namespace OdGeEllipseAngles {

// The parameter of the point seen at `angle`, in [-pi, pi].
double paramAtAngle(double ratio, double angle);

// The angle the point of parameter `param` is seen at, in [-pi, pi].
double angleAtParam(double ratio, double param);

// A parameter range as a drawing files it: the start in [0, 2 pi), the end
// past the start by at most a turn; equal ends make the whole ellipse.
std::pair<double, double> filedRange(double startParam, double endParam);

} // namespace OdGeEllipseAngles
