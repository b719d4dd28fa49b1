#pragma once

#include <cstdint>

class OdCmEntityColor;

// How an underlay's page colours are adjusted: grey instead of colour, a
// contrast below 100 that lightens, and a fade (percent) towards the drawing's
// background colour.
struct PdfKeyAdjustment
{
    bool monochrome = false;
    double contrast = 100.0;
    double fade = 0.0;
    std::uint8_t backgroundRed = 255;
    std::uint8_t backgroundGreen = 255;
    std::uint8_t backgroundBlue = 255;
};

bool IsImageAdjusted(const PdfKeyAdjustment& adjustment);
void AdjustColour(const PdfKeyAdjustment& adjustment, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue);
// A colour packed with red in the low byte, then green, then blue; the top
// byte is kept.
std::uint32_t AdjustPackedColour(const PdfKeyAdjustment& adjustment, std::uint32_t colour);
void AdjustEntityColour(const PdfKeyAdjustment& adjustment, OdCmEntityColor& out, std::uint32_t colour);

struct HslColour
{
    double hue = 0.0;
    double saturation = 0.0;
    double lightness = 0.0;
};
HslColour RgbToHsl(std::uint8_t c1, std::uint8_t c2, std::uint8_t c3);
void HslToRgb(const HslColour& hsl, std::uint8_t& c1, std::uint8_t& c2, std::uint8_t& c3);
