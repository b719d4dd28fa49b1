#pragma once

#include "platform/kernel/CZrString.h"

#include <QShortcut>

#include <functional>

class CZrDocument;

// The live shortcut of a temporary override key: runs the macro text it
// points at in the active drawing. Nothing installs these yet, since which
// macro a key runs and when it comes up is the live interface's choice.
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
