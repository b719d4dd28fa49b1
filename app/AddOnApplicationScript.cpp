/*
 * Builds a chain of two string items and hands it to the services for evaluation; the options that
 * silence system and command output are local, so they apply to this one call.
 */
#include "app/AddOnApplicationScript.h"

#include "platform/drawing/OdResBuf.h"
#include "platform/kernel/CZrExpressionParserData.h"
#include "platform/kernel/CZrSystemServices.h"

void RunCommandLineScript(CZrSystemServices& services, const CZrString& script)
{
    const OdResBufPtr chain = OdResBuf::newRb(OdResBuf::kRtString, OdString(u"_LOADSCRIPT"));
    chain->insert(OdResBuf::newRb(OdResBuf::kRtString, script.toOdString()).get());
    CZrExpressionParserData options;
    options.Set(CZrExpressionParserData::SuppressSystemOutput);
    options.Set(CZrExpressionParserData::SuppressCommandOutput);
    services.EvaluateResBuf(&options, chain);
}
