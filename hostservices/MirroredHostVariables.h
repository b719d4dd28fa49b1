#pragma once

#include "platform/drawing/db/OdDbEnums.h"
#include "platform/drawing/OdString.h"
#include "sysvars/SysVarTypes.h"

#include <cstdint>

// The platform host-services' own copy of the fifty mirrored variables: one
// field per variable and a virtual getter and setter pair, in the variable
// table's order. The platform's own code reads these fields; the program's
// setters keep them equal to its variable members, handing each field to
// SetValue as the mirror.
//
// Stands in for that part of the platform's host-services base until the
// drawing platform declares it; the fields start at the table's defaults.
class MirroredHostVariables
{
public:
    virtual ~MirroredHostVariables() = default;

#define SYSVAR_MIRRORED(ID, NAME, IDENT, FAMILY, TYPE, ...) \
    virtual TYPE get##IDENT() const { return m_platform##IDENT; } \
    virtual void set##IDENT(TYPE value) { m_platform##IDENT = value; }
#include "sysvars/sysvar_table.def"

protected:
    MirroredHostVariables() = default;

#define SYSVAR_MIRRORED(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, DEFAULT, ...) \
    TYPE m_platform##IDENT = SysVarDefault<TYPE>(DEFAULT);
#include "sysvars/sysvar_table.def"
};

// The platform field of a mirrored variable, as the setters hand it over.
#define HOST_PLATFORM_FIELD(IDENT) m_platform##IDENT
