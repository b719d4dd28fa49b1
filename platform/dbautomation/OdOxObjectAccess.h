#pragma once

#include "platform/dbautomation/OdOxEdits.h"
#include "platform/dbautomation/OdOxObjectClass.h"

// Reads the object as its kind; E_FAIL when it is gone or of another kind.
template <class T, class F>
HRESULT OxRead(OxObject& self, F&& read)
{
    OdSmartPtr<T> object = T::cast(self.Open());
    if (object.isNull())
        return E_FAIL;
    read(*object);
    return S_OK;
}

// Changes the object as its kind, once the arguments have been checked: one
// step of the drawing's undo.
template <class T, class F>
HRESULT OxChange(OxObject& self, F&& change)
{
    OdSmartPtr<T> object = T::cast(OxOpenForChange(self.Id()));
    if (object.isNull())
        return E_FAIL;
    change(*object);
    return S_OK;
}
