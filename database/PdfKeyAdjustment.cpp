/*
 * Applies fade, contrast and monochrome to byte colours and converts between RGB and HSL. The
 * packed and entity forms both go through AdjustColour, which works on channels scaled to 0..1 and
 * turns them back into bytes at the end. The HSL pair is separate from that path and keeps hue,
 * saturation and lightness as fractions of 1.
 */
#include "database/PdfKeyAdjustment.h"

#include "platform/drawing/OdCmColor.h"

#include <algorithm>

namespace {
double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}
std::uint8_t toByte(double channel)
{
    // The cast drops the fraction, so 0.5 gives 127. The channel must already lie in 0..1, since a
    // value outside the byte's range has no defined result.
    return static_cast<std::uint8_t>(channel * 255.0);
}
} // namespace

bool IsImageAdjusted(const PdfKeyAdjustment& adjustment)
{
    return adjustment.monochrome || adjustment.contrast != 100.0 || adjustment.fade != 0.0;
}

void AdjustColour(const PdfKeyAdjustment& adjustment, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue)
{
    double r = red / 255.0;
    double g = green / 255.0;
    double b = blue / 255.0;
    const double f = adjustment.fade / 100.0;
    // Fade blends linearly towards the background: red 0 at fade 50 over background 255 becomes
    // 0.5. It runs before contrast, so the lift is added to the faded colour.
    if (adjustment.fade != 0.0) {
        r = clamp01(r * (1.0 - f) + f * adjustment.backgroundRed / 255.0);
        g = clamp01(g * (1.0 - f) + f * adjustment.backgroundGreen / 255.0);
        b = clamp01(b * (1.0 - f) + f * adjustment.backgroundBlue / 255.0);
    }
    if (adjustment.contrast != 100.0) {
        // A contrast below 100 lifts every channel towards white, more so when
        // the page is faded as well; above 100 it darkens.
        const double lift = (1.0 - adjustment.contrast / 100.0) * (0.75 * f + 0.2);
        r = clamp01(r + lift);
        g = clamp01(g + lift);
        b = clamp01(b + lift);
    }
    // The weights add up to 1, so grey stays in range without another clamp. Taking it last means
    // it reflects fade and contrast.
    if (adjustment.monochrome) {
        double grey = 0.587 * g;
        grey += 0.299 * r;
        grey += 0.114 * b;
        r = g = b = grey;
    }
    red = toByte(r);
    green = toByte(g);
    blue = toByte(b);
}

std::uint32_t AdjustPackedColour(const PdfKeyAdjustment& adjustment, std::uint32_t colour)
{
    std::uint8_t red = colour & 0xFF;
    std::uint8_t green = (colour >> 8) & 0xFF;
    std::uint8_t blue = (colour >> 16) & 0xFF;
    AdjustColour(adjustment, red, green, blue);
    return (colour & 0xFF000000u) | (std::uint32_t(blue) << 16) | (std::uint32_t(green) << 8) | red;
}

void AdjustEntityColour(const PdfKeyAdjustment& adjustment, OdCmEntityColor& out, std::uint32_t colour)
{
    const std::uint32_t adjusted = AdjustPackedColour(adjustment, colour);
    out.setColorMethod(OdCmEntityColorMethods::kByColor);
    out.setRGB(adjusted & 0xFF, (adjusted >> 8) & 0xFF, (adjusted >> 16) & 0xFF);
}

HslColour RgbToHsl(std::uint8_t c1, std::uint8_t c2, std::uint8_t c3)
{
    const double x = c1 / 255.0;
    const double y = c2 / 255.0;
    const double z = c3 / 255.0;
    const double max = std::max({x, y, z});
    const double min = std::min({x, y, z});
    HslColour hsl;
    hsl.lightness = (max + min) / 2.0;
    // Equal channels have no hue, and d would be 0 in the divisions below; hue and saturation keep
    // their zero defaults.
    if (max == min)
        return hsl;
    const double d = max - min;
    hsl.saturation = hsl.lightness < 0.5 ? d / (max + min) : d / (2.0 - max - min);
    const double dx = ((max - x) / 6.0 + d / 2.0) / d;
    const double dy = ((max - y) / 6.0 + d / 2.0) / d;
    const double dz = ((max - z) / 6.0 + d / 2.0) / d;
    if (x == max)
        hsl.hue = dz - dy;
    else if (y == max)
        hsl.hue = 1.0 / 3.0 + dx - dz;
    else
        hsl.hue = 2.0 / 3.0 + dy - dx;
    // Hue is a circle of length 1. For 255, 0, 255 the first branch gives -1/6, which wraps to
    // 5/6.
    if (hsl.hue < 0.0)
        hsl.hue += 1.0;
    if (hsl.hue > 1.0)
        hsl.hue -= 1.0;
    return hsl;
}

namespace {
// Gives one channel from its position t on the hue circle: rising from p to q, flat at q, falling
// back, then flat at p. The callers shift t by a third either way, hence the wrap first.
double hueChannel(double p, double q, double t)
{
    if (t < 0.0)
        t += 1.0;
    if (t > 1.0)
        t -= 1.0;
    if (6.0 * t < 1.0)
        return p + (q - p) * 6.0 * t;
    if (2.0 * t < 1.0)
        return q;
    if (3.0 * t < 2.0)
        return p + (q - p) * (2.0 / 3.0 - t) * 6.0;
    return p;
}
} // namespace

void HslToRgb(const HslColour& hsl, std::uint8_t& c1, std::uint8_t& c2, std::uint8_t& c3)
{
    if (hsl.saturation == 0.0) {
        c1 = c2 = c3 = toByte(hsl.lightness);
        return;
    }
    const double l = hsl.lightness;
    const double s = hsl.saturation;
    const double q = l < 0.5 ? l * (1.0 + s) : (l + s) - s * l;
    const double p = 2.0 * l - q;
    c1 = toByte(hueChannel(p, q, hsl.hue + 1.0 / 3.0));
    c2 = toByte(hueChannel(p, q, hsl.hue));
    c3 = toByte(hueChannel(p, q, hsl.hue - 1.0 / 3.0));
}
