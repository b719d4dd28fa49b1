#pragma once

#include "profiles/ProfileSeams.h"

class CZrUIImpl;

// What loading and saving the current profile asks of the customisation root:
// the main window's layout, geometry and dock states go through the root into
// the profile's "window" group and come back from it.
class CustomisationProfileState final : public ProfileUserInterface
{
public:
    explicit CustomisationProfileState(CZrUIImpl& root);

    // Takes the main window's geometry and layout into the root (nothing in
    // clean-screen mode or without a main window, so the last ones taken stay).
    void SaveDocumentWindowGeometry() override;
    // Brings a shown main window to the root's layout and geometry.
    void RestoreDocumentWindowGeometry() override;
    void SaveState(CZrSettings& settings) override;
    void LoadState(CZrSettings& settings) override;
    void SaveLayout(CZrSettings& settings, const QString& menuFile) override;
    void LoadLayout(CZrSettings& settings, const QString& menuFile) override;
    void SetCleanScreen(bool on) override;
    void ReloadUserInterface(bool reload) override;

private:
    CZrUIImpl& m_root;
};
