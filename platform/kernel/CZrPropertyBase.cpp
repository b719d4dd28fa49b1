/*
 * Builds the rows of editable and computed properties for a drawing object and reads single values
 * from them. BuildList chooses the rows by class, and each row is a FunctionProperty made of small
 * functions: a getter, an optional setter and an optional cheap key for comparing objects. The
 * functions receive the object on every call and capture only indexes, factors or function
 * pointers, so a list holds no drawing data. Getters answer an empty variant for an object of the
 * wrong class, and setters answer false when they refuse a value. GetValue builds a fresh list and
 * searches it by GUID.
 */
#include "platform/kernel/CZrPropertyBase.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/EntityPlotStyle.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbDimension.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPoint.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/OdDbSpline.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbMText.h"
#include "platform/drawing/db/OdDbText.h"
#include "platform/kernel/CZrPropertyType.h"
#include "platform/kernel/DimensionArrows.h"
#include "platform/kernel/FunctionProperty.h"
#include "platform/kernel/MTextProperties.h"
#include "platform/kernel/PropertyIcons.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

// An index outside the list gives null. The list keeps ownership, so the pointer must not outlive
// it.
const CZrProperty* CZrPropertyList::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_properties[static_cast<std::size_t>(index)].get() : nullptr;
}

// Takes ownership of the property and counts it under its category. Categories stand in the order
// of their first property: adding General, Geometry, General gives General with 2 and Geometry
// with 1. The property must not be null.
void CZrPropertyList::Add(std::unique_ptr<CZrProperty> property)
{
    // Read before the property is moved into the list below, after which the parameter is null.
    const CZrString category = property->GetCategoryName();
    auto found =
        std::find_if(m_categories.begin(), m_categories.end(), [&](const Category& c) { return c.name == category; });
    if (found == m_categories.end())
        m_categories.push_back({category, 1});
    else
        ++found->count;
    m_properties.push_back(std::move(property));
}

namespace {

using property_rows::As;
using property_rows::FunctionProperty;
using PropertyGetter = FunctionProperty::Getter;
using PropertySetter = FunctionProperty::Setter;

// Makes a row, hands it to the list and returns a reference for further set-up such as SetIcon.
// Rows are listed in the order of these calls.
FunctionProperty& Add(CZrPropertyList& list, const char* name, const char* category, int type, const char* guid,
                      PropertyGetter get, PropertySetter set = nullptr, PropertyGetter comparable = nullptr)
{
    auto property = std::make_unique<FunctionProperty>(name, category, type, guid, std::move(get), std::move(set),
                                                       std::move(comparable));
    // Taken before the move. The property lives on the heap, so the reference stays good when the
    // list takes the pointer over and when its vector grows.
    FunctionProperty& added = *property;
    list.Add(std::move(property));
    return added;
}

// The current choice of an entity's list property, for comparing objects.
PropertyGetter EntityKey(CZrVariant (*key)(const OdDbEntity&))
{
    // The class check is made once here, so the key functions can take a plain entity reference.
    // They are passed as function pointers, which means a lambda given to EntityKey cannot capture
    // anything.
    return [key](const OdDbObject* o, const CZrVariant&) {
        const OdDbEntity* e = As<OdDbEntity>(o);
        return e ? key(*e) : CZrVariant();
    };
}

// A table record as a comparable value: its handle (exact in a real up to
// 2^53). Record names are unique in their table, so equal handles are equal
// names; comparing them spares opening the record and copying its name for
// every object of a large selection.
CZrVariant RecordKey(const OdDbObjectId& id)
{
    // Handles are unique within one drawing only, so these keys are meaningful between objects of
    // the same database.
    return CZrVariant::FromReal(double(std::uint64_t(id.getHandle())));
}

// A real property of class T read and written through a point's coordinate;
// `write` is T's setter, or a function given the object and the new point.
template <class T, class Write>
void AddPointCoordinates(CZrPropertyList& list, const char* names[3], const char* category,
                         OdGePoint3d (T::*read)() const, Write write, const char* guids[3] = nullptr)
{
    // Axis 0, 1 and 2 stand for X, Y and Z and index the names, the GUIDs and the point alike. The
    // lambdas capture the axis by value because they outlive the loop.
    for (int axis = 0; axis < 3; ++axis) {
        Add(
            list, names[axis], category, CZrVariant::kReal, guids ? guids[axis] : nullptr,
            [read, axis](const OdDbObject* o, const CZrVariant&) {
                const T* t = As<T>(o);
                return t ? CZrVariant::FromReal((t->*read)()[axis]) : CZrVariant();
            },
            [read, write, axis](OdDbObject* o, const CZrVariant& v, const CZrVariant&) {
                T* t = As<T>(o);
                if (!t)
                    return false;
                // The whole point is read first so that the other two coordinates are kept:
                // writing 7 to the Y row of a point (1,2,3) stores (1,7,3).
                OdGePoint3d p = (t->*read)();
                p[axis] = v.GetReal();
                // std::invoke accepts both a member function such as setStartPoint and a free
                // function such as MoveText.
                std::invoke(write, *t, p);
                return true;
            });
    }
}

// Turns names into a list value with the current one chosen. The search is exact and
// case-sensitive, so callers must pass the current name in the list's own spelling; a name that is
// not in the list gives index -1, meaning no choice.
CZrVariant ListOf(const QStringList& names, const QString& current)
{
    CZrVariantCollection list;
    for (const QString& name : names)
        list.Append(CZrVariant::FromString(CZrString(name)));
    list.SetCurrentIndex(static_cast<int>(names.indexOf(current)));
    return CZrVariant::FromList(list);
}

// Collects the record names of a symbol table in the order of its record ids. A table that cannot
// be opened gives an empty list, and a record that cannot be opened is left out.
QStringList TableNames(const OdDbDatabase* database, OdDbObjectId tableId)
{
    QStringList names;
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject());
    if (table.isNull())
        return names;
    for (OdDbObjectId id : table->recordIds()) {
        OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(id.openObject());
        if (!record.isNull())
            names << record->getName().toQString();
    }
    (void)database;
    return names;
}

// "ByLayer", then the drawing's plot style names. A drawing file cannot say
// that an entity's plot style follows its block, so "ByBlock" is not offered.
QStringList PlotStyleNames(const OdDbDatabase* database)
{
    QStringList names{QStringLiteral("ByLayer")};
    OdDbDictionaryPtr styles = database
                                   ? OdDbDictionary::cast(database->getPlotStyleNameDictionaryId(false).openObject())
                                   : OdDbDictionaryPtr();
    // Without a database or a plot style dictionary the list stays at ByLayer alone.
    if (!styles.isNull())
        for (OdDbDictionaryIteratorPtr it = styles->newIterator(); !it->done(); it->next())
            names << it->name().toQString();
    return names;
}

// The colours offered by name, in the order offered.
const std::pair<int, const char*> kNamedColors[] = {
    {256, QT_TRANSLATE_NOOP("property_values", "ByLayer")}, {0, QT_TRANSLATE_NOOP("property_values", "ByBlock")},
    {1, QT_TRANSLATE_NOOP("property_values", "Red")},       {2, QT_TRANSLATE_NOOP("property_values", "Yellow")},
    {3, QT_TRANSLATE_NOOP("property_values", "Green")},     {4, QT_TRANSLATE_NOOP("property_values", "Cyan")},
    {5, QT_TRANSLATE_NOOP("property_values", "Blue")},      {6, QT_TRANSLATE_NOOP("property_values", "Magenta")},
    {7, QT_TRANSLATE_NOOP("property_values", "White")},
};

// Index 1 gives the translated "Red" and index 30, which has no name in the table, gives "Color
// 30". ColorFromName turns both forms back into the index, so the two functions must be changed
// together.
QString ColorName(int index)
{
    for (const auto& [number, name] : kNamedColors)
        if (number == index)
            return QCoreApplication::translate("property_values", name);
    return QCoreApplication::translate("property_values", "Color %1").arg(index);
}

