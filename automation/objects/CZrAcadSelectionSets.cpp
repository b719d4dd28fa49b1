/*
 * Lets automation clients make, fill, query, erase and delete selection sets that belong to the
 * drawing engine. Calls arrive by name through the two Bindings tables, which read the arguments
 * and pass them to the matching C++ method. The document's registry decides which sets exist,
 * while the collection's m_sets only maps an engine set to the automation object that stands for
 * it. Because an engine set can go while its object lives on, the methods of a set object test
 * IsBound before they touch the set, and give E_FAIL when it is gone. Selections run through
 * SelectThroughFilter, and BuildSelectionFilter turns a client's group codes and values into the
 * linked list such a selection takes.
 */
#include "automation/objects/CZrAcadSelectionSets.h"
#include "automation/objects/SelectionThroughFilter.h"

#include "addon_api/CHRTSelectionSets.h"
#include "automation/objects/AutomationIds.h"
#include "automation/objects/ClientChangeStep.h"
#include "automation/objects/MemberResults.h"
#include "automation/objects/PointConversions.h"
#include "documents/CZrDocumentImpl.h"
#include "platform/dbautomation/OdOxLinkManager.h"
#include "platform/drawing/OdDxfCode.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/kernel/CZrAPI.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/HrtResBuf.h"
#include "platform/render/CZrSelectionSetImpl.h"

const IID IID_IAcadSelectionSet = GUID::Parse("{6729D2C8-E1AF-4248-914D-F208A0E05E84}");
const IID IID_IAcadSelectionSets = GUID::Parse("{6CD414B6-7119-426F-B8A0-000855AF8D60}");

