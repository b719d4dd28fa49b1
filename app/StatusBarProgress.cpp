/*
 * Forwards progress calls to the main window's status bar while that bar exists, limiting
 * percentages to 0 to 100 (130 is passed on as 100), and ends a meter still running at
 * destruction.
 */
#include "app/StatusBarProgress.h"

#include "mainwindow/CZrStatusBarImpl.h"
#include "platform/kernel/CZrString.h"

#include <algorithm>

StatusBarProgress::StatusBarProgress(CZrStatusBarImpl* bar) : m_bar(bar) {}

StatusBarProgress::~StatusBarProgress()
{
    if (m_running)
        EndProgress();
}

void StatusBarProgress::BeginProgress(const CZrString& text)
{
    m_running = true;
    if (m_bar)
        m_bar->BeginProgress(text);
}

void StatusBarProgress::EndProgress()
{
    m_running = false;
    if (m_bar)
        m_bar->EndProgress();
}

void StatusBarProgress::SetProgress(double percent)
{
    if (m_bar)
        m_bar->SetProgress(std::clamp(percent, 0.0, 100.0));
}
