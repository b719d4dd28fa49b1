#pragma once

#include "platform/kernel/CZrString.h"

class OdDbDatabase;
class OdResBuf;

// Judges a value before it is handed to a variable's setter: the value must be
// of the kind the variable holds (a number for a number, text for text, a point
// for a point). The variable's own setter then judges the value itself.
class CZrSetVarValidator
{
public:
    virtual ~CZrSetVarValidator() = default;
    static CZrSetVarValidator& GetValidator();
    // Replaces the process's validator (null restores the standard one); for tests.
    static void SetValidator(CZrSetVarValidator* validator);

    virtual bool IsValid(const CZrString& name, const OdResBuf* value, OdDbDatabase* database) const;
};
