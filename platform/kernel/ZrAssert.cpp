/*
 * Counts assertion reports and logs them as Qt warnings once ignoring is switched off; it is on at
 * start. The state is atomic because reports and switches may come from different threads.
 */
#include "platform/kernel/ZrAssert.h"

#include <QtGlobal>

#include <atomic>

namespace {
std::atomic<bool> g_ignoreAll{true};
std::atomic<bool> g_customAssert{false};
std::atomic<int> g_reportCount{0};
} // namespace

void SetIgnoreAll(bool ignore)
{
    g_ignoreAll = ignore;
}

bool IsIgnoreAll()
{
    return g_ignoreAll;
}

void UseCustomAssert(bool use)
{
    g_customAssert = use;
}

bool IsCustomAssertUsed()
{
    return g_customAssert;
}

void ZrAssertReport(const char* file, int line, const char* expression, const void*, const void*)
{
    ++g_reportCount;
    if (g_ignoreAll)
        return;
    // Null texts are replaced because %s needs a valid string.
    qWarning("Assertion failed: %s (%s:%d)", expression ? expression : "?", file ? file : "?", line);
}

int ZrAssertReportCount()
{
    return g_reportCount;
}
