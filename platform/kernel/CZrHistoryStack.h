#pragma once

#include "platform/kernel/CZrHistoryItem.h"

#include <memory>
#include <vector>

// A named per-drawing history: a stack of entries of one kind.
class CZrHistoryStack
{
public:
    virtual ~CZrHistoryStack() = default;

    virtual bool IsEmpty() const = 0;
    // The newest entry; an empty stack throws OdError(eInvalidIndex).
    virtual CZrHistoryItem& Top() = 0;
    // Removes the newest entry; nothing happens on an empty stack.
    virtual void Pop() = 0;
    // Stores a copy of the entry as the newest one.
    virtual void Push(const CZrHistoryItem& item) = 0;
    virtual int GetStackDepth() const = 0;
};

// The ordinary stack: entries kept as copies in push order.
class CZrHistoryStackImpl : public CZrHistoryStack
{
public:
    bool IsEmpty() const override { return m_items.empty(); }
    CZrHistoryItem& Top() override;
    void Pop() override;
    void Push(const CZrHistoryItem& item) override;
    int GetStackDepth() const override { return int(m_items.size()); }

private:
    std::vector<std::unique_ptr<CZrHistoryItem>> m_items;
};
