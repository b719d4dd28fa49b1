#pragma once

#include "platform/drawing/OdDbDatabaseReactor.h"

class OdDbDatabase;

// The platform's database reactor plus, for every document-held variable, a
// notification before and after the variable changes. The database sends
// them to the reactors registered with its AddReactor, right after the
// platform's own headerSysVarWillChange and headerSysVarChanged. Every
// notification does nothing unless a reactor overrides it.
//
// Generated from the variable table: the platform-defined variables first,
// then the program's own, each in table order.
class CZrDatabaseReactor : public OdDbDatabaseReactor
{
public:
#define SYSVAR_PLATFORM(ID, NAME, IDENT, ...)                                                                          \
    virtual void headerSysVar_##IDENT##_WillChange(const OdDbDatabase*) {}                                             \
    virtual void headerSysVar_##IDENT##_Changed(const OdDbDatabase*) {}
#include "platform/tables/sysvar_table.def"
#define SYSVAR_DOCUMENT(ID, NAME, IDENT, ...)                                                                          \
    virtual void headerSysVar_##IDENT##_WillChange(const OdDbDatabase*) {}                                             \
    virtual void headerSysVar_##IDENT##_Changed(const OdDbDatabase*) {}
#include "platform/tables/sysvar_table.def"

    // Number of variables with a pair of notifications.
    static constexpr int kNotifiedVariableCount = 0
#define SYSVAR_DATABASE(...) +1
#include "platform/tables/sysvar_table.def"
        ;
};

static_assert(CZrDatabaseReactor::kNotifiedVariableCount == 65);

// One of the per-variable notifications, as the setters pass it around.
using CZrDatabaseReactorNotification = void (CZrDatabaseReactor::*)(const OdDbDatabase*);
