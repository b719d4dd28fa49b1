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

OdEdCommand* CZrCommandToken::Resolve()
{
    m_command = nullptr;
    m_variable = false;
    if (IsLISP())
        return nullptr;
    const CZrCommandNameParts parts = SplitCommandName(m_text.str());
    if (parts.name.empty())
        return nullptr;
    OdEdCommandStack* stack = odedRegCmds();
    if (stack == nullptr)
        return nullptr;
    int lookup = parts.globalName ? OdEdCommandStack::kGlobalNames : OdEdCommandStack::kBothNames;
    if (parts.builtInOnly)
        lookup |= OdEdCommandStack::kIncludeUndefined;
    m_command = stack->lookupCmd(OdString(parts.name), lookup);
    // The name of a system variable typed where a command goes sets that
    // variable: it stands for SETVAR with the name as its first answer.
    if (m_command.isNull() && !parts.builtInOnly && NamesVariable(parts.name)) {
        m_command = stack->lookupCmd(OdString(u"SETVAR"), OdEdCommandStack::kGlobalNames);
        m_variable = !m_command.isNull();
    }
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
    return m_command && CZrString(m_command->groupName().text()).makeUpper().find(CZrString(u"LISP")) >= 0;
}

bool CZrCommandToken::IsSetVarCommand() const
{
    return m_command && NameEqualsNoCase(m_command->globalName().text(), u"SETVAR");
}