// -1 for a text that names no colour.
int ColorFromName(const QString& text)
{
    // Names are compared in their translated form and without regard to case, so typing "red"
    // works as well as choosing "Red".
    for (const auto& [number, name] : kNamedColors)
        if (text.compare(QCoreApplication::translate("property_values", name), Qt::CaseInsensitive) == 0)
            return number;
    // Filling the template with an empty argument yields its translated prefix, "Color " in
    // English. This relies on a translation keeping the number at the end of the text.
    const QString prefix = QCoreApplication::translate("property_values", "Color %1").arg(QString());
    // "Color 30" is cut down to "30"; a text without the prefix is tried as a bare number, so "30"
    // alone is accepted too.
    QString digits = text.startsWith(prefix, Qt::CaseInsensitive) ? text.mid(prefix.size()) : text;
    bool ok = false;
    const int number = digits.trimmed().toInt(&ok);
    // Both ends of the range are meaningful, 0 being ByBlock and 256 ByLayer. "Color 300" and any
    // text that is not a number give -1, which the colour setter refuses.
    return ok && number >= 0 && number <= 256 ? number : -1;
}

// Widths in hundredths of a millimetre, ascending, in the order they are offered. Besides the
// three symbolic weights the setter accepts these alone, so a new width has to be added here to be
// selectable.
const int kLineWeights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                            53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

// The text also serves as the key when a weight is set: the Lineweight setter compares the chosen
// text with these names. Two weights must therefore never share a name.
QString LineWeightName(int weight)
{
    switch (weight) {
    case OdDb::kLnWtByLayer:
        return QCoreApplication::translate("property_values", "ByLayer");
    case OdDb::kLnWtByBlock:
        return QCoreApplication::translate("property_values", "ByBlock");
    case OdDb::kLnWtByLwDefault:
        return QCoreApplication::translate("property_values", "Default");
    default:
        // Two fixed decimals keep neighbouring widths apart: 5 becomes "0.05 mm" and 211 becomes
        // "2.11 mm".
        return QStringLiteral("%1 mm").arg(weight / 100.0, 0, 'f', 2);
    }
}

// An object's hyperlink is kept where drawing files keep it: the first text of
// the "PE_URL" application's extended data (a description may follow).
const OdString kHyperlinkApp(u"PE_URL");

// Walks the application's chain to its first item with code 1000, the text code; the head item
// carries code 1001 and the application name. An object without a hyperlink gives an empty string,
// while a null object gives an empty variant.
CZrVariant ReadHyperlink(const OdDbObject* o, const CZrVariant&)
{
    if (!o)
        return CZrVariant();
    for (OdResBufPtr rb = o->xData(kHyperlinkApp); !rb.isNull(); rb = rb->next())
        if (rb->restype() == 1000)
            return CZrVariant::FromString(CZrString(rb->getString().toQString()));
    return CZrVariant::FromString(CZrString());
}

// Writes the address in place of the old one, keeping what follows it; an
// empty address removes the hyperlink.
bool WriteHyperlink(OdDbObject* o, const CZrVariant& v, const CZrVariant&)
{
    // The application has to be registered in the drawing, so an object outside a database cannot
    // take a hyperlink.
    OdDbDatabase* db = o ? o->database() : nullptr;
    if (!db)
        return false;
    // Trimming makes a text of blanks count as empty, which removes the hyperlink instead of
    // storing spaces.
    const OdString address(v.GetString().toQString().trimmed().toStdU16String().c_str());
    // Extended data needs its application name in the drawing's table of registered applications,
    // so the name is added before the first hyperlink is written.
    if (db->getSymbolTableRecordId(db->getRegAppTableId(), kHyperlinkApp).isNull()) {
        // Nothing can be stored under an unregistered application, so a removal is already done,
        // and the name is not registered for it.
        if (address.isEmpty())
            return true;
        OdDbSymbolTablePtr apps = OdDbSymbolTable::cast(db->getRegAppTableId().openObject(OdDb::kForWrite));
        OdDbRegAppTableRecordPtr app = OdDbRegAppTableRecord::createObject();
        app->setName(kHyperlinkApp);
        // If registration fails, the object itself has not been touched yet.
        if (apps.isNull() || apps->add(app).isNull())
            return false;
    }
    OdResBufPtr chain = o->xData(kHyperlinkApp);
    // A chain holding only the application name removes that application's data from the object.
    // Where there is no data to begin with, the removal counts as done.
    if (address.isEmpty())
        return chain.isNull() || o->setXData(OdResBuf::newRb(1001, kHyperlinkApp).get()) == eOk;
    // A new chain has to start with the application name item; the text is then inserted behind
    // it.
    if (chain.isNull())
        chain = OdResBuf::newRb(1001, kHyperlinkApp);
    // The search starts behind the head and stops at the first text, the same item ReadHyperlink
    // reads. Replacing only that item keeps a description that follows it.
    OdResBufPtr text = chain->next();
    while (!text.isNull() && text->restype() != 1000)
        text = text->next();
    if (!text.isNull()) {
        text->setString(address);
    } else {
        OdResBufPtr added = OdResBuf::newRb(1000, address);
        // The new item takes over the rest of the chain before the head is pointed at it, so 1001,
        // 1070 becomes 1001, 1000, 1070. In the opposite order the item would be linked to itself
        // and the rest would be lost.
        added->setNext(chain->next().get());
        chain->setNext(added.get());
    }
    return o->setXData(chain.get()) == eOk;
}

