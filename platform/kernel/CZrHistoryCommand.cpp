/*
 * Builds the tree of history entries, in which commands and their answers are added as owned
 * children, oldest first. Trimming therefore removes from the front.
 */
#include "platform/kernel/CZrHistoryCommand.h"

#include "platform/kernel/CZrHistoryArg.h"

CZrHistoryEntry* CZrHistoryEntry::AddChild(std::unique_ptr<CZrHistoryEntry> child)
{
    // Most commands ask a few answers: one block holds them, without regrowing.
    if (m_children.empty())
        m_children.reserve(4);
    m_children.push_back(std::move(child));
    // The entry lives on the heap, so this pointer survives regrowth of the vector.
    return m_children.back().get();
}

void CZrHistoryEntry::DropOldestChildren(std::size_t keep)
{
    // With 10 children and keep 4 the first 6 go; keep 0 removes nothing.
    if (keep > 0 && m_children.size() > keep)
        m_children.erase(m_children.begin(),
                         m_children.begin() + static_cast<std::ptrdiff_t>(m_children.size() - keep));
}

std::unique_ptr<CZrHistoryCommand> CZrHistoryCommand::Create(const CZrString& localName, const CZrString& globalName,
                                                             std::int32_t flags)
{
    return std::unique_ptr<CZrHistoryCommand>(new CZrHistoryCommand(localName, globalName, flags));
}

std::unique_ptr<CZrHistoryArg> CZrHistoryArg::Create(OdResBufPtr value)
{
    std::unique_ptr<CZrHistoryArg> arg(new CZrHistoryArg());
    arg->SetValue(std::move(value));
    return arg;
}
