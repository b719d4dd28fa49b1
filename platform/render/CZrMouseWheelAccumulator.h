#pragma once

// Wheel delta short of a whole notch (120), kept between wheel events so that
// high-resolution wheels zoom only by whole notches. One per process, as there
// is one wheel; interface 0 is the mouse wheel.
class CZrMouseWheelAccumulator
{
public:
    static CZrMouseWheelAccumulator* instance();

    // The rest kept for `interfaceId` plus `delta`.
    int getAccumulatedDelta(int delta, int interfaceId) const;
    void setAccumulatedDelta(int delta, int interfaceId);

private:
    static constexpr int kInterfaces = 2;
    int m_rest[kInterfaces] = {0, 0};
};
