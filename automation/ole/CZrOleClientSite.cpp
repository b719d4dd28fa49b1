/*
 * Links a drawing's frame entity with the OLE object a server edits for it. SetObject and
 * SetExtent come first and give the object, the frame's id and the size to scale from. When the
 * server calls SaveObject, a changed object is stored in memory, its bytes go into the frame, and
 * the frame's corners follow the object's new extent.
 */
#include "automation/ole/CZrOleClientSite.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/db/OdDbOle2Frame.h"

OleFrameCorners RescaledOleFrame(const OleFrameCorners& frame, const SIZEL& base, const SIZEL& now)
{
    if (base.cx <= 0 || base.cy <= 0)
        return frame;
    OdGeVector3d u = frame.upperRight - frame.upperLeft;
    OdGeVector3d v = frame.lowerLeft - frame.upperLeft;
    const double width = u.length(), height = v.length();
    // A side of no length has no direction; left undivided, it stays zero instead of becoming NaN.
    if (width > 0)
        u = u / width;
    if (height > 0)
        v = v / height;
    // With base 200 x 100 and now 300 x 100, a frame 20 wide and 10 high becomes 30 wide (20 / 200
    // * 300) and stays 10 high.
    const OdGeVector3d across = u * (width / double(base.cx) * double(now.cx));
    const OdGeVector3d down = v * (height / double(base.cy) * double(now.cy));
    OleFrameCorners scaled;
    scaled.upperLeft = frame.upperLeft;
    scaled.upperRight = frame.upperLeft + across;
    scaled.lowerLeft = frame.upperLeft + down;
    scaled.lowerRight = frame.upperLeft + across + down;
    return scaled;
}

HRESULT CZrOleClientSite::InternalQueryInterface(const IID& iid, void** object)
{
    return AnswerInterface(static_cast<IOleClientSite*>(this), {IID_IOleClientSite}, iid, object);
}

void CZrOleClientSite::FinalRelease()
{
    m_object.Reset();
}

void CZrOleClientSite::SetObject(IOleObject* object, const OdDbObjectId& frameId)
{
    m_frameId = frameId;
    // The frame id is taken even when the object is the same; its reference is then left alone.
    if (object != m_object.p)
        m_object = CComPtr<IOleObject>(object);
}

void CZrOleClientSite::SetExtent(int32_t width, int32_t height)
{
    m_extent = SIZEL{width, height};
}

HRESULT CZrOleClientSite::GetMoniker(uint32_t, uint32_t, IMoniker** moniker)
{
    // COM callers may look at the out pointer after a failure, so it must not keep a stale value.
    if (moniker)
        *moniker = nullptr;
    return E_NOTIMPL;
}

HRESULT CZrOleClientSite::GetContainer(IOleContainer** container)
{
    if (container)
        *container = nullptr;
    return E_NOTIMPL;
}

HRESULT CZrOleClientSite::SaveObject()
{
    // The early exits from here on answer S_OK and come before the frame entity is changed.
    if (!m_object)
        return S_OK;
    CComPtr<IPersistStorage> persist;
    if (FAILED(m_object->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&persist))) || !persist)
        return S_OK;
    // A clean object has nothing new: the frame stays as it is.
    if (persist->IsDirty() != S_OK)
        return S_OK;
    CComPtr<ILockBytes> bytes;
    if (FAILED(CreateILockBytesOnHGlobal(QByteArray(), true, &bytes)))
        return S_OK;
    CComPtr<IStorage> storage;
    if (FAILED(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage)))
        return S_OK;
    OleSave(persist, storage, false);
    // The storage must let go of the lock bytes before their content is copied out.
    storage.Reset();
    QByteArray document;
    if (FAILED(GetBytesFromILockBytes(bytes, &document)))
        return S_OK;

    OdDbOle2FramePtr frame;
    try {
        frame = OdDbOle2Frame::cast(m_frameId.openObject(OdDb::kForWrite));
    } catch (const OdError&) {
        // An id that cannot be opened is treated like an entity of another kind: no frame to
        // update.
        frame = OdDbOle2FramePtr();
    }
    if (frame.isNull())
        return S_OK;
    frame->setCompoundDocument(std::vector<std::uint8_t>(document.begin(), document.end()));

    // The frame entity keeps two corners, its sides along the axes.
    const OdGePoint3d ul = frame->upperLeft(), lr = frame->lowerRight();
    const OleFrameCorners corners{ul, OdGePoint3d(lr.x, ul.y, ul.z), OdGePoint3d(ul.x, lr.y, ul.z), lr};
    SIZEL now;
    m_object->GetExtent(DVASPECT_CONTENT, &now);
    // Without a positive base there is no ratio: the frame keeps its corners and the base is not
    // replaced.
    if (m_extent.cx > 0 && m_extent.cy > 0) {
        const OleFrameCorners scaled = RescaledOleFrame(corners, m_extent, now);
        frame->setCorners(scaled.upperLeft, scaled.lowerRight);
        // The frame now shows the object at this extent; the next save
        // scales from here, not from where editing began.
        m_extent = now;
    }
    return S_OK;
}
