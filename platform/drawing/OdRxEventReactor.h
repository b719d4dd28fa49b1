/*
 * Lets a program follow opening, saving, DXF transfer, inserts, attachments and deep clones by
 * overriding just the notifications it needs. Each one is an empty virtual function returning
 * nothing, so an override cannot refuse an operation through a result. The class keeps no state
 * and no list of listeners, and it leaves addRef and release pure, so an instance needs a wrapper
 * such as OdRxObjectImpl.
 */
#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdRxObject.h"
#include "platform/drawing/OdString.h"

class OdDbDatabase;
class OdDbIdMapping;

// Database-level events. Every notification has an empty default.
class OdRxEventReactor : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdRxEventReactor);

public:
    virtual void dwgFileOpened(OdDbDatabase*, const OdString& /*fileName*/) {}
    virtual void initialDwgFileOpenComplete(OdDbDatabase*) {}
    virtual void databaseConstructed(OdDbDatabase*) {}
    virtual void databaseToBeDestroyed(OdDbDatabase*) {}
    virtual void beginSave(OdDbDatabase*, const OdString& /*intendedName*/) {}
    virtual void saveComplete(OdDbDatabase*, const OdString& /*actualName*/) {}
    virtual void abortSave(OdDbDatabase*) {}
    virtual void beginDxfIn(OdDbDatabase*) {}
    virtual void abortDxfIn(OdDbDatabase*) {}
    virtual void dxfInComplete(OdDbDatabase*) {}
    virtual void beginDxfOut(OdDbDatabase*) {}
    virtual void abortDxfOut(OdDbDatabase*) {}
    virtual void dxfOutComplete(OdDbDatabase*) {}
    virtual void beginInsert(OdDbDatabase* /*to*/, const OdString& /*blockName*/, OdDbDatabase* /*from*/) {}
    virtual void otherInsert(OdDbDatabase* /*to*/, OdDbIdMapping&, OdDbDatabase* /*from*/) {}
    virtual void abortInsert(OdDbDatabase* /*to*/) {}
    virtual void endInsert(OdDbDatabase* /*to*/) {}
    virtual void beginAttach(OdDbDatabase* /*to*/, const OdString& /*fileName*/, OdDbDatabase* /*from*/) {}
    virtual void otherAttach(OdDbDatabase* /*to*/, OdDbDatabase* /*from*/) {}
    // The argument is labelled as the source database, while abortInsert gets the destination, so
    // the two overrides cannot share code that assumes one role.
    virtual void abortAttach(OdDbDatabase* /*from*/) {}
    virtual void endAttach(OdDbDatabase* /*to*/) {}
    virtual void beginDeepClone(OdDbDatabase* /*to*/, OdDbIdMapping&) {}
    // Ending or aborting a deep clone passes no database; an override can keep the one given to
    // beginDeepClone.
    virtual void endDeepClone(OdDbIdMapping&) {}
    virtual void abortDeepClone(OdDbIdMapping&) {}
    virtual void redirected(const OdDbObjectId& /*newId*/, const OdDbObjectId& /*oldId*/) {}
};
using OdRxEventReactorPtr = OdSmartPtr<OdRxEventReactor>;
