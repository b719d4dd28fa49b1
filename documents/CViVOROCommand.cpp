/*
 * Runs a LISP-defined command by feeding a call of its function to the document's waiting parser.
 * The parser's result code then becomes a normal return or an exception for the command stack. The
 * command keeps only a reference to its kernel, so it must be removed before the kernel goes.
 */
#include "documents/CViVOROCommand.h"

#include "documents/CViVOROKernelImpl.h"
#include "documents/CZrDocumentImpl.h"
#include "documents/CommandRunner.h"
#include "platform/drawing/OdError.h"
#include "platform/kernel/CZrExpressionParser.h"
#include "platform/kernel/ScopedValue.h"

CViVOROCommand::CViVOROCommand(const OdString& name, int number, CViVOROKernelImpl& kernel)
    : m_name(name), m_number(number), m_kernel(kernel)
{}

OdString CViVOROCommand::groupName() const
{
    return OdString(GetLISPGroupName(&m_kernel.GetDocument()).str());
}

void CViVOROCommand::execute(OdEdCommandContext*)
{
    CZrExpressionParser* parser = m_kernel.GetDocument().GetInputEngine().GetParameterParser();
    if (parser == nullptr)
        throw OdError(eNotApplicable);
    // For a command named TEST the token is "(C:TEST) ".
    OdResBufPtr token = OdResBuf::newRb(OdResBuf::kRtString, [this] {
        OdString text(u"(C:");
        text += m_name;
        text += u") ";
        return text;
    }());
    OdResBufPtr result;
    {
        // The waiting parser's LISP-result option is off for this one token.
        const auto resultOff = SetForScope(parser->IsLispResultWanted(), false,
                                           [parser](bool wanted) { parser->SetLispResultWanted(wanted); });
        parser->ProcessToken(token, result);
    }
    // A missing result counts as an error. Cancel has its own exception type, so callers can tell
    // it from a failure.
    const int code = result.isNull() ? OdRoadResult::kError : result->restype();
    if (code == OdRoadResult::kCancel)
        throw OdEdCancel();
    if (code == OdRoadResult::kError)
        throw OdError(eInvalidInput);
}
