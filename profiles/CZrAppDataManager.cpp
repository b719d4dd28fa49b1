/*
 * Moves a start-up progress bar from Start through a run of Step calls to Finish. Start and Step
 * do nothing while the manager is off, and Finish puts the counters back and switches it off, so a
 * further run has to be enabled and given its step count again.
 */
#include "profiles/CZrAppDataManager.h"

#include <QCoreApplication>

#include <algorithm>

CZrAppDataManager& CZrAppDataManager::instance()
{
    static CZrAppDataManager manager;
    return manager;
}

QString CZrAppDataManager::Message()
{
    return QCoreApplication::translate("CZrAppDataManager",
                                       "Application data is being updated. This can take some time.");
}

void CZrAppDataManager::Start()
{
    if (!m_enabled)
        return;
    m_progress = 0;
    m_shown = true;
    if (m_display) {
        m_display->Show(Message());
        m_display->SetProgress(0);
    }
}

void CZrAppDataManager::Step()
{
    if (!m_enabled || !m_shown)
        return;
    // Whole percent per step first, as the bar has always moved: 28 steps
    // advance it by 3, so 27 of them end at 81.
    m_progress = std::min((100 / m_stepCount) * m_currentStep, 100);
    // Counting from 1 makes the first of 28 steps show 3, not 0.
    ++m_currentStep;
    if (m_display)
        m_display->SetProgress(m_progress);
}

void CZrAppDataManager::Finish()
{
    if (m_shown && m_display)
        m_display->Close();
    m_shown = false;
    m_currentStep = 1;
    m_stepCount = 1;
    m_enabled = false;
}
