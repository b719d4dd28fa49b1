/*
 * Leads a setter from a replaceable process-wide function pointer to the active database, and from
 * there to a filer already positioned after the record's tag and id, so the caller must append the
 * payload itself.
 */
#include "sysvars/SysVarUndoDatabase.h"

#include "platform/drawing/OdDbDwgFiler.h"

namespace {
SysVarUndoDatabaseLocator g_locator = nullptr;
}

void SetSysVarUndoDatabaseLocator(SysVarUndoDatabaseLocator locator)
{
    g_locator = locator;
}

SysVarUndoDatabaseLocator GetSysVarUndoDatabaseLocator()
{
    return g_locator;
}

SysVarUndoDatabase* ActiveSysVarUndoDatabase()
{
    return g_locator ? g_locator() : nullptr;
}

OdDbDwgFiler* BeginSysVarUndoRecord(SysVarUndoDatabase& database, std::uint16_t id)
{
    database.assertWriteEnabled(false, true);
    OdDbDwgFiler* filer = database.undoFiler();
    if (!filer)
        return nullptr;
    filer->wrAddress(database.undoClassTag());
    // Ids above 32767 come out negative, 40000 as -25536 for example, so a reader has to cast back
    // to 16 bits unsigned.
    filer->wrInt16(static_cast<std::int16_t>(id));
    if (IsProgramStateVariable(id))
        database.noteStateRecord();
    return filer;
}

bool IsProgramStateVariable(std::uint16_t id)
{
    switch (id) {
#define SYSVAR(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, ...)                                                     \
    case ID:                                                                                                           \
        return READONLY;
#include "platform/tables/sysvar_table.def"
    default:
        return false;
    }
}
