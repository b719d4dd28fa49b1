#include "app/CustomisationProfileState.h"

#include "customisation/CZrUIImpl.h"
#include "mainwindow/CZrMainWindowImpl.h"

CustomisationProfileState::CustomisationProfileState(CZrUIImpl& root, std::function<CZrMainWindowImpl*()> mainWindow)
    : m_root(root), m_mainWindow(std::move(mainWindow))
{
}

void CustomisationProfileState::SaveDocumentWindowGeometry()
{
    CZrMainWindowImpl* window = m_mainWindow ? m_mainWindow() : nullptr;
    if (!window || m_root.IsCleanScreen())
        return;
    m_root.SetLayout(window->saveState());
    m_root.SetGeometry(window->saveGeometry());
}

void CustomisationProfileState::RestoreDocumentWindowGeometry()
{
    // Before the window is shown, start-up shows it with the saved layout.
    CZrMainWindowImpl* window = m_mainWindow ? m_mainWindow() : nullptr;
    if (!window || !window->isVisible())
        return;
    if (!m_root.IsLayoutEmpty() && !m_root.IsCleanScreen())
        window->restoreState(m_root.GetLayout());
    if (!m_root.GetGeometry().isEmpty())
    {
        window->setWindowState(Qt::WindowNoState);
        window->restoreGeometry(m_root.GetGeometry());
    }
}

void CustomisationProfileState::SaveState(CZrSettings& settings)
{
    m_root.SaveState(settings);
}

void CustomisationProfileState::LoadState(CZrSettings& settings)
{
    m_root.LoadState(settings);
}

void CustomisationProfileState::SaveLayout(CZrSettings& settings, const QString& menuFile)
{
    m_root.SaveLayout(settings, menuFile);
}

void CustomisationProfileState::LoadLayout(CZrSettings& settings, const QString& menuFile)
{
    m_root.LoadLayout(settings, menuFile);
}

void CustomisationProfileState::SetCleanScreen(bool on)
{
    m_root.SetCleanScreen(on);
}

void CustomisationProfileState::ReloadUserInterface(bool reload)
{
    m_root.Reload(reload);
}
