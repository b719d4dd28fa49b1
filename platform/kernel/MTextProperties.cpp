/*
 * Builds the property rows of multiline text. Add wraps a reader and a writer for OdDbMText in a
 * FunctionProperty, and the wrappers check the object's class on each call, so other objects read
 * as no value and refuse writes. The style and fill rows translate between the text's stored state
 * and a single choice, and the position rows change one coordinate at a time; the others hand the
 * value straight to the text's own call.
 */
#include "platform/kernel/MTextProperties.h"

#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbMText.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/kernel/BackgroundFillChoice.h"
#include "platform/kernel/CZrPropertyBase.h"
#include "platform/kernel/CZrPropertyType.h"
#include "platform/kernel/FunctionProperty.h"

#include <QCoreApplication>
#include <QStringList>

#include <functional>
#include <utility>

namespace mtext_rows {

using Read = std::function<CZrVariant(const OdDbMText&)>;
// Answers whether the text took the value.
using Write = std::function<bool(OdDbMText&, const CZrVariant&)>;

// One row of multiline text, read and written through the text's own calls.
void Add(CZrPropertyList& list, const char* name, const char* category, int type, const char* guid, Read read,
         Write write)
{
    using property_rows::As;
    auto get = [read = std::move(read)](const OdDbObject* object, const CZrVariant&) {
        const OdDbMText* text = As<OdDbMText>(object);
        return text ? read(*text) : CZrVariant();
    };
    property_rows::FunctionProperty::Setter set;
    // Without a writer `set` stays empty, and FunctionProperty then reports the row as read-only
    // and refuses writes.
    if (write)
        set = [write = std::move(write)](OdDbObject* object, const CZrVariant& value, const CZrVariant&) {
            OdDbMText* text = As<OdDbMText>(object);
            return text && write(*text, value);
        };
    list.Add(
        std::make_unique<property_rows::FunctionProperty>(name, category, type, guid, std::move(get), std::move(set)));
}

// Lists the styles of the text's own database by name and marks the one the text uses. Without a
// database or a readable style table the row has no value.
CZrVariant StyleList(const OdDbMText& text)
{
    const OdDbDatabase* db = text.database();
    OdDbSymbolTablePtr table =
        db ? OdDbSymbolTable::cast(db->getTextStyleTableId().openObject()) : OdDbSymbolTablePtr();
    if (table.isNull())
        return CZrVariant();
    CZrVariantCollection list;
    // Stays -1 when no listed record is the text's style.
    int current = -1;
    for (OdDbObjectId id : table->recordIds()) {
        OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(id.openObject());
        if (record.isNull())
            continue;
        // Taken before the append, so it is the position the name is about to get. Skipped records
        // do not count: if the second of three cannot be opened, the third gets position 1.
        if (id == text.textStyle())
            current = list.GetCount();
        list.Append(CZrVariant::FromString(CZrString(record->getName())));
    }
    list.SetCurrentIndex(current);
    return CZrVariant::FromList(list);
}

// Folds the fill switch, the window colour flag and the stored colour into one number that
// ChooseFill can take back. The order of the tests matters: a fill that is off hides the other
// two, and the window flag wins over a stored colour.
CZrVariant FillChoice(const OdDbMText& text)
{
    using namespace BackgroundFillChoice;
    if (!text.backgroundFillOn())
        return CZrVariant::FromInteger(kNone);
    if (text.useBackgroundColorOn())
        return CZrVariant::FromInteger(kWindow);
    const OdCmColor color = text.getBackgroundFillColor();
    if (color.isByColor())
        return CZrVariant::FromInteger(FromRgb(color.red(), color.green(), color.blue()));
    // A fill without a colour of its own fills with nothing visible.
    return CZrVariant::FromInteger(color.isByACI() ? int(color.colorIndex()) : kNone);
}

// Applies a choice in the coding FillChoice reports. A value of another type, or a number that is
// neither a special choice, an index nor a true colour, is refused before the text is touched.
bool ChooseFill(OdDbMText& text, const CZrVariant& value)
{
    using namespace BackgroundFillChoice;
    if (value.GetType() != CZrVariant::kInteger && value.GetType() != CZrVariant::kColor)
        return false;
    const int choice = value.GetType() == CZrVariant::kColor ? value.GetColorIndex() : value.GetInteger();
    if (choice == kNone) {
        text.setBackgroundFill(false);
        return true;
    }
    if (choice == kWindow) {
        text.setUseBackgroundColor(true);
        return true;
    }
    // For a true colour the casts keep eight bits each: low bits 0x102030 give red 16, green 32
    // and blue 48, and bits above the lowest 24 are dropped.
    OdCmColor color;
    if (IsIndex(choice))
        color.setColorIndex(std::int16_t(choice));
    else if (IsTrueColor(choice))
        color.setRGB(std::uint8_t(choice >> 16), std::uint8_t(choice >> 8), std::uint8_t(choice));
    else
        return false;
    // FillChoice tests this flag before the colour, so it has to be off for the new colour to be
    // reported.
    text.setUseBackgroundColor(false);
    text.setBackgroundFillColor(color);
    text.setBackgroundFill(true);
    return true;
}

} // namespace mtext_rows

