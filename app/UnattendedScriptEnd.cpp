/*
 * Counts the command-line script as running while it executes, and in an unattended session turns
 * the first stop heard meanwhile into a printed reason and an end with status 1.
 */
#include "app/UnattendedScriptEnd.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <cstdio>

UnattendedScriptEnd::UnattendedScriptEnd(bool unattended, std::function<void(int exitStatus)> endSession)
    : m_unattended(unattended), m_endSession(std::move(endSession))
{}

void UnattendedScriptEnd::Run(const std::function<void()>& script)
{
    ++m_running;
    // Lowered even if the script throws, or later stops would pass for the script's own.
    const auto done = qScopeGuard([this] { --m_running; });
    script();
}

void UnattendedScriptEnd::NotRead(const CZrString& reason)
{
    // Counted as a run, since Stopped ignores a reason heard while none is running.
    Run([&] { Stopped(reason); });
}

bool UnattendedScriptEnd::StopsAtUnansweredPrompt()
{
    if (!m_unattended || m_running == 0)
        return false;
    Stopped(CZrString(QCoreApplication::translate("UnattendedScriptEnd",
                                                  "A prompt waits for an answer that the script does not give.")));
    return true;
}

void UnattendedScriptEnd::Stopped(const CZrString& reason)
{
    if (!m_unattended || m_running == 0 || m_ended)
        return;
    m_ended = true;
    std::fprintf(stderr, "%s\n", qUtf8Printable(reason.toQString()));
    std::fflush(stderr);
    if (m_endSession)
        m_endSession(1);
}
