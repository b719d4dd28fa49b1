/*
 * Packs, looks up, files and parses drawing colours. An entity colour is one 32-bit value whose
 * top byte is the method, and the other forms are worked out from it on request. Indices become
 * RGB through a palette built once, and RGB becomes an index through a nearest-colour search of
 * the same palette. The text functions at the end go through the same setters, so typed colours
 * pack as others do.
 */
#include "platform/drawing/OdCmColor.h"

#include "platform/drawing/OdDbDwgFiler.h"
#include "platform/drawing/OdError.h"

#include <QStringList>

#include <array>
#include <cmath>

namespace {

using namespace OdCmEntityColorMethods;

// The mask keeps the payload out of the method byte: method 0xC3 with payload 7 gives 0xC3000007.
std::uint32_t pack(ColorMethod method, std::uint32_t payload)
{
    return (static_cast<std::uint32_t>(method) << 24) | (payload & 0xFFFFFFu);
}

// This system's index palette: 1-9 the named colours and greys, 10-249
// twenty-four hues in 15-degree steps, each at five brightness levels in
// full and half saturation, 250-255 a grey ramp.
std::array<ODCOLORREF, 256> buildPalette()
{
    std::array<ODCOLORREF, 256> palette{};
    palette[0] = ODRGB(0, 0, 0);
    palette[1] = ODRGB(255, 0, 0);
    palette[2] = ODRGB(255, 255, 0);
    palette[3] = ODRGB(0, 255, 0);
    palette[4] = ODRGB(0, 255, 255);
    palette[5] = ODRGB(0, 0, 255);
    palette[6] = ODRGB(255, 0, 255);
    palette[7] = ODRGB(255, 255, 255);
    palette[8] = ODRGB(128, 128, 128);
    palette[9] = ODRGB(192, 192, 192);
    constexpr double kLevels[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
    for (int i = 10; i < 250; ++i) {
        // The integer division gives ten neighbouring indices one hue: 10-19 get 0 degrees, 20-29
        // get 15 and 240-249 get 345.
        const double hue = ((i - 10) / 10) * 15.0;
        // The last digit picks the shade: its half selects the brightness level, and odd digits
        // take half saturation. Index 13 has variant 3, so level 0.65 at saturation 0.5.
        const int variant = (i - 10) % 10;
        const double value = kLevels[variant / 2];
        const double saturation = (variant % 2 == 0) ? 1.0 : 0.5;
        // HSV to RGB.
        const double c = value * saturation;
        const double h = hue / 60.0;
        // The middle channel rises and falls within each 60-degree sector. Index 30 has hue 30, so
        // h is 0.5 and x is half of c, which gives (255, 128, 0).
        const double x = c * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
        double r = 0, g = 0, b = 0;
        if (h < 1) {
            r = c;
            g = x;
        } else if (h < 2) {
            r = x;
            g = c;
        } else if (h < 3) {
            g = c;
            b = x;
        } else if (h < 4) {
            g = x;
            b = c;
        } else if (h < 5) {
            r = x;
            b = c;
        } else {
            r = c;
            b = x;
        }
        // Added to the three channels, this brings the largest up to `value`. Index 11 has c = 0.5
        // and m = 0.5, giving (255, 128, 128); lround takes 127.5 up to 128.
        const double m = value - c;
        auto channel = [m](double v) { return static_cast<std::uint8_t>(std::lround((v + m) * 255.0)); };
        palette[static_cast<std::size_t>(i)] = ODRGB(channel(r), channel(g), channel(b));
    }
    constexpr std::uint8_t kGreys[6] = {51, 91, 132, 173, 214, 255};
    for (int i = 0; i < 6; ++i)
        palette[static_cast<std::size_t>(250 + i)] = ODRGB(kGreys[i], kGreys[i], kGreys[i]);
    return palette;
}

const std::array<ODCOLORREF, 256>& standardPalette()
{
    // Built on the first call and kept for the rest of the program, so the pointer
    // odcmStandardPalette() hands out stays valid.
    static const std::array<ODCOLORREF, 256> palette = buildPalette();
    return palette;
}

} // namespace

const ODCOLORREF* odcmStandardPalette()
{
    return standardPalette().data();
}

ODCOLORREF odcmLookupRGB(int index, const ODCOLORREF* palette)
{
    if (index <= 0 || index > 255)
        return ODRGB(0, 0, 0);
    // A caller's own palette is indexed directly, so it must have an entry for `index`.
    return (palette ? palette : odcmStandardPalette())[index];
}

// Replaces the whole packed value, so an earlier index or RGB is lost and the payload restarts at
// the method's default.
void OdCmEntityColor::setColorMethod(ColorMethod method)
{
    switch (method) {
    case kByLayer:
        // The same packed value as a default-constructed colour, which keeps operator== true
        // between the two.
        m_value = pack(method, 256);
        break;
    case kByBlock:
        m_value = pack(method, 0);
        break;
    case kByACI:
        m_value = pack(method, 7);
        break;
    case kForeground:
        m_value = pack(method, 7);
        break;
    // For kByColor the zero payload means black until setRGB is called.
    default:
        m_value = pack(method, 0);
        break;
    }
}

std::int16_t OdCmEntityColor::colorIndex() const
{
    switch (colorMethod()) {
    case kByLayer:
        return 256;
    case kByBlock:
        return 0;
    case kByACI:
    case kForeground:
        return static_cast<std::int16_t>(m_value & 0xFF);
    case kByColor:
        // Searches the palette on each call, so keep the result when it is needed repeatedly.
        return lookUpACI(red(), green(), blue());
    default:
        return 7;
    }
}

// 0 and 256 are stored as methods, never as kByACI, so they compare equal to colours set through
// setColorMethod.
void OdCmEntityColor::setColorIndex(std::int16_t index)
{
    if (index == 0)
        m_value = pack(kByBlock, 0);
    else if (index == 256)
        m_value = pack(kByLayer, 256);
    else if (index > 0 && index < 256)
        m_value = pack(kByACI, static_cast<std::uint32_t>(index));
    else
        throw OdError(eInvalidInput);
}

// Red takes the high byte here, the reverse of ODCOLORREF, so color() must not be read with
// ODGETRED and its companions.
void OdCmEntityColor::setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    // Payload as 0xRRGGBB.
    m_value = pack(kByColor, (static_cast<std::uint32_t>(red) << 16) | (static_cast<std::uint32_t>(green) << 8) | blue);
}

