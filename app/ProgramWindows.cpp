#include "app/ProgramWindows.h"

#include "mainwindow/CZrMainWindowImpl.h"
#include "platform/render/CZrOverallWindow.h"

#include <QTextDocument>

ProgramWindows::ProgramWindows() = default;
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
    // The command window may still show this history while the notification
    // goes round; it is deleted once control is back in the event loop.
    if (auto found = m_histories.find(document); found != m_histories.end()) {
        found->second.release()->deleteLater();
        m_histories.erase(found);
    }
    m_views.erase(document);
}
