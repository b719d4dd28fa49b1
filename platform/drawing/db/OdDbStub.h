#pragma once

#include "platform/drawing/OdDbHandle.h"
#include "platform/drawing/OdDbObjectId.h"

#include <cstdint>

class OdDbDatabase;
class OdDbObject;

// The slot an object id points at. It outlives erasure and undo, so an id
// stays valid for the life of its database; the object is null only for a
// handle that was referenced before its object arrived (reading a file) or
// after an append was undone.
//
// A slot holds neither its database nor its handle: slots live in pages
// that know their table, and the page is found from the slot's address (see
// OdDbStubTable), which tells the handle from the runs of consecutive
// handles its slots were made with. A drawing holds a slot for every object,
// so a slot is one word: the object with the slot's two flags in the low
// bits of its address.
class OdDbStub
{
public:
    // Made only by the database's slot table, which knows the object class.
    OdDbStub() = default;
    ~OdDbStub();
    OdDbStub(const OdDbStub&) = delete;
    OdDbStub& operator=(const OdDbStub&) = delete;

    // The database whose slot table made this slot.
    OdDbDatabase* database() const;
    // The handle the table gave this slot.
    OdDbHandle handle() const;

    OdDbObject* object() const { return reinterpret_cast<OdDbObject*>(m_objectAndFlags & ~kFlags); }
    // The slot holds a reference of its own to its object.
    void setObject(OdDbObject* object);

    bool isErased() const { return (m_objectAndFlags & kErased) != 0; }
    void setErased(bool erased) { setFlag(kErased, erased); }
    // Whether the object's before-image was recorded in the open undo step:
    // one image per object and step is enough to restore it. The database
    // clears the mark of every slot it set when the next step opens.
    bool isImaged() const { return (m_objectAndFlags & kImaged) != 0; }
    void setImaged(bool imaged) { setFlag(kImaged, imaged); }

private:
    static constexpr std::uintptr_t kErased = 1;
    static constexpr std::uintptr_t kImaged = 2;
    static constexpr std::uintptr_t kFlags = kErased | kImaged;
    void setFlag(std::uintptr_t flag, bool on)
    {
        m_objectAndFlags = on ? m_objectAndFlags | flag : m_objectAndFlags & ~flag;
    }

    std::uintptr_t m_objectAndFlags = 0;
};
