#pragma once

#include "platform/commands/CZrShellCommandHost.h"

class CZrSystemServicesImpl;
class ProgramWindows;

// What the shell's own commands (SAVE, UNDO, REDO, LOADSCRIPT, EXIT, the tool
// bar commands) do to the program's documents, drawings and windows, and where
// CLIPPASTE reads the drawing on the clipboard.
class ProgramShellCommandHost final : public CZrShellCommandHost
{
public:
    ProgramShellCommandHost(CZrSystemServicesImpl& services, const ProgramWindows& windows)
        : m_services(services), m_windows(windows)
    {}

    bool SaveDrawing(CZrDocument* document, const CZrString& path, const std::optional<CZrSaveAsFormat>& format,
                     CZrString& error) override;
    CZrString EmbeddedDrawingFile(CZrDocument* document) override;
    bool Undo(CZrDocument* document, int steps, CZrString& error) override;
    bool Redo(CZrDocument* document, CZrString& error) override;
    bool LoadScript(CZrDocument* document, const CZrString& path, CZrString& error) override;
    bool RunLastScript(CZrDocument* document, CZrString& error) override;
    void Exit() override;
    ChangesOnClose AskToSaveChanges(CZrDocument* document) override;
    std::vector<std::pair<CZrString, bool>> ToolBars() override;
    bool ShowToolBar(const CZrString& title, bool show) override;
    bool ShowLayersPanel() override;
    bool PickColour(OdCmColor& colour, bool& chosen) override;
    QByteArray NewestClipboardDrawing(const QMimeData* mime) override;

private:
    CZrSystemServicesImpl& m_services;
    const ProgramWindows& m_windows;
};
