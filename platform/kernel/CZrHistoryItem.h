#pragma once

#include <memory>

// One entry of a history stack. Stacks store copies, so every entry kind
// knows how to copy itself.
class CZrHistoryItem
{
public:
    virtual ~CZrHistoryItem() = default;
    virtual std::unique_ptr<CZrHistoryItem> Clone() const = 0;

protected:
    CZrHistoryItem() = default;
    CZrHistoryItem(const CZrHistoryItem&) = default;
    CZrHistoryItem& operator=(const CZrHistoryItem&) = default;
};

// Gives an entry class its Clone: `class CZrCCSInfo : public CZrHistoryItemOf<CZrCCSInfo>`.
template <class Derived>
class CZrHistoryItemOf : public CZrHistoryItem
{
public:
    std::unique_ptr<CZrHistoryItem> Clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};
