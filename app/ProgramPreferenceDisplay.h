#pragma once

#include "profiles/PreferenceDisplayTarget.h"

class CZrProfileManagerImpl;
class MainWindowServices;
class ProgramCustomisation;
class ProgramWindows;

// Where a changed display preference shows at once: the drawing windows'
// scroll bars and layout tabs, the command window's colours and font, and the
// tool bars' button size. Nothing shows while there is no main window.
class ProgramPreferenceDisplay final : public PreferenceDisplayTarget
{
public:
    ProgramPreferenceDisplay(MainWindowServices& documents, CZrProfileManagerImpl& profiles,
                             ProgramCustomisation& customisation, const ProgramWindows& windows)
        : m_documents(documents), m_profiles(profiles), m_customisation(customisation), m_windows(windows)
    {}

    void ShowScrollBars(bool show) override;
    void ShowLayoutTabs(bool show) override;
    void ApplyCommandWindowPreferences() override;
    void RefreshToolbarButtonSize(int iconSize) override;
    std::optional<bool> IsModelLayoutCurrent() const override;

private:
    MainWindowServices& m_documents;
    CZrProfileManagerImpl& m_profiles;
    ProgramCustomisation& m_customisation;
    const ProgramWindows& m_windows;
};
