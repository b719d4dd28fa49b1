#pragma once

#include "platform/com/ComObjects.h"
#include "platform/drawing/OdDbObjectId.h"

class OdDbDatabase;

// The object-id interface of the database-object automation library: every
// automation object of a database object answers it. The id is the second
// operation after those of IUnknown; callers reach it by that slot.
extern const IID IID_IOdOxObjectId; // {C9E0781D-BA3D-4224-9FA4-58ECEA2BC559}

struct IOdOxObjectId : IUnknown
{
    // The database the object lives in (no reference; the database is no
    // reference-counted automation object). E_FAIL once it is gone.
    virtual HRESULT GetDatabase(OdDbDatabase** database) = 0;
    // The object's id; E_FAIL once its database is gone.
    virtual HRESULT GetObjectId(OdDbObjectId* id) = 0;

protected:
    ~IOdOxObjectId() = default;
};

// The id behind an automation object, through the object-id interface:
// E_INVALIDARG for a null object, else the query's or the operation's code.
HRESULT OdOxObjectIdOf(IUnknown* object, OdDbObjectId* id);
