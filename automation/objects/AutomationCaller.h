#pragma once

#include <memory>

// The client whose call runs now, as the channel that carries the call knows
// it. A prompt such a call asks waits for the user on that client's behalf;
// once the client hangs up, nobody is left to take the answer, and the prompt
// is cancelled instead of keeping the command line for itself.
class AutomationCaller
{
public:
    // The caller of the innermost call running now; null outside a client's call
    // (a prompt the program itself or an add-on asks belongs to nobody).
    static std::shared_ptr<AutomationCaller> Current();

    // The channel: the client hung up. Its prompts that still wait are cancelled.
    void HangUp();
    bool HasHungUp() const { return m_hungUp; }

    // One call of `caller`, for the call's length. Calls nest: a call that waits
    // at a prompt lets other clients' calls run inside it.
    class CallScope
    {
    public:
        explicit CallScope(std::shared_ptr<AutomationCaller> caller);
        ~CallScope();
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

    private:
        std::shared_ptr<AutomationCaller> m_previous;
    };

private:
    bool m_hungUp = false;
};
