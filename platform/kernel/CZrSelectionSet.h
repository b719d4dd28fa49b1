#pragma once

#include "platform/drawing/OdArray.h"
#include "platform/drawing/OdDbSelectionSet.h"

#include <cstdint>

// The kernel's face of a selection set: what code outside the render library
// reads of one. The render library's set implements it.
class CZrSelectionSet : public OdDbSelectionSet
{
public:
    virtual std::int32_t GetLength() const = 0;
    virtual OdArray<OdDbObjectId> GetIdArray() const = 0;
};