namespace {

// The numbers clients pass as the mode, so the order fixes the interface: inserting a name would
// shift the later ones. Select takes 0, 1, 3, 4 and 5; SelectByPolygon takes 2, 6 and 7; each
// answers E_FAIL to the other's modes.
enum AcSelect
{
    kSelectWindow = 0,
    kSelectCrossing,
    kSelectFence,
    kSelectPrevious,
    kSelectLast,
    kSelectAll,
    kSelectWindowPolygon,
    kSelectCrossingPolygon
};

// A reference to a VARIANT stands for the VARIANT it refers to.
HRESULT Dereferenced(const VARIANT& given, VARIANT* copy)
{
    const VARIANT* value = &given;
    // Follows at most nine references, depth 0 to 8, so a VARIANT that refers back to itself ends
    // in E_POINTER instead of looping forever. Only a reference to a VARIANT is followed; a
    // reference to any other type is copied as it stands.
    for (int depth = 0; value->vt == (VT_VARIANT | VT_BYREF); ++depth) {
        if (!value->pvarVal || depth > 8)
            return E_POINTER;
        value = value->pvarVal;
    }
    // VariantCopy duplicates texts and arrays, so the copy owns its contents and the client's
    // argument is left alone.
    return VariantCopy(copy, value);
}

// A group code as it is stored: a 16-bit integer, or the low half of a 32-bit one.
int16_t GroupCodeOf(const VARIANT& value)
{
    if (value.vt == VT_I2)
        return value.iVal;
    // Keeping the low half preserves negative codes: -4 is 0xFFFFFFFC, its low half 0xFFFC, which
    // is -4 again as 16 bits. A larger number wraps rather than fails, so 65541 becomes 5.
    if (value.vt == VT_I4)
        return static_cast<int16_t>(value.lVal & 0xFFFF);
    // Other types must convert to 16 bits; a value that cannot, such as a text that is no number,
    // counts as code 0 and raises no error.
    CComVariant converted;
    return SUCCEEDED(VariantChangeType(&converted, &value, 0, VT_I2)) ? converted.iVal : int16_t(0);
}

// Decides which reader AppendFilterItem uses. The test is a range over the enumerators, so it
// relies on the reference types lying together between Handle and HardOwnershipId.
bool IsReferenceCode(int16_t code)
{
    const OdDxfCode::Type type = OdDxfCode::_getType(code);
    return type >= OdDxfCode::Handle && type <= OdDxfCode::HardOwnershipId;
}

// A handle or an object reference: a text is a handle in hexadecimal; a
// one-dimensional array of 32-bit integers holds the object's ObjectID at its
// lower bound. A value of any other form is refused. The item keeps what its
// code keeps: codes read as texts the handle's text, the others the entity
// name of the object (that of no object when the drawing has none by that
// handle or number).
HRESULT ReadReference(hrt_resbufW* item, const VARIANT& value, OdDbDatabase* database)
{
    // Stays null when the value is no text at all, which sends it on to the array form. A null
    // BSTR is by convention an empty text, so it becomes u"" and still counts as a text.
    const char16_t* text = nullptr;
    if (value.vt == VT_BSTR)
        text = value.bstrVal ? value.bstrVal : u"";
    else if (value.vt == (VT_BSTR | VT_BYREF) && value.pbstrVal)
        text = *value.pbstrVal ? *value.pbstrVal : u"";
    OdDbObjectId id;
    OdDbHandle handle;
    if (text) {
        // The text is read up to its first zero character. Without a drawing, or with a null
        // handle, id stays null while the handle is kept, so a code stored as text can still be
        // filled.
        handle = OdDbHandle(OdString(QString::fromUtf16(text)));
        if (database && !handle.isNull())
            id = database->getOdDbObjectId(handle);
    } else if (value.vt == (VT_ARRAY | VT_I4) && value.parray && SafeArrayGetDim(value.parray) == 1) {
        // The array's lower bound is asked for because a client's array may start at 1 or
        // elsewhere; only that first element is read and further ones are ignored.
        int32_t lower = 0;
        if (const HRESULT hr = SafeArrayGetLBound(value.parray, 1, &lower); FAILED(hr))
            return hr;
        int32_t number = 0;
        if (const HRESULT hr = SafeArrayGetElement(value.parray, &lower, &number); FAILED(hr))
            return hr;
        id = OdOxGetOleLinkManager()->IdOfNumber(number);
        // Taking the handle from the id lets both input forms meet below, where a text code needs
        // the handle and an entity-name code needs the id.
        handle = id.getHandle();
    } else {
        return E_INVALIDARG;
    }
    // The form stored depends on the item's code and not on the form the client gave: an ObjectID
    // number under a text code is stored as that object's handle text.
    switch (HrtGroupCodeType(item->restype)) {
    case HRTRT_STR:
        item->resval.rstring = HrtCopyStringW(handle.ascii().toQString());
        return item->resval.rstring ? S_OK : E_OUTOFMEMORY;
    case HRTRT_ENAME:
        return CZrAPI::GetADSName(item->resval.rlname, id) == HRT_NORM ? S_OK : E_INVALIDARG;
    default:
        return S_OK; // a code the list keeps no value for
    }
}

// A value of any other code, read as the list keeps that code.
HRESULT ReadPlainValue(hrt_resbufW* item, const VARIANT& value)
{
    CComVariant converted;
    HRESULT hr = S_OK;
    // The code decides the union member that is filled, and the value is converted to suit it. A
    // failed conversion is returned, and AppendFilterItem then drops the item, so what was put in
    // the union by then does not matter.
    switch (HrtGroupCodeType(item->restype)) {
    case HRTRT_STR:
        // The text is copied because the list has to outlive the client's VARIANT. A value that is
        // not a text leaves rstring as the new record had it, and the item still counts as read.
        if (value.vt == VT_BSTR)
            item->resval.rstring = HrtCopyStringW(value.bstrVal ? value.bstrVal : u"");
        else if (value.vt == (VT_BSTR | VT_BYREF) && value.pbstrVal)
            item->resval.rstring = HrtCopyStringW(*value.pbstrVal ? *value.pbstrVal : u"");
        break;
    case HRTRT_SHORT:
        // The conversion checks the range: 40000 does not fit 16 bits and fails with an overflow,
        // whereas a text such as "12" is accepted as 12.
        hr = VariantChangeType(&converted, &value, 0, VT_I2);
        item->resval.rint = converted.iVal;
        break;
    case HRTRT_LONG:
        hr = VariantChangeType(&converted, &value, 0, VT_I4);
        item->resval.rlong = converted.lVal;
        break;
    // These three kinds share the real member. Angles are stored as the number given, with no
    // change of unit.
    case HRTRT_REAL:
    case HRTRT_ANGLE:
    case HRTRT_ORINT:
        hr = VariantChangeType(&converted, &value, 0, VT_R8);
        item->resval.rreal = converted.dblVal;
        break;
    case HRTRT_POINT:
    case HRTRT_3DPOINT: {
        OdGePoint3d point;
        // Whatever error the point conversion gives, the client sees E_INVALIDARG.
        if (FAILED(PointFromVariant(value, &point)))
            hr = E_INVALIDARG;
        item->resval.rpoint[0] = point.x;
        item->resval.rpoint[1] = point.y;
        item->resval.rpoint[2] = point.z;
        break;
    }
    default:
        break;
    }
    return hr;
}

// One filter item from a group code and its value, appended to the list.
HRESULT AppendFilterItem(int16_t code, const VARIANT& value, OdDbDatabase* database, hrt_resbufW*& head)
{
    // The new record belongs to this function until it is linked at the end of the list; a failure
    // before that frees it alone and leaves the earlier items to the caller.
    hrt_resbufW* item = HrtNewRecordW(code);
    if (!item)
        return E_OUTOFMEMORY;
    HRESULT hr = S_OK;
    if (IsReferenceCode(code))
        hr = ReadReference(item, value, database);
    else
        hr = ReadPlainValue(item, value);
    if (FAILED(hr)) {
        HrtFreeListW(item);
        return hr;
    }
    // Walks the links rather than the records, so an empty list needs no special case: end then
    // points at head itself. Adding at the tail keeps the client's order, which matters for
    // filters whose operators enclose the items that follow them.
    hrt_resbufW** end = &head;
    while (*end)
        end = &(*end)->rbnext;
    *end = item;
    return S_OK;
}

} // namespace

