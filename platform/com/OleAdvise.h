#pragma once

#include "platform/com/OleObject.h"

#include <map>

// Advise sinks and the holders that keep an object's connections to them.
// A holder gives every connection its own cookie; ending one cookie ends only
// that connection.

extern const IID IID_IAdviseSink;
extern const IID IID_IOleAdviseHolder;
extern const IID IID_IDataAdviseHolder;

inline constexpr HRESULT OLE_E_NOCONNECTION = HRESULT(0x80040004u);
inline constexpr uint32_t ADVF_NODATA = 1;

struct IAdviseSink : IUnknown
{
    virtual void OnDataChange(const FORMATETC* format, STGMEDIUM* medium) = 0;
    virtual void OnViewChange(uint32_t aspect, int32_t index) = 0;
    virtual void OnRename(IMoniker* moniker) = 0;
    virtual void OnSave() = 0;
    virtual void OnClose() = 0;

protected:
    ~IAdviseSink() = default;
};

struct IOleAdviseHolder : IUnknown
{
    virtual HRESULT Advise(IAdviseSink* sink, uint32_t* cookie) = 0;
    virtual HRESULT Unadvise(uint32_t cookie) = 0;
    virtual HRESULT SendOnRename(IMoniker* moniker) = 0;
    virtual HRESULT SendOnSave() = 0;
    virtual HRESULT SendOnClose() = 0;
    // How many connections are open (a count the system's holder keeps too).
    virtual size_t ConnectionCount() const = 0;

protected:
    ~IOleAdviseHolder() = default;
};

// One data connection as the holder keeps it.
struct DataConnection
{
    FORMATETC format;
    uint32_t flags = 0;
    CComPtr<IAdviseSink> sink;
};

struct IDataAdviseHolder : IUnknown
{
    virtual HRESULT Advise(IDataObject* data, const FORMATETC* format, uint32_t flags, IAdviseSink* sink,
                           uint32_t* cookie) = 0;
    virtual HRESULT Unadvise(uint32_t cookie) = 0;
    // Each sink gets the data in its format, or no data when it asked for none.
    virtual HRESULT SendOnDataChange(IDataObject* data, uint32_t reserved, uint32_t flags) = 0;
    virtual std::map<uint32_t, DataConnection> Connections() const = 0;

protected:
    ~IDataAdviseHolder() = default;
};

HRESULT CreateOleAdviseHolder(IOleAdviseHolder** holder);
HRESULT CreateDataAdviseHolder(IDataAdviseHolder** holder);
