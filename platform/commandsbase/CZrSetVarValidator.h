#pragma once

#include "platform/drawing/OdString.h"

class OdDbDatabase;
class OdResBuf;

// Whether a new value suits a system variable, by the rules of the variable
// table: the value's kind must be the variable's, and a number must keep the
// variable's range (in range, not negative, 0 or 1). A variable the table does
// not hold is judged by the kind of its current value in the drawing.
class CZrSetVarValidator
{
public:
    // The process's validator.
    static CZrSetVarValidator* GetValidator();

    bool IsValid(const OdString& name, const OdResBuf* value, OdDbDatabase* database) const;
};
