#pragma once

#include "platform/drawing/OdRxObject.h"
#include "platform/drawing/OdString.h"

#include <cstddef>

class OdDbDatabase;
class OdDbEntity;
class OdDbObject;

// Changes inside one database. Empty defaults.
class OdDbDatabaseReactor : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdDbDatabaseReactor);

public:
    virtual void objectAppended(const OdDbDatabase*, const OdDbObject*) {}
    virtual void objectUnAppended(const OdDbDatabase*, const OdDbObject*) {}
    virtual void objectReAppended(const OdDbDatabase*, const OdDbObject*) {}
    virtual void objectOpenedForModify(const OdDbDatabase*, const OdDbObject*) {}
    virtual void objectModified(const OdDbDatabase*, const OdDbObject*) {}
    virtual void objectErased(const OdDbDatabase*, const OdDbObject*, bool /*erased*/) {}
    virtual void headerSysVarWillChange(const OdDbDatabase*, const OdString& /*name*/) {}
    virtual void headerSysVarChanged(const OdDbDatabase*, const OdString& /*name*/) {}
    virtual void proxyResurrectionCompleted(const OdDbDatabase*, const OdString& /*appName*/) {}
    virtual void goodbye(const OdDbDatabase*) {}
    // While a drawing is read: entities the read has finished (their fields,
    // owner and sub-entities read), told in batches as the read goes.
    virtual void entitiesRead(const OdDbDatabase*, const OdDbEntity* const* /*entities*/, std::size_t /*count*/) {}
};
using OdDbDatabaseReactorPtr = OdSmartPtr<OdDbDatabaseReactor>;
