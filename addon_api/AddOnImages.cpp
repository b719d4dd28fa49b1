// Pictures of add-ons on the drawing's views.
#include "addon_api/CHRTWrapper.h"

#include "documents/CZrDocumentImpl.h"
#include "input/CZrUserImageTracker.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"

#include <algorithm>

namespace {

// Creates and destroys the image trackers behind add-on pictures, handing each out as an opaque
// handle. A tracker is known in up to three places, the input point manager, the document
// manager's reactors and m_imageTrackers, and has to leave them all before it is deleted.
CZrDocumentManager* DocumentManager()
{
    CZrSystemServices* services = GetZrSystemServices();
    return services ? services->GetDocumentManager() : nullptr;
}

} // namespace

void* CHRTWrapper::CreateImageTracker(double x1, double y1, double x2, double y2, int32_t, hrt_image_callback callback,
                                      int32_t value)
{
    ResetErrno();
    if (m_document == nullptr)
        return nullptr;
    auto* tracker = new CZrUserImageTracker(&m_owner, &m_owner.GetInputPointManager());
    // Corners and callback are set before registration, so neither manager meets a half-prepared
    // tracker. Both corners lie at z = 0.
    tracker->Initialize(OdGePoint3d(x1, y1, 0.0), OdGePoint3d(x2, y2, 0.0), callback, value);
    m_owner.GetInputPointManager().AddTracker(tracker, true);
    if (CZrDocumentManager* manager = DocumentManager())
        manager->AddReactor(tracker);
    m_imageTrackers.push_back(tracker);
    return tracker;
}

int32_t CHRTWrapper::DeleteImageTracker(void* handle)
{
    ResetErrno();
    // Only trackers this object made are taken back; any other address is refused.
    const auto found = std::find(m_imageTrackers.begin(), m_imageTrackers.end(), handle);
    if (found == m_imageTrackers.end())
        return HRT_ERROR;
    auto* tracker = static_cast<CZrUserImageTracker*>(*found);
    // Forgotten before it is released, so a second call with the same handle finds nothing and
    // returns HRT_ERROR.
    m_imageTrackers.erase(found);
    ReleaseImageTracker(tracker);
    return HRT_NORM;
}

// Both registrations end before the delete, or the managers would keep a dangling pointer. The
// m_imageTrackers entry is left to the caller.
void CHRTWrapper::ReleaseImageTracker(CZrUserImageTracker* tracker)
{
    // The tracker leaves its own document's trackers, whichever is current.
    m_owner.GetInputPointManager().RemoveTracker(tracker);
    if (CZrDocumentManager* manager = DocumentManager())
        manager->RemoveReactor(tracker);
    delete tracker;
}
