#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

// Recorded values with a recall cursor. The cursor equals the item count when no
// recall is in progress ("at the end"); stepping back stops at the oldest item and
// keeps delivering it, stepping forward past the newest delivers nothing.
//
// A list keeps the latest kMaxItems values: a session that answers prompts for
// days would otherwise hold every answer until its document closes. The oldest
// value leaves when a new one comes, as in the command history log.
template <typename Value>
class CZrHistoryList
{
public:
    using Equal = std::function<bool(const Value&, const Value&)>;
    static constexpr std::size_t kMaxItems = 1000;

    explicit CZrHistoryList(Equal equal = [](const Value& a, const Value& b) { return a == b; })
        : m_equal(std::move(equal))
    {}

    // A value equal to the newest one is not recorded twice and leaves the cursor.
    void Add(Value value)
    {
        if (!m_items.empty() && m_equal(m_items.back(), value))
            return;
        if (m_items.size() >= kMaxItems)
            m_items.pop_front();
        m_items.push_back(std::move(value));
        m_cursor = static_cast<std::uint32_t>(m_items.size());
    }

    bool StepBack(Value& out)
    {
        out = Value();
        if (m_items.empty())
            return false;
        if (m_cursor > 0)
            --m_cursor;
        out = m_items[m_cursor];
        return true;
    }

    bool StepForward(Value& out)
    {
        out = Value();
        if (m_items.empty())
            return false;
        ++m_cursor;
        if (m_cursor >= m_items.size()) {
            m_cursor = static_cast<std::uint32_t>(m_items.size());
            return false;
        }
        out = m_items[m_cursor];
        return true;
    }

    void MoveToEnd() { m_cursor = static_cast<std::uint32_t>(m_items.size()); }
    void Clear()
    {
        m_items.clear();
        m_cursor = 0;
    }

    std::uint32_t GetCursor() const { return m_cursor; }
    std::size_t GetCount() const { return m_items.size(); }
    const std::deque<Value>& GetItems() const { return m_items; }

private:
    Equal m_equal;
    std::deque<Value> m_items;
    std::uint32_t m_cursor = 0;
};
