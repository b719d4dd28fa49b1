#pragma once

#include "platform/drawing/OdDbDatabaseReactor.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/kernel/CZrHistoryStack.h"

#include <deque>
#include <memory>

class OdDbDatabase;
class UcsHistoryEntry;

// The user coordinate systems the user went through ("CCS"), one stack for
// model space and one for paper space; every operation works on the stack of
// the space that is active at that moment. Before each operation, entries
// whose named coordinate system was erased are validated. The same system is
// never stacked twice in a row.
class CZrUCSHistory : public CZrHistoryStack
{
public:
    explicit CZrUCSHistory(OdDbDatabase* database);
    ~CZrUCSHistory() override;

    bool IsEmpty() const override;
    // The newest entry; an empty stack throws OdError(eInvalidIndex).
    CZrHistoryItem& Top() override;
    void Pop() override;
    // Entries that are no UcsHistoryEntry are stored as they are.
    void Push(const CZrHistoryItem& item) override;
    int GetStackDepth() const override;

private:
    using Stack = std::deque<std::unique_ptr<CZrHistoryItem>>;
    Stack& ActiveStack() const;
    // Validates the newest entries while they refer to an erased named system.
    Stack& CleanActiveStack() const;

    mutable Stack m_modelSpace;
    mutable Stack m_paperSpace;
    OdDbDatabase* m_database;
    // Registered so the history lives and dies with the database's reactors;
    // it reacts to nothing.
    OdStaticRxObject<OdDbDatabaseReactor> m_reactor;
};
