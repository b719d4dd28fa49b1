#pragma once

#include "documents/CZrMacroParser.h"
#include "platform/drawing/OdCodePageId.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/kernel/CZrString.h"

#include <functional>
#include <memory>
#include <vector>

class CZrDocument;
class CZrExpressionParser;
class CZrModalWait;
class QObject;

// The neighbours of the document layer that reach it through narrow seams: the
// services object, the add-on interface, the drawing database and the main
// window fill these in when they exist. Every seam may be empty; the road then
// does without it (no output, no notification, no drawing).
class CZrAPI;
class CZrDocumentImpl;

struct DocumentEnvironment
{
    // The command window's writers (services). `WriteLine` starts a new line.
    // The document is the one that writes; the command window chooses the
    // line that takes the text (the shown one, or the writer's own stored
    // line while the writer's command runs behind another drawing).
    std::function<void(const CZrString& text, CZrDocument* document)> writeToCommandWindow;
    std::function<void(const CZrString& text, CZrDocument* document)> writeLineToCommandWindow;

    // Add-on notifications (10 before a command with its global name, 11 after it
    // with the result; 1, 2 and 3 for new, opening and opened drawings).
    std::function<void(int code, const CZrString& text)> notifyAddOns;
    std::function<void(int code, int value)> notifyAddOnsShort;

    // Makes a document's add-on interface object (the add-on library lives above
    // the documents); without it a document has none.
    std::function<CZrAPI*(CZrDocumentImpl& document)> makeAddOnInterface;

    // The application's posted-command queue: takes the first chain off it, null
    // when it is empty.
    std::function<OdResBufPtr()> takePostedCommand;

    // The widget that receives the input-token-ready event for a waiting document.
    QObject* mainWindow = nullptr;

    // Drawings: a new default database, and a drawing read from a file. Both give
    // null when there is none; `error` then says why.
    std::function<OdRxObjectPtr(bool imperial)> createDatabase;
    // What a new drawing takes from the settings: whether it uses colour-
    // dependent plot styles (PSTYLEPOLICY not 0) and the profile's save-as type
    // that names the version it is saved in.
    std::function<bool()> colourDependentPlotStyles;
    std::function<std::int32_t()> saveAsType;
    // The profile asks that drawings with named plot styles open converted to
    // colour-dependent ones.
    std::function<bool()> convertNamedPlotStylesOnOpen;
    std::function<OdRxObjectPtr(const CZrString& path, const OdCodePageId* codePage, const OdString& password,
                                CZrString& error)>
        loadDrawing;

    // A new drawing was made from this template: the profile remembers it as
    // the one the next new drawing at start-up starts from.
    std::function<void(const CZrString& templatePath)> templateUsed;

    // The folder that receives "history.txt" when a document closes.
    std::function<CZrString()> logFolder;

    // CMDLNTEXT, the text of the command prompt ("Command" when absent).
    std::function<CZrString()> commandLineText;
    // No command runs in the document any more (its window shows the drawing as it now is).
    std::function<void(CZrDocument* document)> quiescent;
    // A view variable of the document changed: the layout or viewport worked
    // in, snap, grid or lineweight display (the status bar shows them).
    std::function<void(CZrDocument* document)> viewVariablesChanged;

    // REGENMODE: whether a change that needs a rebuild rebuilds at once.
    std::function<bool()> isRegenModeOn;

    // Reads a damaged drawing of a recognised type ("dwg", "dxf", "dwt", "vkr",
    // "qcd", "shp") through the recovery path, with an audit.
    std::function<OdRxObjectPtr(const CZrString& path, const CZrString& type, const OdString& password,
                                CZrString& error)>
        recoverDrawing;

    // A plain message box with an OK button.
    std::function<void(const CZrString& text, const CZrString& caption)> messageBox;

    // True while a reference is being edited (REFEDITNAME not empty).
    std::function<bool()> isReferenceEditing;
    // The command a command alias of the current profile stands for; the name
    // itself when it is no alias.
    std::function<CZrString(const CZrString& name)> resolveAlias;

    // Hands a module handle to the optional user-interface module and answers
    // what it gives back; absent (or the module not loaded) it answers 0.
    std::function<std::int32_t(std::int32_t handle)> setModuleHandle;

