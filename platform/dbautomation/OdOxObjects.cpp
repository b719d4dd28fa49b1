/*
 * Makes the automation object for a database id. The database object is opened for read only to
 * learn its kind; the new OxObject is bound to the id, so it keeps nothing open. Null ids, erased
 * ids and failed opens all give null.
 */
#include "platform/dbautomation/OdOxObjects.h"

#include "platform/dbautomation/OdOxClassInterfaces.h"
#include "platform/dbautomation/OdOxLinkManager.h"
#include "platform/dbautomation/OdOxObjectClass.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbDatabase.h"

const IID IID_IAcadObject = GUID::Parse("{2A3D5C61-8E47-4B19-A0F2-6C5D7E3B9A14}");
const IID IID_IAcadEntity = GUID::Parse("{FFE64704-CEBD-4C88-A867-E7C821AFE488}");
const IID IID_IAcadDatabase = GUID::Parse("{8F1B4E27-5C3A-4D69-B7E0-2A9C6D1F4E83}");

IUnknown* OdOxMakeObject(const OdDbObjectId& id, IDispatch* application, const OxClass* cls)
{
    if (id.isNull() || id.isErased())
        return nullptr;
    OdDbObjectPtr object;
    try {
        object = id.openObject(OdDb::kForRead);
    } catch (const OdError&) {
        return nullptr;
    }
    if (object.isNull())
        return nullptr;
    CComObject<OxObject>* made = nullptr;
    if (FAILED(CComObject<OxObject>::CreateInstance(&made)))
        return nullptr;
    // A class passed in replaces only the member table; the extra interface still follows the
    // object's real kind.
    made->Bind(id, application, cls ? cls : OxClassOf(object.get()), OdOxKindInterfaceOf(object.get()));
    // CreateInstance leaves the count at zero, so this is the one reference the caller receives.
    made->AddRef();
    return static_cast<IDispatch*>(made);
}

IUnknown* OdOxGetIUnknownOfObject(const OdDbObjectId& id, IDispatch* application)
{
    return OdOxMakeObject(id, application, nullptr);
}
