#include "platform/drawing/db/DxfR12Format.h"

#include <array>

namespace DxfR12 {

bool keepsGroup(int code)
{
    if (code < 90)
        return code != 5 && code != 48 && code != 60; // handles, line type scale and visibility came with R13
    if (code >= 140 && code <= 149)                   // dimension style reals
        return true;
    if (code >= 170 && code <= 179) // dimension style flags
        return true;
    if (code >= 210 && code <= 239) // extrusion direction
        return true;
    return code == 999 || (code >= 1000 && code <= 1071);
}

bool hasEntity(std::string_view dxfName)
{
    static constexpr std::array<std::string_view, 20> kEntities = {
        "LINE",   "POINT",  "CIRCLE",   "ARC",    "TRACE",  "SOLID",     "TEXT",     "SHAPE",      "INSERT", "ATTDEF",
        "ATTRIB", "SEQEND", "POLYLINE", "VERTEX", "3DFACE", "DIMENSION", "VIEWPORT", "LWPOLYLINE", "BLOCK",  "ENDBLK"};
    for (std::string_view known : kEntities) {
        if (known == dxfName)
            return true;
    }
    return false;
}

} // namespace DxfR12
