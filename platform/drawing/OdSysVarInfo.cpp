/*
 * Decides whether a variable holds an angle by searching, without regard to case, a name table
 * assembled from two .def lists.
 */
#include "platform/drawing/OdSysVarInfo.h"

#include "platform/drawing/OdRxClass.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdSysVarInfo, OdRxObject)

bool odSysVarIsAngle(const OdString& name)
{
    static const char16_t* const kAngles[] = {
#define HEADER_VAR(NAME, CODE, KIND, IMPERIAL, METRIC, SINCE) (CODE) >= 50 && (CODE) <= 58 ? u"" #NAME : nullptr,
#include "platform/drawing/db/OdDbHeaderVariables.def"
#define SYSVAR_ANGLE(NAME) u"" NAME,
#include "platform/tables/sysvar_table.def"
    };
    // Header variables with codes outside 50 to 58 leave null entries. Without the null test they
    // would read as empty strings and match an empty name.
    for (const char16_t* angle : kAngles)
        if (angle != nullptr && name.iCompare(OdString(angle)) == 0)
            return true;
    return false;
}
