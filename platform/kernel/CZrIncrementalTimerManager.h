#pragma once

#include "platform/kernel/CZrIncrementalTimer.h"
#include "platform/kernel/CZrString.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

// Detail samples of the timers that record them: one entry per measured visit.
class CZrPerformanceData
{
public:
    struct Sample
    {
        CZrString name;
        double ms = 0.0;
    };

    void Add(const CZrString& name, double ms);
    void Clear();
    std::vector<Sample> GetSamples() const;

private:
    mutable std::mutex m_lock;
    std::vector<Sample> m_samples;
};

CZrPerformanceData& GetPerformanceData();

// The table of named timers. Timers count only while the manager is enabled;
// it starts disabled, and the "perfmon" switch or a preference turns it on.
class CZrIncrementalTimerManager
{
public:
    // The kernel's one manager (built by zrInit, or on first use).
    static CZrIncrementalTimerManager& instance();
    static void createInstance();
    static void destroyInstance();

    void enable(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }

    // Suspends (false) or resumes (true) every timer without dropping figures.
    void enableAll(bool on);
    void resetAll();

    // Every timer by name, ascending.
    void getTimers(std::map<CZrString, CZrIncrementalTimer*>& timers) const;
    // The folder a timer table would be saved to.
    CZrString getFolder() const;

    // The timer of that name, made on first use.
    std::shared_ptr<CZrIncrementalTimer> timer(const CZrString& name);
    // The timer of that name, or null when it was never used.
    std::shared_ptr<CZrIncrementalTimer> findTimer(const CZrString& name) const;

private:
    std::atomic<bool> m_enabled{false};
    mutable std::mutex m_lock;
    std::map<CZrString, std::shared_ptr<CZrIncrementalTimer>> m_timers;
};

// Times its own scope under `name` while the manager is enabled.
class CZrIncrementalTimerHelper
{
public:
    explicit CZrIncrementalTimerHelper(const CZrString& name, bool countVisit = true, bool recordDetailData = true);
    ~CZrIncrementalTimerHelper();
    CZrIncrementalTimerHelper(const CZrIncrementalTimerHelper&) = delete;
    CZrIncrementalTimerHelper& operator=(const CZrIncrementalTimerHelper&) = delete;

private:
    std::shared_ptr<CZrIncrementalTimer> m_timer;
};

// Resumes the named timer when built (with `active` set); its pair
// CZrIncrementalTimerPauseHelper pauses it again when its scope ends, so a
// phase spread over several steps can be timed as one.
class CZrIncrementalTimerStartHelper
{
public:
    CZrIncrementalTimerStartHelper(const CZrString& name, bool active);
    CZrIncrementalTimerStartHelper(const CZrIncrementalTimerStartHelper&) = delete;
    CZrIncrementalTimerStartHelper& operator=(const CZrIncrementalTimerStartHelper&) = delete;
};

class CZrIncrementalTimerPauseHelper
{
public:
    CZrIncrementalTimerPauseHelper(const CZrString& name, bool active);
    ~CZrIncrementalTimerPauseHelper();
    CZrIncrementalTimerPauseHelper(const CZrIncrementalTimerPauseHelper&) = delete;
    CZrIncrementalTimerPauseHelper& operator=(const CZrIncrementalTimerPauseHelper&) = delete;

private:
    CZrString m_name;
    bool m_active;
};
