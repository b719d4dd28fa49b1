#pragma once

// Tolerances for comparing points (distance) and vectors (direction).
class OdGeTol
{
public:
    constexpr OdGeTol(double equalPoint = 1.0e-10, double equalVector = 1.0e-10)
        : m_equalPoint(equalPoint), m_equalVector(equalVector)
    {}
    double equalPoint() const { return m_equalPoint; }
    double equalVector() const { return m_equalVector; }
    void setEqualPoint(double value) { m_equalPoint = value; }
    void setEqualVector(double value) { m_equalVector = value; }

private:
    double m_equalPoint;
    double m_equalVector;
};

namespace OdGeContext {
// The default tolerance: 1e-10 for points and vectors.
extern const OdGeTol gTol;
} // namespace OdGeContext
