#pragma once

#include "platform/drawing/OdDbDate.h"
#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/OdString.h"

// The one equality rule per value type by which every recording setter
// decides that a value is unchanged (and then does nothing at all).
namespace sysvar_values {

// Integers, truth values and the platform's 32-bit enumerations: exact.
// Doubles: exact, with no tolerance, so a NaN is never unchanged.
template <class T>
inline bool IsUnchanged(const T& stored, const T& proposed)
{
    return stored == proposed;
}

// Strings: code unit by code unit, letter case counting.
inline bool IsUnchanged(const OdString& stored, const OdString& proposed)
{
    return stored.compare(proposed) == 0;
}

// Points: within the platform's global tolerance.
inline bool IsUnchanged(const OdGePoint2d& stored, const OdGePoint2d& proposed)
{
    return stored.isEqualTo(proposed, OdGeContext::gTol);
}

inline bool IsUnchanged(const OdGePoint3d& stored, const OdGePoint3d& proposed)
{
    return stored.isEqualTo(proposed, OdGeContext::gTol);
}

// Vectors, object ids and dates: the platform's equality operators.
inline bool IsUnchanged(const OdGeVector3d& stored, const OdGeVector3d& proposed)
{
    return stored == proposed;
}

inline bool IsUnchanged(const OdDbDate& stored, const OdDbDate& proposed)
{
    return static_cast<const OdTimeStamp&>(stored) == static_cast<const OdTimeStamp&>(proposed);
}

} // namespace sysvar_values
