/*
 * Takes an allocation failure through a chain of early exits, using only the supplied hooks. An
 * empty hook is skipped, except that an empty hasCrashManager counts as having none.
 */
#include "app/HeapFailureHandler.h"

#include "platform/win/WinConstants.h"

HeapFailureHandler::HeapFailureHandler(Hooks hooks) : m_hooks(std::move(hooks)) {}

HeapFailureHandler::Outcome HeapFailureHandler::onAllocationFailure()
{
    if (m_hooks.availableMemory) {
        // An unknown amount counts as short, and so does exactly 256 MiB.
        const std::optional<uint64_t> available = m_hooks.availableMemory();
        if (available && *available > kPlentyOfMemory)
            return Outcome::LeftToAllocator;
    }
    // Spares later failures the remaining hooks; the flag is never reset.
    if (m_reportRequested.load())
        return Outcome::AlreadyReported;
    if (m_hooks.setOutOfMemoryFlag)
        m_hooks.setOutOfMemoryFlag(true);
    if (!m_hooks.hasCrashManager || !m_hooks.hasCrashManager())
        return Outcome::NoCrashManager;
    // Two threads may both get here; the exchange lets exactly one report.
    if (m_reportRequested.exchange(true))
        return Outcome::AlreadyReported;
    if (m_hooks.makeCrashReport)
        m_hooks.makeCrashReport(STATUS_NO_MEMORY);
    if (m_hooks.exitProcess)
        m_hooks.exitProcess();
    return Outcome::Reported;
}
