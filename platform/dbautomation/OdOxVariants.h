#pragma once

#include "platform/com/DispatchImpl.h"
#include "platform/drawing/OdGePoint3d.h"

#include <vector>

// Points and lists of numbers travel as one-dimensional arrays of doubles
// (VT_ARRAY | VT_R8, or of VARIANTs holding numbers), objects as arrays of
// VARIANTs holding IDispatch.

// The numbers of an array argument; E_INVALIDARG for anything else.
HRESULT OxDoublesArgument(const DispatchCall& call, size_t index, std::vector<double>* numbers);
// A point of three numbers (two give z 0); E_INVALIDARG for another count.
HRESULT OxPointArgument(const DispatchCall& call, size_t index, OdGePoint3d* point);
// A finite number; E_INVALIDARG for infinity or not-a-number.
HRESULT OxNumberArgument(const DispatchCall& call, size_t index, double* number);

void OxReturnDoubles(DispatchCall& call, const std::vector<double>& numbers);
void OxReturnPoint(DispatchCall& call, const OdGePoint3d& point);
void OxReturnObjects(DispatchCall& call, const std::vector<IDispatch*>& objects);
