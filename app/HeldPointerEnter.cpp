/*
 * Filters the window's events and keeps a clone of the latest Enter until a Leave drops it or
 * Release() sends it on.
 */
#include "app/HeldPointerEnter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <utility>

HeldPointerEnter::HeldPointerEnter(QWindow& window) : QObject(&window), m_window(&window)
{
    window.installEventFilter(this);
}

HeldPointerEnter::~HeldPointerEnter() = default;

void HeldPointerEnter::Release()
{
    // Cleared before sending, so a nested or second call does nothing and the filter cannot catch
    // the resent Enter.
    if (!std::exchange(m_holding, false))
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    if (const std::unique_ptr<QEvent> held = std::move(m_held); held && m_window)
        QCoreApplication::sendEvent(m_window, held.get());
}

bool HeldPointerEnter::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_holding || watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        m_held.reset(event->clone());
        return true;
    case QEvent::Leave:
        // Never entered for the widgets: nothing to leave.
        if (m_held) {
            m_held.reset();
            return true;
        }
        return false;
    default:
        // Release() runs first, then false lets this event follow the Enter.
        if (event->isPointerEvent())
            Release();
        return false;
    }
}
