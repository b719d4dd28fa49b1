#include "customisation/CZrTempOverrideKeyWatcher.h"

#include "customisation/CZrTempOverrideKey.h"
#include "customisation/CZrUITempOverrideKeyImpl.h"
#include "customisation/KeyHeldOnDisplay.h"

#include <QKeyEvent>

namespace {

bool IsModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr;
}

} // namespace

CZrTempOverrideKeyWatcher::CZrTempOverrideKeyWatcher(FindKey findKey, std::function<CZrDocument*()> activeDocument)
    : CZrTempOverrideKeyWatcher(
          std::move(findKey),
          [activeDocument = std::move(activeDocument)](const CZrString& macro) {
              RunTempOverrideMacro(activeDocument ? activeDocument() : nullptr, macro);
          },
          &IsKeyHeldOnDisplay)
{}

CZrTempOverrideKeyWatcher::CZrTempOverrideKeyWatcher(FindKey findKey, std::function<void(const CZrString&)> runMacro,
                                                     KeyHeld keyHeld)
    : m_findKey(std::move(findKey)), m_runMacro(std::move(runMacro)), m_keyHeld(std::move(keyHeld))
{}

void CZrTempOverrideKeyWatcher::Run(const CZrString& macro) const
{
    if (m_runMacro)
        m_runMacro(macro);
}

void CZrTempOverrideKeyWatcher::RunRelease()
{
    const CZrString macroUp = m_held->macroUp;
    m_held.reset();
    Run(macroUp);
}

bool CZrTempOverrideKeyWatcher::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A key reaches the window first and then the widgets inside it; only
    // the first of these deliveries counts.
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWindowType())
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int key = keyEvent->key();
    const bool passOn = IsModifierKey(key);
    if (m_held && m_held->key == key) {
        if (type == QEvent::KeyPress) {
            // A repeat of the held key: a release just before it was none.
            ++m_held->presses;
        } else if (!keyEvent->isAutoRepeat()) {
            // Key repeats do not always say so: a repeat's release leaves the
            // key down on the display, the user's leaves it up.
            if (const std::optional<bool> down = m_keyHeld ? m_keyHeld(*keyEvent) : std::nullopt) {
                if (!*down)
                    RunRelease();
                return !passOn;
            }
            // Where the display cannot tell, a release counts once no press
            // of the key follows it among the events already there.
            QMetaObject::invokeMethod(
                this,
                [this, key, presses = m_held->presses]() {
                    if (m_held && m_held->key == key && m_held->presses == presses)
                        RunRelease();
                },
                Qt::QueuedConnection);
        }
        return !passOn;
    }
    if (type != QEvent::KeyPress || keyEvent->isAutoRepeat() || !m_findKey)
        return false;
    // A modifier alone is named by its key; with other keys by the whole combination.
    const QKeySequence pressed = passOn ? QKeySequence(key) : QKeySequence(keyEvent->keyCombination());
    const CZrUITempOverrideKeyImpl* overrideKey = m_findKey(pressed);
    if (!overrideKey)
        return false;
    m_held = Held{key, overrideKey->GetMacroUp(), 0};
    Run(overrideKey->GetMacroDown());
    return !passOn;
}
