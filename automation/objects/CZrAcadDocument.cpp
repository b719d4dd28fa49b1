/*
 * Serves one open drawing to automation clients through a name-keyed dispatch table,
 * connection-point events and a few child objects. A call enters through the table from
 * Bindings(), which leads to a method here, to the drawing platform's own automation object for
 * database members, or to the drawing's window. SetDocument ties the object to a kernel document
 * and later cuts it loose; it switches the command reactor and passes the same pointer to the
 * children, so after a close a client's leftover references mostly answer E_FAIL. System variables
 * are the shared route for state: snap mode, active space and the saved flag are all read through
 * GetVariable. Saving and closing build on each other, with Close calling SaveAs or Save before it
 * lets the drawing go.
 */
#include "automation/objects/CZrAcadDocument.h"

#include "platform/com/Enumerators.h"

#include "automation/objects/AutomationApplication.h"
#include "automation/objects/AutomationCaller.h"
#include "automation/objects/AutomationIds.h"
#include "automation/objects/CZrAcadApplication.h"
#include "automation/objects/CZrAcadDocuments.h"
#include "automation/objects/CZrAcadPlot.h"
#include "automation/objects/CZrAcadSecurityParams.h"
#include "automation/objects/CZrAcadSelectionSets.h"
#include "automation/objects/CZrAcadUtility.h"
#include "automation/objects/ClientChangeStep.h"
#include "automation/objects/DocumentCurrentObjects.h"
#include "automation/objects/DocumentDrawingMembers.h"
#include "automation/objects/DocumentWblock.h"
#include "automation/objects/MemberResults.h"
#include "automation/objects/PointConversions.h"
#include "documents/CommandRunner.h"
#include "platform/commandsbase/CZrSetVarValidator.h"
#include "platform/drawing/OdEdCommand.h"
#include "platform/drawing/OdEdCommandContext.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdSysVarInfo.h"
#include "platform/drawing/db/OdDbEnums.h"
#include "platform/drawing/db/OdSecurityParams.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrExpressionParserData.h"
#include "platform/kernel/CZrFileData.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/CZrUtils.h"
#include "platform/kernel/ZrKernel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdint>
#include <variant>

namespace {

namespace DocumentEvent {
// Sinks tell the events apart by these numbers alone, so a changed value would reach clients as a
// different event or as none they know.
enum : DISPID
{
    BeginSave = 1,
    EndSave = 2,
    BeginCommand = 6,
    EndCommand = 7
};
} // namespace DocumentEvent
// This bit in OSMODE switches the running snaps off without forgetting them: 37 is a set of active
// snaps, and 16421 (16384 + 37) is the same set suspended.
constexpr int32_t kOsnapSuspended = 16384;

// The VARIANT type a variable's present result type is coerced to.
VARTYPE CoercionFor(int resultType)
{
    // The cases mirror the types GetVariable hands out, so a value a client has read converts back
    // to the same type. Points are missing because SetVariable builds them separately, and
    // VT_EMPTY tells it that the type cannot be set.
    switch (resultType) {
    case 5001:
    case 5004:
    case 5008:
        return VT_R8;
    case 5003:
    case 280:
        return VT_I2;
    case 5010:
        return VT_I4;
    case 290:
        return VT_BOOL;
    case 5005:
    case 5011:
        return VT_BSTR; // a colour is given as its colour text ("1" for an index)
    default:
        return VT_EMPTY;
    }
}

// A database member is answered by the drawing platform's automation object of
// the same database, with the caller's arguments unchanged.
HRESULT ForwardToDatabaseObject(CZrDocument* document, DispatchCall& call)
{
    // The provider is looked up on each call and may be absent, in which case every forwarded
    // member fails with E_FAIL.
    DatabaseAutomationProvider provider = GetDatabaseAutomationProvider();
    if (!document || !provider)
        return E_FAIL;
    // Attach takes over the reference the provider returns without adding one, so the object is
    // released when this function ends.
    CComPtr<IDispatch> database;
    database.Attach(provider(document->GetZrDatabase().get()));
    if (!database)
        return E_FAIL;
    // The id is asked for by name because the other object numbers its members itself; the id this
    // table uses would mean nothing there. The string must outlive the GetIDsOfNames call, since
    // names only points into it.
    const std::u16string name = call.member->name.toStdU16String();
    const char16_t* names[] = {name.c_str()};
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = database->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr))
        return hr;
    // DISPPARAMS carries arguments last to first, while call.args holds them in written order: a
    // call with (a, b) goes out as {b, a}. The elements are plain copies of the caller's VARIANTs
    // and own nothing, so they must not be cleared here.
    std::vector<VARIANT> reversed;
    for (auto it = call.args.rbegin(); it != call.args.rend(); ++it)
        reversed.push_back(**it);
    // COM requires the new value of a property put to be passed as a named argument with this id;
    // without it IDispatch implementations commonly reject the put.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params;
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    params.cArgs = uint32_t(reversed.size());
    if (call.member->kind == DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    // The member's own kind is passed on, so a get stays a get and a put stays a put, and the
    // result lands directly in the caller's out-value. Error details beyond the HRESULT are not
    // collected.
    return database->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, call.member->kind, &params, call.Out(), nullptr,
                            nullptr);
}

// Gives the window service only if it knows a window for this document, so callers need a single
// null check before they ask about size, title or state.
AutomationWindows* DocumentWindows(CZrDocument* document)
{
    AutomationWindows* windows = GetAutomationWindows();
    return windows && windows->Exists(document) ? windows : nullptr;
}

} // namespace

// ---------------------------------------------------------------- events

void DocumentEventsReactor::Attach()
{
    // SetDocument may attach while already attached, when one document replaces another; a second
    // registration would deliver each command event twice.
    if (m_attached)
        return;
    if (OdEdCommandStack* stack = odedRegCmds())
        stack->addReactor(this);
    m_attached = true;
}

