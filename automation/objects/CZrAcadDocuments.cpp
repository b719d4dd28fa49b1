/*
 * Keeps one automation Document object for each kernel document it is told about, and answers a
 * client's calls on the collection. The kernel's document manager leads: its reactor callbacks
 * fill and empty the map, while Item, AddDocument and Open ask the manager for a document and then
 * look up the object already made for it. The map owns one reference to each object, and the link
 * manager is kept in step with it. An object therefore leaves in a fixed order: unlinked, detached
 * from its document, released.
 */
#include "automation/objects/CZrAcadDocuments.h"

#include "platform/com/Enumerators.h"

#include "automation/objects/AutomationApplication.h"
#include "automation/objects/AutomationIds.h"
#include "automation/objects/CZrAcadApplication.h"
#include "automation/objects/CZrAcadDocument.h"
#include "automation/objects/MemberResults.h"
#include "platform/dbautomation/OdOxLinkManager.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/render/DocumentInUse.h"

namespace {

// Tells the drawing platform's link manager that the Document object stands
// for the document's drawing, and for no drawing it had before, so the
// drawing's objects find their document.
void LinkDocumentDrawing(CZrDocument* document, IDispatch* object)
{
    // Forgetting comes first because the object may still be linked to an earlier drawing. With a
    // null document, or a database that is not an OdDbDatabase, the function ends here and the
    // object stays without a link.
    OdOxGetOleLinkManager()->ForgetDocument(object);
    auto* database = document ? dynamic_cast<OdDbDatabase*>(document->GetZrDatabase().get()) : nullptr;
    if (database)
        OdOxGetOleLinkManager()->SetDocument(database, object);
}

// The link manager holds no reference: a Document object leaves every link
// before it goes.
void UnlinkDocumentObject(IDispatch* object)
{
    OdOxGetOleLinkManager()->ForgetDocument(object);
}

} // namespace

// Null when the system services are not there. Callers choose their own answer to that: Count
// reports 0, CloseAll succeeds with nothing to do, AddDocument and Open fail.
CZrDocumentManager* AutomationDocumentManager()
{
    CZrSystemServices* services = GetZrSystemServices();
    return services ? services->GetDocumentManager() : nullptr;
}

// The null test guards only HasCommand; the other two checks receive the pointer as it is.
bool DocumentIsBusy(CZrDocument* document)
{
    return (document && document->HasCommand()) || EvaluationRunsIn(document) || PromptWaitsIn(document);
}

// AddDocument and Open depend on this callback: they look for the new document's object as soon as
// the manager's call returns, and answer E_FAIL if it is not in the map by then.
void DocumentsManagerReactor::DocumentCreated(CZrDocument* document)
{
    m_owner.Add(document);
}

// A client may still hold the Document object at this point. Remove cuts its pointer to the kernel
// document, so the object can outlive the document without reaching into it.
void DocumentsManagerReactor::DocumentDestroyed(CZrDocument* document, const CZrString&)
{
    m_owner.Remove(document);
}

// A document that takes another drawing links that one instead.
void DocumentsManagerReactor::DatabaseAttached(CZrDocument* document)
{
    // The map is keyed by document, not by drawing, so the client's Document object stays the same
    // when the drawing behind it changes; only its link moves.
    if (CZrAcadDocument* object = m_owner.FindAcadDocument(document))
        LinkDocumentDrawing(document, static_cast<IDispatch*>(object));
}

// Only the link goes. The object stays in the map and attached to its document, ready for
// DatabaseAttached to link it again.
void DocumentsManagerReactor::DatabaseDetached(CZrDocument* document)
{
    if (CZrAcadDocument* object = m_owner.FindAcadDocument(document))
        UnlinkDocumentObject(static_cast<IDispatch*>(object));
}

CZrAcadDocuments::CZrAcadDocuments(CZrAcadApplication* owner) : m_owner(owner), m_reactor(*this) {}

