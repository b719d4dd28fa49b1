#pragma once

#include "platform/drawing/OdDbObjectId.h"

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

// A block's entities in order; the list reads like a vector of ids.
//
// A drawing of a million lines holds a million of them in its model space,
// and a block's entities are nearly always made one after another, each in
// the slot after the last one's: the list keeps runs of ids whose four-byte
// values (OdDbCompactId) follow each other, a few hundred runs for a million
// lines read from a file where an id each would take 4 MB. A list whose ids
// follow no order takes eight bytes an id.
class OdDbEntityIdList
{
    // The ids from list position `firstIndex` up to the next run's first
    // (or the end) have the values `firstValue`, `firstValue` + 1, ...
    struct Run
    {
        std::uint32_t firstValue;
        std::uint32_t firstIndex;
    };

public:
    // Remembers the run of its position, so walking the list costs no search.
    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = OdDbObjectId;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = OdDbObjectId;

        const_iterator() = default;
        const_iterator(const OdDbEntityIdList* list, std::size_t index)
            : m_list(list), m_index(index), m_run(list->runOf(index))
        {}
        OdDbObjectId operator*() const { return m_list->idIn(m_run, m_index); }
        OdDbObjectId operator[](difference_type n) const { return (*m_list)[m_index + static_cast<std::size_t>(n)]; }
        const_iterator& operator++()
        {
            ++m_index;
            if (m_run + 1 < m_list->m_runs.size() && m_list->m_runs[m_run + 1].firstIndex <= m_index)
                ++m_run;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator was = *this;
            ++*this;
            return was;
        }
        const_iterator& operator--()
        {
            --m_index;
            if (m_run > 0 && m_index < m_list->m_runs[m_run].firstIndex)
                --m_run;
            return *this;
        }
        const_iterator operator--(int)
        {
            const_iterator was = *this;
            --*this;
            return was;
        }
        const_iterator& operator+=(difference_type n)
        {
            m_index += static_cast<std::size_t>(n);
            m_run = m_list->runOf(m_index);
            return *this;
        }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b)
        {
            return static_cast<difference_type>(a.m_index) - static_cast<difference_type>(b.m_index);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_index == b.m_index; }
        friend std::strong_ordering operator<=>(const const_iterator& a, const const_iterator& b)
        {
            return a.m_index <=> b.m_index;
        }

    private:
        const OdDbEntityIdList* m_list = nullptr;
        std::size_t m_index = 0;
        std::size_t m_run = 0;
    };
    using iterator = const_iterator;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;
    using value_type = OdDbObjectId;
    using size_type = std::size_t;

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_size); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    OdDbObjectId operator[](std::size_t i) const { return idIn(runOf(i), i); }
    OdDbObjectId front() const { return (*this)[0]; }
    OdDbObjectId back() const { return (*this)[m_size - 1]; }
    // The ids as a plain vector, for callers that keep them.
    std::vector<OdDbObjectId> toVector() const { return std::vector<OdDbObjectId>(begin(), end()); }

    void push_back(const OdDbObjectId& id)
    {
        const std::uint32_t value = OdDbCompactId(id).value();
        if (m_runs.empty() || m_runs.back().firstValue + (m_size - m_runs.back().firstIndex) != value)
            m_runs.push_back(Run{value, static_cast<std::uint32_t>(m_size)});
        ++m_size;
    }
    void clear()
    {
        m_runs.clear();
        m_size = 0;
    }

private:
    // The run holding position `index`; the last run for the end.
    std::size_t runOf(std::size_t index) const
    {
        if (m_runs.size() < 2)
            return 0;
        const auto after = std::upper_bound(m_runs.begin(), m_runs.end(), index,
                                            [](std::size_t i, const Run& run) { return i < run.firstIndex; });
        return static_cast<std::size_t>(after - m_runs.begin()) - 1;
    }
    OdDbObjectId idIn(std::size_t run, std::size_t index) const
    {
        const Run& r = m_runs[run];
        return OdDbCompactId::fromValue(r.firstValue + static_cast<std::uint32_t>(index - r.firstIndex));
    }

    std::vector<Run> m_runs;
    std::size_t m_size = 0;
};
