/*
 * Answers clients' calls on the Application object and passes the program's events on to their
 * sinks. Calls run through the table in Bindings(), whose entries read their arguments from the
 * DispatchCall and turn to the main window, the active document, the add-on registry or a child
 * object. The object holds one reference to its documents collection and one to each child it has
 * made, until FinalRelease. The event reactor is attached as the last step of construction and
 * detached as the first of teardown, so events meet a complete object.
 */
#include "automation/objects/CZrAcadApplication.h"

#include "platform/com/Enumerators.h"

#include "automation/objects/AutomationApplication.h"
#include "automation/objects/ApplicationViewMembers.h"
#include "automation/objects/DocumentCurrentObjects.h"
#include "automation/objects/AutomationIds.h"
#include "automation/objects/CZrAcadDocument.h"
#include "automation/objects/CZrAcadDocuments.h"
#include "platform/com/ComRuntime.h"
#include "platform/drawing/OdEdCommand.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdRxDynamicLinker.h"
#include "platform/kernel/CZrAppInfo.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"
#include "shared/CZrApplications.h"

#include <QFileInfo>

const IID IID_IRetrieveHostAppServices = GUID::Parse("{0E25DE83-2257-4B6D-B73B-33F1D21FFD8D}");

namespace {

// Application events that the program fires.
namespace ApplicationEvent {
// A sink tells events apart by these numbers alone, so they must stay equal to the ids the type
// library gives for _DAcadApplicationEvents.
enum : DISPID
{
    BeginLisp = 0x0F,
    EndLisp = 0x10,
    BeginCommand = 0x11,
    EndCommand = 0x12,
    BeginSave = 0x13,
    EndSave = 0x14,
    BeginOpen = 0x15,
    EndOpen = 0x16,
    LispCancelled = 0x18
};
} // namespace ApplicationEvent

// Windows' show commands.
enum : int
{
    kHideWindow = 0,
    kShowWindow = 5
};

// Asked anew for each call and not kept, because the main window can come and go while the window
// layer stays registered. A layer without a main window counts as no layer.
AutomationWindows* Windows()
{
    AutomationWindows* windows = GetAutomationWindows();
    return windows && windows->Exists(nullptr) ? windows : nullptr;
}

// A window member: E_FAIL while the program has no main window (before start-up made it or after it went).
template <class Work>
HRESULT WithMainWindow(Work&& work)
{
    // The work gets the layer by reference and needs no null check of its own; its result becomes
    // the member's result.
    AutomationWindows* windows = Windows();
    return windows ? work(*windows) : E_FAIL;
}

// Name, FullName and Path are the active drawing's.
HRESULT ActiveDocumentText(CZrAcadApplication& self, DispatchCall& call, HRESULT (CZrAcadDocument::*getter)(QString*))
{
    VariantClear(call.Out()); // the result is cleared even when there is no drawing
    call.Out()->vt = VT_BSTR;
    call.Out()->bstrVal = nullptr;
    CComPtr<IDispatch> document;
    const HRESULT hr = self.get_ActiveDocument(&document);
    // Having no active drawing is a success with a null document. The client then gets S_OK and a
    // null BSTR, which reads as empty text.
    if (FAILED(hr) || !document)
        return hr;
    QString text;
    // The cast holds because get_ActiveDocument hands out only the CZrAcadDocument objects of the
    // collection. CComPtr keeps the document alive while the getter runs.
    const HRESULT got = (static_cast<CZrAcadDocument*>(document.p)->*getter)(&text);
    if (SUCCEEDED(got))
        call.ReturnText(text);
    return got;
}

// Serves the four geometry getters: the member pointer picks which figure of the window's outer
// rectangle is returned.
HRESULT RectMember(DispatchCall& call, int (QRect::*get)() const)
{
    return WithMainWindow([&](AutomationWindows& w) {
        call.ReturnInt32((w.Rect(nullptr).*get)());
        return S_OK;
    });
}

HRESULT MoveMember(DispatchCall& call, void (*apply)(QRect&, int))
{
    int32_t value = 0;
    // The argument is read before the window is looked for, so an argument that cannot be read is
    // reported even when there is no main window.
    if (const HRESULT hr = call.Int32(0, &value); FAILED(hr))
        return hr;
    return WithMainWindow([&](AutomationWindows& w) {
        // One figure is changed and the whole rectangle written back, so the others keep their
        // current values. With left 100 and width 800, setting WindowLeft to 50 goes through
        // moveLeft and keeps the width at 800; QRect::setLeft would have stretched it to 850.
        QRect rect = w.Rect(nullptr);
        apply(rect, value);
        w.Move(nullptr, rect);
        return S_OK;
    });
}

// Creates an object from its ProgID and returns its dispatch interface. The two prefixes tested
// below get a fixed ending in place of the client's; any other ProgID is looked up exactly as
// given.
HRESULT GetInterfaceObject(const QString& progId, IDispatch** object)
{
    const qsizetype dot = progId.indexOf(u'.');
    const QString prefix = dot < 0 ? progId : progId.left(dot);
    CLSID clsid;
    HRESULT hr = S_OK;
    if (prefix == QStringLiteral("ZEMB_DB_X") || prefix == QStringLiteral("ZEMB_AC_X")) {
        const qsizetype second = dot < 0 ? -1 : progId.indexOf(u'.', dot + 1);
        // Keeps at most the first two parts and appends 3 and 5: "ZEMB_DB_X.Foo.9" is cut to
        // "ZEMB_DB_X.Foo" and looked up as "ZEMB_DB_X.Foo.3.5". Without a second dot the whole
        // text is kept.
        const QString cut = second < 0 ? progId : progId.left(second);
        const QString versioned = QStringLiteral("%1.%2.%3").arg(cut).arg(3).arg(5);
        hr = CLSIDFromProgID(versioned, &clsid);
        if (FAILED(hr)) {
            // When that name is not registered, the same name is tried under the other prefix.
            // Only the prefix is swapped, so the example above becomes "ZEMB_AC_X.Foo.3.5".
            const QString other =
                prefix == QStringLiteral("ZEMB_DB_X") ? QStringLiteral("ZEMB_AC_X") : QStringLiteral("ZEMB_DB_X");
            hr = CLSIDFromProgID(other + versioned.mid(prefix.size()), &clsid);
        }
    } else {
        hr = CLSIDFromProgID(progId, &clsid);
    }
    if (FAILED(hr))
        return hr;
    CComPtr<IUnknown> created;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&created));
    if (FAILED(hr))
        return hr;
    // A server object may be loaded without running yet; OleRun brings it to the running state
    // before its dispatch interface is asked for. `created` gives up its own reference on return.
    OleRun(created);
    created->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(object));
    return hr;
}

