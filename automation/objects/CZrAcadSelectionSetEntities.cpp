// A set's members that hand out, take in or pick entities: the entities come
// and go as the drawing platform's automation objects.
#include "automation/objects/CZrAcadSelectionSets.h"

#include "automation/objects/ArrayArguments.h"
#include "automation/objects/AutomationApplication.h"
#include "automation/objects/AutomationIds.h"
#include "automation/objects/AutomationPromptScope.h"
#include "automation/objects/PointConversions.h"
#include "automation/objects/SelectionThroughFilter.h"
#include "documents/CZrDocumentImpl.h"
#include "input/CZrUserIOImpl.h"
#include "platform/com/Enumerators.h"
#include "platform/dbautomation/OdOxObjects.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResult.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrUnitsFormatter.h"
#include "platform/kernel/HrtResBuf.h"
#include "platform/render/CZrSelectionSetImpl.h"

namespace {
// The selection prompt as the input engine's own entity selection runs it:
// every method, and the removal flags of a plain pick.
constexpr int kOnScreenMethods = 0x7F1FF;
constexpr int kOnScreenRemoveFlags = 0x79;

// The entity behind an id as IAcadEntity, one reference for the caller.
HRESULT EntityObjectOf(const OdDbObjectId& id, IDispatch** entity)
{
    *entity = nullptr;
    CComPtr<IDispatch> application;
    application.Attach(GetZrAcadApplicationDispatch());
    CComPtr<IUnknown> object;
    object.Attach(OdOxGetIUnknownOfObject(id, application));
    // An id whose object cannot be opened (erased and purged, a drawing gone)
    // has no automation object.
    if (!object)
        return E_FAIL;
    return object->QueryInterface(IID_IAcadEntity, reinterpret_cast<void**>(entity));
}

// The id of an entity object a client hands in: it must be an entity, and the
// drawing platform's object-id interface gives its id.
HRESULT EntityIdOf(IDispatch* object, OdDbObjectId* id)
{
    if (!object)
        return E_POINTER;
    CComPtr<IDispatch> entity;
    if (const HRESULT hr = object->QueryInterface(IID_IAcadEntity, reinterpret_cast<void**>(&entity)); FAILED(hr))
        return hr;
    return OdOxObjectIdOf(entity, id);
}

// Each object of a VT_ARRAY|VT_DISPATCH argument in turn; the first failure ends it.
template <class Each>
HRESULT ForEachObject(const VARIANT& objects, Each each)
{
    if (objects.vt != (VT_ARRAY | VT_DISPATCH) || !objects.parray)
        return E_INVALIDARG;
    return ForEachArrayIndex(objects.parray, [&](int32_t index) {
        CComPtr<IDispatch> object;
        if (const HRESULT hr = SafeArrayGetElement(objects.parray, &index, &object.p); FAILED(hr))
            return hr;
        OdDbObjectId id;
        if (const HRESULT hr = EntityIdOf(object, &id); FAILED(hr))
            return hr;
        each(id);
        return S_OK;
    });
}

} // namespace

HRESULT SelectionSetApplication(IDispatch** application)
{
    if (!application)
        return E_INVALIDARG;
    *application = nullptr;
    CComPtr<IDispatch> object;
    object.Attach(GetZrAcadApplicationDispatch());
    if (!object)
        return E_FAIL;
    return object->QueryInterface(IID_IAcadApplication, reinterpret_cast<void**>(application));
}

HRESULT CZrAcadSelectionSet::Item(const VARIANT& index, IDispatch** entity)
{
    CZrSelectionSetImplPrivate* set = IsBound() ? ss_impl(m_set) : nullptr;
    if (!set)
        return E_FAIL;
    if (!entity)
        return E_INVALIDARG;
    *entity = nullptr;
    CComVariant position;
    if (const HRESULT hr = VariantChangeType(&position, &index, 0, VT_I4); FAILED(hr))
        return hr;
    // Compared unsigned, so a negative position is past the end too.
    if (uint32_t(position.lVal) >= uint32_t(set->GetLength()))
        return E_INVALIDARG;
    try {
        return EntityObjectOf(set->GetId(position.lVal), entity);
    } catch (const OdError&) {
        return E_FAIL;
    }
}

