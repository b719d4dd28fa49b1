#pragma once

#include "platform/drawing/OdEdCommand.h"

class OdEdCommandContext;

// Command stack events. Empty defaults.
class OdEdCommandStackReactor : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdEdCommandStackReactor);

public:
    virtual void commandAdded(OdEdCommand*) {}
    virtual void commandWillBeRemoved(OdEdCommand*) {}
    virtual void commandWillStart(OdEdCommand*, OdEdCommandContext*) {}
    virtual void commandEnded(OdEdCommand*, OdEdCommandContext*) {}
    virtual void commandCancelled(OdEdCommand*, OdEdCommandContext*) {}
    virtual void commandFailed(OdEdCommand*, OdEdCommandContext*) {}
    // A name the stack does not know; a reactor may supply a command for it.
    virtual OdEdCommandPtr unknownCommand(const OdString& /*name*/, OdEdCommandContext*) { return OdEdCommandPtr(); }
};
using OdEdCommandStackReactorPtr = OdSmartPtr<OdEdCommandStackReactor>;