// Turns the client's pair of arguments into a filter list: either one code with one value, or two
// arrays matched index by index. On success the caller takes over the list; on failure *filter
// stays null, so a partly built list never gets out.
HRESULT BuildSelectionFilter(const VARIANT& filterType, const VARIANT& filterData, OdDbDatabase* database,
                             hrt_resbufW** filter)
{
    *filter = nullptr;
    // Without a filter type there is no filter, and filterData is not looked at. Success with a
    // null list means that nothing is filtered out.
    if (IsOmitted(filterType))
        return S_OK;
    CComVariant types;
    CComVariant data;
    if (const HRESULT hr = Dereferenced(filterType, &types); FAILED(hr))
        return hr;
    if (const HRESULT hr = Dereferenced(filterData, &data); FAILED(hr))
        return hr;
    hrt_resbufW* head = nullptr;
    HRESULT hr = S_OK;
    if (types.vt & VT_ARRAY) {
        // Removing the array flag leaves the element type. Codes may be 16-bit, 32-bit or VARIANT
        // elements, but the values must come as an array of VARIANTs, since each code can need a
        // different type.
        const VARTYPE element = VARTYPE(types.vt & ~VT_ARRAY);
        if (!types.parray || SafeArrayGetDim(types.parray) != 1 || data.vt != (VT_ARRAY | VT_VARIANT) || !data.parray ||
            SafeArrayGetDim(data.parray) != 1 || (element != VT_I2 && element != VT_I4 && element != VT_VARIANT))
            return E_INVALIDARG;
        // The data array's bounds drive the loop, and the same index reads the code. With data 0
        // to 1 and types 0 to 2 the third code is ignored; with types 0 to 0 the read at index 1
        // fails and so does the whole filter. The starting bounds 0 and -1 describe an empty
        // array, which yields a null list.
        int32_t lower = 0;
        int32_t upper = -1;
        SafeArrayGetLBound(data.parray, 1, &lower);
        SafeArrayGetUBound(data.parray, 1, &upper);
        for (int32_t i = lower; i <= upper && SUCCEEDED(hr); ++i) {
            CComVariant code;
            if (element == VT_VARIANT) {
                hr = SafeArrayGetElement(types.parray, &i, &code);
            } else if (element == VT_I2) {
                // SafeArrayGetElement writes only the bare number for a typed array, so the
                // VARIANT's type has to be set by hand for GroupCodeOf to read the right member.
                code.vt = VT_I2;
                hr = SafeArrayGetElement(types.parray, &i, &code.iVal);
            } else {
                code.vt = VT_I4;
                hr = SafeArrayGetElement(types.parray, &i, &code.lVal);
            }
            CComVariant value;
            if (SUCCEEDED(hr))
                hr = SafeArrayGetElement(data.parray, &i, &value);
            if (SUCCEEDED(hr))
                hr = AppendFilterItem(GroupCodeOf(code), value, database, head);
        }
    } else {
        hr = AppendFilterItem(GroupCodeOf(types), data, database, head);
    }
    // The items already appended go too: a filter with some conditions left out would select more
    // than the client asked for.
    if (FAILED(hr)) {
        HrtFreeListW(head);
        return hr;
    }
    *filter = head;
    return S_OK;
}

