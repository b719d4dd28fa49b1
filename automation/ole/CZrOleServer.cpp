/*
 * Serves the embedded-drawing class to COM and keeps track of the objects made for it.
 * RegisterZrOleServer stores one server in a process-wide record; client requests then arrive at
 * CreateInstance, which lists each object it hands out under a reference of the server's own. An
 * object leaves the list through RemoveObject, as when its document is destroyed, or through
 * ReleaseAll at shutdown. FillClipboardData works beside that list: it makes a short-lived object,
 * saves it into a storage held by EmbedSourceTable and copies its pictures as bytes.
 * RevokeZrOleServer has to flush the clipboard before the converter and the storages go.
 */
#include "automation/ole/CZrOleServer.h"

#include "automation/ole/CZrOleMime.h"
#include "automation/ole/CZrOleObject.h"
#include "automation/ole/EmbedSourceTable.h"
#include "platform/com/ClipboardFormatNames.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/OleRegistration.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>

namespace {

// The one registration of the process: its cookie and the server it holds.
struct OleServerRegistration
{
    uint32_t cookie = 0;
    // A plain pointer that takes no reference; being non-null is what marks the class as
    // registered.
    CZrOleServer* server = nullptr;
};

OleServerRegistration& Registration()
{
    static OleServerRegistration registration;
    return registration;
}

CZrDocumentManager* ServerDocumentManager()
{
    CZrSystemServices* services = GetZrSystemServices();
    return services ? services->GetDocumentManager() : nullptr;
}

// What an installation records of the class: the verb containers list, and
// the status containers read before they embed or copy one.
void RecordClassEntries()
{
    OleRegSetVerbs(CLSID_ZrEmbeddedDrawing,
                   {OLEVERB{OLEIVERB_PRIMARY, QStringLiteral("&Edit"), 0, OLEVERBATTRIB_ONCONTAINERMENU}});
    OleRegSetMiscStatus(CLSID_ZrEmbeddedDrawing, DVASPECT_CONTENT, OLEMISC_CANLINKBYOLE1);
}

} // namespace

CZrOleServer::CZrOleServer() = default;

CZrOleServer::~CZrOleServer() = default;

HRESULT CZrOleServer::QueryInterface(const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // Both accepted interfaces get the same IClassFactory pointer, which keeps the IUnknown
    // identity stable although the class has a second base.
    if (iid != IID_IUnknown && iid != IID_IClassFactory)
        return E_NOINTERFACE;
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
}

uint32_t CZrOleServer::AddRef()
{
    std::lock_guard<std::mutex> lock(m_countLock);
    return ++m_refs;
}

uint32_t CZrOleServer::Release()
{
    uint32_t left;
    {
        // The block ends the lock before `delete this`, since the mutex is a member and must not
        // be destroyed while held. `left` carries the count out because m_refs may no longer exist
        // by then.
        std::lock_guard<std::mutex> lock(m_countLock);
        left = --m_refs;
    }
    if (left == 0)
        delete this;
    return left;
}

HRESULT CZrOleServer::CreateInstance(IUnknown* outer, const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // An embedded drawing is never part of another object.
    if (outer)
        return CLASS_E_NOAGGREGATION;
    CComObject<CZrOleObject>* made = nullptr;
    const HRESULT created = CComObject<CZrOleObject>::CreateInstance(&made);
    if (FAILED(created))
        return created;
    // This first reference is the server's and stays with the list entry. QueryInterface adds a
    // second one for the caller, so the object outlives the client's last Release until the server
    // drops it too.
    made->AddRef();
    const HRESULT hr = made->QueryInterface(iid, object);
    if (FAILED(hr)) {
        // Nobody can reach an object that answered nothing: it is not listed.
        made->Release();
        return hr;
    }
    m_objects.push_back(made);
    made->AttachEditorReactor();
    return hr;
}

void CZrOleServer::Initialize()
{
    // Without a document manager the server still works, but no document's end reaches it; the
    // converter is made either way.
    if (CZrDocumentManager* manager = ServerDocumentManager())
        manager->AddReactor(this);
    m_converter = std::make_unique<CZrOleMime>();
}

