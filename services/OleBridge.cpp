/*
 * Opens OLE objects that belong to drawing frames for editing, either loaded from stored bytes or
 * newly created from a class id. Both ways build a storage in memory, obtain an IOleObject and
 * finish in StartEditingInFrame, which ties the object to its frame and shows it. Failures come
 * back as HRESULTs, and the CComPtr holders release their interfaces on early returns.
 */
#include "services/OleBridge.h"

#include "automation/ole/CZrOleClientSite.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/OleObject.h"
#include "platform/com/OleStorage.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbOle2Frame.h"

#include <algorithm>
#include <array>

namespace {

// Every compound file starts with this signature and a 512-byte header.
constexpr std::array<std::uint8_t, 8> kCompoundFileSignature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::size_t kCompoundFileHeaderBytes = 512;

bool IsCompoundFile(const std::vector<std::uint8_t>& bytes)
{
    // The size test comes first, so std::equal never reads past the end of a short or empty
    // document.
    return bytes.size() >= kCompoundFileSignature.size() &&
           std::equal(kCompoundFileSignature.begin(), kCompoundFileSignature.end(), bytes.begin());
}

} // namespace

namespace {

// The container's side of editing an object in its frame: its names, a
// client site bound to the frame, the extent editing starts from, then the
// show verb.
HRESULT StartEditingInFrame(IOleObject* object, const OdDbObjectId& frameId, const QString& applicationName,
                            const QString& objectName, quintptr parentWindow)
{
    const std::u16string application = applicationName.toStdU16String(), name = objectName.toStdU16String();
    object->SetHostNames(application.c_str(), name.c_str());
    CComObject<CZrOleClientSite>* made = nullptr;
    HRESULT hr = CComObject<CZrOleClientSite>::CreateInstance(&made);
    if (FAILED(hr))
        return hr;
    // CreateInstance hands out an object without a reference, as in ATL. Holding it here gives it
    // an owner before other calls add and release references.
    CComPtr<IOleClientSite> site(made);
    // The site gets its frame and extent before the object learns of it, so it is ready when the
    // object first calls back.
    made->SetObject(object, frameId);
    SIZEL extent;
    object->GetExtent(DVASPECT_CONTENT, &extent);
    made->SetExtent(extent.cx, extent.cy);
    object->SetClientSite(site);
    return object->DoVerb(OLEIVERB_SHOW, nullptr, site, -1, parentWindow, nullptr);
}

} // namespace

HRESULT LoadOleObjectForEditing(const std::vector<std::uint8_t>& document, const OdDbObjectId& frameId,
                                const QString& applicationName, const QString& objectName, quintptr parentWindow)
{
    // Documents with the signature end here: 100 bytes cannot hold the header and give
    // STG_E_INVALIDHEADER, while 512 or more give REGDB_E_CLASSNOTREG. Only other bytes go on to
    // the storage and OleLoad.
    if (IsCompoundFile(document))
        return document.size() < kCompoundFileHeaderBytes ? STG_E_INVALIDHEADER : REGDB_E_CLASSNOTREG;
    CComPtr<ILockBytes> bytes;
    // This QByteArray constructor copies the data, so the storage does not write into the caller's
    // vector.
    HRESULT hr = CreateILockBytesOnHGlobal(
        QByteArray(reinterpret_cast<const char*>(document.data()), qsizetype(document.size())), false, &bytes);
    if (FAILED(hr))
        return hr;
    CComPtr<IStorage> storage;
    hr = StgOpenStorageOnILockBytes(bytes, nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage);
    if (FAILED(hr))
        return hr;
    CComPtr<IOleObject> object;
    hr = OleLoad(storage, IID_IOleObject, nullptr, reinterpret_cast<void**>(&object));
    if (FAILED(hr))
        return hr;
    return StartEditingInFrame(object, frameId, applicationName, objectName, parentWindow);
}

// Creates the object in its server, saves its initial state into a storage in memory, writes those
// bytes to the frame and only then starts editing.
HRESULT CreateOleObjectForEditing(const CLSID& clsid, const OdDbObjectId& frameId, const QString& applicationName,
                                  const QString& objectName, quintptr parentWindow)
{
    CComPtr<IOleObject> object;
    HRESULT hr =
        CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IOleObject, reinterpret_cast<void**>(&object));
    if (FAILED(hr))
        return hr;
    CComPtr<IPersistStorage> persist;
    hr = object->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&persist));
    // A success code with a null interface counts as a failure too and becomes E_NOINTERFACE. The
    // object is closed because its server has already created it.
    if (FAILED(hr) || !persist) {
        object->Close(OLECLOSE_NOSAVE);
        return FAILED(hr) ? hr : E_NOINTERFACE;
    }
    CComPtr<ILockBytes> bytes;
    // From here on each step runs only while hr is a success, so the single check further down
    // closes the object for whichever step failed.
    hr = CreateILockBytesOnHGlobal(QByteArray(), true, &bytes);
    CComPtr<IStorage> storage;
    if (SUCCEEDED(hr))
        hr = StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage);
    if (SUCCEEDED(hr))
        hr = persist->InitNew(storage);
    // The frame holds the new drawing from the start, so it can be opened
    // again even when the user never saves.
    if (SUCCEEDED(hr))
        hr = OleSave(persist, storage, true);
    QByteArray document;
    if (SUCCEEDED(hr)) {
        // The commit must come before the bytes are read, so that they contain the saved state.
        // SaveCompleted ends the save that OleSave began; null tells the object to keep its
        // current storage.
        storage->Commit(STGC_DEFAULT);
        persist->SaveCompleted(nullptr);
        hr = GetBytesFromILockBytes(bytes, &document);
    }
    OdDbOle2FramePtr frame;
    if (SUCCEEDED(hr)) {
        // An id that cannot be opened for writing and one that names another kind of object both
        // end as a null frame, reported as E_INVALIDARG.
        try {
            frame = OdDbOle2Frame::cast(frameId.openObject(OdDb::kForWrite));
        } catch (const OdError&) {
            frame = OdDbOle2FramePtr();
        }
        if (frame.isNull())
            hr = E_INVALIDARG;
    }
    if (FAILED(hr)) {
        // Nothing was opened: the object leaves the server's list again.
        object->Close(OLECLOSE_NOSAVE);
        return hr;
    }
    frame->setCompoundDocument(std::vector<std::uint8_t>(document.begin(), document.end()));
    // Lets go of the frame opened for writing before editing starts, because the client site is
    // bound to the same frame id.
    frame.release();
    return StartEditingInFrame(object, frameId, applicationName, objectName, parentWindow);
}