// Adds the rows that entities of all classes share. The list rows here also pass a key function,
// so that comparing many objects needs neither the full list of choices nor its translated texts.
void AddGeneralProperties(CZrPropertyList& list)
{
    // QT_TRANSLATE_NOOP leaves the English literal in place and only marks it for the translation
    // tools, so rows and categories carry the untranslated name.
    const char* general = QT_TRANSLATE_NOOP("property_names", "General");
    Add(
        list, QT_TRANSLATE_NOOP("property_names", "Color"), general, CZrVariant::kList, CZrPropertyType::kColorGUID,
        [](const OdDbObject* o, const CZrVariant&) {
            const OdDbEntity* e = As<OdDbEntity>(o);
            if (!e)
                return CZrVariant();
            QStringList names;
            for (const auto& named : kNamedColors)
                names << ColorName(named.first);
            const QString current = ColorName(e->colorIndex());
            // A colour outside the nine named ones is appended, so that ListOf can point at it: an
            // entity of colour 30 gets "Color 30" as a tenth choice with index 9.
            if (!names.contains(current))
                names << current;
            return ListOf(names, current);
        },
        [](OdDbObject* o, const CZrVariant& v, const CZrVariant&) {
            OdDbEntity* e = As<OdDbEntity>(o);
            // A colour variant carries its index directly; any other value is read as text, either
            // a colour name or a number.
            const int color =
                v.GetType() == CZrVariant::kColor ? v.GetColorIndex() : ColorFromName(v.GetString().toQString());
            // A negative index marks a text that names no colour, and it is refused before the
            // narrowing cast. Indexes parsed from text lie between 0 and 256 and fit the smaller
            // type.
            return e && color >= 0 && e->setColorIndex(static_cast<std::int16_t>(color)) == eOk;
        },
        EntityKey([](const OdDbEntity& e) { return CZrVariant::FromInteger(e.colorIndex()); }))
        .SetIcon(PropertyIcons::Kind::Color);
    Add(
        list, QT_TRANSLATE_NOOP("property_names", "Layer"), general, CZrVariant::kList, CZrPropertyType::kLayerGUID,
        [](const OdDbObject* o, const CZrVariant&) {
            const OdDbEntity* e = As<OdDbEntity>(o);
            const OdDbDatabase* db = e ? e->database() : nullptr;
            // The choices come from the drawing's layer table, so an entity that is not in a
            // database gives an empty variant instead of an empty list.
            return db ? ListOf(TableNames(db, db->getLayerTableId()), e->layer().toQString()) : CZrVariant();
        },
        [](OdDbObject* o, const CZrVariant& v, const CZrVariant&) {
            OdDbEntity* e = As<OdDbEntity>(o);
            // The layer is set by name, and the result code tells whether the entity took it.
            return e && e->setLayer(v.GetString().toOdString()) == eOk;
        },
        EntityKey([](const OdDbEntity& e) { return RecordKey(e.layerId()); }))
        .SetIcon(PropertyIcons::Kind::Layer);
    Add(
        list, QT_TRANSLATE_NOOP("property_names", "Linetype"), general, CZrVariant::kList,
        CZrPropertyType::kLinetypeGUID,
        [](const OdDbObject* o, const CZrVariant&) {
            const OdDbEntity* e = As<OdDbEntity>(o);
            const OdDbDatabase* db = e ? e->database() : nullptr;
            if (!db)
                return CZrVariant();
            QStringList names = TableNames(db, db->getLinetypeTableId());
            // Each missing name is put at the front, so the one handled last ends up first: with
            // both missing the list starts ByLayer, ByBlock. The check ignores case, so a table
            // that already holds "BYLAYER" gets no second entry.
            for (const QString& indirect : {QStringLiteral("ByBlock"), QStringLiteral("ByLayer")})
                if (!names.contains(indirect, Qt::CaseInsensitive))
                    names.prepend(indirect);
            // The entity's spelling may differ from the table's in case. Taking over the list's
            // spelling, for example "ByLayer" for "BYLAYER", is needed because ListOf looks for an
            // exact match.
            QString current = e->linetype().toQString();
            for (const QString& name : names)
                if (name.compare(current, Qt::CaseInsensitive) == 0)
                    current = name;
            return ListOf(names, current);
        },
        [](OdDbObject* o, const CZrVariant& v, const CZrVariant&) {
            OdDbEntity* e = As<OdDbEntity>(o);
            return e && e->setLinetype(v.GetString().toOdString()) == eOk;
        },
        // No linetype record reads as ByLayer.
        EntityKey([](const OdDbEntity& e) {
            // An entity without a linetype record and one that refers to the ByLayer record thus
            // get the same key and compare as equal.
            const OdDbDatabase* db = e.database();
            return RecordKey(e.linetypeId().isNull() && db ? db->getLinetypeByLayerId() : e.linetypeId());
        }))
        .SetIcon(PropertyIcons::Kind::Linetype);
    Add(
        list, QT_TRANSLATE_NOOP("property_names", "Linetype scale"), general, CZrVariant::kReal, nullptr,
        [](const OdDbObject* o, const CZrVariant&) {
            const OdDbEntity* e = As<OdDbEntity>(o);
            return e ? CZrVariant::FromReal(e->linetypeScale()) : CZrVariant();
        },
        [](OdDbObject* o, const CZrVariant& v, const CZrVariant&) {
            OdDbEntity* e = As<OdDbEntity>(o);
            return e && e->setLinetypeScale(v.GetReal()) == eOk;
        });
    Add(
        list, QT_TRANSLATE_NOOP("property_names", "Lineweight"), general, CZrVariant::kList,
        CZrPropertyType::kLineweightGUID,
        [](const OdDbObject* o, const CZrVariant&) {
            const OdDbEntity* e = As<OdDbEntity>(o);
            if (!e)
                return CZrVariant();
            // The three symbolic weights come first, then the 24 widths, 27 choices in all. Width
            // 25 is the eighth width, so "0.25 mm" has index 10.
            QStringList names{LineWeightName(OdDb::kLnWtByLayer), LineWeightName(OdDb::kLnWtByBlock),
                              LineWeightName(OdDb::kLnWtByLwDefault)};
            for (int weight : kLineWeights)
                names << LineWeightName(weight);
            // A weight outside the table still gets a name, but that name is not in the list, so
            // no choice is marked as current.
            return ListOf(names, LineWeightName(e->lineWeight()));
        },
        [](OdDbObject* o, const CZrVariant& v, const CZrVariant&) {
            OdDbEntity* e = As<OdDbEntity>(o);
            if (!e)
                return false;
            const QString text = v.GetString().toQString();
            // The text is compared with each offered name and must match it exactly: "0.30 mm"
            // sets 30, while "0.3 mm" matches nothing and is refused.
            for (int weight : {int(OdDb::kLnWtByLayer), int(OdDb::kLnWtByBlock), int(OdDb::kLnWtByLwDefault)})
                if (text == LineWeightName(weight))
                    return e->setLineWeight(OdDb::LineWeight(weight)) == eOk;
            for (int weight : kLineWeights)
                if (text == LineWeightName(weight))
                    return e->setLineWeight(OdDb::LineWeight(weight)) == eOk;
            return false;
        },
        EntityKey([](const OdDbEntity& e) { return CZrVariant::FromInteger(int(e.lineWeight())); }))
        .SetIcon(PropertyIcons::Kind::Lineweight);
    Add(
        list, QT_TRANSLATE_NOOP("property_names", "Plot style"), general, CZrVariant::kList,
        CZrPropertyType::kPlotStyleGUID,
        [](const OdDbObject* o, const CZrVariant&) {
            const OdDbEntity* e = As<OdDbEntity>(o);
            // Name and choices are read separately. If the entity's plot style is not among the
            // names offered, the list has no current choice.
            return e ? ListOf(PlotStyleNames(e->database()), oddbPlotStyleName(*e).toQString()) : CZrVariant();
        },
        [](OdDbObject* o, const CZrVariant& v, const CZrVariant&) {
            OdDbEntity* e = As<OdDbEntity>(o);
            // Goes through the same helper family as the getter, so the name is read and written
            // by one convention.
            return e && oddbSetPlotStyleName(*e, v.GetString().toOdString()) == eOk;
        },
        EntityKey([](const OdDbEntity& e) { return RecordKey(oddbPlotStyleNameId(e)); }));
    // The two functions have the getter and setter signatures themselves and need no wrapping
    // lambda. No key is passed, since the value is already a plain string.
    Add(list, QT_TRANSLATE_NOOP("property_names", "Hyperlink"), general, CZrVariant::kString,
        CZrPropertyType::kHyperlinkGUID, ReadHyperlink, WriteHyperlink);
}

// Works for any class that has thickness() and setThickness(), and is used for lines, circles,
// arcs and points. The setter has no result code to pass on, so it answers only whether the object
// was of the right class.
template <class T>
void AddThickness(CZrPropertyList& list, const char* category)
{
    Add(
        list, QT_TRANSLATE_NOOP("property_names", "Thickness"), category, CZrVariant::kReal, nullptr,
        [](const OdDbObject* o, const CZrVariant&) {
            const T* t = As<T>(o);
            return t ? CZrVariant::FromReal(t->thickness()) : CZrVariant();
        },
        [](OdDbObject* o, const CZrVariant& v, const CZrVariant&) {
            T* t = As<T>(o);
            if (t)
                t->setThickness(v.GetReal());
            return t != nullptr;
        });
}

// Shared by all the geometry rows. Categories are matched by name in CZrPropertyList::Add, so
// every use of this text lands in one group.
const char* kGeometry = QT_TRANSLATE_NOOP("property_names", "Geometry");

// Wraps a function over a T into a row getter and adds the class check, so the computation never
// sees a null object. It takes a plain function pointer, so the lambdas passed in cannot capture.
template <class T>
PropertyGetter ReadReal(double (*read)(const T&))
{
    return [read](const OdDbObject* o, const CZrVariant&) {
        const T* t = As<T>(o);
        return t ? CZrVariant::FromReal(read(*t)) : CZrVariant();
    };
}

