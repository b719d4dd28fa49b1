/*
 * Connects a key press on one window to its definition's command text, which runs in the active
 * document once the checks in OnShortcut pass.
 */
#include "customisation/CZrShortcut.h"

#include "customisation/CZrUIImpl.h"
#include "customisation/CZrUIItemDefinitionImpl.h"
#include "documents/CommandRunner.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrExpressionParserData.h"

CZrShortcut::CZrShortcut(CZrUIImpl* root, CZrUIItemDefinitionImpl* definition, const QKeySequence& key, QWidget* parent)
    : QShortcut(key, parent, nullptr, nullptr, Qt::WindowShortcut), m_root(root), m_definition(definition)
{
    setObjectName(key.toString(QKeySequence::PortableText));
    connect(this, &QShortcut::activated, this, &CZrShortcut::OnShortcut);
    // Qt emits this signal instead of activated when several shortcuts share the key, so without
    // it a shared key would do nothing.
    connect(this, &QShortcut::activatedAmbiguously, this, &CZrShortcut::OnShortcut);
}

CZrShortcut::~CZrShortcut()
{
    disconnect();
}

void CZrShortcut::OnShortcut()
{
    if (!m_definition || !m_root)
        return;
    CZrDocument* document = m_root->Context().ActiveDocument();
    // With no document open the command still runs if its definition does not require one;
    // RunExpressionArgs then receives null.
    if (!document && m_definition->IsDocumentRequired())
        return;
    if (!m_root->MainWindowWidget())
        return;
    if (document && !document->GetZrDatabase())
        return;
    // The command text runs as typed; the menu-only handling of the typed
    // input and of saving does not apply to keys.
    const CZrExpressionParserData options;
    RunExpressionArgs(false, document, &options, 1000, m_definition->GetCommand().c_str(), 5000);
}