// Asks the add-on registry to load or unload the add-on the call names, for
// the current drawing. The outcome is the registry's to report; the member
// only asks.
template <class Ask>
HRESULT AskAddOnRegistry(DispatchCall& call, Ask ask)
{
    QString name;
    if (const HRESULT hr = call.Text(0, &name); FAILED(hr))
        return hr;
    CZrSystemServices* services = GetZrSystemServices();
    // Without system services or a registry nothing is asked, and the member still answers S_OK.
    // The document passed on is null when there is no document manager, so `ask` must be able to
    // take a null one.
    if (services && services->GetApplications()) {
        CZrDocumentManager* manager = AutomationDocumentManager();
        ask(*services->GetApplications(), manager ? manager->GetCurrentDocument() : nullptr, CZrString(name));
    }
    return S_OK;
}

HRESULT ReturnChild(CZrAcadApplication& self, DispatchCall& call, AutomationChild child)
{
    IDispatch* object = nullptr;
    const HRESULT hr = self.GetChild(child, &object);
    // The result is written only on success. After a failure, such as E_NOTIMPL for a child
    // without a factory, the call's result stays as it came.
    if (SUCCEEDED(hr)) {
        VariantClear(call.Out());
        call.Out()->vt = VT_DISPATCH;
        call.Out()->pdispVal = object; // the reference goes to the caller
    }
    return hr;
}

} // namespace

// ---------------------------------------------------------------- events

