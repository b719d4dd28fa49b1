#pragma once

#include "platform/kernel/CZrUIIterator.h"

// Walks a name-keyed map of the model in key order, starting at the first entry.
template <class Interface, class Map>
class CZrUIIteratorImpl : public CZrUIIterator<Interface>
{
public:
    explicit CZrUIIteratorImpl(const Map* map) : m_map(map), m_position(map->begin()) {}
    bool IsDone() const override { return m_position == m_map->end(); }
    void Next() override
    {
        if (m_position != m_map->end())
            ++m_position;
    }
    void First() override { m_position = m_map->begin(); }
    Interface* Current() const override { return IsDone() ? nullptr : m_position->second; }

private:
    const Map* m_map;
    typename Map::const_iterator m_position;
};