void AddLineProperties(CZrPropertyList& list)
{
    const char* start[3] = {QT_TRANSLATE_NOOP("property_names", "Start X"),
                            QT_TRANSLATE_NOOP("property_names", "Start Y"),
                            QT_TRANSLATE_NOOP("property_names", "Start Z")};
    const char* end[3] = {QT_TRANSLATE_NOOP("property_names", "End X"), QT_TRANSLATE_NOOP("property_names", "End Y"),
                          QT_TRANSLATE_NOOP("property_names", "End Z")};
    AddPointCoordinates<OdDbLine>(list, start, kGeometry, &OdDbLine::startPoint, &OdDbLine::setStartPoint);
    AddPointCoordinates<OdDbLine>(list, end, kGeometry, &OdDbLine::endPoint, &OdDbLine::setEndPoint);
    const char* delta[3] = {QT_TRANSLATE_NOOP("property_names", "Delta X"),
                            QT_TRANSLATE_NOOP("property_names", "Delta Y"),
                            QT_TRANSLATE_NOOP("property_names", "Delta Z")};
    // Delta, Length and Angle are computed from the two end points and have no setter. A line from
    // (1,2,0) to (4,6,0) has deltas 3, 4 and 0, length 5 and an angle of about 0.927 radians.
    for (int axis = 0; axis < 3; ++axis)
        Add(list, delta[axis], kGeometry, CZrVariant::kReal, nullptr, [axis](const OdDbObject* o, const CZrVariant&) {
            const OdDbLine* l = As<OdDbLine>(o);
            return l ? CZrVariant::FromReal(l->endPoint()[axis] - l->startPoint()[axis]) : CZrVariant();
        });
    Add(list, QT_TRANSLATE_NOOP("property_names", "Length"), kGeometry, CZrVariant::kReal, nullptr,
        ReadReal<OdDbLine>([](const OdDbLine& l) { return l.startPoint().distanceTo(l.endPoint()); }));
    Add(list, QT_TRANSLATE_NOOP("property_names", "Angle"), kGeometry, CZrVariant::kReal, CZrPropertyType::kAngleGUID,
        ReadReal<OdDbLine>([](const OdDbLine& l) {
            // The angle is taken in the XY plane and ignores Z. atan2 answers between -pi and pi,
            // and negative results are moved up by a full turn: a line pointing straight down
            // gives -pi/2, shown as 3*pi/2.
            const double angle = std::atan2(l.endPoint().y - l.startPoint().y, l.endPoint().x - l.startPoint().x);
            return angle < 0 ? angle + 2 * std::numbers::pi : angle;
        }));
    AddThickness<OdDbLine>(list, kGeometry);
}

// Serves circles and arcs. Centre, radius and thickness are read through OdDbCircle for both;
// after that a circle gets its derived sizes and an arc its angles.
void AddCircleProperties(CZrPropertyList& list, bool arc)
{
    const char* center[3] = {QT_TRANSLATE_NOOP("property_names", "Center X"),
                             QT_TRANSLATE_NOOP("property_names", "Center Y"),
                             QT_TRANSLATE_NOOP("property_names", "Center Z")};
    AddPointCoordinates<OdDbCircle>(list, center, kGeometry, &OdDbCircle::center, &OdDbCircle::setCenter);
    // Makes a setter for a row that shows the radius times a factor. With factor 2 a diameter of
    // 10 is stored as radius 5, and with factor 1 the value is stored as it is.
    const auto setRadius = [](double factor) {
        return [factor](OdDbObject* o, const CZrVariant& v, const CZrVariant&) {
            OdDbCircle* c = As<OdDbCircle>(o);
            if (c)
                c->setRadius(v.GetReal() / factor);
            return c != nullptr;
        };
    };
    Add(list, QT_TRANSLATE_NOOP("property_names", "Radius"), kGeometry, CZrVariant::kReal, nullptr,
        ReadReal<OdDbCircle>([](const OdDbCircle& c) { return c.radius(); }), setRadius(1.0));
    AddThickness<OdDbCircle>(list, kGeometry);
    // These rows describe a full circle and would be wrong for an arc, which continues below the
    // return with its own length.
    if (!arc) {
        Add(list, QT_TRANSLATE_NOOP("property_names", "Diameter"), kGeometry, CZrVariant::kReal, nullptr,
            ReadReal<OdDbCircle>([](const OdDbCircle& c) { return 2 * c.radius(); }), setRadius(2.0));
        Add(list, QT_TRANSLATE_NOOP("property_names", "Circumference"), kGeometry, CZrVariant::kReal, nullptr,
            ReadReal<OdDbCircle>([](const OdDbCircle& c) { return 2 * std::numbers::pi * c.radius(); }));
        Add(list, QT_TRANSLATE_NOOP("property_names", "Area"), kGeometry, CZrVariant::kReal, nullptr,
            ReadReal<OdDbCircle>([](const OdDbCircle& c) { return std::numbers::pi * c.radius() * c.radius(); }));
        return;
    }
    // Builds the getter and setter of one arc angle from a pair of member functions, so that the
    // start and end rows cannot drift apart. The angles are in radians, as the full turn of 2*pi
    // below shows.
    const auto angle = [](double (OdDbArc::*read)() const, void (OdDbArc::*write)(double)) {
        return std::make_pair(PropertyGetter([read](const OdDbObject* o, const CZrVariant&) {
                                  const OdDbArc* a = As<OdDbArc>(o);
                                  return a ? CZrVariant::FromReal((a->*read)()) : CZrVariant();
                              }),
                              PropertySetter([write](OdDbObject* o, const CZrVariant& v, const CZrVariant&) {
                                  OdDbArc* a = As<OdDbArc>(o);
                                  if (a)
                                      (a->*write)(v.GetReal());
                                  return a != nullptr;
                              }));
    };
    auto [startGet, startSet] = angle(&OdDbArc::startAngle, &OdDbArc::setStartAngle);
    Add(list, QT_TRANSLATE_NOOP("property_names", "Start angle"), kGeometry, CZrVariant::kReal,
        CZrPropertyType::kAngleGUID, startGet, startSet);
    auto [endGet, endSet] = angle(&OdDbArc::endAngle, &OdDbArc::setEndAngle);
    Add(list, QT_TRANSLATE_NOOP("property_names", "End angle"), kGeometry, CZrVariant::kReal,
        CZrPropertyType::kAngleGUID, endGet, endSet);
    // The angle covered from start to end. An arc that crosses the zero direction has an end below
    // its start and needs a full turn added: from 5.5 to 0.5 the difference is -5, which becomes
    // about 1.283. Equal angles count as a full turn, because the loop also runs for zero.
    const auto sweep = [](const OdDbArc& a) {
        double total = a.endAngle() - a.startAngle();
        while (total <= 0)
            total += 2 * std::numbers::pi;
        return total;
    };
    Add(list, QT_TRANSLATE_NOOP("property_names", "Total angle"), kGeometry, CZrVariant::kReal,
        CZrPropertyType::kAngleGUID, ReadReal<OdDbArc>(sweep));
    Add(list, QT_TRANSLATE_NOOP("property_names", "Arc length"), kGeometry, CZrVariant::kReal, nullptr,
        ReadReal<OdDbArc>([](const OdDbArc& a) {
            // Must follow the same wrap-around rule as the total angle above. As that angle is in
            // radians, multiplying by the radius gives the length: 1.283 on a radius of 2 is about
            // 2.566.
            double total = a.endAngle() - a.startAngle();
            while (total <= 0)
                total += 2 * std::numbers::pi;
            return total * a.radius();
        }));
}

