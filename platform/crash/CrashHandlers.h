#pragma once

#include <cstdint>

class CZrCrashManager;

// The process-wide hooks behind the crash manager: the fatal-signal handlers
// on their own stack, the terminate handler and the one-report flag.
namespace CrashHandlers {

bool Install(CZrCrashManager* manager);
void Uninstall();
bool IsInstalled();
// Claims the process's one report; false when a report was already begun.
bool ClaimReport();
// Runs the report in a forked child under the time limit and waits for it.
// Only async-signal-safe calls in this process.
void RunReportInChild(int signalNumber, uint32_t code);
void SetTimeLimitSeconds(unsigned seconds);
// What the report's child runs first, before anything allocates: the program
// turns its allocations away from the failed process's heap there (see
// app/CrashHeap.h). None by default.
void SetChildHeapSwitch(void (*switchHeap)());

} // namespace CrashHandlers
