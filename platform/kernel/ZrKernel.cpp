/*
 * Counts nested start and stop calls in one atomic: the call that raises it from 0 creates the
 * timer manager, and the one that lowers it from 1 destroys it and clears the services pointer,
 * which is kept apart from the count.
 */
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"

#include "platform/kernel/CZrIncrementalTimerManager.h"

#include <atomic>

namespace {

std::atomic<CZrSystemServices*> g_services{nullptr};
std::atomic<int> g_initCount{0};

} // namespace

void zrInit()
{
    if (g_initCount.fetch_add(1) == 0)
        CZrIncrementalTimerManager::createInstance();
}

void zrUninit()
{
    // A plain decrement would take the count below zero on a surplus call. The loop stops at 0,
    // and a failed exchange reloads `count` before the next try.
    int count = g_initCount.load();
    while (count > 0 && !g_initCount.compare_exchange_weak(count, count - 1)) {
    }
    if (count == 1) {
        CZrIncrementalTimerManager::destroyInstance();
        g_services = nullptr;
    }
}

bool zrIsInitialized()
{
    return g_initCount.load() > 0;
}

CZrSystemServices* GetZrSystemServices()
{
    return g_services.load();
}

CZrHostAppServices* GetZrHostAppServices()
{
    CZrSystemServices* services = GetZrSystemServices();
    return services ? services->GetHostAppServices() : nullptr;
}

void SetZrSystemServices(CZrSystemServices* services)
{
    g_services = services;
}
