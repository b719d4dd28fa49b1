#pragma once

#include "platform/drawing/OdRxObject.h"
#include "platform/drawing/OdString.h"

#include <cstdint>

class OdEdCommandContext;

// A command of the command stack.
class OdEdCommand : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdEdCommand);

public:
    // Flag bits of flags().
    enum Flags : std::uint32_t
    {
        kTransparent = 0x1,            // may run while another command runs
        kUsePickset = 0x2,             // uses the pick-first selection
        kNoHistory = 0x00800000,       // no echo and no history entry
        kNoUndoMarker = 0x01000000,    // no undo mark around the command
        kSmartViewChange = 0x08000000, // a view change the display may treat lightly
        kQuiet = 0x10000000,
        kNoReferenceEdit = 0x20000000,  // refused while a reference is edited in place
        kNoDocumentNeeded = 0x40000000, // runs without a document
        kStartupScriptsFollow = 0x80000000u
    };

    virtual OdString globalName() const = 0;
    // The name in the user's language; the global name by default.
    virtual OdString localName() const { return globalName(); }
    virtual OdString groupName() const = 0;
    virtual std::uint32_t flags() const { return 0; }
    virtual void execute(OdEdCommandContext* ctx) = 0;
};
using OdEdCommandPtr = OdSmartPtr<OdEdCommand>;
