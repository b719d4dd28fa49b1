/*
 * Declares the two sides of OLE embedding as abstract interfaces, with the constants and the size
 * type their calls use. The container implements IOleClientSite and passes it to the object
 * through SetClientSite; it then drives the object through IOleObject, and the object calls back
 * through its site. Lifetime runs on the reference counts of IUnknown: the protected destructors
 * keep callers from deleting an object through either interface.
 */
#pragma once

#include "platform/com/OleData.h"

// Embedded objects and their containers' sites, with the standard verbs.

extern const IID IID_IOleObject;
extern const IID IID_IOleClientSite;

// Standard verbs are zero or negative, which leaves the positive numbers to verbs a class defines
// itself; DoVerb takes both kinds in the same signed argument.
inline constexpr int32_t OLEIVERB_PRIMARY = 0;
inline constexpr int32_t OLEIVERB_SHOW = -1;
inline constexpr int32_t OLEIVERB_OPEN = -2;
inline constexpr int32_t OLEIVERB_HIDE = -3;
// One of these goes to Close as its save option.
inline constexpr uint32_t OLECLOSE_SAVEIFDIRTY = 0;
inline constexpr uint32_t OLECLOSE_NOSAVE = 1;
inline constexpr uint32_t OLECLOSE_PROMPTSAVE = 2;
inline constexpr uint32_t OLEGETMONIKER_ONLYIFTHERE = 1;
inline constexpr uint32_t OLEWHICHMK_OBJFULL = 3;
inline constexpr uint32_t OLEMISC_CANLINKBYOLE1 = 0x20;

struct SIZEL
{
    int32_t cx = 0;
    int32_t cy = 0;
};

// Declared only, since the interfaces below use these types through pointers alone.
struct IMoniker;
struct IOleContainer;
struct IAdviseSink;
struct IEnumOLEVERB;
struct IEnumSTATDATA;
struct MSG;
struct RECT;
struct LOGPALETTE;

struct IOleClientSite : IUnknown
{
    virtual HRESULT SaveObject() = 0;
    virtual HRESULT GetMoniker(uint32_t assign, uint32_t which, IMoniker** moniker) = 0;
    virtual HRESULT GetContainer(IOleContainer** container) = 0;
    virtual HRESULT ShowObject() = 0;
    virtual HRESULT OnShowWindow(bool show) = 0;
    virtual HRESULT RequestNewObjectLayout() = 0;

protected:
    ~IOleClientSite() = default;
};

struct IOleObject : IUnknown
{
    virtual HRESULT SetClientSite(IOleClientSite* site) = 0;
    virtual HRESULT GetClientSite(IOleClientSite** site) = 0;
    virtual HRESULT SetHostNames(const char16_t* application, const char16_t* object) = 0;
    // Takes one of the OLECLOSE values, which decides what happens to unsaved changes.
    virtual HRESULT Close(uint32_t saveOption) = 0;
    virtual HRESULT SetMoniker(uint32_t which, IMoniker* moniker) = 0;
    virtual HRESULT GetMoniker(uint32_t assign, uint32_t which, IMoniker** moniker) = 0;
    virtual HRESULT InitFromData(IDataObject* data, bool creation, uint32_t reserved) = 0;
    virtual HRESULT GetClipboardData(uint32_t reserved, IDataObject** data) = 0;
    virtual HRESULT DoVerb(int32_t verb, MSG* message, IOleClientSite* activeSite, int32_t index, quintptr parent,
                           const RECT* rect) = 0;
    virtual HRESULT EnumVerbs(IEnumOLEVERB** verbs) = 0;
    virtual HRESULT Update() = 0;
    virtual HRESULT IsUpToDate() = 0;
    virtual HRESULT GetUserClassID(CLSID* clsid) = 0;
    // By OLE convention the text comes in task memory, which the caller frees with CoTaskMemFree.
    virtual HRESULT GetUserType(uint32_t form, char16_t** type) = 0;
    // OLE measures extents in hundredths of a millimetre, so 2540 is one inch.
    virtual HRESULT SetExtent(uint32_t aspect, SIZEL* size) = 0;
    virtual HRESULT GetExtent(uint32_t aspect, SIZEL* size) = 0;
    virtual HRESULT Advise(IAdviseSink* sink, uint32_t* cookie) = 0;
    virtual HRESULT Unadvise(uint32_t cookie) = 0;
    virtual HRESULT EnumAdvise(IEnumSTATDATA** advises) = 0;
    virtual HRESULT GetMiscStatus(uint32_t aspect, uint32_t* status) = 0;
    virtual HRESULT SetColorScheme(LOGPALETTE* palette) = 0;

protected:
    ~IOleObject() = default;
};
