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
    // The key acts beside a command that waits, never as an answer to its
    // prompt: a macro that starts with a command name runs it transparently.
    CZrString text = macro;
    const char16_t first = text.isEmpty() ? u'\0' : text.c_str()[0];
    if (first == u'_' || first == u'.' || (first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z'))
        text = CZrString(u"'") + text;
    const CZrExpressionParserData options;
    // The result chain is released as it goes out of scope.
    RunExpressionArgs(false, document, &options, 1000, text.c_str(), 5000);
}

void CZrTempOverrideKey::OnShortcut()
{
    if (m_macro)
        RunTempOverrideMacro(m_activeDocument ? m_activeDocument() : nullptr, *m_macro);
}
