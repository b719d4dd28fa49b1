#pragma once

#include "addon_api/CHRTWrapper.h"

#include <new>

// The add-on interface object attached to no document, for a test or bench
// of what needs none (its lists and conversions). Destroy ends it as the
// interface asks: flag 1 also frees the memory of one made with new.
class DetachedInterface final : public CZrAPIImpl
{
public:
    CZrAPI* Destroy(unsigned flags) override
    {
        this->~DetachedInterface();
        if (flags & 1u)
            ::operator delete(this);
        return this;
    }
};