// Null when there is no document or its database is not an OdDbDatabase. The pointer is lent, so
// callers must not release it.
OdDbDatabase* DrawingOf(CZrDocument* document)
{
    return document ? dynamic_cast<OdDbDatabase*>(document->GetZrDatabase().get()) : nullptr;
}

namespace {

// Members the set and the collection answer alike.
template <class Self>
HRESULT ReturnItem(Self& self, DispatchCall& call)
{
    // The smart pointer drops its own reference on return, whether or not the call succeeded. The
    // result is set only on success.
    CComPtr<IDispatch> item;
    const HRESULT hr = self.Item(call.Arg(0), &item);
    if (SUCCEEDED(hr))
        call.ReturnObject(item);
    return hr;
}

// Unlike ReturnItem, nothing here releases the enumerator after it is handed to ReturnUnknown.
template <class Self>
HRESULT ReturnEnumerator(Self& self, DispatchCall& call)
{
    IUnknown* enumerator = nullptr;
    const HRESULT hr = self.NewEnum(&enumerator);
    if (SUCCEEDED(hr))
        call.ReturnUnknown(enumerator);
    return hr;
}

HRESULT ReturnApplication(DispatchCall& call)
{
    CComPtr<IDispatch> application;
    const HRESULT hr = SelectionSetApplication(&application);
    if (SUCCEEDED(hr))
        call.ReturnObject(application);
    return hr;
}

} // namespace

// ---------------------------------------------------------------- one set

void CZrAcadSelectionSet::FinalRelease()
{
    // Leaving the collection removes its entry for this object before the object goes, and gives
    // back the reference on the collection. The engine's set is not released here; Delete does
    // that.
    SetOwner(nullptr);
}

// Moves the object to another collection, or to none when owner is null. The object holds a
// reference on its collection, so m_owner stays valid for as long as it is set.
void CZrAcadSelectionSet::SetOwner(CZrAcadSelectionSets* owner)
{
    if (m_owner) {
        // Forget has to come before Release, because that release may be the last one and destroy
        // the collection.
        m_owner->Forget(this);
        m_owner->Release();
    }
    m_owner = owner;
    if (m_owner)
        m_owner->AddRef();
}

HRESULT CZrAcadSelectionSet::InternalQueryInterface(const IID& iid, void** object)
{
    // Both ids are answered from the same IDispatch pointer, so a client that asks for the set's
    // own interface still calls through IDispatch.
    return AnswerInterface(static_cast<IDispatch*>(this), {IID_IDispatch, IID_IAcadSelectionSet}, iid, object);
}

