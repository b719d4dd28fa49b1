#pragma once

#include "hostservices/ProgressStatusBar.h"

#include <QPointer>

class CZrStatusBarImpl;

// The host-application progress meter drawn by the main window's status bar
// (its progress bar and left label); nothing is drawn once the bar is gone.
class StatusBarProgress final : public ProgressStatusBar
{
public:
    explicit StatusBarProgress(CZrStatusBarImpl* bar);
    ~StatusBarProgress() override;

    void BeginProgress(const CZrString& text) override;
    void EndProgress() override;
    void SetProgress(double percent) override;

private:
    QPointer<CZrStatusBarImpl> m_bar;
    bool m_running = false;
};
