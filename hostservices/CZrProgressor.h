#pragma once

#include "hostservices/ProgressStatusBar.h"
#include "platform/drawing/db/OdDbHostAppServices.h"

#include <cstdint>
#include <functional>

// The progress meter the host services hand to the drawing platform. It
// shows progress as a whole percentage in the status bar, at most one update
// per percent and nothing during the first second after a start.
class CZrProgressor : public OdDbHostAppProgressMeter
{
public:
    // Milliseconds on a monotonic clock; tests inject their own.
    using Clock = std::function<std::int64_t()>;

    explicit CZrProgressor(ProgressStatusBarLocator statusBar = {}, Clock clock = {});
    ~CZrProgressor() override;

    void start(const OdString& displayString = OdString()) override;
    void stop() override;
    void meterProgress() override;
    void setLimit(int max) override;

    void setStatusBarLocator(ProgressStatusBarLocator statusBar) { m_statusBar = std::move(statusBar); }

    std::int32_t limit() const { return m_limit; }
    std::int32_t count() const { return m_count; }

private:
    ProgressStatusBar* statusBar() const;
    std::int64_t percentOf(std::int64_t count) const;

    std::int32_t m_limit = 100;
    std::int32_t m_count = 0;
    // Monotonic, so a clock set back cannot freeze the meter; zero before
    // the first start, so counting before a start is not held back.
    std::int64_t m_startTime = 0;
    ProgressStatusBarLocator m_statusBar;
    Clock m_clock;
};
