// The members of entities: the properties every entity has, the geometry of
// the kinds the drawing model holds, and the Add members of blocks.
#include "platform/dbautomation/OdOxEntityMembers.h"

#include "platform/dbautomation/OdOxAttributes.h"
#include "platform/dbautomation/OdOxEdits.h"
#include "platform/dbautomation/OdOxObjectAccess.h"
#include "platform/dbautomation/OdOxObjects.h"
#include "platform/dbautomation/OdOxProxyKinds.h"
#include "platform/dbautomation/OdOxVariants.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbAttribute.h"
#include "platform/drawing/db/OdDbAttributeDefinition.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/OdDbText.h"

#include <cmath>

namespace {

// A record of the drawing named by a text argument, in the table `tableId`.
HRESULT RecordArgument(OxObject& self, DispatchCall& call, OdDbObjectId tableId, OdDbObjectId* id)
{
    // The type is tested before bstrVal is read, because that field of the VARIANT means something
    // only for text. The argument is always the first one, as in a property put.
    if (call.Arg(0).vt != VT_BSTR)
        return E_INVALIDARG;
    *id = self.Database()->getSymbolTableRecordId(tableId, OdString(QStringFromBSTR(call.Arg(0).bstrVal)));
    // A name that the table does not hold gives a null id and is refused. A client cannot create a
    // layer or linetype by assigning its name.
    return id->isNull() ? E_INVALIDARG : S_OK;
}

// Has the same parameters as OxNumberArgument, so either can be given to OX_NUMBER as CHECK. Zero
// and negative numbers are refused, and so is NaN, for which the comparison with 0 is false. The
// value may already be written when the call fails, so callers must look at the result first.
HRESULT PositiveArgument(DispatchCall& call, size_t index, double* value)
{
    if (const HRESULT hr = OxNumberArgument(call, index, value); FAILED(hr))
        return hr;
    return *value > 0 ? S_OK : E_INVALIDARG;
}

// A get and a put of a point of the entity.
#define OX_POINT(NAME, TYPE, GETTER, SETTER)                                                                           \
    {NAME, kOxGet, 0, [](OxObject& self, DispatchCall& call) {                                                         \
         return OxRead<TYPE>(self, [&](TYPE& e) { OxReturnPoint(call, e.GETTER()); });                                 \
     }},                                                                                                               \
    {                                                                                                                  \
        NAME, kOxPut, 1, [](OxObject& self, DispatchCall& call) {                                                      \
            OdGePoint3d p;                                                                                             \
            if (FAILED(OxPointArgument(call, 0, &p)))                                                                  \
                return E_INVALIDARG;                                                                                   \
            return OxChange<TYPE>(self, [&](TYPE& e) { e.SETTER(p); });                                                \
        }                                                                                                              \
    }

// A get and a put of a number of the entity; CHECK is the argument's test.
#define OX_NUMBER(NAME, TYPE, GETTER, SETTER, CHECK)                                                                   \
    {NAME, kOxGet, 0, [](OxObject& self, DispatchCall& call) {                                                         \
         return OxRead<TYPE>(self, [&](TYPE& e) { call.ReturnDouble(e.GETTER()); });                                   \
     }},                                                                                                               \
    {                                                                                                                  \
        NAME, kOxPut, 1, [](OxObject& self, DispatchCall& call) {                                                      \
            double value = 0;                                                                                          \
            if (const HRESULT hr = CHECK(call, 0, &value); FAILED(hr))                                                 \
                return hr;                                                                                             \
            return OxChange<TYPE>(self, [&](TYPE& e) { e.SETTER(value); });                                            \
        }                                                                                                              \
    }

// Flattens the vertices into x, y pairs: (0, 0) and (10, 5) become 0, 0, 10, 5. VerticesArgument
// reads the same layout, so a client can change the list it got and put it back.
std::vector<double> CoordinatesOf(const OdDbPolyline& polyline)
{
    std::vector<double> numbers;
    for (unsigned int i = 0; i < polyline.numVerts(); ++i) {
        OdGePoint2d point;
        polyline.getPointAt(i, point);
        numbers.push_back(point.x);
        numbers.push_back(point.y);
    }
    return numbers;
}

// Pairs of numbers, at least two points.
HRESULT VerticesArgument(const DispatchCall& call, size_t index, std::vector<OdGePoint2d>* points)
{
    std::vector<double> numbers;
    // Four numbers are the shortest list taken. Five are refused, because the last x would have no
    // y; the even count is also what keeps numbers[i + 1] inside the vector in the loop.
    if (FAILED(OxDoublesArgument(call, index, &numbers)) || numbers.size() < 4 || numbers.size() % 2 != 0)
        return E_INVALIDARG;
    // Points are added to what the vector already holds, so callers pass an empty one.
    for (size_t i = 0; i < numbers.size(); i += 2)
        points->emplace_back(numbers[i], numbers[i + 1]);
    return S_OK;
}

// Replaces the vertices as a whole. Only positions are given for the new ones, so anything else
// the old vertices carried, such as bulges, is not taken over. AddPolyline uses it too, to fill a
// new polyline.
void SetVertices(OdDbPolyline& polyline, const std::vector<OdGePoint2d>& points)
{
    // Taking the last vertex each time keeps the index valid while the count shrinks. numVerts()
    // is unsigned, and the loop test guarantees it is at least 1 when 1 is subtracted.
    while (polyline.numVerts() > 0)
        polyline.removeVertexAt(polyline.numVerts() - 1);
    for (unsigned int i = 0; i < points.size(); ++i)
        polyline.addVertexAt(i, points[i]);
}

} // namespace

