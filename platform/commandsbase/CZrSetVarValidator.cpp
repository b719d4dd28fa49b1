#include "platform/commandsbase/CZrSetVarValidator.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/db/OdDbDatabase.h"

namespace {

CZrSetVarValidator*& Installed()
{
    static CZrSetVarValidator* validator = nullptr;
    return validator;
}

enum class Kind { Number, Text, Point, Other };

Kind KindOf(int type)
{
    switch (type) {
    case 5001: case 5003: case 5004: case 5008: case 5010: case 280: case 290: case 70: case 40: return Kind::Number;
    case 5005: case 1: return Kind::Text;
    case 5002: case 5009: case 10: return Kind::Point;
    default: return Kind::Other;
    }
}

} // namespace

CZrSetVarValidator& CZrSetVarValidator::GetValidator()
{
    static CZrSetVarValidator standard;
    return Installed() ? *Installed() : standard;
}

void CZrSetVarValidator::SetValidator(CZrSetVarValidator* validator)
{
    Installed() = validator;
}

bool CZrSetVarValidator::IsValid(const CZrString& name, const OdResBuf* value, OdDbDatabase* database) const
{
    if (!value || !database)
        return false;
    try {
        OdResBufPtr present = database->getSysVar(OdString(name.toQString()));
        return !present.isNull() && KindOf(present->restype()) == KindOf(value->restype());
    } catch (const OdError&) {
        return false;
    }
}
