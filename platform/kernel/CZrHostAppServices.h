#pragma once

#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/OdString.h"
#include "platform/kernel/CZrString.h"

#include <cstdint>

class OdDbAuditInfo;
class OdDbDwgFiler;

// The kernel's face of the host-application services: one virtual getter and
// setter per application-level variable (the 307 that the platform's own
// host services do not declare), getter first, in id order, followed by five
// further operations and the replay of the variables' undo records.
// Generated from the variable table, so the order is the
// table's order. The mirrored variables' pairs belong to the platform base.
//
// A setter throws OdError_InvalidSysvarValue naming the variable when it
// refuses a value; a getter never fails.
class CZrHostAppServices
{
public:
    virtual ~CZrHostAppServices() = default;

#define SYSVAR_APPLICATION(ID, NAME, IDENT, FAMILY, TYPE, ...)                                                         \
    virtual TYPE get##IDENT() const = 0;                                                                               \
    virtual void set##IDENT(TYPE value) = 0;
#include "platform/tables/sysvar_table.def"

    // A yes/no query that the platform may ask; the program agrees to all.
    virtual bool ConfirmQuery(const CZrString& first, const CZrString& second) = 0;
    // Three name mappings; the second turns a variable name into its key in
    // the profile group "variables".
    virtual CZrString GetMappedSourceName(const CZrString& name) const = 0;
    virtual CZrString GetMappedName(const CZrString& name) const = 0;
    virtual CZrString GetMappedTargetName(const CZrString& name) const = 0;
    // Prints the text as a new line of the command window; the other two
    // arguments are not read.
    virtual void PrintMessage(OdDbAuditInfo* auditInfo, const OdString& text, int reserved) = 0;

    // Replays the undo record of an application-level variable (any of the
    // 357, mirrored ones included), the filer positioned after the opcode:
    // reads the recorded value and restores it without the variable's rule,
    // so that an undo step always completes; the restore records the value
    // it replaces. False, with nothing read, for any other opcode.
    virtual bool ReplaySysVarRecord(std::uint16_t opcode, OdDbDwgFiler* filer) = 0;

protected:
    CZrHostAppServices() = default;
    CZrHostAppServices(const CZrHostAppServices&) = delete;
    CZrHostAppServices& operator=(const CZrHostAppServices&) = delete;
};
