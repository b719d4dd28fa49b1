#pragma once

#include "platform/kernel/CZrString.h"

// Runs script files: plain text whose lines are typed into the command road one
// after the other. The declaration order is the slot order modules use.
class CZrScriptEngine
{
public:
    virtual ~CZrScriptEngine() = default;
    virtual bool RunScript(const CZrString& path) = 0;
    virtual void Reserved3() {}
    virtual void Reserved4() {}
    virtual bool RunLastScript() = 0;
    virtual bool IsRunning() const = 0;
};