void AddPointProperties(CZrPropertyList& list)
{
    const char* position[3] = {QT_TRANSLATE_NOOP("property_names", "Position X"),
                               QT_TRANSLATE_NOOP("property_names", "Position Y"),
                               QT_TRANSLATE_NOOP("property_names", "Position Z")};
    // A point has no second position to keep in step, so its plain setter is enough here, unlike
    // text, which needs MoveText.
    AddPointCoordinates<OdDbPoint>(list, position, kGeometry, &OdDbPoint::position, &OdDbPoint::setPosition);
    AddThickness<OdDbPoint>(list, kGeometry);
}

// A text's first point put at `to`. A justified text is drawn at its
// alignment point and its first point only follows from there: the alignment
// point goes along, or the text would stay where it was. Aligned and fitted
// text span both points and keep the other one.
void MoveText(OdDbText& text, const OdGePoint3d& to)
{
    // Measured before the position changes; afterwards the difference would be zero and the
    // alignment point would stay behind. A text at (0,0) aligned at (5,0) and moved to (2,3) ends
    // up aligned at (7,3).
    const OdGeVector3d by = to - text.position();
    text.setPosition(to);
    if (!text.isDefaultAlignment() && text.horizontalMode() != OdDb::kTextAlign &&
        text.horizontalMode() != OdDb::kTextFit)
        text.setAlignmentPoint(text.alignmentPoint() + by);
}

void AddTextProperties(CZrPropertyList& list)
{
    const char* text = QT_TRANSLATE_NOOP("property_names", "Text");
    Add(
        list, QT_TRANSLATE_NOOP("property_names", "Contents"), text, CZrVariant::kString, nullptr,
        [](const OdDbObject* o, const CZrVariant&) {
            const OdDbText* t = As<OdDbText>(o);
            return t ? CZrVariant::FromString(CZrString(t->textString())) : CZrVariant();
        },
        [](OdDbObject* o, const CZrVariant& v, const CZrVariant&) {
            OdDbText* t = As<OdDbText>(o);
            if (t)
                t->setTextString(v.GetString().toOdString());
            return t != nullptr;
        });
    Add(list, QT_TRANSLATE_NOOP("property_names", "Height"), text, CZrVariant::kReal, nullptr,
        ReadReal<OdDbText>([](const OdDbText& t) { return t.height(); }),
        [](OdDbObject* o, const CZrVariant& v, const CZrVariant&) {
            OdDbText* t = As<OdDbText>(o);
            // Written as a negated comparison so that a NaN is refused as well as zero and
            // negative heights.
            if (!t || !(v.GetReal() > 0))
                return false;
            t->setHeight(v.GetReal());
            return true;
        });
    Add(list, QT_TRANSLATE_NOOP("property_names", "Rotation"), text, CZrVariant::kReal, CZrPropertyType::kAngleGUID,
        ReadReal<OdDbText>([](const OdDbText& t) { return t.rotation(); }),
        [](OdDbObject* o, const CZrVariant& v, const CZrVariant&) {
            OdDbText* t = As<OdDbText>(o);
            if (t)
                t->setRotation(v.GetReal());
            return t != nullptr;
        });
    const char* position[3] = {QT_TRANSLATE_NOOP("property_names", "Position X"),
                               QT_TRANSLATE_NOOP("property_names", "Position Y"),
                               QT_TRANSLATE_NOOP("property_names", "Position Z")};
    // Writes go through MoveText, so changing one coordinate also carries a justified text's
    // alignment point along. These rows stand under Geometry, while the others stand under Text.
    AddPointCoordinates<OdDbText>(list, position, kGeometry, &OdDbText::position, &MoveText);
}

// A dimension's arrow: "Closed filled" for the standard arrow, else the
// name of the block drawn; "Custom arrow" asks for a block of the drawing.
QString ClosedFilledName()
{
    // Used both to show the standard arrow and to recognise it again in the arrow setter, so both
    // sides compare the same translated text.
    return QCoreApplication::translate("property_values", "Closed filled");
}

QString BlockName(OdDbObjectId block)
{
    OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(block.openObject());
    // A null id, or a block that cannot be opened, is reported as the standard arrow.
    return record.isNull() ? ClosedFilledName() : record->getName().toQString();
}

void AddDimensionProperties(CZrPropertyList& list)
{
    const char* misc = QT_TRANSLATE_NOOP("property_names", "Misc");
    Add(
        list, QT_TRANSLATE_NOOP("property_names", "Dim style"), misc, CZrVariant::kList, nullptr,
        [](const OdDbObject* o, const CZrVariant&) {
            const OdDbDimension* d = As<OdDbDimension>(o);
            const OdDbDatabase* db = d ? d->database() : nullptr;
            if (!db)
                return CZrVariant();
            OdDbSymbolTableRecordPtr style = OdDbSymbolTableRecord::cast(d->dimensionStyle().openObject());
            return ListOf(TableNames(db, db->getDimStyleTableId()),
                          style.isNull() ? QString() : style->getName().toQString());
        },
        [](OdDbObject* o, const CZrVariant& v, const CZrVariant&) {
            OdDbDimension* d = As<OdDbDimension>(o);
            OdDbDatabase* db = d ? d->database() : nullptr;
            // The name is resolved to a record id in the drawing's dimension style table. An
            // unknown name, an object of another class or one outside a database gives a null id,
            // and the dimension is left unchanged.
            const OdDbObjectId style =
                db ? db->getSymbolTableRecordId(db->getDimStyleTableId(), v.GetString().toOdString()) : OdDbObjectId();
            if (style.isNull())
                return false;
            d->setDimensionStyle(style);
            return true;
        },
        [](const OdDbObject* o, const CZrVariant&) {
            const OdDbDimension* d = As<OdDbDimension>(o);
            return d ? RecordKey(d->dimensionStyle()) : CZrVariant();
        });

    // Each arrow row is found by its name, which the palette knows.
    const char* arrows = QT_TRANSLATE_NOOP("property_names", "Lines & Arrows");
    // The same code serves both arrows; the number is captured by value and passed on to
    // DimensionArrows to select the end.
    for (int which : {1, 2}) {
        Add(
            list,
            which == 1 ? QT_TRANSLATE_NOOP("property_names", "Arrow 1")
                       : QT_TRANSLATE_NOOP("property_names", "Arrow 2"),
            arrows, CZrVariant::kList, nullptr,
            [which](const OdDbObject* o, const CZrVariant&) {
                const OdDbDimension* d = As<OdDbDimension>(o);
                if (!d)
                    return CZrVariant();
                // The list holds the standard arrow, the block now drawn if it is a different one,
                // and the custom entry. A dimension drawn with a block "Tick" offers Closed
                // filled, Tick, Custom arrow with index 1 chosen; one with the standard arrow
                // offers two entries with index 0 chosen.
                const QString current = BlockName(DimensionArrows::Block(*d, which));
                QStringList names{ClosedFilledName()};
                if (current != names.front())
                    names << current;
                names << QCoreApplication::translate("property_values", "Custom arrow");
                return ListOf(names, current);
            },
            [which](OdDbObject* o, const CZrVariant& v, const CZrVariant&) {
                OdDbDimension* d = As<OdDbDimension>(o);
                OdDbDatabase* db = d ? d->database() : nullptr;
                if (!db)
                    return false;
                const QString name = v.GetString().toQString();
                // Stays null for the standard arrow, which is how SetBlock is told to use it. Any
                // other text must be the name of a block that already exists in the drawing.
                OdDbObjectId block;
                if (name.compare(ClosedFilledName(), Qt::CaseInsensitive) != 0) {
                    block = db->getSymbolTableRecordId(db->getBlockTableId(), OdString(name));
                    if (block.isNull())
                        return false; // "Custom arrow" itself names no block
                }
                return DimensionArrows::SetBlock(*d, which, block);
            },
            [which](const OdDbObject* o, const CZrVariant&) {
                const OdDbDimension* d = As<OdDbDimension>(o);
                // Compares the arrow blocks by handle, which avoids opening each block record for
                // its name.
                return d ? RecordKey(DimensionArrows::Block(*d, which)) : CZrVariant();
            });
    }

    const char* text = QT_TRANSLATE_NOOP("property_names", "Text");
    Add(
        list, QT_TRANSLATE_NOOP("property_names", "Text override"), text, CZrVariant::kString, nullptr,
        [](const OdDbObject* o, const CZrVariant&) {
            const OdDbDimension* d = As<OdDbDimension>(o);
            return d ? CZrVariant::FromString(CZrString(d->dimensionText())) : CZrVariant();
        },
        [](OdDbObject* o, const CZrVariant& v, const CZrVariant&) {
            OdDbDimension* d = As<OdDbDimension>(o);
            if (d)
                d->setDimensionText(v.GetString().toOdString());
            return d != nullptr;
        });
    // A direction in the drawing, whatever the angle base and direction.
    Add(list, QT_TRANSLATE_NOOP("property_names", "Text rotation"), text, CZrVariant::kReal,
        CZrPropertyType::kOrientGUID, ReadReal<OdDbDimension>([](const OdDbDimension& d) { return d.textRotation(); }),
        [](OdDbObject* o, const CZrVariant& v, const CZrVariant&) {
            OdDbDimension* d = As<OdDbDimension>(o);
            // Infinities and NaN are refused. Zero and negative values are valid directions, so
            // there is no check of the sign as there is for a text height.
            if (!d || !std::isfinite(v.GetReal()))
                return false;
            d->setTextRotation(v.GetReal());
            return true;
        });
    // The measured value follows from the dimension itself, so this row has no setter; the text
    // shown is changed through the override above.
    Add(list, QT_TRANSLATE_NOOP("property_names", "Measurement"), text, CZrVariant::kReal, nullptr,
        ReadReal<OdDbDimension>([](const OdDbDimension& d) { return d.measurement(); }));
}