// Members for entities of any kind. Gets go through OxRead and puts through OxChange, and each put
// checks its argument before OxChange is called, so a refused value does not start a change of the
// drawing.
const OxMembers& OxEntityMembers()
{
    static const OxMembers members{
        {"Layer", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             return OxRead<OdDbEntity>(self, [&](OdDbEntity& e) { call.ReturnText(OxEntityLayer(e)); });
         }},
        {"Layer", kOxPut, 1,
         [](OxObject& self, DispatchCall& call) {
             OdDbObjectId layer;
             // The name is resolved to an id here, outside OxChange, so the entity is not opened
             // for write for a layer the drawing lacks.
             if (const HRESULT hr = RecordArgument(self, call, self.Database()->getLayerTableId(), &layer); FAILED(hr))
                 return hr;
             return OxChange<OdDbEntity>(self, [&](OdDbEntity& e) { e.setLayer(layer); });
         }},
        {"Color", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             return OxRead<OdDbEntity>(self, [&](OdDbEntity& e) { call.ReturnInt32(e.colorIndex()); });
         }},
        // A color number: 0 by block, 1 to 255, 256 by layer.
        {"Color", kOxPut, 1,
         [](OxObject& self, DispatchCall& call) {
             int32_t color = -1;
             // Both ends are included: 0 and 256 are taken, -1 and 257 are refused. The test also
             // makes the cast to 16 bits below lossless.
             if (call.Arg(0).vt == VT_BSTR || FAILED(call.Int32(0, &color)) || color < 0 || color > 256)
                 return E_INVALIDARG;
             return OxChange<OdDbEntity>(self, [&](OdDbEntity& e) { e.setColorIndex(int16_t(color)); });
         }},
        {"Linetype", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             return OxRead<OdDbEntity>(self, [&](OdDbEntity& e) { call.ReturnText(e.linetype().toQString()); });
         }},
        {"Linetype", kOxPut, 1,
         [](OxObject& self, DispatchCall& call) {
             OdDbObjectId linetype;
             // Works as for the layer, but looks in the linetype table, so the linetype must
             // already be in the drawing.
             if (const HRESULT hr = RecordArgument(self, call, self.Database()->getLinetypeTableId(), &linetype);
                 FAILED(hr))
                 return hr;
             return OxChange<OdDbEntity>(self, [&](OdDbEntity& e) { e.setLinetype(linetype); });
         }},
        OX_NUMBER("LinetypeScale", OdDbEntity, linetypeScale, setLinetypeScale, PositiveArgument),
        {"Visible", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             return OxRead<OdDbEntity>(self, [&](OdDbEntity& e) { call.ReturnBool(e.visibility()); });
         }},
        {"Visible", kOxPut, 1,
         [](OxObject& self, DispatchCall& call) {
             VARIANT_BOOL visible = VARIANT_FALSE;
             if (call.Arg(0).vt == VT_BSTR || FAILED(call.Bool(0, &visible)))
                 return E_INVALIDARG;
             // Automation's true is -1, so the value is compared with VARIANT_FALSE to get a plain
             // bool.
             return OxChange<OdDbEntity>(self, [&](OdDbEntity& e) { e.setVisibility(visible != VARIANT_FALSE); });
         }},
        {"Highlight", kOxMethod, 1},
        // The program shows every change of the drawing as it is made.
        {"Update", kOxMethod, 0, [](OxObject&, DispatchCall&) { return S_OK; }},
    };
    return members;
}

