/*
 * Routes application events to nested waits. Each wait registers itself in a list, and the newest
 * one whose document matches the event's target gets to see it. Without a document source or a
 * target, no wait is consulted.
 */
#include "app/CZrEventFilter.h"

#include "app/CZrModalEventLoop.h"
#include "app/ModalWaitDocuments.h"
#include "shared/CZrCustomEvent.h"
#include "shared/CustomEventTypes.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

void CZrEventFilter::RemoveLoop(CZrModalEventLoop* loop)
{
    auto found = std::find(m_loops.begin(), m_loops.end(), loop);
    if (found != m_loops.end())
        m_loops.erase(found);
}

CZrDocument* CZrEventFilter::TargetDocument(QEvent* event) const
{
    if (!m_documents)
        return nullptr;
    CZrDocument* target = m_documents->ActiveDocument();
    const int type = int(event->type());
    if (type >= CustomEventTypes::DocumentRangeFirst && type <= CustomEventTypes::DocumentRangeUpperBound) {
        // The type number alone does not prove the event's class, hence the cast. A queued event
        // can outlast its document, so one that is no longer open falls back to the active
        // document.
        if (auto* custom = dynamic_cast<CZrCustomEvent*>(event))
            if (custom->document() && m_documents->IsDocumentOpen(custom->document()))
                target = custom->document();
    }
    return target;
}

bool CZrEventFilter::eventFilter(QObject* receiver, QEvent* event)
{
    // Stops Qt from replaying the click that closes a popup to the widget beneath it.
    if (event->type() == QEvent::MouseButtonPress)
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->setAttribute(Qt::WA_NoMouseReplay, true);
    if (m_loops.empty())
        return QObject::eventFilter(receiver, event);
    CZrDocument* target = TargetDocument(event);
    if (!target)
        return false;
    for (auto it = m_loops.rbegin(); it != m_loops.rend(); ++it)
        if ((*it)->WaitingDocument() == target)
            return (*it)->eventFilter(receiver, event);
    return false;
}
