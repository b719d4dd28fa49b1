#pragma once

#include "platform/drawing/db/OdDbEndlessLine.h"

// A half-line from a base point along a unit direction.
class OdDbRay : public OdDbEndlessLine
{
    ODDB_DECLARE_MEMBERS(OdDbRay);

public:
    OdDbRay() : OdDbEndlessLine(u"AcDbRay", false) {}
};
using OdDbRayPtr = OdSmartPtr<OdDbRay>;
