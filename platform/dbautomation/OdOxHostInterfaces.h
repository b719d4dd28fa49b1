#pragma once

#include "platform/com/ComObjects.h"

// How this library reaches the program's Application object: through the
// automation document linked to a database (an interface outside the type
// library, asked for by its IID).
extern const IID IID_IRetrieveApplication; // {765B4640-664A-11CF-93F3-0800099EB3B7}
struct IRetrieveApplication : IUnknown
{
    // Takes the library's own object; nothing is kept.
    virtual HRESULT SetApplicationObject(IUnknown* application) = 0;
    // The Application object with a reference for the caller; needs no document.
    virtual HRESULT GetApplicationObject(IDispatch** application) = 0;

protected:
    ~IRetrieveApplication() = default;
};
