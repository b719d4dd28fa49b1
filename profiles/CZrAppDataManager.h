#pragma once

#include <QString>

// What shows the application-data progress: a small window in front of the
// start-up screen with a message and a bar from 0 to 100. The program's
// window layer implements it; without one the manager only counts.
class CZrAppDataManagerDisplay
{
public:
    virtual ~CZrAppDataManagerDisplay() = default;
    virtual void Show(const QString& message) = 0;
    virtual void SetProgress(int percent) = 0;
    // Closes the window and repaints the start-up screen behind it.
    virtual void Close() = 0;
};

// The progress of bringing the default files into the user's folders, which
// a first run of a release does and which takes noticeably long. Does
// nothing unless switched on (migration does that). One per process.
class CZrAppDataManager
{
public:
    static CZrAppDataManager& instance();

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    // Not owned; null: nothing is shown.
    void SetDisplay(CZrAppDataManagerDisplay* display) { m_display = display; }
    // A count below 1 counts as 1.
    void SetStepCount(int count) { m_stepCount = count < 1 ? 1 : count; }
    void Start();
    void Step();
    // Closes the display and switches the manager off, whether it was on or not.
    void Finish();

    int GetProgress() const { return m_progress; }
    static QString Message();

private:
    CZrAppDataManager() = default;

    CZrAppDataManagerDisplay* m_display = nullptr;
    int m_stepCount = 1;
    int m_currentStep = 1;
    int m_progress = 0;
    bool m_enabled = false;
    bool m_shown = false;
};
