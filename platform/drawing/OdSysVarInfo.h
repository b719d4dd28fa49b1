#pragma once

#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/OdRxObject.h"

class OdDbDatabase;

// An entry of the system-variable dictionary: how a variable's value is read
// and written as a result buffer. Counting stays abstract: entries are
// OdRxObjectImpl<OdSysVarInfo> on the heap or OdStaticRxObject members.
class OdSysVarInfo : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdSysVarInfo);

public:
    using Getter = OdResBufPtr (*)(const OdDbDatabase* db);
    // Null means the variable is read-only.
    using Setter = void (*)(OdDbDatabase* db, const OdResBuf* value);
    // direction 0: after a read; 1: before a write.
    using Mapper = void (*)(OdDbDatabase* db, OdResBuf* value, int direction);

    OdSysVarInfo() = default;

    Getter getter = nullptr;
    Setter setter = nullptr;
    Mapper mapper = nullptr;
};
using OdSysVarInfoPtr = OdSmartPtr<OdSysVarInfo>;

// Whether the variable of that name (in any case) holds an angle: a header
// variable filed with a DXF angle code, or one the variable table marks.
bool odSysVarIsAngle(const OdString& name);
