#pragma once

#include "platform/kernel/CZrString.h"
#include "platform/kernel/CZrUIContext.h"

#include <functional>

class CZrDocument;

// Runs a definition's macro on the command road: through the command runner's
// macro mode, in the active document.
class CZrUIContextImpl : public CZrUIContext
{
public:
    // What the context reads from the program around it; the program sets these
    // once its main window and documents exist.
    struct Sources
    {
        std::function<CZrDocument*()> activeDocument;
        std::function<int()> menuEcho;
        // The text typed after the prompt (ID_ENTER runs it before its own macro).
        std::function<CZrString()> typedInput;
    };

    void RunDefinition(CZrUIItemDefinition* definition) override;
    virtual int SecondOperation(int, int) { return 0; }
    virtual void ThirdOperation() {}

    void SetSources(Sources sources) { m_sources = std::move(sources); }
    // The drawing definitions run in; null while none is open.
    CZrDocument* ActiveDocument() const { return m_sources.activeDocument ? m_sources.activeDocument() : nullptr; }
    CZrString TypedInput() const { return m_sources.typedInput ? m_sources.typedInput() : CZrString(); }

private:
    Sources m_sources;
};
