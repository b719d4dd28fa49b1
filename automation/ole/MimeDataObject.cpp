/*
 * Presents mime entries as a COM data object. A clipboard format is turned into its registered
 * name, and that name is looked up among the entries; QueryGetData makes this check for GetData as
 * well, so both accept the same requests.
 */
#include "automation/ole/MimeDataObject.h"

#include <QMimeData>

#include <atomic>
#include <cstring>

namespace {

class MimeDataObject final : public RefCounted<ReadOnlyDataObject>
{
public:
    explicit MimeDataObject(const QMimeData* mime) : m_mime(mime) {}

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return HandOutInterface<IDataObject>(this, {IID_IDataObject}, iid, object);
    }

    HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) override
    {
        if (!format || !medium)
            return E_INVALIDARG;
        const HRESULT found = QueryGetData(format);
        if (found != S_OK)
            return found;
        const QByteArray bytes = m_mime->data(EntryName(format->cfFormat));
        // Global memory wins when the request allows both media.
        if (format->tymed & TYMED_HGLOBAL) {
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size_t(bytes.size()));
            if (!block)
                return E_OUTOFMEMORY;
            if (!bytes.isEmpty())
                std::memcpy(GlobalLock(block), bytes.constData(), size_t(bytes.size()));
            GlobalUnlock(block);
            medium->tymed = TYMED_HGLOBAL;
            medium->hGlobal = block;
            // With no release object named, the receiver's ReleaseStgMedium frees the block
            // itself.
            medium->pUnkForRelease = nullptr;
            return S_OK;
        }
        CComPtr<IStorage> scratch;
        HRESULT hr = StgCreateDocfile(nullptr, STGM_CREATE | STGM_READWRITE | STGM_DELETEONRELEASE, 0, &scratch);
        CComPtr<IStream> stream;
        if (SUCCEEDED(hr))
            hr = scratch->CreateStream(u"Data", STGM_CREATE | STGM_READWRITE, &stream);
        if (SUCCEEDED(hr))
            hr = stream->Write(bytes.constData(), uint32_t(bytes.size()), nullptr);
        if (FAILED(hr))
            return hr;
        medium->tymed = TYMED_ISTREAM;
        // Detach passes the stream's reference to the medium, so the smart pointer does not
        // release it on return.
        medium->pstm = stream.Detach();
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT QueryGetData(const FORMATETC* format) override
    {
        if (!format)
            return E_INVALIDARG;
        const QString name = EntryName(format->cfFormat);
        // Predefined formats such as CF_TEXT have no registered name and end here with an empty
        // one.
        if (name.isEmpty() || !m_mime || !m_mime->hasFormat(name))
            return DV_E_FORMATETC;
        // One shared bit is enough: a request for a stream or a metafile passes because of the
        // stream. Aspect and index are not looked at.
        return format->tymed & (TYMED_HGLOBAL | TYMED_ISTREAM) ? S_OK : DV_E_FORMATETC;
    }
    HRESULT GetCanonicalFormatEtc(const FORMATETC*, FORMATETC*) override { return DATA_S_SAMEFORMATETC; }

private:
    ~MimeDataObject() = default;

    static QString EntryName(CLIPFORMAT format)
    {
        QString name;
        GetClipboardFormatNameW(format, &name, 256);
        return name;
    }

    const QMimeData* m_mime;
};

} // namespace

IDataObject* NewMimeDataObject(const QMimeData* mime)
{
    return new MimeDataObject(mime);
}
