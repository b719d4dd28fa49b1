/*
 * Run notes how many events are being delivered as the script starts, and TokenRun flushes posted
 * work only while that number is unchanged.
 */
#include "app/StartupScriptDeletions.h"

#include "app/CZrApplication.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScopeGuard>

StartupScriptDeletions::StartupScriptDeletions(const CZrApplication& application) : m_application(application) {}

void StartupScriptDeletions::Run(const std::function<void()>& script)
{
    const std::optional<int> outer = m_baseDeliveries;
    m_baseDeliveries = m_application.EventsBeingDelivered();
    // Restores the outer count even if the script throws, so runs can nest.
    const auto done = qScopeGuard([this, outer] { m_baseDeliveries = outer; });
    script();
}

void StartupScriptDeletions::TokenRun(bool drawingClosed)
{
    if (!m_baseDeliveries || *m_baseDeliveries != m_application.EventsBeingDelivered())
        return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Tokens turned away above do not count towards the 256.
    if (drawingClosed || ++m_tokensSinceDelivery >= kTokensBetweenDeliveries) {
        // Only a pass over everything clears the list of what it delivered.
        m_tokensSinceDelivery = 0;
        QCoreApplication::sendPostedEvents();
    }
}