void ApplicationEventsReactor::Attach()
{
    // Attaching twice would have each event reported twice, hence the flag. Without system
    // services the flag stays false, so a later call can still attach.
    if (m_attached || !GetZrSystemServices())
        return;
    // The editor and the command stack are separate event sources, and this one reactor listens to
    // both. Either may be missing and is then passed over.
    if (OdEditorPtr editor = odedEditor())
        editor->addReactor(static_cast<OdEditorReactor*>(this));
    if (OdEdCommandStack* stack = odedRegCmds())
        stack->addReactor(this);
    m_attached = true;
}

void ApplicationEventsReactor::Detach()
{
    if (!m_attached)
        return;
    // Undoes Attach in reverse order. The sources are fetched again and not remembered, as either
    // may already be gone at shut-down.
    if (OdEdCommandStack* stack = odedRegCmds())
        stack->removeReactor(this);
    if (OdEditorPtr editor = odedEditor())
        editor->removeReactor(static_cast<OdEditorReactor*>(this));
    m_attached = false;
}

void ApplicationEventsReactor::FireText(DISPID id, const OdString& text)
{
    // The variant lives until Fire has returned, so the text stays valid while the sinks read it.
    CComVariant argument(text.toQString());
    m_point.Fire(id, {argument});
}

void ApplicationEventsReactor::beginSave(OdDbDatabase*, const OdString& intendedName)
{
    FireText(ApplicationEvent::BeginSave, intendedName);
}
void ApplicationEventsReactor::saveComplete(OdDbDatabase*, const OdString& actualName)
{
    FireText(ApplicationEvent::EndSave, actualName);
}

void ApplicationEventsReactor::beginDwgOpen(const OdString& fileName)
{
    // The name goes by reference; a sink's replacement is ignored and freed.
    BSTR text = SysAllocQString(fileName.toQString());
    BSTR original = text;
    VARIANT argument;
    // With VT_BYREF the variant carries the address of the local `text`, which outlives the Fire
    // call. Being a plain VARIANT, it owns nothing and frees nothing.
    argument.vt = VT_BSTR | VT_BYREF;
    argument.pbstrVal = &text;
    m_point.Fire(ApplicationEvent::BeginOpen, {argument});
    if (text != original)
        SysFreeString(text);
    SysFreeString(original);
}

void ApplicationEventsReactor::endDwgOpen(const OdString& fileName, OdDbDatabase*)
{
    FireText(ApplicationEvent::EndOpen, fileName);
}

void ApplicationEventsReactor::commandWillStart(OdEdCommand* command, OdEdCommandContext*)
{
    // The event's only argument is the command's name, so without a command object there is
    // nothing to report and no event fires.
    if (command)
        FireText(ApplicationEvent::BeginCommand, command->localName());
}

void ApplicationEventsReactor::commandEnded(OdEdCommand* command, OdEdCommandContext*)
{
    if (command)
        FireText(ApplicationEvent::EndCommand, command->localName());
}

void ApplicationEventsReactor::lispWillStart(OdEdCommandContext*, const OdString& firstLine)
{
    FireText(ApplicationEvent::BeginLisp, firstLine);
}
void ApplicationEventsReactor::lispEnded(OdEdCommandContext*)
{
    m_point.Fire(ApplicationEvent::EndLisp);
}
void ApplicationEventsReactor::lispCancelled(OdEdCommandContext*)
{
    m_point.Fire(ApplicationEvent::LispCancelled);
}

// ---------------------------------------------------------------- object

CZrAcadApplication::CZrAcadApplication()
    : m_events(Identity(), DIID__DAcadApplicationEvents, m_objectLock), m_reactor(m_events)
{}

// Held references are given back in FinalRelease, not here.
CZrAcadApplication::~CZrAcadApplication() = default;

// Any failure in here fails the creation of the whole object, so the steps that can fail come
// before the reactor is attached.
HRESULT CZrAcadApplication::FinalConstruct()
{
    CComObject<CZrAcadDocuments>* documents = nullptr;
    const HRESULT hr = CComObject<CZrAcadDocuments>::CreateInstance(&documents, this);
    if (FAILED(hr))
        return hr;
    // This reference belongs to m_documents and is given back in FinalRelease.
    documents->AddRef();
    m_documents = documents;
    // Preferences are made at once when their factory is known, while the other children wait for
    // their first use. Without a factory the step is skipped and construction goes on.
    if (GetAutomationChildFactory(AutomationChild::Preferences)) {
        IDispatch* preferences = nullptr;
        if (const HRESULT made = GetChild(AutomationChild::Preferences, &preferences); FAILED(made))
            return made;
        // Gives back only the reference that GetChild took for its caller. The one in m_children
        // remains, so later reads of Preferences get this same object.
        preferences->Release();
    }
    m_reactor.Attach();
    return S_OK;
}

