#pragma once

#include "platform/kernel/CZrString.h"

#include <QKeySequence>
#include <QObject>

#include <functional>
#include <optional>

class CZrDocument;
class CZrUITempOverrideKeyImpl;

// Makes the temporary override keys live: while the program has the keyboard,
// pressing a key that an override key names runs its key-down macro in the
// active drawing, and letting it go runs its key-up macro, so holding the key
// applies the override and releasing it takes it back. Key repeats while the
// key is held run nothing. A modifier key (Shift, Ctrl, ...) still reaches the
// program as well; any other override key is taken.
class CZrTempOverrideKeyWatcher : public QObject
{
public:
    // The key that a pressed key sequence names, or null.
    using FindKey = std::function<const CZrUITempOverrideKeyImpl*(const QKeySequence&)>;
    CZrTempOverrideKeyWatcher(FindKey findKey, std::function<CZrDocument*()> activeDocument);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Run(const CZrString& macro) const;

    FindKey m_findKey;
    std::function<CZrDocument*()> m_activeDocument;
    // The key being held and the macro its release runs.
    struct Held
    {
        int key;
        CZrString macroUp;
        int presses; // repeats seen while held
    };
    std::optional<Held> m_held;
};