void DocumentEventsReactor::Detach()
{
    // Close and FinalRelease can both lead here, so a repeated detach must do nothing.
    if (!m_attached)
        return;
    if (OdEdCommandStack* stack = odedRegCmds())
        stack->removeReactor(this);
    m_attached = false;
}

// The command stack is shared by all drawings, so the reactor hears commands of every one of them.
// Comparing database pointers keeps a client of one document from getting another drawing's
// events; without a context or a document the answer is no.
bool DocumentEventsReactor::IsOwnDrawing(OdEdCommandContext* context) const
{
    return context && m_document && m_document->GetZrDatabase().get() &&
           context->baseDatabase() == m_document->GetZrDatabase().get();
}

// Every document event has a single text argument: the command's name for the command events, the
// file name for the save events.
void DocumentEventsReactor::FireText(DISPID id, const QString& text)
{
    CComVariant argument(text);
    m_point.Fire(id, {argument});
}

void DocumentEventsReactor::commandWillStart(OdEdCommand* command, OdEdCommandContext* context)
{
    // The local name is sent, so what a sink receives follows the program's language rather than a
    // fixed global spelling.
    if (command && IsOwnDrawing(context))
        FireText(DocumentEvent::BeginCommand, command->localName().toQString());
}

void DocumentEventsReactor::commandEnded(OdEdCommand* command, OdEdCommandContext* context)
{
    if (command && IsOwnDrawing(context))
        FireText(DocumentEvent::EndCommand, command->localName().toQString());
}

// ---------------------------------------------------------------- object

namespace {

// An object of the document's own, made on first use and held with one
// reference; the caller gets another.
template <class Object>
HRESULT HandOutOwnObject(Object*& held, CZrDocument* document, IDispatch** object)
{
    // A creation error leaves held null, so the next request tries again. Once made, the same
    // object is given out for the life of the document object, which keeps its state between
    // calls.
    if (!held) {
        CComObject<Object>* made = nullptr;
        if (const HRESULT hr = CComObject<Object>::CreateInstance(&made); FAILED(hr))
            return hr;
        // This is the reference that held stands for, given back in FinalRelease. The document is
        // set before held is assigned, so an object found in held has already been given its
        // document.
        made->AddRef();
        made->SetDocument(document);
        held = made;
    }
    // QueryInterface adds the caller's own reference, so the client can keep the child after this
    // document object has dropped its own.
    return held->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(object));
}

// A variable's entry, with its present value in the form it is read in (a
// mapped variable such as CTAB reads as a layout's name); a null entry where
// the drawing has no variable of that name.
OdSysVarInfoPtr ReadVariable(CZrDatabase* database, const QString& name, OdResBufPtr& value)
{
    // The buffer is fetched first and then changed in place by the mapper, so the caller sees the
    // readable form in value. On a null entry value may still hold something and must not be used.
    value = database->getSysVar(OdString(name));
    if (value.isNull())
        return OdSysVarInfoPtr();
    OdRxDictionaryPtr dictionary = odrxSysVarDictionary();
    OdSysVarInfoPtr entry =
        dictionary.isNull() ? OdSysVarInfoPtr() : OdSysVarInfo::cast(dictionary->getAt(OdString(name)));
    // Direction 0 turns the stored form into the one clients read; SetVariable uses direction 1
    // for the way back. Skipping it would expose the stored form of mapped variables.
    if (!entry.isNull() && entry->mapper)
        entry->mapper(database, value.get(), 0);
    return entry;
}

// Another drawing, opened or made through the Application's Documents
// collection from the name the first argument gives; the caller takes the
// reference the collection hands out, whatever the outcome says.
template <class Reach>
HRESULT ReturnOtherDrawing(bool attached, DispatchCall& call, Reach reach)
{
    // A document object that has lost its drawing refuses as well, even though the collection
    // could do the work without it.
    CZrAcadApplication* application = GetZrAcadApplication();
    if (!attached || !application || !application->Documents())
        return E_FAIL;
    QString name;
    if (const HRESULT hr = call.Text(0, &name); FAILED(hr))
        return hr;
    // Starts as null so that the out-value is a well-formed empty object reference if the
    // collection fails without setting it.
    IDispatch* reached = nullptr;
    const HRESULT hr = reach(*application->Documents(), name, &reached);
    // The old content is cleared before the type is overwritten, or whatever it owned would leak.
    // The reference moves into the VARIANT without another AddRef, so whoever clears the result
    // releases it.
    VariantClear(call.Out());
    call.Out()->vt = VT_DISPATCH;
    call.Out()->pdispVal = reached;
    return hr;
}

} // namespace

// The event point shares this object's identity and lock, and the reactor fires through that
// point, so m_events has to be usable for as long as the reactor is attached.
CZrAcadDocument::CZrAcadDocument()
    : m_events(Identity(), DIID__DAcadDocumentEvents, m_objectLock), m_reactor(m_events, m_document)
{}

CZrAcadDocument::~CZrAcadDocument() = default;

// Cuts the object loose before it releases the children, while they can still be told that the
// document is gone. A client may hold a child longer than this object, and the command stack must
// no longer call a reactor that is about to go.
void CZrAcadDocument::FinalRelease()
{
    SetDocument(nullptr);
    if (m_selectionSets)
        m_selectionSets->Release();
    m_selectionSets = nullptr;
    if (m_utility)
        m_utility->Release();
    m_utility = nullptr;
    if (m_plot)
        m_plot->Release();
    m_plot = nullptr;
}

// Unlike SelectionSets, this and Utility do not ask for an attached document: the child can be
// handed out with a null one and learns of a later document through SetDocument.
HRESULT CZrAcadDocument::Plot(IDispatch** plot)
{
    if (!plot)
        return E_INVALIDARG;
    *plot = nullptr;
    return HandOutOwnObject(m_plot, m_document, plot);
}

