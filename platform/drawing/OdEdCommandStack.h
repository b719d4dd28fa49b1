#pragma once

#include "platform/drawing/OdEdCommand.h"
#include "platform/drawing/OdEdCommandStackReactor.h"
#include "platform/drawing/OdRxDictionary.h"

// Commands by group. Names compare without regard to case. A command that is
// undefined is found only when the look-up asks for undefined commands too
// (the "." prefix of typed names).
class OdEdCommandStack : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdEdCommandStack);

public:
    // Look-up flags.
    enum LookupFlags
    {
        kGlobalNames = 1,
        kLocalNames = 2,
        kBothNames = 3,
        kIncludeUndefined = 4
    };

    // A global name taken in its group throws OdError(eDuplicateKey).
    virtual void addCommand(OdEdCommand* command) = 0;
    // Throws OdError(eKeyNotFound) when the group has no such command.
    virtual void removeCmd(const OdString& groupName, const OdString& globalName) = 0;
    // Throws OdError(eKeyNotFound) for an absent group.
    virtual void removeGroup(const OdString& groupName) = 0;
    // An empty group means any group, searched in the order the groups were
    // created. Null when nothing answers.
    virtual OdEdCommandPtr lookupCmd(const OdString& name, int flags = kBothNames,
                                     const OdString& groupName = OdString()) const = 0;
    // Groups in creation order; each object is an OdRxDictionary of the
    // group's commands keyed by global name.
    virtual OdRxDictionaryIteratorPtr newGroupIterator() const = 0;
    // Every command of every group.
    virtual OdRxIteratorPtr newIterator() const = 0;

    // Fires commandWillStart, runs the command, then fires commandEnded, or
    // commandCancelled when it throws OdEdCancel, or commandFailed when it
    // throws anything else; exceptions propagate after the notification.
    virtual void executeCommand(OdEdCommand* command, OdEdCommandContext* ctx) = 0;

    // Undefines (false) or redefines (true) the command of that global or
    // local name in any group; false when there is none.
    virtual bool setCommandDefined(const OdString& name, bool defined) = 0;
    virtual bool isCommandDefined(const OdEdCommand* command) const = 0;

    virtual void addReactor(OdEdCommandStackReactor* reactor) = 0;
    virtual void removeReactor(OdEdCommandStackReactor* reactor) = 0;

    // The command the first reactor supplies for an unknown name, or null.
    virtual OdEdCommandPtr fireUnknownCommand(const OdString& name, OdEdCommandContext* ctx) = 0;
};
using OdEdCommandStackPtr = OdSmartPtr<OdEdCommandStack>;

// The command stack, kept in the registry (so platform shut-down drops it
// with its commands); created on first use.
OdEdCommandStack* odedRegCmds();
// A new stack, not registered (tests, private stacks).
OdEdCommandStackPtr odedCreateCommandStack();
OdEdCommandPtr odedFireUnknownCommand(OdEdCommandStack* stack, const OdString& name, OdEdCommandContext* ctx);
