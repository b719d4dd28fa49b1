#pragma once

#include "hostservices/ProgressStatusBar.h"

#include <QPointer>

class QProgressBar;
#include <QStatusBar>

// The host-application progress meter drawn in a status bar: the meter's text
// as the bar's message and a progress bar at its right end while it runs.
class StatusBarProgress final : public ProgressStatusBar
{
public:
    explicit StatusBarProgress(QStatusBar* bar) : m_bar(bar) {}
    ~StatusBarProgress() override;

    void BeginProgress(const CZrString& text) override;
    void EndProgress() override;
    void SetProgress(double percent) override;

    QProgressBar* Bar() const;

private:
    QPointer<QStatusBar> m_bar;
    QPointer<QProgressBar> m_progress;
};
