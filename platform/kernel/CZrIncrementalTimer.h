#pragma once

#include "platform/kernel/CZrIncrementalTimerInfo.h"
#include "platform/kernel/CZrString.h"

#include <QElapsedTimer>

#include <mutex>

// One named, resumable performance timer. Nested starts (a phase that re-enters
// itself) are counted so that only the outermost start and pause measure.
class CZrIncrementalTimer
{
public:
    explicit CZrIncrementalTimer(CZrString name) : m_name(std::move(name)) {}

    const CZrString& getName() const { return m_name; }
    void getInfo(CZrIncrementalTimerInfo& info) const;
    CZrIncrementalTimerInfo getInfo() const;
    bool isSuspended() const;
    bool isRecordingDetailData() const;
    bool isRunning() const;

    // A suspended timer ignores starts; a running one is stopped first.
    void setSuspended(bool suspended);
    void setRecordingDetailData(bool record);

    void start(bool countVisit);
    void pause();
    void reset();

private:
    mutable std::mutex m_lock;
    CZrString m_name;
    CZrIncrementalTimerInfo m_info;
    QElapsedTimer m_clock;
    int m_depth = 0;
    bool m_suspended = false;
    bool m_recordDetail = false;
};