// Tells whether m_set still names a live set of this document. The registry covers sets made by
// Add or registered by others; the document's main selection set is not looked for there but
// compared directly, so an object for it is bound too.
bool CZrAcadSelectionSet::IsBound() const
{
    if (!m_document || !m_set)
        return false;
    CZrAPI* api = m_document->GetAPI();
    CHRTSelectionSets* registry = api ? api->GetSelectionSets() : nullptr;
    if (registry && registry->Holds(m_set))
        return true;
    auto* document = dynamic_cast<CZrDocumentImpl*>(m_document);
    return document && document->GetMainSelectionSet() == m_set;
}

// Serves a new object and also a rebinding: SetDocument calls it with another document and the
// object's present set.
void CZrAcadSelectionSet::Init(CZrDocument* document, CZrSelectionSet* set)
{
    m_document = document;
    m_set = set;
}

HRESULT CZrAcadSelectionSet::Count(int32_t* count)
{
    if (!IsBound())
        return E_FAIL;
    if (!count)
        return E_INVALIDARG;
    *count = m_set->GetLength();
    return S_OK;
}

HRESULT CZrAcadSelectionSet::Name(QString* name)
{
    // The name is kept in this object, where Add puts it; the engine's set is not asked for it.
    if (!IsBound())
        return E_FAIL;
    *name = m_name;
    return S_OK;
}

HRESULT CZrAcadSelectionSet::Highlight()
{
    // Sets are not highlighted from here; the flag changes nothing.
    return IsBound() ? S_OK : E_FAIL;
}

HRESULT CZrAcadSelectionSet::Erase()
{
    CZrSelectionSetImplPrivate* set = IsBound() ? ss_impl(m_set) : nullptr;
    if (!set)
        return E_FAIL;
    // The change step is begun before the first entity is opened for writing, and only when the
    // set has members, so erasing an empty set begins none.
    try {
        if (!set->objectIdArray().empty())
            BeginClientChange(m_document, set->GetDatabase());
        for (const OdDbObjectId& id : set->objectIdArray()) {
            OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
            if (object.isNull())
                continue; // erased meanwhile
            OdDbEntityPtr entity = OdDbEntity::cast(object);
            // A failure here ends the call halfway: entities erased so far stay erased, and the
            // set keeps all its members because Clear is not reached.
            if (entity.isNull() || entity->erase(true) != eOk)
                return E_FAIL;
        }
    } catch (const OdError&) {
        return E_FAIL;
    }
    // The members are erased by now, so the set is emptied to keep it from holding ids of erased
    // entities.
    set->Clear();
    return S_OK;
}

HRESULT CZrAcadSelectionSet::Clear()
{
    CZrSelectionSetImplPrivate* set = IsBound() ? ss_impl(m_set) : nullptr;
    if (!set)
        return E_FAIL;
    set->Clear();
    return S_OK;
}

HRESULT CZrAcadSelectionSet::Select(int32_t mode, const VARIANT& first, const VARIANT& second,
                                    const VARIANT& filterType, const VARIANT& filterData)
{
    return SelectThroughFilter(IsBound() ? ss_impl(m_set) : nullptr, filterType, filterData,
                               [&](CZrSelectionSetImplPrivate* set, hrt_resbufW* filter) -> HRESULT {
                                   // Only the two window modes read first and second; the other
                                   // modes ignore them.
                                   switch (mode) {
                                   case kSelectWindow:
                                   case kSelectCrossing: {
                                       OdGePoint3d corners[2];
                                       const VARIANT* given[2] = {&first, &second};
                                       for (int i = 0; i < 2; ++i) {
                                           // An omitted corner is refused before conversion, so a
                                           // window selection always has two points. The corners
                                           // go to the engine as given, without the user
                                           // coordinate system step that SelectAtPoint makes.
                                           if (IsOmitted(*given[i]))
                                               return E_INVALIDARG;
                                           if (const HRESULT hr = PointFromVariant(*given[i], &corners[i]); FAILED(hr))
                                               return hr;
                                       }
                                       if (mode == kSelectWindow)
                                           set->SelectByWindow(corners[0], corners[1], nullptr, filter);
                                       else
                                           set->SelectByCrossingWindow(corners[0], corners[1], nullptr, filter);
                                       return S_OK;
                                   }
                                   case kSelectPrevious:
                                       set->SelectPrevious(m_document, filter);
                                       return S_OK;
                                   case kSelectLast:
                                       // SelectLast is called without the filter, unlike the other
                                       // modes.
                                       set->SelectLast(m_document);
                                       return S_OK;
                                   case kSelectAll:
                                       set->SelectAll(filter);
                                       return S_OK;
                                   default:
                                       return E_FAIL;
                                   }
                               });
}

