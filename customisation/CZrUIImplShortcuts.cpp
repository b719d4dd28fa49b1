/*
 * Turns the groups' accelerators into Qt shortcuts on a window, then hands the function keys and
 * Ctrl+E that are still free to predefined ones. InstallShortcuts runs both steps in that order,
 * because the second looks for what the first has put on the window. RestorePredefinedShortcuts
 * repeats just the second step on the host windows, and FindAcceleratorForKey tells which
 * accelerator holds a key.
 */
#include "customisation/CZrUIImpl.h"

#include "customisation/CZrShortcut.h"
#include "customisation/CZrUIAcceleratorImpl.h"
#include "customisation/CZrUIGroupImpl.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include <vector>

namespace {
QString KeyName(int key)
{
    return QKeySequence(key).toString(QKeySequence::PortableText);
}
} // namespace

std::vector<QWidget*> CZrUIImpl::ShortcutHostWindows() const
{
    if (!MainWindow() || !m_environment.shortcutHostWindows)
        return {};
    return m_environment.shortcutHostWindows();
}

void CZrUIImpl::InstallShortcuts(QWidget* widget)
{
    if (!widget)
        return;
    for (const auto& [name, group] : m_groups) {
        for (CZrUIAcceleratorImpl* accelerator : group->Accelerators().Items()) {
            if (accelerator->GetKeySequence().isEmpty() || accelerator->IsObsolete())
                continue;
            new CZrShortcut(this, accelerator->Definition(), accelerator->GetKeySequence(), widget);
        }
    }
    InstallPredefinedShortcuts(widget);
}

void CZrUIImpl::InstallPredefinedShortcuts(QWidget* widget) const
{
    if (!m_environment.installPredefinedShortcut)
        return;
    // A function key (and Ctrl+E, the next isometric plane) the user's
    // shortcuts leave free keeps its fixed meaning.
    std::vector<int> keys;
    for (int key = Qt::Key_F1; key <= Qt::Key_F11; ++key)
        keys.push_back(key);
    keys.push_back(QKeyCombination(Qt::ControlModifier, Qt::Key_E).toCombined());
    // A key counts as taken when the window has a direct child shortcut whose object name is the
    // key's portable text, such as F1 or Ctrl+E; a shortcut without that name goes unnoticed.
    for (const int key : keys)
        if (!widget->findChild<QShortcut*>(KeyName(key), Qt::FindDirectChildrenOnly))
            m_environment.installPredefinedShortcut(widget, key);
}

void CZrUIImpl::RestorePredefinedShortcuts() const
{
    for (QWidget* window : ShortcutHostWindows())
        InstallPredefinedShortcuts(window);
}

const CZrUIAcceleratorImpl* CZrUIImpl::FindAcceleratorForKey(const QKeySequence& key, const void* except) const
{
    // The loops do not stop at a match, so among duplicates the last accelerator in group order
    // wins.
    const CZrUIAcceleratorImpl* found = nullptr;
    for (const auto& [name, group] : m_groups)
        for (const CZrUIAcceleratorImpl* accelerator : group->Accelerators().Items())
            if (accelerator != except && !accelerator->IsObsolete() && accelerator->GetKeySequence() == key)
                found = accelerator;
    return found;
}
