/*
 * Lets go of what the windows hold for a destroyed document and, when a database joins a document,
 * writes the kept host messages before refreshing the view and the document window.
 */
#include "app/ProgramDocumentEvents.h"

#include "app/ProgramHostMessages.h"
#include "app/ProgramWindows.h"
#include "mainwindow/CZrDocumentWindow.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "platform/render/CZrOverallWindow.h"

void ProgramDocumentEventsReactor::DocumentDestroyed(CZrDocument* document, const CZrString&)
{
    m_windows.Forget(document);
}

void ProgramDocumentEventsReactor::DatabaseAttached(CZrDocument* document)
{
    m_hostMessages.ShowKept(document);
    if (CZrOverallWindow* view = m_windows.ViewOf(document))
        view->update();
    // The main window and the document's own window may each be absent, and the update is then
    // skipped.
    if (CZrMainWindowImpl* main = m_windows.Main())
        if (CZrDocumentWindow* window = main->GetDocumentWindow(document))
            window->UpdateFromDatabase();
}