// The end points can be read and moved; each put changes one end and leaves the other where it is.
const OxMembers& OxLineMembers()
{
    static const OxMembers members{
        OX_POINT("StartPoint", OdDbLine, startPoint, setStartPoint),
        OX_POINT("EndPoint", OdDbLine, endPoint, setEndPoint),
        {"Length", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             // The length is worked out at each get and has no put, so it always fits the end
             // points: from (0, 0, 0) to (3, 4, 0) it is 5.
             return OxRead<OdDbLine>(self,
                                     [&](OdDbLine& e) { call.ReturnDouble(e.startPoint().distanceTo(e.endPoint())); });
         }},
    };
    return members;
}

// The centre may be any point. The radius goes through PositiveArgument, so 0 is refused before
// the circle is opened for change.
const OxMembers& OxCircleMembers()
{
    static const OxMembers members{
        OX_POINT("Center", OdDbCircle, center, setCenter),
        OX_NUMBER("Radius", OdDbCircle, radius, setRadius, PositiveArgument),
    };
    return members;
}

// Angles use OxNumberArgument as their check, so zero and negative values pass. They go to the
// drawing library as they come, in its unit, radians.
const OxMembers& OxArcMembers()
{
    static const OxMembers members{
        OX_NUMBER("StartAngle", OdDbArc, startAngle, setStartAngle, OxNumberArgument),
        OX_NUMBER("EndAngle", OdDbArc, endAngle, setEndAngle, OxNumberArgument),
    };
    return members;
}

const OxMembers& OxTextMembers()
{
    static const OxMembers members{
        {"TextString", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             return OxRead<OdDbText>(self, [&](OdDbText& e) { call.ReturnText(e.textString().toQString()); });
         }},
        {"TextString", kOxPut, 1,
         [](OxObject& self, DispatchCall& call) {
             // An empty string passes, since only the type is tested. A number is refused and not
             // turned into text.
             if (call.Arg(0).vt != VT_BSTR)
                 return E_INVALIDARG;
             // The text is converted before OxChange, so only the assignment itself is left for
             // the time the entity is open.
             const OdString text(QStringFromBSTR(call.Arg(0).bstrVal));
             return OxChange<OdDbText>(self, [&](OdDbText& e) { e.setTextString(text); });
         }},
        OX_POINT("InsertionPoint", OdDbText, position, setPosition),
        OX_NUMBER("Height", OdDbText, height, setHeight, PositiveArgument),
        OX_NUMBER("Rotation", OdDbText, rotation, setRotation, OxNumberArgument),
    };
    return members;
}

