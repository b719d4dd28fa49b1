#pragma once

#include "platform/kernel/CZrCommandToken.h"
#include "platform/kernel/CZrExpressionParser.h"

class CZrDocumentImpl;

// Turns each token of a run into an action in one document: cancel, pause, an
// answer to a waiting prompt, a LISP evaluation or a command run on the command
// stack with the document's command context, and afterwards whatever was queued
// behind it.
class CZrCommandParser : public CZrExpressionParser
{
public:
    // The most tokens that may be active at once; one more is refused.
    static constexpr int kMaxActiveTokens = 11;

    CZrCommandParser(CZrDocument* document, const OdResBufPtr& chain);

    bool ParseNextToken(OdResBufPtr& token, CZrString& text, const OdResBufPtr& chain) override;
    void ProcessToken(const OdResBufPtr& token, OdResBufPtr& result) override;
    bool IsLispExpressionEmpty() const override { return false; }

    // The text of the help key in "Press %1 for help.".
    static CZrString HelpKeyText();

protected:
    void ExecuteCommandToken(CZrCommandToken& token, OdResBufPtr& result);
    void ProcessLISPToken(const CZrString& expression, OdResBufPtr& result);

private:
    // Whether `text` answers the request waiting in this document as typed (no
    // cancel, pause, transparent command or LISP).
    bool AnswersWaitingRequest(std::u16string_view text) const;
    void ProcessTextToken(CZrString text, OdResBufPtr& result);
    void ProcessCommandToken(CZrCommandToken& token, OdResBufPtr& result, bool& wasRepeat);
    // The command the token names, or the one its name stands for as an alias.
    OdEdCommand* ResolveCommand(CZrCommandToken& token) const;
    void AfterToken();
    void Echo(const CZrString& text, bool newLine);
    void WriteLine(const CZrString& text);
    // The running script was stopped before its end by the token's failure,
    // cancel or unknown name; `reason` says so as the command window did.
    static void ScriptStopped(CZrDocumentImpl* document, const CZrString& reason);

    CZrDocumentImpl* m_impl;
};
