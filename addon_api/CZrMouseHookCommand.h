#pragma once

#include "platform/kernel/CHRTHookReactors.h"
#include "platform/kernel/CZrCommand.h"

class OdGePoint3d;

// The hidden command the main tracker runs for a pointer event an add-on's
// mouse hook wants: it reads the kind and two points as its input and calls
// the hook. It owns the process's mouse reactor while it exists.
class CZrMouseHookCommand : public CZrCommand
{
public:
    CZrMouseHookCommand();
    ~CZrMouseHookCommand() override;

    OdString globalName() const override;
    OdString groupName() const override;
    std::uint32_t flags() const override;
    void execute(OdEdCommandContext* context) override;
};

// Calls the installed mouse hook when its mask holds `kind`, with SHORTCUTMENU
// at 32 while it runs. The hook's answer, kError for a hook that throws, and
// kNormal when no hook wants the event.
int32_t FireHRTMouseHook(int32_t kind, const OdGePoint3d& point, const OdGePoint3d& cursorPoint);

// Put the command (and with it the mouse reactor) on the command stack at
// start-up, and take it off at the end.
void RegisterHRTMouseHookCommand();
void UnregisterHRTMouseHookCommand();