// These entries work on OdDbAttribute only and cover just the tag; an entity of another class does
// not fit the cast they ask for.
const OxMembers& OxAttributeMembers()
{
    static const OxMembers members{
        {"TagString", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             return OxRead<OdDbAttribute>(self, [&](OdDbAttribute& e) { call.ReturnText(e.tag().toQString()); });
         }},
        {"TagString", kOxPut, 1,
         [](OxObject& self, DispatchCall& call) {
             // The type test stands first, so OxIsTag runs only when bstrVal really holds text.
             if (call.Arg(0).vt != VT_BSTR || !OxIsTag(QStringFromBSTR(call.Arg(0).bstrVal)))
                 return E_INVALIDARG;
             const OdString tag(QStringFromBSTR(call.Arg(0).bstrVal));
             return OxChange<OdDbAttribute>(self, [&](OdDbAttribute& e) { e.setTag(tag); });
         }},
    };
    return members;
}

// Coordinates are plane x, y pairs without a z, as a lightweight polyline keeps its vertices in
// two dimensions.
const OxMembers& OxPolylineMembers()
{
    static const OxMembers members{
        {"Coordinates", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             return OxRead<OdDbPolyline>(self, [&](OdDbPolyline& e) { OxReturnDoubles(call, CoordinatesOf(e)); });
         }},
        {"Coordinates", kOxPut, 1,
         [](OxObject& self, DispatchCall& call) {
             std::vector<OdGePoint2d> points;
             // The whole list is read before the polyline is opened. SetVertices starts by
             // removing the old vertices, so a bad list has to be refused before that point.
             if (FAILED(VerticesArgument(call, 0, &points)))
                 return E_INVALIDARG;
             return OxChange<OdDbPolyline>(self, [&](OdDbPolyline& e) { SetVertices(e, points); });
         }},
        {"Closed", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             return OxRead<OdDbPolyline>(self, [&](OdDbPolyline& e) { call.ReturnBool(e.isClosed()); });
         }},
        {"Closed", kOxPut, 1,
         [](OxObject& self, DispatchCall& call) {
             VARIANT_BOOL closed = VARIANT_FALSE;
             if (call.Arg(0).vt == VT_BSTR || FAILED(call.Bool(0, &closed)))
                 return E_INVALIDARG;
             // Closing sets a flag and adds no vertex, so Coordinates gives the same list before
             // and after.
             return OxChange<OdDbPolyline>(self, [&](OdDbPolyline& e) { e.setClosed(closed != VARIANT_FALSE); });
         }},
    };
    return members;
}

const OxMembers& OxBlockReferenceMembers()
{
    static const OxMembers members{
        {"Name", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             // The name belongs to the block record, not to the reference, so two objects are
             // opened in turn. This is written out instead of using OxRead because a missing
             // record must end as E_FAIL, and the functions given to OxRead here return nothing.
             OdDbBlockReferencePtr reference = OdDbBlockReference::cast(self.Open());
             OdDbSymbolTableRecordPtr block =
                 reference.isNull() ? OdDbSymbolTableRecordPtr()
                                    : OdDbSymbolTableRecord::cast(reference->blockTableRecord().openObject());
             if (block.isNull())
                 return E_FAIL;
             call.ReturnText(block->getName().toQString());
             return S_OK;
         }},
        OX_POINT("InsertionPoint", OdDbBlockReference, position, setPosition),
        OX_NUMBER("Rotation", OdDbBlockReference, rotation, setRotation, OxNumberArgument),
        {"XScaleFactor", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             // The three scale factors have a get only. They are given their values when
             // InsertBlock makes the reference.
             return OxRead<OdDbBlockReference>(self,
                                               [&](OdDbBlockReference& e) { call.ReturnDouble(e.scaleFactors().x); });
         }},
        {"YScaleFactor", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             return OxRead<OdDbBlockReference>(self,
                                               [&](OdDbBlockReference& e) { call.ReturnDouble(e.scaleFactors().y); });
         }},
        {"ZScaleFactor", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             return OxRead<OdDbBlockReference>(self,
                                               [&](OdDbBlockReference& e) { call.ReturnDouble(e.scaleFactors().z); });
         }},
        {"HasAttributes", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             return OxRead<OdDbBlockReference>(
                 self, [&](OdDbBlockReference& e) { call.ReturnBool(!e.attributeIds().empty()); });
         }},
        {"GetAttributes", kOxMethod, 0,
         [](OxObject& self, DispatchCall& call) {
             OdDbBlockReferencePtr reference = OdDbBlockReference::cast(self.Open());
             if (reference.isNull())
                 return E_FAIL;
             // The reference's list can still name attributes that have been erased. Those are
             // left out, because no live object could be handed to the client for them; the rest
             // keep their order.
             std::vector<OdDbObjectId> live;
             for (const OdDbObjectId& id : reference->attributeIds())
                 if (!id.isErased())
                     live.push_back(id);
             // `made` owns the references and must outlive `objects`, which holds bare pointers
             // into it, until OxReturnObjects has run. A reference without attributes goes the
             // same way with empty lists.
             const std::vector<CComPtr<IDispatch>> made = OxMakeObjects(live, self.ApplicationObject());
             const std::vector<IDispatch*> objects = OxPointers(made);
             OxReturnObjects(call, objects);
             return S_OK;
         }},
    };
    return members;
}

