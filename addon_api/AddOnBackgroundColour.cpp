// The background the attached document's views paint behind its drawing.
#include "addon_api/CHRTWrapper.h"

#include "documents/CZrDocumentImpl.h"
#include "platform/drawing/OdError.h"
#include "platform/render/CZrDisplayDeviceImpl.h"

// Hands back the background colour the display device reports for this wrapper's database as a
// plain int32_t; a null target, a missing document or an OdError gives HRT_ERROR.
int32_t CHRTWrapper::GetBackgroundColor(int32_t* out)
{
    ResetErrno();
    if (out == nullptr || m_document == nullptr)
        return HRT_ERROR;
    try {
        *out = static_cast<int32_t>(CZrDisplayDeviceImpl::GetBackground(GetDatabaseIfAny()));
        return HRT_NORM;
    } catch (const OdError&) {
        return HRT_ERROR;
    }
}