// The vertex an indexed row works on: the given index, else the first.
int VertexIndex(const OdDbPolyline& polyline, const CZrVariant& index)
{
    // With four vertices the indexes 0 to 3 are accepted, and 4 or -1 answers -1. A polyline
    // without vertices answers -1 even when no index is given, so callers have to test the result
    // before using it.
    const int i = index.IsNone() ? 0 : index.GetInteger();
    return i >= 0 && i < int(polyline.numVerts()) ? i : -1;
}

void AddPolylineProperties(CZrPropertyList& list)
{
    Add(list, QT_TRANSLATE_NOOP("property_names", "Vertex"), kGeometry, CZrVariant::kList, CZrPropertyType::kVertexGUID,
        [](const OdDbObject* o, const CZrVariant&) {
            const OdDbPolyline* p = As<OdDbPolyline>(o);
            if (!p)
                return CZrVariant();
            // Offers the zero-based vertex numbers. The list does not store a selection: the rows
            // below work on the index passed with each call, or on the first vertex when there is
            // none.
            CZrVariantCollection vertices;
            for (unsigned int i = 0; i < p->numVerts(); ++i)
                vertices.Append(CZrVariant::FromInteger(int(i)));
            vertices.SetCurrentIndex(0);
            return CZrVariant::FromList(vertices);
        });
    const char* names[2] = {QT_TRANSLATE_NOOP("property_names", "Vertex X"),
                            QT_TRANSLATE_NOOP("property_names", "Vertex Y")};
    const char* guids[2] = {CZrPropertyType::kVertexXGUID, CZrPropertyType::kVertexYGUID};
    // One pass for X and one for Y, each with its own GUID, since GetValue finds a row by GUID and
    // then passes the vertex index on to it.
    for (int axis = 0; axis < 2; ++axis)
        Add(
            list, names[axis], kGeometry, CZrVariant::kReal, guids[axis],
            [axis](const OdDbObject* o, const CZrVariant& index) {
                const OdDbPolyline* p = As<OdDbPolyline>(o);
                const int i = p ? VertexIndex(*p, index) : -1;
                if (i < 0)
                    return CZrVariant();
                OdGePoint2d point;
                p->getPointAt(unsigned(i), point);
                return CZrVariant::FromReal(axis == 0 ? point.x : point.y);
            },
            [axis](OdDbObject* o, const CZrVariant& v, const CZrVariant& index) {
                OdDbPolyline* p = As<OdDbPolyline>(o);
                const int i = p ? VertexIndex(*p, index) : -1;
                if (i < 0)
                    return false;
                // The stored point is read first so that the other coordinate survives: writing 5
                // to X of a vertex at (1,2) stores (5,2).
                OdGePoint2d point;
                p->getPointAt(unsigned(i), point);
                (axis == 0 ? point.x : point.y) = v.GetReal();
                p->setPointAt(unsigned(i), point);
                return true;
            });
    const char* widthNames[2] = {QT_TRANSLATE_NOOP("property_names", "Start segment width"),
                                 QT_TRANSLATE_NOOP("property_names", "End segment width")};
    const char* widthGuids[2] = {CZrPropertyType::kVertexStartWidthGUID, CZrPropertyType::kVertexEndWidthGUID};
    // Both widths belong to the segment that starts at the chosen vertex. Pass 0 handles the start
    // width and pass 1 the end width.
    for (int which = 0; which < 2; ++which)
        Add(
            list, widthNames[which], kGeometry, CZrVariant::kReal, widthGuids[which],
            [which](const OdDbObject* o, const CZrVariant& index) {
                const OdDbPolyline* p = As<OdDbPolyline>(o);
                const int i = p ? VertexIndex(*p, index) : -1;
                if (i < 0)
                    return CZrVariant();
                double widths[2] = {0, 0};
                p->getWidthsAt(unsigned(i), widths[0], widths[1]);
                return CZrVariant::FromReal(widths[which]);
            },
            [which](OdDbObject* o, const CZrVariant& v, const CZrVariant& index) {
                OdDbPolyline* p = As<OdDbPolyline>(o);
                const int i = p ? VertexIndex(*p, index) : -1;
                // A width of zero is allowed, a negative one is refused. The index is tested
                // first, so a missing object or vertex never reaches the calls below.
                if (i < 0 || v.GetReal() < 0)
                    return false;
                // The two widths can only be set together, so the pair is read, one member
                // replaced and both written back. Writing 3 as the end width of a segment with 1
                // and 2 stores 1 and 3.
                double widths[2] = {0, 0};
                p->getWidthsAt(unsigned(i), widths[0], widths[1]);
                widths[which] = v.GetReal();
                p->setWidthsAt(unsigned(i), widths[0], widths[1]);
                return true;
            });
    // One height applies to the whole polyline, so this row ignores the vertex index.
    Add(list, QT_TRANSLATE_NOOP("property_names", "Elevation"), kGeometry, CZrVariant::kReal, nullptr,
        ReadReal<OdDbPolyline>([](const OdDbPolyline& p) { return p.elevation(); }),
        [](OdDbObject* o, const CZrVariant& v, const CZrVariant&) {
            OdDbPolyline* p = As<OdDbPolyline>(o);
            if (p)
                p->setElevation(v.GetReal());
            return p != nullptr;
        });
    Add(list, QT_TRANSLATE_NOOP("property_names", "Length"), kGeometry, CZrVariant::kReal, nullptr,
        ReadReal<OdDbPolyline>([](const OdDbPolyline& p) {
            // The length is the distance along the curve at its end parameter. If the polyline has
            // no end parameter, both values keep their start value and the row shows 0.
            double end = 0, length = 0;
            if (p.getEndParam(end) == eOk)
                p.getDistAtParam(end, length);
            return length;
        }));
    Add(
        list, QT_TRANSLATE_NOOP("property_names", "Closed"), QT_TRANSLATE_NOOP("property_names", "Misc"),
        CZrVariant::kList, nullptr,
        [](const OdDbObject* o, const CZrVariant&) {
            const OdDbPolyline* p = As<OdDbPolyline>(o);
            if (!p)
                return CZrVariant();
            const QString no = QCoreApplication::translate("property_values", "No");
            const QString yes = QCoreApplication::translate("property_values", "Yes");
            return ListOf({no, yes}, p->isClosed() ? yes : no);
        },
        [](OdDbObject* o, const CZrVariant& v, const CZrVariant&) {
            OdDbPolyline* p = As<OdDbPolyline>(o);
            // Only the exact translated "Yes" closes the polyline; every other text opens it.
            // Callers should therefore pass back one of the two texts the getter offered.
            if (p)
                p->setClosed(v.GetString() == CZrString(QCoreApplication::translate("property_values", "Yes")));
            return p != nullptr;
        });
}

