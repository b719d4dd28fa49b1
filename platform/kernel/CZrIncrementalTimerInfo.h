#pragma once

#include <cstdint>

// The figures of one performance timer.
class CZrIncrementalTimerInfo
{
public:
    int64_t getCount() const { return m_count; }
    double getTotalTime() const { return m_totalMs; }
    // Milliseconds per visit; 0 before the first visit.
    double getAverageTime() const { return m_count > 0 ? m_totalMs / double(m_count) : 0.0; }

    void setCount(int64_t count) { m_count = count; }
    void setTotalTime(double ms) { m_totalMs = ms; }

private:
    int64_t m_count = 0;
    double m_totalMs = 0.0;
};
