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
    if (m_command.isNull() && !parts.builtInOnly && NamesVariable(parts.name))
        m_command = stack->lookupCmd(OdString(u"SETVAR"), OdEdCommandStack::kGlobalNames);
    return m_command.get();
}

bool CZrCommandToken::NamesVariable(const std::u16string& name)
{
    const OdRxDictionaryPtr variables = odrxSysVarDictionary();
    return !variables.isNull() && !variables->getAt(OdString(name)).isNull();
}

bool CZrCommandToken::IsVariableName() const
{
    return IsSetVarCommand() && !NameEqualsNoCase(SplitCommandName(m_text.str()).name, u"SETVAR");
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
