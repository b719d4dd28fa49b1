/*
 * Turns typed text into a command by splitting off its prefixes and looking the rest up on the
 * command stack. Resolve and ResolveAs store the outcome in the token, and the later questions
 * about SETVAR, variables and LISP groups read that stored command, so they answer false until a
 * lookup has succeeded.
 */
#include "platform/kernel/CZrCommandToken.h"
#include "platform/kernel/NameNoCase.h"

#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/kernel/CZrExpressionParserTokens.h"

CZrCommandToken::CZrCommandToken(const CZrString& text, CZrExpressionParser* parser) : m_text(text), m_parser(parser) {}

CZrString CZrCommandToken::GetCommandName() const
{
    if (IsLISP())
        return m_text;
    return CZrString(SplitCommandName(m_text.str()).name);
}

namespace {
OdEdCommandPtr LookUpCommand(const std::u16string& text)
{
    const CZrCommandNameParts parts = SplitCommandName(text);
    if (parts.name.empty())
        return OdEdCommandPtr();
    OdEdCommandStack* stack = odedRegCmds();
    if (stack == nullptr)
        return OdEdCommandPtr();
    int lookup = parts.globalName ? OdEdCommandStack::kGlobalNames : OdEdCommandStack::kBothNames;
    // The flag is added to the chosen name set, so "." and "_" can act together.
    if (parts.builtInOnly)
        lookup |= OdEdCommandStack::kIncludeUndefined;
    return stack->lookupCmd(OdString(parts.name), lookup);
}
} // namespace

OdEdCommand* CZrCommandToken::Resolve()
{
    // The old result is cleared first, so a failed lookup cannot leave an earlier command behind.
    m_command = nullptr;
    m_variable = false;
    if (IsLISP())
        return nullptr;
    m_command = LookUpCommand(m_text.str());
    // The name of a system variable typed where a command goes sets that
    // variable: it stands for SETVAR with the name as its first answer.
    const CZrCommandNameParts parts = SplitCommandName(m_text.str());
    // A real command wins over a variable of the same name, and the "." prefix rules variables
    // out.
    if (m_command.isNull() && !parts.builtInOnly && !parts.name.empty() && NamesVariable(parts.name)) {
        m_command = LookUpCommand(u"_SETVAR");
        m_variable = !m_command.isNull();
    }
    return m_command.get();
}

OdEdCommand* CZrCommandToken::ResolveAs(const CZrString& name)
{
    m_command = nullptr;
    m_variable = false;
    if (IsLISP() || name.isEmpty())
        return nullptr;
    const std::u16string& typed = m_text.str();
    // The name is the tail of the typed text, so the length difference is the prefix: "'_L"
    // resolved as LINE looks up "'_LINE".
    const std::u16string prefixes = typed.substr(0, typed.size() - SplitCommandName(typed).name.size());
    m_command = LookUpCommand(prefixes + name.str());
    return m_command.get();
}

bool CZrCommandToken::NamesVariable(const std::u16string& name)
{
    const OdRxDictionaryPtr variables = odrxSysVarDictionary();
    return !variables.isNull() && !variables->getAt(OdString(name)).isNull();
}

bool CZrCommandToken::IsVariableName() const
{
    // Only a name resolved as a variable: an alias of SETVAR is no variable.
    return m_variable && IsSetVarCommand();
}

bool CZrCommandToken::IsQuoted() const
{
    return IsQuoted(m_text.view());
}

bool CZrCommandToken::IsLISP() const
{
    return IsLISP(m_text.view());
}

bool CZrCommandToken::IsLISPRegisteredCommand() const
{
    // Upper-casing makes the match ignore case; find answers a negative number when the text is
    // absent.
    return m_command && CZrString(m_command->groupName().text()).makeUpper().find(CZrString(u"LISP")) >= 0;
}

bool CZrCommandToken::IsSetVarCommand() const
{
    return m_command && NameEqualsNoCase(m_command->globalName().text(), u"SETVAR");
}
