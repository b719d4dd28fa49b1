#pragma once

#include "platform/drawing/OdString.h"

#include <cstdint>
#include <vector>

// How a DXF group's value is held, decided by its group code.
enum class DxfValueKind : std::uint8_t
{
    Text,    // names, strings, comments
    Integer, // 8- to 64-bit integers and bools
    Real,    // reals and angles
    Point,   // X code with its Y (and Z) partners folded in
    Handle,  // handles and object references, held as the handle value
    Binary,  // hexadecimal chunks, held as their text
};

// The kind a group code carries, from the DXF group-code ranges.
DxfValueKind dxfValueKind(int code);
// True for the X code of a point whose Y and Z come in the next groups.
bool dxfIsPointCode(int code);

// One DXF group held in memory: the file reader folds the coordinates of a
// point into one item, so a list of items is the same whether it came from a
// file, an object's dxfOut or an undo image.
struct DxfItem
{
    std::int16_t code = 0;
    DxfValueKind kind = DxfValueKind::Text;
    bool is3d = false;          // points: a Z came with the X and Y
    std::int64_t integer = 0;   // Integer, and Handle (as unsigned bits)
    double x = 0, y = 0, z = 0; // Real in x; Point in x, y, z
    OdString text;              // Text and Binary

    static DxfItem makeText(int code, const OdString& value);
    static DxfItem makeInt(int code, std::int64_t value);
    static DxfItem makeReal(int code, double value);
    static DxfItem makePoint(int code, double px, double py, double pz, bool threeD = true);
    static DxfItem makeHandle(int code, std::uint64_t handle);

    std::uint64_t handle() const { return static_cast<std::uint64_t>(integer); }
    // A real read where an integer was wanted: its whole part, held to the
    // integers' range (a file may give any number there), and 0 for NaN.
    static std::int64_t wholePartOf(double value);
    friend bool operator==(const DxfItem& a, const DxfItem& b);
};

using DxfItemList = std::vector<DxfItem>;

// A group an object read but does not interpret, with the number of
// subclass markers that came before it, so it is written back inside the
// same subclass.
struct KeptGroup
{
    int afterMarker = 0;
    DxfItem item;
};
