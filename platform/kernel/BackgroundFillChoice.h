#pragma once

#include <cstdint>

// A text's background fill as one integer, the value of the background
// colour property: no fill, the drawing window's colour, an index colour
// (1-255), or a true colour (kTrueColor with red, green and blue in the low
// three bytes, red highest).
namespace BackgroundFillChoice {

inline constexpr int kNone = -1;
inline constexpr int kWindow = -2;
inline constexpr int kTrueColor = 0x1000000;

inline constexpr bool IsIndex(int choice)
{
    return choice >= 1 && choice <= 255;
}
inline constexpr bool IsTrueColor(int choice)
{
    return choice >= kTrueColor && choice <= (kTrueColor | 0xFFFFFF);
}
inline constexpr int FromRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return kTrueColor | (int(red) << 16) | (int(green) << 8) | int(blue);
}

} // namespace BackgroundFillChoice