HRESULT CZrAcadSelectionSet::SelectByPolygon(int32_t mode, const VARIANT& points, const VARIANT& filterType,
                                             const VARIANT& filterData)
{
    return SelectThroughFilter(IsBound() ? ss_impl(m_set) : nullptr, filterType, filterData,
                               [&](CZrSelectionSetImplPrivate* set, hrt_resbufW* filter) -> HRESULT {
                                   std::vector<OdGePoint3d> list;
                                   // The points are read before the mode is looked at, so a bad
                                   // array gives its own error even when the mode is wrong as
                                   // well.
                                   if (const HRESULT hr = PointListFromDoubleArray(points, &list); FAILED(hr))
                                       return hr;
                                   switch (mode) {
                                   case kSelectFence:
                                       set->SelectByFence(list, nullptr, filter);
                                       return S_OK;
                                   case kSelectWindowPolygon:
                                       set->SelectByPolygon(list, nullptr, filter);
                                       return S_OK;
                                   case kSelectCrossingPolygon:
                                       set->SelectByCrossingPolygon(list, nullptr, filter);
                                       return S_OK;
                                   default:
                                       return E_FAIL;
                                   }
                               });
}

// Does not use IsBound, so that deleting twice is harmless: the second call finds m_set null and
// returns S_OK. Afterwards the members that test IsBound answer E_FAIL.
HRESULT CZrAcadSelectionSet::Delete()
{
    if (!m_document)
        return E_FAIL;
    if (!m_set)
        return S_OK;
    CZrAPI* api = m_document->GetAPI();
    CHRTSelectionSets* registry = api ? api->GetSelectionSets() : nullptr;
    // Only a set the registry still holds is released. For the main selection set, or a set
    // already gone, the object merely lets go of its pointer.
    if (registry && registry->Holds(m_set))
        registry->Release(m_set);
    // The collection no longer finds this object under a set that is gone
    // (a new set may come to live at the same address).
    if (m_owner)
        m_owner->Forget(this);
    m_set = nullptr;
    return S_OK;
}

