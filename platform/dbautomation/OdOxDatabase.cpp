// A drawing's database object: its collections, its limits and elevations,
// and objects found by handle or ObjectID. The Document object of the drawing
// forwards its database members here.
#include "platform/dbautomation/OdOxBound.h"
#include "platform/dbautomation/OdOxDatabaseChildren.h"
#include "platform/dbautomation/OdOxDatabaseLookups.h"
#include "platform/dbautomation/OdOxEdits.h"
#include "platform/dbautomation/OdOxLinkManager.h"
#include "platform/dbautomation/OdOxObjectClass.h"
#include "platform/dbautomation/OdOxObjects.h"
#include "platform/dbautomation/OdOxVariants.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"

#include <functional>

namespace {

// A collection of the drawing: the object of an id, of its kind's class or of `cls`.
HRESULT Collection(OxBound& self, DispatchCall& call, const OdDbObjectId& id, const OxClass* cls = nullptr)
{
    // The group, layout, plot settings and material dictionaries are asked for with false, so a
    // drawing without one gives a null id instead of a new dictionary. The client's get then fails
    // with E_FAIL and the drawing stays unchanged.
    if (id.isNull())
        return E_FAIL;
    // The object is made with the application of the database object it was asked from, so both
    // lead the client to the same application.
    return OxReturnObject(call, id, self.Application(), cls);
}

// ID_EXPRESSION is pasted into the body of the lambda, so it runs again at each get and may use
// the parameter `database`. This matters because the table is built once and serves every drawing;
// an id worked out while building it would belong to one drawing only.
#define OX_COLLECTION(NAME, ID_EXPRESSION)                                                                             \
    {                                                                                                                  \
        NAME, kOxGet, 0, [](OxBound& self, OdDbDatabase& database, DispatchCall& call) {                               \
            return Collection(self, call, ID_EXPRESSION);                                                              \
        }                                                                                                              \
    }

// An object that stands for the drawing as a whole, made for each request.
#define OX_CHILD(NAME, TYPE)                                                                                           \
    {                                                                                                                  \
        NAME, kOxGet, 0,                                                                                               \
            [](OxBound&, OdDbDatabase& database, DispatchCall& call) { return OxReturnBound(call, &database, TYPE); }  \
    }

// Gives two table entries, a get and a put of the same name. The put reads its number before it
// calls OxBeginChange, so a bad argument returns E_INVALIDARG without leaving an empty step in the
// drawing's undo.
#define OX_ELEVATION(NAME, GETTER, SETTER)                                                                             \
    {NAME, kOxGet, 0, [](OxBound&, OdDbDatabase& database, DispatchCall& call) {                                       \
         call.ReturnDouble(database.GETTER());                                                                         \
         return S_OK;                                                                                                  \
     }},                                                                                                               \
    {                                                                                                                  \
        NAME, kOxPut, 1, [](OxBound&, OdDbDatabase& database, DispatchCall& call) {                                    \
            double value = 0;                                                                                          \
            if (FAILED(OxNumberArgument(call, 0, &value)))                                                             \
                return E_INVALIDARG;                                                                                   \
            OxBeginChange(&database);                                                                                  \
            database.SETTER(value);                                                                                    \
            return S_OK;                                                                                               \
        }                                                                                                              \
    }

// The entities of Objects copied into Owner (a block of the same drawing; the
// block each entity is in when omitted). Entities that carry others (a
// reference with attributes) are not copied by this model: refused whole.
HRESULT CopyObjects(OxBound& self, OdDbDatabase& database, DispatchCall& call)
{
    // Objects must be a one-dimensional array of VARIANT or of IDispatch. The type is compared
    // whole, so an array passed by reference, which carries VT_BYREF as well, is refused. The null
    // test of parray comes before SafeArrayGetDim and before the loop that reads the elements.
    const VARIANT& list = call.Arg(0);
    if (!(list.vt & VT_ARRAY) || !list.parray || SafeArrayGetDim(list.parray) != 1 ||
        (list.vt != (VT_ARRAY | VT_VARIANT) && list.vt != (VT_ARRAY | VT_DISPATCH)))
        return E_INVALIDARG;
    std::vector<OdDbObjectId> sources;
    // This first pass only checks. The undo step and the first copy come after it, so one bad item
    // among many refuses the call before anything in the drawing has changed.
    for (const VARIANT& item : list.parray->elements) {
        // In an array of VARIANT each item states its own type and must be VT_DISPATCH. In an
        // array of IDispatch the array's type already says what the items are, so item.vt is not
        // looked at.
        IDispatch* object = (list.vt == (VT_ARRAY | VT_VARIANT) && item.vt != VT_DISPATCH) ? nullptr : item.pdispVal;
        OdDbObjectId id;
        // An object of another drawing has a valid id too, so the id's database is compared with
        // this one. Erased objects may still be held by a client and are refused here.
        if (!object || FAILED(OdOxObjectIdOf(object, &id)) || id.database() != &database || id.isErased())
            return E_INVALIDARG;
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
        // The entity's owner must be a block record, because that owner becomes the target when no
        // Owner is given. An attribute, which belongs to its block reference and not to a block,
        // fails this test.
        if (entity.isNull() || !entity->subentityIds().empty() ||
            !OdDbBlockTableRecord::cast(entity->ownerId().openObject()).get())
            return E_INVALIDARG;
        sources.push_back(id);
    }
    // Stays null when the client leaves Owner out, which arrives as VT_ERROR or VT_EMPTY. The copy
    // loop reads null as "the block the source is in".
    OdDbObjectId owner;
    if (call.Arg(1).vt != VT_ERROR && call.Arg(1).vt != VT_EMPTY) {
        if (FAILED(OxArgumentId(call, 1, &database, &owner)) || !OdDbBlockTableRecord::cast(owner.openObject()).get())
            return E_INVALIDARG;
    }
    // All arguments are known to be good from here on. One call for the whole list makes all the
    // copies a single undo step.
    OxBeginChange(&database);
    const CComPtr<IDispatch> application = self.Application();
    std::vector<OdDbObjectId> copies;
    for (const OdDbObjectId& id : sources) {
        OdDbEntityPtr source = OdDbEntity::cast(id.openObject());
        // The clone is not in the drawing until appendOdDbEntity puts it into a block and gives it
        // an id.
        OdDbEntityPtr copy = OdDbEntity::cast(source->clone());
        // Chosen for each source on its own: without an Owner, a line from model space and a
        // circle from block A are copied back into model space and into A. With an Owner both go
        // there.
        const OdDbObjectId target = owner.isNull() ? source->ownerId() : owner;
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(target.safeOpenObject(OdDb::kForWrite));
        copies.push_back(block->appendOdDbEntity(copy.get()));
    }
    // The returned objects stand in the order of the sources. `made` holds the references and
    // `objects` only plain pointers to them, so `made` has to live until OxReturnObjects is done.
    const std::vector<CComPtr<IDispatch>> made = OxMakeObjects(copies, application);
    const std::vector<IDispatch*> objects = OxPointers(made);
    OxReturnObjects(call, objects);
    return S_OK;
}

// The table is a local static, built at the first call and then shared by the database objects of
// all drawings. Its functions therefore keep no state and get the drawing as an argument at each
// call.
const OxBoundInterface& DatabaseInterface()
{
    static const OxBoundInterface made(
        "IAcadDatabase", IID_IAcadDatabase,
        {
            OX_COLLECTION("ModelSpace", database.getModelSpaceId()),
            OX_COLLECTION("PaperSpace", database.getPaperSpaceId()),
            OX_COLLECTION("Blocks", database.getBlockTableId()),
            {"CopyObjects", kOxMethod, 3, &CopyObjects, 2},
            OX_COLLECTION("Groups", database.getGroupDictionaryId(false)),
            OX_COLLECTION("DimStyles", database.getDimStyleTableId()),
            OX_COLLECTION("Layers", database.getLayerTableId()),
            OX_COLLECTION("Linetypes", database.getLinetypeTableId()),
            OX_COLLECTION("Dictionaries", database.getNamedObjectsDictionaryId()),
            OX_COLLECTION("RegisteredApplications", database.getRegAppTableId()),
            OX_COLLECTION("TextStyles", database.getTextStyleTableId()),
            OX_COLLECTION("UserCoordinateSystems", database.getUCSTableId()),
            OX_COLLECTION("Views", database.getViewTableId()),
            OX_COLLECTION("Viewports", database.getViewportTableId()),
            OX_ELEVATION("ElevationModelSpace", getELEVATION, setELEVATION),
            OX_ELEVATION("ElevationPaperSpace", getPELEVATION, setPELEVATION),
            // The drawing's limits as four numbers: the lower-left and the upper-right corner.
            {"Limits", kOxGet, 0,
             [](OxBound&, OdDbDatabase& database, DispatchCall& call) {
                 // The order low x, low y, high x, high y is the one the put below takes, so a
                 // client can read the four numbers, change one and write them back.
                 const OdGePoint2d low = database.getLIMMIN(), high = database.getLIMMAX();
                 OxReturnDoubles(call, {low.x, low.y, high.x, high.y});
                 return S_OK;
             }},
            {"Limits", kOxPut, 1,
             [](OxBound&, OdDbDatabase& database, DispatchCall& call) {
                 std::vector<double> corners;
                 // The size is tested before the elements are indexed. Each low value must be
                 // strictly below its high one: 0, 0, 420, 297 is taken, while 0, 0, 0, 297 is
                 // refused because 0 >= 0 leaves no width.
                 if (FAILED(OxDoublesArgument(call, 0, &corners)) || corners.size() != 4 || corners[0] >= corners[2] ||
                     corners[1] >= corners[3])
                     return E_INVALIDARG;
                 // Both corners are set after one OxBeginChange, so a single undo brings back the
                 // old pair.
                 OxBeginChange(&database);
                 database.setLIMMIN(OdGePoint2d(corners[0], corners[1]));
                 database.setLIMMAX(OdGePoint2d(corners[2], corners[3]));
                 return S_OK;
             }},
            {"HandleToObject", kOxMethod, 1,
             [](OxBound&, OdDbDatabase& database, DispatchCall& call) {
                 // A handle is taken as text only. A number is refused instead of being turned
                 // into digits, which could name a different object when read as hexadecimal.
                 if (call.Arg(0).vt != VT_BSTR)
                     return E_INVALIDARG;
                 CComPtr<IDispatch> object;
                 const HRESULT hr = OdOxObjectOfHandle(&database, QStringFromBSTR(call.Arg(0).bstrVal), &object);
                 // The return value is set on success only; on failure the client gets the
                 // lookup's own code, E_INVALIDARG or E_FAIL.
                 if (SUCCEEDED(hr))
                     call.ReturnObject(object);
                 return hr;
             }},
            {"ObjectIdToObject", kOxMethod, 1,
             [](OxBound&, OdDbDatabase& database, DispatchCall& call) {
                 int32_t number = 0;
                 // Text is refused before Int32 is asked, so a handle passed here by mistake is
                 // not taken for an ObjectID even when it consists of digits.
                 if (call.Arg(0).vt == VT_BSTR || FAILED(call.Int32(0, &number)))
                     return E_INVALIDARG;
                 CComPtr<IDispatch> object;
                 const HRESULT hr = OdOxObjectOfNumber(&database, number, &object);
                 if (SUCCEEDED(hr))
                     call.ReturnObject(object);
                 return hr;
             }},
            OX_COLLECTION("Layouts", database.getLayoutDictionaryId(false)),
            // The named page setups, which layouts copy their plot settings from.
            OX_COLLECTION("PlotConfigurations", database.getPlotSettingsDictionaryId(false)),
            OX_CHILD("Preferences", OxDatabasePreferencesInterface()),
            OX_CHILD("FileDependencies", OxFileDependenciesInterface()),
            OX_CHILD("SummaryInfo", OxSummaryInfoInterface()),
            OX_CHILD("SectionManager", OxSectionManagerInterface()),
            OX_COLLECTION("Materials", database.getMaterialDictionaryId(false)),
        });
    return made;
}

} // namespace

// Gives the one automation object of a drawing, making it at the first request and finding it
// through the link manager after that. The caller gets a reference of its own and must release it.
// Null comes back for a null argument, for an object that is not a database, or when the
// automation object cannot be made.
IDispatch* OdOxDatabaseObjectOf(OdRxObject* given)
{
    auto* database = dynamic_cast<OdDbDatabase*>(given);
    if (!database)
        return nullptr;
    OdOxOleLinkManager* links = OdOxGetOleLinkManager();
    IUnknown* linked = links->GetIUnknown(database);
    if (!linked) {
        IDispatch* made = OxMakeBound(database, DatabaseInterface());
        if (!made)
            return nullptr;
        links->SetIUnknown(database, made); // the link owns the reference
        linked = made;
    }
    IDispatch* dispatch = nullptr;
    // QueryInterface adds the caller's reference. The one held by the link stays where it is, so a
    // client's release does not end the linked object.
    return SUCCEEDED(linked->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))) ? dispatch : nullptr;
}
