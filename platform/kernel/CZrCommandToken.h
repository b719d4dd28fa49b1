#pragma once

#include "platform/drawing/OdEdCommand.h"
#include "platform/kernel/CZrString.h"

#include <string>
#include <string_view>

class CZrExpressionParser;

// One token of a run as the command road sees it: the text as typed, the parser
// that produced it and, once resolved, the command it names.
class CZrCommandToken
{
public:
    CZrCommandToken(const CZrString& text, CZrExpressionParser* parser);

    const CZrString& GetToken() const { return m_text; }
    // The name without the leading "'", "_" and "." (a "-" stays part of it).
    CZrString GetCommandName() const;
    OdEdCommand* GetCommand() const { return m_command.get(); }
    CZrExpressionParser* GetParser() const { return m_parser; }

    // Looks the name up on the command stack: a "_" name among the global names,
    // any other among both; an undefined command only with the "." prefix.
    OdEdCommand* Resolve();
    // Looks `name` up in place of the typed name, with the typed prefixes, and
    // keeps the typed text: the command a command alias stands for.
    OdEdCommand* ResolveAs(const CZrString& name);

    bool IsQuoted() const; // leading apostrophe: transparent
    bool IsLISP() const;   // leading "("
    static bool IsQuoted(std::u16string_view text) { return !text.empty() && text.front() == u'\''; }
    static bool IsLISP(std::u16string_view text) { return !text.empty() && text.front() == u'('; }
    bool IsLISPRegisteredCommand() const;
    bool IsSetVarCommand() const;
    // A variable's name typed as a command: it resolves to SETVAR, which takes
    // the name (GetCommandName) as its first answer.
    bool IsVariableName() const;

    // Set by the command parser on the command-name tokens it creates.
    bool HasMark() const { return m_mark; }
    void SetMark(bool mark) { m_mark = mark; }

private:
    static bool NamesVariable(const std::u16string& name);

    CZrString m_text;
    CZrExpressionParser* m_parser;
    OdEdCommandPtr m_command;
    bool m_variable = false; // resolved as a variable's name
    bool m_mark = false;
};