namespace {

// Appends a new entity to this block with the drawing's current properties,
// as one change, and hands its object to the caller.
OdDbObjectId Append(OxObject& self, OdDbEntity* entity)
{
    // OxOpenForChange starts the undo step before it opens the block, so the append below is part
    // of that step.
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(OxOpenForChange(self.Id()));
    // A null id tells the caller that the object is not a block; the new entity has then not been
    // added anywhere and goes with the caller's smart pointer.
    if (block.isNull())
        return OdDbObjectId();
    // A new entity does not belong to a drawing yet, so the one whose defaults it takes has to be
    // passed in.
    entity->setDatabaseDefaults(self.Database());
    return block->appendOdDbEntity(entity);
}

// The shared end of the Add members that need nothing more after the append. Members with further
// work, AddAttribute and InsertBlock, call Append themselves and build the return value when that
// work is done.
HRESULT AppendEntity(OxObject& self, DispatchCall& call, OdDbEntity* entity)
{
    const OdDbObjectId id = Append(self, entity);
    if (id.isNull())
        return E_FAIL;
    return OxReturnObject(call, id, self.ApplicationObject());
}

HRESULT AddLine(OxObject& self, DispatchCall& call)
{
    OdGePoint3d start, end;
    // Both points are read before anything is created, a pattern each Add member follows: refused
    // arguments leave neither an entity nor an undo step.
    if (FAILED(OxPointArgument(call, 0, &start)) || FAILED(OxPointArgument(call, 1, &end)))
        return E_INVALIDARG;
    // The smart pointer holds the entity until this function ends, while the helpers get a plain
    // pointer and do not own it.
    OdSmartPtr<OdDbLine> line = OdDbLine::createObject();
    line->setStartPoint(start);
    line->setEndPoint(end);
    return AppendEntity(self, call, line.get());
}

HRESULT AddCircle(OxObject& self, DispatchCall& call)
{
    OdGePoint3d center;
    double radius = 0;
    // The second argument is a radius, not a diameter, and must be above 0, the same rule as the
    // put of Radius.
    if (FAILED(OxPointArgument(call, 0, &center)) || FAILED(PositiveArgument(call, 1, &radius)))
        return E_INVALIDARG;
    OdSmartPtr<OdDbCircle> circle = OdDbCircle::createObject();
    circle->setCenter(center);
    circle->setRadius(radius);
    return AppendEntity(self, call, circle.get());
}

// Takes centre, radius, start angle and end angle. The angles are not compared, because an arc
// runs counterclockwise from start to end and may pass angle 0: from 4.71 to 1.57 it is the right
// half of the circle.
HRESULT AddArc(OxObject& self, DispatchCall& call)
{
    OdGePoint3d center;
    double radius = 0, start = 0, end = 0;
    if (FAILED(OxPointArgument(call, 0, &center)) || FAILED(PositiveArgument(call, 1, &radius)) ||
        FAILED(OxNumberArgument(call, 2, &start)) || FAILED(OxNumberArgument(call, 3, &end)))
        return E_INVALIDARG;
    OdSmartPtr<OdDbArc> arc = OdDbArc::createObject();
    arc->setCenter(center);
    arc->setRadius(radius);
    arc->setStartAngle(start);
    arc->setEndAngle(end);
    return AppendEntity(self, call, arc.get());
}

HRESULT AddText(OxObject& self, DispatchCall& call)
{
    OdGePoint3d position;
    double height = 0;
    // The text is tested for its type only, so an empty one passes. The height must be above 0, as
    // in the put of Height.
    if (call.Arg(0).vt != VT_BSTR || FAILED(OxPointArgument(call, 1, &position)) ||
        FAILED(PositiveArgument(call, 2, &height)))
        return E_INVALIDARG;
    OdSmartPtr<OdDbText> text = OdDbText::createObject();
    // Reading bstrVal is valid here because the test above has let through only VT_BSTR.
    text->setTextString(OdString(QStringFromBSTR(call.Arg(0).bstrVal)));
    text->setPosition(position);
    text->setHeight(height);
    return AppendEntity(self, call, text.get());
}

HRESULT AddPolyline(OxObject& self, DispatchCall& call)
{
    std::vector<OdGePoint2d> points;
    // Six numbers such as 0, 0, 10, 0, 10, 5 make a polyline of three vertices; two numbers or an
    // odd count are refused.
    if (FAILED(VerticesArgument(call, 0, &points)))
        return E_INVALIDARG;
    OdSmartPtr<OdDbPolyline> polyline = OdDbPolyline::createObject();
    // The new polyline has no vertices, so the removal loop in SetVertices ends at once and the
    // points are added from index 0.
    SetVertices(*polyline, points);
    return AppendEntity(self, call, polyline.get());
}

// An attribute definition: Height, Mode (the attribute flags, 0 to 15),
// Prompt, InsertionPoint, Tag, Value (the default text).
HRESULT AddAttribute(OxObject& self, DispatchCall& call)
{
    double height = 0;
    int32_t mode = -1;
    OdGePoint3d position;
    // Arguments are tested in their order and the first failure ends the chain. mode is read by
    // Int32 before its range is tested, and text is kept out first, so "8" in quotes is refused
    // while 8 is taken.
    if (FAILED(PositiveArgument(call, 0, &height)) || call.Arg(1).vt == VT_BSTR || FAILED(call.Int32(1, &mode)) ||
        mode < 0 || mode > 15 || call.Arg(2).vt != VT_BSTR || FAILED(OxPointArgument(call, 3, &position)) ||
        call.Arg(4).vt != VT_BSTR || call.Arg(5).vt != VT_BSTR)
        return E_INVALIDARG;
    const QString tag = QStringFromBSTR(call.Arg(4).bstrVal);
    // The tag is tested as the client wrote it, before it is turned into upper case for storing.
    if (!OxIsTag(tag))
        return E_INVALIDARG;
    OdSmartPtr<OdDbAttributeDefinition> definition = OdDbAttributeDefinition::createObject();
    definition->setHeight(height);
    // mode is a sum of flags, so 5 sets the flags 1 and 4 together. The limit of 15 allows the
    // four lowest bits and keeps the cast lossless.
    definition->setFlags(int16_t(mode));
    definition->setPrompt(OdString(QStringFromBSTR(call.Arg(2).bstrVal)));
    definition->setPosition(position);
    // The tag is stored in upper case: a client that passes width reads back WIDTH.
    definition->setTag(OdString(tag.toUpper()));
    definition->setTextString(OdString(QStringFromBSTR(call.Arg(5).bstrVal)));
    // The block that Append opened is released when it returns, so it can be opened for write
    // again below. That second opening does not start another undo step, so the flag goes with the
    // append. The flag is added with a bitwise or, which keeps the block's other flags: 4 becomes
    // 6, and 6 stays 6.
    const OdDbObjectId id = Append(self, definition.get());
    if (id.isNull())
        return E_FAIL;
    // The block now tells readers it holds attribute definitions.
    if (OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(self.Id().safeOpenObject(OdDb::kForWrite));
        !block.isNull())
        block->setBlockFlags(int16_t(block->blockFlags() | 2));
    return OxReturnObject(call, id, self.ApplicationObject());
}

// A reference to a block of the drawing other than a layout's, and not to
// the block it goes into.
HRESULT InsertBlock(OxObject& self, DispatchCall& call)
{
    OdGePoint3d position;
    double scale[3] = {1, 1, 1};
    double rotation = 0;
    // The name must be text; whether the drawing has such a block is found out only after the
    // numbers have been read.
    if (FAILED(OxPointArgument(call, 0, &position)) || call.Arg(1).vt != VT_BSTR)
        return E_INVALIDARG;
    // Arguments 2, 3 and 4 are the factors for x, y and z. Zero is refused because it would
    // flatten the block in that direction. Negative factors pass and mirror it.
    for (size_t i = 0; i < 3; ++i)
        if (FAILED(OxNumberArgument(call, 2 + i, &scale[i])) || scale[i] == 0)
            return E_INVALIDARG;
    if (FAILED(OxNumberArgument(call, 5, &rotation)))
        return E_INVALIDARG;
    OdDbDatabase* database = self.Database();
    // An unknown name gives a null id here. Opening that gives no record, so it is refused by the
    // isNull test below together with the other cases.
    const OdDbObjectId block =
        database->getSymbolTableRecordId(database->getBlockTableId(), OdString(QStringFromBSTR(call.Arg(1).bstrVal)));
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(block.openObject());
    // The block is compared with the one this object stands for, since a block that held a
    // reference to itself could not be drawn to an end.
    if (record.isNull() || record->isLayout() || block == self.Id())
        return E_INVALIDARG;
    OdSmartPtr<OdDbBlockReference> reference = OdDbBlockReference::createObject();
    // The reference stores the id of the block and not a copy of its entities, so later changes of
    // the block show in the reference.
    reference->setBlockTableRecord(block);
    reference->setPosition(position);
    reference->setScaleFactors(OdGeVector3d(scale[0], scale[1], scale[2]));
    reference->setRotation(rotation);
    const OdDbObjectId id = Append(self, reference.get());
    if (id.isNull())
        return E_FAIL;
    // Comes after Append, so the attributes are added to a reference that is already in the
    // drawing, and before OxReturnObject, so the client gets the reference with its attributes in
    // place.
    OxAddAttributesFromBlock(*reference);
    return OxReturnObject(call, id, self.ApplicationObject());
}

} // namespace

