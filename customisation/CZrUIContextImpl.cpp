#include "customisation/CZrUIContextImpl.h"

#include "customisation/CZrUIItemDefinitionImpl.h"
#include "documents/CommandRunner.h"
#include "platform/kernel/CZrExpressionParserData.h"

void CZrUIContextImpl::RunDefinition(CZrUIItemDefinition* definition)
{
    auto* impl = static_cast<CZrUIItemDefinitionImpl*>(definition);
    if (!impl || impl->IsObsolete())
        return;
    CZrDocument* document = m_sources.activeDocument ? m_sources.activeDocument() : nullptr;
    if (!document && impl->IsDocumentRequired())
        return;
    CZrString text = impl->GetCommand();
    if (impl->GetId().toQString() == QLatin1String("ID_ENTER") && m_sources.typedInput)
        text = CZrString(m_sources.typedInput().toQString() + text.toQString());
    // A save in the window of an embedded drawing needs no answer from here:
    // the save command itself writes the file that stands for the drawing.
    CZrExpressionParserData options;
    if (m_sources.menuEcho && (m_sources.menuEcho() & 2)) {
        options.Set(CZrExpressionParserData::SuppressSystemOutput);
        options.Set(CZrExpressionParserData::SuppressCommandOutput);
    }
    RunExpressionArgs(false, document, &options, 1000, text.c_str(), 5000);
}
