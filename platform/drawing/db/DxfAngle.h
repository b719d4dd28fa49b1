#pragma once

#include <numbers>

// An angle held in radians for the program and in the degrees it was filed
// with, so that a drawing read and written again carries the same digits:
// converting degrees to radians and back is not exact in binary.
class DxfAngle
{
public:
    DxfAngle() = default;
    explicit DxfAngle(double radians) { setRadians(radians); }

    double radians() const { return m_radians; }
    double degrees() const { return m_degrees; }
    void setRadians(double radians)
    {
        m_radians = radians;
        m_degrees = radians * (180.0 / std::numbers::pi);
    }
    void setDegrees(double degrees)
    {
        m_degrees = degrees;
        m_radians = degrees * (std::numbers::pi / 180.0);
    }

private:
    double m_radians = 0.0;
    double m_degrees = 0.0;
};
