#pragma once

#include <QPointer>

#include <map>
#include <memory>
#include <vector>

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
    // The document is gone: its view and history are let go. The history,
    // which the command window may show while the notification goes round,
    // and the drawing's sub-window are deleted once control is back in the
    // event loop, or at DeleteWhatClosedDrawingsLeft.
    void Forget(CZrDocument* document);
    // Deletes what closed drawings left for the event loop to delete (their
    // histories and sub-windows): for a point where none of it is on the stack
    // and no window shows it, as between the tokens of a script, which may
    // open and close any number of drawings before it returns to the loop.
    // True when a drawing had closed since the last call.
    bool DeleteWhatClosedDrawingsLeft();

private:
    QPointer<CZrMainWindowImpl> m_main;
    std::map<CZrDocument*, std::unique_ptr<QTextDocument>> m_histories;
    // The histories of closed drawings not yet deleted.
    std::vector<QPointer<QTextDocument>> m_closedHistories;
    std::map<CZrDocument*, QPointer<CZrOverallWindow>> m_views;
};
