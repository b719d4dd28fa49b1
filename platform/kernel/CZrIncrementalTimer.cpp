/*
 * Adds up the time between the outermost start and its matching pause, using a nesting depth
 * guarded by the timer's mutex. Suspending closes a running measurement early, and a pause can
 * also pass its elapsed time to the shared performance data.
 */
#include "platform/kernel/CZrIncrementalTimer.h"

#include "platform/kernel/CZrIncrementalTimerManager.h"

void CZrIncrementalTimer::getInfo(CZrIncrementalTimerInfo& info) const
{
    std::lock_guard guard(m_lock);
    info = m_info;
}

CZrIncrementalTimerInfo CZrIncrementalTimer::getInfo() const
{
    CZrIncrementalTimerInfo info;
    getInfo(info);
    return info;
}

bool CZrIncrementalTimer::isSuspended() const
{
    std::lock_guard guard(m_lock);
    return m_suspended;
}

bool CZrIncrementalTimer::isRecordingDetailData() const
{
    std::lock_guard guard(m_lock);
    return m_recordDetail;
}

bool CZrIncrementalTimer::isRunning() const
{
    std::lock_guard guard(m_lock);
    return m_depth > 0;
}

void CZrIncrementalTimer::setSuspended(bool suspended)
{
    std::lock_guard guard(m_lock);
    if (suspended && m_depth > 0) {
        // The time so far is booked before the depth drops to 0; pauses still to come from the
        // open starts then return early.
        m_info.setTotalTime(m_info.getTotalTime() + double(m_clock.nsecsElapsed()) / 1e6);
        m_depth = 0;
    }
    m_suspended = suspended;
}

void CZrIncrementalTimer::setRecordingDetailData(bool record)
{
    std::lock_guard guard(m_lock);
    m_recordDetail = record;
}

void CZrIncrementalTimer::start(bool countVisit)
{
    std::lock_guard guard(m_lock);
    if (m_suspended)
        return;
    // For start, start, pause, pause the depth runs 1, 2, 1, 0, and only the first and last calls
    // touch the clock.
    if (m_depth++ > 0)
        return;
    if (countVisit)
        m_info.setCount(m_info.getCount() + 1);
    m_clock.start();
}

void CZrIncrementalTimer::pause()
{
    double elapsed = 0.0;
    bool record = false;
    {
        std::lock_guard guard(m_lock);
        if (m_depth == 0 || --m_depth > 0)
            return;
        elapsed = double(m_clock.nsecsElapsed()) / 1e6;
        m_info.setTotalTime(m_info.getTotalTime() + elapsed);
        record = m_recordDetail;
    }
    // Done after the lock is released, so the timer's mutex is not held while the sample list
    // takes its own.
    if (record)
        GetPerformanceData().Add(m_name, elapsed);
}

void CZrIncrementalTimer::reset()
{
    std::lock_guard guard(m_lock);
    m_info = CZrIncrementalTimerInfo();
    // A running timer keeps its depth and measures afresh from here.
    if (m_depth > 0)
        m_clock.start();
}
