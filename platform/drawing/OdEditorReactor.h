#pragma once

#include "platform/drawing/OdRxEventReactor.h"

// Editor-level events on top of the database events. Empty defaults.
class OdEditorReactor : public OdRxEventReactor
{
    ODRX_DECLARE_MEMBERS(OdEditorReactor);

public:
    virtual void beginDwgOpen(const OdString& /*fileName*/) {}
    virtual void endDwgOpen(const OdString& /*fileName*/, OdDbDatabase*) {}
    virtual void beginClose(OdDbDatabase*) {}
    // db is null for an application-level variable.
    virtual void sysVarWillChange(const OdDbDatabase*, const OdString& /*name*/) {}
    virtual void sysVarChanged(const OdDbDatabase*, const OdString& /*name*/) {}
    virtual void modelessOperationWillStart(const OdString& /*context*/) {}
    virtual void modelessOperationEnded(const OdString& /*context*/) {}
    virtual void beginQuit() {}
    virtual void quitAborted() {}
    virtual void quitWillStart() {}
};
using OdEditorReactorPtr = OdSmartPtr<OdEditorReactor>;