// The members that a block object has for filling it. The number after the kind is the count of
// arguments and must cover the highest index the function reads: AddArc reads Arg(3) and declares
// 4, AddAttribute reads Arg(5) and declares 6.
const OxMembers& OxBlockAddMembers()
{
    static const OxMembers members{
        {"AddLine", kOxMethod, 2, &AddLine},
        {"AddCircle", kOxMethod, 2, &AddCircle},
        {"AddArc", kOxMethod, 4, &AddArc},
        {"AddText", kOxMethod, 3, &AddText},
        {"AddLightWeightPolyline", kOxMethod, 1, &AddPolyline},
        {"InsertBlock", kOxMethod, 7, &InsertBlock, 1},
        {"AddAttribute", kOxMethod, 6, &AddAttribute},
        {"Origin", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             // Has a get only, so a client can read the base point of the block here but not move
             // it.
             return OxRead<OdDbBlockTableRecord>(self,
                                                 [&](OdDbBlockTableRecord& e) { OxReturnPoint(call, e.origin()); });
         }},
        {"IsLayout", kOxGet, 0,
         [](OxObject& self, DispatchCall& call) {
             // A client can ask this before InsertBlock, which refuses the blocks for which it is
             // true.
             return OxRead<OdDbBlockTableRecord>(self, [&](OdDbBlockTableRecord& e) { call.ReturnBool(e.isLayout()); });
         }},
    };
    return members;
}