HRESULT CZrAcadDocument::Utility(IDispatch** utility)
{
    if (!utility)
        return E_INVALIDARG;
    *utility = nullptr;
    return HandOutOwnObject(m_utility, m_document, utility);
}

// Refuses without a drawing, even if the collection was made earlier and is still held.
HRESULT CZrAcadDocument::SelectionSets(IDispatch** sets)
{
    if (!sets)
        return E_INVALIDARG;
    *sets = nullptr;
    if (!m_document)
        return E_FAIL;
    return HandOutOwnObject(m_selectionSets, m_document, sets);
}

// Only picks the pointer and takes no reference itself. IUnknown and IDispatch give the same
// address because COM clients compare IUnknown pointers to tell objects apart; the other
// interfaces are separate bases, so each needs its own cast to reach the right vtable.
HRESULT CZrAcadDocument::InternalQueryInterface(const IID& iid, void** object)
{
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAcadDocument)
        *object = static_cast<IDispatch*>(this);
    else if (iid == IID_IRetrieveApplication)
        *object = static_cast<IRetrieveApplication*>(this);
    else if (iid == IID_IAcadBaseDatabase)
        *object = static_cast<IAcadBaseDatabase*>(this);
    else if (iid == IID_IConnectionPointContainer)
        *object = static_cast<IConnectionPointContainer*>(this);
    else
        return E_NOINTERFACE;
    return S_OK;
}

// The document has a single event source, so the enumerator lists just that one.
HRESULT CZrAcadDocument::EnumConnectionPoints(IEnumConnectionPoints** points)
{
    return CreateConnectionPointsEnumerator({&m_events}, points);
}

HRESULT CZrAcadDocument::FindConnectionPoint(const IID& iid, IConnectionPoint** point)
{
    if (!point)
        return E_POINTER;
    *point = nullptr;
    if (!(iid == DIID__DAcadDocumentEvents))
        return CONNECT_E_NOCONNECTION;
    *point = &m_events;
    // The pointer is to a member, not to a separate allocation, so the caller's reference has to
    // be counted through the point itself.
    m_events.AddRef();
    return S_OK;
}

// The one place where m_document changes, so the reactor and the three children stay in step with
// it. Null detaches; calling it with null again is harmless, which Close and FinalRelease rely on.
void CZrAcadDocument::SetDocument(CZrDocument* document)
{
    if (document) {
        // Attaching does nothing if the reactor is already registered, so replacing one document
        // by another keeps a single registration.
        m_reactor.Attach();
        m_document = document;
    } else {
        if (m_document)
            m_reactor.Detach();
        m_document = nullptr;
    }
    // Children not yet made are skipped here; HandOutOwnObject gives them the current document
    // when they are created.
    if (m_selectionSets)
        m_selectionSets->SetDocument(m_document);
    if (m_utility)
        m_utility->SetDocument(m_document);
    if (m_plot)
        m_plot->SetDocument(m_document);
}

// Returns a borrowed pointer, null without a document or if its database is not a CZrDatabase. The
// smart pointers are temporaries, so the pointer is good only while the document keeps its
// database.
CZrDatabase* CZrAcadDocument::Database() const
{
    return m_document ? CZrDatabase::cast(m_document->GetZrDatabase().get()).get() : nullptr;
}

CZrFileData* CZrAcadDocument::FileData() const
{
    CZrDatabase* database = Database();
    return database ? database->GetFileData() : nullptr;
}

// Goes through the VARIANT form, so any variable type that converts to a number is accepted. The
// output is written only on success, so callers keep their preset value on failure.
HRESULT CZrAcadDocument::IntegerVariable(const QString& name, int32_t* value)
{
    CComVariant read;
    HRESULT hr = GetVariable(name, &read);
    if (SUCCEEDED(hr))
        hr = VariantChangeType(&read, &read, 0, VT_I4);
    if (SUCCEEDED(hr))
        *value = read.lVal;
    return hr;
}

// The database's file data has the first say; the document's own name is the fallback when there
// is no file data. Name and Path both build on this result.
HRESULT CZrAcadDocument::FullName(QString* name)
{
    if (!m_document)
        return E_FAIL;
    CZrFileData* file = FileData();
    *name = file ? file->GetFileName().toQString() : m_document->GetFileName().toQString();
    return S_OK;
}

// Takes the last part of the full name: "D:/work/plan.dwg" gives "plan.dwg". A name without
// folders is returned as it is.
HRESULT CZrAcadDocument::Name(QString* name)
{
    QString full;
    const HRESULT hr = FullName(&full);
    if (SUCCEEDED(hr))
        *name = QFileInfo(full).fileName();
    return hr;
}

HRESULT CZrAcadDocument::Path(QString* path)
{
    QString full;
    const HRESULT hr = FullName(&full);
    if (SUCCEEDED(hr))
        *path = full.isEmpty() ? QString() : QFileInfo(full).absoluteFilePath();
    return hr;
}

HRESULT CZrAcadDocument::SendCommand(const VARIANT& command)
{
    if (!m_document)
        return E_FAIL;
    // The whole text runs; a null string runs nothing.
    if (command.vt != VT_BSTR || !command.bstrVal)
        return command.vt == VT_BSTR ? S_OK : DISP_E_TYPEMISMATCH;
    // The text is copied out of the client's string and must stay alive while the expression runs,
    // because utf16() below only points into it.
    const QString text = QStringFromBSTR(command.bstrVal);
    return RunMember([&] {
        CZrExpressionParserData options;
        RunExpressionArgs(false, m_document, &options, 1000, reinterpret_cast<const char16_t*>(text.utf16()), 5000);
        return S_OK;
    });
}