// Without a manager the collection is still made, just empty and with no reactor registered.
HRESULT CZrAcadDocuments::FinalConstruct()
{
    if (CZrDocumentManager* manager = AutomationDocumentManager()) {
        // Registered before the loop below; a document that arrives both ways is taken once,
        // because Add ignores one it already has.
        manager->AddReactor(&m_reactor);
        m_attached = true;
        // Drawings already open when the collection is made (a client object created
        // after start-up) are taken in, so the collection always matches the manager.
        for (int i = 0; i < manager->GetDocumentCount(); ++i)
            Add(manager->GetDocumentAt(i));
    }
    return S_OK;
}

// The reactor is removed first, so that no callback can change the map while it is being walked
// and emptied.
void CZrAcadDocuments::FinalRelease()
{
    if (m_attached) {
        if (CZrDocumentManager* manager = AutomationDocumentManager())
            manager->RemoveReactor(&m_reactor);
        m_attached = false;
    }
    for (auto& [document, object] : m_documents) {
        UnlinkDocumentObject(object);
        // Detaching matters because Release gives up only the map's reference; a client's own
        // reference can keep the object alive after the collection is gone.
        static_cast<CZrAcadDocument*>(object)->SetDocument(nullptr);
        object->Release();
    }
    m_documents.clear();
    // Only the Application that made this collection forgets it.
    if (m_owner)
        m_owner->ForgetDocuments();
}

HRESULT CZrAcadDocuments::InternalQueryInterface(const IID& iid, void** object)
{
    return AnswerInterface(static_cast<IDispatch*>(this), {IID_IDispatch, IID_IAcadDocuments}, iid, object);
}

void CZrAcadDocuments::Add(CZrDocument* document)
{
    if (!document || m_documents.count(document))
        return;
    // If creation fails the document simply gets no entry, and later lookups such as Item report
    // it as not found.
    CComObject<CZrAcadDocument>* made = nullptr;
    if (FAILED(CComObject<CZrAcadDocument>::CreateInstance(&made)))
        return;
    // CreateInstance hands back an object with a count of zero. This reference keeps it alive
    // through the calls below and then becomes the map's own, given up in Remove or FinalRelease.
    made->AddRef();
    made->SetDocument(document);
    LinkDocumentDrawing(document, static_cast<IDispatch*>(made));
    m_documents[document] = static_cast<IDispatch*>(made);
}

void CZrAcadDocuments::Remove(CZrDocument* document)
{
    const auto it = m_documents.find(document);
    if (it == m_documents.end())
        return;
    IDispatch* object = it->second;
    // The entry goes before the object is detached and released, so a lookup made during those
    // calls cannot find an object on its way out. The pointer is copied first because erasing ends
    // the iterator.
    m_documents.erase(it);
    UnlinkDocumentObject(object);
    static_cast<CZrAcadDocument*>(object)->SetDocument(nullptr);
    object->Release();
}

CZrAcadDocument* CZrAcadDocuments::FindAcadDocument(CZrDocument* document) const
{
    const auto it = m_documents.find(document);
    // The downcast holds because Add stores CZrAcadDocument objects, each converted to IDispatch
    // in the same way. The result carries no extra reference.
    return it == m_documents.end() ? nullptr : static_cast<CZrAcadDocument*>(it->second);
}

// The caller may pass any interface of a Document object. Interface pointers of one object can
// differ, but COM promises the same pointer for each IUnknown query, so that is what gets
// compared. Null or an object from elsewhere gives null.
CZrDocument* CZrAcadDocuments::FindDocument(IUnknown* acadDocument) const
{
    if (!acadDocument)
        return nullptr;
    // Identity is the object's IUnknown.
    CComPtr<IUnknown> identity;
    if (FAILED(acadDocument->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity))))
        return nullptr;
    for (const auto& [document, object] : m_documents) {
        CComPtr<IUnknown> candidate;
        object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&candidate));
        if (candidate.p == identity.p)
            return document;
    }
    return nullptr;
}

