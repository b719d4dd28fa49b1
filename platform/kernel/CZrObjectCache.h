#pragma once

#include "platform/drawing/OdDbObjectId.h"

// What the kernel keeps beside an object of a drawing. Its zombie cache holds
// the in-working-set mark: whether the object is a member of its document's
// working set.
class CZrObjectCache
{
public:
    class ZombieCache
    {
    public:
        explicit ZombieCache(const OdDbObjectId& id) : m_id(id) {}
        void SetInWorkingSet(bool member);
        bool IsInWorkingSet() const;

    private:
        OdDbObjectId m_id;
    };

    // The cache of an object; null for a null id.
    static CZrObjectCache Get(const OdDbObjectId& id) { return CZrObjectCache(id); }
    bool IsValid() const { return !m_id.isNull(); }
    ZombieCache GetZombieCache() const { return ZombieCache(m_id); }

private:
    explicit CZrObjectCache(const OdDbObjectId& id) : m_id(id) {}
    OdDbObjectId m_id;
};
