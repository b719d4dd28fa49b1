/*
 * Keeps the active command tokens in a vector whose back is the top, and answers questions about
 * them by scanning it. A token is pushed before it runs and popped when it ends, so the stack
 * mirrors the nesting of commands. Input and drawing are reached through the document at each
 * call, not stored here.
 */
#include "documents/CZrCommandContextImpl.h"

#include "documents/CZrDocumentImpl.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/CZrCommand.h"

CZrCommandContextImpl::CZrCommandContextImpl(CZrDocument* document)
    : m_document(document), m_groupName(CZrCommand::GetBuiltInGroupName())
{}

CZrString CZrCommandContextImpl::GetCommandName() const
{
    return m_tokens.empty() ? CZrString() : m_tokens.back().GetCommandName();
}

bool CZrCommandContextImpl::HasSetVarCommand() const
{
    for (const CZrCommandToken& token : m_tokens)
        if (token.IsSetVarCommand())
            return true;
    return false;
}

bool CZrCommandContextImpl::HasCommand() const
{
    // A command registered from LISP does not count: a stack holding only such tokens answers
    // false.
    for (const CZrCommandToken& token : m_tokens)
        if (token.GetCommand() != nullptr && !token.IsLISPRegisteredCommand())
            return true;
    return false;
}

bool CZrCommandContextImpl::HasLISP() const
{
    for (const CZrCommandToken& token : m_tokens)
        if (token.IsLISP())
            return true;
    return false;
}

bool CZrCommandContextImpl::HasNestedQuoted() const
{
    // A lone quoted token interrupts nothing, so nesting needs at least two tokens.
    if (m_tokens.size() <= 1)
        return false;
    for (const CZrCommandToken& token : m_tokens)
        if (token.IsQuoted())
            return true;
    return false;
}

const CZrCommandToken* CZrCommandContextImpl::GetTop() const
{
    // The pointer goes into the vector, so a later push or pop can leave it dangling.
    return m_tokens.empty() ? nullptr : &m_tokens.back();
}

const CZrCommandToken* CZrCommandContextImpl::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return &m_tokens[static_cast<size_t>(index)];
}

OdResBufPtr CZrCommandContextImpl::TakePendingChain()
{
    // The member is cleared as the chain is handed over, so a chain runs once and a second call
    // gives null.
    OdResBufPtr chain = m_pendingChain;
    m_pendingChain = nullptr;
    return chain;
}

void CZrCommandContextImpl::PopToken()
{
    if (!m_tokens.empty())
        m_tokens.pop_back();
}

CZrString CZrCommandContextImpl::GetActiveCommandNames() const
{
    CZrString names;
    for (const CZrCommandToken& token : m_tokens) {
        // With local names LINE and ZOOM, a transparent ZOOM over LINE gives "LINE'ZOOM". A quoted
        // token without a command still adds its quote.
        if (token.IsQuoted())
            names += u'\'';
        if (OdEdCommand* command = token.GetCommand())
            names += CZrString(command->localName().text());
    }
    return names;
}

OdEdUserIO* CZrCommandContextImpl::userIO()
{
    auto* document = dynamic_cast<CZrDocumentImpl*>(m_document);
    return document ? &document->GetInputEngine() : nullptr;
}

OdRxObject* CZrCommandContextImpl::baseDatabase()
{
    return m_document ? m_document->GetZrDatabase().get() : nullptr;
}

void CZrCommandContextImpl::setArbitraryData(const OdString& name, OdRxObject* data)
{
    // Null removes the entry, so the map never holds a null object.
    if (data == nullptr)
        m_arbitraryData.erase(name);
    else
        m_arbitraryData[name] = data;
}

OdRxObjectPtr CZrCommandContextImpl::arbitraryData(const OdString& name) const
{
    const auto found = m_arbitraryData.find(name);
    return found == m_arbitraryData.end() ? OdRxObjectPtr() : found->second;
}

OdDbDatabase* CZrCommandContextImpl::database()
{
    // The cast turns a null base into null, so a missing document or drawing needs no check here.
    return dynamic_cast<OdDbDatabase*>(baseDatabase());
}
