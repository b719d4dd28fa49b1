#pragma once

#include "platform/kernel/CZrExpressionParser.h"

#include <string>

class OdDbDatabase;

// Evaluates DIESEL text: every "$(name,arg,...)" call is replaced by its result.
// Menu macros that start with "$M=" and the MODEMACRO status text go through it.
// Errors never throw; they become markers in the output and end the evaluation.
class CZrDIESELParser : public CZrExpressionParser
{
public:
    // Output limits, in UTF-16 characters.
    static constexpr int kArgumentBuffer = 256;
    static constexpr int kFunctionOutput = 256;
    static constexpr int kOutputLimit = 236;
    static constexpr int kFillLimit = 235;
    static constexpr int kMaxFields = 10;
    static constexpr int kMaxEvalNesting = 32;

    // The document may be null; GETVAR then reads a temporary default drawing.
    CZrDIESELParser(CZrDocument* document, bool traceSuppressed);

    // Evaluates the whole input text into `token` (a string buffer); the chain
    // is not read.
    bool ParseNextToken(OdResBufPtr& token, CZrString& text, const OdResBufPtr& chain) override;

    // The same as plain text.
    CZrString Evaluate(const CZrString& input);

    // A real in DIESEL's own number format: 2.5, 3, 0.
    static std::u16string FormatReal(double value);

private:
    bool m_traceSuppressed;
};