void CZrOleServer::ReleaseAll()
{
    if (CZrDocumentManager* manager = ServerDocumentManager())
        manager->RemoveReactor(this);
    // The list is emptied before any object is touched, so a RemoveObject call arriving during the
    // loop finds nothing and cannot give up the same reference twice.
    const std::vector<CZrOleObject*> listed = std::move(m_objects);
    m_objects.clear();
    for (CZrOleObject* object : listed) {
        // A client may still hold the object after the Release below, so it is first cut off from
        // the editor and the drawing.
        object->DetachEditorReactor();
        object->SetDatabase(nullptr);
        static_cast<IOleObject*>(object)->Release();
    }
    m_converter.reset();
}

void CZrOleServer::RemoveObject(CZrOleObject* object)
{
    if (!object)
        return;
    // Detaching comes before the search and so applies to an unlisted object too. Only a listed
    // one gives up a reference, which makes a repeated call harmless to the count.
    object->DetachEditorReactor();
    object->SetDatabase(nullptr);
    const auto found = std::find(m_objects.begin(), m_objects.end(), object);
    if (found == m_objects.end())
        return;
    m_objects.erase(found);
    // This may be the last reference: a caller that goes on using `object` must hold its own.
    static_cast<IOleObject*>(object)->Release();
}

CZrOleObject* CZrOleServer::FindObject(CZrDatabase* database) const
{
    // Objects cut off from their drawing stay without a database, so a null search could otherwise
    // match one of them.
    if (!database)
        return nullptr;
    for (CZrOleObject* object : m_objects)
        if (object->GetDatabase() == database)
            return object;
    return nullptr;
}

void CZrOleServer::DocumentToBeDestroyed(CZrDocument* document)
{
    if (!document)
        return;
    // The lookup goes by database and therefore has to come before SetDatabase(nullptr).
    CZrOleObject* object = FindObject(CZrDatabase::cast(document->GetZrDatabase().get()).get());
    if (!object)
        return;
    // Holds the object through Close and RemoveObject, whichever of them drops the other
    // references.
    CComPtr<IOleObject> keep(static_cast<IOleObject*>(object));
    // Cleared first, so that Close does not close this document a second time.
    object->SetDatabase(nullptr);
    object->Close(OLECLOSE_NOSAVE);
    RemoveObject(object);
}

