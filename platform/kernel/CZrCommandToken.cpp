#include "platform/kernel/CZrCommandToken.h"
#include "platform/kernel/NameNoCase.h"

#include "platform/drawing/OdEdCommandStack.h"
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
    if (parts.builtInOnly)
        lookup |= OdEdCommandStack::kIncludeUndefined;
    return stack->lookupCmd(OdString(parts.name), lookup);
}
} // namespace

OdEdCommand* CZrCommandToken::Resolve()
{
    m_command = nullptr;
    if (IsLISP())
        return nullptr;
    m_command = LookUpCommand(m_text.str());
    return m_command.get();
}

OdEdCommand* CZrCommandToken::ResolveAs(const CZrString& name)
{
    m_command = nullptr;
    if (IsLISP() || name.isEmpty())
        return nullptr;
    const std::u16string& typed = m_text.str();
    const std::u16string prefixes = typed.substr(0, typed.size() - SplitCommandName(typed).name.size());
    m_command = LookUpCommand(prefixes + name.str());
    return m_command.get();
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
