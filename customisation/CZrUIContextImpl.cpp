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
    // A save in the window of an embedded drawing is answered with the file
    // that stands for it, so the edit goes back into its container. The path
    // is one answer, blanks and all.
    bool fileAppended = false;
    const QString id = impl->GetId().toQString();
    if ((id == QLatin1String("ID_SAVE") || id == QLatin1String("ID_SAVEAS")) && document &&
        m_sources.embeddedDrawingFile) {
        const CZrString file = m_sources.embeddedDrawingFile(document, id == QLatin1String("ID_SAVEAS"));
        if (!file.isEmpty()) {
            text = CZrString(text.toQString() + QLatin1Char('\n') + file.toQString() + QLatin1Char('\n'));
            fileAppended = true;
        }
    }
    CZrExpressionParserData options;
    if (m_sources.menuEcho && (m_sources.menuEcho() & 2)) {
        options.Set(CZrExpressionParserData::SuppressSystemOutput);
        options.Set(CZrExpressionParserData::SuppressCommandOutput);
    }
    if (fileAppended)
        options.Set(CZrExpressionParserData::IgnoreWhiteSpace);
    RunExpressionArgs(false, document, &options, 1000, text.c_str(), 5000);
}
