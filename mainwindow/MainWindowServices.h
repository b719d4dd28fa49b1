#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/kernel/CZrExpressionParserData.h"
#include "platform/kernel/CZrString.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <vector>

class CZrDocument;
class CZrDocumentManagerReactor;
class CZrView;
class OdDbDatabase;
class QAction;
class CZrEditorReactor;
class QEvent;
class QObject;
class QTextDocument;
class QWidget;

// What the main window and its panels need of the documents, the command road
// and the host services. The application wires the real subsystems behind it;
// tests give the panels a recording stand-in, so the panels never reach into
// another folder's implementation classes.
class MainWindowServices
{
public:
    virtual ~MainWindowServices() = default;

    virtual CZrDocument* ActiveDocument() = 0;
    virtual std::vector<CZrDocument*> OpenDocuments() = 0;
    // False once the document's teardown has run.
    virtual bool IsDocumentOpen(CZrDocument* document) = 0;
    // The document's command history, shown by the command window's history pane.
    virtual QTextDocument* HistoryDocument(CZrDocument* document) = 0;
    virtual bool HasQueuedTokens(CZrDocument* document) = 0;
    // A queued or running command that is not a LISP-registered one.
    virtual bool IsCommandActive(CZrDocument* document) = 0;
    virtual bool IsEvaluatingLisp(CZrDocument* document) = 0;
    virtual int DocumentNumber(CZrDocument* document) = 0;
    // Steps the document's input history; false when there is nothing to recall.
    // `hasText` is false when the document has no drawing to format the entry with.
    virtual bool RecallInput(CZrDocument* document, bool previous, CZrString& text, bool& hasText) = 0;
    // The options of the parser that input currently feeds, when one waits.
    virtual bool WaitingParserOptions(CZrDocument* document, CZrExpressionParserData& options) = 0;
    // A request of the document has its answer and the next has not begun to
    // wait: what is typed now is for that next request, or the command prompt.
    virtual bool IsBetweenRequests(CZrDocument* /*document*/) { return false; }

    // Runs a chain of (type, value) items through the command parser.
    virtual void RunItems(CZrDocument* document, const CZrExpressionParserData& options, const OdResBufPtr& items) = 0;
    // Takes and runs the first posted command chain; false when none was queued.
    virtual bool RunPostedCommand() = 0;
    // Opens a drawing with the open options 32, 0, 0, -1, flag.
    virtual CZrDocument* OpenDocument(const CZrString& path, int flag) = 0;
    // Opens the drawing or, when there is none or it fails, a new drawing.
    virtual void OpenDocumentOrNew(const CZrString& path) = 0;
    // The drawing named by the start-up switches.
    virtual CZrString StartupDrawingPath() = 0;
    // The start-up drawing is open (or could not be, and none came): command
    // text sent to this instance meanwhile runs now, in it.
    virtual void StartupDrawingOpened() = 0;
    // The drawing named in another instance's arguments (entry 0 is its
    // program), as written there: not yet looked for.
    virtual CZrString DrawingPathFromArguments(const std::vector<CZrString>& arguments) = 0;
    // The file search for a drawing name, with its "Cannot find drawing" message
    // when nothing is found (then empty).
    virtual CZrString FindDrawing(const CZrString& name) = 0;

    // Hands a document's event to the trackers of its input engine.
    virtual void DeliverDocumentEvent(CZrDocument* /*document*/, QEvent* /*event*/) {}

    virtual void AddDocumentManagerReactor(CZrDocumentManagerReactor* reactor) = 0;
    virtual void RemoveDocumentManagerReactor(CZrDocumentManagerReactor* reactor) = 0;

    // The widget that shows the document's drawing; owned by `parent`.
    virtual QWidget* CreateDocumentView(CZrDocument* document, QWidget* parent) = 0;
    virtual CZrString DocumentTitle(CZrDocument* document) = 0;

    virtual void SetLastPrompt(const CZrString& line) = 0;
    // Finished history lines (HTML), in order, once each: the command-window log.
    virtual void HistoryLinesWritten(const std::vector<CZrString>& /*lines*/) {}
    // How many lines a document's history keeps (the display preference).
    virtual int HistoryLines() { return 400; }
    virtual CZrString ProgramName() = 0;
    // Answers a Yes/No question through the program's message-box seam.
    virtual bool AskYesNo(const CZrString& caption, const CZrString& text) = 0;
    virtual void WriteToCommandWindow(const CZrString& text) = 0;
    // A notice of the window's own (a panel closed): a history line of its
    // own above the prompt, leaving the prompt and what is typed after it as
    // they are.
    virtual void WriteNotice(const CZrString& text) { WriteToCommandWindow(text); }
    // The operations below have neutral defaults until the application provides
    // them: no saved states, no settings, the docked layout, no trackers.
    // A warning with an OK button through the program's message-box seam.
    virtual void ShowWarning(const CZrString& caption, const CZrString& text)
    {
        WriteToCommandWindow(caption + CZrString(": ") + text + CZrString("\n"));
    }

    // The System preference "TopLevelMode": drawings in separate top-level
    // windows. Read once, when the main window is built.
    virtual bool IsSeparateWindowsMode() { return false; }
    // The saved state record of the dock of that name; empty when none was saved.
    virtual QByteArray SavedDockState(const CZrString& /*name*/) { return QByteArray(); }
    // The customisation's recorded state applied to a dock just added; false
    // when it records none for the dock's name.
    virtual bool RestoreDockWidgetState(QWidget* /*dock*/) { return false; }
    // Keeps the dock's state record for the next start (the frame is going).
    virtual void SaveDockState(const CZrString& /*name*/, const QByteArray& /*record*/) {}
    // The current workspace's record of the dock follows its visibility.
    virtual void DockVisibilityChanged(const CZrString& /*name*/, bool /*visible*/) {}
    // Settings "window" / "second_cmdwnd_geometry": where the text window was.
    virtual QByteArray TextWindowGeometry() { return QByteArray(); }
    virtual void SaveTextWindowGeometry(const QByteArray& /*geometry*/) {}
    // The command window follows the editor's command starts and ends (output
    // of "_CHECK" is batched); the application attaches it to the editor and
    // to the command stack.
    virtual void AddEditorReactor(CZrEditorReactor* /*reactor*/) {}
    virtual void RemoveEditorReactor(CZrEditorReactor* /*reactor*/) {}

