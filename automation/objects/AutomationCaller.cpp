#include "automation/objects/AutomationCaller.h"

#include "automation/objects/AutomationPromptScope.h"

#include <utility>

namespace {

// Calls run on the GUI thread only, one inside another.
std::shared_ptr<AutomationCaller>& RunningCaller()
{
    static std::shared_ptr<AutomationCaller> caller;
    return caller;
}

} // namespace

std::shared_ptr<AutomationCaller> AutomationCaller::Current()
{
    return RunningCaller();
}

void AutomationCaller::HangUp()
{
    m_hungUp = true;
    AutomationPromptScope::CancelPromptWithoutCaller();
}

AutomationCaller::CallScope::CallScope(std::shared_ptr<AutomationCaller> caller)
    : m_previous(std::exchange(RunningCaller(), std::move(caller)))
{}

AutomationCaller::CallScope::~CallScope()
{
    RunningCaller() = std::move(m_previous);
}
