#pragma once

#include "services/ServicesMainWindow.h"

class ProgramWindows;

// What the services show through the main window: command-window text, the
// frame's disabled state, the properties palette and the status bar's
// message. Each does nothing (or answers empty) while there is no main window.
class ProgramMainWindowLink final : public ServicesMainWindow
{
public:
    explicit ProgramMainWindowLink(const ProgramWindows& windows) : m_windows(windows) {}

    bool WriteCommandText(const QString& text, CZrDocument* document) override;
    void SetMainWindowDisabled(bool disabled, bool includeCommandWindow) override;
    void ShowPropertiesWindow(bool show) override;
    QObject* EventTarget() override;
    QString StatusMessage() override;
    void SetStatusMessage(const QString& text) override;

private:
    const ProgramWindows& m_windows;
};