const DispatchBindings<CZrAcadSelectionSet>& CZrAcadSelectionSet::Bindings()
{
    using Self = CZrAcadSelectionSet;
    constexpr uint16_t G = DISPATCH_PROPERTYGET;
    constexpr uint16_t M = DISPATCH_METHOD;
    // Built on the first call and shared by all set objects; the object called arrives as self, so
    // the entries hold no state of their own.
    static const DispatchBindings<Self> bindings(
        IID_IAcadSelectionSet,
        {
            {{QStringLiteral("Count"), G}, &ReturnResultOf<&Self::Count>},
            {{QStringLiteral("Name"), G}, &ReturnResultOf<&Self::Name>},
            {{QStringLiteral("Highlight"), M}, [](Self& self, DispatchCall&) { return self.Highlight(); }},
            {{QStringLiteral("Erase"), M}, [](Self& self, DispatchCall&) { return self.Erase(); }},
            {{QStringLiteral("Clear"), M}, [](Self& self, DispatchCall&) { return self.Clear(); }},
            {{QStringLiteral("Delete"), M}, [](Self& self, DispatchCall&) { return self.Delete(); }},
            {{QStringLiteral("Select"), M},
             [](Self& self, DispatchCall& call) {
                 // Tested before the arguments are read, so a deleted set answers E_FAIL even when
                 // the mode could not be converted either.
                 if (!self.IsBound())
                     return E_FAIL;
                 int32_t mode = 0;
                 if (const HRESULT hr = call.Int32(0, &mode); FAILED(hr))
                     return hr;
                 return self.Select(mode, call.Arg(1), call.Arg(2), call.Arg(3), call.Arg(4));
             }},
            {{QStringLiteral("SelectByPolygon"), M},
             [](Self& self, DispatchCall& call) {
                 if (!self.IsBound())
                     return E_FAIL;
                 int32_t mode = 0;
                 if (const HRESULT hr = call.Int32(0, &mode); FAILED(hr))
                     return hr;
                 return self.SelectByPolygon(mode, call.Arg(1), call.Arg(2), call.Arg(3));
             }},
            {{QStringLiteral("Item"), M}, &ReturnItem<Self>},
            {{QStringLiteral("_NewEnum"), G}, &ReturnEnumerator<Self>},
            {{QStringLiteral("Application"), G},
             [](Self& self, DispatchCall& call) { return self.IsBound() ? ReturnApplication(call) : E_FAIL; }},
            {{QStringLiteral("Update"), M}, [](Self& self, DispatchCall&) { return self.Update(); }},
            {{QStringLiteral("AddItems"), M},
             [](Self& self, DispatchCall& call) { return self.AddItems(call.Arg(0)); }},
            {{QStringLiteral("RemoveItems"), M},
             [](Self& self, DispatchCall& call) { return self.RemoveItems(call.Arg(0)); }},
            {{QStringLiteral("SelectAtPoint"), M},
             [](Self& self, DispatchCall& call) { return self.SelectAtPoint(call.Arg(0), call.Arg(1), call.Arg(2)); }},
            {{QStringLiteral("SelectOnScreen"), M},
             [](Self& self, DispatchCall& call) { return self.SelectOnScreen(call.Arg(0), call.Arg(1)); }},
        });
    return bindings;
}

// ---------------------------------------------------------------- the collection

void CZrAcadSelectionSets::FinalRelease()
{
    // Lets go of the automation objects only; the engine's sets stay in the registry.
    m_sets.clear();
}

HRESULT CZrAcadSelectionSets::InternalQueryInterface(const IID& iid, void** object)
{
    return AnswerInterface(static_cast<IDispatch*>(this), {IID_IDispatch, IID_IAcadSelectionSets}, iid, object);
}

// Looked up afresh on each use, so it follows SetDocument. Null without a document or its API, and
// callers must test for that.
CHRTSelectionSets* CZrAcadSelectionSets::Registry() const
{
    CZrAPI* api = m_document ? m_document->GetAPI() : nullptr;
    return api ? api->GetSelectionSets() : nullptr;
}

// The set objects move along with the collection. With a null document, or one that does not know
// their sets, they become unbound and answer E_FAIL.
void CZrAcadSelectionSets::SetDocument(CZrDocument* document)
{
    m_document = document;
    for (auto& [set, object] : m_sets)
        object->Init(document, object->GetSelectionSet());
}

// Null for a set that has no automation object here. The pointer is lent without a reference
// added, so a caller that hands it out must add one, as Item does through QueryInterface.
CZrAcadSelectionSet* CZrAcadSelectionSets::FindSet(CZrSelectionSet* set) const
{
    const auto it = m_sets.find(set);
    return it == m_sets.end() ? nullptr : it->second;
}

void CZrAcadSelectionSets::Forget(CZrAcadSelectionSet* object)
{
    // Searched by object and not by set, so it works whatever the object's m_set holds. Erasing
    // ends the loop at once because the iterator is no longer valid, and an object not in the map
    // is simply ignored.
    for (auto it = m_sets.begin(); it != m_sets.end(); ++it)
        if (static_cast<CZrAcadSelectionSet*>(it->second) == object) {
            m_sets.erase(it);
            return;
        }
}

