// Objects the program builds before main and releases after it. The name tables
// other subsystems list among the process-wide objects live with their owners
// (profiles, settings, file locations, the main window); what remains here are
// the objects that must exist before any code runs.
#include "app/CZrAllocImpl.h"

namespace {

// Registers itself as the kernel's memory interface and installs the
// allocation-failure handler during static initialisation.
CZrAllocImpl g_allocImpl;

} // namespace
