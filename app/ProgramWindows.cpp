/*
 * Tracks the main window, each document's drawing view and each document's command-window history.
 * The windows are only watched through pointers that turn null when Qt deletes them, while the
 * histories are owned here until Forget hands them to deferred deletion, from which
 * DeleteWhatClosedDrawingsLeft can take them early.
 */
#include "app/ProgramWindows.h"

#include "mainwindow/CZrDocumentWindowManager.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "mainwindow/CZrWorkspaceImpl.h"
#include "platform/render/CZrOverallWindow.h"

#include <QTextDocument>

#include <utility>

ProgramWindows::ProgramWindows() = default;
// Defined here because the map's unique_ptr needs the complete QTextDocument to delete it.
ProgramWindows::~ProgramWindows() = default;

CZrMainWindowImpl* ProgramWindows::Main() const
{
    return m_main.data();
}

void ProgramWindows::SetMain(CZrMainWindowImpl* window)
{
    m_main = window;
}

CZrOverallWindow* ProgramWindows::ViewOf(CZrDocument* document) const
{
    auto found = m_views.find(document);
    return found == m_views.end() ? nullptr : found->second.data();
}

void ProgramWindows::SetView(CZrDocument* document, CZrOverallWindow* view)
{
    m_views[document] = view;
}

QTextDocument* ProgramWindows::HistoryOf(CZrDocument* document)
{
    auto& history = m_histories[document];
    if (!history)
        history = std::make_unique<QTextDocument>();
    return history.get();
}

void ProgramWindows::Forget(CZrDocument* document)
{
    if (auto found = m_histories.find(document); found != m_histories.end()) {
        // The history is released first, as erasing its slot would otherwise delete it at once.
        QTextDocument* history = found->second.release();
        m_histories.erase(found);
        history->deleteLater();
        std::erase_if(m_closedHistories, [](const QPointer<QTextDocument>& kept) { return kept.isNull(); });
        m_closedHistories.emplace_back(history);
    }
    m_views.erase(document);
}

bool ProgramWindows::DeleteWhatClosedDrawingsLeft()
{
    // The list is emptied before deleting starts. A history the event loop already deleted reads
    // as null, which delete ignores.
    const std::vector<QPointer<QTextDocument>> histories = std::exchange(m_closedHistories, {});
    for (const QPointer<QTextDocument>& history : histories)
        delete history.data();
    if (CZrMainWindowImpl* main = Main())
        if (CZrDocumentWindowManager* manager = main->GetDocumentWindowManager())
            if (CZrWorkspaceImpl* workspace = manager->GetWorkspace())
                workspace->DeleteRemovedSubWindows();
    return !histories.empty();
}
