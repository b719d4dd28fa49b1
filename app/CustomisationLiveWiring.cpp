// What the customisation root's live menu bar, shortcut keys and dock records
// read from the running program.
#include "app/ProgramCompositionHelpers.h"
#include "app/ProgramCustomisation.h"
#include "app/ProgramWindowServices.h"
#include "app/ProgramWindows.h"

#include "documents/CZrCommandsHistoryImpl.h"
#include "documents/CZrDIESELParser.h"
#include "documents/CZrDocumentImpl.h"
#include "mainwindow/CZrCommandLine.h"
#include "mainwindow/CZrCommandWindow.h"
#include "mainwindow/CZrDockWidgetImpl.h"
#include "mainwindow/CZrDocumentWindowManager.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "mainwindow/CZrMatrixToolbar.h"
#include "mainwindow/CZrPredefinedShortcut.h"
#include "mainwindow/CZrStatusBarImpl.h"
#include "mainwindow/DocumentSwitch.h"
#include "mainwindow/MainWindowServices.h"
#include "platform/kernel/CZrDocumentManager.h"

#include <QKeySequence>

// Fills the environment with callbacks that look things up when they are called, not now, so each
// answer follows the program's present state. They hold references to the document manager, the
// window services and the windows, so all three must outlive the environment. The main window may
// be missing at the time of a call: each callback that needs it tests for it and then does nothing
// or gives an empty, false or -1 answer.
void ProgramCustomisation::SetLiveEnvironment(CZrUIImpl::Environment& environment, CZrDocumentManager& documents,
                                              MainWindowServices& windowServices, const ProgramWindows& windows)
{
    // The list is built anew for each call and holds plain pointers to the dock widgets, so it
    // should be used at once and not kept while docks may close.
    environment.dockWindows = [&windows] {
        std::vector<CZrDockWindowEntry> docks;
        if (CZrMainWindowImpl* window = windows.Main())
            for (CZrDockWidgetImpl* dock : window->GetDockWidgets())
                docks.push_back({dock->GetName().toQString(), dock->GetQWidget()});
        return docks;
    };
    // Where each tool bar of the Tool Matrix stands, which the tool-bar items
    // save so that the panel comes back in the user's order.
    environment.matrixIndexOf = [&windows](const QString& uid) {
        CZrMainWindowImpl* window = windows.Main();
        CZrMatrixToolbar* matrix = window ? window->GetMatrixToolbar() : nullptr;
        // -1 stands for no matrix at all, so it must not be used as a position without a test.
        return matrix ? matrix->IndexOfToolbar(CZrString(uid)) : -1;
    };
    environment.separateWindowsMode = [&windows] {
        CZrMainWindowImpl* window = windows.Main();
        return window && window->IsSeparateWindowsMode();
    };
    // Text is evaluated against the active drawing. With no drawing, or one without a database, it
    // comes back unchanged, so the caller may show the raw expression. The parser lives for one
    // call, so it carries nothing from one evaluation to the next.
    environment.evaluateDiesel = [&documents](const QString& text) {
        CZrDocument* active = documents.GetCurrentDocument();
        if (!active || active->GetZrDatabase().isNull())
            return text;
        CZrDIESELParser diesel(active, true);
        return diesel.Evaluate(CZrString(text)).toQString();
    };
    // Entries keep the document manager's order. The active drawing is read once before the loop
    // and compared by pointer, so at most one distinct document is marked active; with no current
    // document none is. A document without a database is still listed, with hasDatabase false.
    environment.openDrawings = [&documents, &windowServices] {
        std::vector<CZrUIImpl::OpenDrawing> drawings;
        CZrDocument* active = documents.GetCurrentDocument();
        for (int i = 0; i < documents.GetDocumentCount(); ++i) {
            CZrDocument* document = documents.GetDocumentAt(i);
            CZrUIImpl::OpenDrawing drawing;
            drawing.document = document;
            drawing.hasDatabase = !document->GetZrDatabase().isNull();
            drawing.path = windowServices.DocumentPath(document).toQString();
            drawing.readOnly = windowServices.IsDocumentReadOnly(document);
            drawing.active = document == active;
            drawings.push_back(drawing);
        }
        return drawings;
    };
    environment.activateDrawing = [&documents, &windowServices](CZrDocument* document) {
        CZrDocument* active = documents.GetCurrentDocument();
        // A switch needs a drawing to leave and a different one to go to; asking for the drawing
        // that is already active does nothing.
        if (!active || !document || document == active)
            return;
        // The same road the drawing windows take to change the active drawing.
        RunDocumentSwitch(windowServices, active, windowServices.DocumentNumber(document));
    };
    environment.openDrawing = [&windowServices](const QString& path) {
        windowServices.OpenDocument(CZrString(path), 0);
    };
    // The command stays an empty string when there is no active document or its history gives
    // none, so the caller needs no separate failure case.
    environment.lastCommand = [&documents] {
        CZrDocumentImpl* active = AsDocumentImpl(documents.GetCurrentDocument());
        CZrString command;
        if (active)
            active->GetHistory().GetLastCommand(command);
        return command.toQString();
    };
    environment.previousInput = [&documents, &windowServices] {
        CZrString text;
        bool hasText = false;
        CZrDocument* active = documents.GetCurrentDocument();
        // Both results are tested because RecallInput can return true for an entry that has no
        // text form; hasText is false then, and the caller gets an empty string.
        if (!active || !windowServices.RecallInput(active, true, text, hasText) || !hasText)
            return QString();
        return text.toQString();
    };
    // The variable is read at each call, so a change the user makes takes effect without filling
    // the environment again.
    environment.inputHistoryMode = [&windowServices] { return windowServices.VariableInt("INPUTHISTORYMODE"); };
    environment.shortcutMenu = [&windowServices] { return windowServices.VariableInt("SHORTCUTMENU"); };
    environment.clearCommandLineInput = [&windows] {
        CZrMainWindowImpl* window = windows.Main();
        CZrCommandWindow* commandWindow = window ? window->GetCommandWindow() : nullptr;
        if (CZrCommandLine* line = commandWindow ? commandWindow->GetCommandLine() : nullptr)
            line->SetInput(CZrString(), true);
    };
    environment.initGetFlag = [&windowServices] { return windowServices.VariableInt("INITGETFLAG"); };
    environment.commandRunning = [&documents, &windowServices] {
        CZrDocument* active = documents.GetCurrentDocument();
        return active && windowServices.IsCommandActive(active);
    };
    // Lists the windows that need their own copy of the shortcut keys. The main window comes
    // first, then the second command window if there is one, then the top-level document windows
    // in separate-windows mode. With a second command window and three top-level windows the list
    // has five entries in that mode and two outside it. Without a main window it is empty.
    environment.shortcutHostWindows = [&windows] {
        std::vector<QWidget*> hosts;
        CZrMainWindowImpl* window = windows.Main();
        if (!window)
            return hosts;
        hosts.push_back(window);
        CZrCommandWindow* commandWindow = window->GetCommandWindow();
        if (CZrCommandWindow* text = commandWindow ? commandWindow->FindSecondWindow() : nullptr)
            hosts.push_back(text);
        // The panels of the separate-windows mode (the command window among
        // them) are tool windows of the main frame: the frame's keys act in
        // them as they stand, and a copy of a key on a panel would make the
        // key ambiguous there, so that it did nothing.
        if (window->IsSeparateWindowsMode()) {
            if (CZrDocumentWindowManager* manager = window->GetDocumentWindowManager())
                for (QWidget* top : manager->TopLevelWindows())
                    hosts.push_back(top);
        }
        return hosts;
    };
    environment.installPredefinedShortcut = [&windowServices](QWidget* window, int key) {
        new CZrPredefinedShortcut(key, window, &windowServices);
    };
    environment.setStatusBarButtonsEnabled = [&windows](bool on) {
        CZrMainWindowImpl* window = windows.Main();
        // The status bar is looked up at each call, so a request made before it exists is dropped
        // and not remembered for later.
        if (CZrStatusBarImpl* statusBar = window ? window->GetStatusBarImpl() : nullptr)
            statusBar->SetButtonsEnabled(on);
    };
    environment.setCommandWindowMode = [&windows](bool show) {
        if (CZrMainWindowImpl* window = windows.Main())
            window->SetCommandWindowMode(show);
    };
}

// False means only that there is no customisation root to ask. True says the window was passed on
// to it, not that any shortcut was made.
bool ProgramWindowServices::InstallShortcuts(QWidget* window)
{
    if (!m_customisation)
        return false;
    m_customisation->Root().InstallShortcuts(window);
    return true;
}