// The position is the manager's, counted from 0, not the map's. _NewEnum walks the map, which is
// keyed by document pointer, so its order need not agree with this one.
HRESULT CZrAcadDocuments::Item(const VARIANT& index, IDispatch** document)
{
    if (!document)
        return E_INVALIDARG;
    *document = nullptr;
    CComVariant position;
    // Conversion to an unsigned 16-bit number lets a client pass 2 or the text "2" alike, while -1
    // or 70000 does not fit and returns the conversion's own error.
    const HRESULT hr = VariantChangeType(&position, &index, 0, VT_UI2);
    if (FAILED(hr))
        return hr;
    CZrDocumentManager* manager = AutomationDocumentManager();
    CZrDocument* kernel = manager ? manager->GetDocumentAt(position.uiVal) : nullptr;
    CZrAcadDocument* found = kernel ? FindAcadDocument(kernel) : nullptr;
    if (!found)
        return E_INVALIDARG; // no drawing at that position
    return static_cast<IDispatch*>(found)->QueryInterface(IID_IAcadDocument, reinterpret_cast<void**>(document));
}

// The manager is asked rather than the map, so the number fits the positions Item takes: with a
// count of 3, those are 0 to 2.
HRESULT CZrAcadDocuments::Count(int32_t* count)
{
    if (!count)
        return E_INVALIDARG;
    CZrDocumentManager* manager = AutomationDocumentManager();
    *count = manager ? uint16_t(manager->GetDocumentCount()) : 0;
    return S_OK;
}

// The template name is converted before the manager is asked for anything, so a bad argument
// creates no drawing. An omitted one goes on as an empty name.
HRESULT CZrAcadDocuments::AddDocument(const VARIANT& templateName, IDispatch** document)
{
    if (!document)
        return E_INVALIDARG;
    *document = nullptr;
    QString name;
    if (!IsOmitted(templateName)) {
        CComVariant text;
        const HRESULT hr = VariantChangeType(&text, &templateName, 0, VT_BSTR);
        if (FAILED(hr))
            return hr;
        name = QStringFromBSTR(text.bstrVal);
    }
    CZrDocumentManager* manager = AutomationDocumentManager();
    if (!manager)
        return E_FAIL;
    return RunMember([&] {
        CZrDocument* made = manager->NewDocument(CZrString(name), CZrNewDocumentRequest{}, OdString(), CZrString());
        CZrAcadDocument* found = made ? FindAcadDocument(made) : nullptr;
        if (!found)
            return E_FAIL;
        // The query adds the caller's reference; the map keeps its own.
        return static_cast<IDispatch*>(found)->QueryInterface(IID_IAcadDocument, reinterpret_cast<void**>(document));
    });
}

// Both optional arguments are converted before the manager is called, so a bad one fails with no
// file opened.
HRESULT CZrAcadDocuments::Open(const QString& name, const VARIANT& readOnly, const VARIANT& password,
                               IDispatch** document)
{
    if (!document)
        return E_INVALIDARG;
    *document = nullptr;
    bool readOnlyMode = false;
    if (!IsOmitted(readOnly)) {
        CComVariant flag;
        const HRESULT hr = VariantChangeType(&flag, &readOnly, 0, VT_BOOL);
        if (FAILED(hr))
            return hr;
        // A true VT_BOOL is -1, not 1, so the test is against zero: a client's 1 converts to -1
        // and selects read-only, 0 does not.
        readOnlyMode = flag.boolVal != 0;
    }
    QString passwordText;
    if (!IsOmitted(password)) {
        CComVariant text;
        const HRESULT hr = VariantChangeType(&text, &password, 0, VT_BSTR);
        if (FAILED(hr))
            return hr;
        passwordText = QStringFromBSTR(text.bstrVal);
    }
    CZrDocumentManager* manager = AutomationDocumentManager();
    if (!manager)
        return E_FAIL;
    return RunMember([&] {
        CZrOpenDocumentRequest request;
        // The open mode travels as the request's code through the new document's first
        // command, which hands it on as the flags of the drawing's own open.
        request.code = readOnlyMode ? CZrOpenDocumentRequest::kReadOnly : 0;
        CZrDocument* opened = manager->OpenDocument(CZrString(name), nullptr, request, OdString(passwordText));
        CZrAcadDocument* found = opened ? FindAcadDocument(opened) : nullptr;
        if (!found)
            return E_FAIL;
        return static_cast<IDispatch*>(found)->QueryInterface(IID_IAcadDocument, reinterpret_cast<void**>(document));
    });
}

