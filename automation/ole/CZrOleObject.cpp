/*
 * Runs one embedded drawing for its container: verbs open it in a document window, saves go back
 * through the client site, and advise holders inform listeners. DoVerb uses OpenDocument, which
 * replaces m_database with the new document's database; FindDocument later leads from that
 * database to the window for titles, extent and closing. A user's save arrives in two steps:
 * saveComplete marks it pending, then commandEnded asks the site to store the object. Close has to
 * save before it detaches the reactor, closes the document and drops the site.
 */
#include "automation/ole/CZrOleObject.h"

#include "automation/ole/CZrOleServer.h"
#include "platform/com/OleRegistration.h"
#include "platform/drawing/OdEdCommand.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdEditorImpl.h"
#include "platform/export/CZrExport.h"
#include "platform/export/CZrExportWMFDevice.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrFileData.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/resources/CZrResources.h"

#include <QWidget>

#include <cstring>

const CLSID CLSID_ZrEmbeddedDrawing = GUID::Parse("{9E2EDC8E-81B3-4216-A4CE-17792193F738}");

QString EmbeddedDrawingProgId()
{
    return QStringLiteral("ORVELQT.Document");
}

namespace {

CZrDocumentManager* DocumentManager()
{
    CZrSystemServices* services = GetZrSystemServices();
    return services ? services->GetDocumentManager() : nullptr;
}

// Turns pixels into hundredths of a millimetre, 2540 to the inch. Adding half of perInch rounds to
// nearest: 100 pixels at 96 per inch give (254000 + 48) / 96 = 2646, where plain division would
// give 2645. The 64-bit product keeps widths above 845465 pixels from overflowing, and a
// resolution of zero or less yields 0.
int32_t HimetricOf(int32_t pixels, int32_t perInch)
{
    return perInch > 0 ? int32_t((int64_t(2540) * pixels + perInch / 2) / perInch) : 0;
}

// Uses the COM task allocator because the caller of GetUserType frees the string through it. "AB"
// takes 2 * 2 + 2 = 6 bytes, an empty text just the 2 of its terminator.
char16_t* CopyToTaskMemString(const QString& text)
{
    const size_t bytes = size_t(text.size()) * 2 + 2;
    auto* copy = static_cast<char16_t*>(CoTaskMemAlloc(bytes));
    if (!copy)
        return nullptr;
    std::memcpy(copy, text.utf16(), size_t(text.size()) * 2);
    copy[text.size()] = 0;
    return copy;
}

} // namespace

CZrOleObject::CZrOleObject() = default;

CZrOleObject::~CZrOleObject()
{
    DetachEditorReactor();
    DeleteTempFile();
}

// Each interface is a base with its own address, so the cast has to name it exactly. IUnknown goes
// through IOleObject because COM compares IUnknown pointers to tell whether two interfaces belong
// to one object.
HRESULT CZrOleObject::InternalQueryInterface(const IID& iid, void** object)
{
    if (iid == IID_IUnknown || iid == IID_IOleObject)
        *object = static_cast<IOleObject*>(this);
    else if (iid == IID_IViewObject2)
        *object = static_cast<IViewObject2*>(this);
    else if (iid == IID_IDataObject)
        *object = static_cast<IDataObject*>(this);
    else if (iid == IID_IPersistStorage)
        *object = static_cast<IPersistStorage*>(this);
    else
        return E_NOINTERFACE;
    return S_OK;
}

void CZrOleObject::FinalRelease()
{
    m_site.Reset();
    m_adviseHolder.Reset();
    m_dataAdviseHolder.Reset();
    m_storage.Reset();
}

// ---------------------------------------------------------------- own operations

void CZrOleObject::AttachEditorReactor()
{
    // Keeps the object from being registered twice. The flag is set at the end, so an attempt made
    // before the editor exists can be repeated later.
    if (m_reactorAttached)
        return;
    OdEditorPtr editor = odedEditor();
    if (editor.isNull())
        return;
    editor->addReactor(static_cast<OdEditorReactor*>(this));
    if (OdEdCommandStack* stack = odedRegCmds())
        stack->addReactor(this);
    m_reactorAttached = true;
}

