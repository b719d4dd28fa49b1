#pragma once

#include "platform/com/ComTypes.h"
#include "platform/drawing/OdGeMatrix3d.h"

class CZrDatabase;

// The coordinate systems a client names by number (the type library's
// AcCoordinateSystem).
enum AutomationCoordinateSystem : int32_t
{
    kCoordinatesWorld = 0,
    kCoordinatesUcs = 1,
    kCoordinatesDisplay = 2,
    kCoordinatesPaperDisplay = 3,
    kCoordinatesObject = 4,
};

// The matrix from a coordinate system of the drawing to world coordinates:
// S_OK, or E_FAIL for an unknown code, a paper-space display system while model
// space is current, or a viewport that cannot be read. `ocsNormal` is the
// object system's normal (empty or omitted: the world Z axis).
HRESULT CoordinateSystemToWorld(int32_t code, CZrDatabase& database, const VARIANT& ocsNormal, OdGeMatrix3d* matrix);
