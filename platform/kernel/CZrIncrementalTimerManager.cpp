/*
 * Keeps one process-wide registry of named timers and a separate list of single samples. Scoped
 * helpers drive the timers: one starts and pauses the same timer within its own lifetime, while
 * the start and pause helpers form a pair that meets only through the timer's name. The registry
 * creates a timer on first request and shares ownership with whoever asked.
 */
#include "platform/kernel/CZrIncrementalTimerManager.h"

#include <QDir>

namespace {

// Guards the pointer only while it is read, set or moved; the reference instance() returns is used
// after the lock is gone.
std::mutex g_instanceLock;
std::unique_ptr<CZrIncrementalTimerManager> g_instance;

} // namespace

void CZrPerformanceData::Add(const CZrString& name, double ms)
{
    std::lock_guard guard(m_lock);
    m_samples.push_back({name, ms});
}

void CZrPerformanceData::Clear()
{
    std::lock_guard guard(m_lock);
    m_samples.clear();
}

std::vector<CZrPerformanceData::Sample> CZrPerformanceData::GetSamples() const
{
    std::lock_guard guard(m_lock);
    return m_samples;
}

CZrPerformanceData& GetPerformanceData()
{
    // Created on first use and independent of the manager, so samples have to be cleared
    // separately when the manager is reset or destroyed.
    static CZrPerformanceData data;
    return data;
}

CZrIncrementalTimerManager& CZrIncrementalTimerManager::instance()
{
    std::lock_guard guard(g_instanceLock);
    if (!g_instance)
        g_instance = std::make_unique<CZrIncrementalTimerManager>();
    return *g_instance;
}

void CZrIncrementalTimerManager::createInstance()
{
    std::lock_guard guard(g_instanceLock);
    if (!g_instance)
        g_instance = std::make_unique<CZrIncrementalTimerManager>();
}

void CZrIncrementalTimerManager::destroyInstance()
{
    // Takes the manager out under the lock but destroys it when the function returns, so its
    // destructor runs without g_instanceLock held.
    std::unique_ptr<CZrIncrementalTimerManager> released;
    {
        std::lock_guard guard(g_instanceLock);
        released = std::move(g_instance);
    }
    GetPerformanceData().Clear();
}

void CZrIncrementalTimerManager::enableAll(bool on)
{
    // The manager's lock is taken before each timer's own. Only timers that exist now are reached;
    // one created later starts unsuspended.
    std::lock_guard guard(m_lock);
    for (auto& [name, timer] : m_timers)
        timer->setSuspended(!on);
}

void CZrIncrementalTimerManager::resetAll()
{
    {
        std::lock_guard guard(m_lock);
        for (auto& [name, timer] : m_timers)
            timer->reset();
    }
    GetPerformanceData().Clear();
}

void CZrIncrementalTimerManager::getTimers(std::map<CZrString, CZrIncrementalTimer*>& timers) const
{
    std::lock_guard guard(m_lock);
    timers.clear();
    // These are plain pointers that share no ownership, so they must not outlive the timers.
    for (const auto& [name, timer] : m_timers)
        timers.emplace(name, timer.get());
}

CZrString CZrIncrementalTimerManager::getFolder() const
{
    return CZrString(QDir::tempPath());
}

std::shared_ptr<CZrIncrementalTimer> CZrIncrementalTimerManager::timer(const CZrString& name)
{
    std::lock_guard guard(m_lock);
    // Indexing adds an empty slot for a new name, which is filled at once under the same lock, so
    // concurrent callers get the same timer.
    auto& slot = m_timers[name];
    if (!slot)
        slot = std::make_shared<CZrIncrementalTimer>(name);
    return slot;
}

std::shared_ptr<CZrIncrementalTimer> CZrIncrementalTimerManager::findTimer(const CZrString& name) const
{
    std::lock_guard guard(m_lock);
    // Unlike timer(), a lookup here never creates an entry.
    auto found = m_timers.find(name);
    return found == m_timers.end() ? nullptr : found->second;
}

CZrIncrementalTimerHelper::CZrIncrementalTimerHelper(const CZrString& name, bool countVisit, bool recordDetailData)
{
    CZrIncrementalTimerManager& manager = CZrIncrementalTimerManager::instance();
    if (!manager.isEnabled())
        return;
    m_timer = manager.timer(name);
    // Detail recording is only switched on here; a helper that passes false leaves an earlier
    // request in force.
    if (recordDetailData && !m_timer->isRecordingDetailData())
        m_timer->setRecordingDetailData(true);
    m_timer->start(countVisit);
}

CZrIncrementalTimerHelper::~CZrIncrementalTimerHelper()
{
    // The pointer is empty when monitoring was off at construction, so no pause is sent without a
    // start. Holding it shared keeps the timer alive until this point.
    if (m_timer)
        m_timer->pause();
}

CZrIncrementalTimerStartHelper::CZrIncrementalTimerStartHelper(const CZrString& name, bool active)
{
    CZrIncrementalTimerManager& manager = CZrIncrementalTimerManager::instance();
    // Nothing is held afterwards: the timer runs on until a pause reaches it by name.
    if (active && manager.isEnabled())
        manager.timer(name)->start(true);
}

CZrIncrementalTimerPauseHelper::CZrIncrementalTimerPauseHelper(const CZrString& name, bool active)
    : m_name(name), m_active(active)
{}

CZrIncrementalTimerPauseHelper::~CZrIncrementalTimerPauseHelper()
{
    if (!m_active)
        return;
    // Pause even when monitoring was switched off meanwhile, so the timer's
    // nesting stays balanced with the start it pairs with.
    if (auto timer = CZrIncrementalTimerManager::instance().findTimer(m_name))
        timer->pause();
}