void CZrOleObject::DetachEditorReactor()
{
    if (!m_reactorAttached)
        return;
    if (OdEdCommandStack* stack = odedRegCmds())
        stack->removeReactor(this);
    if (OdEditorPtr editor = odedEditor())
        editor->removeReactor(static_cast<OdEditorReactor*>(this));
    m_reactorAttached = false;
}

void CZrOleObject::SetDatabase(CZrDatabase* database)
{
    m_database = OdSmartPtr<CZrDatabase>(database);
}

void CZrOleObject::SetPictureSize(int32_t width, int32_t height)
{
    m_pictureWidth = width;
    m_pictureHeight = height;
}

CZrDocument* CZrOleObject::FindDocument() const
{
    CZrDocumentManager* manager = DocumentManager();
    if (!manager || m_database.isNull())
        return nullptr;
    return manager->GetDocumentByDatabase(m_database.get());
}

QString CZrOleObject::GetDisplayName() const
{
    if (m_containerObject.isEmpty())
        return m_baseName;
    return m_baseName + QStringLiteral(" in ") + m_containerObject;
}

// Takes the database as an argument because LoadDrawing calls it before m_database is set. The
// display name and the empty file type replace what the database kept from the file it was read
// from.
void CZrOleObject::ResetFileData(CZrDatabase* database) const
{
    CZrFileData* file = database ? database->GetFileData() : nullptr;
    if (!file)
        return;
    file->SetSaveAsFlag(false);
    file->SetFileName(CZrString(GetDisplayName()));
    file->SetFileType(CZrFileData::kNone);
    file->SetReadOnly(false);
}

void CZrOleObject::UpdateTitle()
{
    if (m_database.isNull())
        return;
    ResetFileData(m_database.get());
    if (CZrDocument* document = FindDocument()) {
        // A save answered with Enter goes to the file that stands for the
        // embedded drawing, which the container then reads back.
        if (!m_tempPath.isEmpty())
            document->SetFileName(CZrString(m_tempPath));
        if (QWidget* window = document->GetDocumentWindow()) {
            window->setWindowTitle(GetDisplayName());
            // The frame around the window (a sub-window, or a window of its
            // own) is what the user and the window list read.
            if (QWidget* frame = window->parentWidget())
                frame->setWindowTitle(GetDisplayName());
        }
    }
}

// A new drawing starts from the template, an existing one from the file that Load wrote.
// MakeTempFileName also sets m_baseName, so it has to run before GetDisplayName supplies the
// document's title; it reserves a path but creates no file.
void CZrOleObject::OpenDocument(bool isNew)
{
    QString start;
    if (isNew) {
        MakeTempFileName();
        start = NewDrawingTemplate();
    } else {
        start = m_tempPath;
    }
    CZrDocumentManager* manager = DocumentManager();
    if (!manager)
        return;
    CZrDocument* document =
        manager->NewDocument(CZrString(start), CZrNewDocumentRequest{}, OdString(), CZrString(GetDisplayName()));
    if (!document)
        return;
    // The document brings its own database, which replaces the one held so far. UpdateTitle has to
    // follow, since FindDocument searches by m_database. If no document was made, the earlier
    // database stays in place.
    OdSmartPtr<CZrDatabase> database(CZrDatabase::cast(document->GetZrDatabase().get()));
    SetDatabase(database.get());
    UpdateTitle();
}

// ---------------------------------------------------------------- IOleObject

HRESULT CZrOleObject::SetClientSite(IOleClientSite* site)
{
    m_site = CComPtr<IOleClientSite>(site);
    return S_OK;
}

HRESULT CZrOleObject::GetClientSite(IOleClientSite** site)
{
    if (!site)
        return E_POINTER;
    *site = m_site.p;
    if (*site)
        (*site)->AddRef();
    return S_OK;
}

HRESULT CZrOleObject::SetHostNames(const char16_t* application, const char16_t* object)
{
    m_containerApplication = application ? QString::fromUtf16(application) : QString();
    m_containerObject = object ? QString::fromUtf16(object) : QString();
    UpdateTitle();
    return S_OK;
}

