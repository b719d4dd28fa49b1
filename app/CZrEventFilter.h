#pragma once

#include <QObject>

#include <vector>

class CZrDocument;
class CZrModalEventLoop;
class ModalWaitDocuments;

// Sees every event of the process first while the drawing platform runs, and
// hands it to the newest nested wait of the event's document. It never consumes
// an event: every event still reaches its receiver.
class CZrEventFilter : public QObject
{
public:
    CZrEventFilter() = default;
    ~CZrEventFilter() override = default;

    void SetDocuments(ModalWaitDocuments* documents) { m_documents = documents; }
    ModalWaitDocuments* Documents() const { return m_documents; }

    void AddLoop(CZrModalEventLoop* loop) { m_loops.push_back(loop); }
    void RemoveLoop(CZrModalEventLoop* loop);
    const std::vector<CZrModalEventLoop*>& Loops() const { return m_loops; }

    // The active document, or the open document a document event names.
    CZrDocument* TargetDocument(QEvent* event) const;

    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    ModalWaitDocuments* m_documents = nullptr;
    std::vector<CZrModalEventLoop*> m_loops; // oldest first
};
