/*
 * Keeps separate coordinate-system histories for model space and paper space, and chooses between
 * them by the database's current mode on each call. The public operations go through
 * CleanActiveStack first, so they see a top entry that has been checked against erased named
 * systems. Switching tabs therefore changes which history Top, Pop and Push work on.
 */
#include "database/CZrUCSHistory.h"

#include "database/HistoryEntries.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbDatabase.h"

CZrUCSHistory::CZrUCSHistory(OdDbDatabase* database) : m_database(database)
{
    if (m_database)
        m_database->addReactor(&m_reactor);
}

CZrUCSHistory::~CZrUCSHistory()
{
    if (m_database)
        m_database->removeReactor(&m_reactor);
}

CZrUCSHistory::Stack& CZrUCSHistory::ActiveStack() const
{
    // Model space is active while the model tab is (TILEMODE 1).
    const bool modelActive = !m_database || m_database->getTILEMODE() != 0;
    return modelActive ? m_modelSpace : m_paperSpace;
}

CZrUCSHistory::Stack& CZrUCSHistory::CleanActiveStack() const
{
    Stack& stack = ActiveStack();
    // Looks only at the newest entry; those below are checked when they reach the top. An entry of
    // another kind, or one with no named system, ends the check.
    while (!stack.empty()) {
        auto* entry = dynamic_cast<UcsHistoryEntry*>(stack.back().get());
        if (!entry)
            break;
        const OdDbObjectId named = entry->GetNamedCCS();
        if (named.isNull() || !named.isErased())
            break;
        entry->Validate();
    }
    return stack;
}

bool CZrUCSHistory::IsEmpty() const
{
    return CleanActiveStack().empty();
}

CZrHistoryItem& CZrUCSHistory::Top()
{
    Stack& stack = CleanActiveStack();
    if (stack.empty())
        throw OdError(eInvalidIndex);
    return *stack.back();
}

void CZrUCSHistory::Pop()
{
    Stack& stack = CleanActiveStack();
    if (!stack.empty())
        stack.pop_back();
}

void CZrUCSHistory::Push(const CZrHistoryItem& item)
{
    Stack& stack = CleanActiveStack();
    std::unique_ptr<CZrHistoryItem> copy = item.Clone();
    if (!stack.empty()) {
        const auto* newest = dynamic_cast<const UcsHistoryEntry*>(stack.back().get());
        const auto* incoming = dynamic_cast<const UcsHistoryEntry*>(copy.get());
        // Pushing the same system twice leaves a single entry, so one Pop removes it.
        if (newest && incoming && newest->IsSameAs(*incoming))
            return;
    }
    stack.push_back(std::move(copy));
}

int CZrUCSHistory::GetStackDepth() const
{
    return static_cast<int>(CleanActiveStack().size());
}
