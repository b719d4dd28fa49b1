#pragma once

#include <string_view>

// What the R12 (AC1009) DXF format can say. It predates subclass markers,
// owner and pointer handles, block records, the OBJECTS section and the
// group codes added since (32-bit integers, booleans, line weights, true
// colours, plot styles ...). The writer leaves those groups out and refuses
// a drawing whose entities R12 has no kind for, rather than drop them.
namespace DxfR12 {

// Whether a group of this code is written in an R12 file.
bool keepsGroup(int code);
// Whether R12 has an entity of this DXF name (LWPOLYLINE is written as a
// POLYLINE with vertices, so it counts).
bool hasEntity(std::string_view dxfName);

} // namespace DxfR12
