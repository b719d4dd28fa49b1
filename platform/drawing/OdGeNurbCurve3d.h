#pragma once

#include "platform/drawing/OdGeExtents3d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"

#include <array>
#include <vector>

// A non-uniform rational B-spline in space: degree, knot vector, control
// points and (for a rational curve) weights. Points and first derivatives are
// evaluated exactly with de Boor's algorithm on the homogeneous control
// points; the parameter runs over the knots from knot[degree] to
// knot[controlCount].
class OdGeNurbCurve3d
{
public:
    OdGeNurbCurve3d() = default;

    // False (the curve left unset) unless the data make a curve: degree at
    // least 1, at least degree + 1 control points, controlCount + degree + 1
    // non-decreasing knots spanning a non-empty range, no or one positive
    // weight per control point.
    bool set(int degree, const std::vector<double>& knots, const std::vector<OdGePoint3d>& controlPoints,
             const std::vector<double>& weights = {});
    // The curve of `degree` (at most the number of conditions less one)
    // through the fit points, parameterised by chord length; false for fewer
    // than two distinct points. A non-zero end tangent makes the curve leave
    // the first point (or reach the last) in that direction, with a speed of
    // the whole chord length, as the parameter runs from 0 to 1.
    bool setFitPoints(const std::vector<OdGePoint3d>& fitPoints, int degree = 3,
                      const OdGeVector3d& startTangent = OdGeVector3d(0, 0, 0),
                      const OdGeVector3d& endTangent = OdGeVector3d(0, 0, 0));

    bool isValid() const { return m_degree > 0; }
    int degree() const { return m_degree; }
    // The curve's control data (weights left out: a curve made through fit
    // points has none), to file a spline whose readers need them.
    const std::vector<double>& knots() const { return m_knots; }
    std::vector<OdGePoint3d> controlPoints() const;
    double startParam() const;
    double endParam() const;
    OdGePoint3d evalPoint(double param) const;
    OdGeVector3d evalDeriv(double param) const;
    // The distinct knots within the parameter range, first and last included:
    // the curve is one polynomial (or rational) piece between neighbours.
    std::vector<double> spanBreaks() const;
    // Parameters spaced evenly within every span, `perSpan` steps each.
    std::vector<double> sampleParams(int perSpan) const;
    // Adds the curve's exact box: the ends of every span and every point where
    // a coordinate turns.
    void addExtents(OdGeExtents3d& box) const;

private:
    using Homogeneous = std::array<double, 4>;
    Homogeneous evalHomogeneous(const std::vector<Homogeneous>& points, const std::vector<double>& knots, int degree,
                                double param) const;

    int m_degree = 0;
    std::vector<double> m_knots;
    std::vector<Homogeneous> m_points;      // x·w, y·w, z·w, w
    std::vector<double> m_derivKnots;       // the knots less the first and last
    std::vector<Homogeneous> m_derivPoints; // the first derivative's control points
};
