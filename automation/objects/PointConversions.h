#pragma once

#include "platform/com/ComTypes.h"
#include "platform/drawing/OdGePoint3d.h"

#include <vector>

// Points travel as VARIANTs holding one-dimensional double arrays (lower bound 0,
// three elements for 3D, two for 2D); the lenient conversion also reads text.

// VT_BSTR "x,y,z" (leading tokens only), VT_ARRAY|VT_R8 (also by reference, read
// from its lower bound), VT_EMPTY (the origin), VT_VARIANT|VT_BYREF (followed at
// most four levels). Anything else: E_INVALIDARG. The point is written also on failure.
HRESULT PointFromVariant(const VARIANT& value, OdGePoint3d* point);
HRESULT Point3dFromDoubleArray(const VARIANT& value, double* x, double* y, double* z);
HRESULT Point2dFromDoubleArray(const VARIANT& value, double* x, double* y);
HRESULT DoubleArrayFromPoint3d(double x, double y, double z, VARIANT* value);
HRESULT DoubleArrayFromPoint2d(double x, double y, VARIANT* value);
HRESULT PointListFromDoubleArray(const VARIANT& value, std::vector<OdGePoint3d>* points);
// Takes the text up to the first comma off `rest`, trimmed; a token that does not
// begin like a number becomes empty.
QString NextCoordinateToken(QString* rest);
