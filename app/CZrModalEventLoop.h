#pragma once

#include "platform/drawing/OdResBuf.h"

#include <QEventLoop>

#include <exception>

class CZrDocument;
class CZrEventFilter;
class QMouseEvent;

// The nested wait of a command that asks for input: runs until a typed token
// arrives (event 1264) or the user picks a point in the waiting document's view.
// Cursor moves and picks in the view reach the document's input-point manager
// first; a pick answers with the manager's final point.
// An error raised while the wait handles an event is kept, ends the loop and is
// raised again once the loop has returned: no exception crosses the event loop.
class CZrModalEventLoop : public QEventLoop
{
public:
    explicit CZrModalEventLoop(CZrEventFilter& filter);
    ~CZrModalEventLoop() override;

    void SetWaitingDocument(CZrDocument* document) { m_document = document; }
    CZrDocument* WaitingDocument() const { return m_document; }
    void SetPickOnPress(bool on) { m_pickOnPress = on; }
    void SetPickOnRelease(bool on) { m_pickOnRelease = on; }

    // Runs the wait and answers its result: a 5009 point, the parser's answer,
    // or kError after an error (which is then raised again).
    OdResBufPtr Run();
    const OdResBufPtr& Result() const { return m_result; }
    bool IsDone() const { return m_done; }

    // Called by the application's event filter only.
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    bool PicksOnPress(QObject* receiver, QMouseEvent* event, CZrDocument* target) const;
    bool PicksOnRelease(QObject* receiver, QMouseEvent* event, CZrDocument* target) const;

    CZrEventFilter& m_filter;
    CZrDocument* m_document = nullptr;
    bool m_pickOnPress = false;
    bool m_pickOnRelease = false;
    // A press made another viewport current: its release picks nothing.
    bool m_viewportPress = false;
    OdResBufPtr m_result;
    bool m_done = false;
    std::exception_ptr m_error;
};
