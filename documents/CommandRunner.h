#pragma once

#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/OdResult.h"
#include "platform/kernel/CZrExpressionParserData.h"

#include <cstdarg>

class CZrDocument;

// The one entry through which every command string runs; it answers
// OdRoadResult::kDone, kError or kCancel, or a LISP value asked for. Command mode parses with
// the command parser (macro symbols are plain text); macro mode with the macro
// parser. When the document already waits for input, the new parser is handed to
// the waiting one and the input engine is woken with event 1264.
OdResBufPtr RunExpression(bool commandMode, CZrDocument* document, const CZrExpressionParserData* options,
                          OdResBufPtr chain);

// Builds the chain from (type, value, type, value, ..., OdResBuf::kRtNone) and runs it. Texts
// are `const char16_t*`, 5003 and 5010 take an int, 5006 an `OdDbObjectId*`, 5007
// an `OdRxObject*` selection set, 5009 an `OdGePoint3d*`; kCancel takes nothing.
OdResBufPtr RunExpressionArgs(bool commandMode, CZrDocument* document, const CZrExpressionParserData* options, int type,
                              ...);

OdResBufPtr BuildResBufChainFromArgs(int firstType, va_list args);
OdResBufPtr BuildResBufChain(int firstType, ...);
