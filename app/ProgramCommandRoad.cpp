/*
 * Passes the services' calls on to the static expression parser and the command runner's free
 * functions, looking up the current document at each run.
 */
#include "app/ProgramCommandRoad.h"

#include "documents/CZrDocumentManagerImpl.h"
#include "documents/CommandRunner.h"
#include "platform/kernel/CZrExpressionParser.h"

bool ProgramCommandRoad::IsCommandOutputSuppressed(CZrDocument*, bool)
{
    CZrExpressionParser* parser = CZrExpressionParser::GetStaticExpressionParser();
    // Without a parser nothing counts as suppressed.
    return parser && parser->IsCommandOutputSuppressed();
}

OdResBufPtr ProgramCommandRoad::RunExpression(bool commandMode, const CZrExpressionParserData& options,
                                              const OdResBufPtr& chain)
{
    return ::RunExpression(commandMode, m_documents.GetCurrentDocument(), &options, chain);
}

OdResBufPtr ProgramCommandRoad::BuildResBufChainFromArgs(int firstTypeCode, va_list pairs)
{
    // Without the leading :: this would call itself without end.
    return ::BuildResBufChainFromArgs(firstTypeCode, pairs);
}
