#pragma once

#include "platform/drawing/OdRxObject.h"
#include "platform/drawing/OdString.h"

class OdEdUserIO;
class OdEdFunctionIO;
class OdDbUserIO;
class OdDbDatabase;
class OdSelectionSet;

// What a running command works with. The document is its own context.
class OdEdCommandContext : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdEdCommandContext);

public:
    virtual OdEdUserIO* userIO() = 0;
    virtual OdEdFunctionIO* funcIO() { return nullptr; }
    virtual OdRxObject* baseDatabase() = 0;
    // Data a command leaves for the next one, by name; null removes it.
    virtual void setArbitraryData(const OdString& name, OdRxObject* data) = 0;
    virtual OdRxObjectPtr arbitraryData(const OdString& name) const = 0;
};
using OdEdCommandContextPtr = OdSmartPtr<OdEdCommandContext>;

class OdDbCommandContext : public OdEdCommandContext
{
    ODRX_DECLARE_MEMBERS(OdDbCommandContext);

public:
    virtual OdDbDatabase* database() = 0;
    virtual OdDbUserIO* dbUserIO() = 0;
    // The pick-first selection, or null.
    virtual OdRxObjectPtr pickfirst() { return OdRxObjectPtr(); }
    virtual void setPickfirst(OdRxObject* /*selectionSet*/) {}
};
using OdDbCommandContextPtr = OdSmartPtr<OdDbCommandContext>;