// A spline's points as a numbered list, the first chosen.
CZrVariant PointNumbers(std::size_t count)
{
    // Four points give the numbers 0 to 3 with the first one chosen. With no points, as for a
    // spline without fit points, the list is empty and its index is -1.
    CZrVariantCollection points;
    for (std::size_t i = 0; i < count; ++i)
        points.Append(CZrVariant::FromInteger(int(i)));
    points.SetCurrentIndex(count ? 0 : -1);
    return CZrVariant::FromList(points);
}

// The point an indexed row works on: the given index, else the first; -1 when
// the spline has no such point.
int PointIndex(std::size_t count, const CZrVariant& index)
{
    // The count is passed in so that control vertices and fit points share the check. With a count
    // of 0 even the default index is refused.
    const int i = index.IsNone() ? 0 : index.GetInteger();
    return i >= 0 && std::size_t(i) < count ? i : -1;
}

void AddSplineProperties(CZrPropertyList& list)
{
    // Shown only: changing the degree would need matching knots and control points as well.
    Add(list, QT_TRANSLATE_NOOP("property_names", "Degree"), kGeometry, CZrVariant::kInteger, nullptr,
        [](const OdDbObject* o, const CZrVariant&) {
            const OdDbSpline* s = As<OdDbSpline>(o);
            return s ? CZrVariant::FromInteger(s->degree()) : CZrVariant();
        });
    const char* axisNames[2][3] = {{QT_TRANSLATE_NOOP("property_names", "Control vertex X"),
                                    QT_TRANSLATE_NOOP("property_names", "Control vertex Y"),
                                    QT_TRANSLATE_NOOP("property_names", "Control vertex Z")},
                                   {QT_TRANSLATE_NOOP("property_names", "Fit point X"),
                                    QT_TRANSLATE_NOOP("property_names", "Fit point Y"),
                                    QT_TRANSLATE_NOOP("property_names", "Fit point Z")}};
    const char* axisGuids[2][3] = {{CZrPropertyType::kSplineControlPointXGUID,
                                    CZrPropertyType::kSplineControlPointYGUID,
                                    CZrPropertyType::kSplineControlPointZGUID},
                                   {CZrPropertyType::kSplineFitPointXGUID, CZrPropertyType::kSplineFitPointYGUID,
                                    CZrPropertyType::kSplineFitPointZGUID}};
    // The first pass makes the control vertex rows and the second the fit point rows, with `kind`
    // indexing the name and GUID tables. Each pass adds a number list and then its X, Y and Z
    // rows.
    for (int kind = 0; kind < 2; ++kind) {
        const bool control = kind == 0;
        // The return type is spelled out so that a reference is returned; with a deduced type
        // every read would copy the whole point vector.
        auto points = [control](const OdDbSpline& s) -> const std::vector<OdGePoint3d>& {
            return control ? s.controlPoints() : s.fitPoints();
        };
        Add(list,
            control ? QT_TRANSLATE_NOOP("property_names", "Control vertex")
                    : QT_TRANSLATE_NOOP("property_names", "Fit point"),
            kGeometry, CZrVariant::kList,
            control ? CZrPropertyType::kSplineControlPointGUID : CZrPropertyType::kSplineFitPointGUID,
            [points](const OdDbObject* o, const CZrVariant&) {
                const OdDbSpline* s = As<OdDbSpline>(o);
                return s ? PointNumbers(points(*s).size()) : CZrVariant();
            });
        for (int axis = 0; axis < 3; ++axis) {
            PropertyGetter read = [points, axis](const OdDbObject* o, const CZrVariant& index) {
                const OdDbSpline* s = As<OdDbSpline>(o);
                // A null object and an index out of range both end in -1, so the next line has a
                // single test to make.
                const int i = s ? PointIndex(points(*s).size(), index) : -1;
                return i < 0 ? CZrVariant() : CZrVariant::FromReal(points(*s)[std::size_t(i)][axis]);
            };
            // A control vertex is written through the control data, which
            // leaves the fit points behind (they no longer lie on the curve);
            // fit points are shown only, since moving one means fitting again.
            PropertySetter write;
            // In the fit point pass `write` stays empty, and the row is added without a setter.
            if (control)
                write = [axis](OdDbObject* o, const CZrVariant& v, const CZrVariant& index) {
                    OdDbSpline* s = As<OdDbSpline>(o);
                    const int i = s ? PointIndex(s->controlPoints().size(), index) : -1;
                    if (i < 0 || !std::isfinite(v.GetReal()))
                        return false;
                    // Works on a copy and hands the whole curve back in one call. Degree, knots,
                    // weights and flags are passed on unchanged, which stays consistent because
                    // the number of control points does not change.
                    std::vector<OdGePoint3d> moved = s->controlPoints();
                    moved[std::size_t(i)][axis] = v.GetReal();
                    s->setNurbsData(s->degree(), s->knots(), moved, s->weights(), s->flags());
                    return true;
                };
            // Both functions are made anew in each turn of the loop, so they can be moved into the
            // row.
            Add(list, axisNames[kind][axis], kGeometry, CZrVariant::kReal, axisGuids[kind][axis], std::move(read),
                std::move(write));
        }
    }
    // A plain text without choices or setter, unlike the polyline's Closed row, which can be
    // edited.
    Add(list, QT_TRANSLATE_NOOP("property_names", "Closed"), QT_TRANSLATE_NOOP("property_names", "Misc"),
        CZrVariant::kString, nullptr, [](const OdDbObject* o, const CZrVariant&) {
            const OdDbSpline* s = As<OdDbSpline>(o);
            if (!s)
                return CZrVariant();
            return CZrVariant::FromString(
                CZrString(QCoreApplication::translate("property_values", s->isClosed() ? "Yes" : "No")));
        });
}

// The active viewport's view: where it looks and how much it shows. It follows
// pans and zooms, which change it through the view, so it is shown, not edited.
void AddViewportProperties(CZrPropertyList& list)
{
    const char* view = QT_TRANSLATE_NOOP("property_names", "View");
    // The counterpart of ReadReal for view parameters: it checks the record's class, fetches its
    // view and hands that to a small function that picks one number.
    const auto read = [](double (*get)(const OdDbViewParameters&)) {
        return [get](const OdDbObject* o, const CZrVariant&) {
            const OdDbViewportTableRecord* v = As<OdDbViewportTableRecord>(o);
            return v ? CZrVariant::FromReal(get(v->view())) : CZrVariant();
        };
    };
    Add(list, QT_TRANSLATE_NOOP("property_names", "Center X"), view, CZrVariant::kReal,
        CZrPropertyType::kCoordinateXGUID, read([](const OdDbViewParameters& v) { return v.centerPoint.x; }));
    Add(list, QT_TRANSLATE_NOOP("property_names", "Center Y"), view, CZrVariant::kReal,
        CZrPropertyType::kCoordinateYGUID, read([](const OdDbViewParameters& v) { return v.centerPoint.y; }));
    Add(list, QT_TRANSLATE_NOOP("property_names", "Width"), view, CZrVariant::kReal, CZrPropertyType::kWidthGUID,
        read([](const OdDbViewParameters& v) { return v.width; }));
    Add(list, QT_TRANSLATE_NOOP("property_names", "Height"), view, CZrVariant::kReal, CZrPropertyType::kHeightGUID,
        read([](const OdDbViewParameters& v) { return v.height; }));
}