HRESULT CZrAcadSelectionSet::NewEnum(IUnknown** enumerator)
{
    CZrSelectionSetImplPrivate* set = IsBound() ? ss_impl(m_set) : nullptr;
    if (!set)
        return E_FAIL;
    std::vector<CComPtr<IDispatch>> held;
    try {
        for (const OdDbObjectId& id : set->objectIdArray()) {
            CComPtr<IDispatch> entity;
            if (const HRESULT hr = EntityObjectOf(id, &entity); FAILED(hr))
                return hr;
            held.push_back(entity);
        }
    } catch (const OdError&) {
        return E_FAIL;
    }
    // The enumerator takes its own references; the later set does not reach it.
    std::vector<IDispatch*> objects(held.begin(), held.end());
    return CreateDispatchEnumerator(objects, enumerator);
}

HRESULT CZrAcadSelectionSet::Update()
{
    CZrSelectionSetImplPrivate* set = IsBound() ? ss_impl(m_set) : nullptr;
    if (!set)
        return E_FAIL;
    try {
        for (const OdDbObjectId& id : set->objectIdArray())
            set->Update(id);
    } catch (const OdError&) {
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CZrAcadSelectionSet::AddItems(const VARIANT& objects)
{
    CZrSelectionSetImplPrivate* set = IsBound() ? ss_impl(m_set) : nullptr;
    if (!set)
        return E_FAIL;
    if (objects.vt == VT_DISPATCH) {
        OdDbObjectId id;
        if (const HRESULT hr = EntityIdOf(objects.pdispVal, &id); FAILED(hr))
            return hr;
        set->Append(id, false);
        return S_OK;
    }
    // Entities appended before a failure stay in the set.
    return ForEachObject(objects, [set](const OdDbObjectId& id) { set->Append(id, false); });
}

HRESULT CZrAcadSelectionSet::RemoveItems(const VARIANT& objects)
{
    CZrSelectionSetImplPrivate* set = IsBound() ? ss_impl(m_set) : nullptr;
    if (!set)
        return E_FAIL;
    return ForEachObject(objects, [set](const OdDbObjectId& id) { set->Remove(id); });
}

HRESULT CZrAcadSelectionSet::SelectAtPoint(const VARIANT& point, const VARIANT& filterType, const VARIANT& filterData)
{
    auto* document = dynamic_cast<CZrDocumentImpl*>(m_document);
    CZrSelectionSetImplPrivate* set = IsBound() && document ? ss_impl(m_set) : nullptr;
    return SelectThroughFilter(
        set, filterType, filterData, [&](CZrSelectionSetImplPrivate*, hrt_resbufW* filter) -> HRESULT {
            OdGePoint3d given;
            if (const HRESULT hr = PointFromVariant(point, &given); FAILED(hr))
                return hr;
            CZrDatabase* database = CZrDatabase::cast(m_document->GetZrDatabase().get()).get();
            CZrUnitsFormatter* formatter = database ? database->GetUnitsFormatter() : nullptr;
            OdGePoint3d world;
            // The point is one of the current user coordinate system.
            if (!formatter || formatter->PointFromUCS(world, given) != OdRoadResult::kNormal)
                return E_FAIL;
            CZrUserIOImpl& input = document->GetInputEngine();
            set->SelectByPoint(world, input.GetPickAperture(), input.GetActiveView(), filter, false);
            return S_OK;
        });
}

HRESULT CZrAcadSelectionSet::SelectOnScreen(const VARIANT& filterType, const VARIANT& filterData)
{
    auto* document = dynamic_cast<CZrDocumentImpl*>(m_document);
    CZrSelectionSetImplPrivate* set = IsBound() && document ? ss_impl(m_set) : nullptr;
    return SelectThroughFilter(
        set, filterType, filterData, [&](CZrSelectionSetImplPrivate*, hrt_resbufW* filter) -> HRESULT {
            // The empty prompts give the engine's own "Specify entities" and
            // "Remove entities". A cancelled selection is no failure of the call.
            AutomationPromptScope typing(*document);
            document->GetInputEngine().RequestSelection(
                1, m_set, {.filter = filter, .keywordBits = kOnScreenMethods, .removeFlags = kOnScreenRemoveFlags});
            return S_OK;
        });
}

HRESULT CZrAcadSelectionSets::NewEnum(IUnknown** enumerator)
{
    return CreateDispatchEnumerator(EnumerationOf(m_sets), enumerator);
}
