#pragma once

#include "platform/com/OleObject.h"

#include <QByteArray>
#include <QString>

// What an embedded object shows its container: the view interface, the
// object descriptor that travels beside it on the clipboard, the task memory
// its texts come in, and the conversion between the two metafile forms.

extern const IID IID_IViewObject;
extern const IID IID_IViewObject2;

// Memory handed across an interface and freed by the receiver.
void* CoTaskMemAlloc(size_t size);
void CoTaskMemFree(void* block);

// The "Windows Metafile" form of an enhanced metafile's bits, in the mapping
// mode given; without a reference device (the only kind here). Both forms
// hold the same recorded picture here, so the bits are the same; 0 for a null
// metafile. With `bits` null answers the size.
uint32_t GetWinMetaFileBits(HENHMETAFILE metafile, uint32_t size, uint8_t* bits, int32_t mapMode, void* referenceDc);

// OBJECTDESCRIPTOR as published, numbers little-endian: cbSize, clsid,
// dwDrawAspect, sizel, pointl, dwStatus, the offsets of the full user type
// name and of the source of the copy, then both texts in UTF-16 with a
// terminating zero.
struct ObjectDescriptor
{
    CLSID clsid;
    uint32_t drawAspect = 1;
    int32_t width = 0, height = 0;
    int32_t x = 0, y = 0;
    uint32_t status = 0;
    QString fullUserTypeName;
    QString sourceOfCopy;
};
QByteArray ObjectDescriptorBytes(const ObjectDescriptor& descriptor);

struct IViewObject : IUnknown
{
    // Drawing arguments of the system's form are not used by any object
    // here; the picture goes through IDataObject.
    virtual HRESULT Draw(uint32_t aspect, int32_t index, void* aspectInfo, DVTARGETDEVICE* target, void* targetDc,
                         void* drawDc, const RECT* bounds, const RECT* window, void* callback,
                         quintptr callbackArgument) = 0;
    virtual HRESULT GetColorSet(uint32_t aspect, int32_t index, void* aspectInfo, DVTARGETDEVICE* target,
                                void* targetDc, LOGPALETTE** colours) = 0;
    virtual HRESULT Freeze(uint32_t aspect, int32_t index, void* aspectInfo, uint32_t* freeze) = 0;
    virtual HRESULT Unfreeze(uint32_t freeze) = 0;
    virtual HRESULT SetAdvise(uint32_t aspects, uint32_t flags, IAdviseSink* sink) = 0;
    virtual HRESULT GetAdvise(uint32_t* aspects, uint32_t* flags, IAdviseSink** sink) = 0;

protected:
    ~IViewObject() = default;
};

struct IViewObject2 : IViewObject
{
    virtual HRESULT GetExtent(uint32_t aspect, int32_t index, DVTARGETDEVICE* target, SIZEL* size) = 0;

protected:
    ~IViewObject2() = default;
};
