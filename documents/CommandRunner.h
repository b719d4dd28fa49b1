#pragma once

#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/OdResult.h"
#include "platform/kernel/CZrExpressionParserData.h"

#include <cstdarg>

#include <memory>

class CZrDocument;
class CZrExpressionParser;

// The one entry through which every command string runs; it answers
// OdRoadResult::kDone, kError or kCancel, or a LISP value asked for. Command mode parses with
// the command parser (macro symbols are plain text); macro mode with the macro
// parser. When the document already waits for input, the new parser is handed to
// the waiting one and the input engine is woken with event 1264.
OdResBufPtr RunExpression(bool commandMode, CZrDocument* document, const CZrExpressionParserData* options,
                          OdResBufPtr chain);

// Runs what was handed to a prompt that ended without taking all of it (the
// rest of a menu's or the window close's items behind the cancel that ended
// a client's prompt): it was meant for the command line, where it runs once
// the call now running is over, in the document if it is still open.
void RunLeftOverInputLater(CZrDocument* document, std::unique_ptr<CZrExpressionParser> rest);
// Builds the chain from (type, value, type, value, ..., OdResBuf::kRtNone) and runs it. Texts
// are `const char16_t*`, 5003 and 5010 take an int, 5006 an `OdDbObjectId*`, 5007
// an `OdRxObject*` selection set, 5009 an `OdGePoint3d*`; kCancel takes nothing.
OdResBufPtr RunExpressionArgs(bool commandMode, CZrDocument* document, const CZrExpressionParserData* options, int type,
                              ...);

OdResBufPtr BuildResBufChainFromArgs(int firstType, va_list args);
OdResBufPtr BuildResBufChain(int firstType, ...);
