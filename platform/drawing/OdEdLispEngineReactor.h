#pragma once

#include "platform/drawing/OdRxObject.h"
#include "platform/drawing/OdString.h"

class OdEdCommandContext;

// LISP evaluation events, sent through the editor. Empty defaults.
class OdEdLispEngineReactor : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdEdLispEngineReactor);

public:
    virtual void lispWillStart(OdEdCommandContext*, const OdString& /*firstLine*/) {}
    virtual void lispEnded(OdEdCommandContext*) {}
    virtual void lispCancelled(OdEdCommandContext*) {}
};
using OdEdLispEngineReactorPtr = OdSmartPtr<OdEdLispEngineReactor>;
