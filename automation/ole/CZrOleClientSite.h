#pragma once

#include "platform/com/OleObject.h"
#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGePoint3d.h"

// The four corners of an OLE frame.
struct OleFrameCorners
{
    OdGePoint3d upperLeft, upperRight, lowerLeft, lowerRight;
};

// The frame's corners after its object went from `base` to `now` (in the
// object's own units): each side scaled by its dimension's ratio, the
// upper-left corner and the sides' directions kept. A base side that is not
// positive leaves the frame as it is.
OleFrameCorners RescaledOleFrame(const OleFrameCorners& frame, const SIZEL& base, const SIZEL& now);

// A drawing's side of an OLE frame whose object is edited in its server:
// when the server saves, the object's new data goes back into the frame
// entity, and the frame follows the object's change of extent.
class CZrOleClientSite : public CComObjectRootEx, public IOleClientSite
{
public:
    HRESULT InternalQueryInterface(const IID& iid, void** object);
    void FinalRelease();

    void SetObject(IOleObject* object, const OdDbObjectId& frameId);
    void SetExtent(int32_t width, int32_t height);
    SIZEL Extent() const { return m_extent; }

    HRESULT SaveObject() override;
    HRESULT GetMoniker(uint32_t assign, uint32_t which, IMoniker** moniker) override;
    HRESULT GetContainer(IOleContainer** container) override;
    HRESULT ShowObject() override { return S_OK; }
    HRESULT OnShowWindow(bool) override { return S_OK; }
    HRESULT RequestNewObjectLayout() override { return E_NOTIMPL; }

private:
    CComPtr<IOleObject> m_object;
    OdDbObjectId m_frameId;
    SIZEL m_extent;
};