std::uint8_t OdCmEntityColor::red() const
{
    // This test must come first: colorIndex() calls red() for a true colour, so going through it
    // here would recurse without end.
    if (isByColor())
        return static_cast<std::uint8_t>((m_value >> 16) & 0xFF);
    // By layer gives 256, which the mask turns into 0, and lookUpRGB reads 0 as index 7. By layer
    // and by block therefore both answer white.
    return ODGETRED(lookUpRGB(static_cast<std::uint8_t>(colorIndex() & 0xFF)));
}

std::uint8_t OdCmEntityColor::green() const
{
    if (isByColor())
        return static_cast<std::uint8_t>((m_value >> 8) & 0xFF);
    return ODGETGREEN(lookUpRGB(static_cast<std::uint8_t>(colorIndex() & 0xFF)));
}

std::uint8_t OdCmEntityColor::blue() const
{
    if (isByColor())
        return static_cast<std::uint8_t>(m_value & 0xFF);
    return ODGETBLUE(lookUpRGB(static_cast<std::uint8_t>(colorIndex() & 0xFF)));
}

// Finds the smallest squared distance in RGB. Entry 0 is skipped, so black gives 18, whose colour
// is (38, 0, 0).
std::uint8_t OdCmEntityColor::lookUpACI(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    const auto& palette = standardPalette();
    int best = 1;
    long bestDistance = -1;
    for (int i = 1; i < 256; ++i) {
        const ODCOLORREF c = palette[static_cast<std::size_t>(i)];
        const long dr = static_cast<long>(ODGETRED(c)) - red;
        const long dg = static_cast<long>(ODGETGREEN(c)) - green;
        const long db = static_cast<long>(ODGETBLUE(c)) - blue;
        const long distance = dr * dr + dg * dg + db * db;
        // A negative distance marks that nothing has been compared yet. The strict comparison
        // keeps the lowest index on a tie, so pure red gives 1 although entry 10 has the same
        // colour.
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
            if (distance == 0)
                break;
        }
    }
    return static_cast<std::uint8_t>(best);
}

ODCOLORREF OdCmEntityColor::lookUpRGB(std::uint8_t index)
{
    return odcmLookupRGB(index == 0 ? 7 : index);
}

void OdCmColor::setNames(const OdString& colorName, const OdString& bookName)
{
    m_colorName = colorName;
    m_bookName = bookName;
}

// Must read in the order dwgOut writes. The packed value is taken as it comes, with no check of
// its method.
void OdCmColor::dwgIn(OdDbDwgFiler* filer)
{
    m_entityColor.setColor(static_cast<std::uint32_t>(filer->rdInt32()));
    m_colorName = filer->rdString();
    m_bookName = filer->rdString();
}

void OdCmColor::dwgOut(OdDbDwgFiler* filer) const
{
    // Method bytes from 0xC0 up make the signed value negative; the casts here and in dwgIn keep
    // the bit pattern.
    filer->wrInt32(static_cast<std::int32_t>(m_entityColor.color()));
    filer->wrString(m_colorName);
    filer->wrString(m_bookName);
}

OdString odcmColorText(const OdCmEntityColor& color)
{
    if (color.isByLayer())
        return OdString(u"BYLAYER");
    if (color.isByBlock())
        return OdString(u"BYBLOCK");
    if (color.isByColor())
        return OdString(QStringLiteral("RGB:%1,%2,%3").arg(color.red()).arg(color.green()).arg(color.blue()));
    return OdString(QString::number(color.colorIndex()));
}

bool odcmColorFromText(const OdString& text, OdCmEntityColor& color)
{
    QString typed = text.toQString();
    // Spaces go from inside the text too, so "by layer" and "RGB: 255, 0, 0" are both understood.
    typed.remove(u' ');
    typed = typed.toUpper();
    if (typed == QLatin1String("BYLAYER")) {
        color.setColorMethod(kByLayer);
        return true;
    }
    if (typed == QLatin1String("BYBLOCK")) {
        color.setColorMethod(kByBlock);
        return true;
    }
    if (typed.startsWith(QLatin1String("RGB:"))) {
        const QStringList parts = typed.mid(4).split(u',');
        if (parts.size() != 3)
            return false;
        // The three channels are parsed before `color` is touched, so a bad third value leaves it
        // unchanged. An empty part, as in "RGB:1,,2", fails in toInt.
        int channel[3] = {};
        for (int i = 0; i < 3; ++i) {
            bool ok = false;
            channel[i] = parts[i].toInt(&ok);
            if (!ok || channel[i] < 0 || channel[i] > 255)
                return false;
        }
        color.setRGB(static_cast<std::uint8_t>(channel[0]), static_cast<std::uint8_t>(channel[1]),
                     static_cast<std::uint8_t>(channel[2]));
        return true;
    }
    bool ok = false;
    const int index = typed.toInt(&ok);
    // This range is the one setColorIndex accepts, so a number such as 300 gives false here and
    // never reaches its throw.
    if (!ok || index < 0 || index > 256)
        return false;
    color.setColorIndex(static_cast<std::int16_t>(index));
    return true;
}