HRESULT CZrOleObject::Close(uint32_t saveOption)
{
    // Keep the object alive to the end even when the server lets it go.
    CComPtr<IOleObject> self(static_cast<IOleObject*>(this));
    // SAVEIFDIRTY saves unasked, PROMPTSAVE asks if there is a site and something to save, and
    // other values close without saving.
    bool save = saveOption == OLECLOSE_SAVEIFDIRTY;
    if (saveOption == OLECLOSE_PROMPTSAVE && m_site && IsDirty() == S_OK) {
        CZrSystemServices* services = GetZrSystemServices();
        const QString text = QStringLiteral("Save changes to %1?").arg(GetDisplayName());
        // Yes (6) saves; No and Cancel close without saving.
        save = services &&
               services->MessageBox(CZrString(text), CZrString(CZrResources().getProgramNamePretty()), 0x4 | 0x20) == 6;
    }
    // SaveObject makes the container call back into Save, so the database and the site must still
    // be in place. Dirtiness is tested here too because the SAVEIFDIRTY path hasn't looked at it
    // yet.
    if (save && m_site && IsDirty() == S_OK)
        m_site->SaveObject();
    // From here on, saves and commands reported while the document closes no longer reach the
    // container.
    DetachEditorReactor();
    if (m_site)
        m_site->OnShowWindow(false);
    if (m_adviseHolder)
        m_adviseHolder->SendOnClose();
    if (CZrDocumentManager* manager = DocumentManager())
        if (CZrDocument* document = FindDocument())
            manager->CloseDocument(document);
    DeleteTempFile();
    if (CZrOleServer* server = GetRegisteredOleServer())
        server->RemoveObject(this);
    // A closed object is done with its container: the site (which holds the
    // object in turn) is let go, so neither keeps the other alive.
    m_site.Reset();
    return S_OK;
}

// The arguments aren't used: the site is asked for the object's full moniker, if one already
// exists, and the rename notice carries the answer. A failed request is passed on as null.
HRESULT CZrOleObject::SetMoniker(uint32_t, IMoniker*)
{
    if (!m_site)
        return E_FAIL;
    IMoniker* moniker = nullptr;
    if (FAILED(m_site->GetMoniker(OLEGETMONIKER_ONLYIFTHERE, OLEWHICHMK_OBJFULL, &moniker)))
        moniker = nullptr;
    if (m_adviseHolder)
        m_adviseHolder->SendOnRename(moniker);
    if (moniker)
        reinterpret_cast<IUnknown*>(moniker)->Release();
    return S_OK;
}

HRESULT CZrOleObject::DoVerb(int32_t verb, MSG*, IOleClientSite* activeSite, int32_t, quintptr, const RECT*)
{
    // Without an active site the stored one stands in; with neither, the
    // window still opens and only the container is not told.
    IOleClientSite* site = activeSite ? activeSite : m_site.p;
    switch (verb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_OPEN:
        OpenDocument(false);
        if (site)
            site->OnShowWindow(true);
        return S_OK;
    case OLEIVERB_SHOW:
        // A loaded object shows its own drawing; only an object that never
        // had one starts from the template.
        OpenDocument(m_tempPath.isEmpty());
        if (site) {
            site->RequestNewObjectLayout();
            site->OnShowWindow(true);
        }
        return S_OK;
    case OLEIVERB_HIDE:
        if (site) {
            site->SaveObject();
            site->OnShowWindow(false);
        }
        return S_OK;
    default:
        return E_NOTIMPL;
    }
}

HRESULT CZrOleObject::EnumVerbs(IEnumOLEVERB** verbs)
{
    if (!verbs)
        return E_POINTER;
    return OleRegEnumVerbs(CLSID_ZrEmbeddedDrawing, verbs);
}

HRESULT CZrOleObject::Update()
{
    if (m_dataAdviseHolder)
        m_dataAdviseHolder->SendOnDataChange(static_cast<IDataObject*>(this), 0, 0);
    return S_OK;
}

HRESULT CZrOleObject::IsUpToDate()
{
    if (m_database.isNull())
        return E_FAIL;
    return m_database->GetDBMOD() != 0 ? S_FALSE : S_OK;
}

HRESULT CZrOleObject::GetUserClassID(CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    *clsid = CLSID_ZrEmbeddedDrawing;
    return S_OK;
}

