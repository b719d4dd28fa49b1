/*
 * Counts steps against a limit and sends the resulting percentage to a status bar that is looked
 * up afresh at each use, so the bar may be absent at one call and present at the next. setLimit
 * zeroes the count while start only restarts the quiet period, so a new run needs setLimit again
 * to begin at zero.
 */
#include "hostservices/CZrProgressor.h"

#include "platform/drawing/OdString.h"
#include "platform/kernel/CZrString.h"

#include <chrono>

namespace {
std::int64_t steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
constexpr std::int64_t kQuietPeriodMs = 1000;
} // namespace

CZrProgressor::CZrProgressor(ProgressStatusBarLocator statusBar, Clock clock)
    : m_statusBar(std::move(statusBar)), m_clock(clock ? std::move(clock) : Clock(steadyMilliseconds))
{}

CZrProgressor::~CZrProgressor() = default;

ProgressStatusBar* CZrProgressor::statusBar() const
{
    return m_statusBar ? m_statusBar() : nullptr;
}

void CZrProgressor::start(const OdString& displayString)
{
    if (ProgressStatusBar* bar = statusBar())
        bar->BeginProgress(CZrString(displayString.text()));
    m_startTime = m_clock();
}

void CZrProgressor::stop()
{
    if (ProgressStatusBar* bar = statusBar())
        bar->EndProgress();
}

std::int64_t CZrProgressor::percentOf(std::int64_t count) const
{
    // 64-bit so that count * 100 cannot overflow for large step counts.
    return count * 100 / m_limit;
}

void CZrProgressor::meterProgress()
{
    // Steps inside the quiet period return before the count is raised.
    if (m_clock() - m_startTime < kQuietPeriodMs)
        return;
    if (m_limit <= 0) {
        // No meaningful percentage: count the step, show nothing.
        ++m_count;
        return;
    }
    const std::int64_t before = percentOf(m_count);
    ++m_count;
    const std::int64_t after = percentOf(m_count);
    // Division truncates: at limit 200, step 3 stays at 1 and sends nothing, step 4 sends 2.
    if (before == after)
        return;
    if (ProgressStatusBar* bar = statusBar())
        bar->SetProgress(static_cast<double>(after));
}

void CZrProgressor::setLimit(int max)
{
    m_limit = max;
    m_count = 0;
}
