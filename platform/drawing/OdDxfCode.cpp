/*
 * Turns an integer code into its kind in two steps: a switch answers the value-type codes from
 * 5001 to 5010, and other codes are searched for in a constant table of ranges. A code that
 * neither step knows is Unknown. No state changes, so the answer depends on the code alone.
 */
#include "platform/drawing/OdDxfCode.h"

#include <array>

namespace OdDxfCode {

namespace {

// One row of the table, with both ends included. The array takes its size from the rows listed, so
// a new range needs a row and no count.
struct CodeRange
{
    int first;
    int last;
    Type type;
};

// Group-code ranges of the DXF reference. A point's X code stands for the
// whole point; its Y and Z codes read as reals.
constexpr std::array kRanges{
    CodeRange{-2, -1, ObjectId},
    CodeRange{0, 0, Name},
    CodeRange{1, 1, String},
    CodeRange{2, 2, Name},
    CodeRange{3, 4, String},
    CodeRange{5, 5, Handle},
    CodeRange{6, 7, String},
    CodeRange{8, 8, LayerName},
    CodeRange{9, 9, String},
    CodeRange{10, 18, Point},
    CodeRange{20, 39, Double},
    CodeRange{40, 49, Double},
    CodeRange{50, 59, Angle},
    CodeRange{60, 79, Integer16},
    CodeRange{90, 99, Integer32},
    CodeRange{100, 102, String},
    CodeRange{105, 105, Handle},
    CodeRange{110, 112, Point},
    CodeRange{113, 149, Double},
    CodeRange{160, 169, Integer64},
    CodeRange{170, 179, Integer16},
    CodeRange{210, 210, Point},
    CodeRange{220, 239, Double},
    CodeRange{270, 279, Integer16},
    CodeRange{280, 289, Integer8},
    CodeRange{290, 299, Bool},
    CodeRange{300, 309, String},
    CodeRange{310, 319, BinaryChunk},
    CodeRange{320, 329, Handle},
    CodeRange{330, 339, SoftPointerId},
    CodeRange{340, 349, HardPointerId},
    CodeRange{350, 359, SoftOwnershipId},
    CodeRange{360, 369, HardOwnershipId},
    CodeRange{370, 389, Integer16},
    CodeRange{390, 399, HardPointerId},
    CodeRange{400, 409, Integer16},
    CodeRange{410, 419, String},
    CodeRange{420, 429, Integer32},
    CodeRange{430, 439, String},
    CodeRange{440, 459, Integer32},
    CodeRange{460, 469, Double},
    CodeRange{470, 479, String},
    CodeRange{480, 481, HardPointerId},
    CodeRange{999, 999, String},
    CodeRange{1000, 1002, String},
    CodeRange{1003, 1003, LayerName},
    CodeRange{1004, 1004, BinaryChunk},
    CodeRange{1005, 1005, Handle},
    CodeRange{1006, 1009, String},
    CodeRange{1010, 1013, Point},
    CodeRange{1020, 1039, Double},
    CodeRange{1040, 1042, Double},
    CodeRange{1060, 1070, Integer16},
    CodeRange{1071, 1071, Integer32},
};

} // namespace

Type _getType(int code)
{
    // The table ends at 1071, so these codes need cases of their own; 5011 has neither case nor
    // range and gives Unknown.
    switch (code) {
    case 5001:
        return Double;
    case 5002:
        return Point;
    case 5003:
        return Integer16;
    case 5004:
        return Angle;
    case 5005:
        return String;
    case 5006:
        return ObjectId;
    case 5007:
        return Unknown; // a selection set has no group-code kind
    case 5008:
        return Angle;
    case 5009:
        return Point;
    case 5010:
        return Integer32;
    default:
        break;
    }
    // The ranges do not overlap, so the first match is the sole match. Code 11 falls in 10 to 18
    // and gives Point, while 21 falls in 20 to 39 and gives Double.
    for (const CodeRange& range : kRanges)
        if (code >= range.first && code <= range.last)
            return range.type;
    // Reached for codes in the gaps between ranges, such as 19, 85 or 104.
    return Unknown;
}

} // namespace OdDxfCode
