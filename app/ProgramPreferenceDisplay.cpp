/*
 * Carries changed display preferences into the open windows. The methods fetch the main window
 * anew and return quietly when it is absent, then reach the drawing windows through the list of
 * open documents, or the command window, status bar and tool bars directly. Nothing is remembered
 * here, so a window opened later does not get an earlier change from this class.
 */
#include "app/ProgramPreferenceDisplay.h"

#include "app/ProgramCompositionHelpers.h"
#include "app/ProgramCustomisation.h"
#include "app/ProgramWindows.h"
#include "mainwindow/CZrCommandWindow.h"
#include "mainwindow/CZrDocumentWindow.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "mainwindow/CZrMatrixToolbar.h"
#include "mainwindow/CZrStatusBarImpl.h"
#include "mainwindow/MainWindowServices.h"
#include "profiles/CZrPreferencesGroups.h"

namespace {

// Each open drawing's window in the main window.
template <class Show>
void ForEachDrawingWindow(CZrMainWindowImpl& main, MainWindowServices& documents, Show show)
{
    // A document that has no window in this main window is skipped.
    for (CZrDocument* document : documents.OpenDocuments())
        if (CZrDocumentWindow* window = main.GetDocumentWindow(document))
            show(*window);
}

} // namespace

void ProgramPreferenceDisplay::ShowScrollBars(bool show)
{
    if (CZrMainWindowImpl* main = m_windows.Main())
        ForEachDrawingWindow(*main, m_documents, [show](CZrDocumentWindow& window) { window.ShowScrollBars(show); });
}

void ProgramPreferenceDisplay::ShowLayoutTabs(bool show)
{
    CZrMainWindowImpl* main = m_windows.Main();
    if (!main)
        return;
    ForEachDrawingWindow(*main, m_documents, [show](CZrDocumentWindow& window) { window.ShowTabs(show); });
    // Tabs and status bar buttons are opposites: with show false the tabs go and the buttons
    // appear, so one way to change layouts stays on screen.
    if (CZrStatusBarImpl* bar = main->GetStatusBarImpl())
        bar->ShowLayoutButtons(!show);
}

void ProgramPreferenceDisplay::ApplyCommandWindowPreferences()
{
    CZrMainWindowImpl* main = m_windows.Main();
    CZrPreferencesGroups* groups = CurrentPreferencesOf(m_profiles);
    // Without current preferences the command window keeps the colours and font it has.
    if (!main || !groups)
        return;
    CZrPreferencesDisplay* display = groups->GetDisplay();
    main->GetCommandWindow()->ApplyDisplayPreferences(display->GetTextWinBackgrndColor(),
                                                      display->GetTextWinTextColor(),
                                                      display->GetTextFont().toQString(), display->GetTextFontSize());
}

// The size passed in is not used; the customisation root updates the icon sizes without being
// given one.
void ProgramPreferenceDisplay::RefreshToolbarButtonSize(int)
{
    CZrMainWindowImpl* main = m_windows.Main();
    if (!main)
        return;
    m_customisation.Root().UpdateToolbarIconSizes();
    if (CZrMatrixToolbar* matrix = main->GetMatrixToolbar())
        matrix->CheckLayoutSize();
}

std::optional<bool> ProgramPreferenceDisplay::IsModelLayoutCurrent() const
{
    CZrDatabase* database = DatabaseOf(m_documents.ActiveDocument());
    if (!database)
        return std::nullopt;
    // TILEMODE is 1 on the model tab and 0 on a paper layout. With no active drawing the answer is
    // empty, not false.
    return database->getTILEMODE() != 0;
}