HRESULT CZrAcadDocument::GetVariable(const QString& name, VARIANT* value)
{
    if (!m_document)
        return E_FAIL;
    if (!value)
        return E_INVALIDARG;
    // The value leaves in the type of the variable's present content, not in one the client asks
    // for. An unknown name fails before the out-value is touched, while a type not listed below
    // fails after it has been cleared.
    return RunOnDrawing(Database(), [&](CZrDatabase* database) -> HRESULT {
        OdResBufPtr buffer;
        if (ReadVariable(database, name, buffer).isNull())
            return E_FAIL;
        VariantClear(value);
        switch (buffer->restype()) {
        case 5003:
            value->vt = VT_I2;
            value->iVal = buffer->getInt16();
            return S_OK;
        case 5010:
            // An unsigned variable can hold more than a VT_I4 does: a value
            // above it goes out whole rather than as a negative number; one
            // that fits goes as VT_I4, which every client reads.
            if (std::holds_alternative<std::int64_t>(buffer->value()) && buffer->getInt64() > INT32_MAX) {
                // For example 4294967295 is sent as VT_UI4 with that value, where a VT_I4 would
                // show -1; 2147483647 still takes the branch below.
                value->vt = VT_UI4;
                value->ulVal = uint32_t(buffer->getInt64());
                return S_OK;
            }
            value->vt = VT_I4;
            value->lVal = buffer->getInt32();
            return S_OK;
        case 5001:
        case 5004:
        case 5008:
            value->vt = VT_R8;
            value->dblVal = buffer->getDouble();
            return S_OK;
        case 290:
            value->vt = VT_BOOL;
            // Automation's true is -1, not 1, so the bool has to be translated rather than
            // assigned.
            value->boolVal = buffer->getBool() ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        case 280:
            value->vt = VT_I2;
            // An eight-bit value is widened to VT_I2, the smallest signed integer type that
            // automation clients commonly handle.
            value->iVal = buffer->getInt8();
            return S_OK;
        case 5005:
            value->vt = VT_BSTR;
            value->bstrVal = SysAllocQString(buffer->getString().toQString());
            return S_OK;
        case 5011: // a colour reads as drafters type it
            value->vt = VT_BSTR;
            value->bstrVal = SysAllocQString(CZrUtils::ConvertToString(buffer.get()).toQString());
            return S_OK;
        case 5002: {
            const OdGePoint2d p = buffer->getPoint2d();
            // Points leave as an array of doubles, two here and three in the next case, which
            // SetVariable accepts back.
            return DoubleArrayFromPoint2d(p.x, p.y, value);
        }
        case 5009: {
            const OdGePoint3d p = buffer->getPoint3d();
            return DoubleArrayFromPoint3d(p.x, p.y, p.z, value);
        }
        default:
            return E_FAIL;
        }
    });
}

// Works in four steps: read the present value to learn the type, build the new value in that type,
// validate it, then map it to its stored form and write it. Nothing in the drawing changes until
// the last step, so every refusal before it leaves the variable as it was.
HRESULT CZrAcadDocument::SetVariable(const QString& name, const VARIANT& value)
{
    return RunOnDrawing(Database(), [&](CZrDatabase* database) -> HRESULT {
        // A mapped variable is given in the form it is read in, so the new
        // value is built in that form's type.
        OdResBufPtr present;
        const OdSysVarInfoPtr entry = ReadVariable(database, name, present);
        if (entry.isNull())
            return E_FAIL;
        const int type = present->restype();
        OdResBufPtr buffer;
        // The new value is built in the variable's present type; a value that does
        // not convert is refused with the conversion's own code.
        if (type == 5002 || type == 5009) {
            // A point is two or three coordinates; an array of any other length is
            // no point, not one cut to size or padded with zeros.
            if ((value.vt & VT_ARRAY) && !(value.vt & VT_BYREF)) {
                // The preset bounds describe an empty array, with a count of zero. Bounds 0 to 2
                // give 2 - 0 + 1 = 3, and bounds 1 to 2 give 2; the sum is done in 64 bits because
                // extreme bounds could overflow an int32_t.
                int32_t lower = 0, upper = -1;
                if (!value.parray || FAILED(SafeArrayGetLBound(value.parray, 1, &lower)) ||
                    FAILED(SafeArrayGetUBound(value.parray, 1, &upper)))
                    return E_FAIL;
                const int64_t count = int64_t(upper) - lower + 1;
                if (count != 2 && count != 3)
                    return E_FAIL;
            }
            OdGePoint3d point;
            double x = 0, y = 0;
            // The variable's type picks the converter, not the array's length, so the
            // two-coordinate and three-coordinate variables each apply their own conversion rules.
            const HRESULT hr = type == 5002 ? Point2dFromDoubleArray(value, &x, &y) : PointFromVariant(value, &point);
            if (FAILED(hr))
                return hr;
            buffer = type == 5002 ? OdResBuf::newRb(5002, OdGePoint2d(x, y)) : OdResBuf::newRb(5009, point);
        } else {
            // An unsigned variable takes every number up to 4294967295 and no
            // negative one, as SETVAR does; a negative one is out of its range.
            const bool isUnsigned = type == 5010 && std::holds_alternative<std::int64_t>(present->value());
            // An integer variable whose buffer holds a 64-bit value counts as unsigned, the same
            // test GetVariable uses. With VT_UI4 as the target the conversion itself refuses -1
            // and accepts 4294967295.
            const VARTYPE target = isUnsigned ? VARTYPE(VT_UI4) : CoercionFor(type);
            // Not a conversion to empty but the mark for a type this method cannot build.
            if (target == VT_EMPTY)
                return E_FAIL;
            CComVariant converted;
            const HRESULT hr = VariantChangeType(&converted, &value, 0, target);
            if (FAILED(hr))
                return hr;
            switch (type) {
            case 5001:
            case 5004:
            case 5008:
                buffer = OdResBuf::newRb(type, converted.dblVal);
                break;
            case 5003:
                buffer = OdResBuf::newRb(5003, converted.iVal);
                break;
            case 280:
                // The range covers both the signed and the unsigned reading of one byte: -128 and
                // 255 pass, while -129 and 256 are refused, though both fit the VT_I2 they were
                // converted to.
                if (converted.iVal < -128 || converted.iVal > 255)
                    return DISP_E_OVERFLOW;
                buffer = OdResBuf::newRb(280, std::int16_t(converted.iVal));
                break;
            case 5010:
                // The width of the new buffer's value has to match the present one, since that
                // width is what marks the variable as unsigned on the next read.
                buffer = isUnsigned ? OdResBuf::newRb(5010, std::int64_t(converted.ulVal))
                                    : OdResBuf::newRb(5010, converted.lVal);
                break;
            case 290:
                buffer = OdResBuf::newRb(290, converted.boolVal != VARIANT_FALSE);
                break;
            default:
                // Reached by strings and colours alike. A colour is therefore handed on as text of
                // type 5005, not as a colour buffer of type 5011.
                buffer = OdResBuf::newRb(5005, OdString(QStringFromBSTR(converted.bstrVal)));
                break;
            }
        }
        // This comes after the conversion, so a value of the wrong kind is reported even for a
        // read-only variable, while a well-formed one is quietly accepted without effect.
        if (!entry->setter)
            return S_OK; // a read-only variable keeps its value
        // Validation sees the value in its readable form, so it must run before the mapper changes
        // the buffer.
        if (!CZrSetVarValidator::GetValidator()->IsValid(OdString(name), buffer.get(), database))
            return E_FAIL;
        if (entry->mapper)
            entry->mapper(database, buffer.get(), 1);
        // Announced only once the value has passed all checks, and just before the write, so that
        // refused values open no change step.
        BeginClientChange(m_document, database);
        database->setSysVar(OdString(name), buffer.get());
        return S_OK;
    });
}

