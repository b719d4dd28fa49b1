/*
 * Reads both times afresh through the stored callback at each Apply and writes them to Qt's
 * application-wide style hints, keeping no copy.
 */
#include "app/PointerTimes.h"

#include "profiles/CZrPreferencesGroups.h"

#include <QGuiApplication>
#include <QStyleHints>

#include <utility>

PointerTimes::PointerTimes(std::function<CZrPreferencesGroups*()> current) : m_current(std::move(current)) {}

void PointerTimes::Apply() const
{
    CZrPreferencesGroups* groups = m_current ? m_current() : nullptr;
    // The cast also gives null when no application object exists.
    if (!groups || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    const CZrPreferencesUser& user = *groups->GetUser();
    // A negative time gives the hint back to the desktop.
    QStyleHints* hints = QGuiApplication::styleHints();
    // A stored 400 goes through as 400, while 0 becomes -1.
    hints->setMouseDoubleClickInterval(user.GetDoubleClickTime() > 0 ? user.GetDoubleClickTime() : -1);
    hints->setMousePressAndHoldInterval(user.GetPressAndHoldTime() > 0 ? user.GetPressAndHoldTime() : -1);
}
