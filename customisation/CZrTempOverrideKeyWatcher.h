#pragma once

#include "platform/kernel/CZrString.h"

#include <QKeySequence>
#include <QObject>

#include <functional>
#include <optional>

class CZrDocument;
class CZrUITempOverrideKeyImpl;
class QKeyEvent;

// Makes the temporary override keys live: while the program has the keyboard,
// pressing a key that an override key names runs its key-down macro in the
// active drawing, and letting it go runs its key-up macro, so holding the key
// applies the override and releasing it takes it back. Key repeats while the
// key is held run nothing, however the display reports them. A modifier key (Shift, Ctrl, ...) still reaches the
// program as well; any other override key is taken.
class CZrTempOverrideKeyWatcher : public QObject
{
public:
    // The key that a pressed key sequence names, or null.
    using FindKey = std::function<const CZrUITempOverrideKeyImpl*(const QKeySequence&)>;
    // Whether the key of an event is still down (IsKeyHeldOnDisplay).
    using KeyHeld = std::function<std::optional<bool>(const QKeyEvent&)>;
    CZrTempOverrideKeyWatcher(FindKey findKey, std::function<CZrDocument*()> activeDocument);
    // The same with the macros run by `runMacro` and the key's state asked of `keyHeld`.
    CZrTempOverrideKeyWatcher(FindKey findKey, std::function<void(const CZrString&)> runMacro, KeyHeld keyHeld);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Run(const CZrString& macro) const;
    // The held key is let go: its key-up macro runs.
    void RunRelease();

    FindKey m_findKey;
    std::function<void(const CZrString&)> m_runMacro;
    KeyHeld m_keyHeld;
    // The key being held and the macro its release runs.
    struct Held
    {
        int key;
        CZrString macroUp;
        int presses; // repeats seen while held
    };
    std::optional<Held> m_held;
};