// The caller owns the returned string. Form 2 gives the window's current title, such as "Drawing1
// in Report", or the full type name when no window is open; an unknown form leaves *type null.
HRESULT CZrOleObject::GetUserType(uint32_t form, char16_t** type)
{
    if (!type)
        return E_POINTER;
    *type = nullptr;
    const QString program = CZrResources().getProgramName();
    const QString full = program + QStringLiteral(" Document");
    QString text;
    switch (form) {
    case 1:
        text = full;
        break;
    case 2: {
        CZrDocument* document = FindDocument();
        QWidget* window = document ? document->GetDocumentWindow() : nullptr;
        text = window ? window->windowTitle() : full;
        break;
    }
    case 3:
        text = program;
        break;
    default:
        return E_INVALIDARG;
    }
    *type = CopyToTaskMemString(text);
    return *type ? S_OK : E_OUTOFMEMORY;
}

HRESULT CZrOleObject::GetExtent(uint32_t aspect, SIZEL* size)
{
    if (m_database.isNull())
        return OLE_E_BLANK;
    if (aspect != DVASPECT_CONTENT)
        return E_FAIL;
    if (!size)
        return E_POINTER;
    int across = 96, down = 96;
    CZrExport::GetScreen(&across, &down);
    // Used when no window is open: with 96 pixels per inch both ways, 96 pixels come out as 2540,
    // one inch.
    int width = across, height = across;
    if (CZrDocument* document = FindDocument())
        if (QWidget* window = document->GetDocumentWindow()) {
            width = window->width();
            height = window->height();
        }
    size->cx = HimetricOf(width, across);
    size->cy = HimetricOf(height, down);
    return S_OK;
}

HRESULT CZrOleObject::Advise(IAdviseSink* sink, uint32_t* cookie)
{
    // Cleared first so that no stale cookie remains after a failure. The holder is made for the
    // first connection; until then the notices sent elsewhere find it null and are skipped.
    if (cookie)
        *cookie = 0;
    if (!m_adviseHolder && FAILED(CreateOleAdviseHolder(&m_adviseHolder)))
        return E_OUTOFMEMORY;
    return m_adviseHolder->Advise(sink, cookie);
}

HRESULT CZrOleObject::Unadvise(uint32_t cookie)
{
    // Only the named connection ends; the others keep being told.
    if (!m_adviseHolder)
        return OLE_E_NOCONNECTION;
    return m_adviseHolder->Unadvise(cookie);
}

HRESULT CZrOleObject::GetMiscStatus(uint32_t aspect, uint32_t* status)
{
    return OleRegGetMiscStatus(CLSID_ZrEmbeddedDrawing, aspect, status);
}

// ---------------------------------------------------------------- reactor

void CZrOleObject::saveComplete(OdDbDatabase* database, const OdString&)
{
    // m_ownSave is set while DrawingBytes writes the database to memory; without this test that
    // write would count as a user's save. The container is asked later, in commandEnded, once the
    // command is done.
    if (!m_ownSave && database && database == static_cast<OdDbDatabase*>(m_database.get())) {
        m_userSavePending = true;
        // The container's copy is behind the user's file now.
        m_dirty = true;
    }
}

void CZrOleObject::commandEnded(OdEdCommand* command, OdEdCommandContext*)
{
    if (!command || !m_userSavePending)
        return;
    // One leading underscore is dropped, so "_QSAVE" matches like "QSAVE". A command that isn't
    // listed leaves the save pending.
    QString name = command->globalName().toQString();
    if (name.startsWith(QLatin1Char('_')))
        name.remove(0, 1);
    // SAVE, QSAVE (the File menu's Save, Ctrl+S) and SAVEAS all save an
    // embedded drawing into the file that stands for it.
    if (name != QStringLiteral("SAVE") && name != QStringLiteral("QSAVE") && name != QStringLiteral("SAVEAS"))
        return;
    // SaveObject runs container code that may release this object; self keeps it valid for the
    // flags written afterwards.
    CComPtr<IOleObject> self(static_cast<IOleObject*>(this));
    // While this is set, DrawingBytes hands over the user's file. It has to be lowered right after
    // the call, or later saves started by the container would get that file instead of the current
    // drawing.
    m_savingForUser = true;
    if (m_site)
        m_site->SaveObject();
    m_savingForUser = false;
    m_userSavePending = false;
}
