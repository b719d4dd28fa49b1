#pragma once

#include "platform/kernel/CZrString.h"

#include <QShortcut>

#include <functional>

class CZrDocument;

// Runs an override key's macro text in `document` through the menu-macro
// parser; nothing without a document or a text.
void RunTempOverrideMacro(CZrDocument* document, const CZrString& macro);

// A shortcut that runs the macro text it points at in the active drawing.
// The live override keys, which run one macro as the key goes down and the
// other as it comes up, are watched by CZrTempOverrideKeyWatcher instead.
class CZrTempOverrideKey : public QShortcut
{
    Q_OBJECT
public:
    // Neither the macro text nor the source of the active drawing is owned.
    CZrTempOverrideKey(const QKeySequence& keys, QObject* parent, const CZrString* macro,
                       std::function<CZrDocument*()> activeDocument);

public slots:
    void OnShortcut();

private:
    const CZrString* m_macro;
    std::function<CZrDocument*()> m_activeDocument;
};
