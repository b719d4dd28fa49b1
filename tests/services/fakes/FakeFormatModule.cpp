// Stand-ins for the format modules in tests. Built with FAKE_READ_ENTRIES it
// has the read entries only: they count their calls and answer no drawing,
// and the vkr read reports version 21. Built without, it has no entry at all.
#include "platform/kernel/FormatModuleEntries.h"

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int g_calls = 0;
}

FAKE_EXPORT int FAKE_FORMAT_CALLS()
{
    return g_calls;
}

#if defined(FAKE_READ_ENTRIES)
FAKE_EXPORT OdDbDatabase* SHPIO_READSHPFILE(const char16_t*)
{
    ++g_calls;
    return nullptr;
}

FAKE_EXPORT OdDbDatabase* VKRIO_READVKRFILE(const char16_t* path, std::int32_t* version)
{
    ++g_calls;
    if (path && *path && version && *version == 14)
        *version = 21;
    return nullptr;
}
#endif
