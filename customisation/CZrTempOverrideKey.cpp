#include "customisation/CZrTempOverrideKey.h"

#include "documents/CommandRunner.h"
#include "platform/kernel/CZrExpressionParserData.h"

CZrTempOverrideKey::CZrTempOverrideKey(const QKeySequence& keys, QObject* parent, const CZrString* macro,
                                       std::function<CZrDocument*()> activeDocument)
    : QShortcut(keys, parent), m_macro(macro), m_activeDocument(std::move(activeDocument))
{
    connect(this, &QShortcut::activated, this, &CZrTempOverrideKey::OnShortcut);
}

void RunTempOverrideMacro(CZrDocument* document, const CZrString& macro)
{
    if (!document || macro.isEmpty())
        return;
    const CZrExpressionParserData options;
    // The result chain is released as it goes out of scope.
    RunExpressionArgs(false, document, &options, 1000, macro.c_str(), 5000);
}

void CZrTempOverrideKey::OnShortcut()
{
    if (m_macro)
        RunTempOverrideMacro(m_activeDocument ? m_activeDocument() : nullptr, *m_macro);
}