void CZrAcadApplication::FinalRelease()
{
    // Comes first, so that no program event is fired through the object while its parts are being
    // released.
    m_reactor.Detach();
    for (IDispatch*& child : m_children) {
        if (IDispatch* held = child) {
            // The field is emptied before the release, so a call that comes back in from the
            // child's teardown does not meet a pointer to a dying object.
            child = nullptr;
            held->Release();
        }
    }
    if (IDispatch* documents = m_documents) {
        // From here on Documents() returns null, and the members that check it answer E_FAIL.
        m_documents = nullptr;
        documents->Release();
    }
}

HRESULT CZrAcadApplication::InternalQueryInterface(const IID& iid, void** object)
{
    // These three ids give the same pointer. COM clients compare IUnknown pointers to tell whether
    // two references mean one object, so IUnknown must keep a single answer.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAcadApplication)
        *object = static_cast<IDispatch*>(this);
    else if (iid == IID_IRetrieveHostAppServices)
        *object = static_cast<IRetrieveHostAppServices*>(this);
    else if (iid == IID_IConnectionPointContainer)
        *object = static_cast<IConnectionPointContainer*>(this);
    else
        return E_NOINTERFACE;
    return S_OK;
}

HRESULT CZrAcadApplication::GetHostAppServices(CZrHostAppServices** services)
{
    if (!services)
        return E_INVALIDARG;
    try {
        // Without system services the caller gets S_OK and a null pointer, so it has to test the
        // pointer as well as the code.
        CZrSystemServices* system = GetZrSystemServices();
        *services = system ? system->GetHostAppServices() : nullptr;
    } catch (const OdError&) {
        // An error of the drawing platform is turned into a code here, because this interface
        // method does not run inside RunMember.
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CZrAcadApplication::EnumConnectionPoints(IEnumConnectionPoints** points)
{
    return CreateConnectionPointsEnumerator({&m_events}, points);
}

HRESULT CZrAcadApplication::FindConnectionPoint(const IID& iid, IConnectionPoint** point)
{
    if (!point)
        return E_POINTER;
    *point = nullptr;
    if (!(iid == DIID__DAcadApplicationEvents))
        return CONNECT_E_NOCONNECTION;
    *point = &m_events;
    // The connection point is a member of this object and not an allocation of its own; the
    // reference taken is the caller's to release.
    m_events.AddRef();
    return S_OK;
}

// Makes a child on first request and returns that same object from then on. The AutomationChild
// value is the index into m_children, so MenuBar uses slot 2, and the array must grow along with
// the enum.
HRESULT CZrAcadApplication::GetChild(AutomationChild child, IDispatch** object)
{
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    IDispatch*& held = m_children[int(child)];
    if (!held) {
        const AutomationChildFactory factory = GetAutomationChildFactory(child);
        if (!factory)
            return E_NOTIMPL;
        // The factory writes straight into the slot, and the reference it hands over becomes this
        // object's. While the slot stays null, the next request asks the factory again.
        if (const HRESULT hr = factory(&held); FAILED(hr))
            return hr;
    }
    // A second reference, for the caller; the slot keeps its own until FinalRelease.
    held->AddRef();
    *object = held;
    return S_OK;
}

CZrAcadDocuments* CZrAcadApplication::Documents() const
{
    // The cast holds because FinalConstruct stores a CZrAcadDocuments there. The result is null
    // once FinalRelease has emptied the field, and it carries no reference for the caller.
    return static_cast<CZrAcadDocuments*>(m_documents);
}

HRESULT CZrAcadApplication::get_ActiveDocument(IDispatch** document)
{
    if (!document)
        return E_INVALIDARG;
    if (!Documents())
        return E_FAIL;
    *document = nullptr;
    CZrDocumentManager* manager = AutomationDocumentManager();
    CZrDocument* current = manager ? manager->GetCurrentDocument() : nullptr;
    CZrAcadDocument* found = current ? Documents()->FindAcadDocument(current) : nullptr;
    // No manager, no current document and a document unknown to the collection all end here: S_OK
    // with null, not an error.
    if (!found)
        return S_OK;
    // QueryInterface also takes the reference that the caller has to release.
    return static_cast<IDispatch*>(found)->QueryInterface(IID_IAcadDocument, reinterpret_cast<void**>(document));
}

HRESULT CZrAcadApplication::put_ActiveDocument(IDispatch* document)
{
    if (!document)
        return E_INVALIDARG;
    if (!Documents())
        return E_FAIL;
    // Maps the client's object back to the program's document. An object for which the collection
    // finds none is refused with E_FAIL, and the active document does not change.
    CZrDocument* kernel = Documents()->FindDocument(document);
    CZrDocumentManager* manager = AutomationDocumentManager();
    if (!kernel || !manager)
        return E_FAIL;
    manager->ActivateDocument(kernel);
    return S_OK;
}

HRESULT CZrAcadApplication::ActiveKernelDocument(CZrDocument** document)
{
    *document = nullptr;
    CComPtr<IDispatch> active;
    // A failure is reported as S_FALSE with a null document, just like having no drawing. Callers
    // must compare with S_OK, because SUCCEEDED also accepts S_FALSE.
    if (get_ActiveDocument(&active) != S_OK)
        return S_FALSE;
    if (!Documents())
        return E_FAIL;
    *document = active ? Documents()->FindDocument(active) : nullptr;
    return *document ? S_OK : S_FALSE;
}

const DispatchBindings<CZrAcadApplication>& CZrAcadApplication::Bindings()
{
    using Self = CZrAcadApplication;
    constexpr uint16_t G = DISPATCH_PROPERTYGET;
    constexpr uint16_t P = DISPATCH_PROPERTYPUT;
    constexpr uint16_t M = DISPATCH_METHOD;
    // Built on the first call and shared by all instances, so an entry must reach its object
    // through Self& and keep no state of an instance. A property that can be read and written has
    // two entries, one under G and one under P.
    static DispatchBindings<Self> bindings(
        IID_IAcadApplication,
        {
            {{QStringLiteral("Visible"), G},
             [](Self&, DispatchCall& call) {
                 return WithMainWindow([&](AutomationWindows& w) {
                     call.ReturnBool(w.IsVisible(nullptr));
                     return S_OK;
                 });
             }},
            {{QStringLiteral("Visible"), P},
             [](Self&, DispatchCall& call) {
                 // Only VARIANT_TRUE (-1) shows; 1 counts as false, as the type library's booleans do.
                 int32_t value = 0;
                 if (const HRESULT hr = call.Int32(0, &value); FAILED(hr))
                     return hr;
                 return WithMainWindow([&](AutomationWindows& w) {
                     // Command 5 shows the window in its current size and state, while 1 would
                     // bring a maximised window back to normal.
                     w.Show(nullptr, value == VARIANT_TRUE ? kShowWindow : kHideWindow);
                     return S_OK;
                 });
             }},
            {{QStringLiteral("Name"), G},
             [](Self& self, DispatchCall& call) { return ActiveDocumentText(self, call, &CZrAcadDocument::Name); }},
            {{QStringLiteral("FullName"), G},
             [](Self& self, DispatchCall& call) { return ActiveDocumentText(self, call, &CZrAcadDocument::FullName); }},
            {{QStringLiteral("Path"), G},
             [](Self& self, DispatchCall& call) { return ActiveDocumentText(self, call, &CZrAcadDocument::Path); }},
            {{QStringLiteral("Caption"), G},
             [](Self&, DispatchCall& call) {
                 return WithMainWindow([&](AutomationWindows& w) {
                     // Longer titles are cut to 1022 UTF-16 units; shorter ones pass unchanged.
                     call.ReturnText(w.Title(nullptr).left(1022));
                     return S_OK;
                 });
             }},
            {{QStringLiteral("Application"), G},
             [](Self& self, DispatchCall& call) {
                 // The start-up instance; a process started for embedding has none, and answers with this object.
                 CZrAcadApplication* application = GetZrAcadApplication();
                 call.ReturnObject(application ? static_cast<IDispatch*>(application) : static_cast<IDispatch*>(&self));
                 return S_OK;
             }},
            {{QStringLiteral("ActiveDocument"), G},
             [](Self& self, DispatchCall& call) {
                 IDispatch* document = nullptr;
                 const HRESULT hr = self.get_ActiveDocument(&document);
                 if (SUCCEEDED(hr)) {
                     // get_ActiveDocument has already taken the reference, so the pointer moves
                     // into the result as it is. Without an active drawing the result is a null
                     // VT_DISPATCH, which Visual Basic clients see as Nothing.
                     VariantClear(call.Out());
                     call.Out()->vt = VT_DISPATCH;
                     call.Out()->pdispVal = document; // the reference goes to the caller
                 }
                 return hr;
             }},
            {{QStringLiteral("ActiveDocument"), P},
             [](Self& self, DispatchCall& call) {
                 IDispatch* document = nullptr;
                 if (const HRESULT hr = call.Object(0, &document); FAILED(hr))
                     return hr;
                 return self.put_ActiveDocument(document);
             }},
            {{QStringLiteral("Height"), G}, [](Self&, DispatchCall& call) { return RectMember(call, &QRect::height); }},
            {{QStringLiteral("Width"), G}, [](Self&, DispatchCall& call) { return RectMember(call, &QRect::width); }},
            {{QStringLiteral("WindowLeft"), G},
             [](Self&, DispatchCall& call) { return RectMember(call, &QRect::left); }},
            {{QStringLiteral("WindowTop"), G}, [](Self&, DispatchCall& call) { return RectMember(call, &QRect::top); }},
            {{QStringLiteral("Height"), P},
             [](Self&, DispatchCall& call) { return MoveMember(call, [](QRect& r, int v) { r.setHeight(v); }); }},
            {{QStringLiteral("Width"), P},
             [](Self&, DispatchCall& call) { return MoveMember(call, [](QRect& r, int v) { r.setWidth(v); }); }},
            {{QStringLiteral("WindowLeft"), P},
             [](Self&, DispatchCall& call) { return MoveMember(call, [](QRect& r, int v) { r.moveLeft(v); }); }},
            {{QStringLiteral("WindowTop"), P},
             [](Self&, DispatchCall& call) { return MoveMember(call, [](QRect& r, int v) { r.moveTop(v); }); }},
            {{QStringLiteral("WindowState"), G},
             [](Self&, DispatchCall& call) {
                 return WithMainWindow([&](AutomationWindows& w) {
                     // The placement can report more commands than the three states: 6 and 7 read
                     // as acMin, and so does 0, a hidden window.
                     call.ReturnInt32(WindowStateOfShowCommand(w.ShowCommand(nullptr)));
                     return S_OK;
                 });
             }},
            {{QStringLiteral("WindowState"), P},
             [](Self&, DispatchCall& call) {
                 int32_t state = 0;
                 if (const HRESULT hr = call.Int32(0, &state); FAILED(hr))
                     return hr;
                 return WithMainWindow([&](AutomationWindows& w) {
                     // No conversion is needed in this direction: acNorm 1, acMin 2 and acMax 3
                     // have the same numbers as the show commands for normal, minimised and
                     // maximised.
                     w.Show(nullptr, state);
                     return S_OK;
                 });
             }},
            {{QStringLiteral("HWND"), G},
             [](Self&, DispatchCall& call) {
                 return WithMainWindow([&](AutomationWindows& w) {
                     // Windows keeps window handles to 32 significant bits even in 64-bit
                     // processes, so the narrowing loses nothing. A handle with the top bit set
                     // reads as a negative number.
                     call.ReturnInt32(int32_t(w.Handle(nullptr)));
                     return S_OK;
                 });
             }},
            {{QStringLiteral("LocaleId"), G},
             [](Self&, DispatchCall& call) {
                 call.ReturnInt32(0x409); // numbers and texts are read under the C locale, which is English (US)
                 return S_OK;
             }},
            {{QStringLiteral("Version"), G},
             [](Self&, DispatchCall& call) {
                 // A fixed text, not read from the program; clients may compare it, so changing it
                 // changes what they decide.
                 call.ReturnText(QStringLiteral("17.0"));
                 return S_OK;
             }},
            {{QStringLiteral("Documents"), G},
             [](Self& self, DispatchCall& call) {
                 if (!self.Documents())
                     return E_FAIL;
                 call.ReturnObject(static_cast<IDispatch*>(self.Documents()));
                 return S_OK;
             }},
            {{QStringLiteral("Quit"), M},
             [](Self&, DispatchCall&) {
                 // Quitting goes through the main window's own close, so without a main window it
                 // answers E_FAIL. The application object is not released here.
                 return WithMainWindow([](AutomationWindows& w) {
                     w.CloseMainWindow();
                     return S_OK;
                 });
             }},
            {{QStringLiteral("ListArx"), M},
             [](Self&, DispatchCall& call) {
                 std::vector<CZrAppInfo*> records;
                 CZrSystemServices* services = GetZrSystemServices();
                 // Without a registry the client gets an empty list, not an error.
                 if (services && services->GetApplications())
                     services->GetApplications()->CollectTypeOneApplications(records);
                 QStringList files;
                 for (CZrAppInfo* record : records)
                     files.append(record->GetFile().toQString());
                 return call.ReturnTexts(files);
             }},
            {{QStringLiteral("ListDrx"), M},
             [](Self&, DispatchCall& call) {
                 // The drawing platform's extension modules are the ".tx" files its linker holds.
                 QStringList modules;
                 if (OdRxDynamicLinker* linker = odrxDynamicLinker()) {
                     for (std::uint32_t i = 0; i < linker->numModules(); ++i) {
                         const OdRxModulePtr module = linker->getModule(i);
                         const QString name = module.isNull() ? QString() : module->moduleName().toQString();
                         // Only the last suffix counts, in any case: "Foo.TX" is listed,
                         // "foo.tx.bak" is not. A null module has an empty name and so no suffix,
                         // which drops it here.
                         if (QFileInfo(name).suffix().compare(QLatin1String("tx"), Qt::CaseInsensitive) == 0)
                             modules.append(name);
                     }
                 }
                 return call.ReturnTexts(modules);
             }},
            {{QStringLiteral("GetInterfaceObject"), M},
             [](Self&, DispatchCall& call) {
                 QString progId;
                 if (const HRESULT hr = call.Text(0, &progId); FAILED(hr))
                     return hr;
                 IDispatch* object = nullptr;
                 const HRESULT hr = GetInterfaceObject(progId, &object);
                 // The result is set after a failure too. If the ProgID lookup or the creation
                 // failed, `object` is still null, and the client finds a null object beside the
                 // error code.
                 VariantClear(call.Out());
                 call.Out()->vt = VT_DISPATCH;
                 call.Out()->pdispVal = object;
                 return hr;
             }},
            {{QStringLiteral("LoadArx"), M},
             [](Self&, DispatchCall& call) {
                 return AskAddOnRegistry(call, [](CZrApplications& registry, CZrDocument* document,
                                                  const CZrString& name) { registry.LoadApplication(document, name); });
             }},
            {{QStringLiteral("UnloadArx"), M},
             [](Self&, DispatchCall& call) {
                 return AskAddOnRegistry(call,
                                         [](CZrApplications& registry, CZrDocument* document, const CZrString& name) {
                                             registry.UnloadApplication(document, name);
                                         });
             }},
            {{QStringLiteral("Preferences"), G},
             [](Self& self, DispatchCall& call) { return ReturnChild(self, call, AutomationChild::Preferences); }},
            {{QStringLiteral("MenuGroups"), G},
             [](Self& self, DispatchCall& call) { return ReturnChild(self, call, AutomationChild::MenuGroups); }},
            {{QStringLiteral("MenuBar"), G},
             [](Self& self, DispatchCall& call) { return ReturnChild(self, call, AutomationChild::MenuBar); }},
        });
    // These bindings are added to the table by reference, so they come after its construction. The
    // comma expression gives the static a value, which makes the call run once; repeated calls of
    // Bindings() do not bind the members again.
    static const bool viewMembersBound = (BindApplicationViewMembers(bindings), true);
    (void)viewMembersBound;
    static const bool statusIdBound = (BindApplicationStatusId(bindings), true);
    (void)statusIdBound;
    return bindings;
}