bool CZrOleServer::FillClipboardData(QMimeData* mime, OdSmartPtr<CZrDatabase> database, int width, int height)
{
    if (!mime || database.isNull())
        return false;
    CComObject<CZrOleObject>* made = nullptr;
    if (FAILED(CComObject<CZrOleObject>::CreateInstance(&made)))
        return false;
    // Sole owner of the temporary object, which never enters m_objects; each early return below
    // frees it.
    CComPtr<IOleObject> object(made);
    made->SetDatabase(database.get());
    made->SetPictureSize(width, height);

    CComPtr<IStorage> storage;
    // The storage is deleted with its last reference, so after this function it lives only as long
    // as EmbedSourceTable holds it.
    if (FAILED(StgCreateDocfile(nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE, 0,
                                &storage)))
        return false;
    storage->SetClass(CLSID_ZrEmbeddedDrawing);
    // A failed save returns before the table is cleared, leaving the previous copy's storage
    // reachable and `mime` untouched.
    if (FAILED(OleSave(static_cast<IPersistStorage*>(made), storage, false)))
        return false;

    namespace Names = ClipboardFormatNames;
    // Only the newest copy's storage stays reachable; the entry carries a
    // token of this process, never an address.
    EmbedSourceTable::Clear();
    mime->setData(Names::EmbedSource(), EmbedSourceTable::Hold(storage));

    ObjectDescriptor descriptor;
    descriptor.clsid = CLSID_ZrEmbeddedDrawing;
    descriptor.drawAspect = DVASPECT_CONTENT;
    // The same status as RecordClassEntries records, so a container reads one answer from the
    // clipboard and the registration.
    descriptor.status = OLEMISC_CANLINKBYOLE1;
    descriptor.fullUserTypeName = EmbeddedDrawingProgId();
    descriptor.sourceOfCopy = EmbeddedDrawingProgId();
    mime->setData(Names::ObjectDescriptor(), ObjectDescriptorBytes(descriptor));

    FORMATETC format;
    format.cfFormat = CF_ENHMETAFILE;
    format.tymed = TYMED_ENHMF;
    STGMEDIUM medium;
    made->GetData(&format, &medium);
    // The temporary object can go now: the medium keeps the metafile until ReleaseStgMedium, which
    // must therefore follow both byte copies.
    object.Reset();

    HENHMETAFILE metafile = medium.tymed == TYMED_ENHMF ? medium.hEnhMetaFile : nullptr;
    QByteArray windows;
    // The first call only asks for the size. When that is 0 the entry is still set, with no bytes.
    if (const uint32_t size = GetWinMetaFileBits(metafile, 0, nullptr, MM_ANISOTROPIC, nullptr)) {
        windows.resize(qsizetype(size));
        GetWinMetaFileBits(metafile, size, reinterpret_cast<uint8_t*>(windows.data()), MM_ANISOTROPIC, nullptr);
    }
    mime->setData(Names::WindowsMetafile(), windows);

    bool complete = true;
    QByteArray enhanced;
    if (const uint32_t size = GetEnhMetaFileBits(metafile, 0, nullptr)) {
        // One extra byte holds a closing zero: a picture of 1000 bytes gives an entry of 1001,
        // with the zero at index 1000.
        enhanced.resize(qsizetype(size) + 1);
        if (GetEnhMetaFileBits(metafile, size, reinterpret_cast<uint8_t*>(enhanced.data())) == size) {
            enhanced[qsizetype(size)] = '\0';
            mime->setData(Names::EnhancedMetafile(), enhanced);
        } else {
            // Only a short copy counts as failure. The three entries set earlier stay on `mime`,
            // while a size of 0 gives an empty entry and still returns true.
            complete = false;
        }
    } else {
        mime->setData(Names::EnhancedMetafile(), QByteArray());
    }
    ReleaseStgMedium(&medium);
    return complete;
}

// ---------------------------------------------------------------- registration

CZrOleServer* RegisterZrOleServer()
{
    OleServerRegistration& registration = Registration();
    // A repeated call returns the existing server and registers nothing again.
    if (registration.server)
        return registration.server;
    auto* server = new CZrOleServer;
    uint32_t cookie = 0;
    if (FAILED(CoRegisterClassObject(CLSID_ZrEmbeddedDrawing, static_cast<IClassFactory*>(server), CLSCTX_LOCAL_SERVER,
                                     REGCLS_MULTIPLEUSE, &cookie))) {
        delete server;
        return nullptr;
    }
    RecordClassEntries();
    server->Initialize();
    // The record is filled last, so GetRegisteredOleServer answers null until Initialize has
    // finished.
    registration.cookie = cookie;
    registration.server = server;
    return server;
}

void RevokeZrOleServer()
{
    // Whatever this program still owns on the clipboard is rendered into it
    // while the converter is there.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QClipboard* clipboard = application->clipboard(); clipboard && clipboard->mimeData(QClipboard::Clipboard)) {
            QEvent flush(QEvent::Clipboard);
            // sendEvent returns only after delivery; a posted event could arrive when the
            // converter and the held storages are already gone.
            QCoreApplication::sendEvent(clipboard, &flush);
        }
    OleServerRegistration& registration = Registration();
    if (!registration.server)
        return;
    registration.server->ReleaseAll();
    EmbedSourceTable::Clear();
    // The cookie is saved because the next line resets the record. That reset comes before the
    // revocation, which can drop the server's last reference and delete it, so no stale pointer is
    // left to hand out.
    const uint32_t cookie = registration.cookie;
    registration = OleServerRegistration{};
    CoRevokeClassObject(cookie);
    OleRegRemoveClass(CLSID_ZrEmbeddedDrawing);
}

CZrOleServer* GetRegisteredOleServer()
{
    return Registration().server;
}