// Makes an engine set and its automation object as a pair. Names are not compared, so adding "A"
// twice gives two separate sets with the same name.
HRESULT CZrAcadSelectionSets::Add(const QString& name, IDispatch** result)
{
    if (!result)
        return E_INVALIDARG;
    *result = nullptr;
    auto* document = dynamic_cast<CZrDocumentImpl*>(m_document);
    CHRTSelectionSets* registry = Registry();
    if (!document || !registry)
        return E_FAIL;
    CZrSelectionSetImplPrivate* set = document->CreateSelectionSet(false, false);
    if (!set)
        return E_FAIL;
    // The set must be registered for IsBound to accept the object made for it below.
    registry->Add(set);
    CComObject<CZrAcadSelectionSet>* made = nullptr;
    if (const HRESULT hr = CComObject<CZrAcadSelectionSet>::CreateInstance(&made); FAILED(hr))
        return hr;
    // This reference keeps the object alive through the set-up, until the client has its own from
    // QueryInterface; the Release at the end gives it back.
    made->AddRef();
    made->Init(m_document, set);
    made->SetName(name);
    made->SetOwner(this);
    // Keyed by the engine set's address, which is how Item gets from a registry position to the
    // object.
    m_sets[set] = made;
    const HRESULT hr = made->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(result));
    made->Release();
    return hr;
}

HRESULT CZrAcadSelectionSets::Item(const VARIANT& index, IDispatch** result)
{
    if (!result)
        return E_INVALIDARG;
    *result = nullptr;
    CComVariant position;
    // The index is a position, not a name: -1 and 65536 do not fit an unsigned 16-bit number and
    // fail, as does a text that is no number.
    if (const HRESULT hr = VariantChangeType(&position, &index, 0, VT_UI2); FAILED(hr))
        return hr;
    CHRTSelectionSets* registry = Registry();
    // A set an add-on registered has no object here.
    CZrAcadSelectionSet* object = registry ? FindSet(registry->GetAt(position.uiVal)) : nullptr;
    if (!object)
        return E_FAIL;
    return object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(result));
}

HRESULT CZrAcadSelectionSets::Count(int32_t* count)
{
    if (!count)
        return E_INVALIDARG;
    // Counts the registry's sets, including those without an object here, so Count can exceed what
    // the enumerator yields, and Item can fail at a position below Count.
    CHRTSelectionSets* registry = Registry();
    if (!registry)
        return E_FAIL;
    *count = registry->Count();
    return S_OK;
}

const DispatchBindings<CZrAcadSelectionSets>& CZrAcadSelectionSets::Bindings()
{
    using Self = CZrAcadSelectionSets;
    constexpr uint16_t G = DISPATCH_PROPERTYGET;
    constexpr uint16_t M = DISPATCH_METHOD;
    static const DispatchBindings<Self> bindings(
        IID_IAcadSelectionSets,
        {
            {{QStringLiteral("Count"), G}, &ReturnResultOf<&Self::Count>},
            {{QStringLiteral("Add"), M},
             [](Self& self, DispatchCall& call) {
                 QString name;
                 if (const HRESULT hr = call.Text(0, &name); FAILED(hr))
                     return hr;
                 // The smart pointer holds the reference Add returned and drops it on leaving,
                 // once the result has been set.
                 CComPtr<IDispatch> set;
                 const HRESULT hr = self.Add(name, &set);
                 if (SUCCEEDED(hr))
                     call.ReturnObject(set);
                 return hr;
             }},
            {{QStringLiteral("Item"), M}, &ReturnItem<Self>},
            {{QStringLiteral("_NewEnum"), G}, &ReturnEnumerator<Self>},
            {{QStringLiteral("Application"), G}, [](Self&, DispatchCall& call) { return ReturnApplication(call); }},
        });
    return bindings;
}
