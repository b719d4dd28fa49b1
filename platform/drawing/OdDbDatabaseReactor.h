#pragma once

#include "platform/drawing/OdRxObject.h"
#include "platform/drawing/OdString.h"

class OdDbDatabase;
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
};
using OdDbDatabaseReactorPtr = OdSmartPtr<OdDbDatabaseReactor>;
