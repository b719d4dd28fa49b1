#pragma once

#include "platform/drawing/OdDbObjectId.h"

#include <cstddef>
#include <iterator>
#include <vector>

// A block's entities in order. A drawing of a million lines holds a million
// of them in its model space, so each is kept in four bytes (OdDbCompactId)
// and read back as an OdDbObjectId; the list reads like a vector of ids.
class OdDbEntityIdList
{
public:
    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = OdDbObjectId;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = OdDbObjectId;

        const_iterator() = default;
        explicit const_iterator(const OdDbCompactId* at) : m_at(at) {}
        OdDbObjectId operator*() const { return *m_at; }
        OdDbObjectId operator[](difference_type n) const { return m_at[n]; }
        const_iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        const_iterator operator++(int) { return const_iterator(m_at++); }
        const_iterator& operator--()
        {
            --m_at;
            return *this;
        }
        const_iterator operator--(int) { return const_iterator(m_at--); }
        const_iterator& operator+=(difference_type n)
        {
            m_at += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n)
        {
            m_at -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return a.m_at - b.m_at; }
        friend auto operator<=>(const const_iterator&, const const_iterator&) = default;

    private:
        const OdDbCompactId* m_at = nullptr;
    };
    using iterator = const_iterator;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;
    using value_type = OdDbObjectId;
    using size_type = std::size_t;

    const_iterator begin() const { return const_iterator(m_ids.data()); }
    const_iterator end() const { return const_iterator(m_ids.data() + m_ids.size()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    std::size_t size() const { return m_ids.size(); }
    bool empty() const { return m_ids.empty(); }
    OdDbObjectId operator[](std::size_t i) const { return m_ids[i]; }
    OdDbObjectId front() const { return m_ids.front(); }
    OdDbObjectId back() const { return m_ids.back(); }
    // The ids as a plain vector, for callers that keep them.
    std::vector<OdDbObjectId> toVector() const { return std::vector<OdDbObjectId>(begin(), end()); }

    void push_back(const OdDbObjectId& id) { m_ids.push_back(OdDbCompactId(id)); }
    void clear() { m_ids.clear(); }

private:
    std::vector<OdDbCompactId> m_ids;
};
