#pragma once

#include "platform/kernel/CZrString.h"

#include <functional>

// The script named with "-b", in a session that has nobody to hand over to
// (no display): a failure that stops the script would otherwise leave the
// session idling for ever, so it ends the session instead, with the reason on
// the error stream and a non-zero exit status. Nothing is saved on the way
// out. With a display the session stays for its user.
class UnattendedScriptEnd
{
public:
    // `unattended`: whether nobody can take the session over; `endSession`
    // leaves the event loop with the given exit status.
    UnattendedScriptEnd(bool unattended, std::function<void(int exitStatus)> endSession);

    // Runs the command-line script; stops heard meanwhile are its own.
    void Run(const std::function<void()>& script);
    // A running script stopped before its end, for `reason`.
    void Stopped(const CZrString& reason);
    // The script could not be read at all, for `reason`: it stops before its
    // first line, as a failure there would stop it.
    void NotRead(const CZrString& reason);
    // A prompt is about to wait for an answer the script has not given: true
    // when nobody else can give it either, and the run then stops there.
    bool StopsAtUnansweredPrompt();

private:
    bool m_unattended;
    std::function<void(int)> m_endSession;
    int m_running = 0;
    bool m_ended = false;
};
