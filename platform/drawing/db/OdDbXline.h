#pragma once

#include "platform/drawing/db/OdDbEndlessLine.h"

// A construction line through a base point along a unit direction, endless both ways.
class OdDbXline : public OdDbEndlessLine
{
    ODDB_DECLARE_MEMBERS(OdDbXline);

public:
    OdDbXline() : OdDbEndlessLine(u"AcDbXline", true) {}
};
using OdDbXlinePtr = OdSmartPtr<OdDbXline>;