HRESULT CZrAcadDocuments::CloseAll()
{
    CZrDocumentManager* manager = AutomationDocumentManager();
    if (!manager)
        return S_OK;
    // All or nothing: a drawing that is still answering a prompt keeps every drawing open.
    for (int i = 0; i < manager->GetDocumentCount(); ++i)
        if (DocumentIsBusy(manager->GetDocumentAt(i)))
            return E_FAIL;
    return RunMember([&] {
        // At most as many rounds as there were drawings, and never the same drawing twice in a row.
        const int rounds = manager->GetDocumentCount();
        CZrDocument* previous = nullptr;
        // Each round closes whichever drawing is current. With A and B open, A closes, B becomes
        // current and closes, and the two rounds are used up. A drawing that is still current
        // after its close ends the loop, and the call still returns S_OK.
        for (int i = 0; i < rounds; ++i) {
            CZrDocument* current = manager->GetCurrentDocument();
            if (!current || current == previous)
                break;
            // Holds the document for the length of its own close. After the round `previous` is
            // only compared, never followed.
            OdRxObjectPtr keep(current);
            manager->CloseDocument(current);
            previous = current;
        }
        return S_OK;
    });
}

// The table is built on the first call and shared by all collections, so its handlers take the
// object as `self` and hold no state of their own.
const DispatchBindings<CZrAcadDocuments>& CZrAcadDocuments::Bindings()
{
    using Self = CZrAcadDocuments;
    constexpr uint16_t G = DISPATCH_PROPERTYGET;
    constexpr uint16_t M = DISPATCH_METHOD;
    static const DispatchBindings<Self> bindings(
        IID_IAcadDocuments,
        {
            {{QStringLiteral("Item"), M},
             [](Self& self, DispatchCall& call) {
                 IDispatch* document = nullptr;
                 const HRESULT hr = self.Item(call.Arg(0), &document);
                 // The result is touched only on success. The reference Item obtained passes to
                 // the VARIANT, so it is not released here.
                 if (SUCCEEDED(hr)) {
                     VariantClear(call.Out());
                     call.Out()->vt = VT_DISPATCH;
                     call.Out()->pdispVal = document;
                 }
                 return hr;
             }},
            {{QStringLiteral("_NewEnum"), G},
             [](Self& self, DispatchCall& call) { return call.ReturnEnumeration(EnumerationOf(self.m_documents)); }},
            {{QStringLiteral("Count"), G}, &ReturnResultOf<&Self::Count>},
            {{QStringLiteral("Application"), G},
             [](Self& self, DispatchCall& call) {
                 // The shared Application is preferred; the one that made this collection stands
                 // in when there is none.
                 CZrAcadApplication* application = GetZrAcadApplication();
                 if (!application)
                     application = self.m_owner;
                 if (!application)
                     return E_FAIL;
                 call.ReturnObject(static_cast<IDispatch*>(application));
                 return S_OK;
             }},
            {{QStringLiteral("Add"), M},
             [](Self& self, DispatchCall& call) {
                 IDispatch* document = nullptr;
                 const HRESULT hr = self.AddDocument(call.Arg(0), &document);
                 // Clearing first frees whatever the result held before its tag is overwritten.
                 // Unlike Item, this also runs on failure, leaving an object result with a null
                 // pointer beside the error code.
                 VariantClear(call.Out());
                 call.Out()->vt = VT_DISPATCH;
                 call.Out()->pdispVal = document;
                 return hr;
             }},
            {{QStringLiteral("Open"), M},
             [](Self& self, DispatchCall& call) {
                 QString name;
                 // A name that cannot be read returns here with the result untouched; a failure
                 // inside Open itself still sets it to a null object.
                 if (const HRESULT hr = call.Text(0, &name); FAILED(hr))
                     return hr;
                 IDispatch* document = nullptr;
                 const HRESULT hr = self.Open(name, call.Arg(1), call.Arg(2), &document);
                 VariantClear(call.Out());
                 call.Out()->vt = VT_DISPATCH;
                 call.Out()->pdispVal = document;
                 return hr;
             }},
            {{QStringLiteral("Close"), M}, [](Self& self, DispatchCall&) { return self.CloseAll(); }},
        });
    return bindings;
}
