/*
 * Keeps a process-wide map of add-on windows and counts the key events aimed at them or at widgets
 * inside them. The event filter is installed with the first registration and removed when the map
 * becomes empty. It only watches: every event goes on to its receiver.
 */
#include "platform/dialogs/ModelessDialogRegistry.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>

namespace {

bool IsModelessDialogKey(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease;
}

class ModelessDialogFilter final : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

struct ModelessDialogs
{
    // By handle value; a window destroyed without being removed stays as a
    // null pointer and is passed over.
    std::map<std::intptr_t, QPointer<QWidget>> windows;
    std::unique_ptr<ModelessDialogFilter> filter;
    // Counts every installation during the run and is not reset when the filter goes, so adding,
    // removing and adding again gives 2.
    int installations = 0;
    int offered = 0;
};

ModelessDialogs& ModelessRegistry()
{
    static ModelessDialogs registry;
    return registry;
}

bool ModelessDialogFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Keys typed into an open pop-up menu are the menu's.
    if (!IsModelessDialogKey(event->type()) || QApplication::activePopupWidget() != nullptr)
        return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (target == nullptr)
        return false;
    for (const auto& [handle, window] : ModelessRegistry().windows) {
        if (window.isNull())
            continue;
        // A field inside the dialog counts for the dialog. isAncestorOf stays within one window,
        // so a separate window opened from it does not match.
        if (window == target || window->isAncestorOf(target)) {
            // The dialog is the event's receiver already: offered, and delivered
            // as it is.
            ++ModelessRegistry().offered;
            break;
        }
    }
    return false;
}

} // namespace

int32_t AddModelessDialogWindow(std::intptr_t handle, std::intptr_t)
{
    ModelessDialogs& registry = ModelessRegistry();
    if (qApp == nullptr)
        return kModelessDialogUnexpected;
    QWidget* window = QWidget::find(static_cast<WId>(handle));
    if (window == nullptr)
        return kModelessDialogInvalidArgument;
    if (!registry.filter) {
        registry.filter = std::make_unique<ModelessDialogFilter>();
        qApp->installEventFilter(registry.filter.get());
        ++registry.installations;
    }
    // Adding a handle again replaces its entry, so a single removal is enough.
    registry.windows[handle] = window;
    return 0;
}

int32_t RemoveModelessDialogWindow(std::intptr_t handle)
{
    ModelessDialogs& registry = ModelessRegistry();
    if (registry.windows.erase(handle) == 0)
        return kModelessDialogInvalidArgument;
    // An entry whose window was destroyed still counts, so the filter stays until that handle is
    // removed as well.
    if (!registry.windows.empty() || !registry.filter)
        return 0;
    if (qApp != nullptr)
        qApp->removeEventFilter(registry.filter.get());
    registry.filter.reset();
    return 0;
}

int ModelessDialogFilterInstallations()
{
    return ModelessRegistry().installations;
}

bool IsModelessDialogFilterInstalled()
{
    return ModelessRegistry().filter != nullptr;
}

int ModelessDialogKeysOffered()
{
    return ModelessRegistry().offered;
}
