#pragma once

#include "platform/drawing/OdDbHandle.h"
#include "platform/drawing/OdDbObjectId.h"

#include <cstdint>

class OdDbDatabase;

// The slot an object id points at. It outlives erasure and undo, so an id
// stays valid for the life of its database; `object` is null only for a
// handle that was referenced before its object arrived (reading a file) or
// after an append was undone.
//
// A slot does not hold its database: slots live in pages that do, and the
// page is found from the slot's address (see OdDbStubTable).
class OdDbStub
{
public:
    // Made only by the database's slot table, which knows the object class.
    OdDbStub() = default;

    // The database whose slot table made this slot.
    OdDbDatabase* database() const;

    OdDbHandle m_handle;
    OdDbObjectPtr m_object;
    std::uint64_t m_erased : 1 = 0;
    // The undo step in which the object's before-image was last recorded: one
    // image per object and step is enough to restore it. Kept on the slot, not
    // the object, because every object that can be recorded has one.
    std::uint64_t m_imagedInStep : 63 = 0;
};
