// Asking for an entity to be drawn again.
#include "addon_api/CHRTWrapper.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbObject.h"
#include "platform/render/CZrGsModel.h"

int32_t CZrAPIImpl::RedrawEntity(const hrt_name name)
{
    ResetErrno();
    OdDbObjectId id;
    if (name == nullptr || CZrAPI::GetObjectId(id, name) != HRT_NORM)
        return HRT_ERROR;
    try {
        // An object that does not open has nothing to draw; the call still
        // succeeds, as add-ons expect.
        OdDbObjectPtr object = id.openObject(OdDb::kForRead);
        if (!object.isNull())
            CZrGsModel::RedrawEntity(object.get(), 0, 0, -1);
    } catch (const OdError&) {
    }
    return HRT_NORM;
}
