#pragma once

#include "platform/drawing/OdString.h"

#include <cstdint>

class OdDbDwgFiler;

// A colour as red in bits 0-7, green in 8-15 and blue in 16-23.
using ODCOLORREF = std::uint32_t;
constexpr ODCOLORREF ODRGB(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return static_cast<ODCOLORREF>(r) | (static_cast<ODCOLORREF>(g) << 8) | (static_cast<ODCOLORREF>(b) << 16);
}
constexpr std::uint8_t ODGETRED(ODCOLORREF c)
{
    return static_cast<std::uint8_t>(c & 0xFF);
}
constexpr std::uint8_t ODGETGREEN(ODCOLORREF c)
{
    return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
constexpr std::uint8_t ODGETBLUE(ODCOLORREF c)
{
    return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}

namespace OdCmEntityColorMethods {
enum ColorMethod : std::uint8_t
{
    kByLayer = 0xC0,
    kByBlock = 0xC1,
    kByColor = 0xC2, // true colour
    kByACI = 0xC3,   // colour index
    kByPen = 0xC4,
    kForeground = 0xC5,
    kLayerOff = 0xC6,
    kLayerFrozen = 0xC7,
    kNone = 0xC8
};
} // namespace OdCmEntityColorMethods

// An entity's colour: a method and, for true colour, RGB or, for an index,
// the index. Packed as method << 24 | payload.
class OdCmEntityColor
{
public:
    using ColorMethod = OdCmEntityColorMethods::ColorMethod;

    OdCmEntityColor() = default; // by layer
    OdCmEntityColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) { setRGB(red, green, blue); }
    explicit OdCmEntityColor(ColorMethod method) { setColorMethod(method); }

    ColorMethod colorMethod() const { return static_cast<ColorMethod>(m_value >> 24); }
    void setColorMethod(ColorMethod method);
    bool isByLayer() const { return colorMethod() == OdCmEntityColorMethods::kByLayer; }
    bool isByBlock() const { return colorMethod() == OdCmEntityColorMethods::kByBlock; }
    bool isByColor() const { return colorMethod() == OdCmEntityColorMethods::kByColor; }
    bool isByACI() const { return colorMethod() == OdCmEntityColorMethods::kByACI; }

    // 0 by block, 256 by layer, 1-255 an index; a true colour gives its
    // nearest index.
    std::int16_t colorIndex() const;
    // 0 and 256 select by block and by layer; 1-255 an index; anything else
    // throws OdError(eInvalidInput).
    void setColorIndex(std::int16_t index);
    void setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    std::uint8_t red() const;
    std::uint8_t green() const;
    std::uint8_t blue() const;

    std::uint32_t color() const { return m_value; }
    void setColor(std::uint32_t packed) { m_value = packed; }

    // The nearest index 1-255 to an RGB colour (never 0 or 256).
    static std::uint8_t lookUpACI(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    // The palette colour of an index; 0 and 256 give the colour of index 7.
    static ODCOLORREF lookUpRGB(std::uint8_t index);

    bool operator==(const OdCmEntityColor& other) const { return m_value == other.m_value; }

private:
    std::uint32_t m_value = (static_cast<std::uint32_t>(OdCmEntityColorMethods::kByLayer) << 24) | 256u;
};

// The colour kept on objects and in variables: an entity colour with an
// optional colour name and book name.
class OdCmColor
{
public:
    using ColorMethod = OdCmEntityColorMethods::ColorMethod;

    OdCmColor() = default;
    explicit OdCmColor(ColorMethod method) : m_entityColor(method) {}
    explicit OdCmColor(const OdCmEntityColor& color) : m_entityColor(color) {}

    ColorMethod colorMethod() const { return m_entityColor.colorMethod(); }
    void setColorMethod(ColorMethod method) { m_entityColor.setColorMethod(method); }
    bool isByLayer() const { return m_entityColor.isByLayer(); }
    bool isByBlock() const { return m_entityColor.isByBlock(); }
    bool isByColor() const { return m_entityColor.isByColor(); }
    bool isByACI() const { return m_entityColor.isByACI(); }

    std::int16_t colorIndex() const { return m_entityColor.colorIndex(); }
    void setColorIndex(std::int16_t index) { m_entityColor.setColorIndex(index); }
    void setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) { m_entityColor.setRGB(red, green, blue); }
    std::uint8_t red() const { return m_entityColor.red(); }
    std::uint8_t green() const { return m_entityColor.green(); }
    std::uint8_t blue() const { return m_entityColor.blue(); }
    std::uint32_t color() const { return m_entityColor.color(); }
    void setColor(std::uint32_t packed) { m_entityColor.setColor(packed); }
    const OdCmEntityColor& entityColor() const { return m_entityColor; }

    const OdString& colorName() const { return m_colorName; }
    const OdString& bookName() const { return m_bookName; }
    void setNames(const OdString& colorName, const OdString& bookName = OdString());

    // Packed value, then the two names.
    void dwgIn(OdDbDwgFiler* filer);
    void dwgOut(OdDbDwgFiler* filer) const;

    bool operator==(const OdCmColor& other) const
    {
        return m_entityColor == other.m_entityColor && m_colorName == other.m_colorName &&
               m_bookName == other.m_bookName;
    }

private:
    OdCmEntityColor m_entityColor;
    OdString m_colorName;
    OdString m_bookName;
};

// The standard 256-entry index palette (entry 0 unused, 256 entries).
const ODCOLORREF* odcmStandardPalette();
// The colour of an index in `palette` (the standard one when null); 0 and
// out-of-range indices give black.
ODCOLORREF odcmLookupRGB(int index, const ODCOLORREF* palette = nullptr);

// A colour as drafters type it: "BYLAYER", "BYBLOCK", an index "1" to "255"
// or "RGB:r,g,b". Colours of other methods give their index.
OdString odcmColorText(const OdCmEntityColor& color);
// Reads such a text (case and spaces do not matter; "0" and "256" are by
// block and by layer). False, and `color` unchanged, for any other text.
bool odcmColorFromText(const OdString& text, OdCmEntityColor& color);
