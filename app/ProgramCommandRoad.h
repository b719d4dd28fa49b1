#pragma once

#include "services/ServicesLinks.h"

class CZrDocumentManagerImpl;

// The road by which the services run expressions and commands: always in the
// active document, through the document layer's command runner.
class ProgramCommandRoad final : public ServicesCommandRoad
{
public:
    explicit ProgramCommandRoad(CZrDocumentManagerImpl& documents) : m_documents(documents) {}

    bool IsCommandOutputSuppressed(CZrDocument* document, bool mainWindowExists) override;
    OdResBufPtr RunExpression(bool commandMode, const CZrExpressionParserData& options,
                              const OdResBufPtr& chain) override;
    OdResBufPtr BuildResBufChainFromArgs(int firstTypeCode, va_list pairs) override;

private:
    CZrDocumentManagerImpl& m_documents;
};
