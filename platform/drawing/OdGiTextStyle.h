#pragma once

#include "platform/drawing/OdTtfDescriptor.h"

// How text is drawn: the TrueType face asked for, the height of capital
// letters, the width factor, the slant (radians from upright) and the
// spacing between characters (1 is the font's own).
class OdGiTextStyle
{
public:
    const OdTtfDescriptor& ttfDecriptor() const { return m_font; }
    void setTtfDecriptor(const OdTtfDescriptor& font) { m_font = font; }
    double textSize() const { return m_size; }
    void setTextSize(double size) { m_size = size; }
    double xScale() const { return m_xScale; }
    void setXScale(double scale) { m_xScale = scale; }
    double obliquingAngle() const { return m_oblique; }
    void setObliquingAngle(double angle) { m_oblique = angle; }
    double trackingPercent() const { return m_tracking; }
    void setTrackingPercent(double tracking) { m_tracking = tracking; }

private:
    OdTtfDescriptor m_font;
    double m_size = 1.0;
    double m_xScale = 1.0;
    double m_oblique = 0.0;
    double m_tracking = 1.0;
};
