#pragma once

#include "platform/kernel/CZrFileData.h"
#include "platform/kernel/CZrString.h"

#include <QByteArray>

#include <optional>
#include <utility>
#include <vector>

class CZrDocument;
class OdCmColor;
class QMimeData;

// What the shell's commands need of the program beyond the document manager:
// saving through the drawing-database object, its undo, scripts and the end of
// the session. The program registers one host at start-up; without it these
// commands refuse with a message that names what is missing.
class CZrShellCommandHost
{
public:
    virtual ~CZrShellCommandHost() = default;
    // Saves under `path`, in `format` where one is given, else in the
    // drawing's own format and version (the name's extension may change the format).
    virtual bool SaveDrawing(CZrDocument* document, const CZrString& path, const std::optional<CZrSaveAsFormat>& format,
                             CZrString& error) = 0;
    // The file that stands for the embedded drawing the document edits, which
    // every save there writes so the edit goes back into its container;
    // empty for an ordinary drawing.
    virtual CZrString EmbeddedDrawingFile(CZrDocument* /*document*/) { return CZrString(); }
    virtual bool Undo(CZrDocument* document, int steps, CZrString& error) = 0;
    virtual bool Redo(CZrDocument* document, CZrString& error) = 0;
    virtual bool LoadScript(CZrDocument* document, const CZrString& path, CZrString& error) = 0;
    // Runs the script last run in the document again; nothing when there was none.
    virtual bool RunLastScript(CZrDocument* /*document*/, CZrString& error)
    {
        error = CZrString("Scripts are not available.");
        return false;
    }
    virtual void Exit() = 0;
    // What becomes of a drawing's unsaved changes when it closes. The host asks
    // the user where one can answer; where nobody can (no display, a process
    // an automation client started) the changes are dropped, as scripts rely on.
    enum class ChangesOnClose
    {
        Save,
        Discard,
        Cancel,
    };
    virtual ChangesOnClose AskToSaveChanges(CZrDocument* /*document*/) { return ChangesOnClose::Discard; }
    // The main frame's live tool bars by title, each with whether it is shown;
    // none without a main frame.
    virtual std::vector<std::pair<CZrString, bool>> ToolBars() { return {}; }
    // Shows or hides the tool bar with that title (case ignored); false when none has it.
    virtual bool ShowToolBar(const CZrString& /*title*/, bool /*show*/) { return false; }
    // Shows the Layers panel; false without a main frame to show it in.
    virtual bool ShowLayersPanel() { return false; }
    // Asks for a colour in the colour dialog, opened on `colour`. False when
    // no dialog was shown: no main frame, or nobody to answer it (no display,
    // a process an automation client started). Otherwise `chosen` says
    // whether the user took a colour, which is then in `colour`.
    virtual bool PickColour(OdCmColor& /*colour*/, bool& /*chosen*/) { return false; }
    // The newest drawing data on the clipboard's mime data, read through the
    // program's clipboard converter; empty when there is none (or no converter).
    virtual QByteArray NewestClipboardDrawing(const QMimeData*) { return {}; }
};

void SetShellCommandHost(CZrShellCommandHost* host);
CZrShellCommandHost* GetShellCommandHost();
