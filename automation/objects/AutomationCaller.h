#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CZrDatabase;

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

    // The channel: the client hung up. Its prompts that still wait are cancelled,
    // and the undo marks it started and never ended are ended, as its own
    // EndUndoMark would: otherwise every later command joins its group.
    void HangUp();
    bool HasHungUp() const { return m_hungUp; }

    // The client's StartUndoMark and EndUndoMark in `drawing`, counted so that
    // a hang-up ends only the marks this client left open.
    void UndoMarkStarted(CZrDatabase* drawing);
    void UndoMarkEnded(CZrDatabase* drawing);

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
    void EndOpenUndoMarks();

    bool m_hungUp = false;
    // Drawings (by address: a drawing closed since is looked up, never used)
    // and how many of this client's marks are open in each, inside which
    // outermost block of the drawing. An UNDO typed meanwhile ends every block;
    // a count kept from before belongs to a group that is gone and would end
    // a group somebody opened since.
    struct OpenMarks
    {
        const CZrDatabase* drawing = nullptr;
        std::uint64_t block = 0;
        int count = 0;
    };
    std::vector<OpenMarks> m_openUndoMarks;
};
