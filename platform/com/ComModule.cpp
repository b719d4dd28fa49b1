/*
 * Defines the common interface ids and the process-wide count of module locks, which wrappers
 * raise when made and lower when destroyed; the unlock that reaches zero runs the stored handler.
 */
#include "platform/com/ComObjects.h"

const IID IID_IUnknown = GUID::Parse("{00000000-0000-0000-C000-000000000046}");
const IID IID_IDispatch = GUID::Parse("{00020400-0000-0000-C000-000000000046}");
const IID IID_IConnectionPointContainer = GUID::Parse("{B196B284-BAB4-101A-B69C-00AA00341D07}");
const IID IID_IConnectionPoint = GUID::Parse("{B196B286-BAB4-101A-B69C-00AA00341D07}");
const IID IID_IClassFactory = GUID::Parse("{00000001-0000-0000-C000-000000000046}");

ComModule& ComModule::Instance()
{
    static ComModule module;
    return module;
}

int32_t ComModule::Lock()
{
    return ++m_locks;
}

int32_t ComModule::Unlock()
{
    const int32_t left = --m_locks;
    if (left == 0) {
        std::function<void()> handler;
        {
            // Only the copy is made under the mutex; the call comes after its release, so a
            // handler may call SetLastUnlockHandler without deadlock.
            std::lock_guard guard(m_handlerMutex);
            handler = m_lastUnlock;
        }
        if (handler)
            handler();
    }
    return left;
}

void ComModule::SetLastUnlockHandler(std::function<void()> handler)
{
    std::lock_guard guard(m_handlerMutex);
    m_lastUnlock = std::move(handler);
}
