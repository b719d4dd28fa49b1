#include "services/OleBridge.h"

#include "automation/ole/CZrOleClientSite.h"
#include "platform/com/OleObject.h"

#include <algorithm>
#include <array>

namespace {

// Every compound file starts with this signature and a 512-byte header.
constexpr std::array<std::uint8_t, 8> kCompoundFileSignature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::size_t kCompoundFileHeaderBytes = 512;

bool IsCompoundFile(const std::vector<std::uint8_t>& bytes)
{
    return bytes.size() >= kCompoundFileSignature.size()
           && std::equal(kCompoundFileSignature.begin(), kCompoundFileSignature.end(), bytes.begin());
}

} // namespace

HRESULT LoadOleObjectForEditing(const std::vector<std::uint8_t>& document, const OdDbObjectId& frameId,
                                const QString& applicationName, const QString& objectName, quintptr parentWindow)
{
    if (IsCompoundFile(document))
        return document.size() < kCompoundFileHeaderBytes ? STG_E_INVALIDHEADER : REGDB_E_CLASSNOTREG;
    CComPtr<ILockBytes> bytes;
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
    const std::u16string application = applicationName.toStdU16String(), name = objectName.toStdU16String();
    object->SetHostNames(application.c_str(), name.c_str());
    CComObject<CZrOleClientSite>* made = nullptr;
    hr = CComObject<CZrOleClientSite>::CreateInstance(&made);
    if (FAILED(hr))
        return hr;
    CComPtr<IOleClientSite> site(made);
    made->SetObject(object, frameId);
    SIZEL extent;
    object->GetExtent(DVASPECT_CONTENT, &extent);
    made->SetExtent(extent.cx, extent.cy);
    object->SetClientSite(site);
    return object->DoVerb(OLEIVERB_SHOW, nullptr, site, -1, parentWindow, nullptr);
}