    // Called now and then while a LISP evaluation runs without waiting for
    // input: the program repaints and hears its channels meanwhile, while
    // what the user types or clicks is set aside unused. True when the user
    // pressed Esc to stop it.
    std::function<bool()> keepResponsive;

    // The main window's native handle for the LISP engine; 0 without one.
    std::function<std::uintptr_t()> mainWindowHandle;

    // A folder or file of the current profile by the LISP engine's path code
    // (1 drivers, 2 fonts, 3 menu folder, 4 and 9 support, 5 temporary, 6 help,
    // 7 drawings, 10 the alias file); empty when unknown.
    std::function<CZrString(int code)> fileLocation;

    // The document's start-up applications and LISP files, after a command that
    // asks for them (DOCINIT).
    std::function<void(CZrDocument* document)> loadStartupScripts;
    // A script has run one of its tokens. Nothing of a drawing it closed is
    // on the stack any more (the script's own road holds no window), so what
    // such a drawing left to be deleted later can go now: a script never
    // returns to the event loop, which would delete it, until its end.
    std::function<void()> scriptTokenRun;
    // A running script stopped before its end: a command in it failed or was
    // cancelled, or it named no command. `reason` is the plain text the command
    // window showed about it.
    std::function<void(const CZrString& reason)> scriptStopped;

    // The panels that macros reach (the ORTHO button, menu areas); empty until
    // those panels exist.
    CZrMacroParser::Panels macroPanels;

    // What the documents' input engines need of the application. Without them a
    // prompt's text stays in the document's own command-window text and a prompt
    // with no queued answer is cancelled (nobody could answer it).
    // Command-window text that is never suppressed (prompts, echoes, messages).
    std::function<void(const CZrString& text, CZrDocument* document)> putTextToCommandWindow;
    // The nested wait for an answer typed or picked in a document's view.
    CZrModalWait* modalWait = nullptr;
    std::function<bool()> isQuitting;
    // A message box by Windows style; answers the pressed button's identifier.
    std::function<int(const CZrString& text, const CZrString& caption, int style)> messageBoxWithStyle;
    // The file dialog of a file-name prompt; answers kNormal with the path set.
    std::function<int(int* answerKind, CZrString* path, int type, const CZrString& title,
                      const CZrString& defaultSuffix, const CZrString& filter, const CZrString& initialPath,
                      int* filterIndex, CZrString* chosenFilter, int flags)>
        getFileName;
    // The file dialog choosing several files, with the code page to read them in.
    std::function<int(int* answerKind, std::vector<CZrString>* paths, int type, const CZrString& title,
                      const CZrString& defaultSuffix, const CZrString& filter, const CZrString& initialPath,
                      int* filterIndex, CZrString* chosenFilter, int flags, int* codePage)>
        getFileNames;
    // The system's code page as a drawing code-page id.
    std::function<int()> systemCodePage;
    // FILEDIA, OSMODE and APERTURE.
    std::function<bool()> fileDialogs;
    std::function<int()> osnapMode;
    std::function<int()> aperture;
    std::function<void(bool)> setInputStateFlag;

    // What the main tracker reaches beyond the document: the main frame's status
    // bar (cursor coordinates), the customised mouse-button actions (button 2
    // right, 3 middle; modifiers 1 Shift, 2 Ctrl, 3 both) and the shortcut menu
    // (true when one was shown). Absent: no coordinates, no action, no menu.
    std::function<class CZrStatusBar*()> statusBar;
    std::function<void(int button, int modifiers)> runMouseButton;
    std::function<bool()> showShortcutMenu;
    // The customised double-click actions: of the selected object, and of the
    // middle button; true when one ran.
    std::function<bool()> runDoubleClickAction;
    std::function<bool()> runMiddleButtonDoubleClick;
    // The customisation root's input activity since it was last reset (any
    // mouse message, the wheel, the cursor moved, a key), and the reset; a
    // regeneration stops when there was some. Absent: never.
    std::function<bool(bool anyMouse, bool wheel, bool move, bool key)> hasInputActivity;
    std::function<void()> resetInputActivity;
    // Runs a drag of `data` (taken over) out of the document's view and
    // returns when it is dropped or given up, with the drop's action.
    // Absent: no drag starts (the data is dropped).
    std::function<int(CZrDocument* document, class QMimeData* data)> startDrag;
    // The current profile's temporary folder ("temp_path"); the system's when absent.
    std::function<CZrString()> temporaryFolder;
};