    // ---- drawing windows, sheet tabs and the status bar
    // The document's drawing (null without one). The panels read layouts and
    // view state from it; every change goes through the command road.
    virtual OdDbDatabase* DocumentDatabase(CZrDocument* /*document*/) { return nullptr; }
    // The document's active view (the render library's), null without one.
    virtual CZrView* DocumentView(CZrDocument* /*document*/) { return nullptr; }
    // The drawing's full path (empty for a never-saved drawing) and whether
    // its file was opened read-only.
    virtual CZrString DocumentPath(CZrDocument* /*document*/) { return CZrString(); }
    virtual bool IsDocumentReadOnly(CZrDocument* /*document*/) { return false; }
    // The name a document's window shows in place of its file's name (an
    // embedded drawing is named after its container); empty for the file's own.
    virtual CZrString DocumentCaption(CZrDocument* /*document*/) { return CZrString(); }
    // The block being edited in place in the drawing, empty when none.
    virtual CZrString RefEditName(CZrDocument* /*document*/) { return CZrString(); }
    // Whether the newest in-place edit of the document's drawing is one of an
    // external reference (rather than of a block of the drawing itself).
    virtual bool IsEditingExternalReference(CZrDocument* /*document*/) { return false; }
    // The rubber-line point of the document's input engine (it follows the
    // cursor during a drag).
    virtual OdGePoint3d RubberLinePoint(CZrDocument* /*document*/) { return OdGePoint3d(); }
    // Runs one menu macro (typed text, the macro parser) in the document.
    virtual void RunMacro(CZrDocument* /*document*/, const CZrString& /*macro*/) {}
    // Answers through the program's message-box seam with Windows-style
    // flags; the answer is a Windows-style button code (1 OK, 2 Cancel, 6 Yes).
    virtual int MessageBox(const CZrString& /*text*/, const CZrString& /*caption*/, int /*flags*/) { return 1; }

    // Display and user preferences the drawing windows follow.
    virtual bool DisplayScrollBars() { return true; }
    virtual bool DisplayLayoutTabs() { return true; }
    // The Display preference "OptionsToolbarMode": 1 puts the prompt's
    // options in a floating panel of their own instead of the docked bar.
    virtual int OptionsToolbarMode() { return 0; }
    // Turns the sheet tabs of every drawing window on or off (the status bar
    // shows its sheet buttons instead).
    virtual void SetDisplayLayoutTabs(bool /*show*/) {}
    virtual int UseFullPath() { return 0; }

    // System variables by name, through the variable dictionary of the active
    // drawing (application variables need no drawing). Unknown names read 0 or
    // empty and are not written.
    virtual int VariableInt(const char* /*name*/) { return 0; }
    virtual void SetVariableInt(const char* /*name*/, int /*value*/) {}
    virtual CZrString VariableString(const char* /*name*/) { return CZrString(); }
    // A point as the drawing's units format it, with "," between coordinates.
    virtual CZrString FormatCoordinates(CZrDocument* /*document*/, const OdGePoint3d& /*point*/, bool /*relative*/)
    {
        return CZrString();
    }
    // The base point of the document's current point request, when it has one.
    virtual bool InputBasePoint(CZrDocument* /*document*/, OdGePoint3d& /*point*/) { return false; }
    // MODEMACRO evaluated for the active drawing (empty when it has no text).
    virtual CZrString EvaluateModeMacro() { return CZrString(); }
    // Whether the grid at the current spacing is too dense to draw in the
    // document's current view.
    virtual bool IsGridTooDense(CZrDocument* /*document*/) { return false; }
    // Redraws the document's view (the drafting modes changed).
    virtual void InvalidateView(CZrDocument* /*document*/) {}
    // Gives a new window the live shortcut keys of the customisation and the
    // predefined function keys the main window carries; false when the program
    // has no customisation, and the window then takes the function keys alone.
    virtual bool InstallShortcuts(QWidget* /*window*/) { return false; }
    // The current prompt's keywords as actions (owned by the caller), each
    // answering the prompt when triggered; false when the prompt has none.
    virtual bool BuildKeywordActions(QList<QAction*>& /*actions*/, QObject* /*parent*/) { return false; }

    // The Tool Matrix preferences of the current profile: the extended view and
    // the preferred column count; written back when the panel goes.
    virtual bool MatrixExtendedView() { return true; }
    virtual int MatrixPreferredColumnCount() { return 1; }
    virtual void SaveMatrixPreferences(bool /*extendedView*/, int /*columnCount*/) {}

    // ---- the properties palette
    // The document's pick-first selection, in selection order; empty without one.
    virtual std::vector<OdDbObjectId> PickFirstIds(CZrDocument* /*document*/) { return {}; }
    // Grows whenever a member joins or leaves the document's pick-first selection.
    virtual std::uint64_t PickFirstChangeCount(CZrDocument* /*document*/) { return 0; }
    // The Display preference "PropertiesWindowDisplayMode" of the current profile.
    virtual int PropertiesDisplayMode() { return 2; }
    virtual void SetPropertiesDisplayMode(int /*mode*/) {}
};
