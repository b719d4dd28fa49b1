#pragma once

#include "platform/com/OleStorage.h"

#include <QByteArray>
#include <QString>

// Data transfer in memory: format descriptions, storage media, byte blocks
// standing for global memory, metafile handles that own their bytes, and the
// clipboard's registered format names.

extern const IID IID_IDataObject;

inline constexpr HRESULT DV_E_FORMATETC = HRESULT(0x80040064u);
inline constexpr HRESULT DATA_S_SAMEFORMATETC = HRESULT(0x00040130);
inline constexpr HRESULT OLE_E_BLANK = HRESULT(0x80040007u);

using CLIPFORMAT = uint16_t;
inline constexpr CLIPFORMAT CF_TEXT = 1;
inline constexpr CLIPFORMAT CF_BITMAP = 2;
inline constexpr CLIPFORMAT CF_METAFILEPICT = 3;
inline constexpr CLIPFORMAT CF_ENHMETAFILE = 14;

inline constexpr uint32_t TYMED_NULL = 0;
inline constexpr uint32_t TYMED_HGLOBAL = 1;
inline constexpr uint32_t TYMED_ISTREAM = 4;
inline constexpr uint32_t TYMED_ISTORAGE = 8;
inline constexpr uint32_t TYMED_GDI = 16;
inline constexpr uint32_t TYMED_MFPICT = 32;
inline constexpr uint32_t TYMED_ENHMF = 64;
inline constexpr uint32_t DVASPECT_CONTENT = 1;
inline constexpr uint32_t DVASPECT_ICON = 4;
inline constexpr int32_t MM_ANISOTROPIC = 8;

// A block of bytes standing for global memory; the handle owns it.
struct GlobalBlock;
using HGLOBAL = GlobalBlock*;
inline constexpr uint32_t GMEM_MOVEABLE = 0x2;
inline constexpr uint32_t GMEM_SHARE = 0x2000;
HGLOBAL GlobalAlloc(uint32_t flags, size_t size);
void* GlobalLock(HGLOBAL block);
bool GlobalUnlock(HGLOBAL block);
size_t GlobalSize(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block); // null on success, as Windows answers

// Metafiles: handles that own the metafile's bytes.
struct MetafileHandle;
using HENHMETAFILE = MetafileHandle*;
using HMETAFILE = MetafileHandle*;
HENHMETAFILE SetEnhMetaFileBits(uint32_t size, const uint8_t* bits);
uint32_t GetEnhMetaFileBits(HENHMETAFILE metafile, uint32_t size, uint8_t* bits);
bool DeleteEnhMetaFile(HENHMETAFILE metafile);
HMETAFILE SetMetaFileBitsEx(uint32_t size, const uint8_t* bits);
uint32_t GetMetaFileBitsEx(HMETAFILE metafile, uint32_t size, uint8_t* bits);
bool DeleteMetaFile(HMETAFILE metafile);

struct METAFILEPICT
{
    int32_t mm = 0;
    int32_t xExt = 0;
    int32_t yExt = 0;
    HMETAFILE hMF = nullptr;
};

struct DVTARGETDEVICE;
struct FORMATETC
{
    CLIPFORMAT cfFormat = 0;
    DVTARGETDEVICE* ptd = nullptr;
    uint32_t dwAspect = DVASPECT_CONTENT;
    int32_t lindex = -1;
    uint32_t tymed = TYMED_NULL;
};

struct STGMEDIUM
{
    uint32_t tymed = TYMED_NULL;
    union
    {
        HGLOBAL hGlobal;
        HENHMETAFILE hEnhMetaFile;
        IStream* pstm;
        IStorage* pstg;
        void* hBitmap;
    };
    IUnknown* pUnkForRelease = nullptr;
    STGMEDIUM() : hGlobal(nullptr) {}
};

// Frees what the medium holds (a METAFILEPICT block frees its metafile too).
void ReleaseStgMedium(STGMEDIUM* medium);

struct IAdviseSink;
struct IEnumFORMATETC;
struct IEnumSTATDATA;

struct IDataObject : IUnknown
{
    virtual HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) = 0;
    virtual HRESULT GetDataHere(const FORMATETC* format, STGMEDIUM* medium) = 0;
    virtual HRESULT QueryGetData(const FORMATETC* format) = 0;
    virtual HRESULT GetCanonicalFormatEtc(const FORMATETC* in, FORMATETC* out) = 0;
    virtual HRESULT SetData(const FORMATETC* format, STGMEDIUM* medium, bool release) = 0;
    virtual HRESULT EnumFormatEtc(uint32_t direction, IEnumFORMATETC** formats) = 0;
    virtual HRESULT DAdvise(const FORMATETC* format, uint32_t flags, IAdviseSink* sink, uint32_t* cookie) = 0;
    virtual HRESULT DUnadvise(uint32_t cookie) = 0;
    virtual HRESULT EnumDAdvise(IEnumSTATDATA** advises) = 0;

protected:
    ~IDataObject() = default;
};

// A data object that only gives its data: it renders into no medium of the
// caller's, takes no data, lists no formats and keeps no advise sinks.
struct ReadOnlyDataObject : IDataObject
{
    HRESULT GetDataHere(const FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT SetData(const FORMATETC*, STGMEDIUM*, bool) override { return E_NOTIMPL; }
    HRESULT EnumFormatEtc(uint32_t, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT DAdvise(const FORMATETC*, uint32_t, IAdviseSink*, uint32_t*) override { return E_NOTIMPL; }
    HRESULT DUnadvise(uint32_t) override { return E_NOTIMPL; }
    HRESULT EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

protected:
    ~ReadOnlyDataObject() = default;
};

// Registered clipboard formats: numbers from 0xC000 in the order names are
// first registered; the same name (letter case ignored, as the system does)
// gives the same number.
CLIPFORMAT RegisterClipboardFormatW(const QString& name);
// The registered name of a format; 0 and an empty name for a predefined or
// unknown one.
int GetClipboardFormatNameW(CLIPFORMAT format, QString* name, int maxCount);
