#pragma once

#include <QPointer>

#include <map>
#include <memory>

class CZrDocument;
class CZrMainWindowImpl;
class CZrOverallWindow;
class QTextDocument;

// The program's windows as the composition's parts see them: the main window
// while it exists (null before it is made and after it goes), and each
// document's drawing view and command-window history.
class ProgramWindows
{
public:
    ProgramWindows();
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    CZrMainWindowImpl* Main() const;
    void SetMain(CZrMainWindowImpl* window);

    // The drawing view made for the document, or null.
    CZrOverallWindow* ViewOf(CZrDocument* document) const;
    void SetView(CZrDocument* document, CZrOverallWindow* view);
    // The document's command-window history, made on first use.
    QTextDocument* HistoryOf(CZrDocument* document);
    // The document is gone: its view and history are let go.
    void Forget(CZrDocument* document);

private:
    QPointer<CZrMainWindowImpl> m_main;
    std::map<CZrDocument*, std::unique_ptr<QTextDocument>> m_histories;
    std::map<CZrDocument*, QPointer<CZrOverallWindow>> m_views;
};