void AddMTextProperties(CZrPropertyList& list)
{
    using mtext_rows::Add;
    // The macro only marks a name for translation; the FunctionProperty constructor looks it up
    // under the same "property_names" context, so the two must match.
    const char* text = QT_TRANSLATE_NOOP("property_names", "Text");
    Add(
        list, QT_TRANSLATE_NOOP("property_names", "Contents"), text, CZrVariant::kString, nullptr,
        [](const OdDbMText& t) { return CZrVariant::FromString(CZrString(t.contents())); },
        [](OdDbMText& t, const CZrVariant& v) {
            t.setContents(v.GetString().toOdString());
            return true;
        });
    Add(list, QT_TRANSLATE_NOOP("property_names", "Style"), text, CZrVariant::kList, nullptr, mtext_rows::StyleList,
        [](OdDbMText& t, const CZrVariant& v) {
            OdDbDatabase* db = t.database();
            const OdDbObjectId style =
                db ? db->getSymbolTableRecordId(db->getTextStyleTableId(), v.GetString().toOdString()) : OdDbObjectId();
            // A name that matches no style, or a text without a database, is refused and the style
            // stays as it was.
            if (style.isNull())
                return false;
            t.setTextStyle(style);
            return true;
        });
    Add(
        list, QT_TRANSLATE_NOOP("property_names", "Height"), text, CZrVariant::kReal, nullptr,
        [](const OdDbMText& t) { return CZrVariant::FromReal(t.textHeight()); },
        [](OdDbMText& t, const CZrVariant& v) {
            // Answers true without checking the number. If the call throws an OdError,
            // FunctionProperty::SetValue turns it into kWriteRefused.
            t.setTextHeight(v.GetReal());
            return true;
        });
    Add(
        list, QT_TRANSLATE_NOOP("property_names", "Width"), text, CZrVariant::kReal, nullptr,
        [](const OdDbMText& t) { return CZrVariant::FromReal(t.width()); },
        [](OdDbMText& t, const CZrVariant& v) {
            t.setWidth(v.GetReal());
            return true;
        });
    Add(
        list, QT_TRANSLATE_NOOP("property_names", "Rotation"), text, CZrVariant::kReal, CZrPropertyType::kAngleGUID,
        [](const OdDbMText& t) { return CZrVariant::FromReal(t.rotation()); },
        [](OdDbMText& t, const CZrVariant& v) {
            t.setRotation(v.GetReal());
            return true;
        });
    Add(list, QT_TRANSLATE_NOOP("property_names", "Background color"), text, CZrVariant::kInteger,
        CZrPropertyType::kBackgroundColorGUID, mtext_rows::FillChoice, mtext_rows::ChooseFill);

    const char* geometry = QT_TRANSLATE_NOOP("property_names", "Geometry");
    const char* position[3] = {QT_TRANSLATE_NOOP("property_names", "Position X"),
                               QT_TRANSLATE_NOOP("property_names", "Position Y"),
                               QT_TRANSLATE_NOOP("property_names", "Position Z")};
    // The lambdas outlive the loop, so they capture `axis` by value.
    for (int axis = 0; axis < 3; ++axis)
        Add(
            list, position[axis], geometry, CZrVariant::kReal, nullptr,
            [axis](const OdDbMText& t) { return CZrVariant::FromReal(t.location()[axis]); },
            [axis](OdDbMText& t, const CZrVariant& v) {
                // The whole point is read first so the other two coordinates survive: writing 5 to
                // axis 1 of (1, 2, 3) stores (1, 5, 3).
                OdGePoint3d p = t.location();
                p[axis] = v.GetReal();
                t.setLocation(p);
                return true;
            });
}