// Snaps count as on only if at least one is chosen and the suspend bit is clear: 37 is on, 16421
// is off, and 0 is off because there is nothing to snap to.
HRESULT CZrAcadDocument::GetObjectSnapMode(VARIANT_BOOL* on)
{
    int32_t mode = 0;
    const HRESULT hr = IntegerVariable(QStringLiteral("OSMODE"), &mode);
    if (FAILED(hr))
        return hr;
    *on = (mode != 0 && !(mode & kOsnapSuspended)) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// Reads OSMODE, changes one bit and writes it back, so the chosen snaps survive an off and on: 37
// becomes 16421 and then 37 again. Switching on with no snaps chosen leaves 0, which
// GetObjectSnapMode still reports as off.
HRESULT CZrAcadDocument::PutObjectSnapMode(VARIANT_BOOL on)
{
    int32_t mode = 0;
    const HRESULT hr = IntegerVariable(QStringLiteral("OSMODE"), &mode);
    if (FAILED(hr))
        return hr;
    // Only the suspend bit moves; the running snaps stay as they are.
    const int32_t changed = on == VARIANT_TRUE ? (mode & ~kOsnapSuspended) : (mode | kOsnapSuspended);
    return SetVariable(QStringLiteral("OSMODE"), CComVariant(changed));
}

HRESULT CZrAcadDocument::Save()
{
    return RunOnDrawing(Database(),
                        [](CZrDatabase* database) { return database->Save(nullptr, true) ? S_OK : E_FAIL; });
}

// Arguments are checked and converted first, then BeginSave is fired, the file is written and
// EndSave follows. The type and the security settings are optional.
HRESULT CZrAcadDocument::SaveAs(const QString& name, const VARIANT& type, const VARIANT& security)
{
    if (!m_document)
        return E_FAIL;
    CZrDatabase* database = Database();
    if (!database)
        return E_FAIL;
    // Used when the client names no type; it passes through the same SaveAsTypeToFormat lookup as
    // a number the client gives.
    int32_t saveAsType = 12;
    if (!IsOmitted(type)) {
        CComVariant number;
        const HRESULT hr = VariantChangeType(&number, &type, 0, VT_I4);
        if (FAILED(hr))
            return hr; // before any event
        saveAsType = number.lVal;
    }
    if (!IsOmitted(security)) {
        if (security.vt != VT_DISPATCH)
            return E_INVALIDARG;
        // The drawing takes the settings the client's object stands for, read
        // whole: its Password property never hands the password back.
        CComPtr<IDispatch> settings;
        const HRESULT hr = security.pdispVal ? security.pdispVal->QueryInterface(IID_IAcadSecurityParams,
                                                                                 reinterpret_cast<void**>(&settings))
                                             : E_INVALIDARG;
        if (FAILED(hr))
            return hr;
        // The settings are read through the class itself, not its automation interface, so an
        // object that answers the IID but is of another class is refused.
        auto* params = dynamic_cast<CZrAcadSecurityParams*>(settings.p);
        if (!params)
            return E_INVALIDARG;
        OdSecurityParams record;
        const HRESULT read = params->ReadRecord(record);
        if (SUCCEEDED(read))
            setSecurityParams(dynamic_cast<OdDbDatabase*>(database), record, true);
        // The wipe comes before the error return so that the local copy of the password is cleared
        // on both outcomes.
        record.wipePassword();
        if (FAILED(read))
            return read;
    }
    const CZrSaveAsFormat format = SaveAsTypeToFormat(saveAsType);
    // From here on nothing returns before EndSave is fired, so sinks get the two events as a pair,
    // even when the save is refused or fails.
    m_reactor.FireText(DocumentEvent::BeginSave, name);
    const HRESULT hr = RunMember([&] {
        if (format.version > 0 && format.version < OdDb::vAC12) {
            // No release older than 12 is written here; the newest in its
            // place would be another file than the client asked for, passed
            // off as that one. Nothing is written.
            if (CZrSystemServices* services = GetZrSystemServices())
                services->WriteLineToCommandWindow(
                    CZrString(QCoreApplication::translate("CZrAcadDocument",
                                                          "%1 was not saved: this program writes no drawing older "
                                                          "than release 12.")
                                  .arg(name)),
                    m_document);
            return E_FAIL;
        }
        CZrFileDataPtr target = CZrFileData::Create(CZrString());
        target->SetFileType(format.type);
        // A format version of 0 names no release, and the drawing then keeps the one it came from.
        // That is also why the check above tests for a version greater than 0 before it compares
        // with release 12.
        target->SetVersion(format.version ? format.version : int32_t(database->originalFileVersion()));
        target->SetFileName(CZrString(name));
        // The target describes type, release and name for this one save; the database writes
        // itself according to it.
        return database->Save(target.get(), true) ? S_OK : E_FAIL;
    });
    m_reactor.FireText(DocumentEvent::EndSave, name);
    return hr;
}

// Saves first if asked and needed, then closes. Changes are dropped without a question when
// saveChanges is omitted or false, and the file name matters only when a save really takes place.
HRESULT CZrAcadDocument::Close(const VARIANT& saveChanges, const VARIANT& fileName)
{
    if (!m_document)
        return E_FAIL;
    if (DocumentIsBusy(m_document))
        return E_FAIL; // the waiting call ends first; then the drawing can close
    bool save = false;
    if (!IsOmitted(saveChanges)) {
        CComVariant flag;
        const HRESULT hr = VariantChangeType(&flag, &saveChanges, 0, VT_BOOL);
        if (FAILED(hr))
            return hr;
        save = flag.boolVal == VARIANT_TRUE;
    }
    int32_t modified = 0;
    // DBMOD is nonzero while the drawing has unsaved changes; an unmodified drawing is closed
    // without writing, even if the client asked to save.
    const bool dirty = SUCCEEDED(IntegerVariable(QStringLiteral("DBMOD"), &modified)) && modified != 0;
    if (dirty && save) {
        HRESULT hr = S_OK;
        if (!IsOmitted(fileName)) {
            CComVariant text;
            if (FAILED(hr = VariantChangeType(&text, &fileName, 0, VT_BSTR)))
                return hr;
            // Calls SaveAs as a client would, so the save events are fired here too. The type is
            // given explicitly as -1, not left out, so the default of 12 does not apply, and no
            // security settings are passed.
            hr = SaveAs(QStringFromBSTR(text.bstrVal), CComVariant(int32_t(-1)), CComVariant::Missing());
        } else {
            hr = Save();
        }
        if (FAILED(hr))
            return hr; // the drawing stays open
    }
    CZrDocumentManager* manager = AutomationDocumentManager();
    if (!manager)
        return E_FAIL;
    // The pointer is copied because closing may call back into SetDocument and clear the member
    // while it is still needed.
    CZrDocument* document = m_document;
    Identity()->AddRef(); // this object may lose the collection's reference while the drawing closes
    const HRESULT hr = RunMember([&] {
        // Holds the kernel document until CloseDocument has returned, so it cannot be destroyed in
        // the middle of its own closing.
        OdRxObjectPtr keep(document);
        manager->CloseDocument(document);
        return S_OK;
    });
    // Done whatever the outcome, and harmless if the close has already cleared the pointer. It
    // must come before the Release below, which may destroy this object.
    SetDocument(nullptr);
    Identity()->Release();
    return hr;
}

// Only asks the manager to switch; success here says that the request was made, not that the
// drawing is now current.
HRESULT CZrAcadDocument::Activate()
{
    if (!m_document)
        return E_FAIL;
    CZrDocumentManager* manager = AutomationDocumentManager();
    if (!manager)
        return E_FAIL;
    manager->ActivateDocument(m_document);
    return S_OK;
}

// A drawing counts as saved when DBMOD is 0. If the variable cannot be read, the error is returned
// and the output is left alone.
HRESULT CZrAcadDocument::IsSaved(VARIANT_BOOL* saved)
{
    int32_t modified = 0;
    const HRESULT hr = IntegerVariable(QStringLiteral("DBMOD"), &modified);
    if (SUCCEEDED(hr))
        *saved = modified == 0 ? VARIANT_TRUE : VARIANT_FALSE;
    return hr;
}

// Without a document manager the answer is a plain false, but without a document it is an error.
HRESULT CZrAcadDocument::IsActive(VARIANT_BOOL* active)
{
    if (!m_document)
        return E_FAIL;
    CZrDocumentManager* manager = AutomationDocumentManager();
    *active = manager && manager->GetCurrentDocument() == m_document ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// A drawing without file data is reported as writable.
HRESULT CZrAcadDocument::IsReadOnly(VARIANT_BOOL* readOnly)
{
    if (!m_document)
        return E_FAIL;
    CZrFileData* file = FileData();
    *readOnly = file && file->IsReadOnly() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// Opens an undo record and sets the recording block, in that order. The current caller, if there
// is one, is told as well, so that its own account of open marks matches the database; EndUndoMark
// is the counterpart for both.
HRESULT CZrAcadDocument::StartUndoMark()
{
    return RunOnDrawing(Database(), [](CZrDatabase* database) {
        database->startUndoRecord();
        database->blockUndoRecording(true);
        if (const std::shared_ptr<AutomationCaller> caller = AutomationCaller::Current())
            caller->UndoMarkStarted(database);
        return S_OK;
    });
}

HRESULT CZrAcadDocument::EndUndoMark()
{
    return RunOnDrawing(Database(), [](CZrDatabase* database) {
        database->blockUndoRecording(false);
        if (const std::shared_ptr<AutomationCaller> caller = AutomationCaller::Current())
            caller->UndoMarkEnded(database);
        return S_OK;
    });
}

namespace {

// The database members all go to the drawing platform's automation object.
void BindDatabaseMembers(DispatchBindings<CZrAcadDocument>& bindings)
{
    // One handler serves every name: it reads the member's name and kind from the call, so adding
    // a database member takes only another entry in this list. The kind is given as 0 because the
    // entry itself does not separate gets, puts and methods.
    for (const char* name : {"ModelSpace",
                             "PaperSpace",
                             "Blocks",
                             "CopyObjects",
                             "Groups",
                             "DimStyles",
                             "Layers",
                             "Linetypes",
                             "Dictionaries",
                             "RegisteredApplications",
                             "TextStyles",
                             "UserCoordinateSystems",
                             "Views",
                             "Viewports",
                             "ElevationModelSpace",
                             "ElevationPaperSpace",
                             "Limits",
                             "HandleToObject",
                             "ObjectIdToObject",
                             "Layouts",
                             "PlotConfigurations",
                             "Preferences",
                             "FileDependencies",
                             "SummaryInfo",
                             "SectionManager",
                             "Materials"})
        bindings.Add(QString::fromLatin1(name), 0, [](CZrAcadDocument& self, DispatchCall& call) {
            // A document object without a drawing passes null here and gets E_FAIL from the
            // forwarder.
            return ForwardToDatabaseObject(self.GetDocument(), call);
        });
}

// Members about the drawing's window; E_FAIL when the document has none.
using WindowAnswer = void (*)(AutomationWindows& windows, CZrDocument* document, DispatchCall& call);

// The answer function is a template argument so that each instance is a plain function with the
// signature the dispatch table takes, and the window check is written only once.
template <WindowAnswer answer>
HRESULT AnswerFromWindow(CZrAcadDocument& self, DispatchCall& call)
{
    CZrDocument* document = self.GetDocument();
    AutomationWindows* windows = document ? DocumentWindows(document) : nullptr;
    if (!windows)
        return E_FAIL;
    answer(*windows, document, call);
    return S_OK;
}

void WindowHandle(AutomationWindows& windows, CZrDocument* document, DispatchCall& call)
{
    // The handle is narrowed to 32 bits for the client; Windows keeps window handles within 32
    // significant bits even in 64-bit processes.
    call.ReturnInt32(int32_t(windows.Handle(document)));
}
void WindowTitle(AutomationWindows& windows, CZrDocument* document, DispatchCall& call)
{
    // Titles are cut to their first 1023 characters.
    call.ReturnText(windows.Title(document).left(1023));
}
void WindowWidth(AutomationWindows& windows, CZrDocument* document, DispatchCall& call)
{
    call.ReturnInt32(windows.Rect(document).width());
}
void WindowHeight(AutomationWindows& windows, CZrDocument* document, DispatchCall& call)
{
    call.ReturnInt32(windows.Rect(document).height());
}
void WindowState(AutomationWindows& windows, CZrDocument* document, DispatchCall& call)
{
    // The window service answers with a show command, which is translated into the window-state
    // value that clients of this property expect.
    call.ReturnInt32(WindowStateOfShowCommand(windows.ShowCommand(document)));
}

} // namespace

// The table is a function-local static: it is built on the first call, shared by all document
// objects, and handed out by reference from then on.
const DispatchBindings<CZrAcadDocument>& CZrAcadDocument::Bindings()
{
    using Self = CZrAcadDocument;
    constexpr uint16_t G = DISPATCH_PROPERTYGET;
    constexpr uint16_t P = DISPATCH_PROPERTYPUT;
    constexpr uint16_t M = DISPATCH_METHOD;
    static DispatchBindings<Self> bindings(
        IID_IAcadDocument,
        {
            {{QStringLiteral("Utility"), G}, &ReturnResultOf<&Self::Utility>},
            {{QStringLiteral("Plot"), G}, &ReturnResultOf<&Self::Plot>},
            {{QStringLiteral("SelectionSets"), G}, &ReturnResultOf<&Self::SelectionSets>},
            {{QStringLiteral("ActiveSelectionSet"), G}, &ReturnResultOf<&Self::ActiveSelectionSet>},
            {{QStringLiteral("PickfirstSelectionSet"), G}, &ReturnResultOf<&Self::PickfirstSelectionSet>},
            {{QStringLiteral("FullName"), G}, &ReturnResultOf<&Self::FullName>},
            {{QStringLiteral("Name"), G}, &ReturnResultOf<&Self::Name>},
            {{QStringLiteral("Path"), G}, &ReturnResultOf<&Self::Path>},
            {{QStringLiteral("SendCommand"), M},
             [](Self& self, DispatchCall& call) {
                 if (!self.m_document)
                     return E_FAIL;
                 CComVariant command;
                 // The argument is converted before SendCommand sees it, so a number such as 5 is
                 // run as the text "5"; a caller inside the program must pass a string itself.
                 if (const HRESULT hr = VariantChangeType(&command, call.args[0], 0, VT_BSTR); FAILED(hr))
                     return hr;
                 return self.SendCommand(command);
             }},
            {{QStringLiteral("GetVariable"), M},
             [](Self& self, DispatchCall& call) {
                 return WithNameArgument(self, call,
                                         [&](const QString& name) { return self.GetVariable(name, call.Out()); });
             }},
            {{QStringLiteral("SetVariable"), M},
             [](Self& self, DispatchCall& call) {
                 return WithNameArgument(self, call,
                                         [&](const QString& name) { return self.SetVariable(name, call.Arg(1)); });
             }},
            {{QStringLiteral("ObjectSnapMode"), G}, &ReturnResultOf<&Self::GetObjectSnapMode>},
            {{QStringLiteral("ObjectSnapMode"), P},
             [](Self& self, DispatchCall& call) {
                 int32_t value = 0;
                 if (const HRESULT hr = call.Int32(0, &value); FAILED(hr))
                     return hr;
                 // Only -1, automation's true, switches the snaps on; every other number, 1
                 // included, switches them off.
                 return self.PutObjectSnapMode(value == VARIANT_TRUE ? VARIANT_TRUE : VARIANT_FALSE);
             }},
            {{QStringLiteral("ActiveSpace"), G},
             [](Self& self, DispatchCall& call) {
                 CComVariant tileMode;
                 HRESULT hr = self.GetVariable(QStringLiteral("TILEMODE"), &tileMode);
                 if (SUCCEEDED(hr))
                     hr = VariantChangeType(&tileMode, &tileMode, 0, VT_I4);
                 // Any nonzero TILEMODE counts as model space, so the client sees exactly 1 or 0
                 // whatever type the variable was read in.
                 if (SUCCEEDED(hr))
                     call.ReturnInt32(tileMode.lVal != 0 ? 1 : 0); // acModelSpace 1, acPaperSpace 0
                 return hr;
             }},
            {{QStringLiteral("ActiveSpace"), P},
             [](Self& self, DispatchCall& call) {
                 if (!self.m_document)
                     return E_FAIL;
                 int32_t space = 0;
                 if (const HRESULT hr = call.Int32(0, &space); FAILED(hr))
                     return hr;
                 // TILEMODE uses the same two numbers as this property, so 0 and 1 are written
                 // through unchanged, and anything else is refused before the variable is touched.
                 if (space != 0 && space != 1)
                     return E_INVALIDARG;
                 return self.SetVariable(QStringLiteral("TILEMODE"), CComVariant(int32_t(space)));
             }},
            {{QStringLiteral("Saved"), G}, &ReturnResultOf<&Self::IsSaved>},
            {{QStringLiteral("Active"), G}, &ReturnResultOf<&Self::IsActive>},
            {{QStringLiteral("ReadOnly"), G}, &ReturnResultOf<&Self::IsReadOnly>},
            {{QStringLiteral("Activate"), M}, [](Self& self, DispatchCall&) { return self.Activate(); }},
            {{QStringLiteral("Save"), M}, [](Self& self, DispatchCall&) { return self.Save(); }},
            {{QStringLiteral("Open"), M},
             [](Self& self, DispatchCall& call) {
                 return ReturnOtherDrawing(
                     self.m_document != nullptr, call,
                     [&call](CZrAcadDocuments& documents, const QString& name, IDispatch** opened) {
                         return documents.Open(name, CComVariant(false), call.Arg(1), opened);
                     });
             }},
            {{QStringLiteral("New"), M},
             [](Self& self, DispatchCall& call) {
                 return ReturnOtherDrawing(self.m_document != nullptr, call,
                                           [](CZrAcadDocuments& documents, const QString& name, IDispatch** made) {
                                               return documents.AddDocument(CComVariant(name), made);
                                           });
             }},
            {{QStringLiteral("SaveAs"), M},
             [](Self& self, DispatchCall& call) {
                 return WithNameArgument(
                     self, call, [&](const QString& name) { return self.SaveAs(name, call.Arg(1), call.Arg(2)); });
             }},
            {{QStringLiteral("Close"), M},
             [](Self& self, DispatchCall& call) { return self.Close(call.Arg(0), call.Arg(1)); }},
            {{QStringLiteral("StartUndoMark"), M}, [](Self& self, DispatchCall&) { return self.StartUndoMark(); }},
            {{QStringLiteral("EndUndoMark"), M}, [](Self& self, DispatchCall&) { return self.EndUndoMark(); }},
            {{QStringLiteral("Application"), G},
             [](Self& self, DispatchCall& call) {
                 if (!self.m_document)
                     return E_FAIL;
                 CZrAcadApplication* application = GetZrAcadApplication();
                 if (!application)
                     return E_FAIL;
                 call.ReturnObject(static_cast<IDispatch*>(application));
                 return S_OK;
             }},
            {{QStringLiteral("Database"), G},
             [](Self& self, DispatchCall& call) {
                 if (!self.m_document)
                     return E_FAIL;
                 // The document answers as its own database: the database members are bound into
                 // this same table, so no separate object is needed.
                 call.ReturnObject(static_cast<IDispatch*>(&self));
                 return S_OK;
             }},
            {{QStringLiteral("HWND"), G}, &AnswerFromWindow<&WindowHandle>},
            {{QStringLiteral("WindowTitle"), G}, &AnswerFromWindow<&WindowTitle>},
            {{QStringLiteral("Width"), G}, &AnswerFromWindow<&WindowWidth>},
            {{QStringLiteral("Height"), G}, &AnswerFromWindow<&WindowHeight>},
            {{QStringLiteral("WindowState"), G}, &AnswerFromWindow<&WindowState>},
            {{QStringLiteral("WindowState"), P},
             [](Self& self, DispatchCall& call) {
                 int32_t state = 0;
                 if (const HRESULT hr = call.Int32(0, &state); FAILED(hr))
                     return hr;
                 // The window is looked up after the value has been converted, so a malformed
                 // value is reported even when the drawing has no window.
                 AutomationWindows* windows = self.m_document ? DocumentWindows(self.m_document) : nullptr;
                 if (!windows)
                     return E_FAIL;
                 // A number other than these three is ignored and still reported as success.
                 if (state == acNorm || state == acMin || state == acMax)
                     windows->Show(self.m_document, state);
                 return S_OK;
             }},
        });
    // The static makes the binding run once, however often this function is called; a plain call
    // would add the members again each time. It has to follow the table's own initialisation, and
    // the three below work the same way.
    static const bool databaseMembersBound = (BindDatabaseMembers(bindings), true);
    (void)databaseMembersBound;
    static const bool drawingMembersBound = (BindDocumentDrawingMembers(bindings), true);
    (void)drawingMembersBound;
    static const bool currentObjectsBound = (BindDocumentCurrentObjects(bindings), true);
    (void)currentObjectsBound;
    static const bool wblockBound = (BindDocumentWblock(bindings), true);
    (void)wblockBound;
    return bindings;
}