// True for the class itself and for classes derived from it; a null class gives false.
bool IsOf(const OdRxClass* cls, const OdRxClass* base)
{
    return cls && cls->isDerivedFrom(base);
}

// The stand-in's protocol: one for every object, answering by its class.
class StandInPropertyBase : public CZrPropertyBase
{
public:
    // Names a class for display: first from the table, by exact class, then from the class name
    // itself. A null object gives an empty name.
    CZrString GetClassDisplayName(const OdDbObject* object) const override
    {
        const OdRxClass* cls = object ? object->isA() : nullptr;
        if (!cls)
            return CZrString();
        // The table stores functions rather than class pointers, so each desc() is called during a
        // lookup and not while the table is being built. The casts give all the lambdas the one
        // return type the table needs.
        static const std::pair<const OdRxClass* (*)(), const char*> names[] = {
            {[] { return static_cast<const OdRxClass*>(OdDbLine::desc()); }, QT_TRANSLATE_NOOP("class_names", "Line")},
            {[] { return static_cast<const OdRxClass*>(OdDbArc::desc()); }, QT_TRANSLATE_NOOP("class_names", "Arc")},
            {[] { return static_cast<const OdRxClass*>(OdDbCircle::desc()); },
             QT_TRANSLATE_NOOP("class_names", "Circle")},
            {[] { return static_cast<const OdRxClass*>(OdDbPoint::desc()); },
             QT_TRANSLATE_NOOP("class_names", "Point")},
            {[] { return static_cast<const OdRxClass*>(OdDbText::desc()); }, QT_TRANSLATE_NOOP("class_names", "Text")},
            {[] { return static_cast<const OdRxClass*>(OdDbMText::desc()); },
             QT_TRANSLATE_NOOP("class_names", "MText")},
            {[] { return static_cast<const OdRxClass*>(OdDbPolyline::desc()); },
             QT_TRANSLATE_NOOP("class_names", "Polyline")},
            {[] { return static_cast<const OdRxClass*>(OdDbSpline::desc()); },
             QT_TRANSLATE_NOOP("class_names", "Spline")},
            {[] { return static_cast<const OdRxClass*>(OdDbViewportTableRecord::desc()); },
             QT_TRANSLATE_NOOP("class_names", "Viewport")},
            {[] { return static_cast<const OdRxClass*>(OdDbRotatedDimension::desc()); },
             QT_TRANSLATE_NOOP("class_names", "Rotated Dimension")},
            {[] { return static_cast<const OdRxClass*>(OdDbAlignedDimension::desc()); },
             QT_TRANSLATE_NOOP("class_names", "Aligned Dimension")},
            {[] { return static_cast<const OdRxClass*>(OdDb2LineAngularDimension::desc()); },
             QT_TRANSLATE_NOOP("class_names", "Angular Dimension")},
            {[] { return static_cast<const OdRxClass*>(OdDbDiametricDimension::desc()); },
             QT_TRANSLATE_NOOP("class_names", "Diametric Dimension")},
            {[] { return static_cast<const OdRxClass*>(OdDbRadialDimension::desc()); },
             QT_TRANSLATE_NOOP("class_names", "Radial Dimension")},
            {[] { return static_cast<const OdRxClass*>(OdDb3PointAngularDimension::desc()); },
             QT_TRANSLATE_NOOP("class_names", "3-Point Angular Dimension")},
            {[] { return static_cast<const OdRxClass*>(OdDbOrdinateDimension::desc()); },
             QT_TRANSLATE_NOOP("class_names", "Ordinate Dimension")},
        };
        // Only the exact class matches here, whereas BuildList also accepts derived classes. A
        // class derived from OdDbLine gets the line rows but is named after itself.
        for (const auto& [desc, name] : names)
            if (cls == desc())
                return CZrString(QCoreApplication::translate("class_names", name));
        QString name = cls->name().toQString();
        // Drops the four-letter prefix, so a class called "OdDbHatch" is shown as "Hatch". A name
        // without the prefix is shown in full, and neither form is translated.
        if (name.startsWith(QStringLiteral("OdDb")))
            name = name.mid(4);
        return CZrString(name);
    }

    // Returns a new list that the caller must delete. A null object gives an empty list, never
    // null. The class argument selects the class-specific rows and defaults to the object's own
    // class.
    CZrPropertyList* BuildList(const OdDbObject* object, const OdRxClass* cls) const override
    {
        auto* list = new CZrPropertyList;
        if (!object)
            return list;
        if (!cls)
            cls = object->isA();
        // Decided by the object and not by `cls`, so the general rows appear for every entity,
        // even one whose class has no branch below. A viewport table record is not an entity and
        // gets its view rows only.
        if (dynamic_cast<const OdDbEntity*>(object))
            AddGeneralProperties(*list);
        // The first matching branch wins, so the order counts: arcs are also read as circles and
        // have to be tested before them. All dimension kinds are caught by their common base class
        // in the last branch.
        if (IsOf(cls, OdDbLine::desc()))
            AddLineProperties(*list);
        else if (IsOf(cls, OdDbArc::desc()))
            AddCircleProperties(*list, true);
        else if (IsOf(cls, OdDbCircle::desc()))
            AddCircleProperties(*list, false);
        else if (IsOf(cls, OdDbPoint::desc()))
            AddPointProperties(*list);
        else if (IsOf(cls, OdDbText::desc()))
            AddTextProperties(*list);
        else if (IsOf(cls, OdDbMText::desc()))
            AddMTextProperties(*list);
        else if (IsOf(cls, OdDbPolyline::desc()))
            AddPolylineProperties(*list);
        else if (IsOf(cls, OdDbSpline::desc()))
            AddSplineProperties(*list);
        else if (IsOf(cls, OdDbViewportTableRecord::desc()))
            AddViewportProperties(*list);
        else if (IsOf(cls, OdDbDimension::desc()))
            AddDimensionProperties(*list);
        return list;
    }

    CZrVariant GetValue(const OdDbObject* object, const CZrString& guid, const CZrVariant& index) const override
    {
        // BuildList hands over ownership, so the list is put in a smart pointer that frees it on
        // each return. The rows are built anew for every call, so reading many values is cheaper
        // from one list kept by the caller.
        std::unique_ptr<CZrPropertyList> list(BuildList(object, object ? object->isA() : nullptr));
        // GUIDs are compared without regard to case, and the first matching row answers, with the
        // index passed through for vertex and point rows. An unknown GUID or a null object ends in
        // the empty variant below.
        for (int i = 0; i < list->GetCount(); ++i)
            if (list->GetAt(i)->GetDescription().guid.toQString().compare(guid.toQString(), Qt::CaseInsensitive) == 0)
                return list->GetAt(i)->GetValue(object, index);
        return CZrVariant();
    }
};

} // namespace

// The result points to an object shared by all callers that lasts until the program ends, so it
// must not be deleted. Only a null object gives null; whether a class has rows of its own shows
// later, in BuildList.
const CZrPropertyBase* CZrPropertyBase::cast(const OdDbObject* object)
{
    // Stateless: every object class answers through the same protocol.
    static const StandInPropertyBase protocol;
    return object ? &protocol : nullptr;
}
