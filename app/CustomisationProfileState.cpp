/*
 * Passes every request of the profile code straight to the customisation root, in the same order
 * and with the same arguments. It keeps no state but its reference to the root, so the root must
 * outlive it, and whatever a save takes is held by the root or the settings, not here.
 */
#include "app/CustomisationProfileState.h"

#include "customisation/CZrUIImpl.h"
#include "mainwindow/CZrMainWindowImpl.h"

CustomisationProfileState::CustomisationProfileState(CZrUIImpl& root) : m_root(root) {}

void CustomisationProfileState::SaveDocumentWindowGeometry()
{
    m_root.SaveDocumentWindowGeometry();
}

void CustomisationProfileState::RestoreDocumentWindowGeometry()
{
    m_root.RestoreDocumentWindowGeometry();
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
