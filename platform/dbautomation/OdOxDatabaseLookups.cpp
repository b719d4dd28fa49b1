/*
 * Finds a drawing's automation objects from a handle in text or from a number. Both lookups turn
 * their key into an object id and share one last step, which refuses an id that is null, erased or
 * of another drawing. That step asks the document linked to the database for its application and
 * hands it on when the automation object is fetched.
 */
#include "platform/dbautomation/OdOxDatabaseLookups.h"

#include "platform/dbautomation/OdOxHostInterfaces.h"
#include "platform/dbautomation/OdOxLinkManager.h"
#include "platform/dbautomation/OdOxObjects.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbDatabase.h"

const IID IID_IRetrieveApplication = GUID::Parse("{765B4640-664A-11CF-93F3-0800099EB3B7}");

IDispatch* OdOxApplicationOfDatabase(OdDbDatabase* database)
{
    IDispatch* document = database ? OdOxGetOleLinkManager()->GetDocument(database) : nullptr;
    if (!document)
        return nullptr;
    CComPtr<IRetrieveApplication> retrieve;
    if (FAILED(document->QueryInterface(IID_IRetrieveApplication, reinterpret_cast<void**>(&retrieve))) || !retrieve)
        return nullptr;
    IDispatch* application = nullptr;
    return SUCCEEDED(retrieve->GetApplicationObject(&application)) ? application : nullptr;
}

namespace {

// The object of a live id of this database, one reference for the caller.
HRESULT OdOxObjectOfLiveId(OdDbDatabase* database, const OdDbObjectId& id, IDispatch** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (id.isNull() || id.database() != database || id.isErased())
        return E_INVALIDARG;
    CComPtr<IDispatch> application;
    // Attach takes over the reference that the function returned without adding another, so the
    // CComPtr releases it exactly once. Null is possible here, when no document is linked.
    application.Attach(OdOxApplicationOfDatabase(database));
    CComPtr<IUnknown> made;
    made.Attach(OdOxGetIUnknownOfObject(id, application));
    if (!made)
        return E_INVALIDARG;
    return made->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(object));
}

} // namespace

HRESULT OdOxObjectOfHandle(OdDbDatabase* database, const QString& handle, IDispatch** object)
{
    if (!database)
        return E_FAIL;
    const OdDbHandle value{OdString(handle.trimmed())};
    if (value.isNull())
        return E_INVALIDARG;
    try {
        // With false an unknown handle gives a null id, which the shared step refuses with
        // E_INVALIDARG.
        return OdOxObjectOfLiveId(database, database->getOdDbObjectId(value, false), object);
    } catch (const OdError&) {
        return E_FAIL;
    }
}

HRESULT OdOxObjectOfNumber(OdDbDatabase* database, int32_t number, IDispatch** object)
{
    if (!database)
        return E_FAIL;
    // IdOfNumber is not told the drawing, so the shared step has to compare the id's database with
    // this one.
    return OdOxObjectOfLiveId(database, OdOxGetOleLinkManager()->IdOfNumber(number), object);
}
